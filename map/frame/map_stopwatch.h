#pragma once

// MapStopwatch: gathers the time between each Start and the next Stop, in
// milliseconds of the clock it is given (tests pass a FakeClock).
//
// Threading: one thread; the clock must outlive the stopwatch.

#include <cstdint>

#include "base/time/clock.h"

class MapStopwatch {
 public:
  explicit MapStopwatch(const CommonLang::Clock& clock) noexcept : mClock(&clock) {}

  // Runs on from the time gathered; nothing while running.
  void Start() {
    if (mRunning) return;
    mStartedMS = mClock->NowMS();
    mRunning = true;
  }
  // Adds the running stretch to the time gathered; nothing while stopped.
  void Stop() {
    if (!mRunning) return;
    mElapsedMS += mClock->NowMS() - mStartedMS;
    mRunning = false;
  }
  // Forgets the time gathered and runs from 0.
  void Restart() {
    mElapsedMS = 0;
    mRunning = false;
    Start();
  }
  bool IsRunning() const noexcept { return mRunning; }
  int64_t ElapsedMilliseconds() const {
    return mRunning ? mElapsedMS + (mClock->NowMS() - mStartedMS) : mElapsedMS;
  }

 private:
  const CommonLang::Clock* mClock;
  int64_t mElapsedMS = 0;
  int64_t mStartedMS = 0;
  bool mRunning = false;
};
