#pragma once

// HookSlot<Signature>: one class-wide hook of the ports in this folder. A
// reader takes the installed hook under a short lock and calls it outside,
// so a hook may install another; an empty hook uninstalls.
//
// Threading: any thread.

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace GameUtils {

template <class Signature>
class HookSlot {
 public:
  using Hook = std::function<Signature>;

  // The installed hook, or null.
  std::shared_ptr<const Hook> Get() const {
    std::lock_guard<std::mutex> guard(mLock);
    return mHook;
  }
  void Set(Hook hook) {
    auto installed = hook ? std::make_shared<const Hook>(std::move(hook)) : nullptr;
    std::lock_guard<std::mutex> guard(mLock);
    mHook = std::move(installed);
  }

 private:
  mutable std::mutex mLock;
  std::shared_ptr<const Hook> mHook;
};

}  // namespace GameUtils
