#pragma once

// ResourceTimeControl: the per-frame loading budget. The resource updater
// restarts its stopwatch at the start of every frame pass; request loaders
// stop polling and finishing once the elapsed whole milliseconds exceed
// the budget (10 ms for the Normal back-loading priority). The stopwatch
// reads ResourceClock.
//
// Threading: main thread only.

#include <cstdint>

// The back-loading priority; there is no member 3.
enum class BackLoadingPriority : int32_t { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

class ResourceTimeControl {
 public:
  ResourceTimeControl() = delete;

  // Restarts the stopwatch from 0.
  static void Reset();
  // Returns true iff the elapsed whole milliseconds exceed the budget.
  static bool TimeOut();
  static int64_t ElapsedMilliseconds();
  // Stores `priority` and its budget (ResourceConfig::GetBackLoadingTime);
  // nothing when it is the current one.
  static void SetBackLoadingPriority(BackLoadingPriority priority);
  static BackLoadingPriority GetBackLoadingPriority() noexcept { return m_backLoadingPriority; }
  static int64_t GetTimeOut() noexcept { return m_timeOut; }

  // Test hook: priority Normal, budget 10 ms, stopwatch restarted.
  static void TEST_Reset();

 private:
  static int64_t& StopWatchStart();

  static inline BackLoadingPriority m_backLoadingPriority = BackLoadingPriority::Normal;
  static inline int64_t m_timeOut = 10;
};
