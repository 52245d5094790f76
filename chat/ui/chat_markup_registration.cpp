#include "chat/ui/chat_markup_registration.h"

#include "chat/ui/chat_emoji_panel.h"
#include "chat/ui/emoji_text.h"
#include "chat/ui/im_chat_emoji_panel.h"
#include "platform/engine/component_registry.h"

void RegisterChatMarkupComponents(Platform::Engine::ComponentRegistry& registry) {
  if (registry.Of<EmojiText>() != nullptr) return;
  EmojiText::RegisterType(registry);
  ImChatEmojiPanel::RegisterType(registry);
  ChatEmojiPanel::RegisterType(registry);
  EmojiItemPanel::RegisterType(registry);
  ChatSettingPanel::RegisterType(registry);
}

void RegisterChatMarkupLuaTypes(Platform::Lua::LuaTypeRegistry& /*registry*/) {}
