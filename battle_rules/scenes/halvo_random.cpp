/*
 * Turns the generator's raw state into whole numbers in a range or a fraction.
 */
#include "battle_rules/scenes/halvo_random.h"

#include "base/lang/exceptions.h"

namespace HalvoCommon {

int32_t HalvoRandom::Next() {
  return static_cast<int32_t>(Step());
}

int32_t HalvoRandom::Next(int32_t maxValue) {
  if (maxValue < 0)
    throw CommonLang::ArgumentOutOfRangeException("maxValue", "ArgumentOutOfRange_MustBePositive");
  // Steps before the test for 0, so an empty range uses up a step too. From seed 0 the first state
  // is 1013904223, and Next(10) gives 3.
  const uint32_t state = Step();
  if (maxValue == 0) return 0;
  return static_cast<int32_t>(state % static_cast<uint32_t>(maxValue));
}

int32_t HalvoRandom::Next(int32_t minValue, int32_t maxValue) {
  if (maxValue < minValue)
    throw CommonLang::ArgumentOutOfRangeException("minValue", "Argument_MinMaxValue");
  const uint32_t state = Step();
  // Unsigned subtraction keeps the widest range from overflowing. For Next(-5, 5) the range is 10,
  // and a state ending in 3 gives -2.
  const uint32_t range = static_cast<uint32_t>(maxValue) - static_cast<uint32_t>(minValue);
  if (range == 0) return minValue;
  return static_cast<int32_t>(static_cast<uint32_t>(minValue) + state % range);
}

double HalvoRandom::NextDouble() {
  // Through the virtual Next, as a derived source would expect.
  return Next() / 2147483647.0;
}

}  // namespace HalvoCommon
