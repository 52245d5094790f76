#include "base/binding/text_internal.h"

#include "base/lang/utf.h"

namespace CommonLang::detail {

bool IsWhiteChar(char32_t c) noexcept {
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return true;
  if (c < 0x85) return false;
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view TrimWhite(std::string_view text) {
  // Leading code points.
  size_t begin = 0;
  while (begin < text.size()) {
    size_t next = begin;
    if (!IsWhiteChar(DecodeUtf8At(text, next))) break;
    begin = next;
  }
  // Trailing code points: step back to the lead byte of the last one.
  size_t end = text.size();
  while (end > begin) {
    size_t lead = end - 1;
    while (lead > begin && end - lead < 4 &&
           (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80)
      --lead;
    size_t pos = lead;
    const char32_t c = DecodeUtf8At(text, pos);
    if (pos != end || !IsWhiteChar(c)) break;
    end = lead;
  }
  return text.substr(begin, end - begin);
}

std::vector<std::string_view> SplitKeepEmpty(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(sep, start);
    if (at == std::string_view::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::vector<std::string_view> SplitDropEmpty(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  for (std::string_view piece : SplitKeepEmpty(text, sep))
    if (!piece.empty()) out.push_back(piece);
  return out;
}

}  // namespace CommonLang::detail
