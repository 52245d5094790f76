#pragma once

// The script form of `GetSkillLevel`, shared by the game unit and its
// virtual unit: scripts call one name with either a skill id or an attack
// source, so the argument's kind picks the form.

#include <cmath>
#include <cstdint>
#include <memory>

#include "base/binding/dyn.h"
#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "zone/formula/attack_source.h"

namespace HalvoCommon {

// A whole number is a skill id; an attack source the other form. Anything
// else (fractions, out-of-range numbers, booleans, texts, nil, other
// objects) is refused.
template <class U>
int32_t ScriptSkillLevel(const U& u, const CommonLang::Dyn& key) {
  using CommonLang::PrimitiveId;
  if (key.IsPrimitive() && key.Primitive() != PrimitiveId::Bool) {
    double v = 0;
    if (key.Primitive() == PrimitiveId::Float32 || key.Primitive() == PrimitiveId::Float64) {
      v = key.Double();
    } else if (key.Primitive() == PrimitiveId::UInt64) {
      v = static_cast<double>(key.Unsigned());
    } else {
      v = static_cast<double>(key.Signed());
    }
    if (!(v == std::trunc(v) && v >= INT32_MIN && v <= INT32_MAX))
      throw CommonLang::ArgumentOutOfRangeException("skillID", "not a skill id: " + key.ToString().str());
    return u.GetSkillLevel(CommonLang::TruncToS32(v));
  }
  if (const auto source = std::dynamic_pointer_cast<CommonAI::Zone::Formula::AttackSource>(key.ObjectRef()))
    return u.GetSkillLevel(*source);
  throw CommonLang::ArgumentException("GetSkillLevel takes a skill id or an attack source", "source");
}

}  // namespace HalvoCommon
