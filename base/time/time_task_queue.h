#pragma once

// TimeTaskQueue: delayed, repeated and periodic callbacks on a clock that
// its owner advances by hand. Each Update passes the elapsed milliseconds
// and fires whatever has come due.
//
// Determinism: nothing here reads a clock. Update advances every task from
// the newest to the oldest, unlinks the ended ones, then calls the due
// handlers oldest first; a task fires at most once per update.
// Threading: the add operations and Dispose may be called from any thread
// (the queue's lock guards the task list). Update runs handlers on its own
// thread, outside the lock, so a handler may add tasks (first advanced in
// the next update). Tasks themselves are used on the stepping thread.
// Failure: a handler that throws ends the update; the error reaches the
// caller of Update with the lock released (see Update).
// Allocation: none once warm; tasks come from TimeTaskMSPool::Pool, list
// nodes and scratch lists are reused.

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <vector>

#include "base/time/time_task_ms.h"

namespace CommonLang {

class TimeTaskQueue {
 public:
  TimeTaskQueue();
  virtual ~TimeTaskQueue();
  TimeTaskQueue(const TimeTaskQueue&) = delete;
  TimeTaskQueue& operator=(const TimeTaskQueue&) = delete;

  // Takes a task from the pool, started, and appends it to the task list.
  // Returns the caller's handle on it.
  TimeTaskHandle AddTimeTask(int32_t intervalMS, int32_t delayMS, int32_t repeat,
                             TickHandler handler);
  // Adds a task that fires once, when `delayMS` has passed.
  TimeTaskHandle AddTimeDelayMS(int32_t delayMS, TickHandler handler);
  // Adds a task that fires every `intervalMS` until stopped.
  TimeTaskHandle AddTimePeriodicMS(int32_t intervalMS, TickHandler handler);

  // Advances every task by `intervalMS`, unlinks the tasks that ended, then
  // calls the handlers of the tasks that came due, oldest first. A task that
  // ended and fired goes back to the pool after its handler has run; one
  // that ended without firing is dropped.
  // If a handler throws, the error goes to the caller: that task is not
  // pooled, and the due tasks after it keep their due mark (still queued:
  // called in the next update; already unlinked: dropped).
  // If a handler disposes the queue, the remaining due tasks are dropped.
  void Update(int32_t intervalMS);

  // Drops every task at once; the tasks are neither stopped nor pooled.
  void Dispose();

  // Returns the number of tasks in the task list.
  int32_t Count() const;

 private:
  using TaskList = std::list<Ref<TimeTaskMS>>;
  struct Scratch;

  void Unlink(TimeTaskMS& task);

  mutable std::mutex mLock;  // guards the two lists below
  TaskList mTimeTasks;
  TaskList mSpareNodes;  // unlinked nodes kept for the next adds
  std::vector<Ref<TimeTaskMS>> removed;
  std::vector<Ref<TimeTaskMS>> invoking;
  std::atomic<int32_t> mUpdateDepth{0};
  std::atomic<uint32_t> mDisposeCount{0};
};

}  // namespace CommonLang
