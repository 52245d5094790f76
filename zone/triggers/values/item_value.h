#pragma once

// ItemValue: the value family of event-script expressions that yield
// Ref<Instance::InstanceItem>. Its kinds are nested in it.

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"

namespace CommonAI::Zone::Instance {
class InstanceItem;
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class ItemValue : public AbstractValue<CommonLang::Ref<Instance::InstanceItem>> {
  CL_REFLECT(ItemValue)

  class NA;

  class Trigging;

 protected:
  ItemValue() = default;
};

class ItemValue::NA : public ItemValue {
  CL_REFLECT(NA)
  NA() = default;

  CommonLang::Ref<Instance::InstanceItem> GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class ItemValue::Trigging : public ItemValue {
  CL_REFLECT(Trigging)
  Trigging() = default;

  CommonLang::Ref<Instance::InstanceItem> GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// Enters the family and its kinds into the type registry.
void RegisterItemKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
