#pragma once

// Geometry::Vector2 and Geometry::Line2: the plain 2D value types of the
// collision helpers and the scene graph. Copied everywhere; no allocation.
//
// Determinism: every operation is 32-bit float in the order written here;
// results are the same on every build (the project builds without FMA
// contraction).

namespace CommonLang::Geometry {

struct Vector2 {
  float X = 0.0f;
  float Y = 0.0f;

  constexpr Vector2() noexcept = default;
  constexpr Vector2(float x, float y) noexcept : X(x), Y(y) {}

  // (0, 0).
  static const Vector2 Zero;

  // Returns X1·X2 + Y1·Y2.
  static constexpr float Dot(Vector2 value1, Vector2 value2) noexcept {
    return value1.X * value2.X + value1.Y * value2.Y;
  }
  // Returns the float square root of X² + Y².
  float Length() const noexcept;
  // Returns X² + Y².
  constexpr float LengthSquared() const noexcept { return X * X + Y * Y; }
  // Scales to unit length in place: f = 1 / √(X² + Y²), then X ×= f and
  // Y ×= f. The zero vector becomes not-a-number.
  void Normalize() noexcept;
  // Returns a normalised copy of `value` by the same rule.
  static Vector2 Normalize(Vector2 value) noexcept;

  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) noexcept { return {a.X + b.X, a.Y + b.Y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) noexcept { return {a.X - b.X, a.Y - b.Y}; }
  friend constexpr Vector2 operator*(Vector2 value, float scaleFactor) noexcept {
    return {value.X * scaleFactor, value.Y * scaleFactor};
  }
  friend constexpr Vector2 operator*(float scaleFactor, Vector2 value) noexcept {
    return {value.X * scaleFactor, value.Y * scaleFactor};
  }
  // Float equality of both components (+0 equals -0, NaN equals nothing).
  friend constexpr bool operator==(Vector2 a, Vector2 b) noexcept { return a.X == b.X && a.Y == b.Y; }
};

inline constexpr Vector2 Vector2::Zero{0.0f, 0.0f};

// A segment: its two ends, P then Q.
struct Line2 {
  Vector2 P;
  Vector2 Q;

  constexpr Line2() noexcept = default;
  constexpr Line2(Vector2 p, Vector2 q) noexcept : P(p), Q(q) {}
};

}  // namespace CommonLang::Geometry
