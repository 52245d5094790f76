#pragma once

// UiEvent<A...>: the listener list of a UI control's event (a click, a
// toggle's new value, an input's text). Listeners run in the order added;
// one added during Invoke waits for the next Invoke, one removed during
// Invoke (by RemoveAllListeners) no longer runs. An exception of a
// listener stops the call and goes to the caller.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform::Engine {

template <class... A>
class UiEvent {
 public:
  void AddListener(std::function<void(A...)> listener) {
    if (listener) mListeners.push_back(std::make_shared<Listener>(Listener{std::move(listener)}));
  }
  void RemoveAllListeners() {
    for (const std::shared_ptr<Listener>& l : mListeners) l->removed = true;
    mListeners.clear();
  }
  int32_t ListenerCount() const noexcept { return static_cast<int32_t>(mListeners.size()); }
  void Invoke(A... args) const {
    const std::vector<std::shared_ptr<Listener>> listeners = mListeners;
    for (const std::shared_ptr<Listener>& l : listeners)
      if (!l->removed) l->call(args...);
  }

 private:
  struct Listener {
    std::function<void(A...)> call;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Listener>> mListeners;
};

}  // namespace Platform::Engine
