#pragma once

// UnitValue: the value family of event-script expressions that yield
// Ref<Instance::InstanceUnit>. Its kinds are nested in it.

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"

namespace CommonAI::Zone::Instance {
class InstanceUnit;
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class UnitValue : public AbstractValue<CommonLang::Ref<Instance::InstanceUnit>> {
  CL_REFLECT(UnitValue)

  class NA;

  class Trigging;

 protected:
  UnitValue() = default;
};

class UnitValue::NA : public UnitValue {
  CL_REFLECT(NA)
  NA() = default;

  CommonLang::Ref<Instance::InstanceUnit> GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class UnitValue::Trigging : public UnitValue {
  CL_REFLECT(Trigging)
  Trigging() = default;

  CommonLang::Ref<Instance::InstanceUnit> GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// Enters the family and its kinds into the type registry.
void RegisterUnitKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
