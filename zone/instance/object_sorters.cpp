/*
 * Computes the sort keys and the three-way answer that the four sorters share; the order in which
 * a sorter passes its two keys to Ascending decides between nearest and farthest first.
 */
#include "zone/instance/object_sorters.h"

#include <cmath>

#include "base/math/math_vector.h"
#include "base/math/math_wrapper.h"

namespace CommonAI::Zone::Instance::sorter_detail {

float SquaredDistance(float x, float y, const CommonLang::IPositionObject& o) noexcept {
  return CommonLang::MathVector::getDistanceSquare(x, y, o.X(), o.Y());
}

// The absolute value makes overlap count as a gap too: with radii summing to 5, centres 3 apart
// give 2, the same as centres 7 apart.
float BodyGap(float x, float y, float r, const CommonLang::IPositionObject& o) noexcept {
  const float distance = static_cast<float>(CommonLang::MathSqrt(SquaredDistance(x, y, o)));
  return std::fabs(distance - (o.RadiusSize() + r));
}

int32_t Ascending(float ka, float kb) noexcept {
  if (ka < kb) return -1;
  if (ka > kb) return 1;
  return 0;
}

}  // namespace CommonAI::Zone::Instance::sorter_detail
