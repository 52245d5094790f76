/*
 * Compares, prints, streams and measures the 2D point value. Hash and texts come from the detail
 * helpers shared with Vector::Vector2, so both point types agree on them.
 */
#include "base/math/t_vector2.h"

#include "base/binding/type_of.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "base/math/math_wrapper.h"
#include "base/math/vector2.h"

namespace CommonLang {

CL_STRUCT_TYPE(TVector2, "CommonLang.TVector2") {}

bool TVector2::Equals(const Object& obj) const {
  // The cast gives null for an object of another type, which then compares unequal.
  const auto* boxed = dynamic_cast<const Box<TVector2>*>(&obj);
  return boxed != nullptr && boxed->value.x == x && boxed->value.y == y;
}

bool TVector2::Equals(const IVector2& v) const { return v.X() == x && v.Y() == y; }

int32_t TVector2::GetHashCode() const { return detail::VectorHash(x, y); }

Str TVector2::ToString() const { return detail::VectorText(x, y); }

Str TVector2::ToString(bool rounded) const { return rounded ? detail::VectorRoundedText(x, y) : ToString(); }

void TVector2::WriteExternal(IOutputStream& output) const {
  output.PutF32(x);
  output.PutF32(y);
}

void TVector2::ReadExternal(IInputStream& input) {
  x = input.GetF32();
  y = input.GetF32();
}

float TVector2::Magnitude() const { return static_cast<float>(MathSqrt(x * x + y * y)); }

void TVector2::Normalize() {
  // The magnitude is taken once, before x changes: (3, 4) has m = 5 and becomes about (0.6, 0.8).
  const float m = Magnitude();
  x /= m;
  y /= m;
}

TVector2 TVector2::GetNormalized() const {
  const float m = Magnitude();
  return {x / m, y / m};
}

float TVector2::DistanceTo(TVector2 vector) const {
  // Squaring in double keeps a gap of 1e20 finite, where float squares would overflow.
  const double dx = vector.x - x;
  const double dy = vector.y - y;
  return static_cast<float>(MathSqrt(dx * dx + dy * dy));
}

}  // namespace CommonLang
