#pragma once

// Vector::Line2 (reference object owning its two end points) and TLine2
// (value type): a segment p–q. Their stream form is 16 bytes: p.x, p.y,
// q.x, q.y, each f32.

#include "base/binding/type_builder.h"
#include "base/ext/cloneable.h"
#include "base/io/externalizable.h"
#include "base/lang/object.h"
#include "base/math/t_vector2.h"
#include "base/math/vector2.h"

namespace CommonLang::Vector {

class Line2 : public Object, public ICloneable, public IExternalizable {
  CL_REFLECT(Line2)
  // Both ends always exist: every constructor makes two new vectors.
  Ref<Vector2> p;
  Ref<Vector2> q;

  Line2() : p(New<Vector2>()), q(New<Vector2>()) {}
  Line2(float x0, float y0, float x1, float y1) : p(New<Vector2>(x0, y0)), q(New<Vector2>(x1, y1)) {}

  float getMinX() const { return p->x < q->x ? p->x : q->x; }
  float getMaxX() const { return p->x > q->x ? p->x : q->x; }
  float getMinY() const { return p->y < q->y ? p->y : q->y; }
  float getMaxY() const { return p->y > q->y ? p->y : q->y; }

  // Returns a new Line2 with new end points at the same coordinates.
  Ref<Object> Clone() const override;

  void WriteExternal(IOutputStream& output) override;
  // Reads into the existing end-point objects; they are not replaced.
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonLang::Vector

namespace CommonLang {

struct TLine2 {
  TVector2 p;
  TVector2 q;

  TLine2() noexcept = default;
  TLine2(float x0, float y0, float x1, float y1) noexcept : p(x0, y0), q(x1, y1) {}

  float getMinX() const { return p.x < q.x ? p.x : q.x; }
  float getMaxX() const { return p.x > q.x ? p.x : q.x; }
  float getMinY() const { return p.y < q.y ? p.y : q.y; }
  float getMaxY() const { return p.y > q.y ? p.y : q.y; }

  void WriteExternal(IOutputStream& output) const;
  void ReadExternal(IInputStream& input);
};

}  // namespace CommonLang
