#include "zone/triggers/values/skill_template_value.h"

#include "base/binding/desc_attributes.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_manager.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Str;

CL_ABSTRACT_TYPE(SkillTemplateValue, "CommonAI.Zone.ZoneEditor.EventTrigger.SkillTemplateValue",
                 IEditorValue) {
  t.Attr<DescAttribute>("技能模板");
}

CL_TYPE(SkillTemplateValue::Template,
        "CommonAI.Zone.ZoneEditor.EventTrigger.SkillTemplateValue+Template", SkillTemplateValue) {
  t.Attr<DescAttribute>("技能模板", "编辑器");
  CL_FIELDS(t, SkillTemplateID);
}

CommonLang::Ref<SkillTemplate> SkillTemplateValue::Template::GetValue(IEditorValueAdapter& adapter,
                                                                      const EventArguments&) {
  return adapter.Templates() != nullptr ? adapter.Templates()->getSkill(SkillTemplateID) : nullptr;
}

Str SkillTemplateValue::Template::ToString() const {
  return Str("技能模板:" + std::to_string(SkillTemplateID));
}

CL_TYPE(SkillTemplateValue::Trigging,
        "CommonAI.Zone.ZoneEditor.EventTrigger.SkillTemplateValue+Trigging", SkillTemplateValue) {
  t.Attr<DescAttribute>("触发的技能", "功能");
}

CommonLang::Ref<SkillTemplate> SkillTemplateValue::Trigging::GetValue(IEditorValueAdapter&,
                                                                      const EventArguments& args) {
  return args.TriggingSkillTemplate;
}

Str SkillTemplateValue::Trigging::ToString() const {
  return Str("触发的技能");
}

void RegisterSkillTemplateKinds(CommonLang::CodeModule& module) {
  module.Add<SkillTemplateValue, SkillTemplateValue::Template, SkillTemplateValue::Trigging>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
