// The home route loop: one mission a turn in arrival order, answers to the
// listener (failures too), stopping, and clearing while a mission is taken.
// Waits for the route thread poll a condition with a generous bound and
// never decide a verdict by elapsed time.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "map_data/map_find_route_thread.h"
#include "platform/engine/engine_log.h"

namespace {

using RouteTask = MapFindRouteThread::MapRenderTask_HomeFindRoute;
using Events = std::vector<std::string>;

// Polls at one millisecond steps, so a condition that never comes true costs at least 20 seconds
// and then returns false instead of hanging the test. The last call after the loop catches a
// condition met during the final sleep. The predicate runs while the route thread works, so it may
// read only locked or atomic state.
template <class Pred>
bool RouteThreadSpinUntil(Pred done) {
  for (int i = 0; i < 20000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// Written by the route thread and read by the test thread. Get hands out a copy made under the
// lock, so assertions work on a snapshot that cannot change beneath them.
class RouteThreadLog {
 public:
  void Add(std::string event) {
    std::lock_guard<std::mutex> guard(mLock);
    mEvents.push_back(std::move(event));
  }
  Events Get() const {
    std::lock_guard<std::mutex> guard(mLock);
    return mEvents;
  }
  // Goes through Get, which takes the lock; calling it with mLock already held would lock a
  // non-recursive mutex twice.
  size_t Count() const { return Get().size(); }

 private:
  mutable std::mutex mLock;
  Events mEvents;
};

class RouteThreadResult : public IHomeRouteMissionResult {};

// Records its search; `body` decides what it returns (or throws).
class RouteThreadMission : public IHomeRouteMission {
 public:
  using Body = std::function<std::shared_ptr<IHomeRouteMissionResult>()>;
  // The log is kept by reference and must outlive the mission. An empty body means a search that
  // succeeds.
  RouteThreadMission(int id, RouteThreadLog& log, Body body = nullptr)
      : mId(id), mLog(log), mBody(std::move(body)) {}
  std::shared_ptr<IHomeRouteMissionResult> FindRoute() override {
    // Logged before the body runs, so a search that throws still leaves its "search" entry.
    mLog.Add("search " + std::to_string(mId));
    return mBody ? mBody() : std::make_shared<RouteThreadResult>();
  }
  int Id() const { return mId; }

 private:
  int mId;
  RouteThreadLog& mLog;
  Body mBody;
};

class RouteThreadListener : public MapFindRouteThread::IHomeMapFindRouteResult {
 public:
  explicit RouteThreadListener(RouteThreadLog& log) : mLog(log) {}
  void OnHomeMapFindRouteFinished(const std::shared_ptr<IHomeRouteMission>& mission,
                                  const std::shared_ptr<IHomeRouteMissionResult>& result) override {
    // The cast holds because Append, the only source of missions here, creates nothing but
    // RouteThreadMission objects.
    const int id = static_cast<RouteThreadMission&>(*mission).Id();
    mLog.Add((result ? "found " : "failed ") + std::to_string(id));
  }

 private:
  RouteThreadLog& mLog;
};

// A mission body that holds its search until released.
class RouteThreadGate {
 public:
  // The returned body captures this gate by pointer, so the gate must outlive the search that runs
  // it.
  RouteThreadMission::Body Body() {
    return [this] {
      // Set before the wait: once WaitEntered returns true, the mission has been taken and its
      // search is in progress.
      mEntered = true;
      RouteThreadSpinUntil([this] { return mOpen.load(); });
      return std::make_shared<RouteThreadResult>();
    };
  }
  bool WaitEntered() {
    return RouteThreadSpinUntil([this] { return mEntered.load(); });
  }
  void Open() { mOpen = true; }

 private:
  std::atomic<bool> mEntered{false};
  std::atomic<bool> mOpen{false};
};

class MapFindRouteThreadTest : public ::testing::Test {
 protected:
  // Default member initializers run before this body, so task and listener already exist here.
  MapFindRouteThreadTest() { task->SetFindRouteResultListener(listener); }

  void Append(int id, RouteThreadMission::Body body = nullptr) {
    task->AppendFindRouteMission(std::make_shared<RouteThreadMission>(id, log, std::move(body)));
  }
  void Serve() {
    routeThread.SetHomeFindRouteTask(task);
    routeThread.Start();
  }

  // Declaration order matters: listener takes a reference to log, so log comes first, and
  // routeThread comes last so that it is destroyed before the objects its loop uses.
  RouteThreadLog log;
  std::shared_ptr<RouteThreadListener> listener = std::make_shared<RouteThreadListener>(log);
  std::shared_ptr<RouteTask> task = std::make_shared<RouteTask>();
  MapFindRouteThread routeThread;
};

// DoTask is called on the test thread, so each pass is over when it returns. A pass adds two
// entries (after id 3 the log holds 8), and a pass over an empty queue adds none.
TEST_F(MapFindRouteThreadTest, APassRunsOneMissionInArrivalOrder) {
  EXPECT_TRUE(task->IsFinished());
  EXPECT_FALSE(task->IsLock());
  EXPECT_TRUE(task->IsMissionsEmpty());
  for (int id = 0; id < 10; ++id) Append(id);
  for (int id = 0; id < 10; ++id) {
    task->DoTask();
    const Events expected = {"search " + std::to_string(id), "found " + std::to_string(id)};
    const Events seen = log.Get();
    EXPECT_EQ(Events(seen.end() - 2, seen.end()), expected);
    EXPECT_EQ(log.Count(), static_cast<size_t>(2 * (id + 1)));
  }
  EXPECT_TRUE(task->IsMissionsEmpty());
  task->DoTask();
  EXPECT_EQ(log.Count(), 20U);
}

TEST_F(MapFindRouteThreadTest, TheLoopAnswersTenMissionsInOrderAndStartsAgainAfterAStop) {
  EXPECT_FALSE(routeThread.IsRunning());
  for (int id = 0; id < 10; ++id) Append(id);
  Serve();
  EXPECT_TRUE(routeThread.IsRunning());
  ASSERT_TRUE(RouteThreadSpinUntil([&] { return log.Count() == 20; }));
  Events expected;
  for (int id = 0; id < 10; ++id) {
    expected.push_back("search " + std::to_string(id));
    expected.push_back("found " + std::to_string(id));
  }
  EXPECT_EQ(log.Get(), expected);

  routeThread.Stop();
  EXPECT_FALSE(routeThread.IsRunning());
  // Queued while the loop is stopped. The thread still has its task from Serve, so Start alone is
  // enough for mission 10 to be answered, bringing the count to 22.
  Append(10);
  routeThread.Start();
  ASSERT_TRUE(RouteThreadSpinUntil([&] { return log.Count() == 22; }));
  EXPECT_EQ(log.Get().back(), "found 10");

  routeThread.SetHomeFindRouteTask(nullptr);  // serves nothing, keeps running
  EXPECT_TRUE(routeThread.IsRunning());
}

TEST_F(MapFindRouteThreadTest, AStopDuringASearchEndsTheLoopAfterThatMissionIsAnswered) {
  RouteThreadGate gate;
  Append(0, gate.Body());
  Append(1);
  Serve();
  ASSERT_TRUE(gate.WaitEntered());
  // Stop runs on its own thread because this one has to open the gate that the search is waiting
  // on.
  std::thread stopper([&] { routeThread.Stop(); });
  // The gate opens only once the stop request is visible; otherwise the loop could finish mission
  // 0 and take mission 1 first.
  ASSERT_TRUE(RouteThreadSpinUntil([&] { return routeThread.IsStopRequested(); }));
  gate.Open();
  stopper.join();
  EXPECT_FALSE(routeThread.IsRunning());
  EXPECT_EQ(log.Get(), (Events{"search 0", "found 0"}));
  EXPECT_FALSE(task->IsMissionsEmpty());  // mission 1 waits for the next start
}

TEST_F(MapFindRouteThreadTest, ClearWhileAMissionIsTakenDropsOnlyTheWaitingOnes) {
  RouteThreadGate gate;
  Append(0, gate.Body());
  for (int id = 1; id <= 3; ++id) Append(id);
  Serve();
  ASSERT_TRUE(gate.WaitEntered());
  task->Clear();
  // A taken mission no longer counts as waiting, so the queue is empty although mission 0 is still
  // searching.
  EXPECT_TRUE(task->IsMissionsEmpty());
  gate.Open();
  ASSERT_TRUE(RouteThreadSpinUntil([&] { return log.Count() == 2; }));
  routeThread.Stop();
  EXPECT_EQ(log.Get(), (Events{"search 0", "found 0"}));
}

TEST_F(MapFindRouteThreadTest, FailedAndThrowingMissionsAreAnsweredAsFailuresAndTheLoopGoesOn) {
  Platform::Engine::LogCapture errors;
  Append(0);
  Append(1, [] { return std::shared_ptr<IHomeRouteMissionResult>(); });
  // The return type is spelled out because a lambda that only throws would deduce void and not
  // convert to Body.
  Append(2, []() -> std::shared_ptr<IHomeRouteMissionResult> { throw std::runtime_error("route table torn"); });
  Append(3);
  Serve();
  // Four missions with two entries each. Waiting for the last answer means the throwing mission
  // has been dealt with before the error lines are read. A null result and an exception look the
  // same to the listener, but only the exception writes an error line.
  ASSERT_TRUE(RouteThreadSpinUntil([&] { return log.Count() == 8; }));
  EXPECT_EQ(log.Get(), (Events{"search 0", "found 0", "search 1", "failed 1", "search 2", "failed 2", "search 3",
                               "found 3"}));
  EXPECT_TRUE(routeThread.IsRunning());
  const std::vector<std::string> lines = errors.Lines();
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_NE(lines.front().find("route table torn"), std::string::npos);
}

TEST_F(MapFindRouteThreadTest, AMissionWhoseListenerIsGoneStillRuns) {
  Append(0);
  // Drops the fixture's reference. Had the task kept the listener alive, "found 0" would follow in
  // the log.
  listener.reset();
  task->DoTask();
  EXPECT_EQ(log.Get(), (Events{"search 0"}));
}

// The hand-over flags the render tasks share.
class RouteThreadHandOverTask : public AMapRenderTask {
 public:
  void DoTask() override {
    MarkRunning();
    MarkIdle();
  }
  void HandOver() { MarkHandedOver(); }
};

// IsLock and IsFinished are opposites at each step: the hand-over locks the task before any pass
// has begun, and the end of DoTask releases it.
TEST(AMapRenderTaskTest, AHandedOverTaskIsLockedUntilItsPassReleasesIt) {
  RouteThreadHandOverTask task;
  EXPECT_FALSE(task.IsLock());
  EXPECT_TRUE(task.IsFinished());
  task.HandOver();
  EXPECT_TRUE(task.IsLock());
  EXPECT_FALSE(task.IsFinished());
  task.DoTask();
  EXPECT_FALSE(task.IsLock());
  EXPECT_TRUE(task.IsFinished());
}

}  // namespace
