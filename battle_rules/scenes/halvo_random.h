#pragma once

// HalvoRandom: the random source of every battle zone, a 32-bit linear
// congruential generator whose whole state is one unsigned number, so a
// battle replays exactly from its seed. Each operation takes exactly one
// step (state = state * 1664525 + 1013904223, wrapping), also those that
// answer an empty range; a refused argument takes none.
//
// Threading: one source per zone, used by the thread that steps it.

#include <cstdint>

#include "base/math/random.h"

namespace HalvoCommon {

class HalvoRandom : public CommonLang::Random {
 public:
  // The base generator is seeded too, but nothing of its state is used.
  explicit HalvoRandom(int32_t seed) : Random(seed), _seed(static_cast<uint32_t>(seed)) {}

  // One step; the new state.
  uint32_t NextSeed() noexcept { return Step(); }
  // One step; the new state as a signed number (it may be negative).
  int32_t Next() override;
  // The unsigned state modulo max, in [0, max); 0 for a max of 0. A
  // negative max throws ArgumentOutOfRangeException ("maxValue").
  int32_t Next(int32_t maxValue) override;
  // min + (unsigned state modulo (max - min) as unsigned), wrapping; min
  // for an empty range. max < min throws ArgumentOutOfRangeException
  // ("minValue").
  int32_t Next(int32_t minValue, int32_t maxValue) override;
  // Next() / 2147483647.0: between -1.0000000004656613 and 1.0, not
  // confined to [0, 1) (kept for result parity).
  double NextDouble() override;

  uint32_t State() const noexcept { return _seed; }

 private:
  uint32_t Step() noexcept { return _seed = _seed * 1664525u + 1013904223u; }

  uint32_t _seed;
};

}  // namespace HalvoCommon
