// The game unit's facing, border and death helpers.

#include <gtest/gtest.h>

#include <vector>

#include "battle_rules/scenes/battle_army.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/scene_border.h"
#include "battle_rules/tests/kit/buff_unit_kit.h"
#include "zone/tests/kit/templates.h"

namespace HalvoCommon {
namespace {

using CommonLang::New;
using Testing::BuffUnitKit;

// Force 0 looks along angle 0 and every other force tested here, the neutral 2 included, looks
// along pi; Rear is the opposite angle in both cases.
TEST(HalvoUnitHelpersTest, ForceZeroFacesRightAndIsNamedAsOurs) {
  BuffUnitKit kit;
  HalvoUnit* ours = kit.AddUnit(0);
  HalvoUnit* theirs = kit.AddUnit(1);
  HalvoUnit* neutral = kit.AddUnit(2);
  EXPECT_EQ(ours->Front, 0.0f);
  EXPECT_EQ(ours->Rear, 3.1415927f);
  for (HalvoUnit* u : {theirs, neutral}) {
    EXPECT_EQ(u->Front, 3.1415927f);
    EXPECT_EQ(u->Rear, 0.0f);
  }
  // rfind with a start position of 0 can match only at the very beginning, so a result of 0 means
  // "starts with" and npos means it does not.
  EXPECT_EQ(std::string(ours->DesName.view()).rfind("我方", 0), 0u);
  EXPECT_EQ(std::string(theirs->DesName.view()).rfind("敌方", 0), 0u);
  kit.scene->Dispose();
}

TEST(HalvoUnitHelpersTest, TheSideOfTheFacingDecidesRightAndVerticalGoesByForce) {
  BuffUnitKit kit;
  HalvoUnit* ours = kit.AddUnit(0);
  HalvoUnit* theirs = kit.AddUnit(1);
  struct Case {
    float direction;
    bool oursRight;
    bool theirsRight;
  };
  // The floats nearest pi/2 and 3*pi/2 are both slightly too large, so their cosines are tiny
  // values of opposite sign. Both must still count as vertical, where force 0 gets right and force
  // 1 gets left. The -0.5 case shows that a negative angle works without being wrapped first.
  for (const Case& c : {Case{0.0f, true, true}, Case{3.1415927f, false, false},
                        Case{1.5707964f, true, false}, Case{4.712389f, true, false},
                        Case{-0.5f, true, true}}) {
    SCOPED_TRACE(c.direction);
    ours->faceTo(c.direction);
    theirs->faceTo(c.direction);
    EXPECT_EQ(ours->IsFaceToRight(), c.oursRight);
    EXPECT_EQ(theirs->IsFaceToRight(), c.theirsRight);
  }
  kit.scene->Dispose();
}

TEST(HalvoUnitHelpersTest, AShownKillSendsTheLossFirst) {
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(1);
  // Read before the kill, because the expected event carries the whole remaining HP as a negative
  // change.
  const int64_t hp = u->CurrentHP();
  u->Kill(true);
  EXPECT_TRUE(u->IsDead());
  std::vector<int64_t> changes;
  for (const auto& e : kit.scene->SendingEvents())
    if (const auto* m = dynamic_cast<const HalvoModifyHPEvent*>(e.get())) changes.push_back(m->hp);
  // Comparing the whole vector also proves that exactly one HP change is sent.
  EXPECT_EQ(changes, std::vector<int64_t>{-hp});
  // The scene counts deaths from killing hits, not from a kill.
  EXPECT_EQ(kit.scene->VisitArmy()->unitDeadCount, 0);
  kit.scene->Dispose();
}

TEST(HalvoUnitHelpersTest, RebirthComesFromTheTemplate) {
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0);
  EXPECT_FALSE(u->CanRebirth());
  auto info = CommonAI::Zone::testing::UnitBuilder(7).HP(10).RebirthTime(500).Build();
  auto* reborn = dynamic_cast<HalvoUnit*>(kit.scene->AddUnit(info, "r", 0, 1, 0, 0, 0));
  ASSERT_NE(reborn, nullptr);
  EXPECT_TRUE(reborn->CanRebirth());
  kit.scene->Dispose();
}

TEST(HalvoUnitHelpersTest, SetUnitDeadOnlyTellsTheScene) {
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0);
  // Only the army's counter moves: the unit stays alive while the home count goes from 0 to 1.
  u->SetUnitDead();
  EXPECT_FALSE(u->IsDead());
  EXPECT_EQ(kit.scene->HomeArmy()->unitDeadCount, 1);
  kit.scene->Dispose();
}


TEST(HalvoUnitHelpersTest, InsideLatchesOnTheUnitsOwnSideAndOutsideDoesNot) {
  auto scene = New<Testing::BorderedGameUnitScene>();
  auto info = CommonAI::Zone::testing::UnitBuilder(1).HP(10).Build();
  // Both units start beyond their own edge of the border, home left of it and visit right of it.
  auto* home = dynamic_cast<HalvoUnit*>(scene->AddUnit(info, "h", 0, 1, -2, 4, 0));
  auto* visit = dynamic_cast<HalvoUnit*>(scene->AddUnit(info, "v", 1, 1, 12, 4, 0));
  ASSERT_NE(home, nullptr);
  ASSERT_NE(visit, nullptr);
  EXPECT_FALSE(home->isInside());
  EXPECT_TRUE(home->isOutside());
  EXPECT_FALSE(visit->isInside());
  EXPECT_TRUE(visit->isOutside());

  home->setPos(1, 4);
  visit->setPos(10, 4);  // on the line counts
  EXPECT_TRUE(home->isInside());
  EXPECT_TRUE(visit->isInside());
  home->setPos(-2, 4);
  EXPECT_TRUE(home->isInside());  // latched
  // isOutside follows the current position while isInside remembers, so both can be true at once
  // and neither may be replaced by negating the other.
  EXPECT_TRUE(home->isOutside());
  scene->Dispose();

  // Without a battle border there is no inside.
  BuffUnitKit kit;
  EXPECT_FALSE(kit.AddUnit(0)->isInside());
  kit.scene->Dispose();
}

}  // namespace
}  // namespace HalvoCommon
