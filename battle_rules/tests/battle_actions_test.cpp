/*
 * Sends action objects to HalvoBattleActions::Handle on a recording scene and checks what the
 * scene's units noted: flags, MP changes and launch requests. The return value tells whether
 * Handle took the action. Most tests place units of different forces, so that they also show which
 * units an action must leave alone.
 */
#include "battle_rules/scenes/halvo_battle_actions.h"

#include <gtest/gtest.h>

#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/tests/kit/debug_log_capture.h"
#include "battle_rules/tests/kit/game_unit_scene.h"
#include "zone/messages/client_actions.h"

namespace HalvoCommon {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using Testing::GameUnitScene;
using Testing::RecordingGameUnit;

class BattleActionsTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ends a test body early, so the scene is disposed after each test.
  void TearDown() override { scene->Dispose(); }

  Ref<GameUnitScene> scene = New<GameUnitScene>();
};

TEST_F(BattleActionsTest, AutoActionSwitchesOneSideAndFlagsItsFightingUnits) {
  auto* home = scene->AddGameUnit(1, 0, 0);
  auto* visitor = scene->AddGameUnit(2, 1, 0);
  auto* neutral = scene->AddGameUnit(3, 2, 0);
  auto* pet = scene->AddGameUnit(4, 2, 1);
  pet->SyncProp->IsPet = true;
  auto* trigger = scene->AddGameUnit(5, 2, 2);
  trigger->SyncProp->IsTrigger = true;
  auto* summon = scene->AddGameUnit(6, 2, 3);
  summon->SyncProp->IsSummon = true;

  HalvoAutoAction action(false, 2);
  EXPECT_TRUE(HalvoBattleActions::Handle(*scene, action));
  // Any force but 0 is the visiting side's switch.
  EXPECT_TRUE(scene->Switch().IsOurAuto);
  // The false sent for force 2 lands here. IsOurAuto reads false only after the later action for
  // force 0, so the two switches are set apart.
  EXPECT_FALSE(scene->Switch().IsEnemyAuto);
  EXPECT_FALSE(home->IsSkillChange);
  // Force 1 shares the visiting switch with force 2, but units are flagged by their exact force,
  // so this one stays untouched.
  EXPECT_FALSE(visitor->IsSkillChange);
  EXPECT_TRUE(neutral->IsSkillChange);
  EXPECT_TRUE(summon->IsSkillChange);
  // The pet and the trigger have the addressed force 2 and are still skipped; the summon of that
  // force is not.
  EXPECT_FALSE(pet->IsSkillChange);
  EXPECT_FALSE(trigger->IsSkillChange);

  HalvoAutoAction ours(false, 0);
  HalvoBattleActions::Handle(*scene, ours);
  EXPECT_FALSE(scene->Switch().IsOurAuto);
  EXPECT_TRUE(home->IsSkillChange);
}

// Each unit gains its own maxSP, whatever the others have. True addresses force 0; false addresses
// both other forces used here, 1 and 2.
TEST_F(BattleActionsTest, AddMpFillsOneSideAsABigSkillGain) {
  auto* home = scene->AddGameUnit(1, 0, 0);
  home->maxSP = 800;
  auto* visitor = scene->AddGameUnit(2, 1, 0);
  auto* neutral = scene->AddGameUnit(3, 2, 0);
  neutral->maxSP = 500;

  HalvoAddMpAction ours(true);
  HalvoBattleActions::Handle(*scene, ours);
  // Must be an ASSERT, because the next lines index the first entry.
  ASSERT_EQ(home->mpChanges.size(), 1u);
  EXPECT_EQ(home->mpChanges[0].mp, 800);
  EXPECT_EQ(home->mpChanges[0].type, MPRecoverType::BigSkill);
  EXPECT_TRUE(home->mpChanges[0].show);
  EXPECT_FALSE(home->mpChanges[0].isKill);
  EXPECT_TRUE(visitor->mpChanges.empty());

  HalvoAddMpAction theirs(false);
  HalvoBattleActions::Handle(*scene, theirs);
  // Still one entry: the action for the other side gave the home unit nothing more.
  EXPECT_EQ(home->mpChanges.size(), 1u);
  ASSERT_EQ(visitor->mpChanges.size(), 1u);
  // This unit's maxSP was never set in the test, so 1000 is the value the kit's unit starts with.
  EXPECT_EQ(visitor->mpChanges[0].mp, 1000);
  ASSERT_EQ(neutral->mpChanges.size(), 1u);
  EXPECT_EQ(neutral->mpChanges[0].mp, 500);
}

// The action finds its unit by the value of ID(), and an id that no unit has is passed over
// without a launch.
TEST_F(BattleActionsTest, LaunchConSkillAsksOnlyTheNamedUnit) {
  auto* first = scene->AddGameUnit(1, 0, 0);
  auto* second = scene->AddGameUnit(2, 0, 1);
  HalvoLaunchConSkillAction action(second->ID());
  HalvoBattleActions::Handle(*scene, action);
  EXPECT_EQ(first->launches, 0);
  EXPECT_EQ(second->launches, 1);

  HalvoLaunchConSkillAction nobody(9999);
  HalvoBattleActions::Handle(*scene, nobody);
  EXPECT_EQ(first->launches + second->launches, 1);
}

TEST_F(BattleActionsTest, BigSkillAndMpRequestsAreLoggedWithTheUnitsName) {
  auto* home = scene->AddGameUnit(1, 0, 0, "Ari");
  scene->AddGameUnit(2, 1, 1, "Bo");
  const std::string id = std::to_string(home->ID());
  // Starts after the units are added, so the captured texts come from the two actions alone. The
  // visitor adds no line, since neither action addresses it.
  Testing::DebugLogCapture capture;
  HalvoLaunchConSkillAction launch(home->ID());
  HalvoBattleActions::Handle(*scene, launch);
  HalvoAddMpAction mp(true);
  HalvoBattleActions::Handle(*scene, mp);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"我方Ari(" + id + ")尝试释放大招",
                                                       "我方Ari(" + id + ") 怒气加满"}));
}

// An action of a foreign type makes Handle return false and leaves the unit as it was, even though
// it names that unit's id.
TEST_F(BattleActionsTest, OtherActionsAreIgnored) {
  auto* unit = scene->AddGameUnit(1, 0, 0);
  CommonAI::Zone::UnitStopMoveAction other(unit->ID());
  EXPECT_FALSE(HalvoBattleActions::Handle(*scene, other));
  EXPECT_TRUE(unit->mpChanges.empty());
  EXPECT_FALSE(unit->IsSkillChange);
}

}  // namespace
}  // namespace HalvoCommon
