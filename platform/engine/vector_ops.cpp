/*
 * Derives a vector's length from its dot product and scales by it.
 */
#include "platform/engine/vector_ops.h"

#include "base/math/math_wrapper.h"

namespace Platform::Engine {

float Magnitude(const Vector3& v) noexcept {
  return static_cast<float>(CommonLang::MathSqrt(Dot(v, v)));
}

Vector3 Normalized(const Vector3& v) noexcept {
  const float length = Magnitude(v);
  // Written negated so that a NaN length also yields zero.
  if (!(length > 0)) return {};
  return {v.x / length, v.y / length, v.z / length};
}

}  // namespace Platform::Engine
