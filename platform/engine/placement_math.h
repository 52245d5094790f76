#pragma once

// Arithmetic on the placement values: vector sums, products and lengths,
// smoothing, rotations and the conversion between Euler angles and
// quaternions.
//
// Euler angles follow the host engine: degrees, and a rotation built from
// (x, y, z) turns about z first, then about x, then about y (all about the
// fixed axes), so Euler(x, y, z) = AxisY(y) * AxisX(x) * AxisZ(z). Angles
// read back from a rotation lie in [0, 360).
//
// Everything is single precision and deterministic: the transcendental
// functions go through CommonLang's math wrapper, and nothing depends on
// contraction into fused operations.

#include "base/math/math_wrapper.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {

// The engine's degree/radian factors.
inline constexpr float kDegToRad = 0.017453292f;
inline constexpr float kRadToDeg = 57.29578f;

inline Vector3 operator+(const Vector3& a, const Vector3& b) noexcept {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 operator-(const Vector3& a, const Vector3& b) noexcept {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 operator*(const Vector3& v, float f) noexcept { return {v.x * f, v.y * f, v.z * f}; }
inline Vector3 operator-(const Vector3& v) noexcept { return {-v.x, -v.y, -v.z}; }
// Returns the component-wise product.
inline Vector3 Scale(const Vector3& a, const Vector3& b) noexcept {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
// Returns the component-wise quotient a / b; an axis where `b` is zero
// gives zero (a flattened axis keeps no information to recover).
Vector3 InverseScale(const Vector3& a, const Vector3& b) noexcept;

inline float Dot(const Vector3& a, const Vector3& b) noexcept {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Returns a × b (left-handed axes: Cross(right, up) is forward).
inline Vector3 Cross(const Vector3& a, const Vector3& b) noexcept {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Magnitude(const Vector3& v) noexcept;
// Returns `v` scaled to unit length; zero for a zero vector.
Vector3 Normalized(const Vector3& v) noexcept;

// One step of the engine's critically damped smoothing from `current`
// toward `target`: `velocity` is read and updated, `smoothTime` is the
// rough time to arrive (at least 0.0001), `maxSpeed` caps the speed
// (infinity for none), `deltaTime` is the step. It never overshoots: when
// the step would pass the target it lands on it.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float maxSpeed, float deltaTime) noexcept;

// Inline: transforms chain these per parent for every follower each frame.
// Returns the rotation that applies `b` first, then `a` (Hamilton product).
inline Quaternion operator*(const Quaternion& a, const Quaternion& b) noexcept {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
      a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
      a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
  };
}
// Returns `v` turned by `q`, taken as a unit quaternion.
inline Vector3 operator*(const Quaternion& q, const Vector3& v) noexcept {
  // v + w t + u x t with t = 2 (u x v), u the vector part of q.
  const Vector3 t{2 * (q.y * v.z - q.z * v.y), 2 * (q.z * v.x - q.x * v.z),
                  2 * (q.x * v.y - q.y * v.x)};
  return {
      v.x + q.w * t.x + (q.y * t.z - q.z * t.y),
      v.y + q.w * t.y + (q.z * t.x - q.x * t.z),
      v.z + q.w * t.z + (q.x * t.y - q.y * t.x),
  };
}
inline float Dot(const Quaternion& a, const Quaternion& b) noexcept {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// Returns `q` scaled to unit length; the identity for a zero quaternion.
inline Quaternion Normalize(const Quaternion& q) noexcept {
  const float squared = Dot(q, q);
  // A unit length divides by exactly 1: the same quaternion, bit for bit.
  if (squared == 1.0f) return q;
  const float length = static_cast<float>(CommonLang::MathSqrt(squared));
  if (!(length > 0)) return {};
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}
// Returns the inverse, conjugate over squared length (so q * Inverse(q) is
// the identity for any length); the zero quaternion for itself.
Quaternion Inverse(const Quaternion& q) noexcept;

// Returns the rotation of the Euler angles `degrees`.
Quaternion QuaternionFromEuler(const Vector3& degrees) noexcept;
// The same with the angles in radians.
Quaternion QuaternionFromEulerRadians(const Vector3& radians) noexcept;
// Returns Euler angles in degrees, each in [0, 360), that build the
// rotation of `q` (normalised first). Near x = ±90 degrees, where only
// the sum or difference of y and z is defined, z reads 0.
Vector3 EulerFromQuaternion(const Quaternion& q) noexcept;

}  // namespace Platform::Engine
