#pragma once

// ItemTemplateValue: the value family of event-script expressions that yield
// Ref<ItemTemplate>. Its kinds are nested in it; all but Instance are shapes
// filled from rows: Template from the row below (template_value_shapes.h),
// the reads from rows of ReadKind (object_value_reads.h).

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"
#include "zone/triggers/values/object_value_reads.h"
#include "zone/triggers/values/template_value_shapes.h"

namespace CommonAI::Zone {
class ItemTemplate;
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class ItemValue;

namespace detail {
struct ItemTemplateByIdRow;
}  // namespace detail

namespace item_template_rows {
struct Trigging;
struct LastCreatedItem;
struct LastUsedItem;
struct LastGotInventoryItem;
struct LastGotInstanceItem;
}  // namespace item_template_rows

class ItemTemplateValue : public AbstractValue<CommonLang::Ref<ItemTemplate>> {
  CL_REFLECT(ItemTemplateValue)

  using Template = TemplateByIdKind<detail::ItemTemplateByIdRow>;
  class Instance;
  using Trigging = ReadKind<ItemTemplateValue, item_template_rows::Trigging>;
  using LastCreatedItem = ReadKind<ItemTemplateValue, item_template_rows::LastCreatedItem>;
  using LastUsedItem = ReadKind<ItemTemplateValue, item_template_rows::LastUsedItem>;
  using LastGotInventoryItem =
      ReadKind<ItemTemplateValue, item_template_rows::LastGotInventoryItem>;
  using LastGotInstanceItem = ReadKind<ItemTemplateValue, item_template_rows::LastGotInstanceItem>;

 protected:
  ItemTemplateValue() = default;
};

// The template of the scene item that Item yields; nothing without one.
class ItemTemplateValue::Instance : public ItemTemplateValue {
  CL_REFLECT(Instance)
  Instance();

  CommonLang::Ref<ItemValue> Item;

  CommonLang::Ref<ItemTemplate> GetValue(IEditorValueAdapter& adapter,
                                         const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

namespace detail {

using ItemTemplateRef = CommonLang::Ref<ItemTemplate>;

struct ItemTemplateByIdRow {
  using Family = ItemTemplateValue;
  struct Id {
    int32_t ItemTemplateID = 0;
  };
  static constexpr int32_t Id::*kId = &Id::ItemTemplateID;
  static constexpr const char* kFieldName = "ItemTemplateID";
  static constexpr const char* kFieldLabel = "物品模板ID";
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.ItemTemplateValue+Template";
  static constexpr const char* kDesc = "物品模板";
  static constexpr const char* kCategory = "编辑器";
  static constexpr const char* kText = "物品模板:";
  static const CommonLang::TypeMeta& TemplateType();
  static ItemTemplateRef Find(const TemplateManager& templates, int32_t id);
};

}  // namespace detail

// Enters the family and its kinds into the type registry.
void RegisterItemTemplateKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
