/*
 * Yields scene items to event scripts: none, the one carried by the event arguments, or one found
 * by name in the zone. The field-less reads are registered here too, but get their bodies from
 * ReadKind rows. Null is a normal result throughout the family, so a consumer has to test before
 * using the item.
 */
#include "zone/triggers/values/item_value.h"

#include "base/binding/desc_attributes.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_zone.h"
#include "zone/triggers/values/string_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Instance::InstanceItem;
using Instance::InstanceZone;

CL_ABSTRACT_TYPE(ItemValue, "CommonAI.Zone.ZoneEditor.EventTrigger.ItemValue", IEditorValue) {
  t.Attr<DescAttribute>("场景物品");
}

CL_TYPE(ItemValue::NA, "CommonAI.Zone.ZoneEditor.EventTrigger.ItemValue+NA", ItemValue) {
  t.Attr<DescAttribute>("值 - 没有场景物品", "值");
}

Ref<InstanceItem> ItemValue::NA::GetValue(IEditorValueAdapter&, const EventArguments&) {
  return nullptr;
}

Str ItemValue::NA::ToString() const {
  return Str("没有物品");
}

CL_TYPE(ItemValue::Trigging, "CommonAI.Zone.ZoneEditor.EventTrigger.ItemValue+Trigging",
        ItemValue) {
  t.Attr<DescAttribute>("功能 - 触发的场景物品", "功能");
}

// Reads the arguments alone, so the result does not depend on the adapter having a zone.
Ref<InstanceItem> ItemValue::Trigging::GetValue(IEditorValueAdapter&, const EventArguments& args) {
  return args.TriggingItem;
}

Str ItemValue::Trigging::ToString() const {
  return Str("触发的场景物品");
}

CL_TYPE(ItemValue::NamedItem, "CommonAI.Zone.ZoneEditor.EventTrigger.ItemValue+NamedItem",
        ItemValue) {
  t.Attr<DescAttribute>("指定名字的场景物品", "功能");
  CL_FIELDS(t, Name);
  t.Member("Name").Attr<DescAttribute>("名字");
}

// Name begins as a literal, giving evaluation and ToString an operand before another is assigned.
ItemValue::NamedItem::NamedItem() : Name(New<StringValue::VALUE>(Str(""))) {}

Ref<InstanceItem> ItemValue::NamedItem::GetValue(IEditorValueAdapter& adapter,
                                                 const EventArguments& args) {
  // Evaluated ahead of the zone test, so the operand runs even when there is no zone to search.
  const Str name = Eval(Name, adapter, args, "Name");
  InstanceZone* zone = adapter.ZoneAPI();
  if (zone == nullptr) return nullptr;
  InstanceItem* item = zone->getItemByName(name);
  // The lookup returns a raw pointer; RefOf makes it the Ref that the family yields and is reached
  // for a found item alone.
  return item != nullptr ? CommonLang::RefOf(item) : nullptr;
}

Str ItemValue::NamedItem::ToString() const {
  return Str("名字为\"") + Text(Name) + "\"的场景物品";
}

void RegisterItemKinds(CommonLang::CodeModule& module) {
  module.Add<ItemValue, ItemValue::NA, ItemValue::Trigging, ItemValue::LastCreated,
             ItemValue::LastGotInstance, ItemValue::LastPickingInstance, ItemValue::NamedItem,
             ItemValue::PickingIteratingItem>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
