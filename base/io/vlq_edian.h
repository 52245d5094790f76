#pragma once

// VLQEdian: a variable-length form of one s32 in a byte array: seven bits
// per byte, lowest group first, bit 7 set on every byte but the last. The
// byte counts switch one below the usual powers of two (126 takes one
// byte, 127 two), and values down to -128 take one byte holding their low
// 8 bits. Threading: stateless.

#include <cstdint>
#include <span>

namespace CommonLang {

class VLQEdian {
 public:
  VLQEdian() = delete;

  // Writes `value` at data[p] and advances p. Throws OverflowException for
  // values of 2^28 or more and below -128 (they have no form of their
  // own), IndexOutOfRangeException when the bytes do not fit.
  static void PutS32(std::span<uint8_t> data, int32_t& p, int32_t value);
  // Reads one value at data[p] and advances p past it.
  static int32_t GetS32(std::span<const uint8_t> data, int32_t& p);
};

}  // namespace CommonLang
