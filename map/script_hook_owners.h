#pragma once

// ScriptHookOwners<T>: the objects a script set an instance hook on, held
// weakly, so that the hooks holding script functions can be dropped when
// the script state is replaced (LuaEnvManager::AddClearOnReplace). An
// object gone in the meantime is skipped.
//
// Objects reach scripts as shared pointers (a component as one sharing its
// map's owner, which keeps its components for its life), so the weak
// pointer follows the owner's life.
//
// BindScriptHooks and ForgetScriptHooks take the list of a class's hooks
// as `each(fn)`, calling fn("Name", &T::member) for every hook member, so
// binding and forgetting name the same hooks. REQUIRES: `owners` outlives
// the states the bindings go into (a function's static list does).
//
// Threading: the script state's thread.

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"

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

// Binds every hook `each` names as a property of T: reading gives the
// hook (nil while unset), writing a function installs it and notes the
// object in `owners`, nil uninstalls.
template <class T, class Each>
void BindScriptHooks(Platform::Lua::ClassBinder<T>& b, ScriptHookOwners<T>& owners, Each&& each) {
  each([&b, &owners](const char* name, auto member) {
    using Hook = std::remove_reference_t<decltype(std::declval<T&>().*member)>;
    b.Property(
        name, [member](const T& object) { return object.*member; },
        [member, &owners](const std::shared_ptr<T>& object, Hook hook) {
          owners.Touch(object);
          (*object).*member = std::move(hook);
        });
  });
}

// Drops the script functions from every hook `each` names of every object
// noted in `owners`; native hooks stay.
template <class T, class Each>
void ForgetScriptHooks(ScriptHookOwners<T>& owners, Each&& each) {
  owners.Drain([&each](T& object) {
    each([&object](const char*, auto member) { Platform::Lua::ForgetScriptHook(object.*member); });
  });
}
