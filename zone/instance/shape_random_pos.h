#pragma once

// A random point inside a scene shape centred on (x, y): a circle of radius
// r (two draws: angle, then distance) or a w × h rectangle (two draws: x,
// then y). Regions and decorations place spawned things with it.

#include "base/math/math_wrapper.h"
#include "base/math/random.h"
#include "base/math/t_vector2.h"

namespace CommonAI::Zone::Instance {

inline CommonLang::TVector2 RandomPosInShape(bool round, float x, float y, float w, float h,
                                             float r, CommonLang::Random& random) {
  if (round) {
    const float a = static_cast<float>(random.NextDouble() * 6.2831854820251465);
    const float d = static_cast<float>(random.NextDouble() * r);
    return {x + CommonLang::MathCosF(a) * d, y + CommonLang::MathSinF(a) * d};
  }
  const float px = x + static_cast<float>(random.NextDouble() * w - w / 2);
  const float py = y + static_cast<float>(random.NextDouble() * h - h / 2);
  return {px, py};
}

}  // namespace CommonAI::Zone::Instance
