#pragma once

// ProtobufHelper: small helpers for code that writes the frame-driven
// transport's streams: text sizes, a split of 64-bit values into two
// halves for script code (whose numbers are doubles), and the standard
// CRC-32.

#include <cstdint>
#include <string_view>

namespace CommonNetWork {

class ProtobufHelper {
 public:
  ProtobufHelper() = delete;

  // The UTF-8 byte count of `s`.
  static int32_t StringSize(std::string_view s);
  // The UTF-16 byte count of `s` (two per unit).
  static int32_t BytesSize(std::string_view s);
  // The double whose 64 bits are `h` (high half) and `l` (low half); each
  // half is its double taken to 32 bits, signed when negative, unsigned
  // otherwise (saturating, NaN as 0).
  static double UInt64FromHL(double h, double l);
  // The 64 bits of `v`: `l` the low 32 and `h` the high 32, each unsigned.
  static void UInt64ToHL(double v, double& h, double& l);
  // The reflected CRC-32 (polynomial 0xEDB88320, all-ones start, final
  // complement) of the ASCII bytes of `msg` (each non-ASCII character as
  // '?'), as a signed value; 0 for an empty text.
  static int32_t GetCRC32(std::string_view msg);
};

}  // namespace CommonNetWork
