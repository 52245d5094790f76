/*
 * Compares a stored value with a new one by kind, testing null first, then primitives and enums,
 * then text, so that only the remaining kinds reach the reference comparison.
 */
#include "zone/units/environment_var.h"

namespace CommonAI::Zone::Instance {

bool EnvironmentVar::IsSameValue(const CommonLang::Dyn& value) const {
  if (Value.IsNull() || value.IsNull()) return Value.IsNull() && value.IsNull();
  if (Value.IsPrimitive() || Value.IsEnum() || value.IsPrimitive() || value.IsEnum()) return false;
  if (Value.IsText() || value.IsText()) {
    return Value.IsText() && value.IsText() && Value.Text() == value.Text();
  }
  return Value.ObjectRef() == value.ObjectRef();
}

}  // namespace CommonAI::Zone::Instance
