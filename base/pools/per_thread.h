#pragma once

// PerThread<P>: one P for each thread that asks for it, made on first use.
// Process-wide pools shared by every battle thread serialise all of them
// on one lock and one cache line; a pool per thread keeps each thread on
// its own.
//
// A thread's P goes to a spare list when the thread ends, and the next new
// thread takes it, so there are never more Ps than threads alive at once.
// A P with a ThreadEnded() member has it called first, on the ending
// thread: a pool drops its idle objects there. They lie in that thread's
// allocator arena, which the allocator gives to whichever thread starts
// next, not necessarily the one that takes the P; a thread lending them
// would write into the lines another thread allocates in (with threads
// replaced between rounds, a battle's time rose 15 % on eight threads).
// Ps are never destroyed, so objects may still come back to one during
// exit, and an object lent by one thread may be returned from another: a
// P that is shared this way must lock itself (the pools here do).
//
//   static Pool& ThePool() { return PerThread<Pool>::Mine(); }

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace CommonLang {

template <class P>
class PerThread {
 public:
  PerThread() = delete;

  // Returns the calling thread's P.
  static P& Mine() {
    thread_local Lease lease;
    return *lease.p;
  }

 private:
  struct Registry {
    std::mutex lock;
    std::vector<P*> spare;
    size_t made = 0;
  };
  // A P on cache lines of its own: the thread that made it may have ended,
  // and the allocator hands its arena to another thread, whose blocks
  // must not share a line with a lock written at every lending.
  struct alignas(64) Cell {
    P p;
  };
  // Never destroyed: thread exits may run during static destruction.
  static Registry& Reg() {
    static auto* registry = new Registry;
    return *registry;
  }

  struct Lease {
    P* p = nullptr;
    Lease() {
      Registry& r = Reg();
      std::lock_guard<std::mutex> guard(r.lock);
      if (r.spare.empty()) {
        r.spare.reserve(r.made + 1);  // so giving it back cannot fail
        p = &(new Cell())->p;
        ++r.made;
      } else {
        p = r.spare.back();
        r.spare.pop_back();
      }
    }
    ~Lease() {
      if constexpr (requires { p->ThreadEnded(); }) p->ThreadEnded();
      Registry& r = Reg();
      std::lock_guard<std::mutex> guard(r.lock);
      r.spare.push_back(p);
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
  };
};

namespace detail {
struct ThreadSlotHolder {
  size_t index = Next();
  static size_t Next() noexcept {
    static std::atomic<size_t> made{0};
    return made.fetch_add(1, std::memory_order_relaxed);
  }
};
}  // namespace detail

// A small number of the calling thread's own: threads alive at the same
// time have different numbers, and a thread that starts after another
// ended may take its number (so the numbers stay below the most threads
// ever alive at once).
inline size_t ThreadSlot() {
  // Kept in a plain thread-local too, so it still reads during the
  // thread's exit, after its lease went back.
  thread_local const size_t slot = PerThread<detail::ThreadSlotHolder>::Mine().index;
  return slot;
}

// A number of the calling thread's own that no other thread of the
// process ever has (never 0).
inline uint64_t ThreadSerial() noexcept {
  static std::atomic<uint64_t> made{0};
  thread_local const uint64_t serial = made.fetch_add(1, std::memory_order_relaxed) + 1;
  return serial;
}

// A token that lives as long as the calling thread: weak copies of it
// expire when the thread ends.
inline const std::shared_ptr<const void>& ThreadToken() {
  thread_local const std::shared_ptr<const void> token = std::make_shared<char>(0);
  return token;
}

}  // namespace CommonLang
