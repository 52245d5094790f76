#pragma once

// TimeTaskMS: one task of a TimeTaskQueue, fired after a delay, every
// interval, or both, for a set number of counted firings. TimeTaskHandle is
// the caller's hold on a task; TimeTaskMSPool lends tasks to every queue.
//
// Determinism: the task reads no clock; it advances only by the
// milliseconds its queue passes, so fixed steps give the same firings on
// every run. Arithmetic on the s32 times wraps.
// Threading: a task's fields are not guarded; its owner uses it on the
// thread that steps its queue. The pool is safe from any thread.
// Ownership: tasks are held by Ref. The queue holds the tasks it steps; the
// pool holds the idle ones; handles hold tasks weakly.

#include <cstdint>
#include <functional>
#include <list>

#include "base/lang/object.h"
#include "base/time/idle_queue.h"
#include "base/time/pool_handle.h"

namespace CommonLang {

class TimeTaskMS;
class TimeTaskQueue;

// Called with the task that fired.
using TickHandler = std::function<void(TimeTaskMS&)>;

class TimeTaskMS {
 public:
  // Sets the task up as SetTimeTaskMS does.
  TimeTaskMS(int32_t intervalMS, int32_t delayMS, int32_t repeat, TickHandler handler);
  TimeTaskMS(const TimeTaskMS&) = delete;
  TimeTaskMS& operator=(const TimeTaskMS&) = delete;

  // Configures a new schedule: the task runs, has not ended, and starts its
  // delay (if `delayMS` >= 1) with no time accumulated and no firings
  // counted. A `repeat` below 1 means endless. The due mark is not touched.
  void SetTimeTaskMS(int32_t intervalMS, int32_t delayMS, int32_t repeat, TickHandler handler);

  // Advances the task by `intervalMS` while it runs and has not ended; sets
  // the due mark iff it fires in this call (at most once per call; time past
  // the interval carries over). Ends the task at its last counted firing.
  void Update(int32_t intervalMS);
  // Clears the due mark and calls the handler (if any) iff the mark is set.
  void TryInvoke();

  // Clears the accumulated time and lets the clock run.
  void Start();
  // Restarts the whole schedule (delay, firings, time); the task runs and
  // has not ended. The due mark is not touched.
  void Reset();
  // Ends the task; its queue unlinks it at the next update.
  void Stop() { mExit = true; }
  // Holds the task's clock; the accumulated time stays.
  void Pause() { mRunning = false; }
  void Resume() { mRunning = true; }
  // Drops the handler and zeroes the schedule; the task runs, not ended.
  void Clear();

  bool IsRunning() const noexcept { return mRunning; }
  bool IsExit() const noexcept { return mExit; }
  bool IsInvoking() const noexcept { return mInvoking; }

  const PoolMark& PoolState() const noexcept { return mPoolMark; }
  PoolMark& PoolState() noexcept { return mPoolMark; }

  TickHandler Handler;
  int32_t IntervalTimeMS = 0;
  int32_t DelayTimeMS = 0;
  int32_t RepeatCount = 0;  // below 1: endless
  // Free for the task's owner; the queue and the pool never read or change
  // it, so a reused task keeps what its last owner left here.
  Ref<Object> UserData;
  int32_t PassTimeMS = 0;  // time accumulated towards the next firing
  int32_t DelayTimer = 0;  // delay still to run; 0 once it has passed
  int32_t RepeatTick = 0;  // counted firings so far

 private:
  friend class TimeTaskQueue;
  friend class TimeTaskMSPool;

  bool mRunning = true;
  bool mExit = false;
  bool mInvoking = false;  // due mark: fired in this update, handler not run yet

  // Queue bookkeeping, guarded by the queue's lock.
  bool mLinked = false;            // held by a queue's task list
  bool mUnlinkedByUpdate = false;  // ended in the current update: pooled after its handler
  std::list<Ref<TimeTaskMS>>::iterator mNode{};
  PoolMark mPoolMark;
};

// The caller's hold on a task it added to a queue. While the task serves
// this handle, calls go to the task. Once the task has gone back to the
// pool (or its queue dropped it), every call is ignored and queries read
// as a paused, ended task, so a late Stop, Pause or Reset never reaches
// the task's next user.
class TimeTaskHandle {
 public:
  TimeTaskHandle() noexcept = default;
  TimeTaskHandle(const Ref<TimeTaskMS>& task) noexcept  // implicit by design
      : mTask(task), mGeneration(task ? task->PoolState().Generation() : 0) {}

  // Returns the task iff it still serves this handle, else null.
  Ref<TimeTaskMS> Task() const noexcept {
    Ref<TimeTaskMS> task = mTask.lock();
    if (task && (task->PoolState().IsIdle() || task->PoolState().Generation() != mGeneration)) {
      task.reset();
    }
    return task;
  }
  bool IsCurrent() const noexcept { return Task() != nullptr; }
  explicit operator bool() const noexcept { return IsCurrent(); }

  void Start() const {
    if (auto t = Task()) t->Start();
  }
  void Reset() const {
    if (auto t = Task()) t->Reset();
  }
  void Stop() const {
    if (auto t = Task()) t->Stop();
  }
  void Pause() const {
    if (auto t = Task()) t->Pause();
  }
  void Resume() const {
    if (auto t = Task()) t->Resume();
  }

  bool IsRunning() const noexcept {
    auto t = Task();
    return t && t->IsRunning();
  }
  bool IsExit() const noexcept {
    auto t = Task();
    return !t || t->IsExit();
  }
  bool IsInvoking() const noexcept {
    auto t = Task();
    return t && t->IsInvoking();
  }

 private:
  // Weak: a handler that captures its owner, which holds this handle,
  // must not keep a dropped task alive.
  WeakRef<TimeTaskMS> mTask;
  uint32_t mGeneration = 0;
};

// Idle tasks, first in, first out, without a size limit. One process-wide
// instance, `Pool`, serves every queue. Safe from any thread.
class TimeTaskMSPool {
 public:
  constexpr TimeTaskMSPool() noexcept = default;
  TimeTaskMSPool(const TimeTaskMSPool&) = delete;
  TimeTaskMSPool& operator=(const TimeTaskMSPool&) = delete;

  // Returns an idle task set up as SetTimeTaskMS does, or a new one.
  Ref<TimeTaskMS> Get(int32_t intervalMS, int32_t delayMS, int32_t repeat, TickHandler handler);
  // Clears `task` (as TimeTaskMS::Clear; UserData stays) and queues it as
  // idle, ending every handle on it. Ignores a null task, a task that a
  // queue still holds, and a task that already is idle.
  void Put(const Ref<TimeTaskMS>& task);
  // Returns the number of idle tasks.
  int32_t Count() const { return pool.Count(); }

  static TimeTaskMSPool Pool;

 private:
  IdleQueue<TimeTaskMS> pool;
};

}  // namespace CommonLang
