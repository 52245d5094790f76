#include "chat/ui/emoji_markup.h"

namespace EmojiMarkup {

std::vector<Match> FindSpriteTags(std::string_view) { return {}; }
std::vector<Match> FindQuadTags(std::string_view) { return {}; }
std::vector<Match> FindSizedQuadTags(std::string_view) { return {}; }
std::vector<Match> FindEmojiCodes(std::string_view) { return {}; }
std::string SpriteTag(int32_t index) { return "<sprite=" + std::to_string(index) + ">"; }

}  // namespace EmojiMarkup
