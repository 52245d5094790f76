#pragma once

// ScriptHookOwners<T>: the objects a script set an instance hook on, held
// weakly, so that the hooks holding script functions can be dropped when
// the script state is replaced (LuaEnvManager::AddClearOnReplace). An
// object gone in the meantime is skipped.
//
// Objects reach scripts as shared pointers (a component as one sharing its
// map's owner), so the weak pointer follows the owner's life.
//
// Threading: the script state's thread.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

template <class T>
class ScriptHookOwners {
 public:
  void Touch(const std::shared_ptr<T>& object) {
    if (object == nullptr) return;
    std::erase_if(mOwners, [](const std::weak_ptr<T>& weak) { return weak.expired(); });
    for (const std::weak_ptr<T>& weak : mOwners)
      if (weak.lock().get() == object.get()) return;
    mOwners.push_back(object);
  }

  // Calls `each(T&)` for every live object, then forgets them all.
  template <class F>
  void Drain(F&& each) {
    std::vector<std::weak_ptr<T>> owners = std::exchange(mOwners, {});
    for (const std::weak_ptr<T>& weak : owners)
      if (const std::shared_ptr<T> object = weak.lock()) each(*object);
  }

 private:
  std::vector<std::weak_ptr<T>> mOwners;
};
