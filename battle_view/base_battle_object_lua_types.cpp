#include "battle_view/base_battle_object_lua_types.h"

#include "platform/lua/lua_type_registry.h"

void RegisterBattleViewHostLuaTypes(Platform::Lua::LuaTypeRegistry& /*registry*/) {}
