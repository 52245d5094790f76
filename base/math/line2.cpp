/*
 * Copies and streams a segment's two end points: the object form writes the four floats itself,
 * the value form leaves each end to its TVector2, and as both give the same order, either can read
 * what the other wrote.
 */
#include "base/math/line2.h"

#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"

namespace CommonLang {

namespace Vector {

CL_TYPE(Line2, "CommonLang.Vector.Line2", ICloneable, IExternalizable) {
  CL_FIELDS(t, p, q);
  t.Constructor<float, float, float, float>();
}

Ref<Object> Line2::Clone() const { return New<Line2>(p->x, p->y, q->x, q->y); }

void Line2::WriteExternal(IOutputStream& output) {
  output.PutF32(p->x);
  output.PutF32(p->y);
  output.PutF32(q->x);
  output.PutF32(q->y);
}

void Line2::ReadExternal(IInputStream& input) {
  // Reads must keep the write order.
  p->x = input.GetF32();
  p->y = input.GetF32();
  q->x = input.GetF32();
  q->y = input.GetF32();
}

}  // namespace Vector

void TLine2::WriteExternal(IOutputStream& output) const {
  p.WriteExternal(output);
  q.WriteExternal(output);
}

void TLine2::ReadExternal(IInputStream& input) {
  p.ReadExternal(input);
  q.ReadExternal(input);
}

}  // namespace CommonLang
