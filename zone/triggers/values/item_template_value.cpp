#include "zone/triggers/values/item_template_value.h"

#include "base/binding/desc_attributes.h"
#include "zone/data/item_template.h"
#include "zone/data/template_manager.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Str;

CL_ABSTRACT_TYPE(ItemTemplateValue, "CommonAI.Zone.ZoneEditor.EventTrigger.ItemTemplateValue",
                 IEditorValue) {
  t.Attr<DescAttribute>("物品模板");
}

CL_TYPE(ItemTemplateValue::Template,
        "CommonAI.Zone.ZoneEditor.EventTrigger.ItemTemplateValue+Template", ItemTemplateValue) {
  t.Attr<DescAttribute>("物品模板", "编辑器");
  CL_FIELDS(t, ItemTemplateID);
}

CommonLang::Ref<ItemTemplate> ItemTemplateValue::Template::GetValue(IEditorValueAdapter& adapter,
                                                                    const EventArguments&) {
  return adapter.Templates() != nullptr ? adapter.Templates()->getItem(ItemTemplateID) : nullptr;
}

Str ItemTemplateValue::Template::ToString() const {
  return Str("物品模板:" + std::to_string(ItemTemplateID));
}

CL_TYPE(ItemTemplateValue::Trigging,
        "CommonAI.Zone.ZoneEditor.EventTrigger.ItemTemplateValue+Trigging", ItemTemplateValue) {
  t.Attr<DescAttribute>("触发的物品模板", "功能");
}

CommonLang::Ref<ItemTemplate> ItemTemplateValue::Trigging::GetValue(IEditorValueAdapter&,
                                                                    const EventArguments& args) {
  return args.TriggingItemTemplate;
}

Str ItemTemplateValue::Trigging::ToString() const {
  return Str("触发的物品模板");
}

void RegisterItemTemplateKinds(CommonLang::CodeModule& module) {
  module.Add<ItemTemplateValue, ItemTemplateValue::Template, ItemTemplateValue::Trigging>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
