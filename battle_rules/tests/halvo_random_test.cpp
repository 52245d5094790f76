/*
 * Pins the exact number sequence of the battle random generator, since equal seeds must replay
 * equal battles. Each accepted call advances one 32-bit state and derives its answer from the new
 * state; refused arguments leave the state unchanged.
 */
#include "battle_rules/scenes/halvo_random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "base/lang/exceptions.h"

namespace HalvoCommon {
namespace {

TEST(HalvoRandomTest, WorkedValuesFromSeedZero) {
  HalvoRandom r(0);
  EXPECT_EQ(r.NextSeed(), 1013904223u);
  EXPECT_EQ(r.NextSeed(), 1196435762u);
  // Next() gives the state's bits as a signed number: 3519870697 - 4294967296 = -775096599.
  EXPECT_EQ(r.Next(), -775096599);  // state 3519870697
  EXPECT_EQ(r.NextSeed(), 2868466484u);
}

TEST(HalvoRandomTest, RangesTakeTheUnsignedRemainder) {
  HalvoRandom r(0);
  EXPECT_EQ(r.Next(0, 10000), static_cast<int32_t>(1013904223u % 10000u));
  EXPECT_EQ(r.Next(7), static_cast<int32_t>(1196435762u % 7u));
  // The state is taken as unsigned even where its signed value is negative.
  EXPECT_EQ(r.Next(-5, 5), static_cast<int32_t>(-5 + static_cast<int32_t>(3519870697u % 10u)));
}

TEST(HalvoRandomTest, NegativeMinimumStaysInRange) {
  HalvoRandom r(12345);
  for (int i = 0; i < 2000; ++i) {
    const int32_t v = r.Next(-5, 5);
    ASSERT_GE(v, -5);
    // The maximum is exclusive, so 4 is the largest answer.
    ASSERT_LE(v, 4);
  }
}

TEST(HalvoRandomTest, TheWidestRangeWrapsWithoutOverflow) {
  HalvoRandom r(0);
  const int32_t v = r.Next(INT32_MIN, INT32_MAX);
  // The width 4294967295 does not fit a signed 32-bit integer, so width and sum are unsigned:
  // 2147483648 + 1013904223 = 3161387871, which reads as -1133579425.
  EXPECT_EQ(v, static_cast<int32_t>(0x80000000u + 1013904223u % 0xFFFFFFFFu));
}

TEST(HalvoRandomTest, NextDoubleIsTheSignedStateOverIntMax) {
  HalvoRandom r(0);
  r.NextSeed();
  r.NextSeed();
  EXPECT_DOUBLE_EQ(r.NextDouble(), -775096599 / 2147483647.0);
  // State 2147483648 gives the one value below -1.
  HalvoRandom low(static_cast<int32_t>((2147483648u - 1013904223u) * 4276115653u));
  // The seed undoes one step: it subtracts the increment and multiplies by the inverse of the
  // step's factor modulo 2^32, so the first step lands exactly on 2147483648.
  EXPECT_DOUBLE_EQ(low.NextDouble(), -2147483648.0 / 2147483647.0);
}

TEST(HalvoRandomTest, EveryOperationIsOneStepAndEmptyRangesAnswerTheirMinimum) {
  using Op = std::function<void(HalvoRandom&)>;
  // Next(0) and Next(4, 4) have just one possible answer but still use a step.
  const std::vector<Op> ops = {
      [](HalvoRandom& r) { r.Next(); },
      [](HalvoRandom& r) { r.Next(10); },
      [](HalvoRandom& r) { EXPECT_EQ(r.Next(0), 0); },
      [](HalvoRandom& r) { r.Next(-3, 9); },
      [](HalvoRandom& r) { EXPECT_EQ(r.Next(4, 4), 4); },
      [](HalvoRandom& r) { r.NextDouble(); },
      [](HalvoRandom& r) { r.NextSeed(); },
  };
  for (size_t i = 0; i < ops.size(); ++i) {
    SCOPED_TRACE(i);
    HalvoRandom a(99), b(99);
    ops[i](a);
    b.NextSeed();
    EXPECT_EQ(a.State(), b.State());
  }
}

TEST(HalvoRandomTest, RefusedArgumentsThrowAndTakeNoStep) {
  HalvoRandom r(42);
  const uint32_t before = r.State();
  // The arguments are checked before the state moves, so a caught error does not shift the
  // sequence.
  try {
    r.Next(-1);
    ADD_FAILURE() << "Next(-1) accepted";
  } catch (const CommonLang::ArgumentOutOfRangeException& e) {
    EXPECT_STREQ(e.what(), "ArgumentOutOfRange_MustBePositive");
    EXPECT_EQ(e.ParamName(), "maxValue");
  }
  try {
    r.Next(5, 4);
    ADD_FAILURE() << "Next(5, 4) accepted";
  } catch (const CommonLang::ArgumentOutOfRangeException& e) {
    EXPECT_STREQ(e.what(), "Argument_MinMaxValue");
    EXPECT_EQ(e.ParamName(), "minValue");
  }
  EXPECT_EQ(r.State(), before);
}

TEST(HalvoRandomTest, EqualSeedsGiveEqualMixedSequences) {
  HalvoRandom a(-77), b(-77);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(a.Next(100), b.Next(100));
    EXPECT_EQ(a.Next(-10, 10), b.Next(-10, 10));
    // Exact comparison is right for doubles here, as both sides do the same arithmetic on the same
    // state.
    EXPECT_EQ(a.NextDouble(), b.NextDouble());
  }
}

}  // namespace
}  // namespace HalvoCommon
