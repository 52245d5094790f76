// The map render loop on its own thread: it runs the installed tasks, an
// offer while it runs a job is dropped, Stop ends it and destruction joins.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "map/frame/all_map_lights_comp.h"
#include "map/frame/all_map_skelan_comp.h"
#include "map/frame/all_map_sync_view_comp.h"
#include "map/frame/map_render_tasks.h"
#include "map/frame/map_render_thread.h"
#include "map/tests/render_fakes.h"
#include "map/tests/render_skeleton_fixture.h"
#include "platform/engine/runtime.h"

namespace {

using MapRenderTesting::kRenderWait;
using MapRenderTesting::RenderFakeLights;
using MapRenderTesting::RenderFakeSyncView;
using MapRenderTesting::RenderIdle;
using MapRenderTesting::RenderSignal;
using MapRenderTesting::RenderWaitUntil;

// --- the loop on its own thread ---

TEST(RenderThreadTest, RunsInstalledTasksUntilDestroyed) {
  RenderSignal signal;
  AllMapSyncViewComp syncView;
  AllMapLightsComp lights;
  auto renderer = std::make_shared<RenderFakeLights>(signal, "lights");
  // AppendMapRenderer returns the index that PlayMapRenderer takes, so the renderer is selected
  // before the loop ever sees the lights task.
  lights.PlayMapRenderer(lights.AppendMapRenderer(renderer));
  auto job = std::make_shared<RenderFakeSyncView>(signal, "job");

  // The loop is running as soon as the object exists. The tasks are installed afterwards, while it
  // is already making passes.
  auto thread = std::make_unique<MapRenderThread>();
  EXPECT_TRUE(thread->IsRunning());
  thread->SetSyncViewTask(syncView.SyncViewTask());
  thread->SetStaticLightsTask(lights.LightsTask());
  // Three updates from one selection show that the loop repeats the lights task, unlike a
  // view-sync job, which runs once.
  ASSERT_TRUE(signal.WaitFor("lights.update", 3));
  ASSERT_TRUE(syncView.OnSyncMapViewArea(job));
  ASSERT_TRUE(signal.WaitFor("job.viewFinished", 1));
  thread.reset();  // joins

  // Read after the join, when no pass can be under way. The idle check below waits for the join
  // too, since seeing the job's last call does not prove that the task has been freed.
  const int updates = signal.Count("lights.update");
  EXPECT_EQ(job->Calls(), (std::vector<std::string>{"move", "moveFinished", "view", "viewFinished"}));
  EXPECT_EQ(signal.Count("lights.update"), updates);
  EXPECT_TRUE(RenderIdle(*syncView.SyncViewTask()));
}

TEST(RenderThreadTest, StopEndsTheLoopAfterItsPass) {
  RenderSignal signal;
  AllMapSyncViewComp syncView;
  MapRenderThread thread;
  thread.SetSyncViewTask(syncView.SyncViewTask());
  thread.Stop();
  // IsRunning turns false with the request to stop. The end of the loop is a separate event, which
  // the next line waits for.
  EXPECT_FALSE(thread.IsRunning());
  ASSERT_TRUE(thread.WaitUntilEnded(kRenderWait));
  // Taken once the loop has ended, because a pass still in progress could raise the count.
  const int64_t passes = thread.PassCount();
  auto job = std::make_shared<RenderFakeSyncView>(signal, "job");
  // The task accepts jobs whether or not a thread serves it, so the hand-over succeeds and the job
  // simply stays there.
  ASSERT_TRUE(syncView.OnSyncMapViewArea(job));
  EXPECT_TRUE(syncView.SyncViewTask()->IsLock());  // nothing runs it any more
  EXPECT_EQ(thread.PassCount(), passes);
  EXPECT_TRUE(job->Calls().empty());
}

TEST(RenderThreadTest, OfferWhileTheThreadRunsAJobIsDropped) {
  RenderSignal signal;
  AllMapSyncViewComp syncView;
  auto job = std::make_shared<RenderFakeSyncView>(signal, "job");
  auto late = std::make_shared<RenderFakeSyncView>(signal, "late");
  std::mutex gate;
  // Locked before the job is handed over, so the job is sure to block in its hook until the test
  // lets it go.
  std::unique_lock<std::mutex> closed(gate);
  job->during = [&] {
    // Signalled before blocking on the gate, so the test knows that the job is in the middle of
    // its run when it makes the late offer.
    signal.Add("started");
    std::lock_guard<std::mutex> wait(gate);  // held until the offer was made
  };
  MapRenderThread thread;
  thread.SetSyncViewTask(syncView.SyncViewTask());
  ASSERT_TRUE(syncView.OnSyncMapViewArea(job));
  ASSERT_TRUE(signal.WaitFor("started", 1));
  EXPECT_FALSE(syncView.OnSyncMapViewArea(late));
  // This must come before the wait below: the job cannot finish while the gate is closed.
  closed.unlock();
  ASSERT_TRUE(signal.WaitFor("job.viewFinished", 1));
  thread.Stop();
  ASSERT_TRUE(thread.WaitUntilEnded(kRenderWait));
  EXPECT_EQ(job->Calls(), (std::vector<std::string>{"move", "moveFinished", "view", "viewFinished"}));
  EXPECT_TRUE(late->Calls().empty());
  EXPECT_TRUE(RenderIdle(*syncView.SyncViewTask()));
}

TEST(RenderThreadTest, SkeletalQueueDrainsOnTheThread) {
  Platform::Engine::Runtime engine;
  MapRenderTesting::RegisterRenderUnitTypes(engine);
  AllMapSkelanComp holder;
  std::vector<MapRenderTesting::RenderUnit> units;
  for (int i = 0; i < 15; ++i) {
    units.push_back(MapRenderTesting::MakeRenderUnit(engine, "hero", true));
    holder.RenderSkelanTask()->AppendSelfRenderSkelanComp(
        std::static_pointer_cast<ClientSkelanComp>(units.back().comp->shared_from_this()));
  }
  MapRenderThread thread;
  thread.SetSkelanTask(holder.RenderSkelanTask());
  ASSERT_TRUE(holder.RenderSkelanTask()->StartRenderSkelans(0.25f));
  // Waits for the queue to drain before stopping, since Stop could otherwise end the loop with
  // units still queued.
  ASSERT_TRUE(RenderWaitUntil([&] { return RenderIdle(*holder.RenderSkelanTask()); }));
  thread.Stop();
  ASSERT_TRUE(thread.WaitUntilEnded(kRenderWait));
  // One start advances each of the 15 units once. The counts are read after the loop has ended, so
  // the thread is no longer changing them.
  for (const auto& u : units) EXPECT_EQ(u.Advances(), 1);
}

}  // namespace
