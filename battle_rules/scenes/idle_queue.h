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
// objects another core had written, and wrote into the lines the other
// thread allocated in. The objects of a thread that has ended are dropped,
// not lent: its arena goes to whichever thread starts next.

#include <algorithm>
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
  // The oldest idle object this thread gave back, else the oldest one, or
  // null when there is none.
  std::shared_ptr<T> Take() {
    const std::shared_ptr<const void>& self = CommonLang::ThreadToken();
    std::vector<std::shared_ptr<T>> dropped;  // let go of after the lock
    std::lock_guard guard(mLock);
    for (Entry& entry : mIdle)
      if (entry.first.expired()) dropped.push_back(std::move(entry.second));
    if (!dropped.empty()) std::erase_if(mIdle, [](const Entry& entry) { return entry.second == nullptr; });
    if (mIdle.empty()) return nullptr;
    auto it = std::find_if(mIdle.begin(), mIdle.end(), [&self](const Entry& entry) {
      return !entry.first.owner_before(self) && !self.owner_before(entry.first);
    });
    if (it == mIdle.end()) it = mIdle.begin();
    auto object = std::move(it->second);
    mIdle.erase(it);
    return object;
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
