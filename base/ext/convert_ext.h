#pragma once

// ConvertExt: 32-bit integers to and from four bytes in either order.

#include <cstdint>
#include <span>

#include "base/lang/array.h"

namespace CommonLang {

class ConvertExt {
 public:
  // Four bytes, least significant first.
  static Ref<ByteArray> ToBytesLittleEndian(int32_t number);
  // Four bytes, most significant first.
  static Ref<ByteArray> ToBytesBigEndian(int32_t number);
  // The value of the first four bytes; later bytes are ignored. Throws
  // IndexOutOfRangeException for fewer than four.
  static int32_t ToIntLittleEndian(std::span<const uint8_t> buffer);
  static int32_t ToIntBigEndian(std::span<const uint8_t> buffer);
  static int32_t ToIntLittleEndian(const ByteArray& buffer) {
    return ToIntLittleEndian(buffer.Span());
  }
  static int32_t ToIntBigEndian(const ByteArray& buffer) { return ToIntBigEndian(buffer.Span()); }
};

}  // namespace CommonLang
