#pragma once

// The local date and time as a millisecond count.
//
// The reading follows changes of the device clock and of daylight-saving
// time, so the difference of two readings may jump; timers step from a
// Clock instead (see clock.h).

#include <cstdint>

namespace CommonLang {

// Milliseconds from 0001-01-01 00:00 to 1970-01-01 00:00.
inline constexpr int64_t kUnixEpochDateTimeMS = 62135596800000;

// Returns the local date and time now, as milliseconds since 0001-01-01
// 00:00 local time (rounded towards zero). Thread-safe.
int64_t CurrentTimeMS();

// Returns the local date-time milliseconds for `unixMS` (milliseconds since
// 1970-01-01 00:00 UTC) in a zone `utcOffsetSeconds` east of UTC.
constexpr int64_t LocalDateTimeMS(int64_t unixMS, int64_t utcOffsetSeconds) noexcept {
  return unixMS + utcOffsetSeconds * 1000 + kUnixEpochDateTimeMS;
}

}  // namespace CommonLang
