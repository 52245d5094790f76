#pragma once

// TimeExpire<T>: a countdown over a total time, stepped by hand with the
// elapsed milliseconds. Update reports the end one call late: it answers
// whether the countdown had ended before this call's time was added.
//
// Determinism: reads no clock; s32 arithmetic wraps.
// Threading: none; one owner on one thread. A countdown that came from a
// pool and went back must not be used by its former owner (the pool may
// lend it at once); debug builds stop an Update on an idle countdown.

#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "base/lang/numeric.h"
#include "base/time/pool_handle.h"

namespace CommonLang {

template <class T>
class TimeExpire {
 public:
  explicit TimeExpire(int32_t totalMS) : mTag(), mTotalTimeMS(totalMS) {}
  TimeExpire(T tag, int32_t totalMS) : mTag(std::move(tag)), mTotalTimeMS(totalMS) {}

  const T& Tag() const noexcept { return mTag; }
  void SetTag(T tag) { mTag = std::move(tag); }

  int32_t TotalTimeMS() const noexcept { return mTotalTimeMS; }
  int32_t PassTimeMS() const noexcept { return mPassTimeMS; }
  // Returns the time left; negative once the pass time ran past the total.
  int32_t ExpireTimeMS() const noexcept { return WrapSub(mTotalTimeMS, mPassTimeMS); }

  // Sets the total; the pass time stays.
  void SetTotalTimeMS(int32_t totalMS) noexcept { mTotalTimeMS = totalMS; }
  void Reset() noexcept { mPassTimeMS = 0; }
  void Reset(int32_t totalTimeMS) noexcept {
    mPassTimeMS = 0;
    mTotalTimeMS = totalTimeMS;
  }
  // Ends the countdown: the pass time becomes the total.
  void End() noexcept { mPassTimeMS = mTotalTimeMS; }
  // Adds `time` (may be negative) to the total.
  void AddTotalTime(int32_t time) noexcept { mTotalTimeMS = WrapAdd(mTotalTimeMS, time); }

  // Returns whether the countdown had ended before this call; only a
  // countdown that had not ended takes `intervalMS`.
  bool Update(int32_t intervalMS) noexcept {
    assert(!mPoolMark.IsIdle() && "countdown used after it went back to its pool");
    const bool ended = mPassTimeMS >= mTotalTimeMS;
    if (!ended) mPassTimeMS = WrapAdd(mPassTimeMS, intervalMS);
    return ended;
  }

  bool IsEnd() const noexcept { return mPassTimeMS >= mTotalTimeMS; }

  // Returns pass time / total in float, capped at 1; 0/0 is not a number
  // and stays so.
  float Percent() const noexcept {
    const float pass = static_cast<float>(mPassTimeMS);
    const float total = static_cast<float>(mTotalTimeMS);
    float quotient;
    if (total != 0.0f) {
      quotient = pass / total;
    } else if (pass == 0.0f) {
      quotient = std::numeric_limits<float>::quiet_NaN();
    } else {  // IEEE division by zero, spelt out
      quotient = pass > 0.0f ? std::numeric_limits<float>::infinity()
                             : -std::numeric_limits<float>::infinity();
    }
    if (std::isnan(quotient)) return quotient;
    return quotient < 1.0f ? quotient : 1.0f;
  }

  const PoolMark& PoolState() const noexcept { return mPoolMark; }
  PoolMark& PoolState() noexcept { return mPoolMark; }

 private:
  T mTag;
  int32_t mTotalTimeMS;
  int32_t mPassTimeMS = 0;
  PoolMark mPoolMark;
};

}  // namespace CommonLang
