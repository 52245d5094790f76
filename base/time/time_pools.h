#pragma once

// Pools of countdowns and intervals: idle objects first in, first out,
// without a size limit, so stepping zones allocates no timers once warm.
//
// Threading: every pool is safe from any thread; the process-wide
// IntTimeIntervalPool::Pool and IntTimeExpirePool::TimePool serve every
// zone, including zones stepped on worker threads. Each thread lends from
// and takes back into idle objects of its own (see IdleQueue), and the
// counts are the calling thread's.
// Reuse: putting an object back ends every PoolHandle on it; a repeated
// return of an idle object is ignored, so two borrowers never share one.
// An interval handed out again starts as a fresh one, FirstTimeEnable on,
// whatever its last user left.

#include <cstdint>
#include <utility>

#include "base/lang/object.h"
#include "base/time/idle_queue.h"
#include "base/time/time_expire.h"
#include "base/time/time_interval.h"

namespace CommonLang {

template <class T>
class TimeIntervalPool {
 public:
  constexpr TimeIntervalPool() noexcept = default;
  TimeIntervalPool(const TimeIntervalPool&) = delete;
  TimeIntervalPool& operator=(const TimeIntervalPool&) = delete;

  // Returns an idle interval with `tag` and `intervalMS` set, or a new one.
  Ref<TimeInterval<T>> Get(T tag, int32_t intervalMS) {
    Ref<TimeInterval<T>> interval = pool.TryPop();
    if (!interval) return New<TimeInterval<T>>(std::move(tag), intervalMS);
    interval->PoolState().LeavePool();
    interval->Tag = std::move(tag);
    interval->SetIntervalTimeMS(intervalMS);
    interval->SetFirstTimeEnable(true);
    return interval;
  }

  // Resets `timeInterval` (pass time and tick count) and queues it as idle.
  // Ignores null and an interval that already is idle.
  void Put(const Ref<TimeInterval<T>>& timeInterval) {
    if (!timeInterval || !timeInterval->PoolState().EnterPool()) return;
    timeInterval->Reset();
    pool.Push(timeInterval);
  }

  // Returns the number of idle intervals.
  int32_t Count() const { return pool.Count(); }

 private:
  IdleQueue<TimeInterval<T>> pool;
};

class IntTimeIntervalPool {
 public:
  constexpr IntTimeIntervalPool() noexcept = default;
  IntTimeIntervalPool(const IntTimeIntervalPool&) = delete;
  IntTimeIntervalPool& operator=(const IntTimeIntervalPool&) = delete;

  static Ref<TimeInterval<int32_t>> Get(int32_t intervalMS) { return Pool.GetInterval(intervalMS); }
  static void Put(const Ref<TimeInterval<int32_t>>& timeInterval) {
    Pool.PutInterval(timeInterval);
  }

  // Returns an idle interval with `intervalMS` set, or a new one.
  Ref<TimeInterval<int32_t>> GetInterval(int32_t intervalMS);
  // Resets `timeInterval` and queues it as idle; ignores null and repeats.
  void PutInterval(const Ref<TimeInterval<int32_t>>& timeInterval);
  // Returns the number of idle intervals.
  int32_t Count() const { return pool.Count(); }

  static IntTimeIntervalPool Pool;

 private:
  IdleQueue<TimeInterval<int32_t>> pool;
};

class IntTimeExpirePool {
 public:
  constexpr IntTimeExpirePool() noexcept = default;
  IntTimeExpirePool(const IntTimeExpirePool&) = delete;
  IntTimeExpirePool& operator=(const IntTimeExpirePool&) = delete;

  // Returns an idle countdown with its total set to `totalMS`, or a new one.
  Ref<TimeExpire<int32_t>> Get(int32_t totalMS);
  // Sets pass time and total to 0 and queues `timeExpire` as idle; ignores
  // null and a countdown that already is idle.
  void Put(const Ref<TimeExpire<int32_t>>& timeExpire);
  // Returns the number of idle countdowns.
  int32_t Count() const { return pool.Count(); }

  static IntTimeExpirePool TimePool;

 private:
  IdleQueue<TimeExpire<int32_t>> pool;
};

}  // namespace CommonLang
