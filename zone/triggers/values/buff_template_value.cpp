#include "zone/triggers/values/buff_template_value.h"

#include "base/binding/desc_attributes.h"
#include "zone/data/buff_template.h"
#include "zone/data/template_manager.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Str;

CL_ABSTRACT_TYPE(BuffTemplateValue, "CommonAI.Zone.ZoneEditor.EventTrigger.BuffTemplateValue",
                 IEditorValue) {
  t.Attr<DescAttribute>("BUFF模板");
}

CL_TYPE(BuffTemplateValue::Template,
        "CommonAI.Zone.ZoneEditor.EventTrigger.BuffTemplateValue+Template", BuffTemplateValue) {
  t.Attr<DescAttribute>("BUFF模板", "编辑器");
  CL_FIELDS(t, BuffTemplateID);
}

CommonLang::Ref<BuffTemplate> BuffTemplateValue::Template::GetValue(IEditorValueAdapter& adapter,
                                                                    const EventArguments&) {
  return adapter.Templates() != nullptr ? adapter.Templates()->getBuff(BuffTemplateID) : nullptr;
}

Str BuffTemplateValue::Template::ToString() const {
  return Str("BUFF模板:" + std::to_string(BuffTemplateID));
}

CL_TYPE(BuffTemplateValue::Trigging,
        "CommonAI.Zone.ZoneEditor.EventTrigger.BuffTemplateValue+Trigging", BuffTemplateValue) {
  t.Attr<DescAttribute>("触发的BUFF", "功能");
}

CommonLang::Ref<BuffTemplate> BuffTemplateValue::Trigging::GetValue(IEditorValueAdapter&,
                                                                    const EventArguments& args) {
  return args.TriggingBuffTemplate;
}

Str BuffTemplateValue::Trigging::ToString() const {
  return Str("触发的BUFF");
}

void RegisterBuffTemplateKinds(CommonLang::CodeModule& module) {
  module.Add<BuffTemplateValue, BuffTemplateValue::Template, BuffTemplateValue::Trigging>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
