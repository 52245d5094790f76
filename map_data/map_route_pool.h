#pragma once

// MapRoutePool<T>: the spare instances of one class of the map route
// searches (requests, results, searches). Get lends the newest spare (or
// a new T); Put ignores null and an instance already spare, resets the
// rest (T::Reset) and keeps them.
// Spares are kept in a vector, so a warm pool allocates nothing.
//
// Threading: any thread; the lock is not held while Reset runs.

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

template <class T>
class MapRoutePool {
 public:
  MapRoutePool() = default;
  MapRoutePool(const MapRoutePool&) = delete;
  MapRoutePool& operator=(const MapRoutePool&) = delete;

  std::shared_ptr<T> Get() {
    {
      std::lock_guard<std::mutex> lock(mLock);
      if (!mSpares.empty()) {
        std::shared_ptr<T> item = std::move(mSpares.back());
        mSpares.pop_back();
        return item;
      }
    }
    return std::make_shared<T>();
  }

  void Put(std::shared_ptr<T> item) {
    if (item == nullptr) return;
    {
      std::lock_guard<std::mutex> lock(mLock);
      // A second give-back of one loan would lend it to two users.
      if (std::find(mSpares.begin(), mSpares.end(), item) != mSpares.end()) return;
      if (std::find(mResetting.begin(), mResetting.end(), item.get()) != mResetting.end()) return;
      mResetting.push_back(item.get());
    }
    item->Reset();
    std::lock_guard<std::mutex> lock(mLock);
    mResetting.erase(std::find(mResetting.begin(), mResetting.end(), item.get()));
    mSpares.push_back(std::move(item));
  }

  int IdleCount() const {
    std::lock_guard<std::mutex> lock(mLock);
    return static_cast<int>(mSpares.size());
  }

 private:
  mutable std::mutex mLock;
  std::vector<std::shared_ptr<T>> mSpares;
  std::vector<const T*> mResetting;
};
