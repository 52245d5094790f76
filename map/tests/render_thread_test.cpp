// The map render thread and its tasks: the single-job hand-off of the
// view-sync and cloud tasks, the lights selection and its finish notice,
// the skeletal queue spread over passes, the holders' add and remove
// queues, and the loop itself on a real thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "game_utils/loom.h"
#include "map/frame/all_map_lights_comp.h"
#include "map/frame/all_map_skelan_comp.h"
#include "map/frame/all_map_sync_view_comp.h"
#include "map/frame/map_render_tasks.h"
#include "map/frame/map_render_thread.h"
#include "map/tests/render_skeleton_fixture.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace {

using Platform::Engine::LogCapture;
using Platform::Engine::LogType;

constexpr auto kRenderWait = std::chrono::seconds(20);

int RenderErrorCount(const LogCapture& log) {
  int n = 0;
  for (const auto& e : log.Entries()) n += e.type == LogType::Error ? 1 : 0;
  return n;
}

bool RenderIdle(const AMapRenderTask& task) { return !task.IsLock() && task.IsFinished(); }

// Waits, polling each millisecond, until `done` holds; false after the
// generous timeout.
bool RenderWaitUntil(const std::function<bool()>& done) {
  const auto start = std::chrono::steady_clock::now();
  while (!done()) {
    if (std::chrono::steady_clock::now() - start > kRenderWait) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Counts named events from any thread; the test waits for counts.
class RenderSignal {
 public:
  void Add(const std::string& what) {
    {
      std::lock_guard<std::mutex> guard(mLock);
      mEvents.push_back(what);
    }
    mChanged.notify_all();
  }
  int Count(const std::string& what) const {
    std::lock_guard<std::mutex> guard(mLock);
    return static_cast<int>(std::count(mEvents.begin(), mEvents.end(), what));
  }
  std::vector<std::string> Events() const {
    std::lock_guard<std::mutex> guard(mLock);
    return mEvents;
  }
  // The events "name.step" of `name`, as their steps.
  std::vector<std::string> CallsOf(const std::string& name) const {
    std::vector<std::string> steps;
    for (const std::string& e : Events())
      if (e.rfind(name + ".", 0) == 0) steps.push_back(e.substr(name.size() + 1));
    return steps;
  }
  // Waits for `count` events `what`; false after the generous timeout.
  bool WaitFor(const std::string& what, int count) {
    std::unique_lock<std::mutex> guard(mLock);
    return mChanged.wait_for(guard, kRenderWait, [&] {
      return static_cast<int>(std::count(mEvents.begin(), mEvents.end(), what)) >= count;
    });
  }

 private:
  mutable std::mutex mLock;
  std::condition_variable mChanged;
  std::vector<std::string> mEvents;
};

// A view-sync job that records its calls; it may fail at one of them, and
// may run something inside its first call.
class RenderFakeSyncView final : public IMapRenderThreadSyncView {
 public:
  explicit RenderFakeSyncView(RenderSignal& signal, std::string name) : mSignal(signal), mName(std::move(name)) {}

  bool InterfaceIsDestroyed() const override { return destroyed; }
  void DoSyncMapViewAreaByThread() override { Note("view"); }
  void DoThreadSyncMapViewAreaFinished() override { Note("viewFinished"); }
  void DoSyncMapMoveAreaByThread() override { Note("move"); }
  void DoThreadSyncMapMoveAreaFinished() override { Note("moveFinished"); }

  std::vector<std::string> Calls() const { return mSignal.CallsOf(mName); }

  std::atomic<bool> destroyed{false};
  std::string failAt;
  std::function<void()> during;  // run once, inside the first call

 private:
  void Note(const char* step) {
    if (during) std::exchange(during, nullptr)();
    mSignal.Add(mName + "." + step);
    if (failAt == step) throw CommonLang::InvalidOperationException("sync failed");
  }
  RenderSignal& mSignal;
  std::string mName;
};

class RenderFakeCloud final : public IMapRenderThreadCloud {
 public:
  bool CloudInterfaceIsDestroyed() const override { return destroyed; }
  void DoRenderCloudByThread() override {
    ++renders;
    if (fail) throw CommonLang::InvalidOperationException("cloud failed");
  }
  bool destroyed = false;
  bool fail = false;
  int renders = 0;
};

class RenderFakeLights final : public IMapRenderThreadLights {
 public:
  RenderFakeLights(RenderSignal& signal, std::string name) : mSignal(signal), mName(std::move(name)) {}
  bool IsStart() const override { return started.load(); }
  void SetIsStart(bool start) override { started.store(start); }
  void DoThreadUpdate() override {
    mSignal.Add(mName + ".update");
    if (fail) throw CommonLang::InvalidOperationException("lights failed");
  }
  void DoThreadUpdateFinished() override { mSignal.Add(mName + ".finished"); }

  std::atomic<bool> started{true};
  std::atomic<bool> fail{false};

 private:
  RenderSignal& mSignal;
  std::string mName;
};

// --- view sync and cloud hand-off, one pass at a time on this thread ---

struct RenderSyncViewCase {
  const char* name;
  // Between the hand-over of `job` and the pass; `other` is a second job.
  std::function<void(AllMapSyncViewComp&, std::shared_ptr<RenderFakeSyncView>&, RenderFakeSyncView& other)> setup;
  std::vector<std::string> jobCalls;
  int errors;
};

const RenderSyncViewCase kRenderSyncViewCases[] = {
    {"a job runs its move steps, then its view steps",
     [](auto&, auto&, auto&) {},
     {"move", "moveFinished", "view", "viewFinished"},
     0},
    {"an offer before the pass is dropped",
     [](AllMapSyncViewComp& holder, auto&, RenderFakeSyncView& other) {
       EXPECT_FALSE(holder.OnSyncMapMoveToArea(std::shared_ptr<RenderFakeSyncView>(&other, [](auto*) {})));
     },
     {"move", "moveFinished", "view", "viewFinished"},
     0},
    {"an offer while the job runs is dropped and the job finishes",
     [](AllMapSyncViewComp& holder, std::shared_ptr<RenderFakeSyncView>& job, RenderFakeSyncView& other) {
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

TEST(RenderHandOffTest, ViewSyncJobsRunOnceAndAlwaysFreeTheTask) {
  for (const RenderSyncViewCase& c : kRenderSyncViewCases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    RenderSignal signal;
    AllMapSyncViewComp holder;
    MapRenderTask_SyncView& task = *holder.SyncViewTask();
    auto job = std::make_shared<RenderFakeSyncView>(signal, "job");
    RenderFakeSyncView other(signal, "other");
    ASSERT_TRUE(holder.OnSyncMapViewArea(job));
    EXPECT_TRUE(task.IsLock());
    EXPECT_FALSE(task.IsFinished());
    c.setup(holder, job, other);

    task.DoTask();
    EXPECT_TRUE(RenderIdle(task));
    EXPECT_EQ(signal.CallsOf("job"), c.jobCalls);
    EXPECT_EQ(RenderErrorCount(log), c.errors);
    task.DoTask();  // the next pass finds nothing
    EXPECT_TRUE(other.Calls().empty());
    auto next = std::make_shared<RenderFakeSyncView>(signal, "next");
    EXPECT_TRUE(holder.OnSyncMapMoveToArea(next));
    task.DoTask();
    EXPECT_EQ(next->Calls(), (std::vector<std::string>{"move", "moveFinished", "view", "viewFinished"}));
  }
}

TEST(RenderHandOffTest, JobStoredWithoutHandOverIsNotRun) {
  RenderSignal signal;
  MapRenderTask_SyncView task;
  auto job = std::make_shared<RenderFakeSyncView>(signal, "job");
  task.SetIMapRenderThreadSyncView(job);
  EXPECT_TRUE(RenderIdle(task));
  task.DoTask();
  EXPECT_TRUE(job->Calls().empty());
}

TEST(RenderHandOffTest, CloudJobsFollowTheSameHandOff) {
  struct CloudCase {
    const char* name;
    bool destroyed;
    bool fail;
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
    EXPECT_FALSE(task.HandOver(std::make_shared<RenderFakeCloud>()));
    task.DoTask();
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
  EXPECT_EQ(holder.AppendMapRenderer(first), 0);
  EXPECT_EQ(holder.AppendMapRenderer(nullptr), -1);
  EXPECT_EQ(holder.LightsTask()->RendererCount(), 2);

  struct Selection {
    const char* name;
    std::function<void()> select;
    int32_t playIndex;
    const char* updated;  // null: none
  };
  const Selection selections[] = {
      {"index 1 selects the second", [&] { holder.PlayMapRenderer(1); }, 1, "second.update"},
      {"index 5 of two selects none", [&] { holder.PlayMapRenderer(5); }, -1, nullptr},
      {"index -2 selects none", [&] { holder.PlayMapRenderer(-2); }, -1, nullptr},
      {"index 0 selects the first", [&] { holder.PlayMapRenderer(0); }, 0, "first.update"},
      {"a renderer not started is not rebuilt", [&] { first->SetIsStart(false); }, 0, nullptr},
      {"Clear selects none",
       [&] {
         first->SetIsStart(true);
         holder.Clear();
       },
       -1, nullptr},
  };
  for (const Selection& s : selections) {
    SCOPED_TRACE(s.name);
    const size_t before = signal.Events().size();
    s.select();
    EXPECT_EQ(holder.LightsTask()->PlayIndex(), s.playIndex);
    holder.LightsTask()->DoTask();
    const std::vector<std::string> events = signal.Events();
    const std::vector<std::string> added(events.begin() + static_cast<std::ptrdiff_t>(before), events.end());
    EXPECT_EQ(added, s.updated ? std::vector<std::string>{s.updated} : std::vector<std::string>{});
  }
}

class RenderLightsNoticeTest : public ::testing::Test {
 protected:
  RenderLightsNoticeTest() {
    Loom::ResetForTests();
    Loom::RegisterType(mEngine.Registry());
    Loom::Initialize();
    mEngine.Step(1.0f / 32);
    mFirstIndex = mHolder.AppendMapRenderer(mFirst);
    mSecondIndex = mHolder.AppendMapRenderer(mSecond);
  }

  Platform::Engine::Runtime mEngine;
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
  for (int i = 0; i < 3; ++i) task.DoTask();
  EXPECT_EQ(mSignal.Count("first.update"), 3);
  EXPECT_TRUE(task.IsFinishPending());
  mEngine.Step(1.0f / 32);
  EXPECT_EQ(mSignal.Count("first.finished"), 1);
  EXPECT_FALSE(task.IsFinishPending());
  task.DoTask();
  mEngine.Step(1.0f / 32);
  EXPECT_EQ(mSignal.Count("first.finished"), 2);
}

TEST_F(RenderLightsNoticeTest, NoticeGoesToTheRendererSelectedWhenItRuns) {
  MapRenderTask_Lights& task = *mHolder.LightsTask();
  mHolder.PlayMapRenderer(mFirstIndex);
  task.DoTask();
  mHolder.PlayMapRenderer(mSecondIndex);
  mEngine.Step(1.0f / 32);
  EXPECT_EQ(mSignal.Events(), (std::vector<std::string>{"first.update", "second.finished"}));
}

TEST_F(RenderLightsNoticeTest, FailedRebuildIsLoggedAndSendsNoNotice) {
  LogCapture log;
  MapRenderTask_Lights& task = *mHolder.LightsTask();
  mHolder.PlayMapRenderer(mFirstIndex);
  mFirst->fail = true;
  task.DoTask();
  EXPECT_FALSE(task.IsFinishPending());
  mEngine.Step(1.0f / 32);
  EXPECT_EQ(mSignal.Count("first.finished"), 0);
  EXPECT_EQ(RenderErrorCount(log), 1);
}

// --- skeletal queue ---

class RenderSkelanTest : public ::testing::Test {
 protected:
  RenderSkelanTest() { MapRenderTesting::RegisterRenderUnitTypes(mEngine); }

  std::vector<MapRenderTesting::RenderUnit> Queue(MapRenderTask_Skelan& task, int count) {
    std::vector<MapRenderTesting::RenderUnit> units;
    for (int i = 0; i < count; ++i) {
      units.push_back(MapRenderTesting::MakeRenderUnit(mEngine, "hero", true));
      task.AppendSelfRenderSkelanComp(
          std::static_pointer_cast<ClientSkelanComp>(units.back().comp->shared_from_this()));
    }
    return units;
  }
  static int64_t Advanced(const std::vector<MapRenderTesting::RenderUnit>& units) {
    int64_t n = 0;
    for (const auto& u : units) n += u.Advances();
    return n;
  }

  Platform::Engine::Runtime mEngine;
};

TEST_F(RenderSkelanTest, QueueOfFifteenDrainsSevenAPass) {
  AllMapSkelanComp holder;
  MapRenderTask_Skelan& task = *holder.RenderSkelanTask();
  const auto units = Queue(task, 15);
  task.DoTask();  // not locked yet
  EXPECT_EQ(Advanced(units), 0);
  ASSERT_TRUE(task.StartRenderSkelans(0.25f));
  EXPECT_FALSE(task.StartRenderSkelans(0.5f));

  struct Pass {
    int64_t advanced;
    bool locked;
  };
  const Pass passes[] = {{7, true}, {14, true}, {15, false}, {15, false}};
  for (const Pass& p : passes) {
    task.DoTask();
    EXPECT_EQ(Advanced(units), p.advanced);
    EXPECT_EQ(task.IsLock(), p.locked);
    EXPECT_EQ(task.IsFinished(), !p.locked);
  }
  EXPECT_EQ(task.QueuedCount(), 0);
  EXPECT_FLOAT_EQ(units.front().PlayedTime(), 0.25f);
}

TEST_F(RenderSkelanTest, DestroyedAnimationIsTakenButNotAdvanced) {
  MapRenderTask_Skelan task;
  const auto units = Queue(task, 3);
  mEngine.DestroyImmediate(&units[1].comp->GetSceneObject());
  ASSERT_TRUE(task.StartRenderSkelans(0.25f));
  task.DoTask();
  EXPECT_EQ(units[0].Advances() + units[2].Advances(), 2);
  EXPECT_EQ(task.QueuedCount(), 0);
  EXPECT_TRUE(RenderIdle(task));
}

// The holder's queues are emptied into the set on every application:
// removals first, the set holds each animation once, and animations whose
// owner let go drop out.
TEST_F(RenderSkelanTest, HolderQueuesDrainEveryApplication) {
  AllMapSkelanComp holder;
  auto a = MapRenderTesting::MakeRenderUnit(mEngine, "hero", true).animation;
  auto b = MapRenderTesting::MakeRenderUnit(mEngine, "hero", true).animation;
  auto c = MapRenderTesting::MakeRenderUnit(mEngine, "hero", true).animation;
  UnitAnimation* const pa = a.get();
  UnitAnimation* const pb = b.get();
  UnitAnimation* const pc = c.get();
  using Used = std::vector<UnitAnimation*>;
  const auto used = [&holder] {
    Used raw;
    for (const auto& u : holder.UsedAnimations()) raw.push_back(u.get());
    return raw;
  };
  struct Step {
    const char* name;
    std::function<void()> queue;
    Used used;
  };
  const Step steps[] = {
      {"additions join in order",
       [&] {
         holder.AppendUnitAnimation(a);
         holder.AppendUnitAnimation(b);
       },
       {pa, pb}},
      {"a second addition keeps one entry", [&] { holder.AppendUnitAnimation(a); }, {pa, pb}},
      {"removal and addition in one frame: removal first",
       [&] {
         holder.AppendUnitAnimation(c);
         holder.RemoveUnitAnimation(c);
         holder.RemoveUnitAnimation(a);
       },
       {pb, pc}},
      {"an animation whose owner let go drops out",
       [&] {
         b.reset();
         holder.AppendUnitAnimation(a);
       },
       {pc, pa}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.queue();
    holder.ApplyQueues();
    EXPECT_EQ(holder.QueuedCount(), 0);
    EXPECT_EQ(used(), s.used);
  }
  for (int frame = 0; frame < 100; ++frame) {
    holder.AppendUnitAnimation(a);
    holder.RemoveUnitAnimation(c);
    holder.ApplyQueues();
  }
  EXPECT_EQ(holder.QueuedCount(), 0);
  EXPECT_EQ(used(), (Used{pa}));
}

// --- share groups ---

TEST_F(RenderSkelanTest, ActShareGroupAdvancesOneAndLendsItsMesh) {
  std::vector<MapRenderTesting::RenderUnit> units;
  auto group = AllSameActShareRenderSkelans::Get();
  for (int i = 0; i < 3; ++i) {
    units.push_back(MapRenderTesting::MakeRenderUnit(mEngine, "hero", false));
    group->AppendClientSkelanComp(units.back().skeleton->GetSceneObject().GetComponent<ClientSkelanComp>());
  }
  group->DoUpdate(0.125f);
  EXPECT_EQ(group->Count(), 0);
  EXPECT_EQ(units[0].Advances(), 1);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(units[i].Advances(), 0);
    EXPECT_EQ(units[i].DrawnMesh(), units[0].DrawnMesh());
    EXPECT_EQ(units[i].DrawnMaterial(), units[0].material);
  }
  EXPECT_EQ(group->SharedMesh(), units[0].DrawnMesh());

  auto file = AllSameFileShareRenderSkelans::Get();
  file->Add("Idle", group);
  file->AppendSkelanCount();
  AllSameFileShareRenderSkelans::ActGroup found;
  EXPECT_TRUE(file->TryGetValue("Idle", found));
  EXPECT_EQ(found, group);
  EXPECT_THROW(file->Add("Idle", AllSameActShareRenderSkelans::Get()), CommonLang::ArgumentException);
  AllSameFileShareRenderSkelans::Put(file);
  EXPECT_EQ(file->TotalSkelanCount, 0);
  EXPECT_FALSE(file->TryGetValue("Idle", found));
  EXPECT_EQ(group->SharedMesh(), nullptr);  // returned to its pool, reset
}

// --- the loop on its own thread ---

TEST(RenderThreadTest, RunsInstalledTasksUntilDestroyed) {
  RenderSignal signal;
  AllMapSyncViewComp syncView;
  AllMapLightsComp lights;
  auto renderer = std::make_shared<RenderFakeLights>(signal, "lights");
  lights.PlayMapRenderer(lights.AppendMapRenderer(renderer));
  auto job = std::make_shared<RenderFakeSyncView>(signal, "job");

  auto thread = std::make_unique<MapRenderThread>();
  EXPECT_TRUE(thread->IsRunning());
  thread->SetSyncViewTask(syncView.SyncViewTask());
  thread->SetStaticLightsTask(lights.LightsTask());
  ASSERT_TRUE(signal.WaitFor("lights.update", 3));
  ASSERT_TRUE(syncView.OnSyncMapViewArea(job));
  ASSERT_TRUE(signal.WaitFor("job.viewFinished", 1));
  thread.reset();  // joins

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
  EXPECT_FALSE(thread.IsRunning());
  ASSERT_TRUE(thread.WaitUntilEnded(kRenderWait));
  const int64_t passes = thread.PassCount();
  auto job = std::make_shared<RenderFakeSyncView>(signal, "job");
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
  std::unique_lock<std::mutex> closed(gate);
  job->during = [&] {
    signal.Add("started");
    std::lock_guard<std::mutex> wait(gate);  // held until the offer was made
  };
  MapRenderThread thread;
  thread.SetSyncViewTask(syncView.SyncViewTask());
  ASSERT_TRUE(syncView.OnSyncMapViewArea(job));
  ASSERT_TRUE(signal.WaitFor("started", 1));
  EXPECT_FALSE(syncView.OnSyncMapViewArea(late));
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
  ASSERT_TRUE(RenderWaitUntil([&] { return RenderIdle(*holder.RenderSkelanTask()); }));
  thread.Stop();
  ASSERT_TRUE(thread.WaitUntilEnded(kRenderWait));
  for (const auto& u : units) EXPECT_EQ(u.Advances(), 1);
}

}  // namespace
