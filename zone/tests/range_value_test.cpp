#include "zone/units/range_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace CommonAI::Zone::Helper {
namespace {

TEST(RangeValueTest, ConstructorOrdersTheBoundsAndKeepsAGivenZero) {
  RangeIntValue swapped(5, 10, 0);
  EXPECT_EQ(swapped.Min(), 0);
  EXPECT_EQ(swapped.Max(), 10);
  EXPECT_EQ(swapped.Value(), 5);
  EXPECT_EQ(RangeIntValue(50, 0, 20).Value(), 20);
  // The value starts at 0, so 0 is never clamped, even below the minimum.
  EXPECT_EQ(RangeIntValue(0, 5, 10).Value(), 0);
}

TEST(RangeValueTest, SetValueAndSetMinClampAndReportChanges) {
  RangeIntValue r(50, 0, 100);
  EXPECT_FALSE(r.SetValue(50));
  EXPECT_TRUE(r.SetValue(150));
  EXPECT_EQ(r.Value(), 100);
  EXPECT_FALSE(r.SetValue(120));  // clamps to the current value
  EXPECT_TRUE(r.SetValue(-3));
  EXPECT_EQ(r.Value(), 0);

  EXPECT_FALSE(r.SetMin(0));    // the current minimum
  EXPECT_FALSE(r.SetMin(101));  // above the maximum
  EXPECT_TRUE(r.SetMin(30));
  EXPECT_EQ(r.Value(), 30);
  EXPECT_TRUE(r.SetMin(100));  // equal to the maximum is allowed
  EXPECT_EQ(r.Value(), 100);
}

struct MaxCase {
  int32_t max, value;
  int32_t newMax;
  bool scale;
  bool changed;
  int32_t wantValue, wantMax;
};

TEST(RangeValueTest, SetMaxScalesOrClampsTheValue) {
  const MaxCase cases[] = {
      {100, 50, 200, true, true, 100, 200},
      {100, 50, 200, false, true, 50, 200},
      {100, 80, 50, true, true, 40, 50},   // delta -40
      {100, 80, 50, false, true, 50, 50},  // clamped
      {100, 80, 100, true, false, 80, 100},
      {100, 80, -1, true, false, 80, 100},  // below the minimum
      {0, 0, 100, true, true, 0, 100},      // zero old maximum
      {3, 1, 4, true, true, 1, 4},          // (4/3 - 1) * 1 truncates to 0
      {3, 2, 5, true, true, 3, 5},          // (5/3 - 1) * 2 truncates to 1
      {100, 80, 0, true, true, 0, 0},
  };
  for (const MaxCase& c : cases) {
    RangeIntValue r(c.value, 0, c.max);
    ASSERT_EQ(r.Value(), c.value);
    EXPECT_EQ(r.SetMax(c.newMax, c.scale), c.changed) << c.max << "->" << c.newMax;
    EXPECT_EQ(r.Value(), c.wantValue) << c.max << "->" << c.newMax;
    EXPECT_EQ(r.Max(), c.wantMax);
  }
}

TEST(RangeValueTest, LongValuesScaleWithAnS32ChangeAndNeverPassTheMaximum) {
  // The scaled change is cut to s32 (saturating), also for 64-bit values.
  const int64_t big = int64_t{1} << 40;
  RangeLongValue r(big, 0, big);
  EXPECT_TRUE(r.SetMax(big * 2, true));
  EXPECT_EQ(r.Value(), big + std::numeric_limits<int32_t>::max());

  // Bounds that single precision cannot tell apart: no change is computed,
  // the value still follows the lower maximum.
  RangeIntValue close(16777217, 0, 16777217);
  EXPECT_TRUE(close.SetMax(16777216, true));
  EXPECT_EQ(close.Value(), 16777216);
}

TEST(RangeValueTest, AddSaturatesAndIgnoresZero) {
  RangeIntValue r(5, 0, 10);
  EXPECT_FALSE(r.Add(0));
  EXPECT_TRUE(r.Add(std::numeric_limits<int32_t>::min()));
  EXPECT_EQ(r.Value(), 0);
  EXPECT_TRUE(r.Add(std::numeric_limits<int32_t>::max()));
  EXPECT_EQ(r.Value(), 10);
  RangeLongValue l(std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(),
                   std::numeric_limits<int64_t>::max());
  EXPECT_FALSE(l.Add(1));  // saturates at the current value
  EXPECT_EQ(l.Value(), std::numeric_limits<int64_t>::max());
}

TEST(RangeValueTest, FloatValuesScaleWithoutTruncationAndRefuseNaN) {
  RangeValueF f(3.0f, 0.0f, 4.0f);
  EXPECT_TRUE(f.SetMax(6.0f, true));
  EXPECT_FLOAT_EQ(f.Value(), 4.5f);
  EXPECT_TRUE(f.SetMax(3.0f, false));
  EXPECT_FLOAT_EQ(f.Value(), 3.0f);
  const float nan = std::nanf("");
  EXPECT_FALSE(f.SetValue(nan));
  EXPECT_FALSE(f.SetMax(nan, true));
  EXPECT_FALSE(f.SetMin(nan));
  EXPECT_FLOAT_EQ(f.Value(), 3.0f);
  EXPECT_FLOAT_EQ(f.Max(), 3.0f);
}

}  // namespace
}  // namespace CommonAI::Zone::Helper
