#pragma once

// HookSlot<Delegate>: one class-wide hook that a higher layer (usually the
// script layer) installs and native code calls. `Delegate` is the hook's
// std::function type.
//
//   static inline GameUtils::HookSlot<DelegateGetVipLv> GetVipLv;
//   GetVipLv = [] { return 3; };   // installs (an empty function uninstalls)
//   int32_t lv = GetVipLv();       // 0 while nothing is installed
//   GetVipLv = nullptr;            // uninstalls
//
// Calling an unset slot gives the result type's default: nothing for void,
// 0, false, a null text or reference, an empty script reference, any
// other type default-constructed. Callers never fail on an unset hook.
//
// Threading: any thread. The installed hook is copied out under a short
// lock and called outside it, so a hook may replace slots (its own too);
// a call that began before a replacement finishes with the old hook.

#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace GameUtils {

template <class Delegate>
class HookSlot;

template <class R, class... A>
class HookSlot<std::function<R(A...)>> {
 public:
  using Delegate = std::function<R(A...)>;

  HookSlot() = default;
  HookSlot(const HookSlot&) = delete;
  HookSlot& operator=(const HookSlot&) = delete;

  // Installs `hook`; an empty one uninstalls.
  HookSlot& operator=(Delegate hook) {
    Install(std::move(hook));
    return *this;
  }
  HookSlot& operator=(std::nullptr_t) {
    Install(Delegate());
    return *this;
  }
  // Any other callable of a fitting signature (a lambda, a function).
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Delegate> &&
             !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> &&
             !std::is_same_v<std::remove_cvref_t<F>, HookSlot> && std::is_constructible_v<Delegate, F>)
  HookSlot& operator=(F&& hook) {
    Install(Delegate(std::forward<F>(hook)));
    return *this;
  }

  // Calls the installed hook, or gives R's default while none is.
  R operator()(A... args) const {
    const std::shared_ptr<const Delegate> hook = Current();
    if (hook == nullptr) {
      if constexpr (std::is_void_v<R>) {
        return;
      } else {
        return R{};
      }
    }
    return (*hook)(std::forward<A>(args)...);
  }

  // A copy of the installed hook; empty while none is.
  Delegate Get() const {
    const std::shared_ptr<const Delegate> hook = Current();
    return hook != nullptr ? *hook : Delegate();
  }

  explicit operator bool() const { return Current() != nullptr; }

 private:
  std::shared_ptr<const Delegate> Current() const {
    std::lock_guard<std::mutex> guard(mLock);
    return mHook;
  }
  void Install(Delegate hook) {
    auto installed = hook ? std::make_shared<const Delegate>(std::move(hook)) : nullptr;
    std::shared_ptr<const Delegate> old;
    {
      std::lock_guard<std::mutex> guard(mLock);
      old = std::exchange(mHook, std::move(installed));
    }
    // `old` goes here, outside the lock: releasing a script function may
    // run code that reads slots.
  }

  mutable std::mutex mLock;
  std::shared_ptr<const Delegate> mHook;
};

}  // namespace GameUtils
