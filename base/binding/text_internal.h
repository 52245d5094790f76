#pragma once

// Text helpers shared by the parser, the properties, the CSV and XML
// binding and the zone's data loader. Not part of the library's front.

#include <string>
#include <string_view>
#include <vector>

namespace CommonLang::detail {

// True for the Unicode white-space characters (ASCII blanks and line ends,
// U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F,
// U+3000).
bool IsWhiteChar(char32_t c) noexcept;

// Returns `text` without white space at either end.
std::string_view TrimWhite(std::string_view text);
// Returns `text` without ASCII blanks (space, tab, line feed, vertical tab,
// form feed, carriage return) at either end.
inline std::string_view TrimAscii(std::string_view text) noexcept {
  const auto white = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && white(text.front())) text.remove_prefix(1);
  while (!text.empty() && white(text.back())) text.remove_suffix(1);
  return text;
}

// Splits at every `sep`, keeping empty pieces ("a,,b" gives three).
std::vector<std::string_view> SplitKeepEmpty(std::string_view text, std::string_view sep);
inline std::vector<std::string_view> SplitKeepEmpty(std::string_view text, char sep) {
  return SplitKeepEmpty(text, std::string_view(&sep, 1));
}
// Splits at every `sep`, dropping empty pieces.
std::vector<std::string_view> SplitDropEmpty(std::string_view text, char sep);

// True iff `text` begins with `prefix`.
inline bool StartsWith(std::string_view text, std::string_view prefix) noexcept {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace CommonLang::detail
