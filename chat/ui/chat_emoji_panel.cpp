#include "chat/ui/chat_emoji_panel.h"

#include "platform/engine/component_registry.h"

void EmojiItemPanel::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<EmojiItemPanel, UIBase>("EmojiItemPanel", "EmojiItemPanel");
}
void EmojiItemPanel::RefreshScrollView(Platform::Engine::SceneObject&, int32_t) {}
void ChatEmojiPanel::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<ChatEmojiPanel, UIBase>("ChatEmojiPanel", "ChatEmojiPanel");
}
ChatEmojiPanel::ChatEmojiPanel() = default;
ChatEmojiPanel::~ChatEmojiPanel() = default;
void ChatEmojiPanel::UpdateItem(EmojiItemPanel*, const Page*, Platform::Scroller::ScrollerCellView*) {}
std::vector<ChatEmojiPanel::Page> ChatEmojiPanel::BuildPages() { return {}; }
void ChatEmojiPanel::OnCreate() { UIBase::OnCreate(); }
void ChatEmojiPanel::Start() {}
void ChatSettingPanel::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<ChatSettingPanel, UIBase>("ChatSettingPanel", "ChatSettingPanel");
}
void ChatSettingPanel::OnCreate() { UIBase::OnCreate(); }
