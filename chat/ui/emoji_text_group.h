#pragma once

// EmojiTextGroup: the sized placeholder tags of a text being edited, so a
// deletion that cuts into a tag takes the whole tag and what follows.
// Positions count UTF-16 units.
//
// AddCheck, when the number of tags in the text differs from the number
// tracked, rebuilds the list from the tags found (a tag is never tracked
// twice); when the numbers agree it re-locates each tracked tag by its
// first occurrence. DeleteCheck: an empty text clears the list; otherwise,
// from the last tag to the first, a tag that reaches past the text's end
// is cut from the text with everything after its start, and dropped.
//
// Threading: main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct EmojiTextModle {
  int32_t emojiSize = 20;
  std::string emojiName;
  int32_t startIndex = 0;
  int32_t endIndex = 0;

  friend bool operator==(const EmojiTextModle&, const EmojiTextModle&) = default;
};

class EmojiTextGroup {
 public:
  static constexpr std::string_view regex = "<quad name=(.+?) size=(\\d*\\.?\\d+%?) />";
  static constexpr std::string_view regular = "<quad name={001} />";
  int32_t regularLength = static_cast<int32_t>(regular.size());
  // Absent until the first check.
  std::optional<std::vector<EmojiTextModle>> emojiList;

  bool HasEmoji() const noexcept { return emojiList && !emojiList->empty(); }
  void ClearEmojiList() noexcept {
    if (emojiList) emojiList->clear();
  }
  void ListCheck() noexcept {}
  std::string AddCheck(std::string_view str);
  std::string DeleteCheck(std::string_view str);
};
