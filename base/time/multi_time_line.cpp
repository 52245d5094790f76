/*
 * Borrows countdowns from the shared pool and lists them until their own Update reports the end or
 * Clear hands them back; Remove only ends and unlists one.
 */
#include "base/time/multi_time_line.h"

#include <algorithm>
#include <utility>

#include "base/time/time_pools.h"

namespace CommonLang {

MultiTimeLine::~MultiTimeLine() {
  Clear();
}

TimeExpireHandle MultiTimeLine::Add(int32_t timeMS) {
  Ref<TimeExpire<int32_t>> expire = IntTimeExpirePool::TimePool.Get(timeMS);
  mTimes.push_back(expire);
  return expire;
}

bool MultiTimeLine::Remove(const TimeExpireHandle& task) {
  Ref<TimeExpire<int32_t>> expire = task.Lock();
  if (!expire) return false;
  expire->End();
  auto it = std::find(mTimes.begin(), mTimes.end(), expire);
  if (it == mTimes.end()) return false;
  mTimes.erase(it);
  return true;
}

void MultiTimeLine::Update(int32_t intervalMS) {
  // Going backwards keeps the indexes still to visit valid: erasing index 2 of 4 moves only index
  // 3, which was already stepped.
  for (size_t i = mTimes.size(); i-- > 0;) {
    if (!mTimes[i]->Update(intervalMS)) continue;
    // Moved out first, so the reference outlives the erase and can go to the pool.
    Ref<TimeExpire<int32_t>> ended = std::move(mTimes[i]);
    mTimes.erase(mTimes.begin() + static_cast<std::ptrdiff_t>(i));
    IntTimeExpirePool::TimePool.Put(ended);
  }
}

void MultiTimeLine::Clear() {
  for (size_t i = mTimes.size(); i-- > 0;) {
    mTimes[i]->End();
    IntTimeExpirePool::TimePool.Put(mTimes[i]);
  }
  mTimes.clear();
}

}  // namespace CommonLang
