#pragma once

// HomeListenerList: listeners that are added and removed by the id their
// adding gave, and called in the order they were added. A listener may
// remove itself (or others) while being called; the call goes on over the
// list as it stood.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class... Args>
class HomeListenerList {
 public:
  using Listener = std::function<void(Args...)>;

  // An empty listener is not kept; its id still comes back.
  int32_t Add(Listener listener) {
    const int32_t id = mNextId++;
    if (listener) mListeners.emplace_back(id, std::make_shared<Listener>(std::move(listener)));
    return id;
  }
  // An unknown id is ignored.
  void Remove(int32_t id) {
    std::erase_if(mListeners, [&](const auto& entry) { return entry.first == id; });
  }
  void Clear() noexcept { mListeners.clear(); }
  void Call(Args... args) const {
    const auto listeners = mListeners;
    for (const auto& [id, listener] : listeners) (*listener)(args...);
  }
  size_t Count() const noexcept { return mListeners.size(); }

 private:
  std::vector<std::pair<int32_t, std::shared_ptr<Listener>>> mListeners;
  int32_t mNextId = 1;
};
