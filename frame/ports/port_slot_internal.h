#pragma once

// PortSlot<I>: the one installed implementation of a port, or its default.
// Readers get a shared handle, so an implementation replaced during a call
// lives until that call ends.
//
// Threading: any thread.

#include <memory>
#include <mutex>
#include <utility>

namespace FramePorts {

template <class I>
class PortSlot {
 public:
  explicit PortSlot(std::shared_ptr<I> fallback) : mFallback(std::move(fallback)) {}

  std::shared_ptr<I> Get() const {
    std::lock_guard<std::mutex> guard(mLock);
    return mPort != nullptr ? mPort : mFallback;
  }
  // Null installs the default again.
  void Install(std::shared_ptr<I> port) {
    std::shared_ptr<I> old;  // let go of outside the lock: its end may call Get
    std::lock_guard<std::mutex> guard(mLock);
    old = std::exchange(mPort, std::move(port));
  }

 private:
  mutable std::mutex mLock;
  const std::shared_ptr<I> mFallback;
  std::shared_ptr<I> mPort;
};

}  // namespace FramePorts
