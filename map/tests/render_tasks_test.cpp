// The render thread's job tasks, one pass at a time on the test's thread:
// the single-job hand-off of the view-sync and cloud tasks, and the lights
// selection with its finish notice.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "game_utils/loom.h"
#include "map/frame/all_map_lights_comp.h"
#include "map/frame/all_map_sync_view_comp.h"
#include "map/frame/map_render_tasks.h"
#include "map/tests/render_fakes.h"
#include "platform/engine/runtime.h"

namespace {

using MapRenderTesting::LogCapture;
using MapRenderTesting::RenderErrorCount;
using MapRenderTesting::RenderFakeLights;
using MapRenderTesting::RenderFakeSyncView;
using MapRenderTesting::RenderIdle;
using MapRenderTesting::RenderSignal;
using MapRenderTesting::RenderFakeCloud;

// --- view sync and cloud hand-off, one pass at a time on this thread ---

struct RenderSyncViewCase {
  const char* name;
  // Between the hand-over of `job` and the pass; `other` is a second job.
  std::function<void(AllMapSyncViewComp&, std::shared_ptr<RenderFakeSyncView>&, RenderFakeSyncView& other)> setup;
  // What the job itself recorded, in order, during the first pass. An empty list means the job was
  // let go without being called.
  std::vector<std::string> jobCalls;
  int errors;
};

// Both kinds of offer appear here: OnSyncMapMoveToArea before the pass and OnSyncMapViewArea
// during it. Either is refused while a job holds the task.
const RenderSyncViewCase kRenderSyncViewCases[] = {
    {"a job runs its move steps, then its view steps",
     [](auto&, auto&, auto&) {},
     {"move", "moveFinished", "view", "viewFinished"},
     0},
    {"an offer before the pass is dropped",
     [](AllMapSyncViewComp& holder, auto&, RenderFakeSyncView& other) {
       // `other` is a local of the test, so the shared_ptr gets a deleter that does nothing. With
       // the default deleter, dropping the offer would delete a stack object.
       EXPECT_FALSE(holder.OnSyncMapMoveToArea(std::shared_ptr<RenderFakeSyncView>(&other, [](auto*) {})));
     },
     {"move", "moveFinished", "view", "viewFinished"},
     0},
    {"an offer while the job runs is dropped and the job finishes",
     [](AllMapSyncViewComp& holder, std::shared_ptr<RenderFakeSyncView>& job, RenderFakeSyncView& other) {
       // The hook runs later, inside DoTask, when setup has already returned. Capturing by
       // reference still works because both parameters refer to locals of the test body, which
       // outlive the pass.
       job->during = [&holder, &other] {
         EXPECT_FALSE(holder.OnSyncMapViewArea(std::shared_ptr<RenderFakeSyncView>(&other, [](auto*) {})));
       };
     },
     {"move", "moveFinished", "view", "viewFinished"},
     0},
    {"a job destroyed after the hand-over is freed uncalled",
     [](auto&, std::shared_ptr<RenderFakeSyncView>& job, auto&) { job->destroyed = true; },
     {},
     0},
    {"a job whose owner let go is freed uncalled",
     [](auto&, std::shared_ptr<RenderFakeSyncView>& job, auto&) { job.reset(); },
     {},
     0},
    {"a failing job is logged once and frees the task",
     [](auto&, std::shared_ptr<RenderFakeSyncView>& job, auto&) { job->failAt = "moveFinished"; },
     {"move", "moveFinished"},
     1},
};

// Each case goes through the same stages: hand over a job, disturb it through `setup`, run a pass,
// then show with a fresh job that the task can be used again. That last stage matters most for the
// failing job, whose error must not leave the task locked.
TEST(RenderHandOffTest, ViewSyncJobsRunOnceAndAlwaysFreeTheTask) {
  for (const RenderSyncViewCase& c : kRenderSyncViewCases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    RenderSignal signal;
    AllMapSyncViewComp holder;
    MapRenderTask_SyncView& task = *holder.SyncViewTask();
    auto job = std::make_shared<RenderFakeSyncView>(signal, "job");
    RenderFakeSyncView other(signal, "other");
    // An ASSERT, because the checks after it mean nothing unless the job was accepted.
    ASSERT_TRUE(holder.OnSyncMapViewArea(job));
    // The hand-over alone locks the task, before any pass has run. This is why an offer made at
    // this point is refused.
    EXPECT_TRUE(task.IsLock());
    EXPECT_FALSE(task.IsFinished());
    c.setup(holder, job, other);

    task.DoTask();
    EXPECT_TRUE(RenderIdle(task));
    // The calls are read from the signal and not from `job`, because one case resets that pointer
    // in its setup.
    EXPECT_EQ(signal.CallsOf("job"), c.jobCalls);
    EXPECT_EQ(RenderErrorCount(log), c.errors);
    task.DoTask();  // the next pass finds nothing
    // Checked after two passes, so a refused offer is seen to be dropped and not kept for the next
    // pass.
    EXPECT_TRUE(other.Calls().empty());
    // The first job came in through OnSyncMapViewArea and this one comes through
    // OnSyncMapMoveToArea. Both entries lead to the same four calls in the same order.
    auto next = std::make_shared<RenderFakeSyncView>(signal, "next");
    EXPECT_TRUE(holder.OnSyncMapMoveToArea(next));
    task.DoTask();
    EXPECT_EQ(next->Calls(), (std::vector<std::string>{"move", "moveFinished", "view", "viewFinished"}));
  }
}

// Storing a job and handing it over are separate steps. The setter leaves the task idle, and a
// pass over an idle task does not touch the stored job.
TEST(RenderHandOffTest, JobStoredWithoutHandOverIsNotRun) {
  RenderSignal signal;
  MapRenderTask_SyncView task;
  auto job = std::make_shared<RenderFakeSyncView>(signal, "job");
  task.SetIMapRenderThreadSyncView(job);
  EXPECT_TRUE(RenderIdle(task));
  task.DoTask();
  EXPECT_TRUE(job->Calls().empty());
}

// HandOver is called on the task directly here, with no holder component in between.
TEST(RenderHandOffTest, CloudJobsFollowTheSameHandOff) {
  struct CloudCase {
    const char* name;
    bool destroyed;
    bool fail;
    // Totals after two passes. The failing job still counts one render, so the fake counts the
    // attempt and not the success.
    int renders;
    int errors;
  };
  const CloudCase cases[] = {
      {"a cloud job renders once", false, false, 1, 0},
      {"a destroyed cloud job is freed unrendered", true, false, 0, 0},
      {"a failing cloud job is logged once", false, true, 1, 1},
  };
  for (const CloudCase& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    MapRenderTask_Cloud task;
    auto job = std::make_shared<RenderFakeCloud>();
    job->destroyed = c.destroyed;
    job->fail = c.fail;
    ASSERT_TRUE(task.HandOver(job));
    // The first job is still waiting, so a second one is refused even though no pass has started.
    EXPECT_FALSE(task.HandOver(std::make_shared<RenderFakeCloud>()));
    task.DoTask();
    // The second pass would raise `renders` or the error count if the job were kept after its
    // first run, whether that run succeeded or failed.
    task.DoTask();
    EXPECT_EQ(job->renders, c.renders);
    EXPECT_EQ(RenderErrorCount(log), c.errors);
    EXPECT_TRUE(RenderIdle(task));
  }
}

// --- lights ---

TEST(RenderLightsTest, RenderersAreListedOnceAndSelectedByIndex) {
  RenderSignal signal;
  AllMapLightsComp holder;
  auto first = std::make_shared<RenderFakeLights>(signal, "first");
  auto second = std::make_shared<RenderFakeLights>(signal, "second");
  EXPECT_EQ(holder.AppendMapRenderer(first), 0);
  EXPECT_EQ(holder.AppendMapRenderer(second), 1);
  // Appending a renderer that is already listed returns its existing index, 0, and the count stays
  // at 2. A null renderer gives -1 and is not listed.
  EXPECT_EQ(holder.AppendMapRenderer(first), 0);
  EXPECT_EQ(holder.AppendMapRenderer(nullptr), -1);
  EXPECT_EQ(holder.LightsTask()->RendererCount(), 2);

  struct Selection {
    const char* name;
    std::function<void()> select;
    int32_t playIndex;
    const char* updated;  // null: none
  };
  // The rows build on each other, so their order matters. The row with the stopped renderer needs
  // index 0 selected by the row before it: PlayIndex stays 0, yet the pass rebuilds nothing.
  const Selection selections[] = {
      {"index 1 selects the second", [&] { holder.PlayMapRenderer(1); }, 1, "second.update"},
      {"index 5 of two selects none", [&] { holder.PlayMapRenderer(5); }, -1, nullptr},
      {"index -2 selects none", [&] { holder.PlayMapRenderer(-2); }, -1, nullptr},
      {"index 0 selects the first", [&] { holder.PlayMapRenderer(0); }, 0, "first.update"},
      {"a renderer not started is not rebuilt", [&] { first->SetIsStart(false); }, 0, nullptr},
      {"Clear selects none",
       [&] {
         // The renderer is started again first, so that the silence after Clear comes from the
         // lost selection and not from the stopped state.
         first->SetIsStart(true);
         holder.Clear();
       },
       -1, nullptr},
  };
  for (const Selection& s : selections) {
    SCOPED_TRACE(s.name);
    // The signal gathers events over all rows. Remembering its size lets the row compare just what
    // its own pass added.
    const size_t before = signal.Events().size();
    s.select();
    EXPECT_EQ(holder.LightsTask()->PlayIndex(), s.playIndex);
    holder.LightsTask()->DoTask();
    const std::vector<std::string> events = signal.Events();
    const std::vector<std::string> added(events.begin() + static_cast<std::ptrdiff_t>(before), events.end());
    EXPECT_EQ(added, s.updated ? std::vector<std::string>{s.updated} : std::vector<std::string>{});
  }
}

// Adds a stepped engine with Loom running on it, because the finish notice is delivered in an
// engine step and not in the pass that asked for it.
class RenderLightsNoticeTest : public ::testing::Test {
 protected:
  RenderLightsNoticeTest() {
    // Loom is reached through static calls, so its state could carry over from another test. It is
    // reset first, then its type is registered with this engine, and then it is initialized.
    Loom::ResetForTests();
    Loom::RegisterType(mEngine.Registry());
    Loom::Initialize();
    mEngine.Step(1.0f / 32);
    mFirstIndex = mHolder.AppendMapRenderer(mFirst);
    mSecondIndex = mHolder.AppendMapRenderer(mSecond);
  }

  Platform::Engine::Runtime mEngine;
  // Declared ahead of the two fakes, whose initializers below use it. Members are built in
  // declaration order, so moving it under them would hand them an object not yet constructed.
  RenderSignal mSignal;
  AllMapLightsComp mHolder;
  std::shared_ptr<RenderFakeLights> mFirst = std::make_shared<RenderFakeLights>(mSignal, "first");
  std::shared_ptr<RenderFakeLights> mSecond = std::make_shared<RenderFakeLights>(mSignal, "second");
  int32_t mFirstIndex = -1;
  int32_t mSecondIndex = -1;
};

TEST_F(RenderLightsNoticeTest, PassesWhileANoticeWaitsShareIt) {
  MapRenderTask_Lights& task = *mHolder.LightsTask();
  mHolder.PlayMapRenderer(mFirstIndex);
  // Three passes run with no engine step between them. Each one rebuilds, but they share the one
  // pending notice: three updates, then a single finish.
  for (int i = 0; i < 3; ++i) task.DoTask();
  EXPECT_EQ(mSignal.Count("first.update"), 3);
  EXPECT_TRUE(task.IsFinishPending());
  mEngine.Step(1.0f / 32);
  EXPECT_EQ(mSignal.Count("first.finished"), 1);
  EXPECT_FALSE(task.IsFinishPending());
  // The step has cleared the pending mark, so this pass asks for a new notice and the count goes
  // from 1 to 2.
  task.DoTask();
  mEngine.Step(1.0f / 32);
  EXPECT_EQ(mSignal.Count("first.finished"), 2);
}

TEST_F(RenderLightsNoticeTest, NoticeGoesToTheRendererSelectedWhenItRuns) {
  MapRenderTask_Lights& task = *mHolder.LightsTask();
  mHolder.PlayMapRenderer(mFirstIndex);
  task.DoTask();
  // The selection changes between the pass and the step. The notice looks up the renderer when it
  // runs, so the second one hears of a rebuild that the first one did.
  mHolder.PlayMapRenderer(mSecondIndex);
  mEngine.Step(1.0f / 32);
  // Comparing the whole list also shows that the first renderer got no finish call.
  EXPECT_EQ(mSignal.Events(), (std::vector<std::string>{"first.update", "second.finished"}));
}

TEST_F(RenderLightsNoticeTest, FailedRebuildIsLoggedAndSendsNoNotice) {
  LogCapture log;
  MapRenderTask_Lights& task = *mHolder.LightsTask();
  mHolder.PlayMapRenderer(mFirstIndex);
  mFirst->fail = true;
  task.DoTask();
  // Checked before the step as well as after it: the failure keeps the notice from being queued at
  // all.
  EXPECT_FALSE(task.IsFinishPending());
  mEngine.Step(1.0f / 32);
  EXPECT_EQ(mSignal.Count("first.finished"), 0);
  EXPECT_EQ(RenderErrorCount(log), 1);
}

}  // namespace
