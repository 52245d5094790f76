#include "base/io/vlq_edian.h"

#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {
constexpr int32_t kLimit = 1 << 28;  // four groups of seven bits
constexpr int32_t kMaxBytes = 4;
}  // namespace

void VLQEdian::PutS32(std::span<uint8_t> data, int32_t& p, int32_t value) {
  if (value < -128 || value >= kLimit)
    throw OverflowException("VLQ value out of range: " + std::to_string(value));
  // The thresholds stop one below the powers of two; kept for result
  // parity with the writer's peers.
  const int32_t count = value <= 126 ? 1 : value <= 0x3FFE ? 2 : value <= 0x1FFFFE ? 3 : 4;
  if (p < 0 || static_cast<int64_t>(p) + count > static_cast<int64_t>(data.size()))
    throw IndexOutOfRangeException();
  if (count == 1) {
    data[static_cast<size_t>(p++)] = static_cast<uint8_t>(value);
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    const auto group = static_cast<uint8_t>((value >> (7 * i)) & 0x7F);
    data[static_cast<size_t>(p++)] = i + 1 < count ? static_cast<uint8_t>(group | 0x80) : group;
  }
}

// Bit 7 means "another byte follows", so the one-byte form of a negative
// value (bit 7 set) cannot be told from the first byte of a longer value.
// The reader lets the continuation win; only a lead byte with bit 7 set
// that is the last byte of `data` reads as the one-byte negative value.
int32_t VLQEdian::GetS32(std::span<const uint8_t> data, int32_t& p) {
  if (p < 0 || static_cast<size_t>(p) >= data.size()) throw IndexOutOfRangeException();
  const uint8_t lead = data[static_cast<size_t>(p)];
  if ((lead & 0x80) == 0 || static_cast<size_t>(p) + 1 == data.size()) {
    ++p;
    return static_cast<int8_t>(lead);
  }
  int32_t value = 0;
  int32_t at = p;
  for (int32_t i = 0; i < kMaxBytes; ++i) {
    if (static_cast<size_t>(at) >= data.size()) throw IndexOutOfRangeException();
    const uint8_t b = data[static_cast<size_t>(at++)];
    value |= static_cast<int32_t>(b & 0x7F) << (7 * i);
    if ((b & 0x80) == 0) break;
  }
  p = at;
  return value;
}

}  // namespace CommonLang
