/*
 * Checks how a pair of opposing units measures, moves and chooses targets on the battle map. Each
 * test builds its own MapDuel, whose kit sets up the scene with one unit per side, then places the
 * units by hand and calls the rule under test directly, without stepping the scene. Template
 * ranges, speeds and blink distances count at a scale of 0.03, so the expected values are map
 * units after that scale, and several comparisons work on whole ten-thousandths of them.
 */
#include "battle_rules/scenes/map_battle_unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/scenes/map_battle_move_ai.h"
#include "battle_rules/scenes/map_battle_scene_base_info.h"
#include "battle_rules/scenes/map_battle_skill.h"
#include "battle_rules/scenes/map_battle_state_fighting.h"
#include "battle_rules/scenes/map_unit_hate_system.h"
#include "battle_rules/tests/kit/map_battle_kit.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_records.h"
#include "zone/units/instance_unit_states.h"

namespace HalvoCommon {
namespace {

using CommonAI::Zone::BlinkMove;
using CommonAI::Zone::Instance::MoveResult;
using CommonLang::New;
using Testing::MapBattleKit;
using CastTarget = CommonAI::Zone::SkillTemplate::CastTarget;

// One home unit and one visiting unit; the skill's template range is
// `range`.
struct MapDuel {
  // The speed and range must reach the kit before InitFirstFormations brings in the units, because
  // the two pointers are taken from the joined units right after it: index 0 is the home unit,
  // index 1 the visitor.
  explicit MapDuel(float range = 100.0f, float speed = 60.0f) {
    kit.unitSpeed = speed;
    kit.Init(true, range);
    kit.scene->InitFirstFormations(kit.Side(0, 1), kit.Side(1, 1), true, false);
    home = kit.Units().at(0);
    visit = kit.Units().at(1);
  }
  // Usable only while the home unit's move AI really is a MapBattleSceneUnitMoveAI, since the cast
  // result is dereferenced at once.
  MapBattleSceneUnitMoveAI& AI() const { return *dynamic_cast<MapBattleSceneUnitMoveAI*>(home->MoveAI()); }
  MapBattleKit kit;
  // Both units are borrowed from the kit, so they must not be used after the duel is gone.
  MapBattleUnit* home = nullptr;
  MapBattleUnit* visit = nullptr;
};

TEST(MapBattleUnitTest, ASlowTemplateSpeedIsRaisedToTheEngineStepBeforeTheScale) {
  // 0.5 is below the minimum of 1 and gives 1 x 0.03 = 0.03; 60 passes unchanged and gives 1.8.
  // Scaling first and raising afterwards would give 1 in both cases but the last, so the order
  // matters.
  for (const float speed : {0.5f, 60.0f}) {
    MapDuel d(100.0f, speed);
    EXPECT_FLOAT_EQ(d.home->MoveSpeedSEC(), std::max(speed, 1.0f) * 0.03f) << speed;
  }
}

TEST(MapBattleUnitTest, RangesCompareInTenThousandthsOfTheTemplatesScaledRange) {
  MapDuel d;  // template range 100 at scale 0.03: 3.0 on the map
  auto* skill = dynamic_cast<MapBattleSkill*>(d.home->normalSkill.get());
  ASSERT_NE(skill, nullptr);
  EXPECT_FLOAT_EQ(skill->AttackRange(), 3.0f);
  skill->Target(d.visit);
  // The range is 30000 ten-thousandths. A gap of 3.00004 is 30000.4 and still counts as 30000,
  // while 3.0001 counts as 30001 and is out.
  for (const auto& [gap, inRange] :
       std::vector<std::pair<float, bool>>{{3.0f, true}, {3.00004f, true}, {3.0001f, false}}) {
    d.home->setPos(0.0f, -5.0f);
    d.visit->setPos(gap, -5.0f);
    EXPECT_EQ(skill->IsInRange(), inRange) << gap;
  }
  skill->targetSelectProp = Testing::HateKit::Select(CastTarget::Enemy, TargetType::RandomScenePos);
  d.visit->setPos(50.0f, -5.0f);
  EXPECT_TRUE(skill->IsInRange());  // a unit-move skill is always in range
}

TEST(MapBattleUnitTest, ABlinkToATargetPointMovesAtLeastItsScaledDistance) {
  MapDuel d;
  d.home->setPos(0.0f, -5.0f);
  d.home->faceTo(0.0f);
  d.visit->setPos(0.1f, -5.0f);  // within the blink's 5 x 0.03
  BlinkMove blink;
  blink.MType = BlinkMove::BlinkMoveType::MoveToTargetPos;
  const CommonLang::Vector::Vector2 near(0.05f, -5.0f);
  EXPECT_TRUE(d.home->moveBlink(blink, &near, d.visit));
  // The point is only 0.05 away, but the blink covers its full 5 x 0.03 = 0.15 along the line to
  // it.
  EXPECT_FLOAT_EQ(d.home->X(), 0.15f);
  EXPECT_FLOAT_EQ(d.home->Y(), -5.0f);
  d.visit->setPos(1.0f, -5.0f);  // out of the blink's reach
  // The gap is now 1.0 - 0.15 = 0.85, more than 0.15. The refused blink must leave the unit at
  // 0.15, as the backward blink below starts there and ends at 0.15 - 0.15 = 0.
  EXPECT_FALSE(d.home->moveBlink(blink, &near, d.visit));
  blink.MType = BlinkMove::BlinkMoveType::MoveToBackward;
  EXPECT_TRUE(d.home->moveBlink(blink, nullptr, nullptr));
  EXPECT_FLOAT_EQ(d.home->X(), 0.0f);
  blink.MType = BlinkMove::BlinkMoveType::MoveToUnitFace;  // no map kind
  EXPECT_FALSE(d.home->moveBlink(blink, nullptr, d.visit));
}

TEST(MapBattleUnitTest, TheRingAroundATargetStartsWithTheLeftFan) {
  MapDuel d;
  d.visit->setPos(0.0f, 0.0f);
  MapBattleSceneBaseInfo::AroundPoints ring{};
  d.kit.scene->BaseInfo()->GetTargetAroundPos(*d.visit, ring, 1.0f);
  // atan2 answers between -180 and 180 degrees, so angles past 180 come back negative.
  const auto degrees = [&](size_t i) { return std::atan2(ring[i].y, ring[i].x) * 180.0 / M_PI; };
  EXPECT_NEAR(degrees(0), 168.75, 0.01);
  EXPECT_NEAR(degrees(8), -146.25, 0.01);  // 213.75
  EXPECT_NEAR(degrees(9), 11.25, 0.01);
  EXPECT_NEAR(degrees(17), -33.75, 0.01);
  // cos(168.75) x 10000 is about -9807.85; adding a half gives -9807.35, which is cut to -9807.
  // Ordinary rounding would give -9808.
  EXPECT_EQ(ring[0].x, -9807.0f);  // ten-thousandths plus a half, cut toward zero
}

// Index 2 of each fan lies level with the target: 168.75 + 2 x 5.625 = 180 on the left, 11.25 - 2
// x 5.625 = 0 on the right. From straight above, points 0 and 9 are equally near, and the lower
// index wins. The last unit is only 0.5 from the target, well within 3.0, yet still gets a ring
// point.
TEST(MapBattleUnitTest, ADresserSkillPicksTheNearestRingPointLeftFirstEvenInRange) {
  struct Case {
    const char* name;
    float unitX, unitY;
    int32_t index;
  };
  for (const Case& c : std::vector<Case>{{"straight above: a tie", 0.0f, 0.0f, 0},
                                         {"to the right", 2.0f, -5.0f, 9 + 2},
                                         {"in range, to the left", -0.5f, -5.0f, 2}}) {
    MapDuel d;
    d.home->curSkill = d.home->normalSkill;
    d.home->setPos(c.unitX, c.unitY);
    d.visit->setPos(0.0f, -5.0f);
    d.home->MoveAI()->MoveToTargetUnit(*d.visit, 0.0f);
    EXPECT_EQ(d.AI().TargetIndex(), c.index) << c.name;
    // Ring points are kept in ten-thousandths, MoveToX in map units.
    const auto& p = d.AI().TargetAroundPos()[static_cast<size_t>(c.index)];
    EXPECT_FLOAT_EQ(d.AI().MoveToX(), p.x / 10000.0f) << c.name;
  }
}

TEST(MapBattleUnitTest, AnotherSkillArrivesAtItsReachAndKeepsItsPointWhileTheTargetMoves) {
  MapDuel d;
  d.home->curSkill = d.home->normalSkill;
  d.home->curSkill->Template->IsDresserSkill = false;
  // The target's body counts toward the reach, so the unit may stop only when its centre is this
  // close.
  const float reach = d.home->curSkill->AttackRange() - d.visit->BodyHitSize();
  d.home->setPos(0.0f, -5.0f);
  d.visit->setPos(reach, -5.0f);
  auto r = d.home->MoveAI()->MoveToTargetUnit(*d.visit, 0.0f);
  EXPECT_EQ(r.result, MoveResult::MOVE_RESULT_ARRIVED);
  EXPECT_FLOAT_EQ(d.home->X(), 0.0f);
  EXPECT_FALSE(d.home->isSetMoveToPos);

  // Now beyond the reach, the unit takes the target's own position as its destination, not a ring
  // point.
  d.visit->setPos(5.0f, -5.0f);
  d.home->MoveAI()->MoveToTargetUnit(*d.visit, 0.0f);
  EXPECT_TRUE(d.home->isSetMoveToPos);
  EXPECT_FLOAT_EQ(d.AI().MoveToX(), 5.0f);
  d.visit->setPos(6.0f, -4.0f);
  // A destination is already set, so the second call keeps (5, -5) although the target has moved.
  d.home->MoveAI()->MoveToTargetUnit(*d.visit, 0.0f);
  EXPECT_FLOAT_EQ(d.AI().MoveToX(), 5.0f);
  EXPECT_FLOAT_EQ(d.AI().MoveToY(), -5.0f);
}

TEST(MapBattleUnitTest, TheGuardRangeIsStrictAndTheFormationOrdersAimAtTheOrigin) {
  MapDuel d;
  auto& hate = *d.home->UnitHateSystem();
  ASSERT_FLOAT_EQ(hate.GuardRange(), 3.0f);
  d.visit->BattleStart();  // started; still invincible before the fight, so asked as a friend
  d.home->setPos(0.0f, -5.0f);
  // Exactly at the guard range the visitor is still refused; the comparison is "less than", so
  // 2.99 passes.
  d.visit->setPos(hate.GuardRange(), -5.0f);
  EXPECT_FALSE(hate.CheckUnitCanBeTarget(*d.visit, false));
  d.visit->setPos(2.99f, -5.0f);
  EXPECT_TRUE(hate.IsInUnitGuardRange(*d.visit));
  EXPECT_TRUE(hate.CheckUnitCanBeTarget(*d.visit, false));

  for (const TargetType type : {TargetType::FormationIndexAsc, TargetType::FormationIndexDes}) {
    auto pos = hate.GetScenePos(Testing::HateKit::Select(CastTarget::Enemy, type).get());
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->x, 0.0f);
    EXPECT_EQ(pos->y, 0.0f);
  }
  // Nearest names no scene position, so the answer is null and callers have to check for it.
  EXPECT_EQ(hate.GetScenePos(Testing::HateKit::Select(CastTarget::Enemy, TargetType::Nearest).get()), nullptr);
  MapUnitHateSystem::UnitList list;
  EXPECT_EQ(hate.ComFormation(list, *Testing::HateKit::Select(CastTarget::Enemy, TargetType::FormationIndexFirst)),
            nullptr);
}

TEST(MapBattleUnitTest, TheFightingStateOnlyLetsTheUnitGoIdle) {
  MapDuel d;
  StateFighting fighting(*d.home);
  CommonAI::Zone::Instance::InstanceUnit::StateIdle idle(*d.home);
  StateFighting other(*d.visit);
  // onBlock answers whether the given state may replace the fighting one; a second fighting state
  // is refused.
  EXPECT_TRUE(fighting.onBlock(idle));
  EXPECT_FALSE(fighting.onBlock(other));
}

}  // namespace
}  // namespace HalvoCommon
