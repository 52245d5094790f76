#pragma once

// SpellTemplateValue: the value family of event-script expressions that yield
// Ref<SpellTemplate>. Its kinds are nested in it.

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"

namespace CommonAI::Zone {
class SpellTemplate;
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class SpellTemplateValue : public AbstractValue<CommonLang::Ref<SpellTemplate>> {
  CL_REFLECT(SpellTemplateValue)

  class Template;

  class Trigging;

 protected:
  SpellTemplateValue() = default;
};

class SpellTemplateValue::Template : public SpellTemplateValue {
  CL_REFLECT(Template)
  Template() = default;

  int32_t SpellTemplateID = 0;

  CommonLang::Ref<SpellTemplate> GetValue(IEditorValueAdapter& adapter,
                                          const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class SpellTemplateValue::Trigging : public SpellTemplateValue {
  CL_REFLECT(Trigging)
  Trigging() = default;

  CommonLang::Ref<SpellTemplate> GetValue(IEditorValueAdapter& adapter,
                                          const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// Enters the family and its kinds into the type registry.
void RegisterSpellTemplateKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
