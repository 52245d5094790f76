/*
 * Steps a repeating interval by hand and checks which calls fire and what progress remains. A call
 * that finds the pass time at 0 adds the step and answers FirstTimeEnable. A call that finds the
 * interval reached fires, adds the step, takes one interval off and counts a tick; other calls
 * just add the step.
 */
#include "base/time/time_interval.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CommonLang {
namespace {

TEST(TimeIntervalTest, FiresInTheCallAfterTheIntervalIsReached) {
  struct Case {
    int32_t interval;
    bool firstTimeEnable;
    int32_t step;
    int calls;
    std::vector<int> fires;
    int32_t passAfter;
    int32_t ticksAfter;
  };
  // In the first row call 1 fires as the fresh call, and calls 2 to 4 bring the pass time to 132.
  // Call 5 fires and leaves 132 + 33 - 100 = 65. The fresh firing is not a tick, hence 5 firings
  // but 4 ticks. An interval of 0 or less neither fires nor gathers time.
  const Case cases[] = {
      {100, true, 33, 14, {1, 5, 8, 11, 14}, 62, 4},
      {100, false, 33, 14, {5, 8, 11, 14}, 62, 4},
      {100, true, 100, 5, {1, 2, 3, 4, 5}, 100, 4},
      {0, true, 100, 3, {}, 0, 0},
      {-1, true, 100, 3, {}, 0, 0},
      {100, true, 0, 4, {1, 2, 3, 4}, 0, 0},  // stays fresh
      {100, false, 0, 3, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "interval " << c.interval << " first " << c.firstTimeEnable
                                    << " step " << c.step);
    TimeInterval<int32_t> t(c.interval);
    t.SetFirstTimeEnable(c.firstTimeEnable);
    std::vector<int> fires;
    for (int call = 1; call <= c.calls; ++call) {
      if (t.Update(c.step)) fires.push_back(call);
    }
    EXPECT_EQ(fires, c.fires);
    EXPECT_EQ(t.TotalPassTimeMS(), c.passAfter);
    EXPECT_EQ(t.TotalTickCount(), c.ticksAfter);
  }
}

TEST(TimeIntervalTest, PassTimeBackAtZeroCountsAsFresh) {
  TimeInterval<int32_t> t(100);
  t.SetFirstTimeEnable(false);
  t.SetPassTime(100);
  EXPECT_TRUE(t.Update(0));  // 100 + 0 - 100
  EXPECT_EQ(t.TotalPassTimeMS(), 0);
  EXPECT_FALSE(t.Update(40));  // fresh: answers FirstTimeEnable
  EXPECT_EQ(t.TotalPassTimeMS(), 40);
  // A negative step takes the pass time from 40 back to 0, so the next call is treated as fresh
  // again.
  EXPECT_FALSE(t.Update(-40));
  EXPECT_EQ(t.TotalPassTimeMS(), 0);
  t.SetFirstTimeEnable(true);
  EXPECT_TRUE(t.Update(10));
}

TEST(TimeIntervalTest, ChangeTimingCopiesProgressIntoANewInterval) {
  TimeInterval<std::string> t("guard", 100);
  t.SetFirstTimeEnable(false);
  t.SetPassTime(80);
  TimeInterval<std::string> faster = t.ChangeTiming(50);
  EXPECT_EQ(faster.IntervalTimeMS(), 50);
  EXPECT_EQ(faster.TotalPassTimeMS(), 80);
  EXPECT_EQ(faster.Tag, "guard");
  EXPECT_TRUE(faster.FirstTimeEnable());
  // The copied 80 already exceeds the new interval of 50, so this call fires at once and leaves 80
  // + 10 - 50 = 40. The first-time setting is not copied.
  EXPECT_TRUE(faster.Update(10));
  EXPECT_EQ(faster.TotalPassTimeMS(), 40);
  EXPECT_EQ(faster.TotalTickCount(), 1);

  EXPECT_EQ(t.IntervalTimeMS(), 100);
  EXPECT_EQ(t.TotalPassTimeMS(), 80);
  EXPECT_FALSE(t.FirstTimeEnable());
  EXPECT_FALSE(t.Update(10));
}

TEST(TimeIntervalTest, ResetAndIntervalSetters) {
  TimeInterval<int32_t> t(7, 10);
  EXPECT_EQ(t.Tag, 7);
  // The first call is the fresh one and counts no tick; the second finds 10 reached and counts
  // one, leaving 10 + 10 - 10 = 10.
  t.Update(10);
  t.Update(10);
  ASSERT_EQ(t.TotalTickCount(), 1);
  t.SetIntervalTimeMS(20);
  EXPECT_EQ(t.IntervalTimeMS(), 20);
  EXPECT_EQ(t.TotalTickCount(), 1);
  t.ChangeIntervalMS(30);
  EXPECT_EQ(t.IntervalTimeMS(), 30);
  EXPECT_EQ(t.TotalPassTimeMS(), 10);
  t.Reset();
  EXPECT_EQ(t.TotalPassTimeMS(), 0);
  EXPECT_EQ(t.TotalTickCount(), 0);
  EXPECT_EQ(t.IntervalTimeMS(), 30);
  // Gives the second Reset some progress to clear.
  t.Update(5);
  t.Reset(40);
  EXPECT_EQ(t.TotalPassTimeMS(), 0);
  EXPECT_EQ(t.IntervalTimeMS(), 40);
}

}  // namespace
}  // namespace CommonLang
