#pragma once

// IntegerValue: the value family of event-script expressions that yield
// a int32_t. Its kinds are nested in it.

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class IntegerValue : public AbstractValue<int32_t> {
  CL_REFLECT(IntegerValue)

  class VALUE;

 protected:
  IntegerValue() = default;
};

class IntegerValue::VALUE : public IntegerValue {
  CL_REFLECT(VALUE)
  VALUE() = default;

  explicit VALUE(int32_t value) : Value(value) {}

  int32_t Value = 10;

  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// Enters the family and its kinds into the type registry.
void RegisterIntegerKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
