#pragma once

// IdleQueue<T>: the idle objects of a timer pool, first in, first out.
//
// Threading: every member may be called from any thread. The items lie in
// one queue per thread slot (threads alive at the same time have slots of
// their own), each with its own lock and cache line: a timer goes back to
// the queue of the thread that returns it and is lent again from there.
// One queue for all threads sent each thread timers that another thread
// made and used last, so zones stepped side by side wrote to neighbouring
// timers in one cache line every tick and waited on one lock.
// Allocation: rings that grow by doubling and never shrink, so a warm pool
// lends and takes back without allocating. A thread whose queue is empty
// makes a new object even while another thread's queue holds idle ones.
// A thread that takes the slot of one that ended drops the queue it finds:
// those objects lie in the ended thread's allocator arena, which another
// live thread may have been given, and lending them would write into the
// lines that thread allocates in.
// Construction is constant, so process-wide pools need no start-up order.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

#include "base/lang/object.h"
#include "base/pools/per_thread.h"

namespace CommonLang {

template <class T>
class IdleQueue {
 public:
  constexpr IdleQueue() noexcept = default;
  IdleQueue(const IdleQueue&) = delete;
  IdleQueue& operator=(const IdleQueue&) = delete;

  // Returns the number of idle objects in the calling thread's queue (the
  // ones its TryPop can lend) at the moment of the call.
  int32_t Count() const {
    const Shard& shard = Mine();
    std::lock_guard<std::mutex> lock(shard.lock);
    return shard.Stale() ? 0 : static_cast<int32_t>(shard.count);
  }

  // Appends `item` at the end of the calling thread's queue.
  // REQUIRES: `item` is not null.
  void Push(Ref<T> item) {
    Shard& shard = Mine();
    std::unique_ptr<Ref<T>[]> dropped;  // let go of after the lock
    std::lock_guard<std::mutex> lock(shard.lock);
    shard.Claim(dropped);
    if (shard.count == shard.capacity) shard.Grow();
    shard.items[(shard.head + shard.count) % shard.capacity] = std::move(item);
    ++shard.count;
  }

  // Removes and returns the oldest item of the calling thread's queue;
  // null when it is empty.
  Ref<T> TryPop() {
    Shard& shard = Mine();
    std::unique_ptr<Ref<T>[]> dropped;  // let go of after the lock
    std::lock_guard<std::mutex> lock(shard.lock);
    shard.Claim(dropped);
    if (shard.count == 0) return nullptr;
    Ref<T> item = std::move(shard.items[shard.head]);
    shard.head = (shard.head + 1) % shard.capacity;
    --shard.count;
    return item;
  }

 private:
  static constexpr size_t kShards = 16;

  struct alignas(64) Shard {
    // Whether it holds the objects of a thread that had the caller's slot,
    // so one that ended. (With more threads alive than shards, threads of
    // different slots share a shard and its objects.)
    bool Stale() const { return owner != ThreadSerial() && ownerSlot == ThreadSlot(); }
    // Empties a stale shard into `dropped`; the shard becomes the caller's.
    void Claim(std::unique_ptr<Ref<T>[]>& dropped) {
      const uint64_t me = ThreadSerial();
      if (owner == me) return;
      const size_t slot = ThreadSlot();
      if (ownerSlot == slot) {  // stale
        dropped = std::move(items);
        capacity = head = count = 0;
      }
      owner = me;
      ownerSlot = slot;
    }
    void Grow() {
      const size_t grown = capacity == 0 ? 16 : capacity * 2;
      auto moved = std::make_unique<Ref<T>[]>(grown);
      for (size_t i = 0; i < count; ++i) moved[i] = std::move(items[(head + i) % capacity]);
      items = std::move(moved);
      capacity = grown;
      head = 0;
    }

    mutable std::mutex lock;
    std::unique_ptr<Ref<T>[]> items;
    size_t capacity = 0;
    size_t head = 0;
    size_t count = 0;
    uint64_t owner = 0;  // the ThreadSerial of the last thread that used it
    size_t ownerSlot = SIZE_MAX;  // and that thread's ThreadSlot
  };

  Shard& Mine() { return mShards[ThreadSlot() % kShards]; }
  const Shard& Mine() const { return mShards[ThreadSlot() % kShards]; }

  Shard mShards[kShards];
};

}  // namespace CommonLang
