#pragma once

// PerThread<P>: one P for each thread that asks for it, made on first use.
// Process-wide pools shared by every battle thread serialise all of them
// on one lock and one cache line; a pool per thread keeps each thread on
// its own.
//
// A thread's P goes to a spare list when the thread ends, and the next new
// thread takes it, so there are never more Ps than threads alive at once.
// Ps are never destroyed, so objects may still come back to one during
// exit, and an object lent by one thread may be returned from another: a
// P that is shared this way must lock itself (the pools here do).
//
//   static Pool& ThePool() { return PerThread<Pool>::Mine(); }

#include <atomic>
#include <cstddef>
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
        p = new P();
        ++r.made;
      } else {
        p = r.spare.back();
        r.spare.pop_back();
      }
    }
    ~Lease() {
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

}  // namespace CommonLang
