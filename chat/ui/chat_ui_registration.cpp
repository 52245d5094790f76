#include "chat/ui/chat_ui_registration.h"

#include "chat/ui/ui_chat.h"
#include "platform/engine/component_registry.h"
#include "platform/lua/lua_type_registry.h"

void RegisterChatUiComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<UI_Chat>();
}

void RegisterChatUiLuaTypes(Platform::Lua::LuaTypeRegistry& /*registry*/) {}
