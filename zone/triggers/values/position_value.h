#pragma once

// PositionValue: the value family of event-script expressions that yield
// Ref<Vector::Vector2>. Its kinds are nested in it.

#include <cstdint>

#include "base/math/vector2.h"

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class PositionValue : public AbstractValue<CommonLang::Ref<CommonLang::Vector::Vector2>> {
  CL_REFLECT(PositionValue)

  class VALUE;

 protected:
  PositionValue() = default;
};

class PositionValue::VALUE : public PositionValue {
  CL_REFLECT(VALUE)
  VALUE() = default;

  float X = 0.0f;

  float Y = 0.0f;

  CommonLang::Ref<CommonLang::Vector::Vector2> GetValue(IEditorValueAdapter& adapter,
                                                        const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// Enters the family and its kinds into the type registry.
void RegisterPositionKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
