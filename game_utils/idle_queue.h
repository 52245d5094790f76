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

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <unordered_set>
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
      return mMarks.insert(key).second;
    } else {
      return true;
    }
  }
  // Drops the mark of a reserved `item` that will not be added after all.
  void Unreserve(const T& item) {
    if constexpr (PoolMarked<T>) {
      std::lock_guard<std::mutex> lock(mLock);
      mMarks.erase(KeyOf(item));
    }
  }
  // Appends a reserved `item`.
  void Commit(T item) {
    std::lock_guard<std::mutex> lock(mLock);
    mItems.push_back(std::move(item));
  }
  // Takes the oldest item; empty when none is left.
  std::optional<T> TryTake() {
    std::lock_guard<std::mutex> lock(mLock);
    if (mItems.empty()) return std::nullopt;
    std::optional<T> item(std::move(mItems.front()));
    mItems.pop_front();
    if constexpr (PoolMarked<T>) mMarks.erase(KeyOf(*item));
    return item;
  }

  // Takes every item, oldest first.
  std::vector<T> TakeAll() {
    std::lock_guard<std::mutex> lock(mLock);
    std::vector<T> items(std::make_move_iterator(mItems.begin()),
                         std::make_move_iterator(mItems.end()));
    mItems.clear();
    if constexpr (PoolMarked<T>)
      for (const T& item : items) mMarks.erase(KeyOf(item));  // reservations in flight stay
    return items;
  }

  int Count() const {
    std::lock_guard<std::mutex> lock(mLock);
    return static_cast<int>(mItems.size());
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

  mutable std::mutex mLock;
  std::deque<T> mItems;
  std::unordered_set<uintptr_t> mMarks;  // membership only, never iterated
};

}  // namespace GameUtils
