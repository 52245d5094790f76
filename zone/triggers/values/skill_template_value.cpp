/*
 * Gives the skill template family its type record, the by-id row's two hooks and its registration.
 * The by-id kind goes through the row to reach the template manager, so the shared shape needs no
 * knowledge of skills.
 */
#include "zone/triggers/values/skill_template_value.h"

#include "base/binding/desc_attributes.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_manager.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Ref;

CL_ABSTRACT_TYPE(SkillTemplateValue, "CommonAI.Zone.ZoneEditor.EventTrigger.SkillTemplateValue",
                 IEditorValue) {
  t.Attr<DescAttribute>("技能模板");
}

namespace detail {

// Defined out of line because StaticType needs SkillTemplate complete, and the header only
// forward-declares it.
const CommonLang::TypeMeta& SkillTemplateByIdRow::TemplateType() {
  return SkillTemplate::StaticType();
}

Ref<SkillTemplate> SkillTemplateByIdRow::Find(const TemplateManager& templates, int32_t id) {
  return templates.getSkill(id);
}

}  // namespace detail

void RegisterSkillTemplateKinds(CommonLang::CodeModule& module) {
  module.Add<SkillTemplateValue, SkillTemplateValue::Template, SkillTemplateValue::Trigging,
             SkillTemplateValue::LastLaunchSkill>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
