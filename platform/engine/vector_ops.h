#pragma once

// The few vector operations cameras, rays and ray casts need beyond
// placement_math.h: negation, cross product, length and unit vectors.
// Single precision; the square root goes through CommonLang's wrapper.

#include "platform/engine/placement.h"
#include "platform/engine/placement_math.h"

namespace Platform::Engine {

inline Vector3 operator-(const Vector3& v) noexcept {
  return {-v.x, -v.y, -v.z};
}

// Returns a × b (left-handed axes: Cross(right, up) is forward).
inline Vector3 Cross(const Vector3& a, const Vector3& b) noexcept {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Magnitude(const Vector3& v) noexcept;
// Returns `v` scaled to unit length; zero for a zero vector.
Vector3 Normalized(const Vector3& v) noexcept;

}  // namespace Platform::Engine
