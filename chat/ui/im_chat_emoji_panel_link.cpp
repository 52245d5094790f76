/*
 * Resolves the panel handle on each call and passes the text to RefreshInputFiled, with false for
 * plain content.
 */
#include "chat/ui/im_chat_emoji_panel_link.h"

#include "base/lang/str.h"
#include "chat/ui/panel_chat_message.h"

namespace ChatEmojiLink {

void InsertPlainContent(const Platform::Engine::Handle<Panel_ChatMessage>& panel, const std::string& text) {
  if (Panel_ChatMessage* target = panel.Get()) target->RefreshInputFiled(false, CommonLang::Str(text));
}

}  // namespace ChatEmojiLink
