#pragma once

// ItemTemplateValue: the value family of event-script expressions that yield
// Ref<ItemTemplate>. Its kinds are nested in it.

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"

namespace CommonAI::Zone {
class ItemTemplate;
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class ItemTemplateValue : public AbstractValue<CommonLang::Ref<ItemTemplate>> {
  CL_REFLECT(ItemTemplateValue)

  class Template;

  class Trigging;

 protected:
  ItemTemplateValue() = default;
};

class ItemTemplateValue::Template : public ItemTemplateValue {
  CL_REFLECT(Template)
  Template() = default;

  int32_t ItemTemplateID = 0;

  CommonLang::Ref<ItemTemplate> GetValue(IEditorValueAdapter& adapter,
                                         const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class ItemTemplateValue::Trigging : public ItemTemplateValue {
  CL_REFLECT(Trigging)
  Trigging() = default;

  CommonLang::Ref<ItemTemplate> GetValue(IEditorValueAdapter& adapter,
                                         const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// Enters the family and its kinds into the type registry.
void RegisterItemTemplateKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
