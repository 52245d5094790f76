#pragma once

// PoolMark and PoolHandle<T>: how a caller's hold on a pooled timer is told
// apart from the object's next use.
//
// A pooled object carries a PoolMark. Its pool marks it idle when it takes
// the object back, which also raises the object's generation, and clears
// the idle mark when it lends the object out again. A PoolHandle remembers
// the generation of the use it was made for, so once the object has gone
// back to its pool the handle no longer reaches it, even after the pool
// has lent it to someone else.
//
// Threading: the mark is atomic, so a pool on another thread may take or
// lend the object while its former owner asks a handle; the object's other
// fields follow their own class's rules.
// Ownership: a PoolHandle keeps its object alive (countdowns and intervals
// hold no callbacks, so no cycle can form); TimeTaskHandle, whose task
// holds a handler, keeps its task weakly.

#include <atomic>
#include <cstdint>
#include <utility>

#include "base/lang/object.h"

namespace CommonLang {

class PoolMark {
 public:
  PoolMark() noexcept = default;
  // A copy is a new object that no pool holds.
  PoolMark(const PoolMark&) noexcept {}
  PoolMark& operator=(const PoolMark&) noexcept { return *this; }

  // Returns the number of times the object has gone back to a pool.
  uint32_t Generation() const noexcept { return mGeneration.load(std::memory_order_acquire); }
  // Returns true iff a pool holds the object as idle.
  bool IsIdle() const noexcept { return mIdle.load(std::memory_order_acquire); }

  // Marks the object idle and ends its current use; returns false iff it
  // already was idle (a repeated return). Called by pools only.
  bool EnterPool() noexcept {
    if (mIdle.exchange(true, std::memory_order_acq_rel)) return false;
    mGeneration.fetch_add(1, std::memory_order_acq_rel);
    return true;
  }
  // Clears the idle mark when the pool lends the object. Called by pools only.
  void LeavePool() noexcept { mIdle.store(false, std::memory_order_release); }

 private:
  std::atomic<uint32_t> mGeneration{0};
  std::atomic<bool> mIdle{false};
};

// T exposes `const PoolMark& PoolState() const`.
template <class T>
class PoolHandle {
 public:
  PoolHandle() noexcept = default;
  // Makes a handle on the current use of `object` (empty if null).
  PoolHandle(const Ref<T>& object) noexcept  // NOLINT: implicit by design
      : mObject(object), mGeneration(object ? object->PoolState().Generation() : 0) {}

  // Returns the object iff it still serves this handle: it has not gone
  // back to its pool since the handle was made. Otherwise returns null.
  Ref<T> Lock() const noexcept { return IsCurrent() ? mObject : nullptr; }
  // Returns true iff Lock would return the object.
  bool IsCurrent() const noexcept {
    return mObject && !mObject->PoolState().IsIdle() &&
           mObject->PoolState().Generation() == mGeneration;
  }
  explicit operator bool() const noexcept { return IsCurrent(); }

 private:
  Ref<T> mObject;
  uint32_t mGeneration = 0;
};

}  // namespace CommonLang
