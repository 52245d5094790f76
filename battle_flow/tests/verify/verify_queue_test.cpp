// The verification queue on the bundled battle with its real scripts:
// tasks started from the host's per-frame step on pool workers, outcomes
// back through the drain and the dispatcher, incomplete and duplicate
// tasks, the stop, the session end, the worker slots and the template
// loads, and the digests of runs side by side.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "battle_flow/battle_play.h"
#include "battle_flow/game_formation_statistic.h"
#include "battle_flow/testing/recording_battle_view.h"
#include "battle_flow/tests/verify/verify_fixture.h"
#include "battle_play/tests/kit/play_test_scene.h"
#include "battle_rules/scenes/halvo_zone_factory.h"
#include "platform/engine/engine_log.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"

namespace VerifyQueueTest {

using namespace VerifyTesting;

// The tests drive the host and the engine separately where order matters: host->OnFrame() alone
// starts tasks and drains outcomes, runtime->Step() lets posted callbacks run, and Frame() does
// both, engine first. Closing the gate before queueing holds runs at their request for a script
// state, which makes counts of running and waiting tasks exact. A callback appends to a vector
// local to the test.
class VerifyQueueTest : public VerifyFixture {
 protected:
  static bool Logged(const Platform::Engine::LogCapture& logs, const std::string& part) {
    // Matches any part of a captured line, so a test needs to know only the telling words of a
    // message.
    for (const auto& line : logs.Lines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(VerifyQueueTest, AnOutcomeReachesTheCallbackThroughTheDispatcherAfterTheDrain) {
  // Made before the gate matters: the main thread passes it without waiting. The seed equals the
  // verification id queued below.
  const std::string expected = HeadlessDigest(4242);
  std::vector<Heard> heard;
  host->AppendBattleReportTask(Task(4242, heard));
  EXPECT_EQ(host->ReportTaskCount(), 1u);
  // The host steps without an engine frame, so the task leaves the queue for a worker while
  // nothing posted to the dispatcher can run yet.
  host->OnFrame();
  EXPECT_EQ(host->ReportTaskCount(), 0u);
  // The outcome waits in the queue until the host's next step.
  ASSERT_TRUE(WaitRunsOver());
  EXPECT_EQ(host->ReportResultCount(), 1u);
  // The drain takes the outcome out of the queue and posts its callback; with no engine frame in
  // between, `heard` must still be empty.
  host->OnFrame();
  EXPECT_EQ(host->ReportResultCount(), 0u);
  EXPECT_TRUE(heard.empty()) << "the callback ran inside the drain";
  // The engine frame runs the posted callback. Only the host's step has been called since the
  // drain was checked, so this line is what delivers the outcome.
  runtime->Step(kFrame);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].battleId, 4242);
  const auto& result = *heard[0].result;
  EXPECT_EQ(std::string(result.reportMd5.view()), expected);
  EXPECT_EQ(result.homeRemainHp->Count(), 5);
  EXPECT_EQ(result.visitRemainHp->Count(), 5);
  EXPECT_EQ(result.homeStatistic->allStatistics->Count(), 5);
  EXPECT_EQ(result.passMS, 0);
  // Task and result are back in their pools; the run's own script state
  // is disposed, none is pooled.
  EXPECT_EQ(BattleReportTask::PoolCount(), 1u);
  EXPECT_EQ(BattleReportResult::PoolCount(), 1u);
  EXPECT_EQ(ClientReportBattle::LuaStatePoolCount(), 0u);
}

TEST_F(VerifyQueueTest, AnIncompleteTaskGoesBackToThePoolAndItsCallbackNeverRuns) {
  struct Case {
    const char* name;
    std::function<void(BattleReportTask&)> spoil;
  };
  // Each entry takes one required part away from an otherwise complete task, so a case can fail
  // only for the part it names.
  const std::vector<Case> cases = {
      {"no function id", [](BattleReportTask& t) { t.funcId = 0; }},
      {"no verification id", [](BattleReportTask& t) { t.verifyUid = 0; }},
      {"no home formation", [](BattleReportTask& t) { t.home = nullptr; }},
      {"no visiting formation", [](BattleReportTask& t) { t.visits->Clear(); }},
      {"no stage scene", [](BattleReportTask& t) { t.scenes->Clear(); }},
  };
  std::vector<Heard> heard;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto task = Task(11, heard);
    // Counted after Task() has taken its object, so the +1 expected below is the return of this
    // very task, whether the object was new or reused.
    const size_t pooled = BattleReportTask::PoolCount();
    c.spoil(*task);
    host->AppendBattleReportTask(task);
    // Two frames, so that a callback posted by the host's first step would get an engine frame to
    // run in and be noticed.
    Frame();
    Frame();
    EXPECT_EQ(host->ReportTaskCount(), 0u);
    EXPECT_EQ(host->RunningBattleReportCount(), 0u);
    EXPECT_EQ(BattleReportTask::PoolCount(), pooled + 1);
    // The local reference still sees the pooled object. In the first case the id was already 0; in
    // the other four it was 7, and the zero shows that the return clears the task.
    EXPECT_EQ(task->funcId, 0);
  }
  // No headless run was made here, so zero means that no worker got as far as asking for a script
  // state.
  EXPECT_EQ(lua->Made(), 0);
  EXPECT_TRUE(heard.empty());
}

TEST_F(VerifyQueueTest, TwoTasksOfOneVerificationIdRunAndAnswerEachOnItsOwn) {
  std::vector<Heard> first;
  std::vector<Heard> second;
  // The gate must be closed before the host's step, or the first run could end before the second
  // is counted.
  lua->Close();
  host->AppendBattleReportTask(Task(77, first));
  host->AppendBattleReportTask(Task(77, second));
  host->OnFrame();
  // With both workers held at the gate, the count of two does not depend on timing.
  ASSERT_TRUE(lua->WaitWaiting(2));
  EXPECT_EQ(host->RunningBattleReportCount(), 2u) << "each run has its own record";
  lua->Open();
  ASSERT_TRUE(FramesUntil([&] { return !first.empty() && !second.empty(); }));
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  // Two separate result objects with one digest: same id, same formations, same battle.
  EXPECT_NE(first[0].result, second[0].result);
  EXPECT_EQ(first[0].result->reportMd5, second[0].result->reportMd5);
  // A worker queues its outcome before it reports its end, so the records
  // may go a moment after the callbacks.
  EXPECT_TRUE(WaitRunsOver());
  EXPECT_EQ(host->RunningBattleReportCount(), 0u);
}

TEST_F(VerifyQueueTest, AStoppedRunEndsWithoutAnOutcomeAndLeavesTheRecord) {
  std::vector<Heard> heard;
  lua->Close();
  host->AppendBattleReportTask(Task(5, heard));
  host->AppendBattleReportTask(Task(6, heard));
  host->OnFrame();
  ASSERT_TRUE(lua->WaitWaiting(2));
  // The stop comes while both runs are held, so it reaches them before their battles begin.
  // Opening the gate first would let them race to an outcome.
  host->StopAllRunningBattleReport();
  lua->Open();
  ASSERT_TRUE(WaitRunsOver());
  // Enough frames for a stray outcome to be drained and its callback dispatched, so the empty
  // checks below mean something.
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(host->ReportResultCount(), 0u);
  EXPECT_TRUE(heard.empty());
  // The stopped runs' states were made for them and are gone with them.
  EXPECT_EQ(lua->Made(), 2);
  // The factory keeps weak pointers only, so an expired entry shows that nobody still owns that
  // run's state.
  for (const auto& state : lua->States()) EXPECT_TRUE(state.expired());
}

TEST_F(VerifyQueueTest, AMissingSceneEndsTheRunWithAnErrorAndNoOutcome) {
  Platform::Engine::LogCapture logs;
  std::vector<Heard> heard;
  auto task = Task(8, heard);
  // Task() has already added the bundled scene 9001. It is cleared so that the unknown id is the
  // only scene, and the task still counts as complete and starts.
  task->scenes->Clear();
  task->AppendStageScene(Stage(123456));
  host->AppendBattleReportTask(task);
  host->OnFrame();
  ASSERT_TRUE(WaitRunsOver());
  for (int i = 0; i < 3; ++i) Frame();
  // The worker logs the template id it could not find; the capture was set up before the run so
  // that it holds this line.
  EXPECT_TRUE(Logged(logs, "sceneData = null templateID = 123456"));
  EXPECT_EQ(host->ReportResultCount(), 0u);
  EXPECT_TRUE(heard.empty());
}

// Zones whose every stage follows one script and never times out.
class BrokenBattleFactory final : public HalvoCommon::HalvoZoneFactory {
 public:
  // Takes the script by value: the factory outlives the table entry's use and hands the same
  // script to each scene it creates.
  explicit BrokenBattleFactory(HalvoCommon::Testing::StageScript script) : mScript(script) {}
  Ref<CommonAI::Zone::ZoneEditor::EditorScene> CreateEditorScene(
      CommonAI::Zone::TemplateManager& templates, CommonAI::Zone::Instance::InstanceZoneListener* listener,
      const Ref<CommonAI::Zone::ZoneEditor::SceneData>& data, int32_t randomSeed) override {
    auto scene = New<HalvoCommon::Testing::PlayTestScene>(&templates, listener, data, randomSeed);
    scene->scripts = {mScript};
    // Without this the stage's time limit could end the battle before the frame cap is reached.
    scene->timeOutEnds = false;
    return scene;
  }

 private:
  HalvoCommon::Testing::StageScript mScript;
};

TEST_F(VerifyQueueTest, ABattleThatFailsAFrameOrNeverEndsGivesAnErrorAndNoOutcome) {
  struct Case {
    const char* name;
    HalvoCommon::Testing::StageScript script;
    const char* logged;
  };
  // A value of -1 switches a step off: neither battle has a scripted end, the first throws at 40,
  // and the second runs on until the cap stops it.
  const std::vector<Case> cases = {
      {"a frame throws", {.guardAfter = 1, .endAfter = -1, .win = true, .throwAt = 40}, "scripted frame failure"},
      {"no end within the cap", {.guardAfter = 1, .endAfter = -1, .win = true, .throwAt = -1}, "frame cap"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The factory is shared by the whole process and must be in place before the host's step,
    // since the worker creates its scene through it.
    CommonAI::Zone::TemplateManager::setFactory(
        CommonAI::Zone::Instance::InstanceZoneFactory::Create<BrokenBattleFactory>(c.script));
    Platform::Engine::LogCapture logs;
    std::vector<Heard> heard;
    host->AppendBattleReportTask(Task(90, heard));
    host->OnFrame();
    // The result is kept and asserted only after the normal factory is back. An assert here would
    // leave the test at once and hand broken battles to later tests.
    const bool over = WaitRunsOver();
    CommonAI::Zone::TemplateManager::setFactory(
        CommonAI::Zone::Instance::InstanceZoneFactory::Create<HalvoCommon::HalvoZoneFactory>());
    ASSERT_TRUE(over);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(Logged(logs, "ClientReportBattle battleId = 90 failed"));
    // Both cases log the same failure line for battle 90; this second text tells a thrown frame
    // from a reached cap.
    EXPECT_TRUE(Logged(logs, c.logged));
    EXPECT_EQ(host->ReportResultCount(), 0u);
    EXPECT_TRUE(heard.empty());
  }
}

TEST_F(VerifyQueueTest, ClosingAllBattlesDropsOutcomesOfTheEndedSession) {
  std::vector<Heard> heard;
  // An outcome waiting in the queue.
  host->AppendBattleReportTask(Task(21, heard));
  host->OnFrame();
  ASSERT_TRUE(WaitRunsOver());
  ASSERT_EQ(host->ReportResultCount(), 1u);
  // The run is over but its outcome has not been drained, so closing has to empty the result queue
  // itself.
  host->CloseAllRunningBattle();
  EXPECT_EQ(host->ReportResultCount(), 0u);
  // An outcome already drained, its callback posted but not yet run.
  host->AppendBattleReportTask(Task(22, heard));
  host->OnFrame();
  ASSERT_TRUE(WaitRunsOver());
  host->OnFrame();
  // The host's step above drained the outcome and posted its callback. Closing before the next
  // engine frame must keep that callback from running, though the result queue is already empty.
  host->CloseAllRunningBattle();
  // A task still queued.
  host->AppendBattleReportTask(Task(23, heard));
  // No host step came in between, so task 23 is dropped before a worker takes it.
  host->CloseAllRunningBattle();
  EXPECT_EQ(host->ReportTaskCount(), 0u);
  // Gives the callbacks of 21, 22 and 23 frames in which they would show up if closing had missed
  // them.
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_TRUE(heard.empty());
  // The next session answers again.
  host->AppendBattleReportTask(Task(24, heard));
  // Closing must not block later work: a task queued afterwards runs and answers, and it is the
  // first entry in `heard`.
  ASSERT_TRUE(FramesUntil([&] { return !heard.empty(); }));
  EXPECT_EQ(heard[0].battleId, 24);
}

TEST_F(VerifyQueueTest, TasksStartOnlyOnFreeWorkersAndTheRestWaitInOrder) {
  // Two workers for three tasks: 31 and 32 start, 33 stays queued.
  Loom::maxThreads = 2;
  std::vector<Heard> heard;
  lua->Close();
  for (const int64_t id : {31, 32, 33}) host->AppendBattleReportTask(Task(id, heard));
  host->OnFrame();
  ASSERT_TRUE(lua->WaitWaiting(2));
  EXPECT_EQ(host->RunningBattleReportCount(), 2u);
  EXPECT_EQ(host->ReportTaskCount(), 1u);
  // A further host step with both workers still held must not start 33 or lose it.
  host->OnFrame();
  EXPECT_EQ(host->ReportTaskCount(), 1u);
  lua->Open();
  ASSERT_TRUE(FramesUntil([&] { return heard.size() == 3; }));
  // The waiting task starts once a worker is free, so it cannot end first;
  // it may end before the other running task when that one's thread waits
  // for a core.
  EXPECT_NE(heard[0].battleId, 33);
  // The order of 31 and 32 is open, so the ids are compared as a set; the size check above already
  // rules out a repeat.
  std::set<int64_t> ids;
  for (const auto& h : heard) ids.insert(h.battleId);
  EXPECT_EQ(ids, (std::set<int64_t>{31, 32, 33}));
}

TEST_F(VerifyQueueTest, MissingTemplatesLoadOnlyWhileNoRunIsActive) {
  std::vector<int32_t> units;
  std::vector<int32_t> skills;
  // The hooks only note the ids asked for and load nothing, which lets the test see when loading
  // happens and in what order.
  VerifyTemplateLoader::LoadUnitInfo = [&](int32_t id) { units.push_back(id); };
  VerifyTemplateLoader::LoadSkill = [&](int32_t id) { skills.push_back(id); };
  std::vector<Heard> heard;
  lua->Close();
  host->AppendBattleReportTask(Task(41, heard));
  host->OnFrame();
  // The first run is held at the gate and counts as active for the steps that follow.
  ASSERT_TRUE(lua->WaitWaiting(1));
  // Every template of the first task is there: nothing was loaded.
  EXPECT_TRUE(units.empty());

  auto unknown = Task(42, heard);
  auto stranger = New<HalvoCommon::HalvoUnitView>();
  // No bundled template has this id, so task 42 needs a load, and the load has to wait for the
  // active run.
  stranger->TemplateID = 999001;
  stranger->Index = 9;
  unknown->home->addPet(stranger);
  host->AppendBattleReportTask(unknown);
  host->OnFrame();
  EXPECT_EQ(host->ReportTaskCount(), 1u) << "it waits while the first run reads the templates";
  EXPECT_TRUE(units.empty());
  lua->Open();
  // Opening the gate lets run 41 end, after which the host loads and starts 42. The ids cover the
  // home side, its pet, then the visiting side, with repeats kept: one missing template makes the
  // host ask for those of the whole task. Run 42 may still be going when the test ends; the
  // fixture's destructor stops it and waits.
  ASSERT_TRUE(FramesUntil([&] { return host->ReportTaskCount() == 0; }));
  // Units, then the pet; the views carry no skill records of their own.
  EXPECT_EQ(units, (std::vector<int32_t>{1003, 1001, 1001, 1002, 1002, 999001, 1001, 1003, 1002, 1001, 1002}));
  EXPECT_TRUE(skills.empty());
}

TEST_F(VerifyQueueTest, EightRunsAtOnceGiveTheDigestOfTheBareHeadlessRun) {
  // Two visiting formations: the first fights and the second is appended as its relief, so the
  // digest covers a change of formation too.
  const std::string expected = HeadlessDigest(20260101, 2);
  std::vector<Heard> heard;
  lua->Close();
  for (int i = 0; i < 8; ++i) host->AppendBattleReportTask(Task(20260101, heard, 2));
  host->OnFrame();
  // Returns true only when eight workers are at the gate together, so opening it sets the runs
  // going side by side.
  ASSERT_TRUE(lua->WaitWaiting(8));
  lua->Open();
  ASSERT_TRUE(FramesUntil([&] { return heard.size() == 8; }));
  std::set<std::string> digests;
  for (const auto& h : heard) digests.insert(std::string(h.result->reportMd5.view()));
  // Equal digests collapse into one set entry, so a single differing run among the eight would
  // make the sets unequal.
  EXPECT_EQ(digests, (std::set<std::string>{expected}));
}

TEST_F(VerifyQueueTest, ARunBesideABattleSteppedOnTheMainThreadGivesTheSameDigest) {
  const std::string expected = HeadlessDigest(99);
  runtime->SetTargetFrameRate(30);
  // The battle pool and the view hook are static and outlive a test, so they are cleared before
  // and after use.
  BattlePlay::ClearPool();
  InstallRecordingViews();
  bool finished = false;
  host->StartBattleAsync(
      3, 500, 99, Home(), Visits(1), Stages(), [&](int64_t, auto, const std::string&, const auto&, const auto&,
                                                   const auto&, const auto&, bool) { finished = true; },
      nullptr, 0, false, 1.0f, false, CommonLang::Str("beside"), false, nullptr, true, true, false);
  // Waits for more than ten steps, so that the shown battle is really being stepped on this thread
  // before the run is queued.
  ASSERT_TRUE(FramesUntil([&] { return host->GetBattle(500) != nullptr && host->GetBattle(500)->StepCount() > 10; }));
  std::vector<Heard> heard;
  host->AppendBattleReportTask(Task(99, heard));
  ASSERT_TRUE(FramesUntil([&] { return !heard.empty(); }));
  // Had the shown battle ended already, the comparison would not prove that the two can run
  // together.
  EXPECT_FALSE(finished) << "the shown battle should still be running beside the run";
  EXPECT_EQ(std::string(heard[0].result->reportMd5.view()), expected);
  // Closed before the test returns, because the battle's callback holds a reference to the local
  // `finished`.
  host->CloseAllRunningBattle();
  BattlePlay::ClearPool();
  BattleMain::CreateBattleObject = nullptr;
  RecordingBattleView::Made().clear();
}

TEST_F(VerifyQueueTest, TheSecondPathAnswersOnTheDrainWithTheReliefFormationsOnce) {
  // The queued path gives the reference result: one fighting formation and two reliefs, numbered 0
  // to 2.
  std::vector<Heard> first;
  host->AppendBattleReportTask(Task(61, first, 3));
  ASSERT_TRUE(FramesUntil([&] { return !first.empty(); }));

  std::vector<Heard> second;
  // The same battle by the direct path, with id 61 and equal but newly built formations. If the
  // reliefs were added twice or left out, the battle could take another course and change the
  // digest.
  host->StartBattleReport(7, 61, 61, Home(), Visits(3), Stages(),
                          [&](int64_t id, const Ref<ClientReportBattleResult>& r) { second.push_back({id, r}); });
  ASSERT_TRUE(WaitRunsOver());
  ASSERT_EQ(host->ReportResultCount(), 1u);
  // Only the host steps here, with no engine frame, so a callback sent through the dispatcher
  // would not have arrived by the next line.
  host->OnFrame();
  ASSERT_EQ(second.size(), 1u) << "straight to the callback, without the dispatcher";
  EXPECT_EQ(second[0].battleId, 61);
  EXPECT_EQ(second[0].result->reportMd5, first[0].result->reportMd5);
  EXPECT_EQ(second[0].result->isWin, first[0].result->isWin);
  EXPECT_EQ(second[0].result->defeatedFormationIndex, first[0].result->defeatedFormationIndex);
}

}  // namespace VerifyQueueTest
