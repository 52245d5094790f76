/*
 * Gathers the chat screens' registrations behind two calls, one for engine components and one for
 * Lua types. It adds no types of its own except UI_Chat and leaves the rest to the registration
 * function of each part.
 */
#include "chat/ui/chat_ui_registration.h"

#include "chat/mail/write_mail_panel.h"
#include "chat/ui/chat_items_registration.h"
#include "chat/ui/chat_markup_registration.h"
#include "chat/ui/chat_window_lua_types.h"
#include "chat/ui/panel_chat_brief.h"
#include "chat/ui/panel_chat_channel.h"
#include "chat/ui/panel_chat_message.h"
#include "chat/ui/ui_chat.h"
#include "platform/engine/component_registry.h"
#include "platform/lua/lua_type_registry.h"

// Safe to run again on the same registry: test worlds and the program may
// both ask for the chat screens.
void RegisterChatUiComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<UI_Chat>();
  RegisterChatMessagePanelComponents(registry);
  RegisterChatPanelsComponents(registry);
  RegisterChatItemsComponents(registry);
  RegisterChatMarkupComponents(registry);
  // The repeat check for the brief panel and the mail panel is made here, at the call, with one
  // type standing for each group.
  if (registry.Of<Panel_ChatBrief>() == nullptr) RegisterChatBriefComponents(registry);
  if (registry.Of<WriteMailPanel>() == nullptr) RegisterMailUiComponents(registry);
}

// No repeat check is made at this level: each call passes the registry on to all five functions.
void RegisterChatUiLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  RegisterChatMessagePanelLuaTypes(registry);
  RegisterChatItemsLuaTypes(registry);
  RegisterChatMarkupLuaTypes(registry);
  RegisterChatBriefLuaTypes(registry);
  RegisterChatWindowLuaTypes(registry);
}
