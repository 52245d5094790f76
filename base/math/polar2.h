#pragma once

// Polar2 (reference object) and TPolar2 (value type): a direction in
// radians and a distance. Their stream form is 8 bytes: direction, then
// distance, each f32.

#include "base/binding/type_builder.h"
#include "base/ext/cloneable.h"
#include "base/io/externalizable.h"
#include "base/lang/object.h"

namespace CommonLang {

class Polar2 : public Object, public ICloneable, public IExternalizable {
  CL_REFLECT(Polar2)
  float direction = 0.0f;
  float distance = 0.0f;

  Polar2() = default;
  Polar2(float _direction, float _distance) : direction(_direction), distance(_distance) {}

  // Equality, hash and text stay the root object's (identity); this
  // overload compares the fields.
  using Object::Equals;
  bool Equals(const Polar2& v) const { return direction == v.direction && distance == v.distance; }
  // Returns a new Polar2 with the same fields.
  Ref<Object> Clone() const override;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

struct TPolar2 {
  float direction = 0.0f;
  float distance = 0.0f;

  constexpr TPolar2() noexcept = default;
  constexpr TPolar2(float _direction, float _distance) noexcept : direction(_direction), distance(_distance) {}

  bool Equals(TPolar2 v) const { return direction == v.direction && distance == v.distance; }
  void WriteExternal(IOutputStream& output) const;
  void ReadExternal(IInputStream& input);
};

}  // namespace CommonLang
