#include "chat/ui/emoji_text_group.h"

#include "chat/ui/emoji_markup.h"
#include "chat/ui/utf16_text.h"

std::string EmojiTextGroup::AddCheck(std::string_view str) {
  if (!emojiList) emojiList.emplace();
  const std::vector<EmojiMarkup::Match> matches = EmojiMarkup::FindSizedQuadTags(str);
  bool rebuild = matches.size() != emojiList->size();
  if (!rebuild) {
    for (EmojiTextModle& tag : *emojiList) {
      tag.startIndex = ChatUtf16::IndexOf(str, tag.emojiName);
      tag.endIndex = tag.startIndex + ChatUtf16::Length(tag.emojiName);
      // A tag replaced by another of the same count is not in the text.
      rebuild = rebuild || tag.startIndex < 0;
    }
  }
  if (rebuild) {
    // Rebuilt from the matches: appending to the old list would track the
    // tags kept from before a second time.
    emojiList->clear();
    for (const EmojiMarkup::Match& match : matches) {
      EmojiTextModle tag;
      tag.emojiSize = 20;
      tag.startIndex = match.index;
      tag.endIndex = match.index + match.length;
      tag.emojiName = match.value;
      emojiList->push_back(std::move(tag));
    }
  }
  return std::string(str);
}

std::string EmojiTextGroup::DeleteCheck(std::string_view str) {
  if (!emojiList) return std::string(str);
  if (str.empty()) {
    emojiList->clear();
    return std::string(str);
  }
  std::string text(str);
  const int32_t length = ChatUtf16::Length(str);
  for (size_t i = emojiList->size(); i-- > 0;) {
    const EmojiTextModle& tag = (*emojiList)[i];
    if (tag.endIndex <= length) continue;
    text = tag.startIndex <= 0 ? std::string() : ChatUtf16::Substring(text, 0, tag.startIndex);
    emojiList->erase(emojiList->begin() + static_cast<std::ptrdiff_t>(i));
  }
  return text;
}
