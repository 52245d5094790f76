#pragma once

// UTF-8 as the record writers and readers put it on the wire: malformed
// sequences become U+FFFD (EF BF BD) on the way out and on the way in,
// and well-formed text is never copied just to be checked.

#include <string>
#include <string_view>

#include "base/lang/str.h"
#include "base/lang/utf.h"

namespace CommonLang::detail {

// Returns `text` when it is well-formed, else its sanitised copy, which
// `scratch` holds.
inline std::string_view WireUtf8(std::string_view text, std::string& scratch) {
  if (IsValidUtf8(text)) return text;
  scratch = SanitizeUtf8(text);
  return scratch;
}

// Returns the text of bytes read from the wire.
inline Str TextFromWire(std::string bytes) {
  if (IsValidUtf8(bytes)) return Str(std::move(bytes));
  return Str(SanitizeUtf8(bytes));
}

}  // namespace CommonLang::detail
