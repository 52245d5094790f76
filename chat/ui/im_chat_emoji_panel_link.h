#pragma once

// The one call the emoji picker makes on the message panel: hand it a
// text to insert at its input's caret as plain (not mention) content.
//
// Threading: main thread only.

#include <string>

#include "platform/engine/engine_object.h"

class Panel_ChatMessage;

namespace ChatEmojiLink {

// Nothing while the panel is absent.
void InsertPlainContent(const Platform::Engine::Handle<Panel_ChatMessage>& panel, const std::string& text);

}  // namespace ChatEmojiLink
