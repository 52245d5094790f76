#pragma once

// LogicPool<T>: the spare objects of one class of the logic maps (events,
// records, walks, entries), shared by all its users. Get lends the oldest
// spare or a new T; Put ignores null and an object already spare, resets
// the rest (T::Reset) and keeps them. A warm pool allocates nothing.
//
// Threading: any thread (the spares sit in a locked queue; Reset runs
// outside the lock).

#include <memory>
#include <optional>
#include <utility>

#include "game_utils/idle_queue.h"

template <class T>
class LogicPool {
 public:
  LogicPool() = default;
  LogicPool(const LogicPool&) = delete;
  LogicPool& operator=(const LogicPool&) = delete;

  std::shared_ptr<T> Get() {
    if (std::optional<std::shared_ptr<T>> item = mSpares.TryTake()) return std::move(*item);
    return std::make_shared<T>();
  }
  // A spare only when more than `keep` are waiting; else a new T.
  std::shared_ptr<T> GetKeeping(int keep) {
    if (mSpares.Count() > keep)
      if (std::optional<std::shared_ptr<T>> item = mSpares.TryTake()) return std::move(*item);
    return std::make_shared<T>();
  }
  void Put(std::shared_ptr<T> item) {
    if (item == nullptr || !mSpares.Reserve(item)) return;
    item->Reset();
    mSpares.Commit(std::move(item));
  }
  int Count() const { return mSpares.Count(); }

 private:
  GameUtils::IdleQueue<std::shared_ptr<T>> mSpares;
};
