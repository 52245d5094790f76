/*
 * Turns clock readings into steps for the base classes. The queue and the line move their time
 * base at each Update, before the base class runs, so time spent in that step counts towards the
 * next one.
 */
#include "base/time/system_timers.h"

namespace CommonLang {

SystemTimeTaskQueue::SystemTimeTaskQueue(const Clock& clock)
    : mClock(clock), lastUpdateTime(clock.NowMS()) {}

void SystemTimeTaskQueue::Update() {
  const int64_t now = mClock.NowMS();
  const int32_t elapsed = ElapsedMS(now, lastUpdateTime);
  lastUpdateTime = now;
  TimeTaskQueue::Update(elapsed);
}

SystemMultiTimeLine::SystemMultiTimeLine(const Clock& clock)
    : mClock(clock), lastUpdateTime(clock.NowMS()) {}

void SystemMultiTimeLine::Update() {
  const int64_t now = mClock.NowMS();
  const int32_t elapsed = ElapsedMS(now, lastUpdateTime);
  lastUpdateTime = now;
  MultiTimeLine::Update(elapsed);
}

SystemTimeRecoder::SystemTimeRecoder(const Clock& clock) : mClock(clock) {
  Reset();
}

void SystemTimeRecoder::Reset() {
  last_update_time = mClock.NowMS();
  current_interval = 0;
}

int32_t SystemTimeRecoder::Update() {
  // The base stays put: readings 100 and 150 after a Reset at 0 return 100 and 150, not 100 and
  // 50.
  current_interval = ElapsedMS(mClock.NowMS(), last_update_time);
  return current_interval;
}

}  // namespace CommonLang
