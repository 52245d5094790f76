/*
 * Checks TruncToS32 against a table: NaN gives 0, finite values beyond the range saturate at the
 * nearer limit, and values within it lose their fraction toward zero.
 */
#include "base/lang/numeric.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace CommonLang {
namespace {

TEST(NumericTest, TruncToS32FollowsTheZoneRules) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    double in;
    int32_t out;
  };
  // Infinity does not follow the saturation rule: positive infinity gives kMin, although 1e300
  // gives kMax, so it cannot be folded into the range check.
  const Case cases[] = {
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {kInf, kMin},
      {-kInf, kMin},
      {2147483648.0, kMax},       // just above the range: saturates up
      {3e9, kMax},
      {1e300, kMax},
      {-2147483649.0, kMin},
      {-1e300, kMin},
      {2147483647.9, kMax},       // truncates into the range
      {-2147483648.9, kMin},
      {-2147483648.0, kMin},
      {100.5, 100},
      {-100.5, -100},              // toward zero
      {0.99, 0},
      {-0.99, 0},
      {static_cast<double>(0.1f * 1005.0f), 100},
  };
  for (const Case& c : cases) EXPECT_EQ(TruncToS32(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace CommonLang
