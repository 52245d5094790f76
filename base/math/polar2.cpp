/*
 * Copies and streams a direction and distance pair; the object and value forms use the same two
 * floats in the same order, so either can read what the other wrote.
 */
#include "base/math/polar2.h"

#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"

namespace CommonLang {

CL_TYPE(Polar2, "CommonLang.Polar2", ICloneable, IExternalizable) {
  CL_FIELDS(t, direction, distance);
  t.Constructor<float, float>();
}

Ref<Object> Polar2::Clone() const { return New<Polar2>(direction, distance); }

void Polar2::WriteExternal(IOutputStream& output) {
  output.PutF32(direction);
  output.PutF32(distance);
}

void Polar2::ReadExternal(IInputStream& input) {
  // Values are kept as read, with no wrapping of the angle.
  direction = input.GetF32();
  distance = input.GetF32();
}

void TPolar2::WriteExternal(IOutputStream& output) const {
  output.PutF32(direction);
  output.PutF32(distance);
}

void TPolar2::ReadExternal(IInputStream& input) {
  direction = input.GetF32();
  distance = input.GetF32();
}

}  // namespace CommonLang
