#pragma once

// ObjectPoolStatus: two process-wide counters shared by every ObjectPool,
// the objects any pool has created and the objects lying idle in any pool.
// Their difference is the number of objects lent out.
//
// Threading: each counter change is indivisible and the counters may be
// read from any thread. TotalActive reads them one after the other, so
// under concurrent use it is not a snapshot.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "base/pools/per_thread.h"

namespace CommonLang {

template <class T>
class ObjectPool;

namespace detail {

// A count spread over cells of their own cache line, a thread adding to
// one cell: every lending and return of every pool changes the idle
// count, and one shared cell would make threads that share no pool wait
// on each other's cache line. The total is the sum of the cells.
struct alignas(64) SpreadCell {
  std::atomic<int64_t> value{0};
};

class SpreadCount {
 public:
  constexpr SpreadCount() noexcept = default;
  void Add(int64_t delta) noexcept {
    mCells[Slot()].value.fetch_add(delta, std::memory_order_relaxed);
  }
  int64_t Sum() const noexcept {
    int64_t sum = 0;
    for (const SpreadCell& cell : mCells) sum += cell.value.load(std::memory_order_relaxed);
    return sum;
  }

 private:
  static constexpr size_t kCells = 16;
  static size_t Slot() noexcept { return ThreadSlot() % kCells; }
  SpreadCell mCells[kCells];
};

}  // namespace detail

class ObjectPoolStatus {
 public:
  ObjectPoolStatus() = delete;

  // Returns the number of objects created by any pool.
  static int64_t TotalCount() { return s_total_count.Sum(); }
  // Returns the number of objects idle in any pool.
  static int64_t TotalInactive() { return s_total_inactive.Sum(); }
  // Returns TotalCount minus TotalInactive.
  static int64_t TotalActive() { return TotalCount() - TotalInactive(); }

 private:
  template <class T>
  friend class ObjectPool;

  // Constant-initialised, so pools used during static start-up count too.
  static inline constinit detail::SpreadCount s_total_count;
  static inline constinit detail::SpreadCount s_total_inactive;
};

}  // namespace CommonLang
