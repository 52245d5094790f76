/*
 * Runs tasks on real worker threads and checks their order, cancellation, failure logging, timers,
 * shutdown and destruction. The tests make threads meet by Gate and Countdown instead of sleeping:
 * a task opens or hits one, and the test thread waits on it before it checks results. Plain
 * variables that a task writes are read after such a wait, because the lock inside it also makes
 * the writes visible. A ScopedConsoleCapture in the fixture collects the lines that executors log.
 */
#include "base/containers/thread_executor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/lang/console.h"
#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

// Sync objects are declared before the executor in each test, so they
// outlive its workers. The timeout is only a safety net so that a broken
// executor fails instead of hanging; no test depends on how long anything
// takes.
constexpr auto kSafety = std::chrono::seconds(30);

// A gate that threads wait at until it opens.
class Gate {
 public:
  void Open() {
    std::lock_guard<std::mutex> lock(mLock);
    mOpen = true;
    // Notifying under the lock matters: a waiter needs the lock to return from Wait, so it cannot
    // go on and destroy the gate while notify_all is still running.
    mWait.notify_all();
  }
  bool Wait() {
    std::unique_lock<std::mutex> lock(mLock);
    // The predicate makes an Open that came before Wait count, and sends spurious wakeups back to
    // sleep. The result is false if the gate is still shut after kSafety.
    return mWait.wait_for(lock, kSafety, [&] { return mOpen; });
  }

 private:
  std::mutex mLock;
  std::condition_variable mWait;
  bool mOpen = false;
};

// Opens once it has been hit `n` times.
class Countdown {
 public:
  explicit Countdown(int n) : mLeft(n) {}
  void Hit() {
    std::lock_guard<std::mutex> lock(mLock);
    // Hits beyond n take the count below zero and keep the countdown open, so a periodic task may
    // go on hitting it.
    if (--mLeft <= 0) mWait.notify_all();
  }
  bool Wait() {
    std::unique_lock<std::mutex> lock(mLock);
    return mWait.wait_for(lock, kSafety, [&] { return mLeft <= 0; });
  }

 private:
  std::mutex mLock;
  std::condition_variable mWait;
  int mLeft;
};

bool HasLineStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
  // rfind with position 0 tries a match at the start of the line and nowhere else.
  for (const auto& l : lines)
    if (l.rfind(prefix, 0) == 0) return true;
  return false;
}

// Keeps the executors' shutdown lines out of the test output.
class ThreadExecutorTest : public ::testing::Test {
 protected:
  // As a fixture member it outlives the executors in the test bodies, so lines logged by their
  // destructors are captured too.
  ScopedConsoleCapture capture;
};

TEST_F(ThreadExecutorTest, SingleWorkerRunsTasksOneAtATimeInOrder) {
  std::vector<int> order;
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
  Countdown done(20);
  SingleThreadExecutor exec;
  std::vector<Ref<Future>> futures;
  for (int i = 0; i < 20; ++i) {
    futures.push_back(exec.Execute([&, i] {
      // fetch_add returns the value before the addition, so anything but 0 means that another task
      // was inside at the same time.
      if (running.fetch_add(1) != 0) overlapped = true;
      order.push_back(i);
      running.fetch_sub(1);
      done.Hit();
    }));
  }
  ASSERT_TRUE(done.Wait());
  EXPECT_FALSE(overlapped);
  std::vector<int> expected;
  for (int i = 0; i < 20; ++i) expected.push_back(i);
  EXPECT_EQ(order, expected);
  // IDs count up from 1 within an executor, so 20 tasks get 1 to 20.
  EXPECT_EQ(futures.front()->ID(), 1);
  EXPECT_EQ(futures.back()->ID(), 20);
}

TEST_F(ThreadExecutorTest, SeveralWorkersRunEveryTask) {
  std::atomic<int> sum{0};
  Countdown done(1000);
  ThreadExecutor exec(4);
  for (int i = 1; i <= 1000; ++i) {
    exec.Execute([&, i] {
      sum += i;
      done.Hit();
    });
  }
  ASSERT_TRUE(done.Wait());
  // 1 + 2 + ... + 1000 = 1000 * 1001 / 2 = 500500. A lost or repeated task would change the sum.
  EXPECT_EQ(sum.load(), 500500);
}

TEST_F(ThreadExecutorTest, TaskCancelledBeforeItsTurnNeverRuns) {
  Gate gate;
  Countdown last(1);
  std::atomic<bool> ran{false};
  SingleThreadExecutor exec;
  // Holds the only worker, so the victim is certain to be still queued when it is cancelled.
  exec.Execute([&] { gate.Wait(); });
  auto victim = exec.Execute([&] { ran = true; });
  exec.Execute([&] { last.Hit(); });
  EXPECT_FALSE(victim->IsCancelled());
  EXPECT_TRUE(victim->Cancel());
  EXPECT_TRUE(victim->IsCancelled());
  gate.Open();
  // This task is queued behind the victim, so once it has run, the victim's turn has passed.
  ASSERT_TRUE(last.Wait());
  EXPECT_FALSE(ran);
}

TEST_F(ThreadExecutorTest, CancelDuringRunLetsThatRunFinish) {
  Gate started, gate;
  Countdown finished(1);
  SingleThreadExecutor exec;
  auto task = exec.Execute([&] {
    started.Open();
    gate.Wait();
    finished.Hit();
  });
  // Without this wait the cancel could arrive before the task begins, and the task would then
  // never run.
  ASSERT_TRUE(started.Wait());
  task->Cancel();
  gate.Open();
  EXPECT_TRUE(finished.Wait());
}

TEST_F(ThreadExecutorTest, FailingTaskIsLoggedAndWorkerGoesOn) {
  Countdown next(1);
  SingleThreadExecutor exec;
  // One exception of the library's own type and one plain int, since the worker has to survive
  // both and logs them differently.
  exec.Execute([] { throw Exception("boom"); });
  exec.Execute([] { throw 42; });
  exec.Execute([&] { next.Hit(); });
  ASSERT_TRUE(next.Wait());
  // The third task ran on the same worker after the two failures, so both of their lines are
  // already logged here.
  const auto lines = capture.TakeLines();
  EXPECT_TRUE(HasLineStartingWith(lines, "ThreadExecutor - boom : boom"))
      << ::testing::PrintToString(lines);
  EXPECT_TRUE(
      HasLineStartingWith(lines, "ThreadExecutor - An exception of unknown type was thrown."));
}

TEST_F(ThreadExecutorTest, ShutdownOfIdleExecutorReturnsAndLogs) {
  {
    ThreadExecutor exec(4);
    exec.Shutdown();
    // TakeLines also empties the capture, which lets the check after the block see just what the
    // destructor adds.
    EXPECT_EQ(capture.TakeLines(),
              (std::vector<std::string>{"ThreadExecutor - processors shutting down ...",
                                        "ThreadExecutor - processors shutdown !"}));
  }
  EXPECT_TRUE(capture.TakeLines().empty());  // the destructor does not shut down again
}

TEST_F(ThreadExecutorTest, ShutdownCancelsQueuedTasksAndFinishesRunningOne) {
  Gate started, gate;
  std::atomic<bool> firstFinished{false}, queuedRan{false};
  SingleThreadExecutor exec;
  exec.Execute([&] {
    started.Open();
    gate.Wait();
    firstFinished = true;
  });
  auto queued = exec.Execute([&] { queuedRan = true; });
  ASSERT_TRUE(started.Wait());
  // Shutdown blocks until the running task ends, and that task waits for a gate this thread opens.
  // Calling it here directly would stall both.
  std::thread stopper([&] { exec.Shutdown(); });
  const auto deadline = std::chrono::steady_clock::now() + kSafety;
  // The gate must stay shut until the queued task is cancelled. Opened earlier, the worker could
  // finish the first task and start the queued one before Shutdown reaches it.
  while (!queued->IsCancelled() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  EXPECT_TRUE(queued->IsCancelled());
  gate.Open();
  stopper.join();  // returns once the running task has finished
  EXPECT_TRUE(firstFinished);
  EXPECT_FALSE(queuedRan);
  exec.Execute([&] { queuedRan = true; });  // nobody left to run it
  EXPECT_FALSE(queuedRan);
}

TEST_F(ThreadExecutorTest, ScheduledTaskRunsOnce) {
  Countdown ran(2);
  Countdown marker(1);
  std::atomic<int> runs{0};
  SingleThreadExecutor exec;
  // The comma operator raises runs before the hit, so the count is up to date when Wait returns.
  auto now = exec.Schedule([&] { runs++, ran.Hit(); }, 0);
  auto later = exec.Schedule([&] { runs++, ran.Hit(); }, 5);
  ASSERT_TRUE(ran.Wait());
  EXPECT_EQ(now->ID(), 1);
  EXPECT_EQ(later->ID(), 2);
  // A marker scheduled well after both would run behind any repeat.
  exec.Schedule([&] { marker.Hit(); }, 20);
  ASSERT_TRUE(marker.Wait());
  EXPECT_EQ(runs.load(), 2);
}

TEST_F(ThreadExecutorTest, PeriodicTaskStopsOnceCancelled) {
  Countdown third(1);
  Countdown marker(1);
  std::atomic<int> runs{0};
  Ref<Future> task;
  std::mutex taskLock;
  SingleThreadExecutor exec;
  {
    // With a delay of 0 and a period of 1 ms, the third run can come before the returned future is
    // stored in task. Holding the lock across the call makes that run wait for the assignment.
    std::lock_guard<std::mutex> lock(taskLock);
    task = exec.ScheduleAtFixedRate(
        [&] {
          // The third run cancels its own task, and the marker 20 ms later leaves time for about
          // twenty further runs that would push the count past 3.
          if (++runs == 3) {
            std::lock_guard<std::mutex> inner(taskLock);
            task->Cancel();
            third.Hit();
          }
        },
        0, 1);
  }
  ASSERT_TRUE(third.Wait());
  exec.Schedule([&] { marker.Hit(); }, 20);
  ASSERT_TRUE(marker.Wait());
  EXPECT_EQ(runs.load(), 3);
  EXPECT_TRUE(task->IsCancelled());
}

TEST_F(ThreadExecutorTest, DestroyingExecutorStopsItsTimers) {
  // Both actions hold a copy of the pointer, so its use count shows whether their tasks have been
  // destroyed.
  auto token = std::make_shared<int>(0);
  {
    Countdown ticked(2);
    ThreadExecutor exec(2);
    exec.ScheduleAtFixedRate([&ticked, token] { ticked.Hit(); }, 0, 1);
    // Due after 60 seconds, so the destructor has to drop the waiting task rather than wait for
    // it.
    exec.Schedule([token] {}, 60000);
    ASSERT_TRUE(ticked.Wait());
  }
  EXPECT_EQ(token.use_count(), 1);  // every task, and so its action, is gone
}

TEST_F(ThreadExecutorTest, TaskMayShutDownItsOwnExecutor) {
  Countdown done(1);
  ThreadExecutor exec(2);
  exec.Execute([&] {
    // Shutdown runs on one of the workers it stops. If it waited for that worker as well, done
    // would never be hit.
    exec.Shutdown();
    done.Hit();
  });
  EXPECT_TRUE(done.Wait());
}

TEST_F(ThreadExecutorTest, ExecutorMayBeDestroyedByItsOwnTask) {
  Gate gate;
  Countdown done(1);
  auto exec = std::make_shared<SingleThreadExecutor>();
  // The closure owns a reference to the executor that runs it, and mutable lets the body release
  // it.
  exec->Execute([&gate, &done, self = exec]() mutable {
    gate.Wait();
    self.reset();  // the last holder: the executor ends on its own worker
    done.Hit();
  });
  exec.reset();
  // Opened after the test's own reference is gone, so the reset inside the task is the one that
  // destroys the executor.
  gate.Open();
  EXPECT_TRUE(done.Wait());
}

TEST_F(ThreadExecutorTest, RejectsBadArguments) {
  EXPECT_THROW(ThreadExecutor(-1), ArgumentOutOfRangeException);
  SingleThreadExecutor exec;
  EXPECT_THROW(exec.Schedule([] {}, -1), ArgumentOutOfRangeException);
  // The period of 10 is valid, so the exception comes from the negative first delay.
  EXPECT_THROW(exec.ScheduleAtFixedRate([] {}, -5, 10), ArgumentOutOfRangeException);
  EXPECT_THROW(exec.Execute(nullptr), ArgumentNullException);
}

}  // namespace
}  // namespace CommonLang
