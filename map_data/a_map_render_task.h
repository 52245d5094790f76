#pragma once

// AMapRenderTask: the base of the tasks a map background loop runs, one
// pass at a time. A task that takes jobs hands them over with two flags:
// the main thread stores the job, then locks the task (MarkHandedOver); the
// loop reads the lock before the job, and drops the job before it marks the
// task idle again (MarkIdle). Only the main thread leaves idle and only the
// loop returns to it.

#include <atomic>

class AMapRenderTask {
 public:
  virtual ~AMapRenderTask() = default;
  AMapRenderTask(const AMapRenderTask&) = delete;
  AMapRenderTask& operator=(const AMapRenderTask&) = delete;

  // A job was handed over and not yet released.
  bool IsLock() const noexcept { return isLock.load(std::memory_order_acquire); }
  // The task is idle; true from construction.
  bool IsFinished() const noexcept { return isFinished.load(std::memory_order_acquire); }

  // One pass of the task, on its loop's thread.
  virtual void DoTask() = 0;

 protected:
  AMapRenderTask() = default;

  // Main thread, after storing the job.
  void MarkHandedOver() noexcept {
    isFinished.store(false, std::memory_order_relaxed);
    isLock.store(true, std::memory_order_release);
  }
  // Loop thread, when the job starts.
  void MarkRunning() noexcept { isFinished.store(false, std::memory_order_relaxed); }
  // Loop thread, after dropping the job.
  void MarkIdle() noexcept {
    isLock.store(false, std::memory_order_release);
    isFinished.store(true, std::memory_order_release);
  }

  std::atomic<bool> isLock{false};
  std::atomic<bool> isFinished{true};
};
