#pragma once

// ScriptListener: a script function as a listener that a native list may
// keep past the life of the script state it came from (a scene manager's
// event, a skeleton's completion handlers). It calls the function while
// that state is open and does nothing once it is closed or replaced, so a
// replaced state leaves no failing listeners behind.
//
// REQUIRES: as Delegate::FromLua. Threading: called under the state's call
// lock, as any delegate.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_state.h"

namespace Platform::Lua {

// Throws LuaError when `fn` is no function or its state is closed.
template <class... A>
std::function<void(A...)> ScriptListener(const LuaRef& fn, std::string name) {
  auto call = Delegate<void(A...)>::FromLua(fn, std::move(name));
  auto held = std::make_shared<LuaRef>(detail::KeepFunctionRef(fn));
  return [call = std::move(call), held = std::move(held)](A... args) {
    if (held->IsLive()) call(args...);
  };
}

}  // namespace Platform::Lua
