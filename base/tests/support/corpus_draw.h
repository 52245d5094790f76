#pragma once

// The numbers a generated corpus draws its cases from: SplitMix64, seeded
// by the FNV-1a hash of a name, so each named fixture draws its own cases
// the same way on every machine.

#include <cstdint>

namespace CommonLang::testing {

class CorpusDraw {
 public:
  explicit CorpusDraw(uint64_t seed) : mState(seed) {}
  // The FNV-1a hash of `name`, for a seed of its own.
  explicit CorpusDraw(const char* name) : mState(0xCBF29CE484222325ull) {
    for (const char* c = name; *c != '\0'; ++c) mState = (mState ^ static_cast<uint8_t>(*c)) * 0x100000001B3ull;
  }

  uint64_t Next() {
    uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n - 1 for n > 0.
  int32_t Below(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint64_t>(n)); }
  int32_t Between(int32_t lo, int32_t hi) { return lo + Below(hi - lo + 1); }
  // lo + (hi - lo) * u for u in [0, 1) on a 1/65536 step.
  float Span(float lo, float hi) { return lo + (hi - lo) * (static_cast<float>(Below(65536)) / 65536.0f); }

 private:
  uint64_t mState;
};

}  // namespace CommonLang::testing
