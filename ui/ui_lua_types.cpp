#include "ui/ui_lua_types.h"

#include "platform/lua/lua_type_registry.h"

void RegisterUiLuaTypes(Platform::Lua::LuaTypeRegistry& registry) { (void)registry; }
