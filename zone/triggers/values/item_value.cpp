#include "zone/triggers/values/item_value.h"

#include "base/binding/desc_attributes.h"
#include "zone/instance/instance_item.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Str;

CL_ABSTRACT_TYPE(ItemValue, "CommonAI.Zone.ZoneEditor.EventTrigger.ItemValue", IEditorValue) {
  t.Attr<DescAttribute>("场景物品");
}

CL_TYPE(ItemValue::NA, "CommonAI.Zone.ZoneEditor.EventTrigger.ItemValue+NA", ItemValue) {
  t.Attr<DescAttribute>("值 - 没有场景物品", "值");
}

CommonLang::Ref<Instance::InstanceItem> ItemValue::NA::GetValue(IEditorValueAdapter&,
                                                                const EventArguments&) {
  return nullptr;
}

Str ItemValue::NA::ToString() const {
  return Str("没有物品");
}

CL_TYPE(ItemValue::Trigging, "CommonAI.Zone.ZoneEditor.EventTrigger.ItemValue+Trigging",
        ItemValue) {
  t.Attr<DescAttribute>("功能 - 触发的场景物品", "功能");
}

CommonLang::Ref<Instance::InstanceItem> ItemValue::Trigging::GetValue(IEditorValueAdapter&,
                                                                      const EventArguments& args) {
  return args.TriggingItem;
}

Str ItemValue::Trigging::ToString() const {
  return Str("触发的场景物品");
}

void RegisterItemKinds(CommonLang::CodeModule& module) {
  module.Add<ItemValue, ItemValue::NA, ItemValue::Trigging>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
