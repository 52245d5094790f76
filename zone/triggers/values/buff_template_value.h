#pragma once

// BuffTemplateValue: the value family of event-script expressions that yield
// Ref<BuffTemplate>. Its kinds are nested in it.

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"

namespace CommonAI::Zone {
class BuffTemplate;
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class BuffTemplateValue : public AbstractValue<CommonLang::Ref<BuffTemplate>> {
  CL_REFLECT(BuffTemplateValue)

  class Template;

  class Trigging;

 protected:
  BuffTemplateValue() = default;
};

class BuffTemplateValue::Template : public BuffTemplateValue {
  CL_REFLECT(Template)
  Template() = default;

  int32_t BuffTemplateID = 0;

  CommonLang::Ref<BuffTemplate> GetValue(IEditorValueAdapter& adapter,
                                         const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class BuffTemplateValue::Trigging : public BuffTemplateValue {
  CL_REFLECT(Trigging)
  Trigging() = default;

  CommonLang::Ref<BuffTemplate> GetValue(IEditorValueAdapter& adapter,
                                         const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// Enters the family and its kinds into the type registry.
void RegisterBuffTemplateKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
