#pragma once

// A script state with the engine's and the UI layer's types, for the UI
// tests that drive components from Lua.

#include <lua.hpp>

#include <optional>
#include <string>

#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_camera_lua_types.h"
#include "platform/lua/engine_render_lua_types.h"
#include "platform/lua/engine_tween_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/animation/animation_components_lua_types.h"
#include "ui/animation/ui_animation_tools_lua_types.h"

namespace UiTestSupport {

class UiScriptState {
 public:
  UiScriptState() {
    Platform::Lua::RegisterBaseLuaTypes(mRegistry);
    Platform::Lua::RegisterEngineLuaTypes(mRegistry);
    Platform::Lua::RegisterEngineCameraLuaTypes(mRegistry);
    Platform::Lua::RegisterEngineRenderLuaTypes(mRegistry);
    Platform::Lua::RegisterEngineTweenLuaTypes(mRegistry);
    RegisterUiAnimationToolsLuaTypes(mRegistry);
    RegisterUiAnimationComponentsLuaTypes(mRegistry);
    mRegistry.RegisterAll(state.State());
  }

  // Sets the global `name` to `value` as scripts see it.
  template <class T>
  void Set(const char* name, const T& value) {
    state.SetField(state.Globals(), name, [&](lua_State* L) { Platform::Lua::Marshal<T>::Push(L, value); });
  }
  // Runs `chunk` and gives its first result as text.
  std::string Eval(const std::string& chunk, const char* name = "ui test") {
    return state.ToText(state.DoString(chunk, name).at(0));
  }

  const Platform::Lua::LuaTypeRegistry& Registry() const { return mRegistry; }

 private:
  Platform::Lua::LuaTypeRegistry mRegistry;

 public:
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
};

}  // namespace UiTestSupport
