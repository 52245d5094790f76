#include "battle_view/fly_words_lua_types.h"

#include "platform/lua/lua_type_registry.h"

void RegisterFlyWordsLuaTypes(Platform::Lua::LuaTypeRegistry&) {}
