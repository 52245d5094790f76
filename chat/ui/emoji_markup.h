#pragma once

// The tag scanners of chat markup, written by hand so that they match as
// the label's patterns do (lazy names, exact spacing):
//   sprite tag       "<sprite=N>"                      N decimal digits
//   placeholder      "<quad name=NAME />"              NAME at least one
//                                                      character, the
//                                                      shortest that fits
//   sized tag        "<quad name=NAME size=S />"       S digits, an optional
//                                                      fraction, optional '%'
//   emoji code       "{N}"                             N decimal digits
// A placeholder's name never spans a line break; a sized tag's name may
// (single-line matching). Matches do not overlap and are found left to
// right. Indexes and lengths count UTF-16 units, as the engine's strings
// do.
//
// Threading: any.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace EmojiMarkup {

struct Match {
  int32_t index = 0;    // UTF-16 position of the whole match
  int32_t length = 0;   // its length in UTF-16 units
  std::string value;    // the whole match
  std::string group1;   // the first capture (name or number)
  std::string group2;   // the second capture (size), sized tags only

  friend bool operator==(const Match&, const Match&) = default;
};

// Another player's text (a name, a union tag) made safe for a rich-text
// label: bytes that are not UTF-8 are replaced, and a zero-width space
// (U+200B) follows every "<", so the "<" shows but opens no tag.
std::string EscapeName(std::string_view name);

std::vector<Match> FindSpriteTags(std::string_view text);
std::vector<Match> FindQuadTags(std::string_view text);
std::vector<Match> FindSizedQuadTags(std::string_view text);
std::vector<Match> FindEmojiCodes(std::string_view text);

// "<sprite=N>".
std::string SpriteTag(int32_t index);

}  // namespace EmojiMarkup
