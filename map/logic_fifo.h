#pragma once

// LogicFifo<T>: the first-in-first-out queues of the logic maps (events
// waiting for delivery, records waiting for registration, keys waiting for
// removal). A drain takes from the front while items added meanwhile join
// the back; once drained the storage is reused, so a warm queue allocates
// nothing.
//
// Not thread-safe: one thread at a time.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

template <class T>
class LogicFifo {
 public:
  size_t Count() const noexcept { return mItems.size() - mHead; }
  bool Empty() const noexcept { return mHead == mItems.size(); }

  void Enqueue(T item) { mItems.push_back(std::move(item)); }
  // Takes the oldest item; empty when none is left.
  std::optional<T> TryDequeue() {
    if (Empty()) return std::nullopt;
    std::optional<T> item(std::move(mItems[mHead]));
    ++mHead;
    if (mHead == mItems.size()) Clear();
    return item;
  }
  void Clear() noexcept {
    mItems.clear();
    mHead = 0;
  }

 private:
  std::vector<T> mItems;
  size_t mHead = 0;
};
