/*
 * Steps a countdown by hand and compares its pass time, total, time left and percentage with
 * worked values. Update first asks whether the pass time has already reached the total: if so it
 * returns true and adds nothing, otherwise it adds the step and returns false. IsEnd looks at the
 * current times, so it turns true one call before Update does. Total and pass time can be changed
 * separately, which is how an ended countdown comes back to life.
 */
#include "base/time/time_expire.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace CommonLang {
namespace {

TEST(TimeExpireTest, UpdateReportsTheEndOneCallLate) {
  struct Case {
    int32_t total;
    int32_t step;
    std::vector<bool> returns;
    std::vector<bool> endAfter;  // IsEnd after each call
    int32_t passAfter;
  };
  // In the first row the pass time goes 40, 80, 120. The third call still returns false because it
  // started from 80; the fourth starts from 120, returns true and leaves 120. A total of 0 or less
  // has ended before the first call.
  const Case cases[] = {
      {100, 40, {false, false, false, true, true}, {false, false, true, true, true}, 120},
      {100, 50, {false, false, true}, {false, true, true}, 100},
      {0, 30, {true, true}, {true, true}, 0},  // never advances
      {-5, 30, {true}, {true}, 0},
      {100, 0, {false, false}, {false, false}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "total " << c.total << " step " << c.step);
    TimeExpire<int32_t> e(c.total);
    std::vector<bool> returns, endAfter;
    for (size_t i = 0; i < c.returns.size(); ++i) {
      returns.push_back(e.Update(c.step));
      endAfter.push_back(e.IsEnd());
    }
    EXPECT_EQ(returns, c.returns);
    EXPECT_EQ(endAfter, c.endAfter);
    EXPECT_EQ(e.PassTimeMS(), c.passAfter);
  }
}

TEST(TimeExpireTest, OverrunShowsAsNegativeTimeLeft) {
  TimeExpire<int32_t> e(100);
  for (int i = 0; i < 3; ++i) e.Update(40);
  EXPECT_EQ(e.PassTimeMS(), 120);
  // 100 - 120 = -20: the time left is not held at 0, while the percentage is held at 1.
  EXPECT_EQ(e.ExpireTimeMS(), -20);
  EXPECT_EQ(e.Percent(), 1.0f);
}

TEST(TimeExpireTest, EndedCountdownReportsAtOnceWithoutAdvancing) {
  TimeExpire<int32_t> e(100);
  e.Update(30);
  // End lifts the pass time from 30 to the total of 100, so the next Update finds the countdown
  // over.
  e.End();
  EXPECT_EQ(e.PassTimeMS(), 100);
  EXPECT_TRUE(e.IsEnd());
  EXPECT_TRUE(e.Update(30));
  EXPECT_EQ(e.PassTimeMS(), 100);
}

TEST(TimeExpireTest, PercentIsPassOverTotalCappedAtOne) {
  struct Case {
    int32_t firstTotal;  // stepped with this total...
    int32_t pass;
    int32_t total;  // ...then given this one
    float percent;  // NAN: not a number
  };
  // 0/0 gives NAN, 40/0 is infinite and gets capped at 1, and 50/-100 stays at -0.5 because there
  // is no lower cap.
  const Case cases[] = {
      {100, 0, 100, 0.0f}, {100, 50, 100, 0.5f},   {100, 120, 100, 1.0f},      {0, 0, 0, NAN},
      {100, 40, 0, 1.0f},  {100, 50, -100, -0.5f}, {100, 30, 90, 1.0f / 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pass << "/" << c.total);
    // Update would refuse to advance under a total of 0 or -100, so the pass time is built up
    // under firstTotal first.
    TimeExpire<int32_t> e(c.firstTotal);
    if (c.pass > 0) e.Update(c.pass);
    e.SetTotalTimeMS(c.total);
    ASSERT_EQ(e.PassTimeMS(), c.pass);
    if (std::isnan(c.percent)) {
      EXPECT_TRUE(std::isnan(e.Percent()));
    } else {
      EXPECT_EQ(e.Percent(), c.percent);
    }
  }
}

TEST(TimeExpireTest, EndedCountdownRunsAgainOnceItsTotalPassesThePassTime) {
  TimeExpire<int32_t> e(100);
  e.Update(120);
  ASSERT_TRUE(e.IsEnd());
  e.AddTotalTime(50);  // total 150, pass 120
  EXPECT_FALSE(e.IsEnd());
  // Starts from 120, below 150, so it adds 40 and returns false. The next call starts from 160 and
  // adds nothing.
  EXPECT_FALSE(e.Update(40));
  EXPECT_TRUE(e.Update(40));
  EXPECT_EQ(e.PassTimeMS(), 160);

  e.SetTotalTimeMS(200);
  EXPECT_EQ(e.PassTimeMS(), 160);
  EXPECT_FALSE(e.IsEnd());
  // The total falls to 100, below the pass time of 160, which ends the countdown without an
  // Update.
  e.AddTotalTime(-100);
  EXPECT_TRUE(e.IsEnd());

  e.Reset();
  EXPECT_EQ(e.PassTimeMS(), 0);
  EXPECT_EQ(e.TotalTimeMS(), 100);
  e.Reset(30);
  EXPECT_EQ(e.TotalTimeMS(), 30);
  EXPECT_EQ(e.ExpireTimeMS(), 30);
}

TEST(TimeExpireTest, CarriesATag) {
  TimeExpire<std::string> e("shield", 10);
  EXPECT_EQ(e.Tag(), "shield");
  EXPECT_EQ(e.TotalTimeMS(), 10);
  e.SetTag("stun");
  EXPECT_EQ(e.Tag(), "stun");
  EXPECT_EQ(TimeExpire<std::string>(5).Tag(), "");
}

TEST(TimeExpireTest, TimesWrapAsS32) {
  TimeExpire<int32_t> e(INT_MAX);
  e.Update(-10);
  EXPECT_EQ(e.PassTimeMS(), -10);
  // INT_MAX - (-10) is 10 past the largest value and wraps to INT_MIN + 9.
  EXPECT_EQ(e.ExpireTimeMS(), INT_MIN + 9);
  e.AddTotalTime(1);
  EXPECT_EQ(e.TotalTimeMS(), INT_MIN);
  EXPECT_TRUE(e.IsEnd());
}

}  // namespace
}  // namespace CommonLang
