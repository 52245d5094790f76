#pragma once

// LogicPool<T>: the spare objects of one class of the logic maps (events,
// records, walks, entries), shared by all its users; LogicPooled<T>: the
// base that gives such a class its one pool (T::Get, T::Put).
//
// Get lends the oldest spare or a new T; Put ignores null and an object
// already spare, resets the rest (T::Reset) and keeps them. Each object
// carries its own spare mark, so a warm pool lends and takes back without
// allocating or searching.
//
// Threading: any thread (one lock, never held while Reset runs).

#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

template <class T>
class LogicPool;

template <class T>
class LogicPooled {
 public:
  static std::shared_ptr<T> Get() { return Pool().Get(); }
  static void Put(std::shared_ptr<T> item) { Pool().Put(std::move(item)); }
  static int PoolCount() { return Pool().Count(); }

 protected:
  static LogicPool<T>& Pool() {
    static LogicPool<T> pool;
    return pool;
  }

 private:
  friend class LogicPool<T>;
  bool mSpare = false;  // under the pool's lock
};

template <class T>
class LogicPool {
 public:
  LogicPool() = default;
  LogicPool(const LogicPool&) = delete;
  LogicPool& operator=(const LogicPool&) = delete;

  std::shared_ptr<T> Get() { return Take(0); }
  // A spare only when more than `keep` are waiting; else a new T.
  std::shared_ptr<T> GetKeeping(size_t keep) { return Take(keep); }
  void Put(std::shared_ptr<T> item) {
    if (item == nullptr) return;
    {
      std::lock_guard<std::mutex> lock(mLock);
      if (Spare(*item)) return;
      Spare(*item) = true;
    }
    item->Reset();
    std::lock_guard<std::mutex> lock(mLock);
    PushBack(std::move(item));
  }
  // Put of each of `items`, under two locks in all; `items` is emptied.
  void PutAll(std::vector<std::shared_ptr<T>>& items) {
    {
      std::lock_guard<std::mutex> lock(mLock);
      for (std::shared_ptr<T>& item : items) {
        if (item == nullptr || Spare(*item))
          item = nullptr;  // already spare: this loan was given back before
        else
          Spare(*item) = true;
      }
    }
    for (const std::shared_ptr<T>& item : items)
      if (item != nullptr) item->Reset();
    std::lock_guard<std::mutex> lock(mLock);
    for (std::shared_ptr<T>& item : items)
      if (item != nullptr) PushBack(std::move(item));
    items.clear();
  }
  int Count() const {
    std::lock_guard<std::mutex> lock(mLock);
    return static_cast<int>(mCount);
  }

 private:
  static bool& Spare(T& item) noexcept { return static_cast<LogicPooled<T>&>(item).mSpare; }

  std::shared_ptr<T> Take(size_t keep) {
    {
      std::lock_guard<std::mutex> lock(mLock);
      if (mCount > keep) {
        std::shared_ptr<T> item = std::move(mRing[mHead]);
        mHead = (mHead + 1) % mRing.size();
        --mCount;
        Spare(*item) = false;
        return item;
      }
    }
    return std::make_shared<T>();
  }
  // First in, first out over a ring that doubles when full.
  void PushBack(std::shared_ptr<T> item) {
    if (mCount == mRing.size()) {
      std::vector<std::shared_ptr<T>> ring(mRing.empty() ? 16 : mRing.size() * 2);
      for (size_t i = 0; i < mCount; ++i) ring[i] = std::move(mRing[(mHead + i) % mRing.size()]);
      mRing = std::move(ring);
      mHead = 0;
    }
    mRing[(mHead + mCount) % mRing.size()] = std::move(item);
    ++mCount;
  }

  mutable std::mutex mLock;
  std::vector<std::shared_ptr<T>> mRing;
  size_t mHead = 0;
  size_t mCount = 0;
};
