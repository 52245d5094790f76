#pragma once

// IdleQueue<T>: a locked first-in first-out queue of idle objects. The
// battle layer's pools are process-wide ones of these, since report runs
// on several threads take and return armies, stations, borders, grids,
// scene buffs and script states at the same time.
//
// A thread takes only objects that it gave back itself, the oldest first:
// an object comes back warm in the cache of the core that used it last,
// and its blocks lie in that thread's allocator arena. Handed round the
// threads, every battle started on objects another core had written, and
// wrote into the lines the other thread allocated in. The objects of a
// thread that has ended are dropped as a take passes them: its arena goes
// to whichever thread starts next.

#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "base/pools/per_thread.h"

namespace HalvoCommon {

// A cache line of its own: its lock is written at every take and give, and
// the statics beside it (type descriptions read at every script access)
// must not go from core to core with it.
template <class T>
class alignas(64) IdleQueue {
 public:
  // The oldest idle object this thread gave back, or null when there is
  // none.
  std::shared_ptr<T> Take() {
    const std::shared_ptr<const void>& self = CommonLang::ThreadToken();
    std::vector<std::shared_ptr<T>> dropped;  // let go of after the lock
    std::lock_guard guard(mLock);
    for (auto it = mIdle.begin(); it != mIdle.end();) {
      if (!it->first.owner_before(self) && !self.owner_before(it->first)) {
        auto object = std::move(it->second);
        mIdle.erase(it);
        return object;
      }
      if (it->first.expired()) {
        dropped.push_back(std::move(it->second));
        it = mIdle.erase(it);
      } else {
        ++it;
      }
    }
    return nullptr;
  }
  // Null is ignored.
  void Give(std::shared_ptr<T> object) {
    if (object == nullptr) return;
    std::weak_ptr<const void> giver = CommonLang::ThreadToken();
    std::lock_guard guard(mLock);
    mIdle.emplace_back(std::move(giver), std::move(object));
  }
  // The idle objects of every thread.
  size_t Count() {
    std::lock_guard guard(mLock);
    return mIdle.size();
  }
  // Drops every idle object.
  void Clear() {
    std::deque<Entry> dropped;
    std::lock_guard guard(mLock);
    dropped.swap(mIdle);
  }

 private:
  using Entry = std::pair<std::weak_ptr<const void>, std::shared_ptr<T>>;  // the giver's ThreadToken
  std::mutex mLock;
  std::deque<Entry> mIdle;
};

// The process's one pool of idle T's.
template <class T>
IdleQueue<T>& IdlePool() {
  static IdleQueue<T> pool;
  return pool;
}

}  // namespace HalvoCommon
