#pragma once

// BooleanValue: the value family of event-script expressions that yield
// a bool. Its kinds are nested in it.

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class BooleanValue : public AbstractValue<bool> {
  CL_REFLECT(BooleanValue)

  class VALUE;

 protected:
  BooleanValue() = default;
};

class BooleanValue::VALUE : public BooleanValue {
  CL_REFLECT(VALUE)
  VALUE() = default;

  explicit VALUE(bool value) : Value(value) {}

  bool Value = true;

  bool GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// Enters the family and its kinds into the type registry.
void RegisterBooleanKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
