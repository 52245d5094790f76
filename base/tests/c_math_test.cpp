/*
 * Checks the static CMath functions with literal inputs and expected results, from integer and
 * scalar helpers through angles, circles, rectangles and polygons to random points. Where rounding
 * matters, floats are compared exactly or bit for bit, so a changed order of float operations can
 * fail a test even when the geometry stays right. The random tests queue draws in a ScriptedRandom
 * first, call the function, then compare the recorded calls. No test leaves state for another, so
 * they can run in any order.
 */
#include "base/math/c_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/tests/support/scripted_random.h"

namespace CommonLang {
namespace {

using Geometry::Vector2;
using testing::RandomCall;
using testing::ScriptedRandom;

// Expected floats computed by testdata/gen/geometry_floats.py.
float Bits(uint32_t b) { return std::bit_cast<float>(b); }

// NaN compares unequal to everything, itself included, so a result that should be NaN is checked
// with std::isnan; EXPECT_EQ against kNaN would fail even on the right answer.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// ---- Integer helpers ----

TEST(CMathTest, IntegerSquareRootIsExactBelowItsRange) {
  // 2047 squared is 4190209 and 2048 squared is 4194304, so 2047 is still the exact floor root of
  // 4194303. At 4194304 and at INT32_MAX the result stays at 2047, and the negative rows give 0.
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 0},       {1, 1},       {99, 9},         {100, 10},    {4194303, 2047},
      {4194304, 2047}, {-5, 0}, {INT32_MAX, 2047}, {INT32_MIN, 0},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(CMath::sqrt(in), out) << in;
}

TEST(CMathTest, CyclicIndexHelpers) {
  // With three arguments the first two are added before the wrap: 3 + 4 = 7 gives 2. Negative
  // values end up in 0..4 as well, unlike C++'s own %, where -6 % 5 is -1.
  EXPECT_EQ(CMath::cycNum(-1, 0, 5), 4);
  EXPECT_EQ(CMath::cycNum(3, 4, 5), 2);
  EXPECT_EQ(CMath::cycNum(-6, 5), 4);
  EXPECT_EQ(CMath::cycNum(12, 5), 2);
  EXPECT_EQ(CMath::cycNum(7, 0), 7);  // max 0: v unchanged, no trap
  EXPECT_EQ(CMath::cycNum(-7, 0), -7);
  EXPECT_EQ(CMath::cycNum(INT32_MIN, 0, -1), 0);   // no INT_MIN % -1 trap
  EXPECT_EQ(CMath::cycNum(INT32_MAX, 1, 5), 2);    // the sum wraps to INT_MIN
  // The result is the number of the cycle, not a remainder. The negative rows are the truncated
  // quotient lowered by one: -1 / 5 is 0, so -1, and -5 / 5 is -1, so -2, one below floor
  // division.
  EXPECT_EQ(CMath::cycMod(-5, 5), -2);
  EXPECT_EQ(CMath::cycMod(-1, 5), -1);
  EXPECT_EQ(CMath::cycMod(5, 5), 1);
  EXPECT_EQ(CMath::cycMod(7, 0), 0);  // zero divisor: quotient 0
  EXPECT_EQ(CMath::cycMod(-7, 0), -1);
}

TEST(CMathTest, RoundModStepsAwayFromZero) {
  // Truncated division, plus one step if a remainder is left: 7 / 2 is 3 remainder 1, so 4; 6 / 2
  // leaves nothing and stays 3.
  EXPECT_EQ(CMath::roundMod(7, 2), 4);
  EXPECT_EQ(CMath::roundMod(-7, 2), -4);
  EXPECT_EQ(CMath::roundMod(6, 2), 3);
  EXPECT_EQ(CMath::roundMod(1, 2), 1);
  EXPECT_EQ(CMath::roundMod(7, 0), 0);
  EXPECT_EQ(CMath::roundMod(INT32_MIN, -1), INT32_MIN);  // wraps, no trap
  EXPECT_EQ(CMath::roundMod(0.5f, 2.0f), 0);  // |value| < 1 never adds a step
  EXPECT_EQ(CMath::roundMod(1.0f, 2.0f), 1);
  EXPECT_EQ(CMath::roundMod(-3.5f, 2.0f), -2);
  EXPECT_EQ(CMath::roundMod(4.0f, 2.0f), 2);
  // The infinite quotient becomes INT32_MIN, and a NaN remainder is not equal to 0, so the step of
  // one is still added.
  EXPECT_EQ(CMath::roundMod(1.0f, 0.0f), INT32_MIN + 1);  // inf quotient, NaN remainder: defined
}

TEST(CMathTest, SignsRangesAndPowersOfTwo) {
  EXPECT_EQ(CMath::getDirect(-3), -1);
  EXPECT_EQ(CMath::getDirect(0), 0);
  EXPECT_EQ(CMath::getDirect(9), 1);
  EXPECT_EQ(CMath::getDirect(-0.5f), -1.0f);
  EXPECT_EQ(CMath::getDirect(-0.0f), 0.0f);
  EXPECT_EQ(CMath::getDirect(kNaN), 0.0f);
  EXPECT_TRUE(CMath::isIncludeEqual(3, 3, 5));
  EXPECT_FALSE(CMath::isInclude(3, 3, 5));
  EXPECT_TRUE(CMath::isInclude(4, 3, 5));
  EXPECT_TRUE(CMath::isInRange(0, 1));
  EXPECT_FALSE(CMath::isInRange(1, 1));
  EXPECT_FALSE(CMath::isInRange(-1, 1));
  // Positive values round up to a power of two, and an exact power stays as it is. The rows past
  // 2^31 need 64-bit arithmetic, since 2^32 does not fit in 32 bits.
  const std::pair<int64_t, int64_t> pots[] = {
      {1, 1}, {5, 8}, {0, 0}, {-5, 0}, {8, 8}, {(1LL << 31) + 1, 1LL << 32}, {1LL << 32, 1LL << 32},
  };
  for (const auto& [in, out] : pots) EXPECT_EQ(CMath::ccNextPOT(in), out) << in;
  CMath::ccNextPOT(INT64_MIN);  // wraps, no overflow trap
}

// ---- Scalars ----

TEST(CMathTest, ScalarHelpers) {
  EXPECT_EQ(CMath::getDistanceSpeedInTime(100, 33), Bits(0x40533333));  // 33 / 1000 first, in float
  EXPECT_EQ(CMath::getDistance(0, 0, 3, 4), 5.0f);
  EXPECT_EQ(CMath::getDistanceSquare(1, 1, 4, 5), 25.0f);
  EXPECT_EQ(CMath::getMiddleValue(0.5f, 10, 20), 15.0f);
  EXPECT_EQ(CMath::getRate(15, 10, 20), 0.5f);
  // An empty range divides -1 by 0, which IEEE floats turn into minus infinity, so callers must
  // rule out equal bounds or cope with it.
  EXPECT_EQ(CMath::getRate(1, 2, 2), -kInf);  // unguarded
  EXPECT_EQ(CMath::getInRange(5, 0, 3), 3.0f);
  EXPECT_EQ(CMath::getInRange(-1, 0, 3), 0.0f);
  EXPECT_EQ(CMath::getInRange(2, 5, 1), 5.0f);  // min > max gives min
  EXPECT_TRUE(CMath::IsIntersect(0, 1, 1, 2));  // touching
  EXPECT_FALSE(CMath::IsIntersect(0, 1, 1.5f, 2));
  EXPECT_FALSE(CMath::IsIntersect(3, 4, 1, 2));
  EXPECT_TRUE(CMath::IsIntersect2(0, 1, 1, 1));
  EXPECT_FALSE(CMath::IsIntersect2(0, 1, 1.5f, 1));
  EXPECT_FALSE(CMath::IsIntersect2(2, 1, 0, 1));
}

// ---- Angles ----

TEST(CMathTest, AngleConversions) {
  EXPECT_EQ(CMath::DegreesToRadians(180), 180.0f * 0.017453292f);
  EXPECT_EQ(CMath::ToPI(90), 90.0f * 0.017453292f);
  EXPECT_EQ(CMath::RadiansToDegrees(CMath::kPi), CMath::kPi / 0.017453292f);
  EXPECT_FLOAT_EQ(CMath::To360(CMath::kHalfPi), 90.0f);
}

TEST(CMathTest, OpitimizeDegreesKeepsThreeSixty) {
  // Whole turns end at a different edge depending on the side they come from: 720 goes down by 360
  // and stops at 360, while -720 goes up and stops at 0. 725 drops to 365 and then to 5.
  const std::pair<float, float> cases[] = {{360, 360}, {720, 360}, {-30, 330}, {0, 0}, {725, 5}, {-720, 0}};
  for (const auto& [in, out] : cases) EXPECT_EQ(CMath::OpitimizeDegrees(in), out) << in;
}

TEST(CMathTest, OpitimizeRadiansEndsInZeroToTwoPi) {
  EXPECT_EQ(CMath::OpitimizeRadians(-CMath::kHalfPi), CMath::kThreeHalfPi);
  EXPECT_EQ(CMath::OpitimizeRadians(7.0f), std::fmod(7.0f, CMath::kTwoPi));
  EXPECT_EQ(CMath::OpitimizeRadians(CMath::kTwoPi), 0.0f);
  EXPECT_TRUE(std::isnan(CMath::OpitimizeRadians(kNaN)));
}

TEST(CMathTest, NormalisingHugeOrInfiniteAnglesTerminates) {
  // Adding a turn no longer changes such floats; the loops must still end.
  const float huge = CMath::OpitimizeRadians(-1e30f);
  // Neighbouring floats near 1e30 lie 2^76 apart, far more than a turn, so only the range of the
  // result is checked. The radian range excludes its upper end; the degree range below includes
  // 360.
  EXPECT_GE(huge, 0.0f);
  EXPECT_LT(huge, CMath::kTwoPi);
  EXPECT_TRUE(std::isnan(CMath::OpitimizeRadians(-kInf)));
  const float degrees = CMath::OpitimizeDegrees(1e30f);
  EXPECT_GE(degrees, 0.0f);
  EXPECT_LE(degrees, 360.0f);
  EXPECT_GE(CMath::OpitimizeDegrees(-1e30f), 0.0f);
  EXPECT_TRUE(std::isnan(CMath::OpitimizeDegrees(kInf)));
  EXPECT_TRUE(std::isnan(CMath::OpitimizeDegrees(-kInf)));
}

TEST(CMathTest, RadiansFaceTo) {
  // In this table exact quarter turns get a code of their own, and -pi / 2 shares 3 with 3 pi / 2.
  // The other angles and NaN give 0, the same as angle 0, so a 0 alone does not prove that the
  // angle is 0.
  const std::pair<float, int32_t> cases[] = {
      {CMath::kHalfPi, 2}, {-CMath::kHalfPi, 3}, {CMath::kPi, 1}, {0, 0},
      {CMath::kThreeHalfPi, 3}, {1.0f, 0}, {5.0f, 0}, {kNaN, 0},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(CMath::RadiansFaceTo(in), out) << in;
}

TEST(CMathTest, RadiansInRangeWrapsThroughZeroButDoesNotNormaliseTheAngle) {
  // Start 6.0 lies above end 0.5, so the range runs from 6.0 through a full turn to 0.5. An angle
  // must then be past the start or before the end: 6.1 meets the first, 0.1 the second, 1.0
  // neither.
  EXPECT_TRUE(CMath::RadiansInRange(0.1f, 6.0f, 0.5f));
  EXPECT_TRUE(CMath::RadiansInRange(6.1f, 6.0f, 0.5f));
  EXPECT_FALSE(CMath::RadiansInRange(1.0f, 6.0f, 0.5f));
  EXPECT_FALSE(CMath::RadiansInRange(-0.1f, 0.0f, 1.0f));
  EXPECT_TRUE(CMath::RadiansInRange(0.5f, -6.0f, 1.0f));  // start normalised to 0.2831...
}

TEST(CMathTest, MinRadiansIsTheSmallerTurn) {
  EXPECT_EQ(CMath::GetMinRadians(1, 2), 1.0f);
  // The plain difference 6.1 is more than half a turn, so the way through 0 wins, about 0.18. The
  // expected value is written as float steps, which allows an exact comparison.
  EXPECT_EQ(CMath::GetMinRadians(0.1f, 6.2f), CMath::kTwoPi - (6.2f - 0.1f));
  EXPECT_LE(CMath::GetMinRadians(-3, 3), CMath::kPi);
}

TEST(CMathTest, CirclePartitionDirections) {
  EXPECT_EQ(CMath::CirclePartitionDirections(1), nullptr);
  EXPECT_EQ(CMath::CirclePartitionDirections(-3), nullptr);
  // The first direction lies half a slice past 0: four slices of pi / 2 start at pi / 4 and go on
  // in steps of pi / 2. Counts such as 1 and -3 give null, so callers must check before use.
  const Ref<Array<float>> four = CMath::CirclePartitionDirections(4);
  ASSERT_NE(four, nullptr);
  ASSERT_EQ(four->Length(), 4);
  const uint32_t expected[] = {0x3F490FDB, 0x4016CBE4, 0x407B53D2, 0x40AFEDDF};  // pi/4 ... 7pi/4
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(std::bit_cast<uint32_t>((*four)[i]), expected[i]) << i;
}

// ---- Scaled integer circle tests ----

TEST(CMathTest, ScaledRoundTestsTruncateTowardZero) {
  // Lengths are multiplied by 10000 and cut to whole numbers before the comparison, so points are
  // told apart only to about 0.0001. A point on the border counts as inside.
  EXPECT_TRUE(CMath::includeRoundPoint(0, 0, 5, 1, 0));
  EXPECT_TRUE(CMath::intersectRound(0, 0, 100, 150, 0, 60));
  EXPECT_FALSE(CMath::intersectRound(0, 0, 100, 161, 0, 60));
  EXPECT_TRUE(CMath::includeRoundPoint(0, 0, 1, 1, 0));
  // -10001 + 0.5 truncates to -10000, equal to the scaled radius.
  EXPECT_TRUE(CMath::includeRoundPoint(0, 0, 1, 1.0001f, 0));
  EXPECT_FALSE(CMath::includeRoundPoint(0, 0, 1, 1.0002f, 0));
  // The mirrored point: +10001 + 0.5 truncates to 10001, outside.
  EXPECT_FALSE(CMath::includeRoundPoint(0, 0, 1, -1.0001f, 0));
}

TEST(CMathTest, IncludeRound2SquaresItsRadiusTerm) {
  // The centre distance is measured against the difference of the radii, 10 - 5 = 5: distance 3
  // passes, 6 does not. In the last case the difference is -5, but its square is 25 again, and 9
  // is below it.
  EXPECT_TRUE(CMath::includeRound2(0, 0, 10, 3, 0, 5));
  EXPECT_FALSE(CMath::includeRound2(0, 0, 10, 6, 0, 5));
  // dr > sr: the test answers whether circle s lies inside circle d.
  EXPECT_TRUE(CMath::includeRound2(0, 0, 5, 3, 0, 10));
}

TEST(CMathTest, ScaledLengthsBeyondTheIntRangeNeverOverflow) {
  EXPECT_FALSE(CMath::includeRoundPoint(0, 0, 1, 3e5f, 0));     // far point: huge distance
  EXPECT_TRUE(CMath::includeRoundPoint(0, 0, 1e30f, 1, 1));     // huge radius
  // Two squares of 2^62 add up to 2^63, one more than int64_t can hold, so a signed 64-bit sum
  // would overflow here.
  EXPECT_FALSE(CMath::includeRoundPoint(0, 0, 1e30f, 1e30f, 1e30f));  // 2^62 + 2^62 > 2^62
  EXPECT_TRUE(CMath::includeRoundPoint(0, 0, kNaN, 0, 0));      // NaN scales to 0
}

TEST(CMathTest, IncludeFanPoint) {
  // atan2(-0.01, -1) is about -3.13; one added turn makes it 3.15, between 3.0 and 3.3. Without
  // that turn, points below the x axis would miss ranges given in 0 to 2 pi.
  EXPECT_TRUE(CMath::includeFanPoint(0, 0, 10, -1, -0.01f, 3.0f, 3.3f));  // just past pi
  EXPECT_FALSE(CMath::includeFanPoint(0, 0, 10, -11, -0.01f, 3.0f, 3.3f));  // beyond the radius
  EXPECT_FALSE(CMath::includeFanPoint(0, 0, 10, -1, 0.5f, 3.0f, 3.3f));
  const float c = std::cos(0.1f) * 5, s = std::sin(0.1f) * 5;
  EXPECT_TRUE(CMath::includeFanPoint(0, 0, 10, c, s, 6.0f, 0.5f));  // a range through 0
  EXPECT_TRUE(CMath::includeFanPoint(0, 0, 10, 5, -0.1f, 6.0f, 0.5f));
  EXPECT_FALSE(CMath::includeFanPoint(0, 0, 10, 0, 5, 6.0f, 0.5f));
}

// ---- Circles and fans in floating point ----

TEST(CMathTest, IntersectFanRoundIgnoresAngleOrder) {
  EXPECT_TRUE(CMath::intersectFanRound(0, 0, 10, -5, -0.1f, 1, 2.9f, 3.4f));
  // The circle's centre lies at about 3.16, between the two angles in either order.
  // includeFanPoint differs: it reads a start above the end as a range through 0, which would miss
  // this circle.
  EXPECT_TRUE(CMath::intersectFanRound(0, 0, 10, -5, -0.1f, 1, 3.4f, 2.9f));
  EXPECT_TRUE(CMath::intersectFanRound(0, 0, 10, -11, 0, 1, 2.9f, 3.4f));  // touching: 121 <= 121
  EXPECT_FALSE(CMath::intersectFanRound(0, 0, 10, -12, -0.1f, 1, 2.9f, 3.4f));
  EXPECT_FALSE(CMath::intersectFanRound(0, 0, 10, 5, 0, 1, 2.9f, 3.4f));  // wrong direction
  EXPECT_TRUE(CMath::intersectFanRound(0, 0, 10, 5, 0.1f, 1, -0.5f, 0.5f));  // through 0
}

TEST(CMathTest, SegmentAndStripAgainstCircle) {
  EXPECT_TRUE(CMath::intersectLineRound(0, 0, 2, 0, 1, 1, 1));
  EXPECT_FALSE(CMath::intersectLineRound(0, 0, 2, 0, 1, 1.5f, 1));
  // A segment without length has no direction, and the answer is false although the circle of
  // radius 5 covers the point.
  EXPECT_FALSE(CMath::intersectLineRound(1, 1, 1, 1, 1, 1, 5));  // ends coincide
  EXPECT_TRUE(CMath::intersectRoundStripCapsule(1, 1.5f, 1, 0, 0, 2, 0, 0.5f));
  // Beyond the end, the capsule's half circle reaches but the square end does not.
  EXPECT_TRUE(CMath::intersectRoundStripCapsule(11.5f, 1.5f, 0.3f, 0, 0, 10, 0, 2));
  // The circle's centre is about 2.12 from the end (10, 0), within 2 + 0.3 for the capsule. The
  // square end stops at x = 10, which is 1.5 away and more than the radius 0.3.
  EXPECT_FALSE(CMath::intersectRoundStripWidth(11.5f, 1.5f, 0.3f, 0, 0, 10, 0, 2));
  EXPECT_TRUE(CMath::intersectRoundStripWidth(5, 2.4f, 0.5f, 0, 0, 10, 0, 2));
  EXPECT_TRUE(CMath::intersectRoundStripWidth(5, 0, 0.1f, 0, 0, 10, 0, 2));  // inside the strip
}

// ---- Rectangles, ellipses, segments ----

TEST(CMathTest, RectangleTests) {
  EXPECT_TRUE(CMath::includeRectPoint(0, 0, 2, 2, 2, 0));
  EXPECT_FALSE(CMath::includeRectPoint(0, 0, 2, 2, 2.01f, 0));
  // Here the rectangle is a corner with a size, not two corners: 1 + 2 puts the far corner at (3,
  // 3), and the border counts.
  EXPECT_TRUE(CMath::includeRectPoint2(1, 1, 2, 2, 3, 3));
  EXPECT_FALSE(CMath::includeRectPoint2(1, 1, 2, 2, 0.5f, 3));
  EXPECT_TRUE(CMath::intersectRect(0, 0, 2, 2, 2, 2, 3, 3));  // corners touch
  EXPECT_FALSE(CMath::intersectRect(0, 0, 2, 2, 2.5f, 0, 3, 1));
  EXPECT_FALSE(CMath::intersectRect(0, 0, 2, 2, 0, -3, 1, -1));
  EXPECT_TRUE(CMath::intersectRect2(0, 0, 2, 2, 1, 1, 5, 5));
  EXPECT_FALSE(CMath::intersectRect2(0, 0, 2, 2, 3, 0, 1, 1));
  EXPECT_FALSE(CMath::intersectRect2(0, 3, 2, 2, 0, 0, 1, 1));
}

TEST(CMathTest, EllipseTests) {
  EXPECT_TRUE(CMath::intersectRectEllipse(-1, -1, 1, 1, 0, 0, 0.1f, 0.1f));  // centre inside
  EXPECT_TRUE(CMath::intersectRectEllipse(1.5f, 0.5f, 3, 3, 0, 0, 2, 1));    // 2.25 + 1 <= 4
  EXPECT_FALSE(CMath::intersectRectEllipse(1.8f, 0.6f, 3, 3, 0, 0, 2, 1));
  EXPECT_TRUE(CMath::intersectRectRound(0, 0, 1, 1, 2, 0.5f, 1));  // touching
  EXPECT_FALSE(CMath::intersectRectRound(0, 0, 1, 1, 2.1f, 0.5f, 1));
  EXPECT_TRUE(CMath::includeEllipsePoint(0, 0, 2, 1, 2, 0));
  EXPECT_FALSE(CMath::includeEllipsePoint(0, 0, 2, 1, 2, 0.1f));
  EXPECT_TRUE(CMath::includeEllipse(0, 0, 2, 1, 1, 0));
  EXPECT_FALSE(CMath::includeEllipse(0, 0, 2, 1, 1, 1));
  // This form tests the curve itself: (2, 0) gives 4 / 4 + 0 = 1 exactly, while (1, 0) gives 0.25,
  // inside but not on the line.
  EXPECT_TRUE(CMath::includeEllipseLine(0, 0, 2, 1, 2, 0));
  EXPECT_FALSE(CMath::includeEllipseLine(0, 0, 2, 1, 1, 0));
  EXPECT_TRUE(CMath::includeEllipseAnnulus(0, 0, 1, 1, 2, 2, 1.5f, 0));
  EXPECT_FALSE(CMath::includeEllipseAnnulus(0, 0, 1, 1, 2, 2, 0.5f, 0));
  EXPECT_FALSE(CMath::includeEllipseAnnulus(0, 0, 1, 1, 2, 2, 3, 0));
  EXPECT_TRUE(CMath::includeEllipseAnnulus(0, 0, 0, 0, 2, 2, 0, 0));  // 0/0 inner counts as outside it
}

TEST(CMathTest, EllipseFanAnglesAreNotNormalised) {
  EXPECT_TRUE(CMath::includeEllipesFan(0, 0, 2, 1, 0, CMath::kHalfPi, 1, 0.5f));
  EXPECT_FALSE(CMath::includeEllipesFan(0, 0, 2, 1, 0, CMath::kHalfPi, -1, 0.1f));
  EXPECT_FALSE(CMath::includeEllipesFan(0, 0, 2, 1, 0, CMath::kHalfPi, 1.9f, 0.9f));  // outside
  // The angle is taken after y is stretched by 2 / 1 to make the ellipse a circle: (1, -0.5)
  // counts as (1, -1), at -pi / 4. With a turn added that is about 5.5, between 5 and 6.
  EXPECT_TRUE(CMath::includeEllipesFan(0, 0, 2, 1, 5, 6, 1, -0.5f));    // -pi/4 raised to 7pi/4
  EXPECT_FALSE(CMath::includeEllipesFan(0, 0, 2, 1, -1, 0, 1, -0.5f));  // so a negative range misses
}

TEST(CMathTest, IntersectEllipsesNeedsTheDistanceBetweenTheSums) {
  EXPECT_FALSE(CMath::intersectEllipses(0, 0, 2, 1, 0, 0, 2, 1));  // one centre
  // The rows fit a band between 1 + 1 = 2 and 2 + 2 = 4, the sums of the short and of the long
  // half axes: 2.5 lies in it, 1.5 falls below, and 4 itself is already out.
  EXPECT_TRUE(CMath::intersectEllipses(0, 0, 2, 1, 2.5f, 0, 2, 1));
  EXPECT_FALSE(CMath::intersectEllipses(0, 0, 2, 1, 1.5f, 0, 2, 1));
  EXPECT_FALSE(CMath::intersectEllipses(0, 0, 2, 1, 4, 0, 2, 1));
}

TEST(CMathTest, IntersectLineCountsTouchesUnlessIgnored) {
  struct Case {
    float p[4], q[4];
    bool meets, meetsIgnoringTouch;
  };
  // Each array holds x and y of one end, then of the other. In the first row each end lies on the
  // other segment's line, which counts as a touch even though 0..1 and 2..3 are apart.
  const Case cases[] = {
      {{0, 0, 1, 0}, {2, 0, 3, 0}, true, false},  // collinear, disjoint
      {{0, 0, 2, 2}, {0, 2, 2, 0}, true, true},   // crossing
      {{0, 0, 2, 0}, {1, 0, 1, 1}, true, false},  // T touch
      {{0, 0, 1, 0}, {0, 1, 1, 1}, false, false}, // parallel apart
      {{0, 0, 1, 1}, {2, 0, 3, -5}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CMath::intersectLine(c.p[0], c.p[1], c.p[2], c.p[3], c.q[0], c.q[1], c.q[2], c.q[3]), c.meets);
    EXPECT_EQ(CMath::intersectLine(c.p[0], c.p[1], c.p[2], c.p[3], c.q[0], c.q[1], c.q[2], c.q[3], true),
              c.meetsIgnoringTouch);
    EXPECT_EQ(CMath::intersectLine(c.p[0], c.p[1], c.p[2], c.p[3], c.q[0], c.q[1], c.q[2], c.q[3], false),
              c.meets);
  }
}

TEST(CMathTest, IntersectRectLineNeedsAnEdgeCrossing) {
  EXPECT_FALSE(CMath::intersectRectLine(0, 0, 10, 10, 2, 2, 3, 3));  // wholly inside
  EXPECT_TRUE(CMath::intersectRectLine(0, 0, 10, 10, -1, 5, 11, 5));
  EXPECT_TRUE(CMath::intersectRectLine(0, 0, 10, 10, 11, 5, -1, 5));  // reversed ends
  EXPECT_TRUE(CMath::intersectRectLine(0, 0, 10, 10, 5, 5, 15, 5));
  EXPECT_FALSE(CMath::intersectRectLine(0, 0, 10, 10, 11, 11, 12, 12));
  EXPECT_FALSE(CMath::intersectRectLine(0, 0, 10, 10, 11, -5, 20, 30));
}

// ---- Strips and polygons ----

TEST(CMathTest, StripCornersGoAQuarterTurnEachWay) {
  const Ref<Array<Vector2>> corners = CMath::toStripWidthPolygon(0, 0, 10, 0, 2);
  ASSERT_EQ(corners->Length(), 4);
  // The corners are (0, -2), (0, 2), (10, 2) and (10, -2), in ring order, so neighbours form the
  // edges. The first two x values are not quite 0 because the cosine of a rounded quarter turn
  // leaves a residue near 1e-8; at x = 10 it is lost in rounding.
  const uint32_t expected[4][2] = {
      {0x32CCDE2E, 0xC0000000}, {0xB3BBBD2E, 0x40000000}, {0x41200000, 0x40000000}, {0x41200000, 0xC0000000}};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(std::bit_cast<uint32_t>((*corners)[i].X), expected[i][0]) << i;
    EXPECT_EQ(std::bit_cast<uint32_t>((*corners)[i].Y), expected[i][1]) << i;
  }
  EXPECT_TRUE(CMath::includeStripWidthPoint(0, 0, 10, 0, 2, 5, 1));
  EXPECT_FALSE(CMath::includeStripWidthPoint(0, 0, 10, 0, 2, 5, 3));
  EXPECT_FALSE(CMath::includeStripWidthPoint(0, 0, 10, 0, 2, 11, 0));
}

TEST(CMathTest, IntersectRoundPolygon) {
  // Points are given in ring order without repeating the first; the edge from the last point back
  // to the first is implied.
  const std::vector<Vector2> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  EXPECT_TRUE(CMath::intersectRoundPolygon(1, 1, 0.1f, square));      // centre inside
  EXPECT_TRUE(CMath::intersectRoundPolygon(3, 1, 1, square));         // touches edge 1 -> 2
  EXPECT_FALSE(CMath::intersectRoundPolygon(3.5f, 1, 1, square));
  EXPECT_TRUE(CMath::intersectRoundPolygon(-0.5f, 1, 0.6f, square));  // only the closing edge
  const std::vector<Vector2> one = {{1, 0}};
  EXPECT_TRUE(CMath::intersectRoundPolygon(0, 0, 1, one));  // one point: the scaled test
  EXPECT_FALSE(CMath::intersectRoundPolygon(0, 0, 1, std::vector<Vector2>{{1.0002f, 0}}));
  EXPECT_THROW(CMath::intersectRoundPolygon(0, 0, 1, {}), IndexOutOfRangeException);
  EXPECT_TRUE(CMath::includePolygonPoint(square, 1, 1));
  EXPECT_FALSE(CMath::includePolygonPoint(square, -1, 1));
}

TEST(CMathTest, IntersectRectPolygon) {
  const std::vector<Vector2> big = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
  EXPECT_TRUE(CMath::intersectRectPolygon(-1, -1, 1, 1, big));  // covers the rectangle's centre
  // The rectangle's centre (3.25, 1.25) lies outside this triangle, so the answer must come from
  // the edges: the one from (3, 0) to (3, 1) crosses the side y = 0.5.
  const std::vector<Vector2> crossing = {{0, 0}, {3, 0}, {3, 1}};
  EXPECT_TRUE(CMath::intersectRectPolygon(2.5f, 0.5f, 4, 2, crossing));
  // Crosses the rectangle only along its closing edge, first -> last point.
  const std::vector<Vector2> closing = {{1.5f, -1}, {4, -1}, {4, 3}, {1.5f, 3}};
  EXPECT_TRUE(CMath::intersectRectPolygon(0, 0, 2, 2, closing));
  const std::vector<Vector2> inside = {{0.1f, 0.1f}, {0.3f, 0.1f}, {0.2f, 0.3f}};
  EXPECT_FALSE(CMath::intersectRectPolygon(0, 0, 10, 10, inside));  // inside, away from the centre
  EXPECT_TRUE(CMath::intersectRectPolygon(0, 0, 2, 2, std::vector<Vector2>{{1, 2}}));
  EXPECT_FALSE(CMath::intersectRectPolygon(0, 0, 2, 2, std::vector<Vector2>{{1, 2.5f}}));
  EXPECT_THROW(CMath::intersectRectPolygon(0, 0, 1, 1, {}), IndexOutOfRangeException);
}

TEST(CMathTest, IntersectRectStripWidth) {
  EXPECT_TRUE(CMath::intersectRectStripWidth(0, 0, 10, 10, -5, 5, 15, 5, 1));
  // The bare segment's box misses, although the strip would reach in.
  EXPECT_FALSE(CMath::intersectRectStripWidth(0, 0, 10, 10, -5, 12, 15, 12, 5));
  // A rectangle wholly inside the strip crosses none of its edges.
  EXPECT_FALSE(CMath::intersectRectStripWidth(4, 4, 6, 6, -10, 5, 20, 5, 10));
}

TEST(CMathTest, BoundingBoxScansEveryCoordinate) {
  Vector2 min, max;
  CMath::toBoundingBox({}, min, max);
  // Without points the box stays inverted, with min at the largest finite float and max at the
  // lowest, so min > max tells a caller that it is empty.
  EXPECT_EQ(min, Vector2(3.4028235e38f, 3.4028235e38f));
  EXPECT_EQ(max, Vector2(-3.4028235e38f, -3.4028235e38f));
  CMath::toBoundingBox(std::vector<Vector2>{{1, 2}}, min, max);
  EXPECT_EQ(min, Vector2(1, 2));
  EXPECT_EQ(max, Vector2(1, 2));
  CMath::toBoundingBox(std::vector<Vector2>{{1, 5}, {-2, 3}, {4, -1}}, min, max);
  EXPECT_EQ(min, Vector2(-2, -1));
  EXPECT_EQ(max, Vector2(4, 5));
}

TEST(CMathTest, PointOnLineCallsAPositiveCrossRight) {
  // The cross product of (1, 0) and (0, 1) is 1 * 1 - 0 * 0 = 1, positive, hence Right. That
  // matches what the eye sees when the y axis points down.
  EXPECT_EQ(CMath::PointOnLine(0, 0, 1, 0, 0, 1), CMath::PointOnLineResult::Right);
  EXPECT_EQ(CMath::PointOnLine(0, 0, 1, 0, 0, -1), CMath::PointOnLineResult::Left);
  EXPECT_EQ(CMath::PointOnLine(0, 0, 1, 0, 5, 0), CMath::PointOnLineResult::Touch);
  EXPECT_EQ(static_cast<int32_t>(CMath::PointOnLineResult::Touch), 2);
}

// ---- Random points and angles ----

TEST(CMathTest, RandomAngleTakesOneDrawNarrowedFirst) {
  ScriptedRandom random;
  random.QueueDoubles({0.25, -0.5});
  EXPECT_EQ(std::bit_cast<uint32_t>(CMath::RandomAngle(random)), 0x3FC90FDBu);
  EXPECT_EQ(CMath::RandomAngle(random), -CMath::kPi);  // a negative draw is not clamped
  EXPECT_EQ(random.Calls(), (std::vector<RandomCall>{RandomCall::Double(), RandomCall::Double()}));
}

TEST(CMathTest, RandomPositionsDrawAngleThenDistance) {
  ScriptedRandom cycle;
  // The draw 0.25 is a quarter turn, so the point lies on the rim at about (1, 2 + 4). x falls a
  // few float steps short of 1 because the cosine of the rounded angle is slightly negative.
  cycle.QueueDoubles({0.25});
  float x = 0, y = 0;
  CMath::RandomPosInCycle(cycle, 1, 2, 4, x, y);
  EXPECT_EQ(std::bit_cast<uint32_t>(x), 0x3F7FFFFDu);
  EXPECT_EQ(std::bit_cast<uint32_t>(y), 0x40C00000u);
  EXPECT_EQ(cycle.Calls().size(), 1u);

  ScriptedRandom round;
  // Here a second draw scales the distance: 0.5 * 4 = 2 puts the point at about (1, 4). Drawn in
  // the other order, the same numbers would mean half a turn at distance 1, near (0, 2).
  round.QueueDoubles({0.25, 0.5});
  CMath::RandomPosInRound(round, 1, 2, 4, x, y);
  EXPECT_EQ(std::bit_cast<uint32_t>(x), 0x3F7FFFFFu);
  EXPECT_EQ(std::bit_cast<uint32_t>(y), 0x40800000u);
  EXPECT_EQ(round.Calls().size(), 2u);
  EXPECT_EQ(round.Remaining(), 0u);
}

}  // namespace
}  // namespace CommonLang
