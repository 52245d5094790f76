#include "platform/engine/placement_math.h"

#include <algorithm>
#include <cmath>

#include "base/math/math_wrapper.h"

namespace Platform::Engine {
namespace {

// Below this, cos(x) of the Euler x counts as zero: y and z turn about
// the same axis and only their combination is known.
constexpr float kPlacementGimbalCos = 1e-5f;

float PlacementSqrt(float v) {
  return static_cast<float>(CommonLang::MathSqrt(v));
}

// Degrees in [0, 360) from radians in [-pi, pi].
float PlacementDegrees(float radians) {
  float degrees = radians * kRadToDeg;
  if (degrees < 0) degrees += 360;
  if (degrees >= 360) degrees -= 360;  // a tiny negative angle rounds up to 360
  return degrees + 0.0f;               // no negative zero
}

}  // namespace

Vector3 InverseScale(const Vector3& a, const Vector3& b) noexcept {
  auto divide = [](float n, float d) { return d == 0 ? 0.0f : n / d; };
  return {divide(a.x, b.x), divide(a.y, b.y), divide(a.z, b.z)};
}

Quaternion Inverse(const Quaternion& q) noexcept {
  const float n = Dot(q, q);
  if (!(n > 0)) return {0, 0, 0, 0};
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion QuaternionFromEuler(const Vector3& degrees) noexcept {
  return QuaternionFromEulerRadians(degrees * kDegToRad);
}

Quaternion QuaternionFromEulerRadians(const Vector3& radians) noexcept {
  auto half = [](float angle, float& s, float& c) {
    s = CommonLang::MathSinF(angle * 0.5f);
    c = CommonLang::MathCosF(angle * 0.5f);
  };
  float sx, cx, sy, cy, sz, cz;
  half(radians.x, sx, cx);
  half(radians.y, sy, cy);
  half(radians.z, sz, cz);
  // AxisY(y) * AxisX(x) * AxisZ(z), multiplied out.
  return {
      cy * sx * cz + sy * cx * sz,
      sy * cx * cz - cy * sx * sz,
      cy * cx * sz - sy * sx * cz,
      cy * cx * cz + sy * sx * sz,
  };
}

Vector3 EulerFromQuaternion(const Quaternion& rotation) noexcept {
  const Quaternion q = Normalize(rotation);
  // The rotation matrix entries the angles are read from (row, column).
  const float m02 = 2 * (q.x * q.z + q.w * q.y);
  const float m12 = 2 * (q.y * q.z - q.w * q.x);
  const float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  // Column 2 is a unit vector: |cos x| is the length of its x and z parts.
  const float cosX = PlacementSqrt(m02 * m02 + m22 * m22);
  const float x = CommonLang::MathAtan2F(-m12, cosX);
  if (cosX > kPlacementGimbalCos) {
    const float m10 = 2 * (q.x * q.y + q.w * q.z);
    const float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    return {PlacementDegrees(x), PlacementDegrees(CommonLang::MathAtan2F(m02, m22)),
            PlacementDegrees(CommonLang::MathAtan2F(m10, m11))};
  }
  const float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  const float m20 = 2 * (q.x * q.z - q.w * q.y);
  return {PlacementDegrees(x), PlacementDegrees(CommonLang::MathAtan2F(-m20, m00)), 0};
}

float Magnitude(const Vector3& v) noexcept {
  return static_cast<float>(CommonLang::MathSqrt(Dot(v, v)));
}

Vector3 Normalized(const Vector3& v) noexcept {
  const float length = Magnitude(v);
  if (!(length > 0)) return {};
  return {v.x / length, v.y / length, v.z / length};
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float maxSpeed, float deltaTime) noexcept {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  const float squared = Dot(change, change);
  if (squared > maxChange * maxChange) change = change * (maxChange / std::sqrt(squared));
  const Vector3 goal = current - change;
  const Vector3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * decay;
  Vector3 output = goal + (change + temp) * decay;
  if (Dot(target - current, output - target) > 0) {
    output = target;
    velocity = deltaTime > 0 ? (output - target) * (1 / deltaTime) : Vector3{};
  }
  return output;
}

}  // namespace Platform::Engine
