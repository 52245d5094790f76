#include "chat/ui/chat_items_registration.h"

#include "platform/engine/component_registry.h"
#include "platform/lua/lua_type_registry.h"

void RegisterChatItemsComponents(Platform::Engine::ComponentRegistry&) {}
void RegisterChatItemsLuaTypes(Platform::Lua::LuaTypeRegistry&) {}
