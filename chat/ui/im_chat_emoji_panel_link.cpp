#include "chat/ui/im_chat_emoji_panel_link.h"

// Stand-in until the message panel's header is merged: the picker's tag
// goes nowhere.
namespace ChatEmojiLink {

void InsertPlainContent(const Platform::Engine::Handle<Panel_ChatMessage>& /*panel*/,
                        const std::string& /*text*/) {}

}  // namespace ChatEmojiLink
