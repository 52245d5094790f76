#pragma once

// ItemTemplateValue: the value family of event-script expressions that yield
// Ref<ItemTemplate>. Its kinds are nested in it; all but Instance are shapes
// filled from the rows below (template_value_shapes.h).

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"
#include "zone/triggers/values/template_value_shapes.h"

namespace CommonAI::Zone {
class ItemTemplate;
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class ItemValue;

namespace detail {
struct ItemTemplateByIdRow;
struct TriggingItemTemplateRow;
struct LastCreatedItemTemplateRow;
struct LastUsedItemTemplateRow;
struct LastGotInventoryItemTemplateRow;
struct LastGotInstanceItemTemplateRow;
}  // namespace detail

class ItemTemplateValue : public AbstractValue<CommonLang::Ref<ItemTemplate>> {
  CL_REFLECT(ItemTemplateValue)

  using Template = TemplateByIdKind<detail::ItemTemplateByIdRow>;
  class Instance;
  using Trigging = TemplateReadKind<detail::TriggingItemTemplateRow>;
  using LastCreatedItem = TemplateReadKind<detail::LastCreatedItemTemplateRow>;
  using LastUsedItem = TemplateReadKind<detail::LastUsedItemTemplateRow>;
  using LastGotInventoryItem = TemplateReadKind<detail::LastGotInventoryItemTemplateRow>;
  using LastGotInstanceItem = TemplateReadKind<detail::LastGotInstanceItemTemplateRow>;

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

// The kinds without fields show their description.
struct ItemTemplateReadRow {
  using Family = ItemTemplateValue;
  static constexpr const char* kCategory = "功能";
};

struct TriggingItemTemplateRow : ItemTemplateReadRow {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.ItemTemplateValue+Trigging";
  static constexpr const char* kDesc = "触发的物品模板";
  static constexpr const char* kText = kDesc;
  static ItemTemplateRef Read(IEditorValueAdapter& adapter, const EventArguments& args);
};

struct LastCreatedItemTemplateRow : ItemTemplateReadRow {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.ItemTemplateValue+LastCreatedItem";
  static constexpr const char* kDesc = "最后创建的物品模板";
  static constexpr const char* kText = kDesc;
  static ItemTemplateRef Read(IEditorValueAdapter& adapter, const EventArguments& args);
};

struct LastUsedItemTemplateRow : ItemTemplateReadRow {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.ItemTemplateValue+LastUsedItem";
  static constexpr const char* kDesc = "最后使用的物品模板";
  static constexpr const char* kText = kDesc;
  static ItemTemplateRef Read(IEditorValueAdapter& adapter, const EventArguments& args);
};

struct LastGotInventoryItemTemplateRow : ItemTemplateReadRow {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.ItemTemplateValue+LastGotInventoryItem";
  static constexpr const char* kDesc = "单位最后进入背包的物品模板";
  static constexpr const char* kText = kDesc;
  static ItemTemplateRef Read(IEditorValueAdapter& adapter, const EventArguments& args);
};

struct LastGotInstanceItemTemplateRow : ItemTemplateReadRow {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.ItemTemplateValue+LastGotInstanceItem";
  static constexpr const char* kDesc = "单位最后从场景检取物品模板";
  static constexpr const char* kText = kDesc;
  static ItemTemplateRef Read(IEditorValueAdapter& adapter, const EventArguments& args);
};

}  // namespace detail

// Enters the family and its kinds into the type registry.
void RegisterItemTemplateKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
