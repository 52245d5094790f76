// Whole client battles stepped frame by frame (see the fixture).

#include "battle_flow/battle_control.h"

#include <gtest/gtest.h>

#include "battle_view/tests/flow/support/battle_flow_fixture.h"

namespace BattleFlowTesting {
namespace {

class BattleControlTest : public BattleFlowFixture {};

TEST_F(BattleControlTest, TwoWavesRunInOneZoneAndStoreADigestEach) {
  Finish finish;
  std::vector<std::string> gotoNext;
  auto& control = StartTwoWaves(41, finish);
  control.HandlerBattleToGotoNext = [&](int32_t progress) {
    gotoNext.push_back(std::to_string(progress) + ":" + control.ReportMD5.at(0));
  };
  ASSERT_TRUE(RunUntil([&] { return finish.calls > 0; }));

  EXPECT_EQ(Flow().zonesMade, 1);  // the second wave continues the zone
  EXPECT_EQ(control.Progress, 1);
  ASSERT_EQ(control.ReportMD5.size(), 2u);
  EXPECT_FALSE(control.ReportMD5[0].empty());
  EXPECT_FALSE(control.ReportMD5[1].empty());
  EXPECT_NE(control.ReportMD5[0], control.ReportMD5[1]);
  EXPECT_EQ(gotoNext, std::vector<std::string>{"0:" + control.ReportMD5[0]});
  EXPECT_EQ(finish.calls, 1);
  EXPECT_EQ(finish.battleId, 41);
  EXPECT_EQ(finish.md5, control.ReportMD5[1]);
  EXPECT_FALSE(finish.isSkip);
  EXPECT_EQ(background, (std::vector<std::pair<int64_t, std::string>>{{41, control.ReportMD5[1]}}));
  EXPECT_TRUE(foreground.empty());
  // Every zone step was followed by one view step of 33 ms, 1000 / 30.
  ASSERT_EQ(RecordingBattleView::Made().size(), 1u);
  EXPECT_EQ(View().Steps(), control.StepCount());
  EXPECT_EQ(View().Count("UpdateByCoroutine 33 33"), View().Steps());
  // Every unit that got a render unit had its HP reported to the view.
  EXPECT_GT(View().Count("AppendRenderUnit"), 2);
  EXPECT_EQ(View().Count("OnUnitHpChanged"), View().Count("AppendRenderUnit"));
  // An ended battle keeps stepping its view until it is stopped.
  const int32_t steps = View().Steps();
  runtime.Step(kFrame);
  runtime.Step(kFrame);
  EXPECT_GT(View().Steps(), steps);
  control.StopBattle();
  EXPECT_TRUE(host.AllBattles().empty());
  EXPECT_EQ(BattlePlay::PoolCount(BattlePlay::BattleSceneType_Normal, ""), 1);
}

// A replay plays the battle again from its first wave, in a new zone from
// the same seed, in the same play object: the same digests.
TEST_F(BattleControlTest, ReplayPlaysTheSameBattleAgain) {
  Finish first;
  auto& control = StartTwoWaves(45, first);
  ASSERT_TRUE(RunUntil([&] { return first.calls > 0; }));
  const auto play = control.BattlePlay;
  const auto digests = control.ReportMD5;
  Finish again;
  control.OnBattleFinished = [&](int64_t, ResultType, const std::string& md5, const Ref<BattleControl::RemainHpMap>&,
                                 const Ref<BattleControl::RemainHpMap>&, const Ref<GameFormationStatistic>&,
                                 const Ref<GameFormationStatistic>&, bool) {
    ++again.calls;
    again.md5 = md5;
  };
  control.ReplayBattle();
  EXPECT_EQ(control.Progress, -1);
  ASSERT_TRUE(RunUntil([&] { return again.calls > 0; }));
  EXPECT_EQ(control.BattlePlay, play);
  EXPECT_EQ(Flow().zonesMade, 2);
  EXPECT_EQ(control.ReportMD5, digests);
  EXPECT_EQ(again.md5, first.md5);
  EXPECT_EQ(RecordingBattleView::Made().size(), 1u);
}

TEST_F(BattleControlTest, StageSceneDataGoesIntoTheBattlesOwnCopy) {
  Finish finish;
  Flow().waves = {{4, true}};
  auto& control = Make(42, false, finish);
  auto stages = Stages({9001});
  (*stages)[0]->backFileName = "bg_forest";
  (*stages)[0]->bgm = "music_forest";
  control.StartLocalBattle(Line({1}), Enemies({Line({3})}), stages);
  ASSERT_TRUE(RunUntil([&] { return finish.calls > 0; }));

  EXPECT_EQ(View().Count("SetBackGround Image/BattleScene/bg_forest"), 1);
  EXPECT_EQ(View().Count("PlayBGM music_forest"), 1);
  const auto& shared = scenes[9001];
  EXPECT_TRUE(shared->FileName.IsNullOrEmpty());
  EXPECT_TRUE(shared->BGM.IsNullOrEmpty());
  auto prop = std::dynamic_pointer_cast<HalvoCommon::HalvoSceneProp>(shared->Properties);
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(std::string(prop->sceneName.view()), "test");
  auto zoneProp = std::dynamic_pointer_cast<HalvoCommon::HalvoSceneProp>(
      control.BattlePlay->HalvoBattlePlay()->Scene()->Data()->Properties);
  EXPECT_EQ(std::string(zoneProp->sceneName.view()), "stage 9001");
}

TEST_F(BattleControlTest, AMissingBackgroundFallsBackToTheDefault) {
  BattleMain::CreateBattleObject = [](int32_t sceneType) -> std::shared_ptr<IBattleView> {
    auto view = std::make_shared<RecordingBattleView>(sceneType);
    view->missingBackGrounds.insert("Image/BattleScene/bg_gone");
    RecordingBattleView::Made().push_back(view);
    return view;
  };
  Finish finish;
  Flow().waves = {{4, true}};
  auto& control = Make(43, false, finish);
  auto stages = Stages({9001});
  (*stages)[0]->backFileName = "bg_gone";
  control.StartLocalBattle(Line({1}), Enemies({Line({3})}), stages);
  ASSERT_TRUE(RunUntil([&] { return finish.calls > 0; }));
  EXPECT_EQ(View().Count("SetBackGround Image/BattleScene/bg_gone missing"), 1);
  EXPECT_EQ(View().Count("SetBackGround Image/BattleScene/Person_Stage_Bg_04"), 1);
  EXPECT_EQ(View().Count("PlayBGM"), 0);  // no music for the scene
}

// The result decision and the finish path, 1.0 s of engine time after the
// zone's battle-over event.
TEST_F(BattleControlTest, FinishDecidesTheResultOneSecondAfterBattleOver) {
  struct Row {
    bool win;
    bool withHook;
    ResultType hookAnswer;
    bool visible;
    bool shown;  // the host's shown battle
    ResultType expected;
    bool foreground;
  };
  const Row rows[] = {
      {true, true, ResultType::TypeWin, false, false, ResultType::TypeWin, false},
      {true, true, ResultType::TypeDraw, false, false, ResultType::TypeDraw, false},
      {false, true, ResultType::TypeLose, true, true, ResultType::TypeLose, true},
      {true, false, ResultType::TypeNone, true, false, ResultType::TypeNone, false},
  };
  int64_t id = 100;
  for (const auto& row : rows) {
    SCOPED_TRACE(id);
    foreground.clear();
    background.clear();
    Flow().waves = {{4, row.win}};
    Finish finish;
    auto& control = Make(++id, row.visible, finish);
    bool heard = false;
    if (row.withHook)
      control.SetGetBattleResult([&](int32_t funcId, const Ref<BattleControl::RemainHpMap>& home,
                                     const Ref<BattleControl::RemainHpMap>&, bool won) {
        heard = funcId == 7 && won == row.win && home != nullptr && home->Count() == 1;
        return row.hookAnswer;
      });
    if (row.shown) host.CurrentShowBattle = &control;
    control.StartLocalBattle(Line({1}), Enemies({Line({3})}), Stages({9001}));
    float overAt = -1;
    ASSERT_TRUE(RunUntil([&] {
      if (overAt < 0 && control.Result != nullptr) overAt = runtime.Time();
      return finish.calls > 0;
    }));
    EXPECT_EQ(heard, row.withHook);
    EXPECT_EQ(finish.result, row.expected);
    EXPECT_EQ(control.ResultType, row.expected);
    EXPECT_EQ(control.Result->isWin, row.withHook ? row.expected == ResultType::TypeWin : row.win);
    EXPECT_GE(finish.atTime - overAt, 1.0f - kFrame);
    EXPECT_LE(finish.atTime - overAt, 1.0f + 2 * kFrame);
    EXPECT_EQ(foreground.size(), row.foreground ? 1u : 0u);
    EXPECT_EQ(background.size(), row.foreground ? 0u : 1u);
    EXPECT_TRUE(control.Pause());
    EXPECT_FALSE(control.IsOver);
    control.StopBattle();
    host.CurrentShowBattle = nullptr;
  }
}

// A digest that cannot be made (a unit view that lost its unit) is logged
// and empty; the battle still finishes and the callback hears it.
TEST_F(BattleControlTest, ABattleWithoutADigestStillFinishes) {
  Flow().waves = {{4, true}};
  Finish finish;
  auto& control = Make(131, false, finish);
  control.StartLocalBattle(Line({1}), Enemies({Line({3})}), Stages({9001}));
  ASSERT_TRUE(RunUntil([&] { return control.Result != nullptr; }));
  (*control.LeftFormation->UnitList)[0]->unit = nullptr;
  Platform::Engine::LogCapture log;
  ASSERT_TRUE(RunUntil([&] { return finish.calls > 0; }));
  EXPECT_EQ(finish.calls, 1);
  EXPECT_EQ(finish.md5, "");
  int logged = 0;
  for (const auto& line : log.Lines()) logged += line.find("has no report digest") != std::string::npos;
  EXPECT_EQ(logged, 1);
  control.StopBattle();
}

// A throw in any view-side handler is logged and the zone step completes:
// the battle ends as it does with a sound view, with the same digest.
TEST_F(BattleControlTest, AThrowingViewLeavesTheZoneStepWhole) {
  Finish clean;
  StartTwoWaves(51, clean);
  ASSERT_TRUE(RunUntil([&] { return clean.calls > 0; }));
  const int32_t cleanFrames = Flow().shownFrames;

  for (const char* call : {"AppendRenderUnit", "OnUnitHpChanged", "UpdateByCoroutine", "OnGameOverEvent",
                           "SetBackGround"}) {
    SCOPED_TRACE(call);
    controls.clear();
    BattlePlay::ClearPool();
    Flow().shownFrames = 0;
    const std::string name = call;
    BattleMain::CreateBattleObject = [name](int32_t sceneType) -> std::shared_ptr<IBattleView> {
      auto view = std::make_shared<RecordingBattleView>(sceneType);
      view->throwOn.insert(name);
      RecordingBattleView::Made().push_back(view);
      return view;
    };
    Platform::Engine::LogCapture log;
    Finish finish;
    StartTwoWaves(52, finish);
    ASSERT_TRUE(RunUntil([&] { return finish.calls > 0; }));
    EXPECT_EQ(finish.md5, clean.md5);
    EXPECT_EQ(Flow().shownFrames, cleanFrames);
    bool logged = false;
    for (const auto& line : log.Lines()) logged = logged || line.find("view failure in " + name) != std::string::npos;
    EXPECT_TRUE(logged);
  }
}

TEST_F(BattleControlTest, AWaveWithoutSceneDataEndsTheBattle) {
  Platform::Engine::LogCapture log;
  Finish finish;
  auto& control = Make(61, false, finish);
  control.StartLocalBattle(Line({1}), Enemies({Line({3})}), Stages({7777}));
  for (int32_t i = 0; i < 5; ++i) runtime.Step(kFrame);
  EXPECT_EQ(finish.calls, 1);
  EXPECT_EQ(finish.result, ResultType::TypeNone);
  EXPECT_EQ(finish.md5, "");
  EXPECT_TRUE(control.IsOver);
  EXPECT_TRUE(host.AllBattles().empty());
  EXPECT_FALSE(CoroutineMgr::Instance()->HasKey(control.Key()));
  bool named = false;
  for (const auto& line : log.Lines()) named = named || line.find("templateID = 7777") != std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_EQ(Flow().zonesMade, 0);
}

// Every stop path unregisters the control, with a play or without one.
TEST_F(BattleControlTest, EveryStopUnregisters) {
  const std::vector<std::pair<const char*, std::function<void(BattleControl&)>>> stops = {
      {"StopBattle", [](BattleControl& c) { c.StopBattle(); }},
      {"BattleQuit", [](BattleControl& c) { c.BattleQuit(false); }},
      {"BattleQuitInBackground", [](BattleControl& c) { c.BattleQuitInBackground(); }},
  };
  int64_t id = 70;
  for (const bool withPlay : {false, true}) {
    for (const auto& [name, stop] : stops) {
      SCOPED_TRACE(std::string(name) + (withPlay ? " with a play" : " without a play"));
      Finish finish;
      auto& control = Make(++id, false, finish);
      control.StartLocalBattle(Line({1}), Enemies({Line({3})}), Stages({9001}));
      ASSERT_EQ(host.GetBattle(id), &control);
        if (withPlay) {
        ASSERT_TRUE(RunUntil([&] { return control.BattlePlay != nullptr; }));
      }
      stop(control);
      EXPECT_TRUE(control.IsOver);
      EXPECT_EQ(host.GetBattle(id), nullptr);
      EXPECT_FALSE(CoroutineMgr::Instance()->HasKey(control.Key()));
      EXPECT_EQ(control.BattlePlay, nullptr);
    }
  }
}

// A hook that stops the battle from inside the zone tick: the driver is
// disposed once the step is over.
TEST_F(BattleControlTest, AStopFromAZoneEventWaitsForTheStep) {
  Finish finish;
  Flow().waves = {{1000, true}};
  auto& control = Make(85, false, finish);
  control.HandlerBattleToGuard = [&] { control.StopBattle(); };
  control.StartLocalBattle(Line({1}), Enemies({Line({3})}), Stages({9001}));
  ASSERT_TRUE(RunUntil([&] { return control.IsOver; }));
  for (int32_t i = 0; i < 3; ++i) runtime.Step(kFrame);
  EXPECT_EQ(host.GetBattle(85), nullptr);
  EXPECT_EQ(control.BattlePlay, nullptr);
  EXPECT_EQ(BattlePlay::PoolCount(BattlePlay::BattleSceneType_Normal, ""), 1);
  EXPECT_EQ(Flow().shownFrames, 2);  // Guard came on the second zone frame
}

// A battle that is not ready runs no steps, and they are not made up; a
// shown battle only prepared does not advance until registered.
TEST_F(BattleControlTest, SteppingBeginsWhenRegisteredAndReady) {
  Finish finish;
  Flow().waves = {{1000, true}};
  auto& control = Make(81, true, finish);
  control.SetLocalBattle(Line({1}), Enemies({Line({3})}), Stages({9001}));
  for (int32_t i = 0; i < 10; ++i) runtime.Step(kFrame);
  EXPECT_EQ(Flow().zonesMade, 0);
  control.StartPlay();
  ASSERT_TRUE(RunUntil([&] { return control.StepCount() > 0; }));
  // At a target of 30 a frame runs one step once the accumulator is past
  // its first: never two, although frames went by while the view loaded.
  const int64_t before = control.StepCount();
  runtime.Step(kFrame);
  EXPECT_EQ(control.StepCount() - before, 1);
  EXPECT_TRUE(BattleMain::BattleCamera);  // a battle in the foreground runs
}

TEST_F(BattleControlTest, SlowDownKeepsTheViewSpeedUntilItEnds) {
  Finish finish;
  Flow().waves = {{1000, true}};
  auto& control = Make(91, false, finish);
  control.StartLocalBattle(Line({1}), Enemies({Line({3})}), Stages({9001}));
  ASSERT_TRUE(RunUntil([&] { return control.BattlePlay != nullptr && control.BattlePlay->IsReady(); }));
  control.StartUnitFeatureSkillTimeScale(0.5f);
  EXPECT_FLOAT_EQ(View().TimeScale(), 0.5f);
  control.SetTimeScale(2.0f);
  EXPECT_FLOAT_EQ(control.TimeScale(), 2.0f);
  EXPECT_FLOAT_EQ(View().TimeScale(), 0.5f);
  const int64_t before = control.StepCount();
  for (int32_t i = 0; i < 10; ++i) runtime.Step(kFrame);
  EXPECT_GE(control.StepCount() - before, 19);  // about two steps a frame at once
  control.FinishUnitFeatureSkillTimeSale();
  EXPECT_FLOAT_EQ(View().TimeScale(), 2.0f);
}

TEST(BattleControlQueryTest, CountdownAndFormationOrder) {
  BattleControl control(1, 2, 3, nullptr, 4, true);
  control.SetTotalTime(0);
  EXPECT_EQ(control.CD(), 0);
  EXPECT_TRUE(control.IsInfiniteDuration());
  control.SetTotalTime(90);
  EXPECT_EQ(control.CD(), 90);

  auto enemies = New<BattleControl::FormationList>();
  for (int32_t index : {2, 0, 5}) {
    auto f = Line({3});
    f->Index = index;
    enemies->Add(f);
  }
  control.SetLocalBattle(Line({1}), enemies, New<BattleControl::StageSceneList>());
  // An index at or past the count gives the last position; one that no
  // formation has gives 0.
  const std::pair<int32_t, int32_t> rows[] = {{0, 1}, {2, 0}, {3, 2}, {5, 2}, {1, 0}, {-1, 0}};
  for (const auto& [index, order] : rows) EXPECT_EQ(control.GetVisitFormationOrder(index), order) << index;
  EXPECT_EQ(control.VisitFormationLength(), 3);
}

}  // namespace
}  // namespace BattleFlowTesting
