#include "chat/ui/im_chat_emoji_panel.h"

#include "frame/lua_script.h"
#include "platform/engine/component_registry.h"

void ImChatEmojiPanel::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<ImChatEmojiPanel, UIBase>("ImChatEmojiPanel", "ImChatEmojiPanel");
}
ImChatEmojiPanel::ImChatEmojiPanel() = default;
ImChatEmojiPanel::~ImChatEmojiPanel() = default;
void ImChatEmojiPanel::ReStart() {}
void ImChatEmojiPanel::UpdateItem(LuaScript*, const Row*, Platform::Scroller::ScrollerCellView*) {}
std::string ImChatEmojiPanel::EmojiTagOf(const ChatLookConfigParam&) { return {}; }
void ImChatEmojiPanel::OnCreate() { UIBase::OnCreate(); }
void ImChatEmojiPanel::Update() {}
void ImChatEmojiPanel::OnRemoved() { UIBase::OnRemoved(); }
void ImChatEmojiPanel::InsertEmoji(const std::string&) {}
