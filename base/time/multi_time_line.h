#pragma once

// MultiTimeLine: any number of countdowns at once; Enable while one of them
// is listed. A countdown leaves the line (back to IntTimeExpirePool::
// TimePool) in the update after the one in which its time ran out.
//
// Determinism: countdowns are stepped from the last added to the first.
// Threading: none; one owner on one thread (the pool is shared safely).
// Handles: Add returns a handle on the countdown's use in this line; once
// the line has given the countdown back to the pool, the handle no longer
// reaches it, so a late Remove cannot end a countdown serving someone else.

#include <cstdint>
#include <vector>

#include "base/lang/object.h"
#include "base/time/pool_handle.h"
#include "base/time/time_expire.h"

namespace CommonLang {

using TimeExpireHandle = PoolHandle<TimeExpire<int32_t>>;

class MultiTimeLine {
 public:
  MultiTimeLine() = default;
  // Clears the line first.
  virtual ~MultiTimeLine();
  MultiTimeLine(const MultiTimeLine&) = delete;
  MultiTimeLine& operator=(const MultiTimeLine&) = delete;

  // Takes a countdown of `timeMS` from the pool and appends it.
  TimeExpireHandle Add(int32_t timeMS);
  // Ends the countdown and removes it from this line; returns whether it
  // was listed. The countdown is not given back to the pool. Does nothing
  // and returns false iff the handle no longer reaches its countdown.
  bool Remove(const TimeExpireHandle& task);
  // Steps every countdown by `intervalMS`, last to first; each one that
  // reports its end is removed and given back to the pool.
  void Update(int32_t intervalMS);
  // Ends every countdown and gives it back to the pool, last to first.
  void Clear();

  bool Enable() const noexcept { return !mTimes.empty(); }
  // The listed countdowns, in the order they were added.
  const std::vector<Ref<TimeExpire<int32_t>>>& Times() const noexcept { return mTimes; }

 private:
  std::vector<Ref<TimeExpire<int32_t>>> mTimes;
};

}  // namespace CommonLang
