#pragma once

// IdleQueue<T>: a locked first-in first-out queue of idle objects. The
// battle layer's pools are process-wide ones of these, since report runs
// on several threads take and return armies, stations, borders, grids,
// scene buffs and script states at the same time.
//
// A thread takes the oldest object that it gave back itself, and only when
// it gave back none the oldest of all: an object comes back warm in the
// cache of the core that used it last, and its blocks lie in that thread's
// allocator arena. Handed round the threads, every battle started on
// objects another core had written, and freed blocks into another
// thread's arena under that arena's lock.

#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace HalvoCommon {

// A cache line of its own: its lock is written at every take and give, and
// the statics beside it (type descriptions read at every script access)
// must not go from core to core with it.
template <class T>
class alignas(64) IdleQueue {
 public:
  // The oldest idle object this thread gave back, else the oldest one, or
  // null when there is none.
  std::shared_ptr<T> Take() {
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard guard(mLock);
    if (mIdle.empty()) return nullptr;
    auto it = mIdle.begin();
    while (it != mIdle.end() && it->first != self) ++it;
    if (it == mIdle.end()) it = mIdle.begin();
    auto object = std::move(it->second);
    mIdle.erase(it);
    return object;
  }
  // Null is ignored.
  void Give(std::shared_ptr<T> object) {
    if (object == nullptr) return;
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard guard(mLock);
    mIdle.emplace_back(self, std::move(object));
  }

 private:
  std::mutex mLock;
  std::deque<std::pair<std::thread::id, std::shared_ptr<T>>> mIdle;  // with the thread that gave each back
};

// The process's one pool of idle T's.
template <class T>
IdleQueue<T>& IdlePool() {
  static IdleQueue<T> pool;
  return pool;
}

}  // namespace HalvoCommon
