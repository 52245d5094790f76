// The boolean kinds that test something of the zone: flags and regions,
// user attributes, units and players, and the scripts of the collection.

#include <cctype>

#include "base/binding/desc_attributes.h"
#include "base/binding/text_internal.h"
#include "zone/data/item_template.h"
#include "zone/editor/editor_attributes.h"
#include "zone/instance/instance_flag.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/zone_region.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/i_event_trigger_collection.h"
#include "zone/triggers/kind_type.h"
#include "zone/triggers/values/boolean_value.h"
#include "zone/triggers/values/flag_value.h"
#include "zone/triggers/values/item_template_value.h"
#include "zone/triggers/values/unit_value.h"
#include "zone/units/instance_player.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Dyn;
using CommonLang::New;
using CommonLang::Str;
using CommonLang::TypeBuilder;
using CommonLang::TypeMeta;

namespace {

// Whether the attribute under `key` is a text reading "True", letter case
// and surrounding white space ignored.
bool AttributeReadsTrue(const Instance::GameEntity& entity, const Str& key) {
  if (key.IsNull()) return false;
  const Dyn value = entity.GetAttribute(key);
  // A value of another type gives false, even a stored bool that is true: only text is read here.
  if (!value.IsText()) return false;
  // For example " TRUE " trims to "TRUE", has the four characters of kTrue and matches letter by
  // letter. "1" and "yes" already fail at the length check.
  const std::string_view text = CommonLang::detail::TrimWhite(value.Text().view());
  static constexpr std::string_view kTrue = "true";
  if (text.size() != kTrue.size()) return false;
  // The cast matters because std::tolower is undefined for negative values other than EOF, and
  // bytes of non-ASCII text are negative where char is signed.
  for (size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != kTrue[i]) return false;
  return true;
}

}  // namespace

// --- FlagEnabled ---

CL_TYPE(BooleanValue::FlagEnabled, "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+FlagEnabled",
        BooleanValue) {
  t.Attr<DescAttribute>("Flag是否开启", "Flag状态");
  // The quoted name is the one the field is stored under, separate from the C++ member name.
  // Changing it would keep existing scripts from matching the field.
  t.Field("Flag", &BooleanValue::FlagEnabled::Flag).Attr<DescAttribute>("Flag");
}

BooleanValue::FlagEnabled::FlagEnabled() : Flag(New<FlagValue::NA>()) {}

bool BooleanValue::FlagEnabled::GetValue(IEditorValueAdapter& adapter, const EventArguments& args) {
  const auto flag = Eval(Flag, adapter, args, "Flag");
  return flag != nullptr && flag->Enable();
}

Str BooleanValue::FlagEnabled::ToString() const {
  return Str("(") + Text(Flag) + ").Enable";
}

// --- FlagIsSpawnOver, FlagIsSpawnNoneAlive ---

bool BooleanValue::FlagIsSpawnOverRow::Test(Instance::ZoneRegion& region) {
  return region.IsSpawnOver();
}

bool BooleanValue::FlagIsSpawnNoneAliveRow::Test(Instance::ZoneRegion& region) {
  return region.IsSpawnNoneAlive();
}

// One body serves every row: the registered name and description come from Row, so each
// instantiation becomes a type of its own. K depends on Row, which is why the calls on t need the
// template keyword.
template <class Row>
const TypeMeta& BooleanValue::RegionPredicate<Row>::StaticType() {
  using K = RegionPredicate<Row>;
  return KindType<K, BooleanValue>(Row::kFullName, [](TypeBuilder<K>& t) {
    t.template Attr<DescAttribute>(Row::kDesc, "Flag状态");
    t.Field("Region", &K::Region).template Attr<DescAttribute>("区域");
  });
}

template <class Row>
BooleanValue::RegionPredicate<Row>::RegionPredicate() : Region(New<FlagValue::EditorRegion>()) {}

template <class Row>
bool BooleanValue::RegionPredicate<Row>::GetValue(IEditorValueAdapter& adapter,
                                                  const EventArguments& args) {
  const auto flag = Eval(Region, adapter, args, "Region");
  // A FlagValue can yield flags of other classes, so the cast picks out regions. Casting a null
  // pointer gives null too, so the one check below covers both a missing flag and a flag of
  // another class. The region pointer borrows from the local flag, which therefore has to stay in
  // scope until Test returns.
  auto* region = dynamic_cast<Instance::ZoneRegion*>(flag.get());
  return region != nullptr && Row::Test(*region);
}

template <class Row>
Str BooleanValue::RegionPredicate<Row>::ToString() const {
  return Str("(") + Text(Region) + ")" + Row::kAfter;
}

// The member bodies of RegionPredicate are visible only in this file, while the header declares
// these instantiations extern. Dropping a line here leaves RegisterBooleanKinds, in
// boolean_value.cpp, with nothing to link against.
template class BooleanValue::RegionPredicate<BooleanValue::FlagIsSpawnOverRow>;
template class BooleanValue::RegionPredicate<BooleanValue::FlagIsSpawnNoneAliveRow>;

// --- ZoneBooleanAttribute, UnitBooleanAttribute ---

CL_TYPE(BooleanValue::ZoneBooleanAttribute,
        "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+ZoneBooleanAttribute", BooleanValue) {
  t.Attr<DescAttribute>("场景用户自定义属性", "场景");
  t.Field("Key", &BooleanValue::ZoneBooleanAttribute::Key).Attr<DescAttribute>("键值");
}

bool BooleanValue::ZoneBooleanAttribute::GetValue(IEditorValueAdapter& adapter,
                                                  const EventArguments&) {
  const Instance::InstanceZone* zone = adapter.ZoneAPI();
  // Without a zone the answer is false; a none Key is turned away inside AttributeReadsTrue.
  return zone != nullptr && AttributeReadsTrue(*zone, Key);
}

Str BooleanValue::ZoneBooleanAttribute::ToString() const {
  return Str("场景键值[") + Key + "]";
}

CL_TYPE(BooleanValue::UnitBooleanAttribute,
        "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+UnitBooleanAttribute", BooleanValue) {
  t.Attr<DescAttribute>("单位用户自定义属性", "单位");
  t.Field("Unit", &BooleanValue::UnitBooleanAttribute::Unit).Attr<DescAttribute>("单位");
  t.Field("Key", &BooleanValue::UnitBooleanAttribute::Key).Attr<DescAttribute>("键值");
}

BooleanValue::UnitBooleanAttribute::UnitBooleanAttribute() : Unit(New<UnitValue::Trigging>()) {}

bool BooleanValue::UnitBooleanAttribute::GetValue(IEditorValueAdapter& adapter,
                                                  const EventArguments& args) {
  // The unit operand runs before Key is looked at, so its side effects, such as random draws,
  // happen even when Key is none.
  const auto unit = Eval(Unit, adapter, args, "Unit");
  return unit != nullptr && AttributeReadsTrue(*unit, Key);
}

Str BooleanValue::UnitBooleanAttribute::ToString() const {
  return Str("单位(") + Text(Unit) + ")键值[" + Key + "]";
}

// --- UnitIsAlived, UnitIsDead, UnitExist, PlayerIsGuard ---

bool BooleanValue::UnitIsAlivedRow::Test(const Instance::InstanceUnit* unit) {
  // Exact opposite of UnitIsDead for every input, null included. For a null unit this gives false,
  // UnitIsDead gives true and UnitExist gives false; for a dead unit that is still at hand the
  // three give false, true and true. A script that must tell a missing unit from a dead one
  // therefore needs UnitExist as well.
  return unit != nullptr && !unit->IsDead();
}

bool BooleanValue::UnitIsDeadRow::Test(const Instance::InstanceUnit* unit) {
  return unit == nullptr || unit->IsDead();
}

bool BooleanValue::UnitExistRow::Test(const Instance::InstanceUnit* unit) {
  // Looks only at presence: a dead unit still exists here.
  return unit != nullptr;
}

bool BooleanValue::PlayerIsGuardRow::Test(const Instance::InstanceUnit* unit) {
  // Null and units that are not players both come out of the cast as null, so both give false.
  const auto* player = dynamic_cast<const Instance::InstancePlayer*>(unit);
  return player != nullptr && player->IsGuard;
}

template <class Row>
const TypeMeta& BooleanValue::UnitPredicate<Row>::StaticType() {
  using K = UnitPredicate<Row>;
  // The category and the field text vary by row too: PlayerIsGuard is listed under players, the
  // other rows under units.
  return KindType<K, BooleanValue>(Row::kFullName, [](TypeBuilder<K>& t) {
    t.template Attr<DescAttribute>(Row::kDesc, Row::kCategory);
    t.Field("Unit", &K::Unit).template Attr<DescAttribute>(Row::kFieldDesc);
  });
}

template <class Row>
BooleanValue::UnitPredicate<Row>::UnitPredicate() : Unit(New<UnitValue::Trigging>()) {}

template <class Row>
bool BooleanValue::UnitPredicate<Row>::GetValue(IEditorValueAdapter& adapter,
                                                const EventArguments& args) {
  // A null unit is passed on rather than rejected here, because the rows disagree on its meaning:
  // UnitIsDead answers true, the others false. The value returned by Eval lives until the end of
  // this full expression, so the raw pointer holds for the whole call of Test; taking the pointer
  // in a statement of its own would lose that hold.
  return Row::Test(Eval(Unit, adapter, args, "Unit").get());
}

template <class Row>
Str BooleanValue::UnitPredicate<Row>::ToString() const {
  // With the operand text X, UnitIsDead reads 单位(X)死亡.
  return Str(Row::kBefore) + Text(Unit) + Row::kAfter;
}

// A new row needs a line here, an extern line in the header and an entry in RegisterBooleanKinds.
template class BooleanValue::UnitPredicate<BooleanValue::UnitIsAlivedRow>;
template class BooleanValue::UnitPredicate<BooleanValue::UnitIsDeadRow>;
template class BooleanValue::UnitPredicate<BooleanValue::UnitExistRow>;
template class BooleanValue::UnitPredicate<BooleanValue::PlayerIsGuardRow>;

// --- UnitHasInventoryItem ---

CL_TYPE(BooleanValue::UnitHasInventoryItem,
        "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+UnitHasInventoryItem", BooleanValue) {
  t.Attr<DescAttribute>("单位是否拥有道具", "单位");
  t.Field("Unit", &BooleanValue::UnitHasInventoryItem::Unit).Attr<DescAttribute>("单位");
  t.Field("Item", &BooleanValue::UnitHasInventoryItem::Item).Attr<DescAttribute>("物品ID");
}

BooleanValue::UnitHasInventoryItem::UnitHasInventoryItem()
    : Unit(New<UnitValue::Trigging>()), Item(New<ItemTemplateValue::Template>()) {}

bool BooleanValue::UnitHasInventoryItem::GetValue(IEditorValueAdapter& adapter,
                                                  const EventArguments& args) {
  const auto unit = Eval(Unit, adapter, args, "Unit");
  // Item is evaluated even when there is no unit, which keeps the family's rule that operands are
  // not skipped. Only the inventory lookup below depends on both being present.
  const auto item = Eval(Item, adapter, args, "Item");
  // The lookup goes by the template's ID, so the null check on item has to come first.
  return unit != nullptr && item != nullptr && unit->ContainsItemInInventory(item->ID);
}

Str BooleanValue::UnitHasInventoryItem::ToString() const {
  return Str("单位(") + Text(Unit) + ")是否拥有道具" + Text(Item);
}

// --- CurrentEventTriggerIsActive, SpecifyEventTriggerIsActive ---

CL_TYPE(BooleanValue::CurrentEventTriggerIsActive,
        "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+CurrentEventTriggerIsActive",
        BooleanValue) {
  t.Attr<DescAttribute>("当前触发器是否已开启", "触发器");
}

bool BooleanValue::CurrentEventTriggerIsActive::GetValue(IEditorValueAdapter& adapter,
                                                         const EventArguments&) {
  // Reads the flag from the context this expression runs in, so it needs no name and no
  // collection, unlike SpecifyEventTriggerIsActive.
  return adapter.IsActive();
}

Str BooleanValue::CurrentEventTriggerIsActive::ToString() const {
  return Str("当前触发器是否已开启");
}

CL_TYPE(BooleanValue::SpecifyEventTriggerIsActive,
        "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+SpecifyEventTriggerIsActive",
        BooleanValue) {
  t.Attr<DescAttribute>("指定触发器是否已开启", "触发器");
  t.Field("EventName", &BooleanValue::SpecifyEventTriggerIsActive::EventName)
      .Attr<DescAttribute>("事件触发器名字")
      .Attr<SceneEventIDAttribute>();
}

bool BooleanValue::SpecifyEventTriggerIsActive::GetValue(IEditorValueAdapter& adapter,
                                                         const EventArguments&) {
  // The name is looked up on each evaluation and the pointer is not kept, so a script that
  // replaced another under the same name is the one that answers.
  const IEventTriggerCollection* group = adapter.Group();
  if (group == nullptr) return false;
  // The script's flag as its value context answers it.
  const IEditorValueAdapter* script = group->GetEditEvent(EventName);
  return script != nullptr && script->IsActive();
}

Str BooleanValue::SpecifyEventTriggerIsActive::ToString() const {
  return Str("触发器:(") + EventName + ")是否已开启";
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
