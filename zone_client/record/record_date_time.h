#pragma once

// RecordDateTime: the creation time of a battle record, in the record's
// 64-bit form: bits 0..61 count 100 ns ticks since 0001-01-01 00:00:00 and
// bits 62/63 give the kind (neither: unspecified, 62: UTC, 63: local).
//
// A value holds an instant: for the UTC and local kinds `Ticks` is the UTC
// tick count; the local kind only says the time was taken as local time
// and is shown in the reader's zone. Unspecified values keep their ticks as
// written.

#include <cstdint>

namespace CommonAIClient {

enum class RecordDateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct RecordDateTime {
  static constexpr int64_t kTicksPerMillisecond = 10000;
  // Ticks from 0001-01-01 00:00 to 1970-01-01 00:00.
  static constexpr int64_t kUnixEpochTicks = 621355968000000000;
  static constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;

  int64_t Ticks = 0;
  RecordDateTimeKind Kind = RecordDateTimeKind::Unspecified;

  // Returns the current instant with the local kind.
  static RecordDateTime Now();
  // Returns the instant `unixMS` milliseconds after 1970-01-01 00:00 UTC.
  static constexpr RecordDateTime FromUnixMS(int64_t unixMS, RecordDateTimeKind kind) noexcept {
    return {unixMS * kTicksPerMillisecond + kUnixEpochTicks, kind};
  }

  // Returns the 64-bit record form.
  constexpr int64_t ToBinary() const noexcept {
    uint64_t bits = static_cast<uint64_t>(Ticks) & kTicksMask;
    if (Kind == RecordDateTimeKind::Utc) bits |= uint64_t{1} << 62;
    if (Kind == RecordDateTimeKind::Local) bits |= uint64_t{1} << 63;
    return static_cast<int64_t>(bits);
  }
  // Reads the 64-bit record form. Both kind bits set reads as local.
  static constexpr RecordDateTime FromBinary(int64_t value) noexcept {
    const auto bits = static_cast<uint64_t>(value);
    RecordDateTimeKind kind = RecordDateTimeKind::Unspecified;
    if ((bits >> 63) != 0) {
      kind = RecordDateTimeKind::Local;
    } else if (((bits >> 62) & 1) != 0) {
      kind = RecordDateTimeKind::Utc;
    }
    return {static_cast<int64_t>(bits & kTicksMask), kind};
  }

  friend constexpr bool operator==(const RecordDateTime&, const RecordDateTime&) = default;
};

}  // namespace CommonAIClient
