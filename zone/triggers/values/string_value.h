#pragma once

// StringValue: the value family of event-script expressions that yield
// a Str. Its kinds are nested in it.

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class StringValue : public AbstractValue<CommonLang::Str> {
  CL_REFLECT(StringValue)

  class VALUE;

 protected:
  StringValue() = default;
};

class StringValue::VALUE : public StringValue {
  CL_REFLECT(VALUE)
  VALUE() = default;

  explicit VALUE(CommonLang::Str value) : Value(std::move(value)) {}

  CommonLang::Str Value = CommonLang::Str("");

  CommonLang::Str GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// Enters the family and its kinds into the type registry.
void RegisterStringKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
