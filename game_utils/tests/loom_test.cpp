// The main-thread dispatcher: its making, hand-offs between threads, delays
// on the frame clock, pool slots, failures inside a batch, and closing.
// Frames are 1/32 s, so the float clock is exact; waits for other threads
// poll a condition and never decide a verdict by elapsed time.

#include <gtest/gtest.h>

#include <algorithm>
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

#include "base/lang/exceptions.h"
#include "game_utils/action_runner.h"
#include "game_utils/loom.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::LogCapture;
using Platform::Engine::Runtime;
using Platform::Engine::SceneObject;
using Lines = std::vector<std::string>;

constexpr float kLoomFrame = 1.0f / 32;

// Polls `done` every millisecond; false once about ten seconds went by (a
// hang shows as a failure, not as a stuck test).
template <class Pred>
bool LoomSpinUntil(Pred done) {
  for (int i = 0; i < 10000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // One last look, for a condition that became true during the final sleep.
  return done();
}

// Records events from several threads in the order they happen.
class LoomEventLog {
 public:
  void Add(std::string event) {
    std::lock_guard<std::mutex> guard(mLock);
    mEvents.push_back(std::move(event));
  }
  Lines Events() const {
    std::lock_guard<std::mutex> guard(mLock);
    // Returns a copy made under the lock, so the caller can compare it while other threads go on
    // adding.
    return mEvents;
  }

 private:
  // Mutable so that the const Events can lock it.
  mutable std::mutex mLock;
  Lines mEvents;
};

class LoomTest : public ::testing::Test {
 protected:
  // The dispatcher's state is static and would carry over between tests, so it is reset both
  // before and after each one.
  LoomTest() { Loom::ResetForTests(); }
  ~LoomTest() override {
    // The engine goes first, since its teardown closes the dispatcher and frees pool slots; only
    // then is the static state reset.
    engine.reset();
    Loom::ResetForTests();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Step(kLoomFrame);
  }
  // The frame, counted from 1, in which `ran` became true; 0 when it did not
  // within `limit` frames.
  int FrameWhen(const bool& ran, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      // Steps before looking, so an action that already ran before the call would also be reported
      // as frame 1. Callers check that first.
      Step();
      if (ran) return frame;
    }
    return 0;
  }
  // A fresh engine and dispatcher state, for the next case of a table.
  void Restart() {
    // Same order as in the destructor, and the old engine is gone before the new one is made. The
    // log is cleared last, so lines from the teardown do not count against the next case.
    engine.reset();
    Loom::ResetForTests();
    engine = std::make_unique<Runtime>();
    log.Clear();
  }
  // Calls RunTask and returns the text of the InvalidOperationException it
  // raised; empty when it raised none.
  static std::string RunTaskError(Loom::Action action) {
    // Catches this one type only. Any other exception passes through, and on a worker thread that
    // would end the program.
    try {
      Loom::RunTask(std::move(action));
    } catch (const CommonLang::InvalidOperationException& e) {
      return e.what();
    }
    return {};
  }
  // Runs `body` on a new thread and waits for it.
  static void OnWorker(const std::function<void()>& body) { std::thread(body).join(); }

  std::unique_ptr<Runtime> engine = std::make_unique<Runtime>();
  LogCapture log;
};

// --- making the dispatcher ---

struct LoomInitCase {
  const char* name;
  std::function<void(std::unique_ptr<Runtime>&)> before;  // what the caller meets
  bool onWorker;
  // Also the answer expected from IsMainThread, which depends on a dispatcher having been made.
  bool made;
};

TEST_F(LoomTest, InitializeMakesTheDispatcherOnlyOnTheMainThreadOfARunningEngine) {
  const std::vector<LoomInitCase> cases = {
      {"main thread", [](std::unique_ptr<Runtime>&) {}, false, true},
      {"type registered beforehand",
       [](std::unique_ptr<Runtime>& e) { Loom::RegisterType(e->Registry()); }, false, true},
      {"worker thread", [](std::unique_ptr<Runtime>&) {}, true, false},
      {"engine has quit",
       [](std::unique_ptr<Runtime>& e) {
         e->Quit();
         e->Step(kLoomFrame);
       },
       false, false},
      {"no engine", [](std::unique_ptr<Runtime>& e) { e.reset(); }, false, false},
  };
  for (const LoomInitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    c.before(engine);
    Loom* current = nullptr;
    if (c.onWorker)
      OnWorker([&] { current = Loom::Current(); });
    else
      current = Loom::Current();
    EXPECT_EQ(current != nullptr, c.made);
    // Asked on the test's own thread in each case. It is false after the worker case too, so
    // asking does not itself make a dispatcher.
    EXPECT_EQ(Loom::IsMainThread(), c.made);
    if (engine == nullptr || !c.made) {
      if (engine != nullptr) {
        // A refused call must not leave a half-made object in the scene.
        EXPECT_FALSE(engine->FindObject("Loom"));
      }
      continue;
    }
    const Handle<SceneObject> object = engine->FindObject("Loom");
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_EQ(object->GetComponent<Loom>().Get(), current);
    EXPECT_EQ(engine->Registry().Of<Loom>()->FullName(), "Loom");
    EXPECT_EQ(Loom::Current(), current);  // later calls make nothing
    // A single root object shows that the repeated calls did not add a second dispatcher.
    EXPECT_EQ(engine->RootObjects().size(), 1U);

    bool onMain = false;
    OnWorker([&] { onMain = Loom::IsMainThread(); });
    EXPECT_FALSE(onMain);
    // The object is persistent, so the same dispatcher must still be there after the scene is
    // replaced.
    engine->LoadScene({"Next", {}});
    Step();
    EXPECT_EQ(Loom::Current(), current);
  }
}

TEST_F(LoomTest, CurrentTimeIsSampledAtCreationAtStartAndAtEachUpdate) {
  engine->Step(2.0f);
  // The engine clock stands at 2.0, but nothing samples it until a dispatcher exists.
  EXPECT_EQ(Loom::CurrentTime.load(), 0.0f);
  Loom::Current();
  EXPECT_EQ(Loom::CurrentTime.load(), 2.0f);
  engine->Step(0.5f);
  EXPECT_EQ(Loom::CurrentTime.load(), 2.5f);
  engine->SetTimeScale(2.0f);
  Step();
  // A frame of 1/32 at time scale 2 adds 0.0625 to 2.5, so the scaled clock is the one sampled.
  EXPECT_EQ(Loom::CurrentTime.load(), 2.5625f);
}

// --- main and worker threads ---

TEST_F(LoomTest, ActionsQueuedByWorkersRunOnTheMainThreadInTheNextUpdateInOrder) {
  // Made on this thread first, because a worker cannot make the dispatcher.
  ASSERT_NE(Loom::Current(), nullptr);
  constexpr int kWorkers = 4;
  constexpr int kEach = 250;
  // One list for each worker, because order is promised within a worker's own calls; how the
  // workers interleave is left to chance.
  std::vector<std::vector<int>> seen(kWorkers);  // written on the main thread only
  int offMain = 0;
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([&, w] {
      for (int i = 0; i < kEach; ++i)
        Loom::QueueOnMainThread([&, w, i] {
          if (!engine->IsMainThread()) ++offMain;
          seen[w].push_back(i);
        });
    });
  for (std::thread& t : workers) t.join();
  // All 1000 actions are queued by now and none has run, so no worker ran its own.
  for (const std::vector<int>& s : seen) EXPECT_TRUE(s.empty());

  Step();
  EXPECT_EQ(offMain, 0);
  std::vector<int> expected(kEach);
  for (int i = 0; i < kEach; ++i) expected[i] = i;
  for (const std::vector<int>& s : seen) EXPECT_EQ(s, expected);
}

TEST_F(LoomTest, RunTaskOnTheMainThreadRunsAtOnceAndUnguarded) {
  ASSERT_NE(Loom::Current(), nullptr);
  bool ran = false;
  Loom::RunTask([&] { ran = true; });
  EXPECT_TRUE(ran);
  // The exception reaches the caller instead of the log, unlike that of an action run from the
  // queue.
  EXPECT_THROW(Loom::RunTask([] { throw std::runtime_error("on main"); }), std::runtime_error);
  EXPECT_THROW(Loom::RunTask({}), CommonLang::ArgumentNullException);
}

TEST_F(LoomTest, RunOrQueueRunsAtOnceOnTheMainThreadAndQueuesFromAWorker) {
  ASSERT_NE(Loom::Current(), nullptr);
  int onMain = 0;
  Loom::RunOrQueueOnMainThread([&] { ++onMain; });
  EXPECT_EQ(onMain, 1);
  bool fromWorker = false;
  bool ranOnMain = false;
  std::thread worker([&] {
    Loom::RunOrQueueOnMainThread([&] {
      fromWorker = true;
      ranOnMain = engine->IsMainThread();
    });
  });
  worker.join();
  // The worker has finished, so a run on its thread would already show.
  EXPECT_FALSE(fromWorker) << "queued, not run on the worker";
  Step();
  EXPECT_TRUE(fromWorker);
  EXPECT_TRUE(ranOnMain);
  EXPECT_THROW(Loom::RunOrQueueOnMainThread({}), CommonLang::ArgumentNullException);
}

TEST_F(LoomTest, RunTaskFromAWorkerReturnsAfterTheMainThreadRanItAlsoWhenItThrows) {
  for (const bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "throws" : "returns");
    Restart();
    Loom* loom = Loom::Current();
    ASSERT_NE(loom, nullptr);
    log.Clear();

    // Atomic because the worker and the main thread use these at the same time. The two plain
    // flags below are written by the worker and read after the join.
    std::atomic<bool> ranOnMain{false};
    std::atomic<bool> returned{false};
    bool sawRunBeforeReturn = false;
    bool escaped = false;
    std::thread worker([&] {
      try {
        Loom::RunTask([&] {
          ranOnMain = engine->IsMainThread();
          if (throws) throw std::runtime_error("runner failed");
        });
      } catch (...) {
        escaped = true;
      }
      // Read as soon as RunTask is back: true only if the action ran before the call returned.
      sawRunBeforeReturn = ranOnMain.load();
      returned = true;
    });
    // Waits until the runner is queued. From then on the worker cannot get further until Step runs
    // it, so the check that it has not returned is no race.
    ASSERT_TRUE(LoomSpinUntil([&] { return loom->PendingRunnerCount() == 1; }));
    EXPECT_FALSE(returned.load());
    Step();
    worker.join();
    EXPECT_TRUE(sawRunBeforeReturn);
    // The failure is logged on the main thread and is not passed on to the worker that waited.
    EXPECT_FALSE(escaped);
    EXPECT_EQ(loom->PendingRunnerCount(), 0);
    EXPECT_EQ(log.Lines(), throws ? Lines{"Error: runner failed  "} : Lines{});
  }
}

TEST_F(LoomTest, RunTaskFromAWorkerWithoutADispatcherFailsAndQueuesNothing) {
  std::string error;
  bool ran = false;
  // The call has to fail at once; with no dispatcher to run the action, waiting would block for
  // good.
  OnWorker([&] { error = RunTaskError([&] { ran = true; }); });
  EXPECT_EQ(error, "No main-thread dispatcher is live to run the action.");
  // Made only now; nothing was left for it.
  Loom* loom = Loom::Current();
  ASSERT_NE(loom, nullptr);
  EXPECT_EQ(loom->PendingRunnerCount(), 0);
  Step(2);
  EXPECT_FALSE(ran);
}

// --- delays ---

struct LoomDelayCase {
  const char* name;
  float time;
  bool fromWorker;
  int frame;  // the frame after the clock stood at 10.0 in which it runs
};

TEST_F(LoomTest, DelayedActionRunsOnTheFirstUpdateWhoseStartClockReachedItsDueTime) {
  const std::vector<LoomDelayCase> cases = {
      {"time 0", 0.0f, false, 1},
      {"negative", -5.0f, false, 1},
      {"one frame", 1.0f / 32, false, 1},
      {"six frames exactly", 6.0f / 32, false, 6},
      {"0.2 s: 10.0f + 0.2f is 10.1999998f", 0.2f, false, 7},
      {"0.2 s from a worker, counted from the last frame's start", 0.2f, true, 7},
      {"time 0 from a worker", 0.0f, true, 1},
  };
  for (const LoomDelayCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    ASSERT_NE(Loom::Current(), nullptr);
    // Brings the sampled clock to exactly 10.0, the value from which both the main thread and a
    // worker count their delay.
    engine->Step(10.0f);
    ASSERT_EQ(Loom::CurrentTime.load(), 10.0f);

    bool ran = false;
    const auto queue = [&] { Loom::QueueOnMainThread([&] { ran = true; }, c.time); };
    if (c.fromWorker)
      OnWorker(queue);
    else
      queue();
    EXPECT_FALSE(ran);  // never at once
    // Frame n starts at 10 + n/32. A delay of 0.2 is 6.4 frames: frame 6 stands at 10.1875, too
    // early, and frame 7 at 10.21875 runs it.
    EXPECT_EQ(FrameWhen(ran, 20), c.frame);
  }
}

TEST_F(LoomTest, TwoEqualDelayedItemsBothRunOnce) {
  ASSERT_NE(Loom::Current(), nullptr);
  int runs = 0;
  const Loom::Action action = [&] { ++runs; };
  // Two items with the same action and due time must stay two: both run in frame 2 and neither is
  // taken for the other. The third, due in frame 5, must not be removed along with them.
  Loom::QueueOnMainThread(action, 2.0f / 32);
  Loom::QueueOnMainThread(action, 2.0f / 32);
  Loom::QueueOnMainThread(action, 5.0f / 32);
  Step();
  EXPECT_EQ(runs, 0);
  Step();
  EXPECT_EQ(runs, 2);
  Step(2);
  EXPECT_EQ(runs, 2);
  Step();
  EXPECT_EQ(runs, 3);
  Step(3);
  EXPECT_EQ(runs, 3);
}

TEST_F(LoomTest, WorkQueuedByAnActionRunsInALaterUpdate) {
  ASSERT_NE(Loom::Current(), nullptr);
  Lines order;
  Loom::QueueOnMainThread([&] {
    order.push_back("first");
    Loom::QueueOnMainThread([&] { order.push_back("queued now"); });
    // Overdue from the start, yet it still waits for the next update, so an action that requeues
    // itself cannot keep one frame going forever.
    Loom::QueueOnMainThread([&] { order.push_back("queued overdue"); }, -1.0f);
  });
  Step();
  EXPECT_EQ(order, Lines{"first"});
  Step();
  // Actions without a delay run ahead of the delayed ones that are due in the same update.
  EXPECT_EQ(order, (Lines{"first", "queued now", "queued overdue"}));
}

// --- failures inside a batch ---

TEST_F(LoomTest, AThrowingActionIsLoggedAndTheRestOfTheFrameStillRuns) {
  ASSERT_NE(Loom::Current(), nullptr);
  Lines order;
  Loom::QueueOnMainThread([&] { order.push_back("now 1"); });
  // A failing action sits in the middle of each batch, so the entries after it show that the batch
  // went on.
  Loom::QueueOnMainThread([] { throw std::runtime_error("queued failed"); });
  Loom::QueueOnMainThread([&] { order.push_back("now 2"); });
  Loom::QueueOnMainThread([&] { order.push_back("due 1"); }, -1.0f);
  Loom::QueueOnMainThread([] { throw CommonLang::InvalidOperationException("delayed failed"); },
                          -1.0f);
  Loom::QueueOnMainThread([&] { order.push_back("due 2"); }, -1.0f);
  Step();
  EXPECT_EQ(order, (Lines{"now 1", "now 2", "due 1", "due 2"}));
  EXPECT_EQ(log.Lines(), (Lines{"Error: queued failed  ", "Error: delayed failed  "}));

  // The failures must not leave the dispatcher unable to take or run later work.
  Loom::QueueOnMainThread([&] { order.push_back("next frame"); });
  Step();
  EXPECT_EQ(order.back(), "next frame");
}

// --- pool slots ---

TEST_F(LoomTest, WithEightSlotsTakenANinthRunAsyncReturnsOnlyAfterOneFrees) {
  for (const bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "the freed one failed" : "the freed one returned");
    Restart();
    ASSERT_EQ(Loom::maxThreads.load(), 8);

    LoomEventLog events;
    std::atomic<int> started{0};
    // Built at its full size, since atomics cannot be copied or moved as a vector grows. Each
    // action has its own flag, so one slot can be freed alone.
    std::vector<std::atomic<bool>> release(8);
    for (int i = 0; i < 8; ++i)
      Loom::RunAsync([&, i] {
        ++started;
        while (!release[i].load()) std::this_thread::yield();
        if (i != 0) return;
        events.Add("first finished");
        if (failing) throw std::runtime_error("pool action failed");
      });
    // All eight are running and held before the ninth call is made, so no slot can be free by
    // accident.
    ASSERT_TRUE(LoomSpinUntil([&] { return started.load() == 8; }));
    EXPECT_EQ(Loom::numThreads.load(), 8);

    std::atomic<bool> ninthRan{false};
    // Made from its own thread because the call blocks, and this thread has to free the slot.
    std::thread caller([&] {
      Loom::RunAsync([&] { ninthRan = true; });
      events.Add("ninth returned");
    });
    // Room for a wrong early return to show; the verdict is the order.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The first action logs its end before its slot is freed, so a ninth call that waits for the
    // slot can only log after it.
    release[0] = true;
    caller.join();
    EXPECT_EQ(events.Events(), (Lines{"first finished", "ninth returned"}));

    for (std::atomic<bool>& r : release) r = true;
    // The actions refer to locals of this loop, so all must be finished before the next case.
    // Counting the slots also shows that a failed action gave its slot back.
    ASSERT_TRUE(LoomSpinUntil([&] { return Loom::numThreads.load() == 0; }));
    EXPECT_TRUE(ninthRan.load());
    EXPECT_EQ(log.Lines(), failing ? Lines{"Error: pool action failed"} : Lines{});
  }
}

TEST_F(LoomTest, TheBoundHoldsUnderConcurrentCallers) {
  // Lower than the four callers, so they have to compete for slots.
  Loom::maxThreads = 3;
  constexpr int kCallers = 4;
  constexpr int kEach = 40;
  std::atomic<int> running{0};
  std::atomic<int> maxRunning{0};
  std::atomic<int> maxCounted{0};
  std::atomic<int> done{0};
  // Raises a shared maximum without a lock. When another thread changes it first, the failed
  // exchange loads the new value into seen and the loop compares again, so a larger value is not
  // overwritten by a smaller one.
  const auto raise = [](std::atomic<int>& top, int value) {
    int seen = top.load();
    while (value > seen && !top.compare_exchange_weak(seen, value)) {
    }
  };
  std::vector<std::thread> callers;
  for (int c = 0; c < kCallers; ++c)
    callers.emplace_back([&] {
      for (int i = 0; i < kEach; ++i)
        Loom::RunAsync([&] {
          raise(maxRunning, ++running);
          raise(maxCounted, Loom::numThreads.load());
          // Keeps the action running long enough for others to overlap it; otherwise the bound
          // might not be put to the test.
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          --running;
          ++done;
        });
    });
  for (std::thread& t : callers) t.join();
  // Both conditions are needed: an action counts itself done before its slot is freed, and it
  // still refers to locals here.
  ASSERT_TRUE(LoomSpinUntil(
      [&] { return done.load() == kCallers * kEach && Loom::numThreads.load() == 0; }));
  EXPECT_LE(maxRunning.load(), 3);
  EXPECT_LE(maxCounted.load(), 3);
  // Shows that the counters were used at all. Reaching 3 is not demanded, since that depends on
  // scheduling.
  EXPECT_GE(maxRunning.load(), 1);
}

TEST_F(LoomTest, EngineTeardownFreesTheSlotsOfWorkItDropsUnrun) {
  Loom::maxThreads = 12;  // more slots than the pool has workers: four wait in its queue
  std::atomic<bool> open{false};
  std::atomic<int> started{0};
  for (int i = 0; i < 12; ++i)
    Loom::RunAsync([&] {
      ++started;
      while (!open.load()) std::this_thread::yield();
    });
  ASSERT_TRUE(LoomSpinUntil([&] { return started.load() == 8; }));
  // A slot is taken by the RunAsync call and not by the start of the action, so the four that wait
  // in the queue count too.
  EXPECT_EQ(Loom::numThreads.load(), 12);
  // The pool drops its queue first, then waits for the running eight.
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    open = true;
  });
  // Blocks until the eight running actions end, so the flag that lets them go has to be set from
  // another thread.
  engine.reset();
  opener.join();
  // Eight slots come back from actions that finished and four from actions that were dropped
  // unrun.
  EXPECT_EQ(Loom::numThreads.load(), 0);
}

TEST_F(LoomTest, RunAsyncRefusesEmptyActionsAndAMissingEngine) {
  EXPECT_THROW(Loom::RunAsync({}), CommonLang::ArgumentNullException);
  engine.reset();
  EXPECT_THROW(Loom::RunAsync([] {}), CommonLang::InvalidOperationException);
  // The refused calls must not keep a slot.
  EXPECT_EQ(Loom::numThreads.load(), 0);
}

// --- closing ---

struct LoomCloseCase {
  const char* name;
  std::function<void(Loom&, std::unique_ptr<Runtime>&)> close;
  bool reenable;  // the component is still there and can be switched back on
};

TEST_F(LoomTest, ClosingReleasesBlockedWorkersAndDropsWhatWasQueued) {
  const std::vector<LoomCloseCase> cases = {
      {"disabled", [](Loom& l, std::unique_ptr<Runtime>&) { l.SetEnabled(false); }, true},
      {"object deactivated",
       [](Loom& l, std::unique_ptr<Runtime>&) { l.GetSceneObject().SetActive(false); }, false},
      {"destroyed",
       [](Loom& l, std::unique_ptr<Runtime>& e) { e->DestroyImmediate(&l.GetSceneObject()); },
       false},
      {"engine ended", [](Loom&, std::unique_ptr<Runtime>& e) { e.reset(); }, false},
  };
  for (const LoomCloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Loom* loom = Loom::Current();
    ASSERT_NE(loom, nullptr);
    Step();

    // Plain because only the main thread could run these two actions, one due at the next update
    // and one a frame later.
    bool lateRan = false;
    Loom::QueueOnMainThread([&] { lateRan = true; });
    Loom::QueueOnMainThread([&] { lateRan = true; }, 1.0f / 32);
    std::atomic<bool> runnerRan{false};
    std::string error;
    std::thread worker([&] { error = RunTaskError([&] { runnerRan = true; }); });
    // The worker must be blocked on its runner before the close; otherwise it would meet the other
    // error, that no dispatcher is live.
    ASSERT_TRUE(LoomSpinUntil([&] { return loom->PendingRunnerCount() == 1; }));
    c.close(*loom, engine);
    // Hangs if the close does not wake the worker, since no further frame is stepped for it.
    worker.join();
    EXPECT_FALSE(runnerRan.load());
    EXPECT_EQ(error, "The main-thread dispatcher was closed before it ran the action.");

    std::string lateError;
    // The two messages tell the cases apart: an action accepted and then dropped by the close, and
    // one refused because the dispatcher was already closed.
    OnWorker([&] { lateError = RunTaskError([&] { runnerRan = true; }); });
    EXPECT_EQ(lateError, "No main-thread dispatcher is live to run the action.");
    if (engine == nullptr) continue;

    // Closing is final: even on the main thread of a running engine, no replacement is made.
    EXPECT_EQ(Loom::Current(), nullptr);
    Loom::QueueOnMainThread([&] { lateRan = true; });
    if (c.reenable) {
      loom->SetEnabled(true);  // back on, but no longer the dispatcher
      auto direct = std::make_shared<ActionRunner>([&] { runnerRan = true; });
      loom->AddAct(direct);
      // The closed dispatcher must fail the runner when it is added. This is the main thread, so a
      // runner left pending would block here with nobody to run it.
      EXPECT_THROW(direct->Wait(), CommonLang::InvalidOperationException);
    }
    // Several frames, so the action with a delay of 1/32 would be due as well if it had been kept.
    Step(4);
    EXPECT_FALSE(lateRan);
    EXPECT_FALSE(runnerRan.load());
    EXPECT_EQ(Loom::Current(), nullptr);
  }
}

TEST_F(LoomTest, AThreadHoldingTheDestroyedDispatcherMeetsItClosed) {
  Loom* loom = Loom::Current();
  ASSERT_NE(loom, nullptr);
  engine->Destroy(&loom->GetSceneObject());
  Step(2);  // destroyed, then let go by the engine
  ASSERT_FALSE(engine->FindObject("Loom"));
  bool ran = false;
  std::string error;
  OnWorker([&] {
    auto runner = std::make_shared<ActionRunner>([&] { ran = true; });
    // Called through a plain pointer after the engine let go of the component, so it relies on the
    // Loom object still existing then, closed but able to answer.
    loom->AddAct(runner);
    try {
      runner->Wait();
    } catch (const CommonLang::InvalidOperationException& e) {
      error = e.what();
    }
  });
  EXPECT_EQ(error, "The main-thread dispatcher was closed before it ran the action.");
  // The runner was failed and not stored, so nothing is left waiting in a dispatcher that will not
  // update again.
  EXPECT_EQ(loom->PendingRunnerCount(), 0);
  EXPECT_FALSE(ran);
}

TEST_F(LoomTest, QueueOnMainThreadRefusesAnEmptyAction) {
  ASSERT_NE(Loom::Current(), nullptr);
  // Refused at the call, with and without a delay, so the error reaches the code that queued it
  // and not a later frame.
  EXPECT_THROW(Loom::QueueOnMainThread({}), CommonLang::ArgumentNullException);
  EXPECT_THROW(Loom::QueueOnMainThread({}, 1.0f), CommonLang::ArgumentNullException);
}

}  // namespace
