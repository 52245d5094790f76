/*
 * Converts between Str and bytes by passing both directions through SanitizeUtf8: the text is
 * already UTF-8 in memory, so only malformed sequences need replacing.
 */
#include "base/ext/encoding.h"

#include "base/lang/exceptions.h"
#include "base/lang/utf.h"

namespace CommonLang {

Ref<ByteArray> UTF8Encoding::GetBytes(const Str& text) const {
  // Only null is refused; an empty text gives an empty array.
  if (text.IsNull()) throw ArgumentNullException("s");
  const std::string bytes = Encode(text.view());
  return New<ByteArray>(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string UTF8Encoding::Encode(std::string_view text) const {
  return SanitizeUtf8(text);
}

Str UTF8Encoding::GetString(std::span<const uint8_t> bytes) const {
  return Str(
      SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

Ref<ByteArray> UTF8Encoding::GetPreamble() const {
  // The 0 is a length: without a mark the result is an empty array, not null.
  return mEmitIdentifier ? New<ByteArray>(std::initializer_list<uint8_t>{0xEF, 0xBB, 0xBF})
                         : New<ByteArray>(0);
}

}  // namespace CommonLang
