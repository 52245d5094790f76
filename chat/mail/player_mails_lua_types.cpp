#include "chat/mail/player_mails_lua_types.h"

#include "platform/lua/lua_type_registry.h"

void RegisterChatMailModelLuaTypes(Platform::Lua::LuaTypeRegistry&) {}
