/*
 * Runs the clock command at a chosen zone and moment and checks the JSON it reports: offset, day
 * start, countdowns and labels. One helper builds the options and the other runs them in JSON
 * mode. The zone, the clock and the server time are process-wide, so one test checks that a run
 * leaves none of its settings behind.
 */
#include "app/cli/clock_command.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game_utils/time_helper.h"
#include "platform/engine/wall_clock.h"

namespace tolvane {
namespace {

nlohmann::json RunClock(const ClockCommandOptions& options) {
  CommandOutput out(true);
  RunClockCommand(options, out);
  return out.Json();
}

ClockCommandOptions ClockAt(std::string tz, std::string now, int64_t serverOffsetMs = 0) {
  ClockCommandOptions o;
  o.tz = std::move(tz);
  o.now = std::move(now);
  o.serverOffsetMs = serverOffsetMs;
  return o;
}

TEST(ClockCommandTest, EastOfUtcWithoutSummerTime) {
  // 08:00 eight hours east is 00:00 UTC. The 90,000 ms offset moves server_time on to 08:01:30,
  // while device_ms stays at the device's own moment.
  const nlohmann::json j = RunClock(ClockAt("CST-8", "2026-12-29 08:00:00", 90'000));
  EXPECT_EQ(j["utc_offset_minutes"], 480);
  EXPECT_EQ(j["dst"], false);
  EXPECT_EQ(j["device_ms"], 1798502400000);  // 2026-12-29 00:00 UTC
  EXPECT_EQ(j["server_time"], "2026/12/29 08:01:30");
  // Midnight in the zone, not in UTC: 1798502400000 less eight hours, 28800000.
  EXPECT_EQ(j["day_start_ms"], 1798473600000);  // 2026-12-28 16:00 UTC
  EXPECT_EQ(j["week_index"], 2);               // a Tuesday
  EXPECT_EQ(j["countdowns"]["SetCountdown_1"], "1d 02:03:04");
  // The same span as above with its day folded into the hours, 24 + 2 = 26.
  EXPECT_EQ(j["countdowns"]["SetCountdown_3"], "26:03:04");
  EXPECT_EQ(j["countdowns"]["SetCountdown_OutTime"], "1 days");
  ASSERT_EQ(j["labels"].size(), 5u);
  EXPECT_EQ(j["labels"][0]["offline"], "just now");
  EXPECT_EQ(j["labels"][3]["chat"], "Yesterday 06:00");
  EXPECT_EQ(j["labels"][4]["chat"], "2026-12-26 08:00");
}

// On the day summer time starts, the device's zone is four hours behind
// UTC; the chat label reads moments with the offset the zone had at the
// epoch, an hour less, as the client always has.
TEST(ClockCommandTest, SummerTimeZoneOnItsFirstSummerDay) {
  const nlohmann::json j = RunClock(ClockAt("EST5EDT,M3.2.0,M11.1.0", "2026-03-08 06:30:00"));
  EXPECT_EQ(j["utc_offset_minutes"], -240);
  EXPECT_EQ(j["dst"], true);
  EXPECT_EQ(j["device_time"], "2026/03/08 06:30:00");
  EXPECT_EQ(j["week_index"], 7);  // a Sunday
  // The device's moment is 10:30 UTC, 05:30 at the winter offset; this label is five minutes
  // earlier, so 05:25 and not 06:25.
  EXPECT_EQ(j["labels"][1]["chat"], "05:25");
}

TEST(ClockCommandTest, PutsTheProcessClockBack) {
  const std::string zone = Platform::Engine::TimeZone::Current();
  RunClock(ClockAt("EST5EDT,M3.2.0,M11.1.0", "2026-03-08 06:30:00", 5000));
  EXPECT_EQ(Platform::Engine::TimeZone::Current(), zone);
  EXPECT_FALSE(Platform::Engine::WallClock::IsFixed());
  EXPECT_FALSE(TimeHelper::IsServerTimeSet());
}

TEST(ClockCommandTest, BadInputIsRefused) {
  EXPECT_THROW(RunClock(ClockAt("no zone at all!", "2026-12-29 08:00:00")), std::runtime_error);
  EXPECT_THROW(RunClock(ClockAt("CST-8", "yesterday-ish")), std::runtime_error);
  // Zone and time are good here, so the throw can come from the language file alone.
  ClockCommandOptions missing = ClockAt("CST-8", "2026-12-29 08:00:00");
  missing.lang = "/nonexistent/lang.json";
  EXPECT_THROW(RunClock(missing), std::runtime_error);
}

}  // namespace
}  // namespace tolvane
