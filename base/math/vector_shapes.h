#pragma once

// The shape value types: Vector::Rectangle (low corner and size), Round
// (centre and radius) and Fan (a circle sector: centre, radius, the
// sector's angle range and its facing, radians). IShape marks them.

namespace CommonLang {

// A marker with no operations.
struct IShape {};

struct Round : public IShape {
  float x = 0.0f;
  float y = 0.0f;
  float r = 0.0f;

  constexpr Round() noexcept = default;
  constexpr Round(float x, float y, float r) noexcept : x(x), y(y), r(r) {}
};

struct Fan : public IShape {
  float x = 0.0f;
  float y = 0.0f;
  float r = 0.0f;
  float angle_range = 0.0f;
  float direction = 0.0f;

  constexpr Fan() noexcept = default;
  constexpr Fan(float x, float y, float r, float angle, float d) noexcept
      : x(x), y(y), r(r), angle_range(angle), direction(d) {}
};

}  // namespace CommonLang

namespace CommonLang::Vector {

struct Rectangle : public IShape {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;

  constexpr Rectangle() noexcept = default;
  constexpr Rectangle(float x, float y, float w, float h) noexcept : x(x), y(y), w(w), h(h) {}
};

}  // namespace CommonLang::Vector
