/*
 * Carries out script actions that switch or tag flags, wait once for a unit to cross a region or
 * area border, add or remove items, and walk the items of a circle or region. The actions evaluate
 * their expression fields with Eval against the adapter and the event arguments, then call the
 * flag or zone object; when a needed flag, unit, item or position comes back null they end
 * quietly, while an empty nested action throws. Two families are templates whose row structs
 * supply the stored name, the texts and the one differing value or call. Nested actions get their
 * context, such as the current item, through a clone of the arguments, so the caller's own stay
 * unchanged.
 */
#include "zone/triggers/flag_actions.h"

#include <string>
#include <utility>

#include "base/binding/desc_attributes.h"
#include "base/math/vector2.h"
#include "base/pools/list_object_pool.h"
#include "zone/data/item_template.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_attributes.h"
#include "zone/instance/instance_flag.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/zone_area.h"
#include "zone/instance/zone_region.h"
#include "zone/space/collider.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/flow_actions.h"
#include "zone/triggers/kind_registration.h"
#include "zone/triggers/kind_type.h"
#include "zone/triggers/values/flag_value.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/triggers/values/item_value.h"
#include "zone/triggers/values/position_value.h"
#include "zone/triggers/values/real_value.h"
#include "zone/triggers/values/string_value.h"
#include "zone/triggers/values/unit_value.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::RefOf;
using CommonLang::Str;
using CommonLang::WeakRef;
using CommonLang::Vector::Vector2;
using Instance::InstanceFlag;
using Instance::InstanceItem;
using Instance::InstanceUnit;
using Instance::InstanceZone;
using Instance::ZoneArea;
using Instance::ZoneRegion;

namespace {

// A nested action the stored form left empty is broken data, reported
// like an empty expression field.
AbstractAction& ActionOf(const Ref<AbstractAction>& action, const char* field) {
  // The field name ends up in the message, as in "Missing action: Action". The returned reference
  // adds no owner, so whoever holds the Ref must keep it for as long as the reference is used.
  if (action == nullptr) throw EventScriptException(std::string("Missing action: ") + field);
  return *action;
}

// Runs `action` once per item of `items`, in list order, with a copy of
// `args` whose IteratingItem is the item (empty again after each run).
template <class Items>
void ForEachItem(const Items& items, AbstractAction& action, EventTriggerAdapter& api,
                 const EventArguments& args) {
  // One clone serves the whole walk, since `args` is const and belongs to the caller; only
  // IteratingItem is rewritten between runs.
  const Ref<EventArguments> copy = args.Clone();
  for (const Ref<InstanceItem>& item : items) {
    // Charged per item and before the run, so a walk over many items costs steps even when the
    // nested action does nothing.
    api.TakeStep();
    copy->IteratingItem = item;
    action.DoAction(api, *copy);
    copy->IteratingItem = nullptr;
  }
}

}  // namespace

// ---- Flag open and close ----

namespace flag_action_rows {

// Row for FlagEnableAction: the stored kind name, the editor texts and the value handed to Enable.
// It can share its name with the public alias because it lives in the nested namespace
// flag_action_rows.
struct FlagOpenAction {
  static constexpr const char* kFullName = "CommonAI.Zone.ZoneEditor.EventTrigger.FlagOpenAction";
  static constexpr const char* kDesc = "开启Flag(包括空气墙)";
  static constexpr const char* kText = "开启(";
  static constexpr bool kEnable = true;
};

// Differs from the open row in its name, its texts and kEnable. As there, kText already holds the
// opening bracket that ToString closes.
struct FlagCloseAction {
  static constexpr const char* kFullName = "CommonAI.Zone.ZoneEditor.EventTrigger.FlagCloseAction";
  static constexpr const char* kDesc = "关闭Flag(包括空气墙)";
  static constexpr const char* kText = "关闭(";
  static constexpr bool kEnable = false;
};

}  // namespace flag_action_rows

template <class Row>
const CommonLang::TypeMeta& FlagEnableAction<Row>::StaticType() {
  // KindType is called directly because the stored name comes from Row, so the two instantiations
  // register as two kinds with the same field layout.
  return KindType<FlagEnableAction, AbstractAction>(
      Row::kFullName, [](CommonLang::TypeBuilder<FlagEnableAction>& t) {
        // The `template` keyword is required here: the type of `t` depends on Row, and without it
        // the compiler would read the `<` as a comparison.
        t.template Attr<DescAttribute>(Row::kDesc, "Flag");
        t.Field("Flag", &FlagEnableAction::Flag).template Attr<DescAttribute>("Flag");
      });
}

template <class Row>
FlagEnableAction<Row>::FlagEnableAction() : Flag(New<FlagValue::EditorPoint>()) {}

template <class Row>
Str FlagEnableAction<Row>::ToString() const {
  // With the open row and a flag that prints as F this gives 开启(F).
  return Str(Row::kText) + Text(Flag) + Str(")");
}

// The flag itself reports only a change of state.
template <class Row>
void FlagEnableAction<Row>::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  // A flag expression that yields nothing makes the action a no-op. The Ref declared in the
  // condition holds the flag until Enable returns.
  if (const Ref<InstanceFlag> flag = Eval(Flag, api, args, "Flag")) flag->Enable(Row::kEnable);
}

// The template bodies exist only in this source file, so other sources link against these
// instantiations; a new row needs a line here too.
template class FlagEnableAction<flag_action_rows::FlagOpenAction>;
template class FlagEnableAction<flag_action_rows::FlagCloseAction>;

// ---- FlagTagAction ----

CL_TYPE(FlagTagAction, "CommonAI.Zone.ZoneEditor.EventTrigger.FlagTagAction", AbstractAction) {
  t.Attr<DescAttribute>("设置Flag的Tag", "Flag");
  CL_FIELDS(t, Flag, Tag);
  t.Member("Flag").Attr<DescAttribute>("Flag");
  t.Member("Tag").Attr<DescAttribute>("Tag");
}

FlagTagAction::FlagTagAction()
    : Flag(New<FlagValue::EditorPoint>()), Tag(New<StringValue::NULL_>()) {}

Str FlagTagAction::ToString() const {
  return Text(Flag) + Str(".Tag=") + Text(Tag);
}

void FlagTagAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<InstanceFlag> flag = Eval(Flag, api, args, "Flag");
  // Evaluated before the null test below, so the tag expression runs, and can fail, even when no
  // flag was found.
  const Str tag = Eval(Tag, api, args, "Tag");
  if (flag != nullptr) flag->Tag(tag);
}

// ---- One-shot region and area actions ----

namespace flag_action_rows {

// Builds one row for UnitOnceDoAction. `name` is also turned into text and joined to the namespace
// prefix, so renaming a row changes the stored kind name. `listen` is the name of a member
// function of `flagClass`, pasted into Listen, which is how entering and leaving differ without a
// branch at run time. `flagClass` is also the class the evaluated flag must have.
#define ONCE_DO_ROW(name, flagClass, field, fieldDesc, flagDefault, crossing, listen, desc)  \
  struct name {                                                                              \
    using Flag = flagClass;                                                                  \
    using FlagDefault = FlagValue::flagDefault;                                              \
    static constexpr const char* kFullName = "CommonAI.Zone.ZoneEditor.EventTrigger." #name; \
    static constexpr const char* kField = field;                                             \
    static constexpr const char* kFieldDesc = fieldDesc;                                     \
    static constexpr const char* kCrossing = crossing;                                       \
    static constexpr const char* kDesc = desc;                                               \
    static void Listen(flagClass& flag, InstanceUnit& unit, flagClass::UnitHandler h) {      \
      flag.listen(unit, std::move(h));                                                       \
    }                                                                                        \
  };

// Enter and leave rows for the same flag class differ in the crossing text, the listen function
// and the description; region and area rows also differ in class, field name and default
// expression.
ONCE_DO_ROW(WhenUnitEnterRegionOnceDo, ZoneRegion, "Region", "区域", EditorRegion, "进入",
            ListenUnitEnterOnce, "当指定单位进入区域一次DO")
ONCE_DO_ROW(WhenUnitLeaveRegionOnceDo, ZoneRegion, "Region", "区域", EditorRegion, "离开",
            ListenUnitLeaveOnce, "当指定单位离开区域一次DO")
ONCE_DO_ROW(WhenUnitEnterAreaOnceDo, ZoneArea, "Area", "Area", EditorArea, "进入",
            ListenUnitEnterOnce, "当指定单位进入Area一次DO")
ONCE_DO_ROW(WhenUnitLeaveAreaOnceDo, ZoneArea, "Area", "Area", EditorArea, "离开",
            ListenUnitLeaveOnce, "当指定单位离开Area一次DO")

#undef ONCE_DO_ROW

}  // namespace flag_action_rows

template <class Row>
const CommonLang::TypeMeta& UnitOnceDoAction<Row>::StaticType() {
  return KindType<UnitOnceDoAction, AbstractAction>(
      Row::kFullName, [](CommonLang::TypeBuilder<UnitOnceDoAction>& t) {
        t.template Attr<DescAttribute>(Row::kDesc, "Flag");
        t.Field("Unit", &UnitOnceDoAction::Unit).template Attr<DescAttribute>("单位");
        // One C++ member is registered under two names: "Region" for the region rows and "Area"
        // for the area rows. DoAction passes the same kField to Eval, so both places agree on the
        // name.
        t.Field(Row::kField, &UnitOnceDoAction::Flag).template Attr<DescAttribute>(Row::kFieldDesc);
        t.Field("Action", &UnitOnceDoAction::Action).template Attr<DescAttribute>("动作");
      });
}

template <class Row>
UnitOnceDoAction<Row>::UnitOnceDoAction()
    : Unit(New<UnitValue::Trigging>()),
      Flag(New<typename Row::FlagDefault>()),
      Action(New<DoNoting>()) {}

template <class Row>
Str UnitOnceDoAction<Row>::ToString() const {
  // For unit U, flag F and action A the region-enter row prints WHEN (U)进入(F)一次 DO (A).
  return Str("WHEN (") + Text(Unit) + Str(")") + Str(Row::kCrossing) + Str("(") + Text(Flag) +
         Str(")一次 DO (") + Text(Action) + Str(")");
}

// Only registers a listener and returns; the nested action runs later, from the lambda, when the
// unit crosses. The flag, unit and action are therefore settled now and not looked up again at the
// crossing.
template <class Row>
void UnitOnceDoAction<Row>::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<InstanceFlag> flag = Eval(Flag, api, args, Row::kField);
  const Ref<InstanceUnit> unit = Eval(Unit, api, args, "Unit");
  // Gives null both when no flag was found and when the flag is of another class than the row
  // expects, so the single test below covers both cases.
  auto* target = dynamic_cast<typename Row::Flag*>(flag.get());
  if (target == nullptr || unit == nullptr) return;
  // Checked at registration, so an empty action is reported to the event that runs this action and
  // not at some later crossing.
  AbstractAction& action = ActionOf(Action, "Action");
  // The region or area keeps the listener past the script's life: it sees
  // the script and its action only weakly and ignores a disposed script.
  const Ref<CommonLang::Object> self = api.weak_from_this().lock();
  WeakRef<EventTriggerAdapter> script;
  // Shares ownership with `self` but points at `api` with its full type, so no cast from Object is
  // needed. If no shared owner exists, `script` stays empty and the listener will do nothing.
  if (self != nullptr) script = Ref<EventTriggerAdapter>(self, &api);
  // The strong reference from RefOf is a temporary that ends with this statement; only the weak
  // one goes into the lambda.
  WeakRef<AbstractAction> weakAction = RefOf(&action);
  Row::Listen(*target, *unit,
              [script = std::move(script), weakAction = std::move(weakAction), copy = args.Clone()](
                  typename Row::Flag& crossed, InstanceUnit& who) {
                // The two locked references last until the lambda returns, so an action that ends
                // its own script cannot destroy the adapter or itself while still running.
                const Ref<EventTriggerAdapter> running = script.lock();
                const Ref<AbstractAction> run = weakAction.lock();
                if (running == nullptr || running->IsDisposed() || run == nullptr) return;
                // The clone is reached through a captured reference, so it can be written although
                // the lambda is not mutable. Both fields must be set before DoAction, which reads
                // its context from the clone.
                copy->TriggingFlag = RefOf(&crossed);
                copy->TriggingUnit = RefOf(&who);
                // The step is taken inside the guarded call together with the action, so the guard
                // spans both.
                EventTriggerAdapter::RunGuarded([&] {
                  running->TakeStep();
                  run->DoAction(*running, *copy);
                });
              });
}

template class UnitOnceDoAction<flag_action_rows::WhenUnitEnterRegionOnceDo>;
// Each alias in the header needs its instantiation here, or its members would be missing at link
// time.
template class UnitOnceDoAction<flag_action_rows::WhenUnitLeaveRegionOnceDo>;
template class UnitOnceDoAction<flag_action_rows::WhenUnitEnterAreaOnceDo>;
template class UnitOnceDoAction<flag_action_rows::WhenUnitLeaveAreaOnceDo>;

// ---- AddItemAction ----

CL_TYPE(AddItemAction, "CommonAI.Zone.ZoneEditor.EventTrigger.AddItemAction", AbstractAction) {
  t.Attr<DescAttribute>("添加物品", "物品");
  CL_FIELDS(t, ItemTemplateID, Name, TargetForce, Position, Direction);
  t.Member("ItemTemplateID").Attr<DescAttribute>("物品模板ID");
  // The id is a plain integer; this attribute attaches the template type it refers to.
  t.Member("ItemTemplateID").Attr<TemplateIDAttribute>(&ItemTemplate::StaticType());
  t.Member("Name").Attr<DescAttribute>("名字");
  t.Member("TargetForce").Attr<DescAttribute>("阵营");
  t.Member("Position").Attr<DescAttribute>("位置");
  t.Member("Direction").Attr<DescAttribute>("方向");
}

// ItemTemplateID and Name are not set here: the id keeps the header's 0 and the name its default.
AddItemAction::AddItemAction()
    : TargetForce(New<IntegerValue::VALUE>(0)),
      Position(New<PositionValue::VALUE>(0.0f, 0.0f)),
      Direction(New<RealValue::VALUE>()) {}

Str AddItemAction::ToString() const {
  // Shows only the template id and the position; name, force and direction do not appear. Id 7 at
  // P gives 添加物品(7)到(P).
  return Str("添加物品(") + Str(std::to_string(ItemTemplateID)) + Str(")到(") + Text(Position) +
         Str(")");
}

void AddItemAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<Vector2> pos = Eval(Position, api, args, "Position");
  TemplateManager* templates = api.Templates();
  const Ref<ItemTemplate> item =
      templates != nullptr ? templates->getItem(ItemTemplateID) : nullptr;
  // A missing template manager has already become a null item above, so this test covers it as
  // well. Leaving here means the force and direction expressions do not run when nothing can be
  // added.
  if (pos == nullptr || item == nullptr) return;
  // Evaluated as a full int32 and cut to its low byte in the call below: 257 arrives as 1, and -1
  // as 255.
  const int32_t force = Eval(TargetForce, api, args, "TargetForce");
  const float direction = Eval(Direction, api, args, "Direction");
  InstanceZone* zone = api.ZoneAPI();
  if (zone == nullptr) return;
  // Kept for result parity: the force travels as its low byte.
  zone->AddItem(item, Name, pos->x, pos->y, direction, static_cast<uint8_t>(force));
}

// ---- RemoveItemAction ----

CL_TYPE(RemoveItemAction, "CommonAI.Zone.ZoneEditor.EventTrigger.RemoveItemAction",
        AbstractAction) {
  t.Attr<DescAttribute>("直接移除物品", "物品");
  CL_FIELDS(t, Item);
  t.Member("Item").Attr<DescAttribute>("物品");
}

RemoveItemAction::RemoveItemAction() : Item(New<ItemValue::NamedItem>()) {}

Str RemoveItemAction::ToString() const {
  return Str("直接移除(") + Text(Item) + Str(")");
}

void RemoveItemAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  // This reference keeps the item alive until RemoveObject has returned, even if the zone drops
  // its own.
  const Ref<InstanceItem> item = Eval(Item, api, args, "Item");
  if (item == nullptr) return;
  if (InstanceZone* zone = api.ZoneAPI()) zone->RemoveObject(*item);
}

// ---- EveryRangedItemDoAction ----

CL_TYPE(EveryRangedItemDoAction, "CommonAI.Zone.ZoneEditor.EventTrigger.EveryRangedItemDoAction",
        AbstractAction) {
  t.Attr<DescAttribute>("遍历坐标半径范围内所有物品", "遍历物品组");
  CL_FIELDS(t, Position, Range, Action);
  t.Member("Position").Attr<DescAttribute>("坐标");
  t.Member("Range").Attr<DescAttribute>("半径");
  t.Member("Action").Attr<DescAttribute>("动作");
}

EveryRangedItemDoAction::EveryRangedItemDoAction()
    : Position(New<PositionValue::VALUE>(0.0f, 0.0f)), Action(New<DoNoting>()) {}

Str EveryRangedItemDoAction::ToString() const {
  // Range is a plain float, not an expression, hence RealText where the other fields use Text.
  return Str("遍历坐标(") + Text(Position) + Str(")半径(") + RealText(Range) +
         Str(")范围内的物品 DO ") + Text(Action);
}

void EveryRangedItemDoAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<Vector2> pos = Eval(Position, api, args, "Position");
  InstanceZone* zone = api.ZoneAPI();
  if (pos == nullptr || zone == nullptr) return;
  // Fetched before the search, so an empty action throws even when the circle holds no items.
  AbstractAction& action = ActionOf(Action, "Action");
  auto found = CommonLang::ListObjectPool<InstanceItem*>::AllocAutoRelease();
  zone->getObjectsRoundRange<InstanceItem>(Helper::Collider::Object_Pos_IncludeInRound, pos->x,
                                           pos->y, Range, *found);
  // Held strongly: an action that removes a later item must not leave
  // the walk with a released one.
  auto items = CommonLang::ListObjectPool<Ref<InstanceItem>>::AllocAutoRelease();
  // This copy must be complete before the first action runs, because the raw pointers in `found`
  // keep nothing alive.
  for (InstanceItem* item : *found) items->Add(RefOf(item));
  ForEachItem(*items, action, api, args);
}

// ---- EveryItemInRegionDoAction ----

CL_TYPE(EveryItemInRegionDoAction,
        "CommonAI.Zone.ZoneEditor.EventTrigger.EveryItemInRegionDoAction", AbstractAction) {
  t.Attr<DescAttribute>("遍历区域内所有物品", "遍历物品组");
  CL_FIELDS(t, Region, Action);
  t.Member("Region").Attr<DescAttribute>("区域");
  t.Member("Action").Attr<DescAttribute>("动作");
}

EveryItemInRegionDoAction::EveryItemInRegionDoAction()
    : Region(New<FlagValue::EditorRegion>()), Action(New<DoNoting>()) {}

Str EveryItemInRegionDoAction::ToString() const {
  return Str("遍历区域(") + Text(Region) + Str(")内的物品 DO ") + Text(Action);
}

void EveryItemInRegionDoAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<InstanceFlag> flag = Eval(Region, api, args, "Region");
  // Null for a missing flag and for one that is not a ZoneRegion; either way there is nothing to
  // walk.
  auto* region = dynamic_cast<ZoneRegion*>(flag.get());
  if (region == nullptr) return;
  AbstractAction& action = ActionOf(Action, "Action");
  auto found = CommonLang::ListObjectPool<InstanceItem*>::AllocAutoRelease();
  region->getObjectsInRegion<InstanceItem>(*found);
  auto items = CommonLang::ListObjectPool<Ref<InstanceItem>>::AllocAutoRelease();
  // Strong references again, taken before the walk, so an item removed by an earlier run is still
  // a valid object when its turn comes.
  for (InstanceItem* item : *found) items->Add(RefOf(item));
  ForEachItem(*items, action, api, args);
}

// A new kind must be added to this list besides being defined above; the template kinds are listed
// through their header aliases.
void RegisterFlagActionKinds(CommonLang::CodeModule& module) {
  module.Add<FlagCloseAction, FlagOpenAction, FlagTagAction, WhenUnitEnterRegionOnceDo,
             WhenUnitLeaveRegionOnceDo, WhenUnitEnterAreaOnceDo, WhenUnitLeaveAreaOnceDo,
             AddItemAction, RemoveItemAction, EveryRangedItemDoAction, EveryItemInRegionDoAction>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
