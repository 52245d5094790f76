#pragma once

// TVector2: the 2D point value type (copied; lives on the stack or inside
// other records). Implements IVector2, so the movement helpers can write
// it in place. Float arithmetic unless a comment says double.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/object.h"
#include "base/math/i_vector2.h"

namespace CommonLang {

class IOutputStream;
class IInputStream;

struct TVector2 : public IVector2 {
  // Described by name only (without members: the described member access
  // cannot reach into a boxed record that has a virtual table). Without a
  // description of its own it would pass for IVector2.
  CL_REFLECT_STATIC(TVector2)
  float x = 0.0f;
  float y = 0.0f;

  TVector2() noexcept = default;
  TVector2(float _x, float _y) noexcept : x(_x), y(_y) {}
  TVector2(const TVector2&) noexcept = default;
  TVector2& operator=(const TVector2&) noexcept = default;

  // (0, 0).
  static const TVector2 Zero;

  float X() const override { return x; }
  void SetX(float value) override { x = value; }
  float Y() const override { return y; }
  void SetY(float value) override { y = value; }

  // Returns true iff `obj` is a boxed TVector2 with float-equal coordinates.
  bool Equals(const Object& obj) const;
  // Returns true iff v's X equals x and then its Y equals y (Y is read only
  // when X matched).
  bool Equals(const IVector2& v) const;
  // As Vector::Vector2: the same hash and texts.
  int32_t GetHashCode() const;
  Str ToString() const;
  Str ToString(bool rounded) const;

  // Writes x then y as f32.
  void WriteExternal(IOutputStream& output) const;
  void ReadExternal(IInputStream& input);

  // Returns the float square root of x² + y².
  float Magnitude() const;
  // Divides x and y by the magnitude in place ((0, 0) becomes NaN).
  void Normalize();
  TVector2 GetNormalized() const;
  // Returns vector.x × x + vector.y × y.
  float DotProduct(TVector2 vector) const { return vector.x * x + vector.y * y; }
  // Returns the distance, squares, sum and root in double on the float
  // differences, narrowed to float.
  float DistanceTo(TVector2 vector) const;

  // Float equality of both coordinates (+0 equals -0, NaN equals nothing).
  friend bool operator==(const TVector2& a, const TVector2& b) noexcept { return a.x == b.x && a.y == b.y; }
  friend TVector2 operator+(TVector2 a, TVector2 b) noexcept { return {a.x + b.x, a.y + b.y}; }
  friend TVector2 operator-(TVector2 a, TVector2 b) noexcept { return {a.x - b.x, a.y - b.y}; }
  friend TVector2 operator-(TVector2 a) noexcept { return {-a.x, -a.y}; }
  friend TVector2 operator*(TVector2 a, float b) noexcept { return {a.x * b, a.y * b}; }
  friend TVector2 operator*(TVector2 a, int32_t b) noexcept {
    const auto f = static_cast<float>(b);
    return {a.x * f, a.y * f};
  }
  friend TVector2 operator*(TVector2 a, double b) noexcept {
    return {static_cast<float>(static_cast<double>(a.x) * b), static_cast<float>(static_cast<double>(a.y) * b)};
  }
};

inline const TVector2 TVector2::Zero{0.0f, 0.0f};

}  // namespace CommonLang
