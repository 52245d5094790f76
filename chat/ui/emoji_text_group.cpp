#include "chat/ui/emoji_text_group.h"

std::string EmojiTextGroup::AddCheck(std::string_view str) { return std::string(str); }
std::string EmojiTextGroup::DeleteCheck(std::string_view str) { return std::string(str); }
