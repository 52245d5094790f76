#include "chat/ui/emoji_text.h"

#include "platform/engine/component_registry.h"

void EmojiText::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<EmojiText, LangText>("EmojiText", "EmojiText");
}
void EmojiText::SetVerticesDirty() { LangText::SetVerticesDirty(); }
void EmojiText::SetText(const CommonLang::Str& value, const LangIds& showLang) {
  LangText::SetText(value, showLang);
}
void EmojiText::UpdateQuadImage() {}
std::string EmojiText::CheckTextValue(std::string_view value) { return std::string(value); }
void EmojiText::OnPopulateMesh(Platform::Engine::VertexHelper& toFill) { LangText::OnPopulateMesh(toFill); }
void EmojiText::Awake() { LangText::Awake(); }
