#pragma once

// SkillTemplateValue: the value family of event-script expressions that yield
// Ref<SkillTemplate>. Its kinds are nested in it.

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"

namespace CommonAI::Zone {
class SkillTemplate;
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class SkillTemplateValue : public AbstractValue<CommonLang::Ref<SkillTemplate>> {
  CL_REFLECT(SkillTemplateValue)

  class Template;

  class Trigging;

 protected:
  SkillTemplateValue() = default;
};

class SkillTemplateValue::Template : public SkillTemplateValue {
  CL_REFLECT(Template)
  Template() = default;

  int32_t SkillTemplateID = 0;

  CommonLang::Ref<SkillTemplate> GetValue(IEditorValueAdapter& adapter,
                                          const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class SkillTemplateValue::Trigging : public SkillTemplateValue {
  CL_REFLECT(Trigging)
  Trigging() = default;

  CommonLang::Ref<SkillTemplate> GetValue(IEditorValueAdapter& adapter,
                                          const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// Enters the family and its kinds into the type registry.
void RegisterSkillTemplateKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
