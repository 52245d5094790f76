/*
 * Describes the position interfaces to the binding layer: IVector2's properties pair a getter with
 * a setter, IRoundObject names IVector2 as its base and adds a radius, and IPositionObject's
 * properties have getters only.
 */
#include "base/math/i_vector2.h"

namespace CommonLang {

CL_INTERFACE_TYPE(IVector2, "CommonLang.IVector2") {
  t.Property("X", &IVector2::X, &IVector2::SetX);
  t.Property("Y", &IVector2::Y, &IVector2::SetY);
}

CL_INTERFACE_TYPE(IRoundObject, "CommonLang.IRoundObject", IVector2) {
  t.Property("RadiusSize", &IRoundObject::RadiusSize);
}

CL_INTERFACE_TYPE(IPositionObject, "CommonLang.IPositionObject") {
  t.Property("X", &IPositionObject::X);
  t.Property("Y", &IPositionObject::Y);
  t.Property("Direction", &IPositionObject::Direction);
  t.Property("RadiusSize", &IPositionObject::RadiusSize);
}

}  // namespace CommonLang
