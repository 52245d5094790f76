#pragma once

// Random: the base pseudo-random source. Every random draw of the library
// and of the zone engine comes from a Random the caller passes in, so a
// seed fixes the whole sequence on every build, thread and run.
//
// The generator is Knuth's subtractive generator in its Numerical Recipes
// form (modulus MBIG = 2,147,483,647, a table of 55 values), in 32-bit
// wrap-around arithmetic. Seeded with 0 its first raw value is
// 1,559,595,546. The default constructor seeds with kDefaultSeed (0), so
// an unseeded source is as reproducible as a seeded one.
//
// Subclasses (the battle's own generator, scripted test sources) override
// the four draws; the base draws never call each other through the
// virtual table, so each base draw consumes exactly one raw value.
//
// Not thread-safe: one owner draws at a time.

#include <array>
#include <cstdint>

#include "base/lang/object.h"

namespace CommonLang {

class Random : public Object {
 public:
  static constexpr int32_t kDefaultSeed = 0;
  static constexpr int32_t MBIG = 2147483647;

  Random() : Random(kDefaultSeed) {}
  explicit Random(int32_t seed);

  // Returns the next raw value, in [0, MBIG).
  virtual int32_t Next();
  // Returns trunc(NextDouble() * maxValue), in [0, maxValue) (0 for a
  // maxValue of 0, after one draw). Throws ArgumentOutOfRangeException
  // ("maxValue") for a negative maxValue, without drawing.
  virtual int32_t Next(int32_t maxValue);
  // Returns minValue + trunc(NextDouble() * (maxValue - minValue)), the
  // difference taken in 64 bits, so ranges wider than MBIG use the same
  // formula. Throws ArgumentOutOfRangeException ("minValue") when minValue
  // > maxValue, without drawing.
  virtual int32_t Next(int32_t minValue, int32_t maxValue);
  // Returns the next raw value times 1 / MBIG, in [0, 1).
  virtual double NextDouble();

 private:
  int32_t InternalSample();
  double Sample() { return InternalSample() * (1.0 / MBIG); }

  std::array<int32_t, 56> mSeedArray{};  // index 0 unused
  int32_t mNext = 0;
  int32_t mNextP = 21;
};

}  // namespace CommonLang
