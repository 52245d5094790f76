/*
 * Computes a vector's length and scales it to unit length, narrowing the root to float first: (3,
 * 4) has length 5.
 */
#include "base/math/geometry.h"

#include "base/math/math_wrapper.h"

namespace CommonLang::Geometry {

float Vector2::Length() const noexcept { return static_cast<float>(MathSqrt(X * X + Y * Y)); }

void Vector2::Normalize() noexcept {
  const float f = 1.0f / static_cast<float>(MathSqrt(X * X + Y * Y));
  X *= f;
  Y *= f;
}

Vector2 Vector2::Normalize(Vector2 value) noexcept {
  value.Normalize();
  return value;
}

}  // namespace CommonLang::Geometry
