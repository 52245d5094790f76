#include "zone/triggers/values/spell_template_value.h"

#include "base/binding/desc_attributes.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_manager.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Str;

CL_ABSTRACT_TYPE(SpellTemplateValue, "CommonAI.Zone.ZoneEditor.EventTrigger.SpellTemplateValue",
                 IEditorValue) {
  t.Attr<DescAttribute>("法术模板");
}

CL_TYPE(SpellTemplateValue::Template,
        "CommonAI.Zone.ZoneEditor.EventTrigger.SpellTemplateValue+Template", SpellTemplateValue) {
  t.Attr<DescAttribute>("法术模板", "编辑器");
  CL_FIELDS(t, SpellTemplateID);
}

CommonLang::Ref<SpellTemplate> SpellTemplateValue::Template::GetValue(IEditorValueAdapter& adapter,
                                                                      const EventArguments&) {
  return adapter.Templates() != nullptr ? adapter.Templates()->getSpell(SpellTemplateID) : nullptr;
}

Str SpellTemplateValue::Template::ToString() const {
  return Str("法术模板:" + std::to_string(SpellTemplateID));
}

CL_TYPE(SpellTemplateValue::Trigging,
        "CommonAI.Zone.ZoneEditor.EventTrigger.SpellTemplateValue+Trigging", SpellTemplateValue) {
  t.Attr<DescAttribute>("触发的法术", "功能");
}

CommonLang::Ref<SpellTemplate> SpellTemplateValue::Trigging::GetValue(IEditorValueAdapter&,
                                                                      const EventArguments& args) {
  return args.TriggingSpellTemplate;
}

Str SpellTemplateValue::Trigging::ToString() const {
  return Str("触发的Spell");
}

void RegisterSpellTemplateKinds(CommonLang::CodeModule& module) {
  module.Add<SpellTemplateValue, SpellTemplateValue::Template, SpellTemplateValue::Trigging>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
