/*
 * Converts between Unix stamps, date-time values and display texts, and derives a server clock
 * from the device clock. The server clock is one atomic offset: setting it stores server minus
 * device time, and reads add it to the current device time. Stamps in seconds become UTC values
 * that are shifted to local time when a text needs it, while stamps in milliseconds are added to a
 * local epoch and are local at once, so the two kinds of value must not be mixed. ToUnixStamp
 * subtracts that same local epoch and therefore expects local input. Relative-time texts measure
 * against the device clock, not the server clock.
 */
#include "game_utils/time_helper.h"

#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "base/binding/dyn.h"
#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "game_utils/format_tools.h"
#include "game_utils/fun.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "platform/engine/runtime.h"
#include "platform/engine/wall_clock.h"

namespace {

// Marks "no offset stored". Zero cannot do this job, because it is a valid offset when both clocks
// agree.
constexpr int64_t kServerClockUnset = std::numeric_limits<int64_t>::min();
// Server minus device Unix time. One value, so a reader on the socket
// thread can never meet half of a set.
std::atomic<int64_t> gServerClockOffset{kServerClockUnset};

constexpr int32_t kTextElapsedMinutes = 910030221;
constexpr int32_t kTextElapsedHours = 910030231;
constexpr int32_t kTextElapsedDays = 910030241;
constexpr int32_t kTextJustOffline = 910811121;
constexpr int32_t kTextChatYesterday = 910310221;
constexpr int32_t kTextMonday = 910030321;  // then Tuesday ... Sunday

// The epoch in epoch-offset local time (1970-01-01 08:00 at UTC+8).
DateTime TimeHelperLocalEpoch() { return TimeHelper::FirstDataTime.ToLocalTime(); }

// The device-clock moment of a Unix ms stamp, unspecified kind.
DateTime TimeHelperMoment(int64_t milliseconds) {
  return TimeHelper::FirstDataTime.AddMilliseconds(milliseconds);
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3 with a difference
// of 0.5, so it gives -2.
double TimeHelperRoundHalfEven(double value) {
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff < 0.5) return floor;
  if (diff > 0.5) return floor + 1;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

// "{0:00}:{1:00}...": each part with at least two digits, the sign before
// them.
std::string TimeHelperJoin00(std::initializer_list<int64_t> parts) {
  std::string out;
  for (int64_t value : parts) {
    // An empty result means this is the first part, since each part adds at least one digit. For
    // example {-5, 7} gives "-05:07".
    if (!out.empty()) out += ':';
    if (value < 0) {
      out += '-';
      value = -value;
    }
    if (value < 10) out += '0';
    out += std::to_string(value);
  }
  return out;
}

// The total rounded down as the single-precision value the texts use.
int64_t TimeHelperFloorSingle(double total) {
  // The narrowing to float comes before the floor, so a total just below a whole number may
  // already have become that number. Near 24 neighbouring floats lie about 0.000002 apart, so
  // 23.9999997 hours turns into 24 and the floor keeps it.
  return CommonLang::SaturateCast<int32_t>(std::floor(static_cast<float>(total)));
}

std::string TimeHelperFill(int32_t id, CommonLang::Dyn value) {
  const std::array<CommonLang::Dyn, 1> values{std::move(value)};
  return FormatTools::FormatStringMore(ConfigToolsHooks::GetLanguageValue(id).view(), values);
}

// isspace is undefined for negative values other than EOF, and bytes of non-ASCII text can be
// negative as plain char, hence the cast.
bool TimeHelperIsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Returns a view into the caller's text, which must outlive the result.
std::string_view TimeHelperTrim(std::string_view text) {
  while (!text.empty() && TimeHelperIsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && TimeHelperIsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A signed 64-bit integer text: blanks, an optional sign, digits, blanks.
int64_t TimeHelperParseInt64(std::string_view text) {
  text = TimeHelperTrim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Catches blank text and a lone sign. A blank between the sign and the digits fails in the loop
  // below instead.
  if (text.empty()) throw CommonLang::FormatException();
  uint64_t magnitude = 0;
  // The negative range reaches one further than the positive one, so the sign must be known before
  // the digits are read.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  bool overflow = false;
  for (char c : text) {
    if (c < '0' || c > '9') throw CommonLang::FormatException();
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests whether magnitude * 10 + digit would pass the limit without computing it. With the
    // positive limit 9223372036854775807 and magnitude 922337203685477580, a 7 still fits, but an
    // 8 lowers the bound to 922337203685477579 and sets the flag. The flag stays set whatever
    // digits follow.
    if (magnitude > (limit - digit) / 10) overflow = true;  // keep reading: a bad digit is a format error
    else magnitude = magnitude * 10 + digit;
  }
  if (overflow) throw CommonLang::OverflowException("Value was either too large or too small for an Int64.");
  // Negating while still unsigned lets a magnitude of 2^63 become the smallest int64_t, which has
  // no positive counterpart to negate.
  return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

// Unix seconds as a device-local text.
std::string TimeHelperDeviceText(int64_t seconds, std::string_view pattern) {
  return TimeHelper::GetDateTimeBySeconds(seconds).ToLocalTime().ToString(pattern);
}

// The distance of a Unix ms moment from the device's now.
TimeSpan TimeHelperDistance(int64_t milliseconds) {
  // Duration drops the sign, so a moment five minutes ahead is as distant as one five minutes ago.
  // This keeps the elapsed texts from seeing a negative span when the clocks disagree.
  return (DateTime::UtcNow() - TimeHelperMoment(milliseconds)).Duration();
}

// The exact 14-digit stamp, or 0 for no text or "0"; `log` writes the
// script's check line before reading.
int64_t TimeHelperReadDigitsStamp(const CommonLang::Str& timeStr, bool log) {
  // Blanks are trimmed only for the zero test; any other text goes to the exact parse as it came.
  if (timeStr.IsNullOrEmpty() || TimeHelperTrim(timeStr.view()) == "0") return 0;
  if (log) Fun::OutputLog(1, "Check Time To Long : " + timeStr.str());
  // The digits are read as device-local time, because ToUnixStamp counts from the local epoch.
  return TimeHelper::ToUnixStamp(DateTime::ParseExact(timeStr, "yyyyMMddHHmmss"));
}

// Compares calendar fields without converting either side, so both values must already be on the
// same calendar, local or UTC.
bool TimeHelperSameDate(const DateTime& a, const DateTime& b) {
  return a.Year() == b.Year() && a.Month() == b.Month() && a.Day() == b.Day();
}

void TimeHelperStoreOffset(int64_t offset) {
  // An offset equal to the marker would read back as "not set", so it is refused before the store.
  if (offset == kServerClockUnset)
    throw CommonLang::ArgumentOutOfRangeException("serverTime", "The server clock offset cannot be stored.");
  gServerClockOffset.store(offset);
}

}  // namespace

// --- server clock and Unix time ---

void TimeHelper::SetServerTime(int64_t serverTime) {
  // Two-field form: server (T − 100) and device L0 at the set; ServerTime
  // = (T − 100) + now − L0. The offset form gives the same reading.
  const int64_t deviceAtSet = NowUnixStamp();
  // With T = 10100 and a device clock of 9000 the stored offset is 1000; once the device reads
  // 9500, ServerTime gives 10500.
  TimeHelperStoreOffset(CommonLang::WrapSub(CommonLang::WrapSub(serverTime, int64_t{100}), deviceAtSet));
}

// Takes the offset as given, without the 100 ms reduction that SetServerTime applies.
void TimeHelper::SetServerTimeOffset(int64_t offsetMs) { TimeHelperStoreOffset(offsetMs); }

int64_t TimeHelper::ServerTime() noexcept {
  // Loaded once, so the test and the addition use the same value even if another thread sets or
  // clears the offset in between.
  const int64_t offset = gServerClockOffset.load();
  // NowUnixStamp of a millisecond clock is the clock's reading; read it
  // directly so the socket thread's read cannot throw.
  const int64_t now = Platform::Engine::WallClock::UtcNowMs();
  return offset == kServerClockUnset ? now : CommonLang::WrapAdd(now, offset);
}

// Stores the marker directly, since TimeHelperStoreOffset throws for exactly this value.
void TimeHelper::ClearServerTime() noexcept { gServerClockOffset.store(kServerClockUnset); }

bool TimeHelper::IsServerTimeSet() noexcept { return gServerClockOffset.load() != kServerClockUnset; }

int64_t TimeHelper::ServerTimeOffset() noexcept {
  const int64_t offset = gServerClockOffset.load();
  // Zero stands for both "not set" and clocks that agree; IsServerTimeSet tells them apart.
  return offset == kServerClockUnset ? 0 : offset;
}

int64_t TimeHelper::NowUnixStamp() { return CurrentTimeStamp(true); }

int64_t TimeHelper::CurrentTimeStamp(bool isMinseconds) {
  const TimeSpan span = DateTime::UtcNow() - FirstDataTime;
  const double total = isMinseconds ? span.TotalMilliseconds() : span.TotalSeconds();
  // Rounds to the nearest unit instead of cutting off: 1.6 seconds after the epoch gives 2 in
  // seconds mode, whereas ToUts would give 1.
  return CommonLang::SaturateCast<int64_t>(TimeHelperRoundHalfEven(total));
}

void TimeHelper::SetNowRunMS() {
  const Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  // Without a running engine the time counts as 0. The stored value is a sample that stays
  // unchanged until the next call.
  const float seconds = runtime != nullptr ? runtime->UnscaledTime() : 0.0f;
  const float ms = seconds * 1000.0f;
  nowRunTimeMS = CommonLang::SaturateCast<int64_t>(ms);
}

// --- Unix stamps and date-time values ---

DateTime TimeHelper::GetDateTimeBySeconds(int64_t seconds) {
  // The UTC kind matters: callers that want device time rely on ToLocalTime to shift this value.
  return DateTime::UnixEpoch(DateTimeKind::Utc).AddSeconds(seconds);
}

DateTime TimeHelper::GetDateTimeByMilliseconds(int64_t milliseconds) {
  // The result is already local, so stamp 0 reads 08:00 at UTC+8 and needs no ToLocalTime. The
  // zone offset is the one in force at the epoch, for every stamp.
  return TimeHelperLocalEpoch().AddMilliseconds(milliseconds);
}

int64_t TimeHelper::ToUnixStamp(const DateTime& time) {
  // Undoes GetDateTimeByMilliseconds by subtracting the same epoch. At UTC+8, 09:00 on 1970-01-01
  // gives 3600000. The integer division drops parts of a millisecond, towards zero.
  return (time - TimeHelperLocalEpoch()).Ticks() / TimeSpan::TicksPerMillisecond;
}

int64_t TimeHelper::ToUnixStampLong(const DateTime& time) { return ToUnixStamp(time); }

int64_t TimeHelper::ToUts(const DateTime& dateTime) {
  // Unlike ToUnixStamp, this converts to UTC first and counts from the UTC epoch, in whole
  // seconds.
  return (dateTime.ToUniversalTime() - FirstDataTime).Ticks() / TimeSpan::TicksPerSecond;
}

int64_t TimeHelper::GetTimeByStr(const CommonLang::Str& time) { return ToUnixStamp(DateTime::Parse(time)); }

int64_t TimeHelper::ConvertStringDateTimeInt(const CommonLang::Str& timeStr) {
  return TimeHelperReadDigitsStamp(timeStr, false);
}

int64_t TimeHelper::ConvertStringDateTimeInt_Lua(const CommonLang::Str& timeStr) {
  return TimeHelperReadDigitsStamp(timeStr, true);
}

DateTime TimeHelper::StampToDateTime(const CommonLang::Str& timeStamp) {
  // Seven added zeros turn seconds into 100 ns ticks: "1" becomes 10000000, one second. Empty text
  // becomes zero and yields the epoch. A trailing blank ends up between the digits and is a format
  // error, and values above 922337203685 overflow.
  const int64_t ticks = TimeHelperParseInt64(timeStamp.str() + "0000000");
  return TimeHelperLocalEpoch().Add(TimeSpan(ticks));
}

// --- texts of stamps and date-time values ---

std::string TimeHelper::GetDateTime(int64_t seconds) {
  return TimeHelperDeviceText(seconds, "yyyy/MM/dd HH:mm:ss");
}

std::string TimeHelper::GetDateTime_YMD(int64_t seconds) { return TimeHelperDeviceText(seconds, "yyyy/MM/dd"); }

std::string TimeHelper::GetDataTime(int64_t seconds) { return GetDateTime_YMD(seconds); }

std::string TimeHelper::GetDateTime_Y_M_D(int64_t seconds) {
  return TimeHelperDeviceText(seconds, "yyyy-MM-dd");
}

// The argument is in milliseconds here and in the next two methods, whatever its name says; it is
// the stamp to show, not the current time.
std::string TimeHelper::GetNowDateTime(int64_t seconds) {
  return GetDateTimeByMilliseconds(seconds).ToString("yyyy/MM/dd HH:mm:ss");
}

std::string TimeHelper::GetNowDateTimeToMin(int64_t seconds) {
  return GetDateTimeByMilliseconds(seconds).ToString("yyyy/MM/dd HH:mm");
}

std::string TimeHelper::GetNowDateTime_Y_M_D(int64_t seconds) {
  return GetDateTimeByMilliseconds(seconds).ToString("yyyy-MM-dd-HH-mm-ss");
}

std::string TimeHelper::GetDateTimeByMS_YMD_1(int64_t milliseconds) {
  return CheckCountry_YMD_1(GetDateTimeByMilliseconds(milliseconds));
}

std::string TimeHelper::ToTimeStringByMS_MD(int64_t milliseconds) {
  return GetDateTimeByMilliseconds(milliseconds).ToString("MM/dd");
}

std::string TimeHelper::CheckCountry_YMD_1(const DateTime& dateTime) { return dateTime.ToString("yyyy/MM/dd"); }

std::string TimeHelper::DateTimeToString_YMD(const DateTime& dateTime) {
  return dateTime.ToString("yyyy/MM/dd");
}

std::string TimeHelper::ToString_HM(const DateTime& dt) {
  return TimeHelperJoin00({dt.Hour(), dt.Minute()});
}

std::string TimeHelper::GetTimeToM_D_Str(const DateTime& dateTime) {
  // No zero padding: 7 March gives "3/7".
  return std::to_string(dateTime.Month()) + "/" + std::to_string(dateTime.Day());
}

std::string TimeHelper::GetTodaysDate_MDHM() {
  const DateTime now = DateTime::Now();  // one reading: date and time agree at midnight
  return now.ToString("MM/dd") + " " + std::to_string(now.Hour()) + ":" + std::to_string(now.Minute());
}

// Lists the given day first and then goes back: a stamp on 7 March gives "03.07", "03.06" and so
// on to "03.01". The dates follow the UTC calendar, as no local shift is applied, so steps of
// 86400 seconds move exactly one day.
std::vector<std::string> TimeHelper::GetSevenDaysToString(int64_t seconds) {
  std::vector<std::string> days;
  days.reserve(7);
  for (int64_t k = 0; k < 7; ++k)
    days.push_back(GetDateTimeBySeconds(CommonLang::WrapSub(seconds, k * 86400)).ToString("MM.dd"));
  return days;
}

// --- durations ---

std::string TimeHelper::ToString_MS(const TimeSpan& ts) {
  // Minutes are the whole total and do not wrap at 60: 75 minutes 5 seconds gives "75:05". The
  // hour texts below likewise run past 24.
  return TimeHelperJoin00({TimeHelperFloorSingle(ts.TotalMinutes()), ts.Seconds()});
}

std::string TimeHelper::ToString_HMS(const TimeSpan& ts) {
  // Single precision as the texts always had it: a span a hair under a
  // whole hour rounds up to it (86399999 ms gives 24:59:59). Kept for
  // parity with the scripts' texts.
  return TimeHelperJoin00({TimeHelperFloorSingle(ts.TotalHours()), ts.Minutes(), ts.Seconds()});
}

std::string TimeHelper::ToString_HM(const TimeSpan& ts) {
  return TimeHelperJoin00({TimeHelperFloorSingle(ts.TotalHours()), ts.Minutes()});
}

std::string TimeHelper::UnixStampToSpanTimeStr(int32_t milliseconds) {
  return ToString_HMS(TimeSpan::FromMilliseconds(milliseconds));
}

std::string TimeHelper::UnixStampToSpanTimeStr(int32_t hours, int32_t minutes, int32_t seconds) {
  return ToString_HMS(TimeSpan(hours, minutes, seconds));
}

std::string TimeHelper::UnixStampToSpanTimeStr(int32_t days, int32_t hours, int32_t minutes,
                                               int32_t seconds, int32_t milliseconds) {
  return ToString_HMS(TimeSpan(days, hours, minutes, seconds, milliseconds));
}

// --- calendar, days and weeks ---

int32_t TimeHelper::GetDaysInMonth() {
  // One reading supplies both year and month, so they cannot disagree at a month's turn.
  const DateTime now = DateTime::Now();
  return DateTime::DaysInMonth(now.Year(), now.Month());
}

DateTime TimeHelper::GetMonthFirstDay() {
  const DateTime now = DateTime::Now();
  return DateTime(now.Year(), now.Month(), 1);
}

// Going through the next month's first day avoids any month-length table: February 2024 goes from
// 1 February to 1 March and back to 29 February. The result is the midnight that begins the last
// day.
DateTime TimeHelper::GetMonthLastDay() { return GetMonthFirstDay().AddMonths(1).AddDays(-1); }

bool TimeHelper::IsToday(const DateTime& dateTime) { return TimeHelperSameDate(dateTime, DateTime::Now()); }

bool TimeHelper::IsSameDay(const DateTime& dateTime, const DateTime& checkTime) {
  return TimeHelperSameDate(dateTime, checkTime);
}

bool TimeHelper::CheckIsToday(int32_t dayCount, int64_t milliseconds) {
  // Both sides on the device's local calendar: comparing with the UTC date
  // would call a moment of this morning "not today" at UTC+8 until 08:00.
  const DateTime moment = DateTime::UnixEpoch(DateTimeKind::Utc).AddMilliseconds(milliseconds).ToLocalTime();
  // A dayCount of 0 tests for today, -1 for yesterday and 1 for tomorrow.
  return TimeHelperSameDate(moment, DateTime::Now().AddDays(dayCount));
}

int64_t TimeHelper::GetDayStartTime(const DateTime& dateTime) {
  // The zeros and colons after the date are literal, so the text names midnight of that day. The
  // result is in seconds, while GetDayStart gives milliseconds.
  const std::string text = dateTime.ToString("yyyy-MM-dd 00:00:00");
  return ToUnixStamp(DateTime::Parse(CommonLang::Str(text))) / 1000;
}

int64_t TimeHelper::GetDayStart(const DateTime& dateTime) { return ToUnixStamp(dateTime.Date()); }

int64_t TimeHelper::GetTomorrowStart() { return ToUnixStamp(DateTime::Today().AddDays(1)); }

int64_t TimeHelper::GetDayEnd(const DateTime& dateTime) {
  // The end is inclusive: the day's last millisecond, not the next midnight.
  return ToUnixStamp(dateTime.Date().AddDays(1).AddMilliseconds(-1));
}

int32_t TimeHelper::GetDiffToDay(const DateTime& dateTime, const DateTime& dateTime1) {
  // Counts both ends, so equal moments give 1 and midnight 1 March to midnight 3 March gives 3.
  // The difference is in full 24-hour spans, not in calendar dates passed.
  return (dateTime1 - dateTime).Days() + 1;
}

int32_t TimeHelper::GetTimeToWeekIndex() {
  // The weekday comes from the server clock but is read in the device's zone. Monday is 1 and
  // Sunday 7.
  const DayOfWeek day = GetDateTimeByMilliseconds(ServerTime()).GetDayOfWeek();
  return day == DayOfWeek::Sunday ? 7 : static_cast<int32_t>(day);
}

std::string TimeHelper::GetTimeToWeekStr(const DateTime& dateTime) {
  const DayOfWeek day = dateTime.GetDayOfWeek();
  // Sunday is moved to the end because the text ids run from Monday: Wednesday gives index 2 and
  // id 910030323, Sunday index 6 and id 910030327.
  const int32_t index = day == DayOfWeek::Sunday ? 6 : static_cast<int32_t>(day) - 1;
  return ConfigToolsHooks::GetLanguageValue(kTextMonday + index).str();
}

std::string TimeHelper::GetTimeToWeek(const DateTime& dateTime) {
  return GetTimeToWeekStr(dateTime) + dateTime.ToString("HH:mm");
}

// --- comparisons ---

int32_t TimeHelper::GetDateTimeCompare(const DateTime& dateTime, const DateTime& compareTime) noexcept {
  return DateTime::Compare(dateTime, compareTime);
}

int32_t TimeHelper::GetDateTimeCompareBySecond(int64_t dateTime, int64_t compareTime) {
  return GetDateTimeCompare(GetDateTimeBySeconds(dateTime), GetDateTimeBySeconds(compareTime));
}

int32_t TimeHelper::GetDateTimeCompareByMillSecond(int64_t dateTime, int64_t compareTime) {
  return GetDateTimeCompare(GetDateTimeByMilliseconds(dateTime), GetDateTimeByMilliseconds(compareTime));
}

// --- relative-time texts ---

std::string TimeHelper::GetOfflineTimeFormat(int64_t milliseconds) {
  if (milliseconds <= 0) return ConfigToolsHooks::GetLanguageValue(kTextJustOffline).str();
  // Measured on the device clock, as the labels always were.
  const TimeSpan span = TimeHelperDistance(milliseconds);
  // The check guarantees a non-empty text, since CheckOutTimeFormat returns an empty one below a
  // minute.
  if (span.TotalMinutes() >= 1) return CheckOutTimeFormat(span);
  return ConfigToolsHooks::GetLanguageValue(kTextJustOffline).str();
}

std::string TimeHelper::GetOutTimeFormat(int64_t milliseconds) {
  const TimeSpan span = TimeHelperDistance(milliseconds);
  if (span.TotalMinutes() >= 1) return CheckOutTimeFormat(span);
  // Under a minute still shows as one minute, where GetOfflineTimeFormat has a text of its own.
  return TimeHelperFill(kTextElapsedMinutes, int32_t{1});
}

std::string TimeHelper::CheckOutTimeFormat(const TimeSpan& timeSpan) {
  // Largest unit first; in another order a span of 26 hours would stop at the hour text instead of
  // the day text.
  if (timeSpan.TotalDays() >= 1)
    return TimeHelperFill(kTextElapsedDays, CommonLang::SaturateCast<int32_t>(timeSpan.TotalDays()));
  if (timeSpan.TotalHours() >= 1)
    return TimeHelperFill(kTextElapsedHours, CommonLang::SaturateCast<int32_t>(timeSpan.TotalHours()));
  if (timeSpan.TotalMinutes() >= 1)
    return TimeHelperFill(kTextElapsedMinutes, CommonLang::SaturateCast<int32_t>(timeSpan.TotalMinutes()));
  return std::string();
}

double TimeHelper::GetOfflineTime(int64_t milliseconds) {
  if (milliseconds < 1) return -1;
  // Keeps fraction and sign, so a stamp ahead of the device clock gives a negative result, as a
  // missing stamp does.
  return (DateTime::UtcNow() - TimeHelperMoment(milliseconds)).TotalMinutes();
}

std::string TimeHelper::GetChatSystemMsgTime(int64_t milliseconds) {
  const DateTime t = GetDateTimeByMilliseconds(milliseconds);
  // Both sides are device-local and today is read once, so the two date checks below use the same
  // day. On 1 March a message from 29 February gets the full date.
  const DateTime today = DateTime::Today();
  if (TimeHelperSameDate(t, today)) return t.ToString("HH:mm");
  // Kept as the labels have it: "yesterday" only within the same month.
  if (t.Year() == today.Year() && t.Month() == today.Month() && t.Day() + 1 == today.Day())
    return TimeHelperFill(kTextChatYesterday, t.ToString("HH:mm"));
  return t.ToString("yyyy-MM-dd HH:mm");
}
