/*
 * Exercises a formation battle scene from script loading through its stages to its end, along with
 * placing units, scene positions, relief formations and pooling. The kit supplies templates, a
 * fake script whose functions a test can replace or erase, and a record of events. The order
 * matters throughout: script functions and properties are changed before the scene looks them up,
 * the formations are brought in next, and only then do updates of 33 carry the scene from Formate
 * through Wait and PlayIPE to Guard and beyond.
 */
#include "battle_rules/scenes/normal_battle_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/lang/routine.h"
#include "base/tests/support/scripted_random.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/scenes/battle_army.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/battle_station.h"
#include "battle_rules/scenes/normal_battle_scene_base_info.h"
#include "battle_rules/scenes/scene_border.h"
#include "battle_rules/tests/kit/formation_battle_kit.h"

namespace HalvoCommon {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::testing::RandomCall;
using CommonLang::testing::ScriptedRandom;
using Testing::FormationBattleKit;

// Steps until the scene reaches `target` (at most `limit` updates);
// answers the number of updates taken, or -1.
int32_t StepUntil(NormalBattleScene& scene, StageState target, int32_t limit = 400) {
  // The state is checked after each update, so a scene already in the target state still takes one
  // step, and a state entered and left within one update goes unseen.
  for (int32_t i = 1; i <= limit; ++i) {
    scene.UpdateReport(33);
    if (scene.State() == target) return i;
  }
  return -1;
}

TEST(NormalBattleSceneTest, UnitsAtTheirStationsWaitAfterTheFirstUpdateAndPlayOnTheSeventhAfterThat) {
  FormationBattleKit kit;
  kit.Init();
  kit.scene->InitFirstFormations(kit.Side(0, 2), kit.Side(1, 2), true, false);
  ASSERT_EQ(kit.scene->State(), StageState::Formate);
  ASSERT_EQ(kit.Units().size(), 4u);
  // With no offset the units already stand at their stations, so a single update ends the Formate
  // stage.
  kit.scene->UpdateReport(33);
  EXPECT_EQ(kit.scene->State(), StageState::Wait);
  EXPECT_TRUE(kit.scene->IsCheckBounds());
  for (auto* u : kit.Units()) {
    EXPECT_TRUE(u->IsStart);
    ASSERT_NE(u->HateSystem, nullptr);
  }
  // The update that entered Wait adds nothing to the wait time. Six more make 6 x 33 = 198, which
  // is not enough; the seventh makes 231 and starts PlayIPE.
  for (int32_t i = 1; i <= 6; ++i) {
    kit.scene->UpdateReport(33);
    ASSERT_EQ(kit.scene->State(), StageState::Wait) << "update " << i;
  }
  kit.scene->UpdateReport(33);
  EXPECT_EQ(kit.scene->WaitTime(), 231);
  EXPECT_EQ(kit.scene->State(), StageState::PlayIPE);
}

TEST(NormalBattleSceneTest, AUnitIsAtItsStationFromItsStationXOnward) {
  struct Case {
    float offset;  // behind the station, toward the unit's own side
    bool arrived;
  };
  // The offset moves either side's unit back toward its own side, so one pair of cases covers both
  // directions: 0.01 short of the station is already not ready.
  for (const Case& c : {Case{0.0f, true}, Case{0.01f, false}}) {
    FormationBattleKit kit;
    kit.offset = c.offset;
    kit.Init();
    kit.scene->InitFirstFormations(kit.Side(0, 1), kit.Side(1, 1), true, false);
    for (auto* u : kit.Units()) EXPECT_EQ(kit.scene->IsFormateReady(*u), c.arrived) << c.offset;
  }
}

TEST(NormalBattleSceneTest, AFinishedBattleGoesOnOnlyWithTheSwitchAndHomeUnitsAlive) {
  struct Case {
    bool canContinue;
    bool killHome;
    StageState expected;
  };
  // Without the switch the battle ends even though home units live; with it, living home units are
  // still needed. Only the last case meets both conditions.
  for (const Case& c : {Case{false, false, StageState::GameOver}, Case{true, true, StageState::GameOver},
                        Case{true, false, StageState::GotoNext}}) {
    FormationBattleKit kit;
    bool finished = false;
    // The lambda reads the flag at each call, so the battle runs on normally until the test sets
    // it.
    kit.finish = [&] { return finished; };
    kit.Init();
    kit.scene->InitFirstFormations(kit.Side(0, 2), kit.Side(1, 2), true, c.canContinue);
    // The finish is tried from Guard, so the earlier stages have to be played through first.
    ASSERT_GT(StepUntil(*kit.scene, StageState::Guard), 0);
    if (c.killHome)
      for (auto* u : kit.Units())
        if (u->Force() == 0) {
          u->Kill(false);  // a kill outside the hit road is not counted by itself
          u->SetUnitDead();
        }
    finished = true;
    kit.scene->UpdateReport(33);
    EXPECT_EQ(kit.scene->State(), c.expected) << c.canContinue << c.killHome;
    EXPECT_EQ(kit.scene->IsCheckBounds(), false);
    // The state changes in the update that sees the finish, and IsBattleOver is read one update
    // later. GotoNext must leave it false, or the scene could not go on to a further fight.
    kit.scene->UpdateReport(33);
    EXPECT_EQ(kit.scene->IsBattleOver, c.expected == StageState::GameOver);
  }
}

TEST(NormalBattleSceneTest, TimingOutTwiceEndsTheBattleOnce) {
  FormationBattleKit kit;
  kit.Init();
  kit.scene->InitFirstFormations(kit.Side(0, 1), kit.Side(1, 1), true, false);
  kit.scene->UpdateReport(33);
  kit.scene->TimeOut();
  // The second call finds the battle already over and must not report a second
  // HalvoBattleOverEvent.
  kit.scene->TimeOut();
  EXPECT_EQ(kit.scene->State(), StageState::GameOver);
  EXPECT_EQ(kit.CountEvents<HalvoBattleOverEvent>(), 1);
}

TEST(NormalBattleSceneTest, AScriptWithoutItsFinishCheckFailsSetUp) {
  FormationBattleKit kit;
  kit.SceneFile().functions.erase("CheckBattleFinish_9001");
  // Init(false) leaves the scene's own set-up to the test, so the exception can be caught around
  // OnInitScene.
  kit.Init(false);
  try {
    kit.scene->OnInitScene(kit.lua);
    // Without this line a set-up that throws nothing would pass the test.
    ADD_FAILURE() << "no exception";
  } catch (const CommonLang::InvalidOperationException& e) {
    EXPECT_EQ(std::string(e.what()), "Scene/9001: CheckBattleFinish_9001 is not defined");
  }
}

TEST(NormalBattleSceneTest, TheStepwiseInitLaysOutTheFieldOnceTheScriptHasLoaded) {
  FormationBattleKit kit;
  kit.Init(false);
  CommonLang::CoRoutine init = kit.scene->OnInitSceneAsync(kit.lua);
  // Drives the coroutine to its end; the border and stations are asked for only afterwards, as the
  // layout depends on the loaded script.
  CommonLang::RunToEnd(init);
  ASSERT_NE(kit.scene->GetSceneBorder(), nullptr);
  EXPECT_EQ(kit.SceneFile().functions["SceneExpandInfo_9001"]->calls.size(), 1u);
  EXPECT_EQ(kit.scene->GetStationCount(0), 5);
  EXPECT_EQ(kit.scene->GetSceneBorder()->colRT, 18);
}

TEST(NormalBattleSceneTest, PlacingAUnitNeedsItsTemplateAndTheJoinFunction) {
  FormationBattleKit kit;
  kit.Init();
  auto view = New<HalvoUnitView>();
  // No template with this ID is in the kit, so placing the unit fails before the join function
  // matters.
  view->TemplateID = 77;
  try {
    kit.scene->AddFormateUnit(view, 0);
    ADD_FAILURE() << "no exception for the template";
  } catch (const CommonLang::NotSupportedException& e) {
    EXPECT_EQ(std::string(e.what()), "不存在武将单位ID=77");
  }
  view->TemplateID = FormationBattleKit::kUnit;
  struct Case {
    // The three placing methods share one signature, so a member pointer lets a single loop check
    // them all.
    void (NormalBattleScene::*add)(const Ref<HalvoUnitView>&, uint8_t);
    const char* message;
  };
  // A missing join function does not stop OnInitScene, unlike a missing finish check; it fails
  // only when a unit is placed. The pet and trigger cases erase nothing, so they rely on the kit's
  // script not defining those two functions.
  kit.SceneFile().functions.erase("UnitJoin_9001");
  kit.scene->OnInitScene(kit.lua);  // looks the functions up again
  for (const Case& c : {Case{&NormalBattleScene::AddFormateUnit, "请检查Lua文件9001是否存在或UnitJoin_9001接口是否已实现"},
                        Case{&NormalBattleScene::AddFormatePet, "请检查Lua文件9001是否存在或PetJoin_9001接口是否已实现"},
                        Case{&NormalBattleScene::AddFormateTrigger,
                             "请检查Lua文件9001是否存在或TriggerJoin_9001接口是否已实现"}}) {
    try {
      ((*kit.scene).*c.add)(view, 0);
      ADD_FAILURE() << "no exception for " << c.message;
    } catch (const CommonLang::NotSupportedException& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(NormalBattleSceneTest, ScenePositionsForSkills) {
  FormationBattleKit kit;
  kit.Init();
  kit.scene->InitFirstFormations(kit.Side(0, 1), kit.Side(1, 1), true, false);
  // Uneven values are written into the centre so that a match can only come from this station.
  kit.scene->HomeStation()->formationCenter->x = 1.25f;
  kit.scene->HomeStation()->formationCenter->y = -3.5f;
  NormalBattleUnit* visitor = kit.Units()[1];
  ASSERT_EQ(visitor->Force(), 1);

  HalvoTargetSelectProp select;
  select.TarType = TargetType::ScenePos;
  // The asking unit is a visitor, yet the home station's centre is the answer.
  select.ScenePosType = ScenePosType::OurFormateCenter;
  auto pos = kit.scene->GetScenePosBySelectProp(*visitor, select);
  ASSERT_NE(pos, nullptr);
  EXPECT_EQ(pos->x, 1.25f);
  EXPECT_EQ(pos->y, -3.5f);

  select.ScenePosType = ScenePosType::Center;
  auto more = kit.scene->GetMoreScenePos(*visitor, select, 3, {});
  ASSERT_NE(more, nullptr);
  ASSERT_EQ(more->Count(), 3);
  // All three entries are the same object, so changing one point through the list changes the
  // others too.
  EXPECT_EQ((*more)[0].get(), (*more)[1].get());
  EXPECT_EQ((*more)[1].get(), (*more)[2].get());
  // A count of zero gives null, not an empty list.
  EXPECT_EQ(kit.scene->GetMoreScenePos(*visitor, select, 0, {}), nullptr);
}

TEST(NormalBattleSceneTest, ARandomPointWithTheBorderEffectDrawsNoYWhenTheRangeIsEmpty) {
  FormationBattleKit kit;
  kit.prop->ShowBorderSideEffect = true;
  kit.Init();
  const SceneBorder& border = *kit.scene->GetSceneBorder();
  ASSERT_GT(border.y_lt, border.y_rb);  // rows run toward smaller y
  auto random = New<ScriptedRandom>();
  // One number is queued because one draw is expected. The scripted random goes in after Init, so
  // no draw made during set-up shows up in the calls.
  random->QueueInts({12345});
  kit.probe->UseRandom(random);
  auto pos = kit.scene->GetRandomScenePosInBorder();
  ASSERT_NE(pos, nullptr);
  // Borders turn into whole ten-thousandths by adding a half and cutting toward zero; the drawn
  // 12345 turns back into 1.2345.
  const auto fixed = [](float v) { return static_cast<int32_t>(v * 10000.0f + 0.5f); };
  EXPECT_EQ(random->Calls(), (std::vector<RandomCall>{RandomCall::Range(fixed(border.x_lt), fixed(border.x_rt))}));
  EXPECT_EQ(pos->x, 12345 / 10000.0f);
  // From y_lt to y_rb the values fall, which leaves nothing to draw from, so y stays 0.
  EXPECT_EQ(pos->y, 0.0f);
}

TEST(NormalBattleSceneTest, TheScriptQueuesReliefFormationsHomeFirstAndThePassHandlersHearMinusOne) {
  FormationBattleKit kit;
  std::vector<std::string> order;
  // These functions run inside InitFirstFormations and append to the very scene that is calling
  // them.
  kit.SceneFile().Define("AppendHomeRelief_9001", [&](const LuaArgs&) {
    order.push_back("home");
    kit.scene->AppendHomeReliefFormation(kit.Side(1, 1));
    return LuaValue();
  });
  kit.SceneFile().Define("AppendVisitRelief_9001", [&](const LuaArgs&) {
    order.push_back("visit");
    kit.scene->AppendVisitReliefFormation(kit.Side(1, 2));
    kit.scene->AppendVisitReliefFormation(kit.Side(2, 2));
    return LuaValue();
  });
  kit.Init();
  // The handlers have to be in place before InitFirstFormations, which already calls both with -1.
  kit.scene->OnPassVisitArmyFormation = [&](int32_t i) { order.push_back("pass visit " + std::to_string(i)); };
  kit.scene->OnPassHomeArmyFormation = [&](int32_t i) { order.push_back("pass home " + std::to_string(i)); };
  kit.scene->InitFirstFormations(kit.Side(0, 1), kit.Side(0, 1), true, false);
  EXPECT_EQ(order, (std::vector<std::string>{"home", "visit", "pass visit -1", "pass home -1"}));
  EXPECT_EQ(kit.scene->HomeArmy()->reliefFormations.size(), 1u);
  EXPECT_EQ(kit.scene->VisitArmy()->reliefFormations.size(), 2u);
}

TEST(NormalBattleSceneTest, APooledSceneComesBackWithTheScaleOfItsNewData) {
  FormationBattleKit kit;
  Ref<NormalBattleScene> scene = NormalBattleScene::Get(&kit.templates, &kit.recorder, kit.data, 3);
  EXPECT_FLOAT_EQ(scene->ScaleConfig(), 0.03f);
  NormalBattleScene::Put(scene);
  // The local reference keeps the object alive after Put, so its cleared base info can still be
  // checked.
  EXPECT_EQ(scene->BaseInfo(), nullptr);
  auto wider = New<CommonAI::Zone::ZoneEditor::SceneData>();
  wider->ID = FormationBattleKit::kScene;
  wider->LogicCoordinateDimensionSize = 0.05f;
  wider->Properties = New<HalvoSceneProp>();
  Ref<NormalBattleScene> again = NormalBattleScene::Get(&kit.templates, &kit.recorder, wider, 3);
  // The same object comes back, so whatever depends on the scale must be built anew: 0.05 replaces
  // 0.03 in the scene and in ScaleOf.
  EXPECT_EQ(again.get(), scene.get());
  EXPECT_FLOAT_EQ(again->ScaleConfig(), 0.05f);
  ASSERT_NE(again->BaseInfo(), nullptr);
  EXPECT_FLOAT_EQ(NormalBattleScene::ScaleOf(*again), 0.05f);
  kit.scene = again;  // the kit's script lays out this scene; the kit disposes it
  again->OnInitScene(kit.lua);
  EXPECT_NE(again->GetSceneBorder(), nullptr);
}

}  // namespace
}  // namespace HalvoCommon
