/*
 * Describes the buff template value family and gives its by-id kind the two things it needs from
 * the buff class: the template's type and its lookup in the template manager.
 */
#include "zone/triggers/values/buff_template_value.h"

#include "base/binding/desc_attributes.h"
#include "zone/data/buff_template.h"
#include "zone/data/template_manager.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Ref;

CL_ABSTRACT_TYPE(BuffTemplateValue, "CommonAI.Zone.ZoneEditor.EventTrigger.BuffTemplateValue",
                 IEditorValue) {
  t.Attr<DescAttribute>("BUFF模板");
}

namespace detail {

// Defined out of line because the header only forward-declares BuffTemplate, and StaticType needs
// the complete class.
const CommonLang::TypeMeta& BuffTemplateByIdRow::TemplateType() {
  return BuffTemplate::StaticType();
}

Ref<BuffTemplate> BuffTemplateByIdRow::Find(const TemplateManager& templates, int32_t id) {
  return templates.getBuff(id);  // a fresh copy
}

}  // namespace detail

void RegisterBuffTemplateKinds(CommonLang::CodeModule& module) {
  module.Add<BuffTemplateValue, BuffTemplateValue::Template, BuffTemplateValue::Trigging>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
