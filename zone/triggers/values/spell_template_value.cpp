/*
 * Gives the spell template family its type record, the by-id row's two hooks and its registration.
 * The row turns a stored id into a template through the template manager's spell lookup.
 */
#include "zone/triggers/values/spell_template_value.h"

#include "base/binding/desc_attributes.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_manager.h"
#include "zone/triggers/values/template_kinds.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Ref;

CL_ABSTRACT_TYPE(SpellTemplateValue, "CommonAI.Zone.ZoneEditor.EventTrigger.SpellTemplateValue",
                 IEditorValue) {
  t.Attr<DescAttribute>("法术模板");
}

namespace detail {

const CommonLang::TypeMeta& SpellTemplateByIdRow::TemplateType() {
  return SpellTemplate::StaticType();
}

Ref<SpellTemplate> SpellTemplateByIdRow::Find(const TemplateManager& templates, int32_t id) {
  return templates.getSpell(id);
}

}  // namespace detail

// Registers more than its own family: whoever calls this also gets the kinds shared by the
// template families, which the skill counterpart does not add.
void RegisterSpellTemplateKinds(CommonLang::CodeModule& module) {
  module.Add<SpellTemplateValue, SpellTemplateValue::Template, SpellTemplateValue::Trigging,
             SpellTemplateValue::LastLaunchSpell>();
  // The comparisons and id kinds of all four template families.
  RegisterTemplateKinds(module);
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
