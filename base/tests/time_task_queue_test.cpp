/*
 * Checks a queue of timed tasks that moves only when Update is given a number of milliseconds, so
 * the schedules here need no real time. An Update first marks due tasks and unlinks ended ones,
 * then calls the due handlers in the order the tasks were added. A task that ended by firing goes
 * back to the shared TimeTaskMSPool after its handler returns; stopped or disposed tasks are
 * dropped instead. Callers hold a TimeTaskHandle, which stops reaching the task once it has ended,
 * even if the pool lends the same object again. The last two tests add tasks from several threads.
 */
#include "base/time/time_task_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

class TimeTaskQueueTest : public ::testing::Test {
 protected:
  // Returns a handler that records the number of the update it runs in.
  TickHandler Record(std::vector<int>& into) {
    // mUpdate is read when the handler runs, not when it is made. The vector is held by reference
    // and the queue outlives the test body, so no update may follow once the vector is gone.
    return [this, &into](TimeTaskMS&) { into.push_back(mUpdate); };
  }
  // Returns a handler that logs "<update><name>".
  TickHandler Log(const std::string& name) {
    return [this, name](TimeTaskMS&) { mLog.push_back(std::to_string(mUpdate) + name); };
  }
  void Step(int32_t dt, int times = 1) {
    for (int i = 0; i < times; ++i) {
      // Raised before the call, so the first update is number 1, and the number has moved on even
      // if a handler throws out of Update.
      ++mUpdate;
      queue.Update(dt);
    }
  }
  // Takes every idle task out of the shared pool, so the next add reuses
  // the task that goes back first. Restored by the fixture.
  void DrainPool() {
    while (TimeTaskMSPool::Pool.Count() > 0)
      mDrained.push_back(TimeTaskMSPool::Pool.Get(0, 0, 0, {}));
  }
  // GoogleTest calls this even when an ASSERT has ended the test early, so the drained tasks still
  // return to the pool that other tests use.
  void TearDown() override {
    for (auto& t : mDrained) TimeTaskMSPool::Pool.Put(t);
  }

  TimeTaskQueue queue;
  int mUpdate = 0;
  std::vector<std::string> mLog;
  std::vector<Ref<TimeTaskMS>> mDrained;
};

TEST_F(TimeTaskQueueTest, FiresOnTheUpdatesItsScheduleGives) {
  struct Case {
    const char* name;
    int32_t interval, delay, repeat;
    std::vector<int32_t> steps;
    std::vector<int> fires;
    int endedIn;  // update that unlinks the task; 0: still queued
  };
  auto times = [](int32_t dt, int n) { return std::vector<int32_t>(static_cast<size_t>(n), dt); };
  // Periodic 100 at 40 reaches 120 in update 3 and keeps 20, then reaches exactly 100 in update 5.
  // A step of 350 fires once per update while 350, 250 and 150 still cover the interval. With
  // interval 100 and delay 50, the firing at the end of the delay does not count towards the
  // repeat of 2, so three firings come out.
  const Case cases[] = {
      {"delay 100 at 40", 0, 100, 1, times(40, 6), {3}, 3},
      {"periodic 100 at 40", 100, 0, 0, times(40, 14), {3, 5, 8, 10, 13}, 0},
      {"periodic 100, 350 then 0", 100, 0, 0, {350, 0, 0, 0, 0}, {1, 2, 3}, 0},
      {"interval 100 delay 50 repeat 2 at 50", 100, 50, 2, times(50, 7), {1, 3, 5}, 5},
      // End of the delay and the first interval fall in one update: one counted firing.
      {"interval 30 delay 50 repeat 2 at 100", 30, 50, 2, times(100, 4), {1, 2}, 2},
      {"negative delay has no delay phase", 100, -5, 0, times(50, 4), {2, 4}, 0},
      {"interval 0 fires every update", 0, 0, 3, times(10, 5), {1, 2, 3}, 3},
      {"interval 0 with steps of 0", 0, 0, 0, times(0, 2), {1, 2}, 0},
      {"negative interval fires every update", -10, 0, 0, times(0, 2), {1, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimeTaskQueue q;
    std::vector<int> fires;
    int update = 0;
    int endedIn = 0;
    q.AddTimeTask(c.interval, c.delay, c.repeat, [&](TimeTaskMS&) { fires.push_back(update); });
    for (int32_t dt : c.steps) {
      ++update;
      q.Update(dt);
      // Keeps the first update after which the queue is empty; later ones must not overwrite it.
      if (endedIn == 0 && q.Count() == 0) endedIn = update;
    }
    EXPECT_EQ(fires, c.fires);
    EXPECT_EQ(endedIn, c.endedIn);
  }
}

TEST_F(TimeTaskQueueTest, AddOperationsSetTheirSchedules) {
  TimeTaskHandle delay = queue.AddTimeDelayMS(70, {});
  TimeTaskHandle periodic = queue.AddTimePeriodicMS(30, {});
  auto d = delay.Task();
  auto p = periodic.Task();
  // Task returns null for an ended handle, so this guards the reads below.
  ASSERT_TRUE(d && p);
  EXPECT_EQ(d->IntervalTimeMS, 0);
  EXPECT_EQ(d->DelayTimeMS, 70);
  EXPECT_EQ(d->DelayTimer, 70);
  EXPECT_EQ(d->RepeatCount, 1);
  EXPECT_EQ(p->IntervalTimeMS, 30);
  EXPECT_EQ(p->DelayTimeMS, 0);
  EXPECT_EQ(p->RepeatCount, 0);
  EXPECT_TRUE(p->IsRunning());
  EXPECT_FALSE(p->IsExit());
  EXPECT_EQ(queue.Count(), 2);
}

TEST_F(TimeTaskQueueTest, EndedTaskIsUnlinkedBeforeItsHandlerAndPooledAfterIt) {
  // Declared ahead of the add because the handler captures it by reference. It is assigned before
  // the first update can call the handler.
  TimeTaskHandle handle;
  int queuedDuringHandler = -1;
  bool currentDuringHandler = false;
  int poolDuringHandler = -1;
  handle = queue.AddTimeDelayMS(100, [&](TimeTaskMS&) {
    queuedDuringHandler = queue.Count();
    currentDuringHandler = handle.IsCurrent();
    poolDuringHandler = TimeTaskMSPool::Pool.Count();
  });
  // Read after the add, which may itself have taken a task out of the pool.
  const int pooled = TimeTaskMSPool::Pool.Count();
  Step(40, 2);
  EXPECT_EQ(queuedDuringHandler, -1);
  Step(40);
  // The delay of 100 runs out in the third step of 40. By then the task has left the queue, but
  // its handle still works until the handler returns.
  EXPECT_EQ(queuedDuringHandler, 0);
  EXPECT_TRUE(currentDuringHandler);
  EXPECT_EQ(poolDuringHandler, pooled);
  EXPECT_EQ(TimeTaskMSPool::Pool.Count(), pooled + 1);
  EXPECT_FALSE(handle.IsCurrent());
}

TEST_F(TimeTaskQueueTest, PausedTaskHoldsItsTimeUntilResumed) {
  std::vector<int> fires;
  TimeTaskHandle h = queue.AddTimePeriodicMS(100, Record(fires));
  Step(40, 2);  // 80 accumulated
  h.Pause();
  EXPECT_FALSE(h.IsRunning());
  Step(40, 2);
  EXPECT_EQ(h.Task()->PassTimeMS, 80);
  h.Resume();
  Step(40, 3);
  // Updates 3 and 4 add nothing. Update 5 goes from 80 to 120, fires and keeps 20, and update 7
  // reaches 100 again.
  EXPECT_EQ(fires, (std::vector<int>{5, 7}));
}

TEST_F(TimeTaskQueueTest, StoppedTaskIsUnlinkedNextUpdateAndDropped) {
  std::vector<int> fires;
  TimeTaskHandle h = queue.AddTimePeriodicMS(100, Record(fires));
  Step(50, 2);
  h.Stop();
  // Stop just marks the task; the next Update takes it out of the queue.
  EXPECT_EQ(queue.Count(), 1);
  const int pooled = TimeTaskMSPool::Pool.Count();
  Step(50, 3);
  EXPECT_EQ(fires, std::vector<int>{2});
  EXPECT_EQ(queue.Count(), 0);
  EXPECT_EQ(TimeTaskMSPool::Pool.Count(), pooled);  // ended without firing: not pooled
  EXPECT_FALSE(h.IsCurrent());                      // dropped: the handle reads as ended
  EXPECT_TRUE(h.IsExit());
}

TEST_F(TimeTaskQueueTest, ResetRestartsTheWholeSchedule) {
  std::vector<int> fires;
  TimeTaskHandle h = queue.AddTimeTask(100, 50, 2, Record(fires));
  Step(50);
  h.Reset();  // the delay runs again
  Step(50, 6);
  // Update 1 ends the first delay. After the reset, update 2 ends the delay again, and updates 4
  // and 6 are the two counted firings. Without the reset the list would be 1, 3, 5.
  EXPECT_EQ(fires, (std::vector<int>{1, 2, 4, 6}));
  EXPECT_EQ(queue.Count(), 0);
}

TEST_F(TimeTaskQueueTest, DueHandlersRunOldestFirst) {
  queue.AddTimePeriodicMS(50, Log("a"));
  queue.AddTimeDelayMS(100, Log("b"));
  queue.AddTimePeriodicMS(100, Log("c"));
  Step(50, 2);
  // In update 2 the three tasks are due together and run in the order they were added, whatever
  // their interval or kind.
  EXPECT_EQ(mLog, (std::vector<std::string>{"1a", "2a", "2b", "2c"}));
}

TEST_F(TimeTaskQueueTest, TaskDueInThisUpdateRunsEvenWhenAnEarlierHandlerStopsIt) {
  TimeTaskHandle b;
  queue.AddTimePeriodicMS(100, [&](TimeTaskMS&) {
    mLog.push_back(std::to_string(mUpdate) + "a");
    // b was marked due before this handler ran, so it still fires in update 1. Update 2 then
    // unlinks it without a call.
    b.Stop();
  });
  b = queue.AddTimePeriodicMS(100, Log("b"));
  Step(100, 3);
  EXPECT_EQ(mLog, (std::vector<std::string>{"1a", "1b", "2a", "3a"}));
  EXPECT_EQ(queue.Count(), 1);
}

TEST_F(TimeTaskQueueTest, TaskAddedByAHandlerRunsFromTheNextUpdate) {
  bool added = false;
  queue.AddTimePeriodicMS(10, [&](TimeTaskMS&) {
    mLog.push_back(std::to_string(mUpdate) + "a");
    // The added task has no delay, yet it waits for update 2 because the due tasks of update 1 are
    // already chosen.
    if (!added) queue.AddTimeDelayMS(0, Log("h2"));
    added = true;
  });
  Step(10, 2);
  EXPECT_EQ(mLog, (std::vector<std::string>{"1a", "2a", "2h2"}));
}

TEST_F(TimeTaskQueueTest, HandlerReceivesItsTask) {
  TimeTaskMS* seen = nullptr;
  TimeTaskHandle h = queue.AddTimePeriodicMS(10, [&](TimeTaskMS& t) {
    seen = &t;
    t.Stop();
  });
  TimeTaskMS* const added = h.Task().get();
  // Update 1 fires the handler, which stops the task; update 2 unlinks it.
  Step(10, 2);
  EXPECT_EQ(seen, added);
  EXPECT_EQ(queue.Count(), 0);
}

TEST_F(TimeTaskQueueTest, FailingHandlerEndsTheUpdateAndLaterQueuedTasksRunNextTime) {
  bool failed = false;
  queue.AddTimePeriodicMS(100, Log("a"));
  queue.AddTimePeriodicMS(100, [&](TimeTaskMS&) {
    mLog.push_back(std::to_string(mUpdate) + "b");
    if (!failed) {
      failed = true;
      throw InvalidOperationException("b failed");
    }
  });
  queue.AddTimePeriodicMS(100, Log("c"));
  EXPECT_THROW(Step(100), InvalidOperationException);
  // The lock is released: adding from here does not block.
  TimeTaskHandle extra = queue.AddTimeDelayMS(1000, {});
  extra.Stop();
  // a and b used up their 100 in update 1, so a step of 0 leaves them idle and c alone runs.
  Step(0);  // c keeps its due mark and runs without new time
  Step(100);
  EXPECT_EQ(mLog, (std::vector<std::string>{"1a", "1b", "2c", "3a", "3b", "3c"}));
}

TEST_F(TimeTaskQueueTest, FailingHandlerDropsUnlinkedTasksBehindIt) {
  queue.AddTimePeriodicMS(100, Log("a"));
  TimeTaskHandle b = queue.AddTimeDelayMS(100, [&](TimeTaskMS&) {
    mLog.push_back(std::to_string(mUpdate) + "b");
    throw InvalidOperationException("b failed");
  });
  TimeTaskHandle c = queue.AddTimeDelayMS(100, Log("c"));
  const int pooled = TimeTaskMSPool::Pool.Count();
  // b and c are one-shot tasks and were unlinked before any handler ran. When b throws, c is no
  // longer in the queue to be found again, unlike a periodic task, so it never fires.
  EXPECT_THROW(Step(100), InvalidOperationException);
  Step(100);
  EXPECT_EQ(mLog, (std::vector<std::string>{"1a", "1b", "2a"}));
  EXPECT_EQ(queue.Count(), 1);
  EXPECT_EQ(TimeTaskMSPool::Pool.Count(), pooled);  // neither b nor c pooled
  EXPECT_FALSE(b.IsCurrent());
  EXPECT_FALSE(c.IsCurrent());
}

TEST_F(TimeTaskQueueTest, StaleHandleNeverReachesTheTasksNextUser) {
  // With the pool empty, the first task to go back is the one the next add gets, which the test
  // needs in order to see one object under two handles.
  DrainPool();
  TimeTaskMS* first = nullptr;
  TimeTaskHandle old = queue.AddTimeDelayMS(0, [&](TimeTaskMS& t) { first = &t; });
  Step(10);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(old.IsCurrent());
  EXPECT_TRUE(old.IsExit());
  EXPECT_FALSE(old.IsRunning());
  EXPECT_EQ(old.Task(), nullptr);

  std::vector<int> fires;
  TimeTaskHandle next = queue.AddTimePeriodicMS(50, Record(fires));
  ASSERT_EQ(next.Task().get(), first);  // the pool reissued the same object
  // These three calls must do nothing. If they reached the object, the new periodic task would
  // pause, stop or start over.
  old.Pause();
  old.Stop();
  old.Reset();
  Step(50, 3);
  EXPECT_EQ(fires, (std::vector<int>{2, 3, 4}));
  EXPECT_TRUE(next.IsRunning());
  EXPECT_FALSE(next.IsExit());
}

TEST_F(TimeTaskQueueTest, QueuedTaskIsNeverPooled) {
  std::vector<int> fires;
  TimeTaskHandle h = queue.AddTimePeriodicMS(10, Record(fires));
  const int pooled = TimeTaskMSPool::Pool.Count();
  // Put refuses a task that is still linked in a queue. Pooling it would let another borrower
  // rewrite a schedule that is still running.
  TimeTaskMSPool::Pool.Put(h.Task());
  EXPECT_EQ(TimeTaskMSPool::Pool.Count(), pooled);
  Step(10);
  EXPECT_EQ(fires, std::vector<int>{1});
  EXPECT_TRUE(h.IsCurrent());
}

TEST_F(TimeTaskQueueTest, DisposeDropsEveryTask) {
  std::vector<int> fires;
  TimeTaskHandle h = queue.AddTimePeriodicMS(10, Record(fires));
  queue.AddTimeDelayMS(10, Record(fires));
  // Read after both adds, so the later comparison shows that Dispose returned neither task to the
  // pool.
  const int pooled = TimeTaskMSPool::Pool.Count();
  queue.Dispose();
  Step(10, 2);
  EXPECT_TRUE(fires.empty());
  EXPECT_EQ(queue.Count(), 0);
  EXPECT_EQ(TimeTaskMSPool::Pool.Count(), pooled);
  EXPECT_FALSE(h.IsCurrent());
}

TEST_F(TimeTaskQueueTest, DisposeFromAHandlerDropsTheRemainingDueTasks) {
  queue.AddTimePeriodicMS(10, [&](TimeTaskMS&) {
    mLog.push_back(std::to_string(mUpdate) + "a");
    // b is already due in this update, but unlike Stop, Dispose also cancels calls that are still
    // to come.
    queue.Dispose();
  });
  queue.AddTimePeriodicMS(10, Log("b"));
  Step(10, 2);
  EXPECT_EQ(mLog, std::vector<std::string>{"1a"});
  EXPECT_EQ(queue.Count(), 0);
}

TEST_F(TimeTaskQueueTest, UpdateFromAHandlerRunsEachDueHandlerOnce) {
  queue.AddTimeDelayMS(10, [&](TimeTaskMS&) {
    mLog.push_back(std::to_string(mUpdate) + "a");
    // Calls the queue directly rather than Step, so b logs under update 1. The nested call clears
    // b's due mark, and the outer one does not run it a second time.
    queue.Update(0);  // b, due and not yet called, runs in here
  });
  queue.AddTimePeriodicMS(10, Log("b"));
  Step(10, 2);
  EXPECT_EQ(mLog, (std::vector<std::string>{"1a", "1b", "2b"}));
  EXPECT_EQ(queue.Count(), 1);
}

TEST_F(TimeTaskQueueTest, AccumulatedTimeWrapsAsS32) {
  // An endless interval-0 task keeps what it accumulates; past INT_MAX the
  // sum wraps negative and the task stops firing.
  std::vector<int> fires;
  TimeTaskHandle h = queue.AddTimeTask(0, 0, 0, Record(fires));
  Step(INT_MAX);
  // INT_MAX + 2 wraps to INT_MIN + 1, which is below the interval of 0, so the task is not due.
  Step(2);
  EXPECT_EQ(fires, std::vector<int>{1});
  EXPECT_EQ(h.Task()->PassTimeMS, INT_MIN + 1);
}

TEST(TimeTaskQueueThreadsTest, TasksAddedFromOtherThreadsEachFireOnce) {
  constexpr int kThreads = 4;
  constexpr int kTasksPerThread = 250;
  TimeTaskQueue queue;
  std::atomic<int> fired{0};
  std::atomic<int> producersDone{0};
  // The extra place is for the test thread, so that updating begins together with adding.
  std::latch start(kThreads + 1);
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&] {
      start.arrive_and_wait();
      for (int i = 0; i < kTasksPerThread; ++i) {
        // The delays cycle through 0, 33 and 66, so tasks come due in different updates while
        // others are still being added.
        queue.AddTimeDelayMS(i % 3 * 33, [&](TimeTaskMS&) { fired.fetch_add(1); });
      }
      // Raised after the thread's last add. The loop below reads it before Count, so once it has
      // reached kThreads, an empty queue stays empty.
      producersDone.fetch_add(1);
    });
  }
  start.arrive_and_wait();
  while (producersDone.load() < kThreads || queue.Count() > 0) queue.Update(33);
  for (auto& p : producers) p.join();
  EXPECT_EQ(fired.load(), kThreads * kTasksPerThread);
}

TEST(TimeTaskQueueThreadsTest, QueuesOnWorkerThreadsShareThePool) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 300;
  // Plain ints are enough: each thread writes its own element, and the joins come before the
  // reads.
  std::vector<int> fired(kThreads, 0);
  std::latch start(kThreads);
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      TimeTaskQueue queue;
      start.arrive_and_wait();
      for (int r = 0; r < kRounds; ++r) {
        queue.AddTimeDelayMS(33, [&fired, t](TimeTaskMS&) { ++fired[static_cast<size_t>(t)]; });
        // Fires in this round's update and again in the next one. With the one-shot task above, a
        // round accounts for 3 firings.
        queue.AddTimeTask(33, 0, 2, [&fired, t](TimeTaskMS&) { ++fired[static_cast<size_t>(t)]; });
        queue.Update(33);
      }
      // Gives the last round's repeating task its second firing; without it the total would be one
      // short of 300 * 3 = 900.
      queue.Update(33);
    });
  }
  for (auto& w : workers) w.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(fired[static_cast<size_t>(t)], kRounds * 3);
}

}  // namespace
}  // namespace CommonLang
