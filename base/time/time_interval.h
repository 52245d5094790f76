#pragma once

// TimeInterval<T>: fires every interval, stepped by hand with the elapsed
// milliseconds. Update tests the time accumulated before this call's step,
// so it fires in the call after the one that reached the interval, and the
// remainder carries over. A fresh interval (pass time 0) answers
// FirstTimeEnable on its first call.
//
// Determinism: reads no clock; s32 arithmetic wraps.
// Threading: none; one owner on one thread. An interval that came from a
// pool and went back must not be used by its former owner (the pool may
// lend it at once); debug builds stop an Update on an idle interval.

#include <cassert>
#include <cstdint>
#include <utility>

#include "base/lang/numeric.h"
#include "base/time/pool_handle.h"

namespace CommonLang {

template <class T>
class TimeInterval {
 public:
  explicit TimeInterval(int32_t intervalMS) : Tag(), mIntervalTimeMS(intervalMS) {}
  TimeInterval(T tag, int32_t intervalMS) : Tag(std::move(tag)), mIntervalTimeMS(intervalMS) {}

  int32_t IntervalTimeMS() const noexcept { return mIntervalTimeMS; }
  int32_t TotalTickCount() const noexcept { return mTickCount; }
  int32_t TotalPassTimeMS() const noexcept { return mPassTimeMS; }

  bool FirstTimeEnable() const noexcept { return mFirstTimeEnable; }
  void SetFirstTimeEnable(bool enable) noexcept { mFirstTimeEnable = enable; }

  void SetPassTime(int32_t passtimeMS) noexcept { mPassTimeMS = passtimeMS; }
  // Both set the interval only.
  void SetIntervalTimeMS(int32_t intervalMS) noexcept { mIntervalTimeMS = intervalMS; }
  void ChangeIntervalMS(int32_t intervalMS) noexcept { mIntervalTimeMS = intervalMS; }

  // Clears the pass time and the tick count.
  void Reset() noexcept {
    mPassTimeMS = 0;
    mTickCount = 0;
  }
  void Reset(int32_t intervalMS) noexcept {
    Reset();
    mIntervalTimeMS = intervalMS;
  }

  // Returns true iff the interval fires in this call. An interval of 0 or
  // less never fires and never advances.
  bool Update(int32_t intervalMS) noexcept {
    assert(!mPoolMark.IsIdle() && "interval used after it went back to its pool");
    if (mIntervalTimeMS <= 0) return false;
    if (mPassTimeMS >= mIntervalTimeMS) {
      mPassTimeMS = WrapSub(WrapAdd(mPassTimeMS, intervalMS), mIntervalTimeMS);
      mTickCount = WrapAdd(mTickCount, 1);
      return true;
    }
    if (mPassTimeMS == 0) {  // fresh or reset
      mPassTimeMS = intervalMS;
      return mFirstTimeEnable;
    }
    mPassTimeMS = WrapAdd(mPassTimeMS, intervalMS);
    return false;
  }

  // Returns a new interval of `intervalMs` with this one's pass time, tick
  // count and tag, and FirstTimeEnable on; this interval is unchanged.
  TimeInterval ChangeTiming(int32_t intervalMs) const {
    TimeInterval next(Tag, intervalMs);
    next.mPassTimeMS = mPassTimeMS;
    next.mTickCount = mTickCount;
    return next;
  }

  const PoolMark& PoolState() const noexcept { return mPoolMark; }
  PoolMark& PoolState() noexcept { return mPoolMark; }

  T Tag;  // free for the owner

 private:
  int32_t mIntervalTimeMS;
  int32_t mPassTimeMS = 0;
  int32_t mTickCount = 0;
  bool mFirstTimeEnable = true;
  PoolMark mPoolMark;
};

}  // namespace CommonLang
