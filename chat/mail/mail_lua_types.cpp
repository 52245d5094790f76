#include "chat/mail/mail_lua_types.h"

void RegisterChatMailRecordLuaTypes(Platform::Lua::LuaTypeRegistry&) {}
