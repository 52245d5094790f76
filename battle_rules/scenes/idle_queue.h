#pragma once

// IdleQueue<T>: a locked first-in first-out queue of idle objects. The
// battle layer's pools are process-wide ones of these, since report runs
// on several threads take and return armies, stations, borders, grids,
// scene buffs and script states at the same time.

#include <deque>
#include <memory>
#include <mutex>

namespace HalvoCommon {

template <class T>
class IdleQueue {
 public:
  // The oldest idle object, or null when there is none.
  std::shared_ptr<T> Take() {
    std::lock_guard guard(mLock);
    if (mIdle.empty()) return nullptr;
    auto object = std::move(mIdle.front());
    mIdle.pop_front();
    return object;
  }
  // Null is ignored.
  void Give(std::shared_ptr<T> object) {
    if (object == nullptr) return;
    std::lock_guard guard(mLock);
    mIdle.push_back(std::move(object));
  }

 private:
  std::mutex mLock;
  std::deque<std::shared_ptr<T>> mIdle;
};

// The process's one pool of idle T's.
template <class T>
IdleQueue<T>& IdlePool() {
  static IdleQueue<T> pool;
  return pool;
}

}  // namespace HalvoCommon
