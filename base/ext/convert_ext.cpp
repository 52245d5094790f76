/*
 * Packs an int32_t into four bytes and rebuilds it by shifting values, so the results do not
 * depend on the host's own byte order. Both readers call CheckFour before they index.
 */
#include "base/ext/convert_ext.h"

#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

void CheckFour(std::span<const uint8_t> buffer) {
  // Indexing a span past its end is undefined, so short input has to stop here.
  if (buffer.size() < 4) throw IndexOutOfRangeException();
}

}  // namespace

Ref<ByteArray> ConvertExt::ToBytesLittleEndian(int32_t number) {
  const auto u = static_cast<uint32_t>(number);
  // 0x01020304 gives 04 03 02 01; each cast keeps the low eight bits.
  return New<ByteArray>(
      std::initializer_list<uint8_t>{static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                                     static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)});
}

Ref<ByteArray> ConvertExt::ToBytesBigEndian(int32_t number) {
  const auto u = static_cast<uint32_t>(number);
  return New<ByteArray>(
      std::initializer_list<uint8_t>{static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16),
                                     static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)});
}

int32_t ConvertExt::ToIntLittleEndian(std::span<const uint8_t> b) {
  CheckFour(b);
  // Bytes are widened to uint32_t first: promoted to int, 0x80 shifted by 24 would reach the sign
  // bit.
  return static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 |
                              uint32_t{b[3]} << 24);
}

int32_t ConvertExt::ToIntBigEndian(std::span<const uint8_t> b) {
  CheckFour(b);
  return static_cast<int32_t>(uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 |
                              uint32_t{b[3]});
}

}  // namespace CommonLang
