#pragma once

// ItemValue: the value family of event-script expressions that yield
// Ref<Instance::InstanceItem>, or null for no scene item. Its kinds are
// nested in it; the field-less reads are rows of ReadKind
// (object_value_reads.h).

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"
#include "zone/triggers/values/object_value_reads.h"

namespace CommonAI::Zone::Instance {
class InstanceItem;
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class StringValue;
class ItemValue;

namespace item_rows {
struct LastCreated;
struct LastGotInstance;
struct LastPickingInstance;
struct PickingIteratingItem;
}  // namespace item_rows

class ItemValue : public AbstractValue<CommonLang::Ref<Instance::InstanceItem>> {
  CL_REFLECT(ItemValue)

  class NA;
  class Trigging;
  using LastCreated = ReadKind<ItemValue, item_rows::LastCreated>;
  using LastGotInstance = ReadKind<ItemValue, item_rows::LastGotInstance>;
  using LastPickingInstance = ReadKind<ItemValue, item_rows::LastPickingInstance>;
  class NamedItem;
  using PickingIteratingItem = ReadKind<ItemValue, item_rows::PickingIteratingItem>;

 protected:
  ItemValue() = default;
};

class ItemValue::NA : public ItemValue {
  CL_REFLECT(NA)
  NA() = default;

  CommonLang::Ref<Instance::InstanceItem> GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class ItemValue::Trigging : public ItemValue {
  CL_REFLECT(Trigging)
  Trigging() = default;

  CommonLang::Ref<Instance::InstanceItem> GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// The first scene item of the zone named by the text `Name` yields.
class ItemValue::NamedItem : public ItemValue {
  CL_REFLECT(NamedItem)
  NamedItem();

  CommonLang::Ref<StringValue> Name;

  CommonLang::Ref<Instance::InstanceItem> GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// Enters the family and its kinds into the type registry.
void RegisterItemKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
