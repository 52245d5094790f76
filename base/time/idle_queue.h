#pragma once

// IdleQueue<T>: the idle objects of a timer pool, first in, first out.
//
// Threading: every member may be called from any thread; one lock guards
// the items. Allocation: a ring that grows by doubling and never shrinks,
// so a warm pool lends and takes back without allocating.
// Construction is constant, so process-wide pools need no start-up order.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

#include "base/lang/object.h"

namespace CommonLang {

template <class T>
class IdleQueue {
 public:
  constexpr IdleQueue() noexcept = default;
  IdleQueue(const IdleQueue&) = delete;
  IdleQueue& operator=(const IdleQueue&) = delete;

  // Returns the number of idle objects at the moment of the call.
  int32_t Count() const {
    std::lock_guard<std::mutex> lock(mLock);
    return static_cast<int32_t>(mCount);
  }

  // Appends `item` at the end of the queue.
  // REQUIRES: `item` is not null.
  void Push(Ref<T> item) {
    std::lock_guard<std::mutex> lock(mLock);
    if (mCount == mCapacity) Grow();
    mItems[(mHead + mCount) % mCapacity] = std::move(item);
    ++mCount;
  }

  // Removes and returns the oldest item; null when the queue is empty.
  Ref<T> TryPop() {
    std::lock_guard<std::mutex> lock(mLock);
    if (mCount == 0) return nullptr;
    Ref<T> item = std::move(mItems[mHead]);
    mHead = (mHead + 1) % mCapacity;
    --mCount;
    return item;
  }

 private:
  void Grow() {
    const size_t capacity = mCapacity == 0 ? 16 : mCapacity * 2;
    auto items = std::make_unique<Ref<T>[]>(capacity);
    for (size_t i = 0; i < mCount; ++i) items[i] = std::move(mItems[(mHead + i) % mCapacity]);
    mItems = std::move(items);
    mCapacity = capacity;
    mHead = 0;
  }

  mutable std::mutex mLock;
  std::unique_ptr<Ref<T>[]> mItems;
  size_t mCapacity = 0;
  size_t mHead = 0;
  size_t mCount = 0;
};

}  // namespace CommonLang
