/*
 * Decodes all of a byte array, or a checked range of it, as text through CUtils::UTF8.
 */
#include "base/ext/array_ext.h"

#include "base/ext/c_utils.h"

namespace CommonLang {

Str ArrayExt::GetString(const ByteArray& array) {
  return CUtils::UTF8.GetString(array.Span());
}

Str ArrayExt::GetString(const ByteArray& array, int32_t index, int32_t count) {
  if (index < 0) throw ArgumentOutOfRangeException("index", "Non-negative number required.");
  if (count < 0) throw ArgumentOutOfRangeException("count", "Non-negative number required.");
  // Subtracting avoids the overflow that index + count could reach; with length 10, index 8 and
  // count 3, 2 < 3 throws.
  if (array.Length() - index < count)
    throw ArgumentOutOfRangeException(
        "bytes", "Index and count must refer to a location within the buffer.");
  return CUtils::UTF8.GetString(
      array.Span().subspan(static_cast<size_t>(index), static_cast<size_t>(count)));
}

}  // namespace CommonLang
