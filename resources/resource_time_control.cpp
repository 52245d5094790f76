/*
 * Measures each frame's loading time against a budget that follows the back-loading priority, with
 * one static start tick shared by all callers.
 */
#include "resources/resource_time_control.h"

#include "resources/resource_clock.h"
#include "resources/resource_config.h"

int64_t& ResourceTimeControl::StopWatchStart() {
  static int64_t start = ResourceClock::Now();  // started on first use
  return start;
}

void ResourceTimeControl::Reset() { StopWatchStart() = ResourceClock::Now(); }

// The comparison is strict: with a budget of 10, an elapsed 10 ms is still within it and 11 ms is
// over.
bool ResourceTimeControl::TimeOut() { return ElapsedMilliseconds() > m_timeOut; }

int64_t ResourceTimeControl::ElapsedMilliseconds() {
  return ResourceClock::TicksToMilliseconds(StopWatchStart(), ResourceClock::Now());
}

void ResourceTimeControl::SetBackLoadingPriority(BackLoadingPriority priority) {
  if (priority == m_backLoadingPriority) return;
  m_backLoadingPriority = priority;
  // Takes effect at the next TimeOut call; the stopwatch keeps running.
  m_timeOut = ResourceConfig::GetBackLoadingTime(static_cast<int32_t>(priority));
}

void ResourceTimeControl::TEST_Reset() {
  m_backLoadingPriority = BackLoadingPriority::Normal;
  m_timeOut = 10;
  Reset();
}
