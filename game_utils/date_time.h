#pragma once

// DateTime and TimeSpan: the calendar values of the client's date and
// duration texts.
//
// Both count 100-nanosecond ticks. A DateTime is a clock reading on the
// proleptic Gregorian calendar from 0001-01-01 00:00 to 9999-12-31
// 23:59:59.9999999 plus a kind (UTC, local or unspecified). The kind says
// how to convert, nothing more:
// - differences, comparisons and equality use the clock readings alone,
//   whatever the kinds;
// - ToLocalTime applies the device zone's rules (Platform::Engine::
//   TimeZone) at the instant and reads an unspecified kind as UTC;
//   ToUniversalTime reads an unspecified kind as local;
// - adding days, months or milliseconds keeps the kind.
// A TimeSpan is a signed duration; its totals are fractional, its
// components (days, hours of the day, minutes of the hour, ...) whole
// numbers cut toward zero.
//
// Texts are written and read in the invariant culture (see
// platform/engine/wall_clock.h).
//
// Failure: a result outside the calendar's range throws
// CommonLang::ArgumentOutOfRangeException; a text that does not parse
// throws CommonLang::FormatException (CommonLang::ArgumentNullException for
// a null text).
// Threading: values; Now, Today and UtcNow read the process-wide wall
// clock and zone, safe from any thread.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/lang/str.h"

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek : int32_t {
  Sunday = 0,
  Monday = 1,
  Tuesday = 2,
  Wednesday = 3,
  Thursday = 4,
  Friday = 5,
  Saturday = 6,
};

class TimeSpan {
 public:
  static constexpr int64_t TicksPerMillisecond = 10000;
  static constexpr int64_t TicksPerSecond = TicksPerMillisecond * 1000;
  static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
  static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
  static constexpr int64_t TicksPerDay = TicksPerHour * 24;

  constexpr TimeSpan() noexcept = default;
  constexpr explicit TimeSpan(int64_t ticks) noexcept : mTicks(ticks) {}
  // Throws CommonLang::ArgumentOutOfRangeException when the total does not
  // fit the tick count.
  TimeSpan(int32_t hours, int32_t minutes, int32_t seconds);
  TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds);

  // Throw CommonLang::OverflowException when the span does not fit.
  static TimeSpan FromMilliseconds(int64_t milliseconds);
  static TimeSpan FromSeconds(int64_t seconds);

  constexpr int64_t Ticks() const noexcept { return mTicks; }
  constexpr int32_t Days() const noexcept { return static_cast<int32_t>(mTicks / TicksPerDay); }
  constexpr int32_t Hours() const noexcept { return static_cast<int32_t>(mTicks / TicksPerHour % 24); }
  constexpr int32_t Minutes() const noexcept { return static_cast<int32_t>(mTicks / TicksPerMinute % 60); }
  constexpr int32_t Seconds() const noexcept { return static_cast<int32_t>(mTicks / TicksPerSecond % 60); }
  constexpr int32_t Milliseconds() const noexcept {
    return static_cast<int32_t>(mTicks / TicksPerMillisecond % 1000);
  }

  double TotalDays() const noexcept { return static_cast<double>(mTicks) / TicksPerDay; }
  double TotalHours() const noexcept { return static_cast<double>(mTicks) / TicksPerHour; }
  double TotalMinutes() const noexcept { return static_cast<double>(mTicks) / TicksPerMinute; }
  double TotalSeconds() const noexcept { return static_cast<double>(mTicks) / TicksPerSecond; }
  double TotalMilliseconds() const noexcept { return static_cast<double>(mTicks) / TicksPerMillisecond; }

  // The absolute value. Throws CommonLang::OverflowException for the most
  // negative span.
  TimeSpan Duration() const;

  // Throw CommonLang::OverflowException when the result does not fit.
  TimeSpan operator+(const TimeSpan& other) const;
  TimeSpan operator-(const TimeSpan& other) const;
  TimeSpan operator-() const;

  friend constexpr bool operator==(const TimeSpan& a, const TimeSpan& b) noexcept = default;
  friend constexpr auto operator<=>(const TimeSpan& a, const TimeSpan& b) noexcept = default;

 private:
  int64_t mTicks = 0;
};

class DateTime {
 public:
  static constexpr int64_t MinTicks = 0;
  static constexpr int64_t MaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999
  static constexpr int64_t UnixEpochTicks = 621355968000000000;

  // 0001-01-01 00:00, unspecified.
  constexpr DateTime() noexcept = default;
  // Throw CommonLang::ArgumentOutOfRangeException for a field outside its
  // range (year 1 to 9999, the month's days, hour 0 to 23, ...).
  DateTime(int32_t year, int32_t month, int32_t day, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
           DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
           int32_t millisecond, DateTimeKind kind = DateTimeKind::Unspecified);
  // Throws CommonLang::ArgumentOutOfRangeException outside MinTicks..MaxTicks.
  static DateTime FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // 1970-01-01 00:00 of the given kind.
  static constexpr DateTime UnixEpoch(DateTimeKind kind = DateTimeKind::Unspecified) noexcept {
    return DateTime(UnixEpochTicks, kind, 0);
  }

  // The instant `unixMs` (milliseconds since 1970-01-01 00:00 UTC), UTC
  // kind. Throws CommonLang::ArgumentOutOfRangeException outside the
  // calendar.
  static DateTime FromUnixMilliseconds(int64_t unixMs);

  // The wall clock now: in UTC, in device local time, and device-local
  // today at 00:00 (local kind).
  static DateTime UtcNow();
  static DateTime Now();
  static DateTime Today();

  static bool IsLeapYear(int32_t year) noexcept;
  // Throws CommonLang::ArgumentOutOfRangeException for a month outside 1 to 12.
  static int32_t DaysInMonth(int32_t year, int32_t month);
  // -1, 0 or 1 as `a`'s clock reading is earlier, equal or later.
  static int32_t Compare(const DateTime& a, const DateTime& b) noexcept;

  // The general parse, unspecified kind. Accepted, with blanks around:
  //   yyyy-M-d, yyyy/M/d, yyyy.M.d (one separator throughout), M/d/yyyy;
  //   optionally followed, after blanks or a 'T', by H:mm, H:mm:ss or
  //   H:mm:ss.f (1 to 7 fraction digits).
  // Nothing else (no names, no zone suffixes, no time alone).
  static DateTime Parse(const CommonLang::Str& text);
  // Parses `text` exactly by `pattern`, unspecified kind: "yyyy" is four
  // digits, "MM", "dd", "HH", "mm", "ss" two, "f".."fffffff" that many
  // fraction digits, "M", "d", "H", "m", "s" one or two; '/' and ':' the
  // culture's separators; quoted text and any other character must appear
  // as it stands (blanks included).
  static DateTime ParseExact(const CommonLang::Str& text, std::string_view pattern);

  constexpr int64_t Ticks() const noexcept { return mTicks; }
  constexpr DateTimeKind Kind() const noexcept { return mKind; }
  int32_t Year() const noexcept;
  int32_t Month() const noexcept;
  int32_t Day() const noexcept;
  int32_t Hour() const noexcept { return static_cast<int32_t>(mTicks / TimeSpan::TicksPerHour % 24); }
  int32_t Minute() const noexcept { return static_cast<int32_t>(mTicks / TimeSpan::TicksPerMinute % 60); }
  int32_t Second() const noexcept { return static_cast<int32_t>(mTicks / TimeSpan::TicksPerSecond % 60); }
  int32_t Millisecond() const noexcept {
    return static_cast<int32_t>(mTicks / TimeSpan::TicksPerMillisecond % 1000);
  }
  ::DayOfWeek GetDayOfWeek() const noexcept;
  // 00:00 of the same day, same kind.
  DateTime Date() const noexcept;
  TimeSpan TimeOfDay() const noexcept { return TimeSpan(mTicks % TimeSpan::TicksPerDay); }

  // Each keeps the kind and throws CommonLang::ArgumentOutOfRangeException
  // when the result leaves the calendar.
  DateTime Add(const TimeSpan& span) const;
  DateTime AddTicks(int64_t ticks) const;
  DateTime AddMilliseconds(int64_t milliseconds) const;
  DateTime AddSeconds(int64_t seconds) const;
  DateTime AddMinutes(int64_t minutes) const;
  DateTime AddHours(int64_t hours) const;
  DateTime AddDays(int64_t days) const;
  // The same day of the month `months` later (the month's last day when it
  // is shorter), same time of day.
  DateTime AddMonths(int32_t months) const;
  DateTime AddYears(int32_t years) const;

  // See the top. Throws CommonLang::ArgumentOutOfRangeException when the
  // result leaves the calendar.
  DateTime ToLocalTime() const;
  DateTime ToUniversalTime() const;
  // Unix milliseconds of the instant (the value converted to UTC first),
  // cut toward zero.
  int64_t ToUnixMilliseconds() const;

  // Writes the value by `pattern` in the invariant culture. One-letter
  // patterns are the culture's forms: "D" long date, "d" short date, "T"
  // long time, "t" short time, "G" short date and long time, "g" short
  // date and short time (an empty pattern is "G"; another single letter
  // throws CommonLang::FormatException). Longer patterns: "yyyy" the year
  // with at least four digits ("yy" two, "y" one or two), "MM" two-digit
  // month ("M" one or two, "MMM" abbreviated name, "MMMM" full name), "dd"
  // two-digit day ("d", "ddd" abbreviated day name, "dddd" full name), "HH"
  // hour 00 to 23 ("H"), "mm" minute ("m"), "ss" second ("s"), "f" to
  // "fffffff" fraction digits; '/' and ':' the culture's separators; text
  // in quotes and a character after '\' as they stand; every other
  // character, digits included, stands for itself.
  std::string ToString(std::string_view pattern) const;

  friend TimeSpan operator-(const DateTime& a, const DateTime& b) noexcept {
    return TimeSpan(a.mTicks - b.mTicks);
  }
  DateTime operator+(const TimeSpan& span) const { return Add(span); }
  DateTime operator-(const TimeSpan& span) const;
  friend constexpr bool operator==(const DateTime& a, const DateTime& b) noexcept {
    return a.mTicks == b.mTicks;
  }
  friend constexpr std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) noexcept {
    return a.mTicks <=> b.mTicks;
  }

 private:
  constexpr DateTime(int64_t ticks, DateTimeKind kind, int) noexcept : mTicks(ticks), mKind(kind) {}

  int64_t mTicks = 0;
  DateTimeKind mKind = DateTimeKind::Unspecified;
};
