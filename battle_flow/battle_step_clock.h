#pragma once

// BattleStepClock: how many 33 ms zone steps a frame of the stepping
// routine runs. Each frame adds timeScale x 33 ms to a single-precision
// accumulator and counts the steps it holds at the engine's frame-rate
// target; the frame runs the difference to the previous count. The count
// follows the accumulator every frame, so frames whose steps are not run
// (a play still loading) are never made up, and a late frame runs no
// extra steps: the real frame duration never enters.
//
// Determinism: float arithmetic only (no contraction); the truncation
// gives -2147483648 for an infinite quotient.

#include <cstdint>

#include "base/lang/numeric.h"

class BattleStepClock {
 public:
  // Returns the steps due in this frame (0 or less: none).
  int32_t Advance(float timeScale, int32_t targetFrameRate) noexcept {
    accumulator = accumulator + timeScale * 33.0f;
    const float perStep = 1000.0f / static_cast<float>(targetFrameRate);
    const float quotient = accumulator / perStep;
    const int32_t count = CommonLang::TruncToS32(static_cast<double>(quotient));
    const int32_t steps = CommonLang::WrapSub(count, previous);
    previous = count;
    return steps;
  }

  float Accumulator() const noexcept { return accumulator; }
  int32_t Previous() const noexcept { return previous; }

 private:
  float accumulator = 0;
  int32_t previous = 0;
};
