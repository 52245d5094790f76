#include "base/math/random.h"

#include <limits>

#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"

namespace CommonLang {
namespace {

constexpr int32_t kSeedBase = 161803398;

// Adds MBIG to a negative value. The operands stay within 32 bits by
// construction, but the most negative seed makes the first table entry
// negative enough that a later subtraction leaves the range, so every step
// wraps as 32-bit arithmetic does.
int32_t Normalize(int32_t v) {
  return v < 0 ? WrapAdd(v, Random::MBIG) : v;
}

}  // namespace

Random::Random(int32_t seed) {
  const int32_t subtraction =
      seed == std::numeric_limits<int32_t>::min() ? MBIG : (seed < 0 ? -seed : seed);
  int32_t mj = WrapSub(kSeedBase, subtraction);
  mSeedArray[55] = mj;
  int32_t mk = 1;
  for (int32_t i = 1; i < 55; ++i) {
    const int32_t ii = (21 * i) % 55;
    mSeedArray[static_cast<size_t>(ii)] = mk;
    mk = Normalize(WrapSub(mj, mk));
    mj = mSeedArray[static_cast<size_t>(ii)];
  }
  for (int k = 1; k < 5; ++k) {
    for (size_t i = 1; i < 56; ++i) {
      int32_t& cell = mSeedArray[i];
      cell = Normalize(WrapSub(cell, mSeedArray[1 + (i + 30) % 55]));
    }
  }
  mNext = 0;
  mNextP = 21;
}

int32_t Random::InternalSample() {
  if (++mNext >= 56) mNext = 1;
  if (++mNextP >= 56) mNextP = 1;
  int32_t r =
      WrapSub(mSeedArray[static_cast<size_t>(mNext)], mSeedArray[static_cast<size_t>(mNextP)]);
  if (r == MBIG) --r;
  r = Normalize(r);
  mSeedArray[static_cast<size_t>(mNext)] = r;
  return r;
}

int32_t Random::Next() {
  return InternalSample();
}

int32_t Random::Next(int32_t maxValue) {
  if (maxValue < 0)
    throw ArgumentOutOfRangeException("maxValue",
                                      "'maxValue' must be greater than or equal to zero.");
  return static_cast<int32_t>(TruncToS64(Sample() * maxValue));
}

int32_t Random::Next(int32_t minValue, int32_t maxValue) {
  if (minValue > maxValue)
    throw ArgumentOutOfRangeException("minValue", "'minValue' cannot be greater than maxValue.");
  const int64_t range = static_cast<int64_t>(maxValue) - minValue;
  // The sum lies in [minValue, maxValue) because the sample is below 1.
  return static_cast<int32_t>(minValue + TruncToS64(Sample() * static_cast<double>(range)));
}

double Random::NextDouble() {
  return Sample();
}

}  // namespace CommonLang
