#pragma once

// ICloneable: an object that makes a copy of itself. How deep the copy
// goes is the class's own choice; the clone helpers of CUtils rely only on
// getting a new object back.

#include "base/binding/type_builder.h"
#include "base/binding/type_meta.h"
#include "base/lang/object.h"

namespace CommonLang {

class ICloneable {
  CL_REFLECT_STATIC(ICloneable)
  virtual ~ICloneable() = default;
  // Returns a new copy of this object.
  virtual Ref<Object> Clone() const = 0;
};

}  // namespace CommonLang
