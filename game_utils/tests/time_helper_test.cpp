// The server clock and the date texts, under a zone without daylight saving
// ("CST-8", UTC+8) and one with it ("EST5EDT,M3.2.0,M11.1.0", New York
// rules). The wall clock is always pinned; every instant below is written
// out as Unix milliseconds with its UTC reading beside it.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "game_utils/date_time.h"
#include "game_utils/fun.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "game_utils/time_helper.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/wall_clock.h"

namespace {

using CommonLang::Str;
using Platform::Engine::TimeZone;
using Platform::Engine::WallClock;

// Pins the zone and the wall clock, then compares the helpers' numbers and texts with written-out
// values. The tests go from the date and span types to the server clock, then calendar questions,
// labels and parses, and end with the countdown. Three readings of one instant run through them:
// UTC, device local with daylight saving, and an epoch-offset base that uses the zone's offset of
// 1970 all year. Zone, clock, server offset and language hook are process-wide, so the fixture
// puts them back after each test.
constexpr const char* kTimeChina = "CST-8";
// POSIX zone texts count hours west of Greenwich as positive, so CST-8 is eight hours ahead of UTC
// and EST5EDT five behind. M3.2.0 and M11.1.0 are the second Sunday of March and the first of
// November, when summer time starts and ends.
constexpr const char* kTimeNewYork = "EST5EDT,M3.2.0,M11.1.0";

// 2024-03-05 01:05:30.250 UTC: Tuesday 09:05:30 at UTC+8.
constexpr int64_t kTimeChinaNow = 1709600730250;
// 2024-07-15 16:00 UTC: Monday 12:00 EDT; epoch-offset (EST) reads 11:00.
constexpr int64_t kTimeNySummerNow = 1721059200000;
// 2024-07-15 04:30 UTC: 00:30 EDT on Monday; epoch-offset reads Sunday 23:30.
constexpr int64_t kTimeNySummerEarly = 1721017800000;

constexpr int64_t kTimeMinute = 60000;
constexpr int64_t kTimeHour = 3600000;
constexpr int64_t kTimeDay = 86400000;

// Marker words for the language ids the helpers use.
const std::map<int32_t, std::string>& TimeLanguageTable() {
  static const std::map<int32_t, std::string> table = {
      {910030221, "{0}m ago"}, {910030231, "{0}h ago"},      {910030241, "{0}d ago"},
      {910811121, "just now"}, {910310221, "yesterday {0}"}, {910030321, "Mon"},
      {910030322, "Tue"},      {910030323, "Wed"},           {910030324, "Thu"},
      {910030325, "Fri"},      {910030326, "Sat"},           {910030327, "Sun"},
  };
  return table;
}

class TimeHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConfigToolsHooks::GetLanguageValue = [](int32_t id) {
      auto it = TimeLanguageTable().find(id);
      // An unknown id comes back as a question mark and the number, so a wrong id shows up in the
      // compared text instead of as an empty string.
      return it != TimeLanguageTable().end() ? it->second : "?" + std::to_string(id);
    };
  }
  void TearDown() override {
    ConfigToolsHooks::GetLanguageValue = nullptr;
    // Without these resets an offset or a pinned clock would carry over into the next test, since
    // none of this state belongs to the fixture.
    TimeHelper::ClearServerTime();
    WallClock::UseReal();
    TimeZone::Reset();
    Fun::NoticeLv = 4;
  }
  static void At(const char* zone, int64_t wallMs) {
    TimeZone::Set(zone);
    WallClock::SetFixed(wallMs);
  }
};

// --- value types ---

TEST_F(TimeHelperTest, DateTimeCalendarFieldsAndRange) {
  const DateTime t(2024, 3, 5, 9, 5, 30, 250);
  // A tick is 100 ns, counted from 0001-01-01. The reading is 1709629530250 ms after 1970 when
  // taken as UTC; times 10000, plus the 621355968000000000 ticks up to 1970, gives this value.
  EXPECT_EQ(t.Ticks(), 638452263302500000);
  EXPECT_EQ(t.Kind(), DateTimeKind::Unspecified);
  EXPECT_EQ(t.Year(), 2024);
  EXPECT_EQ(t.Month(), 3);
  EXPECT_EQ(t.Day(), 5);
  EXPECT_EQ(t.Hour(), 9);
  EXPECT_EQ(t.Minute(), 5);
  EXPECT_EQ(t.Second(), 30);
  EXPECT_EQ(t.Millisecond(), 250);
  EXPECT_EQ(t.GetDayOfWeek(), DayOfWeek::Tuesday);
  EXPECT_EQ(t.Date(), DateTime(2024, 3, 5));
  EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
  EXPECT_EQ(DateTime().GetDayOfWeek(), DayOfWeek::Monday);
  EXPECT_EQ(DateTime(9999, 12, 31).Ticks(), 3155378112000000000);
  EXPECT_EQ(DateTime(9999, 12, 31).GetDayOfWeek(), DayOfWeek::Friday);
  EXPECT_EQ(DateTime(1970, 1, 1).GetDayOfWeek(), DayOfWeek::Thursday);
  EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
  // A year divisible by 100 is a leap year only if 400 divides it too: 2000 is, 1900 is not.
  EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);

  using Range = CommonLang::ArgumentOutOfRangeException;
  EXPECT_THROW(DateTime(0, 1, 1), Range);
  EXPECT_THROW(DateTime(10000, 1, 1), Range);
  EXPECT_THROW(DateTime(2023, 2, 29), Range);
  EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), Range);
  EXPECT_THROW(DateTime(2024, 1, 1, 0, 0, 0, 1000), Range);
  EXPECT_THROW(DateTime::FromTicks(DateTime::MaxTicks + 1), Range);
  EXPECT_THROW(DateTime(9999, 12, 31, 23, 59, 59).AddSeconds(1), Range);
  EXPECT_THROW(DateTime().AddMilliseconds(-1), Range);
  // One millisecond is 10000 ticks, so these counts would overflow 64 bits when scaled; they have
  // to be refused, not wrapped into some valid date.
  EXPECT_THROW(DateTime().AddMilliseconds(std::numeric_limits<int64_t>::max()), Range);
  EXPECT_THROW(DateTime().AddDays(std::numeric_limits<int64_t>::min()), Range);
}

TEST_F(TimeHelperTest, DateTimeAddingKeepsKindAndClampsMonths) {
  struct Row {
    DateTime from;
    int32_t months;
    DateTime to;
  };
  // The day is cut to the length of the target month: January 31 plus one month is February 29 in
  // 2024 and February 28 in 2023. Minus 13 months from January 2024 crosses two year ends to
  // December 2022.
  const std::vector<Row> rows = {
      {DateTime(2024, 1, 31), 1, DateTime(2024, 2, 29)},
      {DateTime(2023, 1, 31), 1, DateTime(2023, 2, 28)},
      {DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)},
      {DateTime(2024, 12, 15, 7, 8, 9), 1, DateTime(2025, 1, 15, 7, 8, 9)},
      {DateTime(2024, 1, 15), -13, DateTime(2022, 12, 15)},
  };
  for (const Row& r : rows) EXPECT_EQ(r.from.AddMonths(r.months), r.to) << r.from.ToString("yyyy-MM-dd");
  // 24288 months back from January 2024 would be January of year 0, one year below the range.
  EXPECT_THROW(DateTime(2024, 1, 1).AddMonths(-2024 * 12), CommonLang::ArgumentOutOfRangeException);

  const DateTime utc(2024, 3, 5, DateTimeKind::Utc);
  EXPECT_EQ(utc.AddDays(1).Kind(), DateTimeKind::Utc);
  EXPECT_EQ(utc.AddMonths(1).Kind(), DateTimeKind::Utc);
  EXPECT_EQ(utc.AddMilliseconds(5).Kind(), DateTimeKind::Utc);
  EXPECT_EQ(DateTime(2024, 3, 5, 9, 0, 0, DateTimeKind::Local).Date().Kind(), DateTimeKind::Local);
  // Readings alone decide differences and comparisons.
  const DateTime local(2024, 3, 5, DateTimeKind::Local);
  EXPECT_EQ(utc, local);
  EXPECT_EQ((utc - local).Ticks(), 0);
  EXPECT_EQ(DateTime::Compare(local.AddTicks(1), utc), 1);
  EXPECT_EQ(DateTime::Compare(utc, local.AddTicks(1)), -1);
}

TEST_F(TimeHelperTest, TimeSpanComponentsCutTowardZero) {
  struct Row {
    TimeSpan span;
    int32_t days, hours, minutes, seconds, ms;
    double totalHours;
  };
  // Each part carries the sign of the whole and drops its remainder: -5400000 ms is -1 hour and
  // -30 minutes, total -1.5 hours. Parts over their range carry upward, so 125 minutes read as 2
  // hours 5 minutes. Three constructor arguments are hours, minutes, seconds; five start with days
  // and end with milliseconds.
  const std::vector<Row> rows = {
      {TimeSpan(1, 2, 3, 4, 5), 1, 2, 3, 4, 5, 26.0511125},
      {TimeSpan::FromMilliseconds(-5400000), 0, -1, -30, 0, 0, -1.5},
      {TimeSpan::FromMilliseconds(-1), 0, 0, 0, 0, -1, -1.0 / 3600000},
      {TimeSpan(0, 125, 0), 0, 2, 5, 0, 0, 125.0 / 60},
      {TimeSpan(-36, 0, 0), -1, -12, 0, 0, 0, -36},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.span.Days(), r.days);
    EXPECT_EQ(r.span.Hours(), r.hours);
    EXPECT_EQ(r.span.Minutes(), r.minutes);
    EXPECT_EQ(r.span.Seconds(), r.seconds);
    EXPECT_EQ(r.span.Milliseconds(), r.ms);
    EXPECT_DOUBLE_EQ(r.span.TotalHours(), r.totalHours);
  }
  EXPECT_DOUBLE_EQ(TimeSpan::FromMilliseconds(30000).TotalMinutes(), 0.5);
  EXPECT_EQ(TimeSpan::FromMilliseconds(-7).Duration(), TimeSpan::FromMilliseconds(7));
  // The lowest 64-bit value has no positive counterpart, so its absolute value cannot be stored.
  EXPECT_THROW(TimeSpan(std::numeric_limits<int64_t>::min()).Duration(), CommonLang::OverflowException);
  EXPECT_THROW(TimeSpan::FromMilliseconds(std::numeric_limits<int64_t>::max()),
               CommonLang::OverflowException);
  EXPECT_THROW(TimeSpan(std::numeric_limits<int32_t>::max(), 0, 0), CommonLang::ArgumentOutOfRangeException);
}

TEST_F(TimeHelperTest, DateTimeTextsByPattern) {
  const DateTime t(2024, 3, 5, 9, 5, 30, 250);
  // A single letter names a whole format, and an empty pattern equals G. Longer patterns are built
  // from specifiers; other characters, h and tt among them, are copied as they are. The string
  // literals around the UTF-8 bytes are split because a following d or digit would be read as part
  // of the hex escape.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"yyyy/MM/dd HH:mm:ss", "2024/03/05 09:05:30"},
      {"D", "Tuesday, 05 March 2024"},
      {"d", "03/05/2024"},
      {"T", "09:05:30"},
      {"t", "09:05"},
      {"G", "03/05/2024 09:05:30"},
      {"", "03/05/2024 09:05:30"},
      {"g", "03/05/2024 09:05"},
      {"yyyy-MM-dd-HH-mm-ss", "2024-03-05-09-05-30"},
      {"MM.dd", "03.05"},
      {"yyyy\xE5\xB9\xB4M\xE6\x9C\x88" "d\xE6\x97\xA5 H", "2024\xE5\xB9\xB4" "3\xE6\x9C\x88" "5\xE6\x97\xA5 9"},
      {"yy-MMM-ddd", "24-Mar-Tue"},
      {"dddd MMMM", "Tuesday March"},
      {"'yyyy'yyyy", "yyyy2024"},
      {"\\HH", "H9"},  // the escaped H stands alone; the next is the hour
      {"fff", "250"},
      {"fffffff", "2500000"},
      {"HH:mm 0123 h tt", "09:05 0123 h tt"},
  };
  for (const auto& [pattern, text] : rows) EXPECT_EQ(t.ToString(pattern), text) << pattern;
  EXPECT_EQ(DateTime(5, 1, 2).ToString("yyyy/MM/dd"), "0005/01/02");
  // An unknown single letter, an unclosed quote, more f than the seven decimals a tick can hold,
  // and a backslash with nothing after it.
  for (const char* bad : {"X", "'abc", "ffffffff", "yyyy\\"})
    EXPECT_THROW(t.ToString(bad), CommonLang::FormatException) << bad;
}

TEST_F(TimeHelperTest, ZoneConversionsByKind) {
  TimeZone::Set(kTimeChina);
  // One unspecified value is converted both ways: with eight hours of offset, 01:00 becomes 09:00
  // local, or 17:00 UTC of the day before.
  const DateTime unspecified(2024, 3, 5, 1, 0, 0);
  EXPECT_EQ(unspecified.ToLocalTime(), DateTime(2024, 3, 5, 9, 0, 0));  // read as UTC
  EXPECT_EQ(unspecified.ToLocalTime().Kind(), DateTimeKind::Local);
  EXPECT_EQ(unspecified.ToUniversalTime(), DateTime(2024, 3, 4, 17, 0, 0));  // read as local
  EXPECT_EQ(unspecified.ToUniversalTime().Kind(), DateTimeKind::Utc);
  const DateTime local(2024, 3, 5, 1, 0, 0, DateTimeKind::Local);
  EXPECT_EQ(local.ToLocalTime(), local);
  const DateTime utc(2024, 3, 5, 1, 0, 0, DateTimeKind::Utc);
  EXPECT_EQ(utc.ToUniversalTime(), utc);

  TimeZone::Set(kTimeNewYork);
  // 02:30 is skipped on this spring day and 01:30 occurs twice on the autumn day below. Both are
  // taken as standard time, five hours behind UTC, giving 07:30 and 06:30.
  EXPECT_EQ(DateTime(2024, 3, 10, 2, 30, 0).ToUniversalTime(), DateTime(2024, 3, 10, 7, 30, 0));
  EXPECT_EQ(DateTime(2024, 11, 3, 1, 30, 0).ToUniversalTime(), DateTime(2024, 11, 3, 6, 30, 0));
  EXPECT_EQ(DateTime(2024, 7, 15, 16, 0, 0, DateTimeKind::Utc).ToLocalTime(), DateTime(2024, 7, 15, 12, 0, 0));
  EXPECT_EQ(DateTime(2024, 1, 15, 12, 0, 0, DateTimeKind::Utc).ToLocalTime(), DateTime(2024, 1, 15, 7, 0, 0));

  // Instants in and out, as a clock command reads "--now" in the zone.
  EXPECT_EQ(DateTime::Parse(Str("2024-07-15 12:00")).ToUnixMilliseconds(), kTimeNySummerNow);
  EXPECT_EQ(DateTime(2024, 7, 15, 16, 0, 0, DateTimeKind::Utc).ToUnixMilliseconds(), kTimeNySummerNow);
  EXPECT_EQ(DateTime::FromUnixMilliseconds(kTimeNySummerNow), DateTime(2024, 7, 15, 16, 0, 0));
  EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).Kind(), DateTimeKind::Utc);
  EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).ToUnixMilliseconds(), -1);
  // -62135596800000 is 0001-01-01 in Unix milliseconds, so one less falls below the range.
  EXPECT_THROW(DateTime::FromUnixMilliseconds(-62135596800001), CommonLang::ArgumentOutOfRangeException);
}

// --- server clock ---

// The clock as two fields, written the long way, for comparison.
struct TimeTwoFieldClock {
  int64_t server = 0;
  int64_t local = 0;
  void Set(int64_t t, int64_t now) {
    server = CommonLang::WrapSub(t, int64_t{100});
    local = now;
  }
  // Server time plus the device time elapsed since Set. After Set(1000, 500), Read(700) is 900 +
  // 700 - 500 = 1100. Wrapping arithmetic keeps extreme inputs defined, where plain signed
  // overflow would not be.
  int64_t Read(int64_t now) const { return CommonLang::WrapSub(CommonLang::WrapAdd(server, now), local); }
};

TEST_F(TimeHelperTest, ServerClockReadsAsTheTwoFieldFormula) {
  At(kTimeChina, kTimeChinaNow);
  TimeTwoFieldClock reference;
  const auto check = [&](const char* step) {
    EXPECT_EQ(TimeHelper::ServerTime(), reference.Read(WallClock::UtcNowMs())) << step;
  };
  EXPECT_FALSE(TimeHelper::IsServerTimeSet());
  EXPECT_EQ(TimeHelper::ServerTime(), TimeHelper::NowUnixStamp());
  check("never set");

  const int64_t server = kTimeChinaNow + 5 * kTimeMinute;
  TimeHelper::SetServerTime(server);
  reference.Set(server, kTimeChinaNow);
  EXPECT_TRUE(TimeHelper::IsServerTimeSet());
  EXPECT_EQ(TimeHelper::ServerTime(), server - 100);
  // The offset holds the 100 ms deduction too: 300000 - 100 = 299900.
  EXPECT_EQ(TimeHelper::ServerTimeOffset(), 5 * kTimeMinute - 100);
  WallClock::Advance(1234);
  EXPECT_EQ(TimeHelper::ServerTime(), server - 100 + 1234);
  check("elapsed");
  WallClock::SetFixed(kTimeChinaNow - kTimeDay);  // the device clock is put back a day
  // The reading rests on the device clock, so putting that back a day moves server time back a day
  // as well.
  EXPECT_EQ(TimeHelper::ServerTime(), server - 100 - kTimeDay);
  check("device clock changed");

  TimeHelper::ClearServerTime();
  reference = {};
  EXPECT_FALSE(TimeHelper::IsServerTimeSet());
  EXPECT_EQ(TimeHelper::ServerTime(), WallClock::UtcNowMs());
  EXPECT_EQ(TimeHelper::ServerTimeOffset(), 0);
  check("cleared");

  // For the highest and lowest values the sums pass the 64-bit range and wrap; because both sides
  // wrap the same way, the readings still agree.
  for (int64_t t : {int64_t{0}, int64_t{-5}, std::numeric_limits<int64_t>::max(),
                    std::numeric_limits<int64_t>::min() + 50}) {
    TimeHelper::SetServerTime(t);
    reference.Set(t, WallClock::UtcNowMs());
    WallClock::Advance(77);
    check("extreme server time");
  }

  // Server time equal to the device time minus 100 sets the clock to an
  // offset of 0: set, and read like the unset clock.
  WallClock::SetFixed(kTimeChinaNow);
  TimeHelper::SetServerTime(kTimeChinaNow + 100);
  EXPECT_TRUE(TimeHelper::IsServerTimeSet());
  EXPECT_EQ(TimeHelper::ServerTime(), kTimeChinaNow);

  // An offset set directly is used as given, without the 100 ms deduction.
  TimeHelper::SetServerTimeOffset(-kTimeHour);
  EXPECT_EQ(TimeHelper::ServerTime(), kTimeChinaNow - kTimeHour);
  // The one offset that cannot be stored is refused; the clock stays.
  EXPECT_THROW(TimeHelper::SetServerTime(CommonLang::WrapAdd(kTimeChinaNow + 100, std::numeric_limits<int64_t>::min())),
               CommonLang::ArgumentOutOfRangeException);
  // The refused time works out as (now + 100 + lowest) - 100 - now, which is the lowest 64-bit
  // value itself; the offset of minus one hour set before still applies.
  EXPECT_EQ(TimeHelper::ServerTime(), kTimeChinaNow - kTimeHour);
}

TEST_F(TimeHelperTest, EnterGameSetsHalfTheRoundTripLater) {
  At(kTimeChina, kTimeChinaNow);
  struct Row {
    int64_t took;  // device ms between request and reply (negative: clock put back)
    int64_t expected;  // server time read at the reply, relative to curTime
  };
  // The result is curTime + took / 2 - 100. Integer division cuts toward zero, so 301 gives 150, 1
  // gives 0 and -301 gives -150.
  for (const Row& r : {Row{301, 150 - 100}, Row{0, -100}, Row{-301, -150 - 100}, Row{1, -100}}) {
    WallClock::SetFixed(kTimeChinaNow);
    const int64_t requestTime = TimeHelper::NowUnixStamp();
    WallClock::Advance(r.took);
    const int64_t curTime = kTimeChinaNow + 3 * kTimeHour;
    TimeHelper::SetServerTime(curTime + (TimeHelper::NowUnixStamp() - requestTime) / 2);
    EXPECT_EQ(TimeHelper::ServerTime(), curTime + r.expected) << r.took;
    WallClock::Advance(1000);
    EXPECT_EQ(TimeHelper::ServerTime(), curTime + r.expected + 1000) << r.took;
  }
}

TEST_F(TimeHelperTest, ServerClockReadOnAnotherThreadIsNeverTorn) {
  At(kTimeChina, kTimeChinaNow);
  // Both values are far from the device time and from each other, so a reading that mixed parts of
  // two states would match none of the three allowed ones.
  const int64_t t1 = kTimeChinaNow + kTimeDay;
  const int64_t t2 = kTimeChinaNow - 3 * kTimeHour;
  std::atomic<bool> stop{false};
  std::atomic<int64_t> reads{0};
  std::atomic<int64_t> bad{0};
  std::thread socket([&] {
    while (!stop.load()) {
      const int64_t v = TimeHelper::ServerTime();
      // With the clock pinned, the three valid states read as the device time when cleared, t1 -
      // 100 or t2 - 100. A failure is stored, not asserted here, and checked after the join.
      if (v != kTimeChinaNow && v != t1 - 100 && v != t2 - 100) bad.store(v);
      reads.fetch_add(1);
    }
  });
  // Writes at least 3000 rounds and goes on until the reader has made 3000 reads, so the two
  // threads really overlap; 200000 rounds is the upper limit if the reader gets little time.
  for (int i = 0; i < 200000 && (i < 3000 || reads.load() < 3000); ++i) {
    TimeHelper::SetServerTime(t1);
    TimeHelper::ClearServerTime();  // as the connection handler does on that thread
    TimeHelper::SetServerTime(t2);
  }
  stop.store(true);
  socket.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_GT(reads.load(), 0);
}

TEST_F(TimeHelperTest, CurrentTimeStampRoundsHalfToEven) {
  TimeZone::Set(kTimeChina);
  struct Row {
    int64_t wall;
    int64_t seconds;
  };
  // A half goes to the even second: 1709629500.5 becomes 1709629500 and 1709629501.5 becomes
  // 1709629502. Below zero, both -1.5 and -2.5 become -2.
  for (const Row& r : {Row{1709629501600, 1709629502}, Row{1709629501400, 1709629501},
                       Row{1709629500500, 1709629500}, Row{1709629501500, 1709629502},
                       Row{-1500, -2}, Row{-2500, -2}, Row{0, 0}}) {
    WallClock::SetFixed(r.wall);
    EXPECT_EQ(TimeHelper::CurrentTimeStamp(false), r.seconds) << r.wall;
    EXPECT_EQ(TimeHelper::CurrentTimeStamp(true), r.wall);
    EXPECT_EQ(TimeHelper::NowUnixStamp(), r.wall);
  }
}

TEST_F(TimeHelperTest, RunTimeFromTheEngineClock) {
  TimeHelper::SetNowRunMS();
  EXPECT_EQ(TimeHelper::nowRunTimeMS, 0);  // no engine
  {
    Platform::Engine::Runtime runtime;
    // 1/32 is exact in binary, so three steps add up to exactly 0.09375 with no rounding error to
    // disturb the cut to 93.
    for (int i = 0; i < 3; ++i) runtime.Step(1.0f / 32);
    TimeHelper::SetNowRunMS();
    EXPECT_EQ(TimeHelper::nowRunTimeMS, 93);  // 0.09375 s × 1000, cut
  }
  // The value is static and would keep 93 for later tests; the fixture does not reset it.
  TimeHelper::nowRunTimeMS = 0;
}

// --- time bases ---

TEST_F(TimeHelperTest, ThreeTimeBasesPerZone) {
  struct Row {
    const char* zone;
    int64_t ms;
    const char* utc;          // GetDateTimeBySeconds
    const char* device;       // GetDateTime
    const char* epochOffset;  // GetNowDateTime
    int64_t stampOfNow;       // ToUnixStamp(DateTime::Now())
    const char* epochReading;  // GetDateTimeByMilliseconds(0)
  };
  // In New York on July 15, 16:00 UTC is 12:00 on the device and 11:00 in the epoch-offset base.
  // ToUnixStamp undoes the fixed five hours, so the device reading 12:00 becomes 17:00 UTC, one
  // hour above the true instant; in winter the two offsets agree.
  const std::vector<Row> rows = {
      {kTimeChina, kTimeChinaNow, "2024/03/05 01:05:30", "2024/03/05 09:05:30", "2024/03/05 09:05:30",
       kTimeChinaNow, "1970/01/01 08:00:00"},
      {kTimeNewYork, 1705320000000, "2024/01/15 12:00:00", "2024/01/15 07:00:00", "2024/01/15 07:00:00",
       1705320000000, "1969/12/31 19:00:00"},
      // Summer: the epoch-offset base stays on standard time, an hour behind.
      {kTimeNewYork, kTimeNySummerNow, "2024/07/15 16:00:00", "2024/07/15 12:00:00", "2024/07/15 11:00:00",
       kTimeNySummerNow + kTimeHour, "1969/12/31 19:00:00"},
  };
  for (const Row& r : rows) {
    At(r.zone, r.ms);
    const int64_t seconds = r.ms / 1000;
    const DateTime utc = TimeHelper::GetDateTimeBySeconds(seconds);
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc.ToString("yyyy/MM/dd HH:mm:ss"), r.utc) << r.zone;
    EXPECT_EQ(TimeHelper::GetDateTime(seconds), r.device) << r.zone;
    EXPECT_EQ(TimeHelper::GetNowDateTime(r.ms), r.epochOffset) << r.zone;
    EXPECT_EQ(TimeHelper::GetDateTimeByMilliseconds(r.ms).Kind(), DateTimeKind::Local);
    EXPECT_EQ(TimeHelper::GetDateTimeByMilliseconds(0).ToString("yyyy/MM/dd HH:mm:ss"), r.epochReading);
    EXPECT_EQ(TimeHelper::ToUnixStamp(DateTime::Now()), r.stampOfNow) << r.zone;
    EXPECT_EQ(TimeHelper::ToUnixStampLong(DateTime::Now()), r.stampOfNow) << r.zone;
    // Whatever the base, the instant in UTC is the true one.
    EXPECT_EQ(TimeHelper::ToUts(DateTime::Now()), seconds) << r.zone;
    EXPECT_EQ(TimeHelper::ToUts(DateTime::UtcNow()), seconds) << r.zone;
    EXPECT_EQ(TimeHelper::ToUts(DateTime::FromTicks(DateTime::Now().Ticks())), seconds) << "unspecified as local";
    // The two conversions use the same fixed offset and cancel out in any season. The last value
    // is two days before the end of year 9999, which leaves room for the offset of either zone.
    for (int64_t x : {int64_t{0}, int64_t{-1}, r.ms, int64_t{253402300799000} - 2 * kTimeDay})
      EXPECT_EQ(TimeHelper::ToUnixStamp(TimeHelper::GetDateTimeByMilliseconds(x)), x) << r.zone << " " << x;
  }
  EXPECT_THROW(TimeHelper::GetDateTimeBySeconds(253402300800), CommonLang::ArgumentOutOfRangeException);
  EXPECT_THROW(TimeHelper::GetDateTimeByMilliseconds(std::numeric_limits<int64_t>::min()),
               CommonLang::ArgumentOutOfRangeException);
  // Cut toward zero, below the epoch too.
  TimeZone::Set(kTimeChina);
  // 5000 ticks are half a millisecond; -0.5 is cut to 0, where rounding down would give -1.
  EXPECT_EQ(TimeHelper::ToUnixStamp(TimeHelper::GetDateTimeByMilliseconds(0).AddTicks(-5000)), 0);
  // 500 ms minus one second is -0.5 seconds, again cut to 0.
  EXPECT_EQ(TimeHelper::ToUts(DateTime(1970, 1, 1, 0, 0, 0, 500, DateTimeKind::Utc).AddTicks(-10000000)), 0);
}

TEST_F(TimeHelperTest, TextsOfStampsPerBase) {
  struct Row {
    const char* zone;
    int64_t ms;
    const char* ymd;    // device local: GetDateTime_YMD, GetDataTime
    const char* y_m_d;  // device local: GetDateTime_Y_M_D
    const char* toMin;  // epoch-offset: GetNowDateTimeToMin
    const char* file;   // epoch-offset: GetNowDateTime_Y_M_D
    const char* ymd1;   // epoch-offset: GetDateTimeByMS_YMD_1
    const char* md;     // epoch-offset: ToTimeStringByMS_MD
  };
  const std::vector<Row> rows = {
      {kTimeChina, kTimeNySummerNow, "2024/07/16", "2024-07-16", "2024/07/16 00:00", "2024-07-16-00-00-00",
       "2024/07/16", "07/16"},
      {kTimeNewYork, kTimeNySummerNow, "2024/07/15", "2024-07-15", "2024/07/15 11:00", "2024-07-15-11-00-00",
       "2024/07/15", "07/15"},
      // 00:30 EDT: device local is Monday, the epoch-offset base still Sunday.
      {kTimeNewYork, kTimeNySummerEarly, "2024/07/15", "2024-07-15", "2024/07/14 23:30", "2024-07-14-23-30-00",
       "2024/07/14", "07/14"},
  };
  for (const Row& r : rows) {
    TimeZone::Set(r.zone);
    const int64_t s = r.ms / 1000;
    EXPECT_EQ(TimeHelper::GetDateTime_YMD(s), r.ymd);
    EXPECT_EQ(TimeHelper::GetDataTime(s), r.ymd);
    EXPECT_EQ(TimeHelper::GetDateTime_Y_M_D(s), r.y_m_d);
    EXPECT_EQ(TimeHelper::GetNowDateTimeToMin(r.ms), r.toMin);
    EXPECT_EQ(TimeHelper::GetNowDateTime_Y_M_D(r.ms), r.file);
    EXPECT_EQ(TimeHelper::GetDateTimeByMS_YMD_1(r.ms), r.ymd1);
    EXPECT_EQ(TimeHelper::ToTimeStringByMS_MD(r.ms), r.md);
  }
  const DateTime t(2024, 3, 5, 9, 5, 0);
  EXPECT_EQ(TimeHelper::CheckCountry_YMD_1(t), "2024/03/05");
  EXPECT_EQ(TimeHelper::DateTimeToString_YMD(t), "2024/03/05");
  EXPECT_EQ(TimeHelper::ToString_HM(t), "09:05");
  EXPECT_EQ(TimeHelper::GetTimeToM_D_Str(t), "3/5");
  EXPECT_EQ(TimeHelper::GetTimeToM_D_Str(DateTime(2024, 12, 25)), "12/25");

  At(kTimeChina, kTimeChinaNow);
  // The date part is padded and the time part is not: 09:05 reads 9:5.
  EXPECT_EQ(TimeHelper::GetTodaysDate_MDHM(), "03/05 9:5");
  At(kTimeNewYork, kTimeNySummerNow + 5 * kTimeMinute);
  // 16:05 UTC reads 12:5, so this text follows the device's summer time and not the epoch-offset
  // base, which would give 11:5.
  EXPECT_EQ(TimeHelper::GetTodaysDate_MDHM(), "07/15 12:5");
}

TEST_F(TimeHelperTest, SevenDaysNewestFirstInUtc) {
  TimeZone::Set(kTimeChina);
  // Takes seconds and counts back from March 5, passing the leap day: 02.29 stands between 03.01
  // and 02.28.
  EXPECT_EQ(TimeHelper::GetSevenDaysToString(kTimeChinaNow / 1000),
            (std::vector<std::string>{"03.05", "03.04", "03.03", "03.02", "03.01", "02.29", "02.28"}));
  // 2024-03-04 23:00 UTC is already the 5th at UTC+8; the list is by UTC date.
  EXPECT_EQ(TimeHelper::GetSevenDaysToString(1709593200).front(), "03.04");
}

// --- durations ---

TEST_F(TimeHelperTest, DurationTexts) {
  struct Row {
    TimeSpan span;
    const char* ms;   // ToString_MS
    const char* hms;  // ToString_HMS
    const char* hm;   // ToString_HM
  };
  // The first number is the whole span in that unit, rounded down, and the rest are signed parts.
  // 26:03:04 is 26 * 60 + 3 = 1563 minutes. For -61000 ms the total is -1.02 minutes, rounded down
  // to -2, beside a seconds part of -1. In single precision 1439.99998 minutes becomes 1440 while
  // the seconds part stays 59.
  const std::vector<Row> rows = {
      {TimeSpan(26, 3, 4), "1563:04", "26:03:04", "26:03"},
      {TimeSpan(1, 2, 3), "62:03", "01:02:03", "01:02"},
      {TimeSpan::FromMilliseconds(59999), "00:59", "00:00:59", "00:00"},
      {TimeSpan(), "00:00", "00:00:00", "00:00"},
      {TimeSpan::FromMilliseconds(-61000), "-02:-01", "-01:-01:-01", "-01:-01"},
      // Single precision, kept: a hair under a day rounds up to 24 hours.
      {TimeSpan::FromMilliseconds(86399999), "1440:59", "24:59:59", "24:59"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(TimeHelper::ToString_MS(r.span), r.ms) << r.span.Ticks();
    EXPECT_EQ(TimeHelper::ToString_HMS(r.span), r.hms) << r.span.Ticks();
    EXPECT_EQ(TimeHelper::ToString_HM(r.span), r.hm) << r.span.Ticks();
  }
  EXPECT_EQ(TimeHelper::UnixStampToSpanTimeStr(61000), "00:01:01");
  EXPECT_EQ(TimeHelper::UnixStampToSpanTimeStr(0, 125, 0), "02:05:00");
  EXPECT_EQ(TimeHelper::UnixStampToSpanTimeStr(1, 2, 3, 4, 500), "26:03:04");
  // -1 ms is a tiny negative number of hours and rounds down to -1, while the minute and second
  // parts are 0.
  EXPECT_EQ(TimeHelper::UnixStampToSpanTimeStr(0, 0, 0, 0, -1), "-01:00:00");
  EXPECT_THROW(TimeHelper::UnixStampToSpanTimeStr(std::numeric_limits<int32_t>::max(), 0, 0),
               CommonLang::ArgumentOutOfRangeException);
  EXPECT_THROW(TimeHelper::UnixStampToSpanTimeStr(std::numeric_limits<int32_t>::max(), 0, 0, 0, 0),
               CommonLang::ArgumentOutOfRangeException);
}

// --- days, weeks and months ---

TEST_F(TimeHelperTest, DayBoundariesPerZoneIncludingChangeDays) {
  struct Row {
    const char* zone;
    int64_t now;
    int64_t dayStart;  // of DateTime::Now()
    int64_t tomorrow;
    const char* what;
  };
  // Each day counts as 24 hours from its start, change days included, because the midnight
  // readings are turned into instants with the fixed offset. On the fall-back day midnight EST is
  // 05:00 UTC, while the clock on the wall passed midnight at 04:00 UTC.
  const std::vector<Row> rows = {
      {kTimeChina, kTimeChinaNow, 1709568000000, 1709654400000, "UTC+8: midnight is 16:00 UTC"},
      // 2024-03-10 12:00 EDT; the readings are measured as standard time,
      // so tomorrow's midnight lands on 05:00 UTC, an hour after the true one.
      {kTimeNewYork, 1710086400000, 1710046800000, 1710133200000, "spring-forward day"},
      // 2024-11-03 11:00 EST; today's midnight was still summer time.
      {kTimeNewYork, 1730649600000, 1730610000000, 1730696400000, "fall-back day"},
      {kTimeNewYork, 1735660800000, 1735621200000, 1735707600000, "new year's eve"},
  };
  for (const Row& r : rows) {
    At(r.zone, r.now);
    const DateTime now = DateTime::Now();
    EXPECT_EQ(TimeHelper::GetDayStart(now), r.dayStart) << r.what;
    EXPECT_EQ(TimeHelper::GetDayStartTime(now), r.dayStart / 1000) << r.what;
    // The day ends one millisecond before the next one starts, so consecutive days neither overlap
    // nor leave a gap.
    EXPECT_EQ(TimeHelper::GetDayEnd(now), r.tomorrow - 1) << r.what;
    EXPECT_EQ(TimeHelper::GetTomorrowStart(), r.tomorrow) << r.what;
  }
  TimeZone::Set(kTimeChina);
  // The end is reached through the next midnight, which does not exist after the last day of year
  // 9999.
  EXPECT_THROW(TimeHelper::GetDayEnd(DateTime(9999, 12, 31)), CommonLang::ArgumentOutOfRangeException);
}

TEST_F(TimeHelperTest, MonthOfTheDeviceDay) {
  struct Row {
    const char* zone;
    int64_t now;
    int32_t days;
    const char* first;
    const char* last;
  };
  const std::vector<Row> rows = {
      {kTimeChina, kTimeChinaNow, 31, "2024/03/01 00:00", "2024/03/31 00:00"},
      {kTimeChina, 1707537600000, 29, "2024/02/01 00:00", "2024/02/29 00:00"},  // 2024-02-10
      {kTimeNewYork, 1735660800000, 31, "2024/12/01 00:00", "2024/12/31 00:00"},
      // 2024-03-01 02:00 UTC: March at UTC+8, still February in New York.
      {kTimeChina, 1709258400000, 31, "2024/03/01 00:00", "2024/03/31 00:00"},
      {kTimeNewYork, 1709258400000, 29, "2024/02/01 00:00", "2024/02/29 00:00"},
  };
  for (const Row& r : rows) {
    At(r.zone, r.now);
    EXPECT_EQ(TimeHelper::GetDaysInMonth(), r.days) << r.first;
    EXPECT_EQ(TimeHelper::GetMonthFirstDay().ToString("yyyy/MM/dd HH:mm"), r.first);
    // The result carries no kind, so a later conversion decides how to read it: ToLocalTime would
    // take it as UTC, ToUniversalTime as local.
    EXPECT_EQ(TimeHelper::GetMonthFirstDay().Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(TimeHelper::GetMonthLastDay().ToString("yyyy/MM/dd HH:mm"), r.last);
  }
}

TEST_F(TimeHelperTest, SameDayTodayAndDayDifference) {
  At(kTimeChina, kTimeChinaNow);
  EXPECT_TRUE(TimeHelper::IsToday(DateTime(2024, 3, 5, 23, 59, 59)));
  EXPECT_TRUE(TimeHelper::IsToday(DateTime(2024, 3, 5, 0, 0, 0, DateTimeKind::Utc)));  // kind ignored
  EXPECT_FALSE(TimeHelper::IsToday(DateTime(2024, 3, 4, 23, 59, 59)));
  EXPECT_FALSE(TimeHelper::IsToday(DateTime(2023, 3, 5)));
  EXPECT_TRUE(TimeHelper::IsSameDay(DateTime(2024, 3, 5), DateTime(2024, 3, 5, 23, 0, 0)));
  EXPECT_FALSE(TimeHelper::IsSameDay(DateTime(2024, 3, 5), DateTime(2024, 4, 5)));

  const DateTime a(2024, 3, 5, 12, 0, 0);
  // Whole 24-hour days between the two, cut toward zero, plus 1: 36 hours give 1 + 1 = 2, -36
  // hours give -1 + 1 = 0, and 23:59 gives 0 + 1 = 1. The calendar date plays no part: noon plus
  // 23:59 is already the next day.
  EXPECT_EQ(TimeHelper::GetDiffToDay(a, a), 1);
  EXPECT_EQ(TimeHelper::GetDiffToDay(a, a.AddHours(36)), 2);
  EXPECT_EQ(TimeHelper::GetDiffToDay(a, a.AddHours(-36)), 0);
  EXPECT_EQ(TimeHelper::GetDiffToDay(a, a.AddMinutes(23 * 60 + 59)), 1);
  EXPECT_EQ(TimeHelper::GetDiffToDay(a, a.AddDays(-3)), -2);
}

TEST_F(TimeHelperTest, CheckIsTodayOnTheLocalCalendar) {
  struct Row {
    const char* zone;
    int64_t now;
    int32_t dayCount;
    int64_t moment;
    bool today;
    const char* what;
  };
  // dayCount moves the day that is compared: -1 is yesterday, 1 tomorrow. The row for 23:10 last
  // night has the same UTC date as now, March 4, yet is not today, because both are first read in
  // local time.
  const std::vector<Row> rows = {
      // 07:00 on the 5th at UTC+8 while UTC is still on the 4th.
      {kTimeChina, 1709593200000, 0, 1709589600000, true, "06:00 this morning"},
      {kTimeChina, 1709593200000, 0, 1709565000000, false, "23:10 last night"},
      {kTimeChina, 1709593200000, -1, 1709565000000, true, "23:10 last night is yesterday"},
      {kTimeChina, 1709593200000, 1, 1709593200000 + kTimeDay, true, "this time tomorrow"},
      {kTimeChina, 1709593200000, 0, 1709593200000 + kTimeDay, false, "tomorrow is not today"},
      // 00:30 EDT is today on the wall clock, whatever the epoch-offset base says.
      {kTimeNewYork, kTimeNySummerNow, 0, kTimeNySummerEarly, true, "00:30 EDT"},
      {kTimeNewYork, kTimeNySummerNow, -1, kTimeNySummerEarly - kTimeHour, true, "23:30 EDT yesterday"},
  };
  for (const Row& r : rows) {
    At(r.zone, r.now);
    EXPECT_EQ(TimeHelper::CheckIsToday(r.dayCount, r.moment), r.today) << r.what;
  }
}

TEST_F(TimeHelperTest, WeekIndexFollowsServerTimeInTheEpochOffsetBase) {
  struct Row {
    const char* zone;
    int64_t serverTime;
    int32_t index;
    const char* what;
  };
  // Monday counts as 1 and Sunday as 7. The row at 00:30 EDT reads one hour earlier in this base
  // and so falls back to the day before.
  const std::vector<Row> rows = {
      {kTimeChina, 1710001800000, 7, "Saturday 16:30 UTC is Sunday 00:30 at UTC+8"},
      {kTimeChina, kTimeChinaNow, 2, "Tuesday"},
      {kTimeNewYork, kTimeNySummerEarly, 7, "Monday 00:30 EDT still reads Sunday"},
      {kTimeNewYork, kTimeNySummerNow, 1, "Monday noon"},
  };
  for (const Row& r : rows) {
    // The device clock stands at March 22, a Friday at UTC+8 and still Thursday in New York; no
    // row expects 5 or 4, so an index taken from it would fail.
    At(r.zone, kTimeChinaNow + 17 * kTimeDay);  // the device clock is elsewhere
    // Adding 100 cancels the 100 ms that SetServerTime takes off.
    TimeHelper::SetServerTime(r.serverTime + 100);
    EXPECT_EQ(TimeHelper::GetTimeToWeekIndex(), r.index) << r.what;
  }
  TimeHelper::ClearServerTime();
  At(kTimeChina, 1710001800000);  // unset: the device's own time
  EXPECT_EQ(TimeHelper::GetTimeToWeekIndex(), 7);

  const std::vector<std::pair<DateTime, std::string>> names = {
      {DateTime(2024, 3, 4), "Mon"}, {DateTime(2024, 3, 5), "Tue"}, {DateTime(2024, 3, 6), "Wed"},
      {DateTime(2024, 3, 7), "Thu"}, {DateTime(2024, 3, 8), "Fri"}, {DateTime(2024, 3, 9), "Sat"},
      {DateTime(2024, 3, 10), "Sun"},
  };
  for (const auto& [day, name] : names) EXPECT_EQ(TimeHelper::GetTimeToWeekStr(day), name);
  EXPECT_EQ(TimeHelper::GetTimeToWeek(DateTime(2024, 3, 10, 21, 7, 0)), "Sun21:07");
}

TEST_F(TimeHelperTest, ComparisonsByReading) {
  TimeZone::Set(kTimeNewYork);
  EXPECT_EQ(TimeHelper::GetDateTimeCompare(DateTime(2024, 3, 5), DateTime(2024, 3, 6)), -1);
  // Compared as instants these two midnights would be hours apart in New York; by reading they are
  // equal.
  EXPECT_EQ(TimeHelper::GetDateTimeCompare(DateTime(2024, 3, 5, DateTimeKind::Utc),
                                           DateTime(2024, 3, 5, DateTimeKind::Local)),
            0);
  EXPECT_EQ(TimeHelper::GetDateTimeCompare(DateTime(2024, 3, 6), DateTime(2024, 3, 5)), 1);
  EXPECT_EQ(TimeHelper::GetDateTimeCompareBySecond(100, 99), 1);
  EXPECT_EQ(TimeHelper::GetDateTimeCompareBySecond(-5, -5), 0);
  EXPECT_EQ(TimeHelper::GetDateTimeCompareByMillSecond(kTimeNySummerEarly, kTimeNySummerNow), -1);
}

// --- relative-time texts ---

TEST_F(TimeHelperTest, OfflineAndElapsedLabelsOnTheDeviceClock) {
  At(kTimeChina, kTimeChinaNow);
  TimeHelper::SetServerTimeOffset(kTimeDay);  // the server clock plays no part
  struct Row {
    int64_t moment;
    const char* offline;  // GetOfflineTimeFormat
    const char* out;      // GetOutTimeFormat
  };
  const int64_t n = kTimeChinaNow;
  // The distance is cut to its largest whole unit: 2 hours 59 minutes reads 2h, 1 day 23 hours
  // reads 1d. The two helpers part below one minute, where one says just now and the other shows
  // at least 1m.
  const std::vector<Row> rows = {
      {n - 30000, "just now", "1m ago"},
      {n - 59999, "just now", "1m ago"},
      {n - 60000, "1m ago", "1m ago"},
      {n - (59 * kTimeMinute + 59999), "59m ago", "59m ago"},
      {n - (2 * kTimeHour + 59 * kTimeMinute), "2h ago", "2h ago"},
      {n - (kTimeDay + 23 * kTimeHour), "1d ago", "1d ago"},
      {n - 40 * kTimeDay, "40d ago", "40d ago"},
      {n + 5 * kTimeMinute, "5m ago", "5m ago"},  // a distance either way
      {n, "just now", "1m ago"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(TimeHelper::GetOfflineTimeFormat(r.moment), r.offline) << n - r.moment;
    EXPECT_EQ(TimeHelper::GetOutTimeFormat(r.moment), r.out) << n - r.moment;
  }
  // Zero or less gives the fixed text instead of a distance from 1970; GetOutTimeFormat below
  // counts 1709600730250 / 86400000 = 19787 whole days.
  EXPECT_EQ(TimeHelper::GetOfflineTimeFormat(0), "just now");
  EXPECT_EQ(TimeHelper::GetOfflineTimeFormat(-5), "just now");
  EXPECT_EQ(TimeHelper::GetOutTimeFormat(0), "19787d ago");  // no test of the argument

  // Minutes as a fraction, with -1 for a moment of zero or less.
  EXPECT_DOUBLE_EQ(TimeHelper::GetOfflineTime(0), -1);
  EXPECT_DOUBLE_EQ(TimeHelper::GetOfflineTime(-7), -1);
  EXPECT_DOUBLE_EQ(TimeHelper::GetOfflineTime(n - 30000), 0.5);
  EXPECT_DOUBLE_EQ(TimeHelper::GetOfflineTime(n - 90 * kTimeMinute), 90);
  EXPECT_DOUBLE_EQ(TimeHelper::GetOfflineTime(n + kTimeMinute), -1);  // a moment ahead counts negative
  EXPECT_DOUBLE_EQ(TimeHelper::GetOfflineTime(1), static_cast<double>(n - 1) / kTimeMinute);
}

TEST_F(TimeHelperTest, CheckOutTimeFormatPicksTheLargestWholeUnit) {
  // The three arguments are hours, minutes and seconds. Anything under a full minute, negative
  // spans included, gives an empty text; 23:59:59 still counts in hours and 24:00:00 starts the
  // days.
  const std::vector<std::pair<TimeSpan, std::string>> rows = {
      {TimeSpan(0, 0, 59), ""},
      {TimeSpan(0, 1, 0), "1m ago"},
      {TimeSpan(2, 59, 0), "2h ago"},
      {TimeSpan(23, 59, 59), "23h ago"},
      {TimeSpan(24, 0, 0), "1d ago"},
      {TimeSpan(47, 0, 0), "1d ago"},
      {TimeSpan(0, -5, 0), ""},
  };
  for (const auto& [span, text] : rows) EXPECT_EQ(TimeHelper::CheckOutTimeFormat(span), text) << span.Ticks();
}

TEST_F(TimeHelperTest, ChatLabels) {
  struct Row {
    const char* zone;
    int64_t now;
    int64_t message;
    const char* label;
    const char* what;
  };
  // The label depends on the calendar day, not on the hours passed: 23:10 is less than ten hours
  // before now and already reads yesterday. 00:30 EDT lies on the current device day but reads
  // 23:30 of the day before in the epoch-offset base, so the label says yesterday.
  const std::vector<Row> rows = {
      {kTimeChina, kTimeChinaNow, kTimeChinaNow - kTimeHour, "08:05", "earlier today"},
      {kTimeChina, kTimeChinaNow, 1709565000000, "yesterday 23:10", "23:10 yesterday"},
      {kTimeChina, kTimeChinaNow, 1709431200000, "2024-03-03 10:00", "two days ago"},
      {kTimeChina, kTimeChinaNow, kTimeChinaNow - 366 * kTimeDay, "2023-03-05 09:05", "a year ago"},
      // Kept: on the 1st the day before gets the full date.
      {kTimeChina, 1709258400000, 1709220000000, "2024-02-29 23:20", "last day of the previous month"},
      // The message is read in the epoch-offset base, an hour behind in summer.
      {kTimeNewYork, kTimeNySummerNow, kTimeNySummerEarly, "yesterday 23:30", "00:30 EDT today"},
      {kTimeNewYork, kTimeNySummerNow, kTimeNySummerNow, "11:00", "now"},
  };
  for (const Row& r : rows) {
    At(r.zone, r.now);
    EXPECT_EQ(TimeHelper::GetChatSystemMsgTime(r.message), r.label) << r.what;
  }
}

TEST_F(TimeHelperTest, LanguageTextsComeThroughTheHook) {
  At(kTimeChina, kTimeChinaNow);
  std::vector<int32_t> asked;
  // Replaces the fixture's hook for this test and notes each id asked for. The lambda holds asked
  // by reference, so it must not be called once the test has ended; it is unhooked below while
  // asked still exists.
  ConfigToolsHooks::GetLanguageValue = [&asked](int32_t id) {
    asked.push_back(id);
    return std::string("<{0}>");
  };
  EXPECT_EQ(TimeHelper::CheckOutTimeFormat(TimeSpan(3, 0, 0)), "<3>");
  EXPECT_EQ(TimeHelper::GetChatSystemMsgTime(1709565000000), "<23:10>");
  EXPECT_EQ(TimeHelper::GetTimeToWeekStr(DateTime(2024, 3, 10)), "<{0}>");  // no placeholder filled
  EXPECT_EQ(asked, (std::vector<int32_t>{910030231, 910310221, 910030327}));
  ConfigToolsHooks::GetLanguageValue = nullptr;
  EXPECT_EQ(TimeHelper::GetOfflineTimeFormat(0), "");  // no hook yet: empty text
}

// --- parses ---

TEST_F(TimeHelperTest, GeneralParseAcceptedForms) {
  TimeZone::Set(kTimeChina);
  // The date may start with the year or the month, uses one separator throughout, and may omit the
  // time, which then is midnight. 09:05 at UTC+8 is 01:05 UTC, 1709600700000.
  const std::vector<std::pair<std::string, int64_t>> accepted = {
      {"2024/03/05 09:05:00", 1709600700000},
      {"2024-3-5", 1709568000000},
      {"  2024.03.05 9:05  ", 1709600700000},
      {"03/05/2024 09:05:30", 1709600730000},
      {"3/5/2024", 1709568000000},
      {"2024-03-05T09:05:30.25", 1709600730250},
      {"2024/02/29", 1709136000000},
  };
  for (const auto& [text, ms] : accepted) EXPECT_EQ(TimeHelper::GetTimeByStr(Str(text)), ms) << text;
  // Among the refused: two different separators, a dotted date with the year last, hour 24, a zone
  // letter, eight decimals and a date without separators.
  for (const char* bad : {"", "   ", "2024/02/30", "2024-03/05", "05.03.2024", "2024/03/05 24:00",
                          "2024/03/05 09:05:", "March 5 2024", "12:30", "2024/03/05 09:05 Z",
                          "2024/03/05 09:05:30.12345678", "2024/03/0509:05", "20240305"})
    EXPECT_THROW(TimeHelper::GetTimeByStr(Str(bad)), CommonLang::FormatException) << bad;
  EXPECT_THROW(TimeHelper::GetTimeByStr(Str()), CommonLang::ArgumentNullException);
}

TEST_F(TimeHelperTest, ExactPatternParse) {
  struct Row {
    const char* zone;
    Str text;
    int64_t ms;
  };
  // Null, empty and a lone 0 with blanks around it give 0 without matching the pattern.
  // 19700101080000 also gives 0, but by calculation, since 08:00 at UTC+8 is the epoch. 12:00 in
  // July is taken as five hours behind UTC: 17:00 UTC, 1721062800000.
  const std::vector<Row> rows = {
      {kTimeChina, Str(), 0},
      {kTimeChina, Str(""), 0},
      {kTimeChina, Str("0"), 0},
      {kTimeChina, Str(" 0 "), 0},
      {kTimeChina, Str("\t0\n"), 0},
      {kTimeChina, Str("20240305090500"), 1709600700000},
      {kTimeChina, Str("19700101080000"), 0},
      // Read as epoch-offset local time: summer readings count as standard time.
      {kTimeNewYork, Str("20240715120000"), 1721062800000},
      {kTimeNewYork, Str("20240115070000"), 1705320000000},
  };
  for (const Row& r : rows) {
    TimeZone::Set(r.zone);
    EXPECT_EQ(TimeHelper::ConvertStringDateTimeInt(r.text), r.ms) << r.text.view();
    EXPECT_EQ(TimeHelper::ConvertStringDateTimeInt_Lua(r.text), r.ms) << r.text.view();
  }
  TimeZone::Set(kTimeChina);
  // Blanks are allowed around a lone 0 but not around the 14 digits, and 00 does not pass as 0.
  // Other rows have a digit too few or too many, a month 13 or a February 30.
  for (const char* bad : {"2024030509050", "202403050905000", " 20240305090500", "20240305090500 ",
                          "20241305090500", "20240230090500", "2024-03-05", "00", "2024030509050x"})
    EXPECT_THROW(TimeHelper::ConvertStringDateTimeInt(Str(bad)), CommonLang::FormatException) << bad;

  EXPECT_EQ(DateTime::ParseExact(Str("05/03/2024 09:05"), "dd/MM/yyyy HH:mm"), DateTime(2024, 3, 5, 9, 5, 0));
  EXPECT_EQ(DateTime::ParseExact(Str("2024-3-5"), "yyyy-M-d"), DateTime(2024, 3, 5));
  // M and d take one or two digits, so the same pattern reads both texts; MM below insists on two.
  EXPECT_EQ(DateTime::ParseExact(Str("2024-03-05"), "yyyy-M-d"), DateTime(2024, 3, 5));
  // Parts missing from the pattern fall back to the first month and day and to time zero.
  EXPECT_EQ(DateTime::ParseExact(Str("T2024.250"), "'T'yyyy.fff"), DateTime(2024, 1, 1, 0, 0, 0, 250));
  EXPECT_THROW(DateTime::ParseExact(Str("2024-3-05"), "yyyy-MM-dd"), CommonLang::FormatException);
  // yy can be written by ToString but is refused when parsing.
  EXPECT_THROW(DateTime::ParseExact(Str("24-03-05"), "yy-MM-dd"), CommonLang::FormatException);
  EXPECT_THROW(DateTime::ParseExact(Str(), "yyyy"), CommonLang::ArgumentNullException);
}

TEST_F(TimeHelperTest, ScriptParseLogsTheTextFirst) {
  TimeZone::Set(kTimeChina);
  Fun::NoticeLv = 1;
  Platform::Engine::LogCapture capture;
  EXPECT_EQ(TimeHelper::ConvertStringDateTimeInt_Lua(Str("20240305090500")), 1709600700000);
  // The line for this text is in the log although the parse fails, so it is written before
  // parsing.
  EXPECT_THROW(TimeHelper::ConvertStringDateTimeInt_Lua(Str("2024")), CommonLang::FormatException);
  EXPECT_EQ(TimeHelper::ConvertStringDateTimeInt_Lua(Str(" 0")), 0);
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{
                                 "Log: <color=#FFFF00>Check Time To Long : 20240305090500  </color>",
                                 "Log: <color=#FFFF00>Check Time To Long : 2024  </color>",
                             }));
}

TEST_F(TimeHelperTest, StampTextToDateTime) {
  TimeZone::Set(kTimeChina);
  // Seconds since 1970 shown in the epoch-offset base, so 0 reads 08:00 at UTC+8. Null and empty
  // count as 0, and a sign or leading blank is accepted. The lowest row is 0001-01-01 exactly:
  // -62135625600 + 28800 = -62135596800.
  const std::vector<std::pair<Str, std::string>> rows = {
      {Str("1709600700"), "2024/03/05 09:05:00"},
      {Str(" -1"), "1970/01/01 07:59:59"},
      {Str("+60"), "1970/01/01 08:01:00"},
      {Str(), "1970/01/01 08:00:00"},
      {Str(""), "1970/01/01 08:00:00"},
      {Str("-62135625600"), "0001/01/01 00:00:00"},
  };
  for (const auto& [text, reading] : rows) {
    const DateTime t = TimeHelper::StampToDateTime(text);
    EXPECT_EQ(t.ToString("yyyy/MM/dd HH:mm:ss"), reading) << text.view();
    EXPECT_EQ(t.Kind(), DateTimeKind::Local);
  }
  EXPECT_THROW(TimeHelper::StampToDateTime(Str("abc")), CommonLang::FormatException);
  EXPECT_THROW(TimeHelper::StampToDateTime(Str("1 2")), CommonLang::FormatException);
  EXPECT_THROW(TimeHelper::StampToDateTime(Str("17 ")), CommonLang::FormatException);  // blank before the zeros
  // Seconds become ticks by a factor of 10000000. This value no longer fits in 64 bits;
  // 922337203685 below still does but lies beyond year 9999, hence the other exception.
  EXPECT_THROW(TimeHelper::StampToDateTime(Str("99999999999999")), CommonLang::OverflowException);
  EXPECT_THROW(TimeHelper::StampToDateTime(Str("922337203685")), CommonLang::ArgumentOutOfRangeException);
  EXPECT_THROW(TimeHelper::StampToDateTime(Str("-62135625601")), CommonLang::ArgumentOutOfRangeException);
}

// --- countdown ---

class TimeCountdownLabel : public Platform::Engine::Behaviour {};

// Adds a live engine with one label object to the pinned clock and collects what the callbacks
// report, in order.
class TimeCountdownTest : public TimeHelperTest {
 protected:
  void SetUp() override {
    TimeHelperTest::SetUp();
    // The clock is pinned before a countdown is made, because its target is the current time plus
    // the duration.
    At(kTimeChina, kTimeChinaNow);
    engine = std::make_unique<Platform::Engine::Runtime>();
    engine->Registry().Register<TimeCountdownLabel, Platform::Engine::Behaviour>("TimeCountdownLabel",
                                                                                "Tests.Time.CountdownLabel");
    label = engine->CreateObject("label")->AddComponent<TimeCountdownLabel>();
  }
  void TearDown() override {
    // The engine goes first, while clock and zone are still pinned; the base then restores them.
    engine.reset();
    TimeHelperTest::TearDown();
  }

  using Countdown = TimeHelper::CountdownTimeText<TimeCountdownLabel>;
  // Records "show <ms>" and "over" lines.
  std::unique_ptr<Countdown> Make(int32_t ms, bool overHide, bool withOver) {
    Countdown::OverCallback onOver;
    if (withOver) onOver = [this](TimeCountdownLabel&) { calls.push_back("over"); };
    return std::make_unique<Countdown>(
        ms, label,
        [this](TimeCountdownLabel&, const TimeSpan& left) {
          // Ticks divided by 10000 keep the sign, so an overdue time is recorded as a negative
          // number.
          calls.push_back("show " + std::to_string(left.Ticks() / TimeSpan::TicksPerMillisecond));
        },
        overHide, std::move(onOver));
  }

  std::unique_ptr<Platform::Engine::Runtime> engine;
  Platform::Engine::Handle<TimeCountdownLabel> label;
  std::vector<std::string> calls;
};

TEST_F(TimeCountdownTest, CountsDownToTheOverCallback) {
  auto countdown = Make(3000, true, true);
  EXPECT_EQ(countdown->TargetTime(), DateTime::Now().AddMilliseconds(3000));
  // The 0.25 passed in does not count down anything: the texts recorded at the end follow the wall
  // clock, 3000, 2000 and 1.
  EXPECT_TRUE(countdown->OnUpdate(0.25f));
  WallClock::Advance(1000);
  EXPECT_TRUE(countdown->OnUpdate(0.25f));
  WallClock::Advance(1999);
  EXPECT_TRUE(countdown->OnUpdate(0.25f));
  EXPECT_TRUE(label->GetSceneObject().ActiveSelf());
  WallClock::Advance(1);
  // Nothing is left at exactly the target time, so this update ends the countdown: it returns
  // false and calls over instead of showing 0.
  EXPECT_FALSE(countdown->OnUpdate(0.25f));
  EXPECT_FALSE(label->GetSceneObject().ActiveSelf());  // hidden at the end
  EXPECT_EQ(calls, (std::vector<std::string>{"show 3000", "show 2000", "show 1", "over"}));
}

TEST_F(TimeCountdownTest, OverHideShowsTheObjectWhileTimeRemains) {
  auto countdown = Make(500, true, false);
  // Hidden by hand, the object is switched on again by the next update, since overHide ties its
  // visibility to the time left.
  label->GetSceneObject().SetActive(false);
  EXPECT_TRUE(countdown->OnUpdate(0));
  EXPECT_TRUE(label->GetSceneObject().ActiveSelf());
  WallClock::Advance(700);
  // No over callback: the show callback hears the end, with what is left.
  EXPECT_FALSE(countdown->OnUpdate(0));
  // Hiding at the end does not depend on an over callback; the time left was 500 - 700 = -200.
  EXPECT_FALSE(label->GetSceneObject().ActiveSelf());
  EXPECT_EQ(calls, (std::vector<std::string>{"show 500", "show -200"}));

  calls.clear();
  auto keep = Make(0, false, true);
  // The first countdown left the label hidden, so it is shown again before the check that nothing
  // hides it.
  label->GetSceneObject().SetActive(true);
  EXPECT_FALSE(keep->OnUpdate(0));
  EXPECT_TRUE(label->GetSceneObject().ActiveSelf());  // without overHide nothing is hidden
  EXPECT_EQ(calls, (std::vector<std::string>{"over"}));
}

TEST_F(TimeCountdownTest, DestroyedTargetEndsWithoutCallbacks) {
  auto countdown = Make(3000, true, true);
  engine->DestroyImmediate(&label->GetSceneObject());
  // Three seconds remain, but a destroyed target ends the countdown at once.
  EXPECT_FALSE(countdown->OnUpdate(0));
  // With no target the callbacks are not reached, so passing none is allowed here.
  auto absent = std::make_unique<Countdown>(3000, nullptr, nullptr, true, nullptr);
  EXPECT_FALSE(absent->OnUpdate(0));
  EXPECT_TRUE(calls.empty());
}

TEST_F(TimeCountdownTest, TargetAndTargetTimeCanBeReplaced) {
  auto countdown = Make(1000, false, true);
  countdown->SetTargetTime(DateTime::Now().AddMilliseconds(-1));
  EXPECT_FALSE(countdown->OnUpdate(0));
  auto other = engine->CreateObject("other")->AddComponent<TimeCountdownLabel>();
  countdown->SetTarget(other);
  EXPECT_EQ(countdown->Target(), other);
  countdown->SetTargetTime(DateTime::Now().AddMilliseconds(10));
  // After ending, the same countdown runs again with the new target and time; the end is not
  // remembered.
  EXPECT_TRUE(countdown->OnUpdate(0));
  EXPECT_EQ(calls, (std::vector<std::string>{"over", "show 10"}));
}

}  // namespace
