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

// An idle object with the ThreadToken of the thread that gave it back.
template <class T>
using IdleEntry = std::pair<std::weak_ptr<const void>, std::shared_ptr<T>>;

// Moves the objects of ended threads out of `idle` into `ended` and takes
// the oldest one the calling thread gave back, else the oldest; null when
// none is left. The caller holds the lock of `idle` and lets go of
// `ended` after it.
template <class T>
std::shared_ptr<T> TakeIdle(std::deque<IdleEntry<T>>& idle, std::vector<std::shared_ptr<T>>& ended) {
  const size_t before = ended.size();
  for (IdleEntry<T>& entry : idle)
    if (entry.first.expired()) ended.push_back(std::move(entry.second));
  if (ended.size() > before) std::erase_if(idle, [](const IdleEntry<T>& entry) { return entry.second == nullptr; });
  if (idle.empty()) return nullptr;
  const std::shared_ptr<const void>& self = CommonLang::ThreadToken();
  auto it = std::find_if(idle.begin(), idle.end(), [&self](const IdleEntry<T>& entry) {
    return !entry.first.owner_before(self) && !self.owner_before(entry.first);
  });
  if (it == idle.end()) it = idle.begin();
  auto object = std::move(it->second);
  idle.erase(it);
  return object;
}

// A cache line of its own: its lock is written at every take and give, and
// the statics beside it (type descriptions read at every script access)
// must not go from core to core with it.
template <class T>
class alignas(64) IdleQueue {
 public:
  // The oldest idle object this thread gave back, else the oldest one, or
  // null when there is none.
  std::shared_ptr<T> Take() {
    std::vector<std::shared_ptr<T>> ended;  // let go of after the lock
    std::lock_guard guard(mLock);
    return TakeIdle(mIdle, ended);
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
    std::deque<IdleEntry<T>> dropped;
    std::lock_guard guard(mLock);
    dropped.swap(mIdle);
  }

 private:
  std::mutex mLock;
  std::deque<IdleEntry<T>> mIdle;
};

// The process's one pool of idle T's.
template <class T>
IdleQueue<T>& IdlePool() {
  static IdleQueue<T> pool;
  return pool;
}

}  // namespace HalvoCommon
