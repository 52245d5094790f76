#pragma once

// The wall-clock timers: a task queue, a time line, a countdown and an
// interval that step themselves by the time elapsed on a Clock since their
// last Update, and SystemTimeRecoder, which measures elapsed time.
//
// Each takes the clock at construction (the process-wide system clock by
// default; tests pass a FakeClock). The clock is monotonic, so a change of
// the device clock or of daylight-saving time neither fires nor freezes
// them. Each elapsed time reaches the timer as an s32 count (wrapping).
// Not for battles or the zone engine: their results would depend on
// machine speed.
// Threading: as their bases; the clock must outlive the timer.

#include <cstdint>

#include "base/time/clock.h"
#include "base/time/multi_time_line.h"
#include "base/time/time_expire.h"
#include "base/time/time_interval.h"
#include "base/time/time_task_queue.h"

namespace CommonLang {

// Returns `nowMS` - `lastMS` as an s32 count of milliseconds (wrapping).
constexpr int32_t ElapsedMS(int64_t nowMS, int64_t lastMS) noexcept {
  return static_cast<int32_t>(
      static_cast<uint32_t>(static_cast<uint64_t>(nowMS) - static_cast<uint64_t>(lastMS)));
}

class SystemTimeTaskQueue : public TimeTaskQueue {
 public:
  explicit SystemTimeTaskQueue(const Clock& clock = Clock::System());

  using TimeTaskQueue::Update;
  // Steps the queue by the time elapsed since the last Update (or since
  // construction).
  void Update();

  int64_t LastUpdateTimeMS() const noexcept { return lastUpdateTime; }

 private:
  const Clock& mClock;
  int64_t lastUpdateTime;
};

class SystemMultiTimeLine : public MultiTimeLine {
 public:
  explicit SystemMultiTimeLine(const Clock& clock = Clock::System());

  using MultiTimeLine::Update;
  // Steps the line by the time elapsed since the last Update.
  void Update();

  int64_t LastUpdateTimeMS() const noexcept { return lastUpdateTime; }

 private:
  const Clock& mClock;
  int64_t lastUpdateTime;
};

template <class T = int32_t>
class SystemTimeExpire : public TimeExpire<T> {
 public:
  explicit SystemTimeExpire(int32_t timeMS, const Clock& clock = Clock::System())
      : TimeExpire<T>(timeMS), mClock(clock), lastUpdateTime(clock.NowMS()) {}

  using TimeExpire<T>::Update;
  // Steps the countdown by the time elapsed since the last Update; returns
  // whether it had ended before this call.
  bool Update() {
    const int64_t now = mClock.NowMS();
    const int32_t elapsed = ElapsedMS(now, lastUpdateTime);
    lastUpdateTime = now;
    return TimeExpire<T>::Update(elapsed);
  }

  int64_t LastUpdateTimeMS() const noexcept { return lastUpdateTime; }

 private:
  const Clock& mClock;
  int64_t lastUpdateTime;
};

template <class T = int32_t>
class SystemTimeInterval : public TimeInterval<T> {
 public:
  explicit SystemTimeInterval(int32_t intervalMS, const Clock& clock = Clock::System())
      : TimeInterval<T>(intervalMS), mClock(clock), lastUpdateTime(clock.NowMS()) {}

  using TimeInterval<T>::Update;
  // Steps the interval by the time elapsed since the last Update; returns
  // whether it fires.
  bool Update() {
    const int64_t now = mClock.NowMS();
    const int32_t elapsed = ElapsedMS(now, lastUpdateTime);
    lastUpdateTime = now;
    return TimeInterval<T>::Update(elapsed);
  }

  int64_t LastUpdateTimeMS() const noexcept { return lastUpdateTime; }

 private:
  const Clock& mClock;
  int64_t lastUpdateTime;
};

// Measures the time elapsed since construction or the last Reset; Update
// does not move the time base.
class SystemTimeRecoder {
 public:
  explicit SystemTimeRecoder(const Clock& clock = Clock::System());

  // Takes the current reading as the time base; the last interval is 0.
  void Reset();
  // Returns the time elapsed since the time base (s32, wrapping) and keeps
  // it as the current interval.
  int32_t Update();

  int64_t LastUpdateTimeMS() const noexcept { return last_update_time; }
  int32_t CurrentIntervalMS() const noexcept { return current_interval; }

 private:
  const Clock& mClock;
  int64_t last_update_time = 0;
  int32_t current_interval = 0;
};

}  // namespace CommonLang
