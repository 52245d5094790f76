/*
 * Registers the item-template family and evaluates the one kind written out by hand, which goes
 * from a scene item to its template. The row functions give the shared by-id shape its lookup in
 * the template manager; the bodies of the field-less reads come from the ReadKind instantiations.
 */
#include "zone/triggers/values/item_template_value.h"

#include "base/binding/desc_attributes.h"
#include "zone/data/item_template.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_item.h"
#include "zone/triggers/values/item_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

CL_ABSTRACT_TYPE(ItemTemplateValue, "CommonAI.Zone.ZoneEditor.EventTrigger.ItemTemplateValue",
                 IEditorValue) {
  t.Attr<DescAttribute>("物品模板");
}

CL_TYPE(ItemTemplateValue::Instance,
        "CommonAI.Zone.ZoneEditor.EventTrigger.ItemTemplateValue+Instance", ItemTemplateValue) {
  t.Attr<DescAttribute>("物品实体模板", "编辑器");
  CL_FIELDS(t, Item);
  t.Member("Item").Attr<DescAttribute>("物品实体");
}

// Starts with the kind that yields no item, so a fresh Instance gives no template until Item is
// replaced.
ItemTemplateValue::Instance::Instance() : Item(New<ItemValue::NA>()) {}

Ref<ItemTemplate> ItemTemplateValue::Instance::GetValue(IEditorValueAdapter& adapter,
                                                        const EventArguments& args) {
  const Ref<Zone::Instance::InstanceItem> item = Eval(Item, adapter, args, "Item");
  // A null item is an ordinary result here, NA being the default operand, so it is tested before
  // Info().
  return item != nullptr ? item->Info() : nullptr;
}

Str ItemTemplateValue::Instance::ToString() const {
  return Str("物品实体模板:" + Text(Item).str());
}

namespace detail {

const CommonLang::TypeMeta& ItemTemplateByIdRow::TemplateType() {
  return ItemTemplate::StaticType();
}

ItemTemplateRef ItemTemplateByIdRow::Find(const TemplateManager& templates, int32_t id) {
  return templates.getItem(id);
}

}  // namespace detail

// A kind added to the family needs its own entry in this list to reach the module.
void RegisterItemTemplateKinds(CommonLang::CodeModule& module) {
  module.Add<ItemTemplateValue, ItemTemplateValue::Template, ItemTemplateValue::Instance,
             ItemTemplateValue::Trigging, ItemTemplateValue::LastCreatedItem,
             ItemTemplateValue::LastUsedItem, ItemTemplateValue::LastGotInventoryItem,
             ItemTemplateValue::LastGotInstanceItem>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
