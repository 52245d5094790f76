#pragma once

// ThreadExecutor: a fixed set of worker threads that run queued tasks in
// first-in, first-out order, once or on a timer. SingleThreadExecutor has
// one worker, so its tasks run one at a time in queuing order.
//
// Failures: a task's failure never reaches the code that queued it; the
// worker logs it at error level (logger "ThreadExecutor") and takes the
// next task.
//
// Timers: scheduled tasks are queued by the executor's timer thread at
// every tick (a periodic task whether or not its last run has finished, so
// with several workers two runs can overlap). A cancelled task's timer
// stops at its next tick. Shutdown does not stop timers; destroying the
// executor does.
//
// Lifecycle: the executor runs from construction until Shutdown (which the
// destructor calls if nobody did). Tasks queued after Shutdown never run.
//
// Threading: every member may be called from any thread. The queue's lock
// is never held while a task runs.

#include <cstdint>
#include <memory>
#include <mutex>

#include "base/containers/executor.h"
#include "base/lang/object.h"

namespace CommonLang {

class ThreadExecutor : public Executor {
 public:
  class WorkTask;
  class ScheduledWorkTask;

  // Starts `processorCount` worker threads. Throws
  // ArgumentOutOfRangeException for a negative count.
  explicit ThreadExecutor(int processorCount);
  // Shuts down if nobody did, and stops the timer thread.
  ~ThreadExecutor() override;
  ThreadExecutor(const ThreadExecutor&) = delete;
  ThreadExecutor& operator=(const ThreadExecutor&) = delete;

  Ref<Future> Execute(Action command) override;
  // Throws ArgumentOutOfRangeException for a negative delay.
  Ref<Future> Schedule(Action r, int32_t delay) override;
  // A period of 0 or less runs the task once. Throws
  // ArgumentOutOfRangeException for a negative initial delay.
  Ref<Future> ScheduleAtFixedRate(Action r, int32_t initial, int32_t period) override;

  // Cancels the queued tasks and waits until every worker has ended (a
  // task being run is finished first). Called from a task of this
  // executor, it does not wait for the worker it runs on.
  void Shutdown();

 private:
  struct Core;  // shared with the threads, so a worker may outlive us
  Ref<Core> mCore;
};

// A queued callback; its future.
class ThreadExecutor::WorkTask : public Object, public Future {
 public:
  int64_t ID() const override { return id; }
  // Sets the cancel mark; returns true.
  bool Cancel() override;
  bool IsCancelled() const override;
  // Calls the action unless the task is cancelled.
  virtual void Run();

 protected:
  friend class ThreadExecutor;
  WorkTask(std::weak_ptr<Core> exec, int64_t id, Action action);

  std::weak_ptr<Core> exec;
  const int64_t id;
  Action action;
  mutable std::mutex mLock;
  bool is_cancel = false;
};

// A task queued by a timer: first after `initial` milliseconds, then every
// `period` milliseconds, or once when `period` is -1.
class ThreadExecutor::ScheduledWorkTask : public WorkTask {
 public:
  int32_t Initial() const noexcept { return initial; }
  int32_t Period() const noexcept { return period; }

 private:
  friend class ThreadExecutor;
  friend struct Core;
  ScheduledWorkTask(std::weak_ptr<Core> exec, int64_t id, Action action, int32_t initial,
                    int32_t period);

  // Runs at every tick on the timer's thread: queues the task unless it is
  // cancelled. Returns whether the timer goes on ticking.
  bool timeout();

  const int32_t initial;
  const int32_t period;
  bool mTimerDisposed = false;  // the timer's state, guarded by mLock
};

class SingleThreadExecutor : public ThreadExecutor {
 public:
  SingleThreadExecutor() : ThreadExecutor(1) {}
};

}  // namespace CommonLang
