/*
 * Forwards the white-space helpers to text_scan and splits text into views of the caller's buffer,
 * which must outlive the pieces.
 */
#include "base/binding/text_internal.h"

#include "base/ext/text_scan_internal.h"

namespace CommonLang::detail {

bool IsWhiteChar(char32_t c) noexcept { return text_scan::IsWhiteSpace(c); }

std::string_view TrimWhite(std::string_view text) { return text_scan::Trim(text); }

// REQUIRES: `sep` is not empty, since `start` advances by its size.
std::vector<std::string_view> SplitKeepEmpty(std::string_view text, std::string_view sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(sep, start);
    // The tail is pushed even when empty: "a," gives "a" and "".
    if (at == std::string_view::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, at - start));
    start = at + sep.size();
  }
}

std::vector<std::string_view> SplitDropEmpty(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  for (std::string_view piece : SplitKeepEmpty(text, sep))
    if (!piece.empty()) out.push_back(piece);
  return out;
}

}  // namespace CommonLang::detail
