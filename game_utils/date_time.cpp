/*
 * Implements calendar and duration arithmetic on a single tick count. Constructors check the
 * fields and turn them into a day number and then ticks; Year, Month and Day run the reverse
 * conversion on each call. Shifts by a fixed unit go through DateTimeAddScaled, while AddMonths
 * takes the date apart and rebuilds it. A DateTime stays within MinTicks to MaxTicks, and since
 * the private constructor checks nothing, a new caller must pass it ticks already known to be in
 * range. Zone conversions shift the reading by an offset and change the kind.
 */
#include "game_utils/date_time.h"

#include <algorithm>
#include <limits>

#include "base/lang/exceptions.h"
#include "platform/engine/wall_clock.h"

namespace {

constexpr int64_t kDaysTo1970 = 719162;  // 0001-01-01 to 1970-01-01
// Largest whole number of milliseconds, 922337203685477, whose tick count fits int64; testing
// against it first keeps the later multiplication from overflowing.
constexpr int64_t kMaxSpanMilliseconds = std::numeric_limits<int64_t>::max() / TimeSpan::TicksPerMillisecond;
constexpr const char* kDateTimeUnrepresentable =
    "The added or subtracted value results in an un-representable DateTime.";
constexpr const char* kDateTimeBadDate =
    "Year, Month, and Day parameters describe an un-representable DateTime.";
constexpr const char* kDateTimeBadTime =
    "Hour, Minute, and Second parameters describe an un-representable DateTime.";
constexpr const char* kTimeSpanTooLong = "TimeSpan overflowed because the duration is too long.";

// Rounds toward negative infinity, where C++ division cuts toward zero: -1 / 400 gives 0, but this
// gives -1. Moments before an epoch need that to land in the right period. The divisor must not be
// zero.
constexpr int64_t DateTimeFloorDiv(int64_t a, int64_t b) noexcept {
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
constexpr int64_t DateTimeDaysFromCivil(int64_t y, int64_t m, int64_t d) noexcept {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last. For 2024-02-29, y is 2023, yoe 23, doy 365 and doe 8765, which gives day 19782.
  y -= m <= 2 ? 1 : 0;
  // The calendar repeats every 400 years, or 146097 days, so the rest only handles a year of 0 to
  // 399 within one such era.
  const int64_t era = DateTimeFloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct DateTimeCivil {
  int32_t year;
  int32_t month;
  int32_t day;
};

// Inverse of DateTimeDaysFromCivil, with the same eras and March-based years; a change to one must
// be matched in the other.
constexpr DateTimeCivil DateTimeCivilFromDays(int64_t z) noexcept {
  z += 719468;
  const int64_t era = DateTimeFloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  // Takes out the leap days passed so far so that dividing by 365 gives the year. On an era's last
  // day, 146096, this is (146096 - 100 + 4 - 1) / 365 = 399; a bare division would give 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month counted from March as 0. Day 365 of the year gives mp 11 and d = 365 - 337 + 1 = 29,
  // that is February 29.
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int32_t>(yoe + era * 400 + (m <= 2 ? 1 : 0)), static_cast<int32_t>(m),
          static_cast<int32_t>(d)};
}

// Plain division is enough here, as the ticks of a DateTime are never negative.
DateTimeCivil DateTimeCivilOf(int64_t ticks) noexcept {
  return DateTimeCivilFromDays(ticks / TimeSpan::TicksPerDay - kDaysTo1970);
}

int64_t DateTimeDateTicks(int32_t year, int32_t month, int32_t day) {
  // The month is tested before DaysInMonth is called, which would otherwise throw its own error
  // about the month alone.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DateTime::DaysInMonth(year, month))
    throw CommonLang::ArgumentOutOfRangeException("", kDateTimeBadDate);
  // 1970-01-01 is day 0 here, so it yields 719162 days of ticks, exactly UnixEpochTicks.
  return (DateTimeDaysFromCivil(year, month, day) + kDaysTo1970) * TimeSpan::TicksPerDay;
}

// The result is less than one day, so adding it to a valid date's ticks cannot pass MaxTicks. A
// second of 60 is refused.
int64_t DateTimeTimeTicks(int32_t hour, int32_t minute, int32_t second, int32_t millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    throw CommonLang::ArgumentOutOfRangeException("", kDateTimeBadTime);
  if (millisecond < 0 || millisecond > 999) throw CommonLang::ArgumentOutOfRangeException("millisecond");
  return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
         second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

int64_t DateTimeCheckedTicks(int64_t ticks) {
  if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks)
    throw CommonLang::ArgumentOutOfRangeException("value", kDateTimeUnrepresentable);
  return ticks;
}

// ticks + value × scale, or the out-of-range error.
int64_t DateTimeAddScaled(int64_t ticks, int64_t value, int64_t scale) {
  // Bounding the value first keeps the product within MaxTicks either way, and adding a valid tick
  // count to that still fits int64, so the final range check sees a true sum. For days the limit
  // is 3652058.
  const int64_t limit = DateTime::MaxTicks / scale;
  if (value > limit || value < -limit)
    throw CommonLang::ArgumentOutOfRangeException("value", kDateTimeUnrepresentable);
  return DateTimeCheckedTicks(ticks + value * scale);
}

}  // namespace

// --- TimeSpan ---

TimeSpan::TimeSpan(int32_t hours, int32_t minutes, int32_t seconds)
    : TimeSpan(0, hours, minutes, seconds, 0) {}

// The parts have no ranges of their own and may be negative; only the total counts. 90 minutes
// become 54000000000 ticks, read back as 1 hour and 30 minutes.
TimeSpan::TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds,
                   int32_t milliseconds) {
  // int32 parts cannot overflow int64 milliseconds; the ticks can.
  const int64_t totalMs =
      (int64_t{days} * 86400 + int64_t{hours} * 3600 + int64_t{minutes} * 60 + seconds) * 1000 +
      milliseconds;
  if (totalMs > kMaxSpanMilliseconds || totalMs < -kMaxSpanMilliseconds)
    throw CommonLang::ArgumentOutOfRangeException("", kTimeSpanTooLong);
  mTicks = totalMs * TicksPerMillisecond;
}

TimeSpan TimeSpan::FromMilliseconds(int64_t milliseconds) {
  if (milliseconds > kMaxSpanMilliseconds || milliseconds < -kMaxSpanMilliseconds)
    throw CommonLang::OverflowException(kTimeSpanTooLong);
  return TimeSpan(milliseconds * TicksPerMillisecond);
}

TimeSpan TimeSpan::FromSeconds(int64_t seconds) {
  // Divides the limit instead of multiplying the argument, so the test itself cannot overflow.
  if (seconds > kMaxSpanMilliseconds / 1000 || seconds < -kMaxSpanMilliseconds / 1000)
    throw CommonLang::OverflowException(kTimeSpanTooLong);
  return TimeSpan(seconds * TicksPerSecond);
}

TimeSpan TimeSpan::Duration() const {
  // The lowest int64 has no positive counterpart, so negating it would overflow.
  if (mTicks == std::numeric_limits<int64_t>::min())
    throw CommonLang::OverflowException("The duration cannot be returned for TimeSpan.MinValue because the absolute value of TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
  return TimeSpan(mTicks < 0 ? -mTicks : mTicks);
}

TimeSpan TimeSpan::operator+(const TimeSpan& other) const {
  int64_t sum = 0;
  // Signed overflow is undefined in C++, so it must be detected during the addition, not from the
  // sum afterwards.
  if (__builtin_add_overflow(mTicks, other.mTicks, &sum)) throw CommonLang::OverflowException(kTimeSpanTooLong);
  return TimeSpan(sum);
}

TimeSpan TimeSpan::operator-(const TimeSpan& other) const {
  int64_t diff = 0;
  if (__builtin_sub_overflow(mTicks, other.mTicks, &diff)) throw CommonLang::OverflowException(kTimeSpanTooLong);
  return TimeSpan(diff);
}

TimeSpan TimeSpan::operator-() const {
  if (mTicks == std::numeric_limits<int64_t>::min())
    throw CommonLang::OverflowException("Negating the minimum value of a twos complement number is invalid.");
  return TimeSpan(-mTicks);
}

// --- DateTime ---

DateTime::DateTime(int32_t year, int32_t month, int32_t day, DateTimeKind kind)
    : mTicks(DateTimeDateTicks(year, month, day)), mKind(kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                   int32_t second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                   int32_t second, int32_t millisecond, DateTimeKind kind)
    : mTicks(DateTimeDateTicks(year, month, day) + DateTimeTimeTicks(hour, minute, second, millisecond)),
      mKind(kind) {}

DateTime DateTime::FromTicks(int64_t ticks, DateTimeKind kind) {
  if (ticks < MinTicks || ticks > MaxTicks) throw CommonLang::ArgumentOutOfRangeException("ticks");
  return DateTime(ticks, kind, 0);
}

// Negative values give moments before 1970; the shared helper does the range check.
DateTime DateTime::FromUnixMilliseconds(int64_t unixMs) {
  return DateTime(DateTimeAddScaled(UnixEpochTicks, unixMs, TimeSpan::TicksPerMillisecond), DateTimeKind::Utc, 0);
}

DateTime DateTime::UtcNow() { return FromUnixMilliseconds(Platform::Engine::WallClock::UtcNowMs()); }

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

// Cuts to midnight after the local conversion, so at 23:30 UTC with an offset of one hour ahead
// the result is already the next day.
DateTime DateTime::Today() { return Now().Date(); }

bool DateTime::IsLeapYear(int32_t year) noexcept {
  // Century years are leap only when divisible by 400: 2000 is, 1900 is not.
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int32_t DateTime::DaysInMonth(int32_t year, int32_t month) {
  static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) throw CommonLang::ArgumentOutOfRangeException("month");
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int32_t DateTime::Compare(const DateTime& a, const DateTime& b) noexcept {
  return a.mTicks < b.mTicks ? -1 : (a.mTicks > b.mTicks ? 1 : 0);
}

int32_t DateTime::Year() const noexcept { return DateTimeCivilOf(mTicks).year; }
int32_t DateTime::Month() const noexcept { return DateTimeCivilOf(mTicks).month; }
int32_t DateTime::Day() const noexcept { return DateTimeCivilOf(mTicks).day; }

DayOfWeek DateTime::GetDayOfWeek() const noexcept {
  // 0001-01-01 was a Monday.
  return static_cast<::DayOfWeek>((mTicks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const noexcept {
  return DateTime(mTicks - mTicks % TimeSpan::TicksPerDay, mKind, 0);
}

DateTime DateTime::Add(const TimeSpan& span) const { return AddTicks(span.Ticks()); }

// A scale of 1 still brings the bound on the argument, so even an extreme tick count is rejected
// before the addition.
DateTime DateTime::AddTicks(int64_t ticks) const {
  return DateTime(DateTimeAddScaled(mTicks, ticks, 1), mKind, 0);
}

DateTime DateTime::AddMilliseconds(int64_t milliseconds) const {
  return DateTime(DateTimeAddScaled(mTicks, milliseconds, TimeSpan::TicksPerMillisecond), mKind, 0);
}

DateTime DateTime::AddSeconds(int64_t seconds) const {
  return DateTime(DateTimeAddScaled(mTicks, seconds, TimeSpan::TicksPerSecond), mKind, 0);
}

DateTime DateTime::AddMinutes(int64_t minutes) const {
  return DateTime(DateTimeAddScaled(mTicks, minutes, TimeSpan::TicksPerMinute), mKind, 0);
}

DateTime DateTime::AddHours(int64_t hours) const {
  return DateTime(DateTimeAddScaled(mTicks, hours, TimeSpan::TicksPerHour), mKind, 0);
}

// A day is always 24 hours on the clock reading; no zone offset is consulted, even for the local
// kind.
DateTime DateTime::AddDays(int64_t days) const {
  return DateTime(DateTimeAddScaled(mTicks, days, TimeSpan::TicksPerDay), mKind, 0);
}

DateTime DateTime::AddMonths(int32_t months) const {
  if (months < -120000 || months > 120000)
    throw CommonLang::ArgumentOutOfRangeException("months", kDateTimeBadDate);
  const DateTimeCivil c = DateTimeCivilOf(mTicks);
  // Counts months from year 0 so that year carries fall out of the division. 2024-01-31 plus one
  // month is index 24289, giving year 2024, month 2, and the day is cut from 31 to 29.
  const int64_t index = int64_t{c.year} * 12 + (c.month - 1) + months;
  const int64_t year = DateTimeFloorDiv(index, 12);
  const int32_t month = static_cast<int32_t>(index - year * 12) + 1;
  if (year < 1 || year > 9999) throw CommonLang::ArgumentOutOfRangeException("months", kDateTimeBadDate);
  const int32_t y = static_cast<int32_t>(year);
  const int32_t day = std::min(c.day, DaysInMonth(y, month));
  // The date is rebuilt from midnight, so the time of day has to be added back.
  return DateTime(DateTimeDateTicks(y, month, day) + mTicks % TimeSpan::TicksPerDay, mKind, 0);
}

DateTime DateTime::AddYears(int32_t years) const {
  // Keeps years * 12 from overflowing and matches the limit of 120000 in AddMonths. February 29
  // plus one year becomes February 28.
  if (years < -10000 || years > 10000) throw CommonLang::ArgumentOutOfRangeException("years");
  return AddMonths(years * 12);
}

DateTime DateTime::operator-(const TimeSpan& span) const {
  if (span.Ticks() == std::numeric_limits<int64_t>::min())
    throw CommonLang::ArgumentOutOfRangeException("value", kDateTimeUnrepresentable);
  return AddTicks(-span.Ticks());
}

DateTime DateTime::ToLocalTime() const {
  if (mKind == DateTimeKind::Local) return *this;
  // Floors to the second that contains the instant: half a second before 1970 is second -1, where
  // plain division would give 0.
  const int64_t unixSeconds = DateTimeFloorDiv(mTicks - UnixEpochTicks, TimeSpan::TicksPerSecond);
  const int32_t offset = Platform::Engine::TimeZone::OffsetAt(unixSeconds).utcOffsetSeconds;
  return DateTime(DateTimeAddScaled(mTicks, offset, TimeSpan::TicksPerSecond), DateTimeKind::Local, 0);
}

DateTime DateTime::ToUniversalTime() const {
  if (mKind == DateTimeKind::Utc) return *this;
  const int64_t localSeconds = DateTimeFloorDiv(mTicks - UnixEpochTicks, TimeSpan::TicksPerSecond);
  // The reading is still local time here, so the offset is looked up by local seconds, not by UTC
  // as in ToLocalTime. It is then subtracted: 12:00 at offset 7200 becomes 10:00.
  const int32_t offset = Platform::Engine::TimeZone::OffsetOfLocal(localSeconds).utcOffsetSeconds;
  return DateTime(DateTimeAddScaled(mTicks, -int64_t{offset}, TimeSpan::TicksPerSecond), DateTimeKind::Utc, 0);
}

int64_t DateTime::ToUnixMilliseconds() const {
  // An unspecified kind is converted as local, so the same reading can give different numbers on
  // devices in different zones.
  return (ToUniversalTime().mTicks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
}
