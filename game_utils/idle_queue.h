#pragma once

// IdleQueue<T>: the first-in-first-out store of a pool's idle objects.
// Every member may be called from any thread (one small lock guards the
// items; it is never held while caller code runs).
//
// For T that names an object (raw pointers, shared pointers, engine
// handles) the queue keeps an idle mark per object, set by Reserve before
// the object is added and cleared when it is taken, so an object idle (or
// being added) cannot be added again: a second give-back of one loan would
// otherwise lend it to two users. Null objects are never marked. Value
// types carry no marks. An engine handle is known by its object's instance
// id, which outlives the object and is never reused; an address could be.
//
// Both the items and the marks live in flat storage that only grows, so a
// warm pool takes and gives back without allocating.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace GameUtils {

template <class T>
concept PoolPointerLike = std::is_pointer_v<T> || requires(const T& t) {
  { t.get() } -> std::convertible_to<const void*>;
};
template <class T>
concept PoolHandleLike = requires(const T& t) {
  { t.InstanceId() } -> std::convertible_to<int32_t>;
};
template <class T>
concept PoolMarked = PoolPointerLike<T> || PoolHandleLike<T>;

template <class T>
class IdleQueue {
 public:
  IdleQueue() = default;
  IdleQueue(const IdleQueue&) = delete;
  IdleQueue& operator=(const IdleQueue&) = delete;

  // Marks `item` idle ahead of adding it, so that a give-back can prepare
  // the object with nobody else touching it; false (and nothing marked)
  // when it is idle or being added already. Always true for value types
  // and null.
  bool Reserve(const T& item) {
    if constexpr (PoolMarked<T>) {
      const uintptr_t key = KeyOf(item);
      if (key == 0) return true;
      std::lock_guard<std::mutex> lock(mLock);
      return mMarks.Insert(key);
    } else {
      return true;
    }
  }
  // Drops the mark of a reserved `item` that will not be added after all.
  void Unreserve(const T& item) {
    if constexpr (PoolMarked<T>) {
      std::lock_guard<std::mutex> lock(mLock);
      mMarks.Erase(KeyOf(item));
    }
  }
  // Appends a reserved `item`.
  void Commit(T item) {
    std::lock_guard<std::mutex> lock(mLock);
    mItems.PushBack(std::move(item));
  }
  // Takes the oldest item; empty when none is left.
  std::optional<T> TryTake() {
    std::lock_guard<std::mutex> lock(mLock);
    if (mItems.Count() == 0) return std::nullopt;
    std::optional<T> item(mItems.PopFront());
    if constexpr (PoolMarked<T>) mMarks.Erase(KeyOf(*item));
    return item;
  }

  // Takes every item, oldest first.
  std::vector<T> TakeAll() {
    std::lock_guard<std::mutex> lock(mLock);
    std::vector<T> items;
    items.reserve(mItems.Count());
    while (mItems.Count() > 0) items.push_back(mItems.PopFront());
    if constexpr (PoolMarked<T>)
      for (const T& item : items) mMarks.Erase(KeyOf(item));  // reservations in flight stay
    return items;
  }

  int Count() const {
    std::lock_guard<std::mutex> lock(mLock);
    return static_cast<int>(mItems.Count());
  }

 private:
  // 0 for null.
  static uintptr_t KeyOf(const T& item) {
    if constexpr (PoolHandleLike<T>)
      return static_cast<uintptr_t>(static_cast<uint32_t>(item.InstanceId()));
    else if constexpr (std::is_pointer_v<T>)
      return reinterpret_cast<uintptr_t>(item);
    else
      return reinterpret_cast<uintptr_t>(item.get());
  }

  // First in, first out over a ring that doubles when full.
  class Ring {
   public:
    size_t Count() const noexcept { return mCount; }
    void PushBack(T item) {
      if (mCount == mSlots.size()) Grow();
      mSlots[(mHead + mCount) % mSlots.size()].emplace(std::move(item));
      ++mCount;
    }
    // REQUIRES: Count() > 0.
    T PopFront() {
      std::optional<T>& slot = mSlots[mHead];
      T item(std::move(*slot));
      slot.reset();
      mHead = (mHead + 1) % mSlots.size();
      --mCount;
      return item;
    }

   private:
    void Grow() {
      std::vector<std::optional<T>> slots(mSlots.empty() ? 16 : mSlots.size() * 2);
      for (size_t i = 0; i < mCount; ++i) slots[i] = std::move(mSlots[(mHead + i) % mSlots.size()]);
      mSlots = std::move(slots);
      mHead = 0;
    }

    std::vector<std::optional<T>> mSlots;
    size_t mHead = 0;
    size_t mCount = 0;
  };

  // A set of non-zero keys: open addressing, linear probing, removal by
  // shifting the probe run back, so no tombstones build up.
  class MarkSet {
   public:
    // False when `key` is in already.
    bool Insert(uintptr_t key) {
      if ((mCount + 1) * 2 > mKeys.size()) Grow();
      size_t i = Home(key);
      while (mKeys[i] != 0) {
        if (mKeys[i] == key) return false;
        i = (i + 1) & Mask();
      }
      mKeys[i] = key;
      ++mCount;
      return true;
    }
    void Erase(uintptr_t key) {
      if (mKeys.empty() || key == 0) return;
      size_t i = Home(key);
      while (mKeys[i] != key) {
        if (mKeys[i] == 0) return;
        i = (i + 1) & Mask();
      }
      // Pull later keys of the run back into the hole when their home
      // does not lie between the hole and them.
      for (size_t j = (i + 1) & Mask(); mKeys[j] != 0; j = (j + 1) & Mask()) {
        const size_t home = Home(mKeys[j]);
        if (((j - home) & Mask()) >= ((j - i) & Mask())) {
          mKeys[i] = mKeys[j];
          i = j;
        }
      }
      mKeys[i] = 0;
      --mCount;
    }

   private:
    size_t Mask() const noexcept { return mKeys.size() - 1; }
    size_t Home(uintptr_t key) const noexcept {
      return static_cast<size_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 32) & Mask();
    }
    void Grow() {
      std::vector<uintptr_t> old = std::move(mKeys);
      mKeys.assign(old.empty() ? 32 : old.size() * 2, 0);
      mCount = 0;
      for (const uintptr_t key : old)
        if (key != 0) Insert(key);
    }

    std::vector<uintptr_t> mKeys;  // size a power of two; 0 is empty
    size_t mCount = 0;
  };

  mutable std::mutex mLock;
  Ring mItems;
  MarkSet mMarks;  // membership only, never iterated
};

}  // namespace GameUtils
