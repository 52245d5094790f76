#pragma once

// Once: runs an initialiser exactly once, thread-safely. Unlike
// std::call_once, an initialiser that throws leaves the object ready to try
// again on every platform (libstdc++'s call_once cannot recover from an
// exception on some targets and hangs the next caller), and a use from
// inside its own initialiser throws instead of deadlocking.

#include <atomic>
#include <mutex>

#include "base/lang/exceptions.h"

namespace CommonLang {

class Once {
 public:
  template <class F>
  void Run(F&& init) {
    if (mDone.load(std::memory_order_acquire)) return;
    std::lock_guard<std::recursive_mutex> g(mLock);
    if (mDone.load(std::memory_order_relaxed)) return;
    if (mRunning) throw InvalidOperationException("An initialisation depends on itself.");
    mRunning = true;
    try {
      init();
    } catch (...) {
      mRunning = false;
      throw;
    }
    mRunning = false;
    mDone.store(true, std::memory_order_release);
  }

  bool Done() const { return mDone.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> mDone{false};
  bool mRunning = false;  // guarded by mLock
  std::recursive_mutex mLock;
};

}  // namespace CommonLang
