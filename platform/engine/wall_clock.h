#pragma once

// WallClock: the device's own clock, in Unix milliseconds. TimeZone: the
// device's time zone. InvariantCulture: the one culture every date text is
// written and read in.
//
// The wall clock reads the real system clock by default. Tests and the
// `tolvane clock` command pin it to a fixed instant or move it by an
// offset; both are process-wide. Unlike CommonLang::Clock (monotonic, for
// timers) this clock follows every change of the device clock, as the
// device's own would.
//
// The time zone is a POSIX TZ rule ("CST-8", "EST5EDT,M3.2.0,M11.1.0"):
// this toolchain has no zone database, so the rules are applied by the C
// library (localtime_r) under TZ. Setting it changes the TZ
// environment variable of the whole process (setenv + tzset), under a lock
// that every conversion here also takes; other code in the process that
// reads local time (localtime_r) sees the new zone. Set it while no other
// thread is starting up the C library's time zone (in practice: at start or
// in a test's set-up), and call Reset to go back to the process's own zone.
//
// Threading: every member is safe from any thread. A reader of UtcNowMs
// meets the clock setting before or after a concurrent change, never a mix.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::Engine {

// The culture of every date text and parse: the invariant one, whatever the
// device's language. Month and day names are English; the date separator
// ('/' in a pattern) is "/", the time separator (':') is ":"; the long date
// ("D") is "dddd, dd MMMM yyyy" (Tuesday, 05 March 2024), the short date
// ("d") "MM/dd/yyyy", the long time ("T") "HH:mm:ss", the short time ("t")
// "HH:mm"; truth values read "True" and "False". Digits are ASCII 0-9 and
// blanks are ASCII white space.
struct InvariantCulture {
  static constexpr std::array<std::string_view, 12> kMonthNames = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  static constexpr std::array<std::string_view, 12> kAbbreviatedMonthNames = {
      "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Sunday first, as day-of-week numbers run (Sunday 0 ... Saturday 6).
  static constexpr std::array<std::string_view, 7> kDayNames = {
      "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static constexpr std::array<std::string_view, 7> kAbbreviatedDayNames = {
      "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr std::string_view kDateSeparator = "/";
  static constexpr std::string_view kTimeSeparator = ":";
  static constexpr std::string_view kLongDatePattern = "dddd, dd MMMM yyyy";
  static constexpr std::string_view kShortDatePattern = "MM/dd/yyyy";
  static constexpr std::string_view kLongTimePattern = "HH:mm:ss";
  static constexpr std::string_view kShortTimePattern = "HH:mm";
  static constexpr std::string_view kTrueString = "True";
  static constexpr std::string_view kFalseString = "False";
};

class WallClock {
 public:
  WallClock() = delete;

  // Returns the device's Unix milliseconds: the fixed instant while one is
  // set, else the real clock plus the offset.
  static int64_t UtcNowMs() noexcept;
  // Returns the real system clock, untouched by any setting.
  static int64_t RealUtcNowMs() noexcept;

  // Pins the clock to `unixMs` until the next setting.
  static void SetFixed(int64_t unixMs) noexcept;
  // Lets the clock run again, `offsetMs` ahead of (negative: behind) the
  // real clock.
  static void SetOffset(int64_t offsetMs) noexcept;
  // Moves the clock by `ms`: a fixed instant moves, a running clock's
  // offset grows. Not atomic against a concurrent setting of another kind.
  static void Advance(int64_t ms) noexcept;
  // Back to the real clock (no offset).
  static void UseReal() noexcept;

  // Returns true iff a fixed instant is set.
  static bool IsFixed() noexcept;
  // Returns the offset of a running clock (0 while fixed or real).
  static int64_t OffsetMs() noexcept;
};

// The zone's offset at an instant.
struct ZoneOffset {
  int32_t utcOffsetSeconds = 0;  // east of UTC is positive (+28800 at UTC+8)
  bool isDaylightSaving = false;
};

class TimeZone {
 public:
  TimeZone() = delete;

  // Makes `posixTz` the process's zone (see the top). Accepts only a POSIX
  // rule: a name of three or more letters (or <...> holding letters,
  // digits, '+' and '-'), an offset west of UTC as [+-]hh[:mm[:ss]], and
  // optionally a daylight-saving name, its offset (one hour less by
  // default) and ",start[/time],end[/time]" with each date Jn, n or
  // Mm.w.d. Throws CommonLang::ArgumentException for anything else
  // (zone-file names such as ":Asia/Shanghai" included), leaving the zone
  // as it was.
  static void Set(std::string_view posixTz);
  // Goes back to the zone the process started with (its own TZ, or none).
  static void Reset();
  // Returns the rule set by Set, or empty while the process's own zone is
  // in force.
  static std::string Current();
  // Returns true iff `posixTz` would be accepted by Set.
  static bool IsValidRule(std::string_view posixTz) noexcept;

  // Returns the offset in force at `unixSeconds`. Throws
  // CommonLang::ArgumentOutOfRangeException for an instant the C library
  // cannot convert (far outside the years 1 to 9999).
  static ZoneOffset OffsetAt(int64_t unixSeconds);
  // Returns the offset that turns the local clock reading `localSeconds`
  // (seconds since 1970-01-01 00:00 on the local calendar) into its
  // instant: the one offset that fits; in a repeated hour (the change back
  // from daylight saving) the standard-time offset, the later instant; in a
  // skipped hour (the change to daylight saving) the offset before the
  // change, so 02:30 on a spring-forward day reads as 03:30 summer time.
  static ZoneOffset OffsetOfLocal(int64_t localSeconds);

  // Returns the local clock reading of `unixSeconds`.
  static int64_t ToLocalSeconds(int64_t unixSeconds) {
    return unixSeconds + OffsetAt(unixSeconds).utcOffsetSeconds;
  }
  // Returns the instant of the local clock reading (see OffsetOfLocal).
  static int64_t ToUtcSeconds(int64_t localSeconds) {
    return localSeconds - OffsetOfLocal(localSeconds).utcOffsetSeconds;
  }
};

}  // namespace Platform::Engine
