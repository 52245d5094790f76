/*
 * Walks UTF-8 text forward one code point at a time to trim and split it, and parses integers byte
 * by byte. Trimming and splitting return views, so the text passed in must outlive their results.
 * SplitAnyOf only builds the separator set and leaves the cutting to SplitAny.
 */
#include "base/ext/text_scan_internal.h"

#include <limits>
#include <string>

#include "base/lang/utf.h"

namespace CommonLang::text_scan {

bool IsWhiteSpace(char32_t c) noexcept {
  if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
  switch (c) {
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

std::string_view Trim(std::string_view text) noexcept {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t next = begin;
    if (!IsWhiteSpace(DecodeUtf8At(text, next))) break;
    begin = next;
  }
  size_t end = begin;
  // The scan runs forward over the whole rest because decoding goes only that way; end follows the
  // last character that is not white space. For " a b ", begin is 1 and end moves to 2, then 4,
  // giving "a b".
  for (size_t pos = begin; pos < text.size();) {
    if (!IsWhiteSpace(DecodeUtf8At(text, pos))) end = pos;
  }
  return text.substr(begin, end - begin);
}

bool TryParseInt32(std::string_view text, int32_t& out) noexcept {
  const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  size_t i = 0, n = text.size();
  while (i < n && blank(text[i])) ++i;
  while (n > i && blank(text[n - 1])) --n;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == n) return false;
  // The negative range reaches one further: "-2147483648" parses, "2147483648" does not.
  const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
  int64_t value = 0;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    // Checking after each digit keeps the 64-bit value from overflowing, however long the text is.
    if (value > limit) return false;
  }
  // Written only on success, so a failed parse leaves the caller's value as it was.
  out = static_cast<int32_t>(negative ? -value : value);
  return true;
}

std::vector<std::string_view> SplitAny(std::string_view text,
                                       const std::function<bool(char32_t)>& isSeparator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t pos = 0; pos < text.size();) {
    const size_t at = pos;
    if (isSeparator(DecodeUtf8At(text, pos))) {
      // Adjacent separators leave nothing between them, so "1,,2" gives "1" and "2".
      if (at > start) parts.push_back(text.substr(start, at - start));
      start = pos;
    }
  }
  if (text.size() > start) parts.push_back(text.substr(start));
  return parts;
}

std::vector<std::string_view> SplitAnyOf(std::string_view text, std::string_view separators,
                                         char32_t fallback) {
  std::u32string set;
  for (size_t pos = 0; pos < separators.size();) set.push_back(DecodeUtf8At(separators, pos));
  if (set.empty()) set.push_back(fallback);
  return SplitAny(text, [&set](char32_t c) { return set.find(c) != std::u32string::npos; });
}

}  // namespace CommonLang::text_scan
