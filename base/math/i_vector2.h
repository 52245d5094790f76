#pragma once

// The small interfaces through which positions are passed around:
// IVector2 (a mutable position), IRoundObject (a round body: position and
// radius) and IPositionObject (a read-only position with a facing and a
// radius). Angles are radians.

#include "base/binding/type_builder.h"

namespace CommonLang {

class IVector2 {
  CL_REFLECT_STATIC(IVector2)
  virtual ~IVector2() = default;
  virtual float X() const = 0;
  virtual void SetX(float value) = 0;
  virtual float Y() const = 0;
  virtual void SetY(float value) = 0;

 protected:
  IVector2() = default;
  IVector2(const IVector2&) = default;
  IVector2& operator=(const IVector2&) = default;
};

// One implementation answers the IVector2 and the IRoundObject accessors
// with the same members.
class IRoundObject : public IVector2 {
  CL_REFLECT_STATIC(IRoundObject)
  virtual float RadiusSize() const = 0;
};

class IPositionObject {
  CL_REFLECT_STATIC(IPositionObject)
  virtual ~IPositionObject() = default;
  virtual float X() const = 0;
  virtual float Y() const = 0;
  // The facing angle, radians.
  virtual float Direction() const = 0;
  virtual float RadiusSize() const = 0;
};

}  // namespace CommonLang
