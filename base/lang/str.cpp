/*
 * Joins the text value to the UTF-16 helpers, the streams and a 32-bit content hash.
 */
#include "base/lang/str.h"

#include <ostream>

#include "base/lang/utf.h"

namespace CommonLang {

Str Str::FromUtf16(std::u16string_view units) { return Str(Utf16ToUtf8(units)); }

int32_t Str::Length() const { return mNull ? 0 : Utf16Length(mValue); }

std::u16string Str::ToUtf16() const { return Utf8ToUtf16(mValue); }

std::ostream& operator<<(std::ostream& os, const Str& s) {
  return s.mNull ? (os << "<null>") : (os << s.mValue);
}

int32_t HashText(std::string_view text) noexcept {
  uint32_t h = 2166136261u;
  for (const char c : text) {
    // The unsigned cast stops bytes from 0x80 up sign-extending into the high bits of the hash.
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int32_t>(h);
}

}  // namespace CommonLang
