/*
 * Checks how single units of a formation battle measure ranges, step, blink, look for a spot,
 * order their skills, launch spells and see each other. Most tests start from a NormalDuel, which
 * places one unit per side at its station, and then set positions and flags directly instead of
 * running scene updates. Lengths from the templates count on the field at a scale of 0.03. Where a
 * test inspects random draws, it installs its scripted random after set-up, so that only the call
 * under test is recorded.
 */
#include "battle_rules/scenes/normal_battle_unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/tests/support/scripted_random.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/scenes/battle_unit_move_ai.h"
#include "battle_rules/scenes/normal_battle_scene_base_info.h"
#include "battle_rules/scenes/normal_battle_skill.h"
#include "battle_rules/scenes/normal_battle_spell.h"
#include "battle_rules/scenes/normal_battle_view_triggers.h"
#include "battle_rules/scenes/normal_scene_data.h"
#include "battle_rules/scenes/scene_border.h"
#include "battle_rules/tests/kit/formation_battle_kit.h"
#include "zone/data/launch_spell.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_records.h"

namespace HalvoCommon {
namespace {

using CommonAI::Zone::BlinkMove;
using CommonAI::Zone::Instance::InstanceZoneObject;
using CommonAI::Zone::Instance::MoveResult;
using CommonAI::Zone::Instance::ViewTrigger;
using CommonLang::New;
using CommonLang::testing::RandomCall;
using CommonLang::testing::ScriptedRandom;
using Testing::FormationBattleKit;

// One home unit (index 0) and one visiting unit (index 1) at their
// stations; the skill's template range is `range`.
struct NormalDuel {
  // The kit's speed is set ahead of Init and the formations, so the units that join already use
  // it. Home is index 0 because its formation is given first.
  explicit NormalDuel(float range = 100.0f, float speed = 60.0f) {
    kit.unitSpeed = speed;
    kit.Init(true, range);
    kit.scene->InitFirstFormations(kit.Side(0, 1), kit.Side(1, 1), true, false);
    home = kit.Units()[0];
    visit = kit.Units()[1];
  }
  FormationBattleKit kit;
  // These point into the kit's scene and are valid only as long as the duel.
  NormalBattleUnit* home = nullptr;
  NormalBattleUnit* visit = nullptr;
};

TEST(NormalBattleUnitTest, ASlowTemplateSpeedIsRaisedToTheEngineStepBeforeTheScale) {
  for (const float speed : {0.5f, 60.0f}) {
    NormalDuel d(100.0f, speed);
    // The raise comes before the scale: 0.5 becomes 1 and then 0.03, not 0.015.
    EXPECT_FLOAT_EQ(d.home->MoveSpeedSEC(), std::max(speed, 1.0f) * 0.03f) << speed;
  }
}

TEST(NormalBattleUnitTest, RangesCompareInTenThousandthsOfTheScaledRange) {
  NormalDuel d;  // template range 100 at scale 0.03: 3.0 on the field
  auto* skill = dynamic_cast<NormalBattleSkill*>(d.home->normalSkill.get());
  ASSERT_NE(skill, nullptr);
  EXPECT_FLOAT_EQ(skill->AttackRange(), 3.0f);
  skill->Target(d.visit);
  // Both units share one y, so the gap is the whole distance. 3.00004 still counts as 30000
  // ten-thousandths, 3.0001 as 30001.
  for (const auto& [gap, inRange] : std::vector<std::pair<float, bool>>{{3.00004f, true}, {3.0001f, false}}) {
    d.home->setPos(0.0f, -10.0f);
    d.visit->setPos(gap, -10.0f);
    EXPECT_EQ(skill->IsInRange(), inRange) << gap;
  }
  skill->targetSelectProp = Testing::HateKit::Select(CommonAI::Zone::SkillTemplate::CastTarget::Enemy,
                                                     TargetType::RandomScenePos);
  d.visit->setPos(50.0f, -10.0f);
  EXPECT_TRUE(skill->IsInRange());  // a unit-move skill is always in range
}

TEST(NormalBattleUnitTest, AStartedUnitsStepReportsTheMapBlockEvenWhenItMovedFreely) {
  for (const bool started : {false, true}) {
    NormalDuel d;
    if (started) d.home->BattleStart();
    const float x = d.home->X();
    const float y = d.home->Y();
    // A speed of 0.06 for 500 milliseconds covers 0.06 x 0.5 = 0.03.
    const auto result = d.home->moveBlockTo(0.0f, 0.06f, 500);  // 0.03 to the right
    EXPECT_FLOAT_EQ(d.home->X(), x + 0.03f) << started;
    EXPECT_FLOAT_EQ(d.home->Y(), y) << started;
    // For a started unit the result says MOVE_RESULT_BLOCK_MAP although the whole step was made,
    // so code that asks whether the unit moved has to compare positions instead.
    EXPECT_EQ(result.result, started ? MoveResult::MOVE_RESULT_BLOCK_MAP : MoveResult::MOVE_SMOOTH);
  }
}

TEST(NormalBattleUnitTest, ABlinkToTheTargetsFaceStopsAGridCellInsideTheRightBorder) {
  NormalDuel d;
  const SceneBorder& border = *d.kit.scene->GetSceneBorder();
  const float gridW = d.kit.scene->BaseInfo()->SceneData()->GridW;
  // Only 0.01 is left between home and the border, so the spot in front of its face would lie
  // outside the field.
  d.home->setPos(border.x_rt - 0.01f, -10.0f);  // home faces right
  d.visit->setPos(border.x_rt - 0.5f, -10.0f);
  BlinkMove blink;
  blink.MType = BlinkMove::BlinkMoveType::MoveToTargetUnitFace;
  blink.Distance = 100;
  ASSERT_TRUE(d.visit->moveBlink(blink, nullptr, d.home));
  // The landing point is pulled back to one grid width from the border, which puts the visitor
  // behind home's face rather than before it; it ends up facing right all the same.
  EXPECT_FLOAT_EQ(d.visit->X(), border.x_rt - gridW);
  EXPECT_FLOAT_EQ(d.visit->Y(), -10.0f);
  EXPECT_FLOAT_EQ(d.visit->Direction(), 0.0f);
  // This kind of blink needs a target unit and is refused without one.
  EXPECT_FALSE(d.visit->moveBlink(blink, nullptr, nullptr));
}

TEST(NormalBattleUnitTest, ADresserSkillDrawsOnlyWhenItLooksForANewSpot) {
  struct Case {
    bool keptSpot;
    std::vector<RandomCall> draws;
  };
  // A spot that still serves costs no draw; a new search costs exactly one, from the range 0 to 3.
  // An extra draw would shift every later random number of a battle that has to replay the same
  // way.
  for (const Case& c : {Case{true, {}}, Case{false, {RandomCall::Range(0, 3)}}}) {
    NormalDuel d(5.0f);  // 0.15 on the field: the units stand out of reach
    d.home->BattleStart();
    d.home->curSkill = d.home->normalSkill;
    if (c.keptSpot) {
      // The kept spot is 0.1 from the target, inside the skill's reach of 5 x 0.03 = 0.15, so
      // there is no reason to look for another.
      d.home->moveToPos = CommonLang::Vector::Vector2(d.visit->X() - 0.1f, d.visit->Y());
      d.home->isSetMoveToPos = true;
    }
    auto random = New<ScriptedRandom>();
    random->QueueInts({2});
    d.kit.probe->UseRandom(random);
    d.home->MoveAI()->MoveToTargetUnit(*d.visit, 0.0f);
    EXPECT_EQ(random->Calls(), c.draws) << c.keptSpot;
    EXPECT_TRUE(d.home->isSetMoveToPos);
    if (!c.keptSpot) {
      // The nearest spot around the target is on its left, toward the unit.
      auto* ai = dynamic_cast<BattleUnitMoveAI*>(d.home->MoveAI());
      ASSERT_NE(ai, nullptr);
      // The first half of the ring indexes lies to the left of the target, where the home unit
      // comes from.
      EXPECT_LT(ai->TargetIndex(), NormalBattleSceneBaseInfo::AroundCount / 2);
      EXPECT_LT(ai->MoveToX(), d.visit->X());
    }
  }
}

TEST(NormalBattleUnitTest, AnAvatarQueuesEveryActiveSkillInStateOrderAndIgnoresTheOrderList) {
  constexpr int32_t kSmall = 100102;
  for (const bool avatar : {false, true}) {
    FormationBattleKit kit;
    kit.extraSkills = {{kSmall, HalvoSkillType::SmallSkill}};
    // The order list names only the small skill, so the two ways of filling the queue give
    // different results.
    kit.editActor = [](HalvoActorProp& p) {
      p.SkillQueue = New<CommonLang::List<int32_t>>();
      p.SkillQueue->Add(kSmall);
    };
    kit.Init();
    // The visiting side is empty, since only the home unit's queue is looked at.
    kit.scene->InitFirstFormations(kit.Side(0, 1), kit.Side(1, 0), true, false);
    NormalBattleUnit* u = kit.Units()[0];
    // The avatar flag is read while the queue is filled, so it has to be set before
    // InitSkillStatus runs again.
    u->IsMakeAvatar(avatar);
    u->InitSkillStatus(u->SkillStatus());
    std::vector<int32_t> queue;
    for (const auto& s : u->skillQueue) queue.push_back(s->TemplateID());
    // The avatar takes both skills, the normal one first; the ordinary unit takes just what the
    // list names.
    const std::vector<int32_t> expected =
        avatar ? std::vector<int32_t>{FormationBattleKit::kSkill, kSmall} : std::vector<int32_t>{kSmall};
    EXPECT_EQ(queue, expected);
  }
}

TEST(NormalBattleUnitTest, ASpellIsSizedAndLaunchedAtTheFieldsScale) {
  using MT = CommonAI::Zone::SpellTemplate::MotionType;
  struct Case {
    MT motion;
    float shiftX;
    float z;
  };
  // A straight spell starts 10 x 0.03 = 0.3 ahead of the launch point and at the launch height of
  // 0.5, which is not scaled. An immovable one ignores both the radius and the height.
  for (const Case& c : {Case{MT::Straight, 0.3f, 0.5f}, Case{MT::Immovability, 0.0f, 0.0f}}) {
    NormalDuel d;
    auto t = New<CommonAI::Zone::SpellTemplate>();
    t->ID = 501;
    t->MType = c.motion;
    t->BodySize = 2;
    t->MSpeedSEC = 10;
    auto launch = New<CommonAI::Zone::LaunchSpell>();
    launch->SpellID = 501;
    launch->FromUnitBody = false;
    launch->LaunchSpellRadius = 10;
    launch->LaunchSpellHeight = 0.5f;
    auto* spell = dynamic_cast<NormalBattleSpell*>(
        d.kit.scene->AddSpell(t, launch, d.home, d.home, 0, nullptr, 1.0f, -10.0f, 0.0f, nullptr));
    ASSERT_NE(spell, nullptr);
    EXPECT_EQ(spell->MapScene(), d.kit.scene.get());
    // Block size and height both come from the body size: 2 x 0.03 = 0.06.
    EXPECT_FLOAT_EQ(spell->BodyBlockSize(), 0.06f);
    EXPECT_FLOAT_EQ(spell->BodyHeight(), 0.06f);
    EXPECT_FLOAT_EQ(spell->X(), 1.0f + c.shiftX);
    EXPECT_FLOAT_EQ(spell->Y(), -10.0f);
    EXPECT_FLOAT_EQ(spell->Z(), c.z);
  }
}

// Logs each entering object as "+ID" and each leaving one as "-ID", in the order of the calls. The
// object whose ID equals hidden is turned down by select, and changing hidden between two checks
// makes an object drop out of view.
class RecordingViewListener : public ViewTrigger::ViewTriggerListener {
 public:
  void onObjectEnterView(ViewTrigger&, InstanceZoneObject& obj) override { log.push_back("+" + std::to_string(obj.ID())); }
  void onObjectLeaveView(ViewTrigger&, InstanceZoneObject& obj) override { log.push_back("-" + std::to_string(obj.ID())); }
  bool select(ViewTrigger&, InstanceZoneObject& obj) override { return obj.ID() != hidden; }
  std::vector<std::string> log;
  uint32_t hidden = 0;
};

TEST(NormalBattleUnitTest, TheViewSeesEverySelectedUnitOfTheFieldWhereverItStands) {
  FormationBattleKit kit;
  kit.Init();
  kit.scene->InitFirstFormations(kit.Side(0, 2), kit.Side(1, 1), true, false);
  const auto units = kit.Units();
  units[2]->setPos(500.0f, 500.0f);  // far beyond any look range
  RecordingViewListener listener;
  listener.hidden = units[1]->ID();
  auto trigger = New<NormalBattleViewTriggers>(*kit.scene);
  trigger->setListener(&listener);
  // The first check reports units 0 and 2: the distance of unit 2 does not matter, and unit 1 is
  // turned down by the listener.
  trigger->check(0, 0, true);
  const auto id = [&](size_t i) { return std::to_string(units[i]->ID()); };
  EXPECT_EQ(listener.log, (std::vector<std::string>{"+" + id(0), "+" + id(2)}));
  listener.hidden = units[0]->ID();
  // With false as the last argument, unit 0 leaves but unit 1, though no longer hidden, does not
  // enter. That is why only unit 2 remains in view.
  trigger->check(0, 0, false);
  EXPECT_EQ(listener.log.back(), "-" + id(0));
  EXPECT_EQ(trigger->InViewed().Count(), 1);
  // The trigger was given a plain pointer to this local listener, so it is cleared before both go
  // out of scope.
  trigger->setListener(nullptr);
}

}  // namespace
}  // namespace HalvoCommon
