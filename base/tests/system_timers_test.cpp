#include "base/time/system_timers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/time/clock.h"
#include "base/time/current_time.h"

namespace CommonLang {
namespace {

class SystemTimersTest : public ::testing::Test {
 protected:
  FakeClock clock{1'000'000};
};

TEST_F(SystemTimersTest, ExpireStepsByTheTimeSinceItsLastUpdate) {
  SystemTimeExpire<> e(1000, clock);
  clock.AdvanceMS(600);
  EXPECT_FALSE(e.Update());
  clock.AdvanceMS(600);
  EXPECT_FALSE(e.Update());
  EXPECT_EQ(e.PassTimeMS(), 1200);
  EXPECT_TRUE(e.Update());
  EXPECT_EQ(e.LastUpdateTimeMS(), 1'001'200);
}

TEST_F(SystemTimersTest, IntervalFiresOnTheSameCallsAsWhenSteppedByHand) {
  SystemTimeInterval<> t(100, clock);
  std::vector<int> fires;
  for (int call = 1; call <= 14; ++call) {
    clock.AdvanceMS(33);
    if (t.Update()) fires.push_back(call);
  }
  EXPECT_EQ(fires, (std::vector<int>{1, 5, 8, 11, 14}));
}

TEST_F(SystemTimersTest, TaskQueueAndTimeLineStepByTheClock) {
  SystemTimeTaskQueue queue(clock);
  std::vector<int> fires;
  int update = 0;
  queue.AddTimeDelayMS(100, [&](TimeTaskMS&) { fires.push_back(update); });
  SystemMultiTimeLine line(clock);
  line.Add(100);
  line.Add(50);
  std::vector<size_t> listed;
  for (update = 1; update <= 3; ++update) {
    clock.AdvanceMS(40);
    queue.Update();
    line.Update();
    listed.push_back(line.Times().size());
  }
  EXPECT_EQ(fires, std::vector<int>{3});
  // 40, 80, 120 passed: the 50 countdown ran out in the second update and
  // left in the third.
  EXPECT_EQ(listed, (std::vector<size_t>{2, 2, 1}));
}

TEST_F(SystemTimersTest, RecoderMeasuresFromItsTimeBase) {
  SystemTimeRecoder r(clock);
  EXPECT_EQ(r.LastUpdateTimeMS(), 1'000'000);
  EXPECT_EQ(r.CurrentIntervalMS(), 0);
  clock.AdvanceMS(250);
  EXPECT_EQ(r.Update(), 250);
  clock.AdvanceMS(100);
  EXPECT_EQ(r.Update(), 350);  // the time base does not move
  EXPECT_EQ(r.CurrentIntervalMS(), 350);
  r.Reset();
  EXPECT_EQ(r.LastUpdateTimeMS(), 1'000'350);
  EXPECT_EQ(r.CurrentIntervalMS(), 0);
  EXPECT_EQ(r.Update(), 0);
}

TEST(ElapsedMSTest, DifferenceWrapsToS32) {
  struct Case {
    int64_t now, last;
    int32_t elapsed;
  };
  const Case cases[] = {
      {10, 0, 10},
      {0, 10, -10},
      {(int64_t{1} << 32) + 5, 0, 5},
      {int64_t{1} << 31, 0, INT_MIN},
      {INT64_MIN, INT64_MAX, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ElapsedMS(c.now, c.last), c.elapsed) << c.now << " " << c.last;
}

TEST(CurrentTimeTest, LocalDateTimeCountsFromYearOne) {
  EXPECT_EQ(LocalDateTimeMS(0, 0), 62'135'596'800'000);
  // 2000-01-01 00:00 UTC is 630,822,816,000,000,000 ticks of 100 ns.
  EXPECT_EQ(LocalDateTimeMS(946'684'800'000, 0), 63'082'281'600'000);
  EXPECT_EQ(LocalDateTimeMS(946'684'800'000, 3600), 63'082'285'200'000);
  EXPECT_EQ(LocalDateTimeMS(946'684'800'000, -5 * 3600), 63'082'263'600'000);
}

TEST(CurrentTimeTest, ReadsTheLocalClock) {
  using namespace std::chrono;
  const int64_t unixMS =
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  const int64_t local = CurrentTimeMS();
  const int64_t utc = LocalDateTimeMS(unixMS, 0);
  // Zone offsets lie within -12 h .. +14 h; allow a minute for the reads.
  EXPECT_GE(local, utc - 12 * 3'600'000 - 60'000);
  EXPECT_LE(local, utc + 14 * 3'600'000 + 60'000);
}

TEST(ClockTest, SystemClockIsMonotonicAndStartsAtLocalTime) {
  const Clock& clock = Clock::System();
  const int64_t a = clock.NowMS();
  const int64_t b = clock.NowMS();
  EXPECT_LE(a, b);
  auto own = NewSystemClock();
  EXPECT_LE(std::abs(own->NowMS() - CurrentTimeMS()), 60'000);
}

TEST(ClockTest, FakeClockMovesOnlyWhenTold) {
  FakeClock clock;
  EXPECT_EQ(clock.NowMS(), 0);
  clock.AdvanceMS(33);
  clock.AdvanceMS(33);
  EXPECT_EQ(clock.NowMS(), 66);
  clock.SetMS(-5);
  EXPECT_EQ(clock.NowMS(), -5);
}

}  // namespace
}  // namespace CommonLang
