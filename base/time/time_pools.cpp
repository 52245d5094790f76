#include "base/time/time_pools.h"

namespace CommonLang {

constinit IntTimeIntervalPool IntTimeIntervalPool::Pool;
constinit IntTimeExpirePool IntTimeExpirePool::TimePool;

Ref<TimeInterval<int32_t>> IntTimeIntervalPool::GetInterval(int32_t intervalMS) {
  Ref<TimeInterval<int32_t>> interval = pool.TryPop();
  if (!interval) return New<TimeInterval<int32_t>>(intervalMS);
  interval->PoolState().LeavePool();
  interval->SetIntervalTimeMS(intervalMS);
  // Units, guards and follow states count on a fresh interval firing at
  // once; a reused one must not carry its last user's choice.
  interval->SetFirstTimeEnable(true);
  return interval;
}

void IntTimeIntervalPool::PutInterval(const Ref<TimeInterval<int32_t>>& timeInterval) {
  if (!timeInterval || !timeInterval->PoolState().EnterPool()) return;
  timeInterval->Reset();
  pool.Push(timeInterval);
}

Ref<TimeExpire<int32_t>> IntTimeExpirePool::Get(int32_t totalMS) {
  Ref<TimeExpire<int32_t>> expire = pool.TryPop();
  if (!expire) return New<TimeExpire<int32_t>>(totalMS);
  expire->PoolState().LeavePool();
  expire->SetTotalTimeMS(totalMS);
  return expire;
}

void IntTimeExpirePool::Put(const Ref<TimeExpire<int32_t>>& timeExpire) {
  if (!timeExpire || !timeExpire->PoolState().EnterPool()) return;
  timeExpire->Reset(0);
  pool.Push(timeExpire);
}

}  // namespace CommonLang
