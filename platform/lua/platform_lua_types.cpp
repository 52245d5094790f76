/*
 * Adds six groups of script types to one registry in a fixed order, handing the built-in resources
 * source on to the service group.
 */
#include "platform/lua/platform_lua_types.h"

#include <utility>

namespace Platform::Lua {

void RegisterPlatformLuaTypes(LuaTypeRegistry& registry, BuiltinResourcesSource builtins) {
  RegisterEngineValueLuaTypes(registry);
  RegisterEngineServiceLuaTypes(registry, std::move(builtins));
  RegisterEngineEffectLuaTypes(registry);
  RegisterEngineControlLuaTypes(registry);
  RegisterEngineGuiLuaTypes(registry);
  RegisterRuntimeLuaTypes(registry);
}

}  // namespace Platform::Lua
