// The device's wall clock (fixed, offset, concurrent reads) and time zone
// (offsets and daylight saving at instants, local readings back to
// instants across the changes, accepted rules, concurrent switches).

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/lang/exceptions.h"
#include "platform/engine/wall_clock.h"

namespace {

using Platform::Engine::TimeZone;
using Platform::Engine::WallClock;

// POSIX rules count the offset westwards, so -8 means eight hours ahead of UTC.
constexpr const char* kWallChina = "CST-8";
// Daylight time runs from the second Sunday of March to the first Sunday of November, changing at
// 02:00 local time, the default when no hour is given.
constexpr const char* kWallNewYork = "EST5EDT,M3.2.0,M11.1.0";

class WallClockTest : public ::testing::Test {
 protected:
  // Clock and zone are shared by the whole process, so each test puts them back for the next one.
  void TearDown() override {
    WallClock::UseReal();
    TimeZone::Reset();
  }
};

TEST_F(WallClockTest, FixedInstantReadsAsSetAndAdvances) {
  WallClock::SetFixed(1709629500123);
  EXPECT_TRUE(WallClock::IsFixed());
  EXPECT_EQ(WallClock::UtcNowMs(), 1709629500123);
  EXPECT_EQ(WallClock::UtcNowMs(), 1709629500123);  // does not run
  WallClock::Advance(1600);
  EXPECT_EQ(WallClock::UtcNowMs(), 1709629501723);
  // A negative step moves back: 1709629501723 - 1723 = 1709629500000.
  WallClock::Advance(-1723);
  EXPECT_EQ(WallClock::UtcNowMs(), 1709629500000);
  EXPECT_EQ(WallClock::OffsetMs(), 0);
  WallClock::SetFixed(0);
  EXPECT_EQ(WallClock::UtcNowMs(), 0);
  WallClock::SetFixed(-86400000);  // before the epoch
  EXPECT_EQ(WallClock::UtcNowMs(), -86400000);
}

TEST_F(WallClockTest, OffsetRunsAndAdvanceGrowsIt) {
  WallClock::SetFixed(5);
  // An offset replaces the fixed instant, and the clock runs again. The checks therefore read
  // OffsetMs, as UtcNowMs would change between calls.
  WallClock::SetOffset(3600000);
  EXPECT_FALSE(WallClock::IsFixed());
  EXPECT_EQ(WallClock::OffsetMs(), 3600000);
  WallClock::Advance(-600000);
  EXPECT_EQ(WallClock::OffsetMs(), 3000000);
  // Fixing the clock drops the offset, so the instant reads exactly as set.
  WallClock::SetFixed(7);
  EXPECT_EQ(WallClock::OffsetMs(), 0);
  EXPECT_EQ(WallClock::UtcNowMs(), 7);
  WallClock::UseReal();
  EXPECT_FALSE(WallClock::IsFixed());
  EXPECT_EQ(WallClock::OffsetMs(), 0);
}

TEST_F(WallClockTest, ConcurrentReadersMeetOnlySetInstants) {
  constexpr int64_t kA = 1709629500000;
  constexpr int64_t kB = -1;  // every bit differs from kA's high half
  WallClock::SetFixed(kA);
  std::atomic<bool> stop{false};
  std::atomic<int64_t> bad{0};
  std::atomic<int64_t> reads{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r)
    readers.emplace_back([&] {
      while (!stop.load()) {
        const int64_t v = WallClock::UtcNowMs();
        // A value mixed from halves of the two instants would equal neither and be kept here.
        if (v != kA && v != kB) bad.store(v);
        reads.fetch_add(1);
      }
    });
  // Makes at least 20000 switches and goes on until the readers have made 20000 reads, so they
  // really overlap. The cap of 200000 ends the loop even if the readers hardly get to run.
  for (int i = 0; i < 200000 && (i < 20000 || reads.load() < 20000); ++i)
    WallClock::SetFixed(i % 2 == 0 ? kB : kA);
  stop.store(true);
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(bad.load(), 0);
}

struct ZoneAtCase {
  const char* zone;
  int64_t unixSeconds;
  int32_t offset;
  bool dst;
};

TEST_F(WallClockTest, OffsetAndDaylightSavingAtInstants) {
  // The New York rows come in pairs one second apart around each change, so an error of a single
  // second shows. Offsets are seconds east of UTC: 5:30 ahead is 5 * 3600 + 1800 = 19800.
  const std::vector<ZoneAtCase> cases = {
      {kWallChina, 0, 28800, false},
      {kWallChina, 1705320000, 28800, false},  // 2024-01-15 12:00 UTC
      {kWallChina, 1721044800, 28800, false},  // 2024-07-15 12:00 UTC
      {kWallNewYork, 0, -18000, false},
      {kWallNewYork, 1705320000, -18000, false},
      {kWallNewYork, 1721044800, -14400, true},
      {kWallNewYork, 1710053999, -18000, false},  // 2024-03-10 06:59:59 UTC, 01:59:59 EST
      {kWallNewYork, 1710054000, -14400, true},   // 07:00 UTC, 03:00 EDT
      {kWallNewYork, 1730613599, -14400, true},   // 2024-11-03 05:59:59 UTC, 01:59:59 EDT
      {kWallNewYork, 1730613600, -18000, false},  // 06:00 UTC, 01:00 EST
      {"UTC0", 1721044800, 0, false},
      {"<+0530>-5:30", 1721044800, 19800, false},
      {"<-03>3", -62135596800, -10800, false},  // 0001-01-01
  };
  for (const ZoneAtCase& c : cases) {
    TimeZone::Set(c.zone);
    const Platform::Engine::ZoneOffset got = TimeZone::OffsetAt(c.unixSeconds);
    EXPECT_EQ(got.utcOffsetSeconds, c.offset) << c.zone << " at " << c.unixSeconds;
    EXPECT_EQ(got.isDaylightSaving, c.dst) << c.zone << " at " << c.unixSeconds;
    EXPECT_EQ(TimeZone::ToLocalSeconds(c.unixSeconds), c.unixSeconds + c.offset);
  }
}

struct ZoneLocalCase {
  const char* zone;
  // For the epoch at UTC+8 this is 28800, as the clock there shows 08:00.
  int64_t localSeconds;  // the local clock reading, as seconds since 1970-01-01 00:00
  int64_t utcSeconds;
  const char* what;
};

TEST_F(WallClockTest, LocalReadingsBackToInstantsAcrossChanges) {
  // A skipped reading is taken with the standard offset: 1710037800 + 18000 = 1710055800, which is
  // 03:30 in daylight time. A repeated reading has two possible instants, and the later one is
  // expected: 1730597400 + 18000, not + 14400.
  const std::vector<ZoneLocalCase> cases = {
      {kWallChina, 1709629500, 1709600700, "2024-03-05 09:05 at UTC+8"},
      {kWallChina, 28800, 0, "the epoch's local reading"},
      {kWallNewYork, 1710035999, 1710053999, "01:59:59 EST before the spring change"},
      {kWallNewYork, 1710037800, 1710055800, "skipped 02:30 reads as 03:30 EDT"},
      {kWallNewYork, 1710039600, 1710054000, "03:00 EDT after the change"},
      {kWallNewYork, 1730595599, 1730609999, "00:59:59 EDT before the autumn change"},
      {kWallNewYork, 1730597400, 1730615400, "repeated 01:30 takes standard time"},
      {kWallNewYork, 1730599200, 1730617200, "02:00 EST after the change"},
      {kWallNewYork, 1721044800 - 14400, 1721044800, "summer noon"},
  };
  for (const ZoneLocalCase& c : cases) {
    TimeZone::Set(c.zone);
    EXPECT_EQ(TimeZone::ToUtcSeconds(c.localSeconds), c.utcSeconds) << c.what;
  }
}

TEST_F(WallClockTest, AcceptsPosixRulesOnly) {
  // The forms accepted include a daylight name without change dates, quoted names with digits and
  // signs, negative change hours, and day-of-year dates with or without J.
  for (const char* good : {"CST-8", "UTC0", "EST5EDT", kWallNewYork, "EST5EDT,M3.2.0/2,M11.1.0/2:00:00",
                           "CET-1CEST,M3.5.0,M10.5.0/3", "NZST-12NZDT,M9.5.0,M4.1.0/3", "<+0530>-5:30",
                           "<-03>3<-02>,M3.5.0/-2,M10.5.0/-1", "AAA+1BBB,J60,300", "IST-5:30"})
    EXPECT_TRUE(TimeZone::IsValidRule(good)) << good;
  const std::string tooLong = "CST-8" + std::string(200, 'X');
  // Each text breaks one thing, such as a missing offset, a two-letter name, an hour, month, week
  // or weekday out of range, J0 where counting starts at 1, or a start date without an end. The
  // explicit length of 7 keeps the zero byte and the x after it in the string, so a check that
  // stopped at the zero byte would wrongly accept it.
  for (const std::string& bad :
       {std::string(), std::string(":Asia/Shanghai"), std::string("Asia/Shanghai"), std::string("CST"),
        std::string("AB-8"), std::string("CST-8,"), std::string("CST-25"), std::string("CST-8:60"),
        std::string("EST5EDT,M13.2.0,M11.1.0"), std::string("EST5EDT,M3.6.0,M11.1.0"),
        std::string("EST5EDT,M3.2.7,M11.1.0"), std::string("EST5EDT,J0,J365"),
        std::string("EST5EDT,M3.2.0"), std::string("CST-8 "), std::string("CST-8\0x", 7), tooLong})
    EXPECT_FALSE(TimeZone::IsValidRule(bad)) << bad;
}

TEST_F(WallClockTest, RejectedRuleLeavesTheZone) {
  TimeZone::Set(kWallChina);
  // The rule is refused before anything changes, so both the name and the conversions stay as they
  // were.
  EXPECT_THROW(TimeZone::Set("Asia/Shanghai"), CommonLang::ArgumentException);
  EXPECT_EQ(TimeZone::Current(), kWallChina);
  EXPECT_EQ(TimeZone::OffsetAt(0).utcOffsetSeconds, 28800);
}

TEST_F(WallClockTest, ResetRestoresTheProcessZone) {
  const char* own = std::getenv("TZ");
  // Copied at once, because the pointer from getenv may not survive a change of the variable. The
  // optional keeps an unset TZ apart from an empty one.
  const std::optional<std::string> before = own ? std::optional<std::string>(own) : std::nullopt;
  TimeZone::Set(kWallNewYork);
  EXPECT_EQ(TimeZone::Current(), kWallNewYork);
  ASSERT_NE(std::getenv("TZ"), nullptr);
  EXPECT_STREQ(std::getenv("TZ"), kWallNewYork);  // process-wide, as documented
  TimeZone::Reset();
  EXPECT_EQ(TimeZone::Current(), "");
  const char* after = std::getenv("TZ");
  EXPECT_EQ(after ? std::optional<std::string>(after) : std::nullopt, before);
}

TEST_F(WallClockTest, ConversionsDuringZoneSwitchesSeeOneZone) {
  TimeZone::Set(kWallChina);
  std::atomic<bool> stop{false};
  std::atomic<int32_t> bad{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r)
    readers.emplace_back([&] {
      while (!stop.load()) {
        const int32_t offset = TimeZone::OffsetAt(1705320000).utcOffsetSeconds;
        // Zero means no fault in bad, so a wrong offset of 0 is stored as 1.
        if (offset != 28800 && offset != -18000) bad.store(offset == 0 ? 1 : offset);
        const int64_t utc = TimeZone::ToUtcSeconds(1705320000);
        // The same number is now read as local time, giving one instant per zone. Each call is
        // judged alone, since the zone may switch between the two. The date is in January, so New
        // York has only its standard offset.
        if (utc != 1705320000 - 28800 && utc != 1705320000 + 18000) bad.store(2);
      }
    });
  for (int i = 0; i < 2000; ++i) TimeZone::Set(i % 2 == 0 ? kWallNewYork : kWallChina);
  stop.store(true);
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(bad.load(), 0);
}

}  // namespace
