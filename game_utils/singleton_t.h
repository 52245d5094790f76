#pragma once

// SingletonT<T>: one lazily made instance of T that any thread may reach
// first. Creation runs under a lock with a second test inside it, and the
// slot is published with release/acquire ordering, so a reader on another
// thread sees a fully built object. The instance lives for the rest of the
// process; there is no release.
//
// T may keep its default constructor private and befriend SingletonT<T>.

#include <atomic>
#include <mutex>

template <class T>
class SingletonT {
 public:
  // A constructor that throws passes its failure on and leaves the slot
  // absent; the next read tries again.
  static T& Inst() {
    if (T* ready = _instance.load(std::memory_order_acquire)) return *ready;
    std::lock_guard<std::mutex> guard(_lock);
    T* made = _instance.load(std::memory_order_relaxed);
    if (made == nullptr) {
      made = new T();  // kept until the process ends
      _instance.store(made, std::memory_order_release);
    }
    return *made;
  }

 private:
  inline static std::atomic<T*> _instance{nullptr};
  inline static std::mutex _lock;
};
