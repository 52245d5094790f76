#pragma once

// RealValue: the value family of event-script expressions that yield
// a float. Its kinds are nested in it.

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class RealValue : public AbstractValue<float> {
  CL_REFLECT(RealValue)

  class VALUE;

 protected:
  RealValue() = default;
};

class RealValue::VALUE : public RealValue {
  CL_REFLECT(VALUE)
  VALUE() = default;

  explicit VALUE(float value) : Value(value) {}

  float Value = 20.0f;

  float GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// The decimal text of a real as scripts show and format it.
CommonLang::Str RealText(float value);

// Enters the family and its kinds into the type registry.
void RegisterRealKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
