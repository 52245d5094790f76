/*
 * Pins down the number sequences that Random yields for given seeds, then its rules for scaling,
 * empty ranges and bad bounds. Each accepted call advances the generator, so an expected value
 * depends on the calls made before it. Tests that compare two forms therefore give each its own
 * generator with the same seed. The last two tests cover ScriptedRandom, which hands out queued
 * values through the Random interface and logs the calls.
 */
#include "base/math/random.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/tests/support/scripted_random.h"

namespace CommonLang {
namespace {

// Golden values from testdata/gen/subtractive_random.py, an independent
// implementation of the generator's description.
struct RawCase {
  int32_t seed;
  std::array<int32_t, 8> values;
};
// The INT32_MIN row differs from the row for seed 0 only in its third and sixth values, so
// treating the smallest seed as 0 would fail here.
const RawCase kRawCases[] = {
    {0,
     {1559595546, 1755192844, 1649316166, 1198642031, 442452829, 1200195957, 1945678308,
      949569752}},
    {1,
     {534011718, 237820880, 1002897798, 1657007234, 1412011072, 929393559, 760389092, 2026928803}},
    {-5,
     {726643700, 610783965, 564707973, 1342984399, 995276750, 1993667614, 314199522, 2041397713}},
    {INT32_MIN,
     {1559595546, 1755192844, 1649316172, 1198642031, 442452829, 1200195955, 1945678308,
      949569752}},
};

TEST(RandomTest, RawSequencesMatchTheReference) {
  for (const auto& c : kRawCases) {
    Random random(c.seed);
    for (size_t i = 0; i < c.values.size(); ++i)
      EXPECT_EQ(random.Next(), c.values[i]) << "seed " << c.seed << " draw " << i;
  }
}

TEST(RandomTest, DefaultSeedIsZero) {
  Random unseeded;
  Random zero(0);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(unseeded.Next(), zero.Next());
}

TEST(RandomTest, SequenceContinuesPastTheTableWrap) {
  Random random(0);
  // Discards draws 1 to 56, so the four expected values are draws 57 to 60.
  for (int i = 0; i < 56; ++i) random.Next();
  const std::vector<int32_t> expected = {1772582790, 1579254086, 1843011714, 1459749886};
  for (const int32_t v : expected) EXPECT_EQ(random.Next(), v);
}

TEST(RandomTest, RangesTruncateTheScaledSample) {
  Random random(1);
  for (const int32_t v : {24, 11, 46, 77, 65, 43}) EXPECT_EQ(random.Next(0, 100), v);
  // Scaling truncates before the lower bound is added. The seventh raw value for seed 1 is
  // 760389092, about 0.354 of the modulus: times 10 gives 3.54, cut to 3, and -5 + 3 is -2.
  // Truncating after the addition would turn -1.46 into -1.
  for (const int32_t v : {-2, 4, -4, 1, -5, -3}) EXPECT_EQ(random.Next(-5, 5), v);
}

TEST(RandomTest, FullIntRangeUsesTheSixtyFourBitDifference) {
  // The width of this range is 4294967295, which does not fit in an int32_t.
  Random random(7);
  for (const int32_t v : {-501564266, 1594531014, 691226120, -1923021332, -573664470, 756641988})
    EXPECT_EQ(random.Next(INT32_MIN, INT32_MAX), v);
}

TEST(RandomTest, NextDoubleIsRawTimesInverseModulus) {
  Random random(42);
  // Compared exactly, with no tolerance, so dividing instead of multiplying could fail in the last
  // bit.
  EXPECT_EQ(random.NextDouble(), 0.6681064659115423);
  EXPECT_EQ(random.NextDouble(), 0.14090729837348093);
  EXPECT_EQ(random.NextDouble(), 0.12551828945312568);
}

TEST(RandomTest, EveryFormConsumesOneRawValue) {
  Random a(3), b(3);
  a.Next(10);
  a.Next(2, 9);
  a.NextDouble();
  a.Next(0);  // empty ranges still draw
  a.Next(4, 4);
  for (int i = 0; i < 5; ++i) b.Next();
  EXPECT_EQ(a.Next(), b.Next());
}

TEST(RandomTest, OneBoundFormEqualsRangeFromZero) {
  Random a(11), b(11);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(a.Next(1000), b.Next(0, 1000));
}

TEST(RandomTest, BadBoundsThrowWithoutDrawing) {
  Random random(0);
  try {
    random.Next(-1);
    FAIL() << "no throw";
  } catch (const ArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.ParamName(), "maxValue");
  }
  try {
    random.Next(5, 4);
    FAIL() << "no throw";
  } catch (const ArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.ParamName(), "minValue");
  }
  // This is the first golden value for seed 0, so neither rejected call used up a draw.
  EXPECT_EQ(random.Next(), 1559595546);
}

TEST(RandomTest, ValuesStayInTheirRanges) {
  Random random(-123456);
  for (int i = 0; i < 2000; ++i) {
    const int32_t raw = random.Next();
    EXPECT_GE(raw, 0);
    EXPECT_LT(raw, Random::MBIG);
    const double d = random.NextDouble();
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 1.0);
    const int32_t r = random.Next(-3, 3);
    EXPECT_GE(r, -3);
    EXPECT_LT(r, 3);
  }
}

TEST(ScriptedRandomTest, ReturnsQueuedValuesAndRecordsCalls) {
  testing::ScriptedRandom random;
  random.QueueInts({7, 3, 9}).QueueDoubles({0.5});
  // Calling through the base class shows that the overrides are reached by virtual dispatch.
  Random& base = random;
  EXPECT_EQ(base.Next(), 7);
  EXPECT_EQ(base.Next(10), 3);
  EXPECT_EQ(base.Next(-2, 2), 9);  // queued values are not checked against the bounds
  EXPECT_EQ(base.NextDouble(), 0.5);
  using testing::RandomCall;
  EXPECT_EQ(random.Calls(),
            (std::vector<RandomCall>{RandomCall::Raw(), RandomCall::Max(10),
                                     RandomCall::Range(-2, 2), RandomCall::Double()}));
  EXPECT_EQ(random.Remaining(), 0u);
}

TEST(ScriptedRandomTest, FailsLoudlyWhenTheQueueRunsOut) {
  testing::ScriptedRandom random;
  // Two signals are required at once: the inner macro takes the exception, and the outer one wants
  // exactly one recorded failure with this text. Without the throw, EXPECT_THROW would add a
  // second failure.
  EXPECT_NONFATAL_FAILURE(EXPECT_THROW(random.Next(3), std::logic_error), "no queued value left");
  random.QueueDoubles({0.1});
  EXPECT_NONFATAL_FAILURE(EXPECT_THROW(random.Next(), std::logic_error), "met a queued double");
}

}  // namespace
}  // namespace CommonLang
