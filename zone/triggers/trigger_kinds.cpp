/*
 * Turns stored trigger kinds into subscriptions of a running script. A kind's Listen resolves what
 * to watch, such as the zone, a unit, a flag, another script or a time, and hands it with the
 * start arguments to a listen method of the EventTriggerAdapter; a target that resolves to null
 * leaves the trigger unsubscribed without an error. Most kinds are a class template combined with
 * a row that supplies the name, the texts and the method to call. The callbacks built here hold
 * the script weakly and work on a clone of the start arguments.
 */
#include "zone/triggers/trigger_kinds.h"

#include <functional>
#include <memory>
#include <string>

#include "base/binding/desc_attributes.h"
#include "base/lang/composite_format.h"
#include "zone/editor/editor_attributes.h"
#include "zone/instance/instance_flag.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/zone_area.h"
#include "zone/instance/zone_region.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/i_event_trigger_collection.h"
#include "zone/triggers/kind_registration.h"
#include "zone/triggers/kind_type.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::TypeBuilder;
using CommonLang::TypeMeta;
using Instance::InstanceFlag;
using Instance::InstanceItem;
using Instance::InstanceUnit;
using Instance::InstanceZone;
using Instance::ZoneArea;
using Instance::ZoneRegion;

namespace {

// Put in front of a row's kName at run time. The flag rows spell the same prefix inside a literal
// instead, because their full name is a plain character pointer.
constexpr const char* kNamespace = "CommonAI.Zone.ZoneEditor.EventTrigger.";

using ZoneListen = void (EventTriggerAdapter::*)(const EventArguments&, InstanceZone&);
using UnitListen = void (EventTriggerAdapter::*)(const EventArguments&, InstanceUnit&);
using ChainListen = void (EventTriggerAdapter::*)(const EventArguments&, EventTriggerAdapter&);
using TimeListen = void (EventTriggerAdapter::*)(const EventArguments&, float);

// The script held weakly, so that a listener that outlives it does nothing.
std::weak_ptr<CommonLang::Object> WeakOf(EventTriggerAdapter& api) {
  // Gives a working handle only if a shared pointer already owns the script; otherwise it is empty
  // and Lock yields null.
  return api.weak_from_this();
}
Ref<EventTriggerAdapter> Lock(const std::weak_ptr<CommonLang::Object>& weak) {
  // Null once the script is gone. A non-null result also keeps the script alive until the callback
  // that holds it returns.
  return std::dynamic_pointer_cast<EventTriggerAdapter>(weak.lock());
}

// Seconds from a plain field or from its expression.
float SecondsOf(float value, EventTriggerAdapter&, const EventArguments&, const char*) {
  // The overloads let one Listen body serve both plain and expression fields; the field's type
  // picks the overload at compile time. The adapter, arguments and field name are unused here and
  // exist to match the other signature.
  return value;
}
float SecondsOf(const Ref<RealValue>& value, EventTriggerAdapter& api, const EventArguments& args,
                const char* field) {
  // The expression is evaluated when the trigger subscribes and the timer gets a plain number, so
  // a later change of a variable in it does not alter that subscription.
  return Eval(value, api, args, field);
}
int32_t CountOf(int32_t value, EventTriggerAdapter&, const EventArguments&, const char*) {
  return value;
}
int32_t CountOf(const Ref<IntegerValue>& value, EventTriggerAdapter& api,
                const EventArguments& args, const char* field) {
  // As for seconds: the count is settled at subscription time.
  return Eval(value, api, args, field);
}

Str TextOf(float value) {
  return RealText(value);
}
Str TextOf(int32_t value) {
  return Str(std::to_string(value));
}
template <class V>
Str TextOf(const Ref<V>& value) {
  // Shows the expression's own text, not its value, so a description can be built without a
  // running script.
  return Text(value);
}

void InitTo(float& field, float value) {
  field = value;
}
void InitTo(int32_t& field, int32_t value) {
  field = value;
}
void InitTo(Ref<RealValue>& field, float value) {
  // An expression field gets a constant node around the number, so it is never null after
  // construction and can be evaluated straight away.
  auto v = New<RealValue::VALUE>();
  v->Value = value;
  field = v;
}
void InitTo(Ref<IntegerValue>& field, int32_t value) {
  // The integer counterpart: a constant node holds the starting count.
  auto v = New<IntegerValue::VALUE>();
  v->Value = value;
  field = v;
}

}  // namespace

// ---- Zone-wide events ----

namespace trigger_rows {

// The struct name doubles as the stored name, so renaming a row changes the name its kind is
// stored under. kListen is a compile-time member pointer, which lets one template call a different
// adapter method for each row.
#define ZONE_ROW(name, desc, category, text, op)                    \
  struct name {                                                     \
    static constexpr const char* kName = #name;                     \
    static constexpr const char* kDesc = desc;                      \
    static constexpr const char* kCategory = category;              \
    static constexpr const char* kText = text;                      \
    static constexpr ZoneListen kListen = &EventTriggerAdapter::op; \
  };

// The category shared by the rows about units in general; undefined again below, with the row
// macro.
#define ANY_UNIT "单位 - 某个单位"
// For example, this row is stored under the namespace prefix plus SceneInitialized, prints
// "当场景初始化时", and its Listen ends in api.listen_SceneInit(args, zone).
ZONE_ROW(SceneInitialized, "场景初始化", "场景", "当场景初始化时", listen_SceneInit)
ZONE_ROW(RecvMessageFromGS, "当从游戏服收到消息", "游戏服", "当从游戏服收到消息",
         listen_RecvMessageFromGS)
ZONE_ROW(AddedItem, "某个道具添加到场景", "道具", "当某个道具添加到场景", listen_ItemAdded)
ZONE_ROW(GenericUnitAdded, "某个单位进入场景", ANY_UNIT, "当某个单位进入场景",
         listen_GenericUnitAdded)
ZONE_ROW(GenericUnitRemoved, "某个单位离开场景（被删除）", ANY_UNIT, "当某个单位离开场景",
         listen_GenericUnitRemoved)
ZONE_ROW(GenericUnitActivated, "某个单位被激活", ANY_UNIT, "当某个单位被激活",
         listen_GenericUnitActivated)
ZONE_ROW(GenericUnitDamaged, "某个单位受到伤害", ANY_UNIT, "当某个单位受到伤害",
         listen_GenericUnitDamaged)
ZONE_ROW(GenericUnitGotBuff, "某个单位中了Buff", ANY_UNIT, "当某个单位中了Buff",
         listen_GenericUnitGotBuff)
ZONE_ROW(GenericUnitDead, "某个单位死亡", ANY_UNIT, "当某个单位死亡", listen_GenericUnitDead)
ZONE_ROW(GenericUnitRebirth, "某个单位复活", ANY_UNIT, "当某个单位复活", listen_GenericUnitRebirth)
ZONE_ROW(GenericUnitGotItem, "某个单位获取物品到背包", ANY_UNIT, "当某个单位获取物品到背包",
         listen_GenericUnitGotInventoryItem)
ZONE_ROW(GenericUnitLostItem, "某个单位失去物品从背包", ANY_UNIT, "当某个单位失去物品从背包",
         listen_GenericUnitLostInventoryItem)
ZONE_ROW(GenericUnitGotInstanceItem, "某个单位检取场景物品", ANY_UNIT, "当某个单位检取场景物品",
         listen_GenericUnitGotInstanceItem)
ZONE_ROW(GenericUnitUseItem, "某个单位使用物品", ANY_UNIT, "当某个单位使用物品",
         listen_GenericUnitUseItem)
ZONE_ROW(GenericUnitPickUnit, "某个单位点选其他单位", ANY_UNIT, "当某个单位点选其他单位",
         listen_GenericUnitPickUnit)
ZONE_ROW(GenericUnitLaunchSkill, "某个单位释放技能", ANY_UNIT, "当某个单位释放技能",
         listen_GenericUnitLaunchSkill)
ZONE_ROW(GenericPlayReady, "某个玩家准备完毕", ANY_UNIT, "当某个玩家准备完毕",
         listen_GenericPlayerReady)
#undef ANY_UNIT
#undef ZONE_ROW

}  // namespace trigger_rows

template <class Row>
const TypeMeta& ZoneEventTrigger<Row>::StaticType() {
  // Static within the function template, so each row has its own string and the pointer taken from
  // it stays valid for the rest of the program.
  static const std::string fullName = std::string(kNamespace) + Row::kName;
  return KindType<ZoneEventTrigger, AbstractTrigger>(
      fullName.c_str(), [](TypeBuilder<ZoneEventTrigger>& t) {
        t.template Attr<DescAttribute>(Row::kDesc, Row::kCategory);
      });
}

template <class Row>
Str ZoneEventTrigger<Row>::ToString() const {
  return Str(Row::kText);
}

template <class Row>
void ZoneEventTrigger<Row>::Listen(EventTriggerAdapter& api, const EventArguments& args) {
  // Without a zone nothing is subscribed. The parentheses around api.*Row::kListen are needed,
  // since a call binds tighter than the member pointer operator.
  if (InstanceZone* zone = api.ZoneAPI()) (api.*Row::kListen)(args, *zone);
}

// The member templates are defined in this .cpp, so each row has to be instantiated here for other
// translation units to link against it.
template class ZoneEventTrigger<trigger_rows::SceneInitialized>;
template class ZoneEventTrigger<trigger_rows::RecvMessageFromGS>;
template class ZoneEventTrigger<trigger_rows::AddedItem>;
template class ZoneEventTrigger<trigger_rows::GenericUnitAdded>;
template class ZoneEventTrigger<trigger_rows::GenericUnitRemoved>;
template class ZoneEventTrigger<trigger_rows::GenericUnitActivated>;
template class ZoneEventTrigger<trigger_rows::GenericUnitDamaged>;
template class ZoneEventTrigger<trigger_rows::GenericUnitGotBuff>;
template class ZoneEventTrigger<trigger_rows::GenericUnitDead>;
template class ZoneEventTrigger<trigger_rows::GenericUnitRebirth>;
template class ZoneEventTrigger<trigger_rows::GenericUnitGotItem>;
template class ZoneEventTrigger<trigger_rows::GenericUnitLostItem>;
template class ZoneEventTrigger<trigger_rows::GenericUnitGotInstanceItem>;
template class ZoneEventTrigger<trigger_rows::GenericUnitUseItem>;
template class ZoneEventTrigger<trigger_rows::GenericUnitPickUnit>;
template class ZoneEventTrigger<trigger_rows::GenericUnitLaunchSkill>;
template class ZoneEventTrigger<trigger_rows::GenericPlayReady>;

// ---- One unit's events ----

namespace trigger_rows {

// The stored names are the source's prefix and the row's name; texts and
// descriptions the source's subject and the row's tail.
#define UNIT_ROW(name, tail, op)                                    \
  struct name {                                                     \
    static constexpr const char* kName = #name;                     \
    static constexpr const char* kTail = tail;                      \
    static constexpr UnitListen kListen = &EventTriggerAdapter::op; \
  };

// One row serves both unit sources. Dead becomes SpecifyUnitDead with the description "指定单位死亡" and
// BindingUnitDead with "绑定的单位死亡".
UNIT_ROW(Activated, "被激活", listen_SpecifyUnitActivated)
UNIT_ROW(Attack, "攻击目标", listen_SpecifyUnitAttack)
UNIT_ROW(Damaged, "受到伤害", listen_SpecifyUnitDamaged)
UNIT_ROW(Dead, "死亡", listen_SpecifyUnitDead)
UNIT_ROW(Rebirth, "复活", listen_SpecifyUnitRebirth)
UNIT_ROW(GotItem, "获取物品到背包", listen_SpecifyUnitGotInventoryItem)
UNIT_ROW(LostItem, "失去物品从背包", listen_SpecifyUnitLostInventoryItem)
UNIT_ROW(UseItem, "使用物品", listen_SpecifyUnitUseItem)
UNIT_ROW(GotInstanceItem, "检取场景物品", listen_SpecifyUnitGotInstanceItem)
UNIT_ROW(GotBuff, "中了BUFF", listen_SpecifyUnitGotBuff)
UNIT_ROW(LaunchSkill, "释放技能", listen_SpecifyUnitLaunchSkill)
#undef UNIT_ROW

}  // namespace trigger_rows

namespace {

// How each unit source names and describes its kinds.
template <class Source>
struct SourceInfo;
// For kinds that carry their own unit expression. SourceInfo has no general definition, so a new
// source without a specialization fails to compile.
template <>
struct SourceInfo<SpecifiedUnit> {
  static constexpr const char* kPrefix = "SpecifyUnit";
  static constexpr const char* kDescSubject = "指定单位";
  static constexpr const char* kCategory = "单位 - 指定单位";
  template <class K>
  static void Describe(TypeBuilder<K>& t) {
    // The member pointer belongs to the base SpecifiedUnit; the cast turns it into one of the
    // concrete kind K, the class the builder describes. K must therefore derive from
    // SpecifiedUnit.
    t.Field("Unit", static_cast<Ref<UnitValue> K::*>(&SpecifiedUnit::Unit))
        .template Attr<DescAttribute>("单位 - 某个单位");
  }
};
// For kinds that take the unit from the script itself, so there is no field to describe and
// Describe stays empty.
template <>
struct SourceInfo<BoundUnit> {
  static constexpr const char* kPrefix = "BindingUnit";
  static constexpr const char* kDescSubject = "绑定的单位";
  static constexpr const char* kCategory = "单位触发器 - 绑定的单位";
  template <class K>
  static void Describe(TypeBuilder<K>&) {}
};

}  // namespace

// Starts with an editor expression instead of null, so a new trigger has something to print and
// evaluate.
SpecifiedUnit::SpecifiedUnit() : Unit(New<UnitValue::Editor>()) {}

// Resolves the expression when the trigger subscribes; the trigger then stays with that unit even
// if the expression would later give another one.
Ref<InstanceUnit> SpecifiedUnit::Subject(EventTriggerAdapter& api, const EventArguments& args) {
  return Eval(Unit, api, args, "Unit");
}

Str SpecifiedUnit::SubjectText() const {
  return Text(Unit);
}

// A script that runs without a unit gives null here, and the caller then subscribes to nothing.
Ref<InstanceUnit> BoundUnit::Subject(EventTriggerAdapter& api, const EventArguments&) {
  InstanceUnit* unit = api.UnitAPI();
  return unit != nullptr ? CommonLang::RefOf(unit) : nullptr;
}

// A fixed text, because the unit is not known until a script runs.
Str BoundUnit::SubjectText() const {
  return Str("绑定的单位");
}

template <class Event, class Source>
const TypeMeta& UnitEventTrigger<Event, Source>::StaticType() {
  using Info = SourceInfo<Source>;
  // Joins source and event: SpecifyUnit and GotBuff give SpecifyUnitGotBuff after the namespace
  // prefix. Changing either part changes the stored name of every kind built from it.
  static const std::string fullName = std::string(kNamespace) + Info::kPrefix + Event::kName;
  // Has to be static: the lambda below captures nothing, as it can read a static local without a
  // capture but not an ordinary one.
  static const std::string desc = std::string(Info::kDescSubject) + Event::kTail;
  return KindType<UnitEventTrigger, AbstractTrigger>(
      fullName.c_str(), [](TypeBuilder<UnitEventTrigger>& t) {
        t.template Attr<DescAttribute>(desc.c_str(), Info::kCategory);
        Info::Describe(t);
      });
}

template <class Event, class Source>
Str UnitEventTrigger<Event, Source>::ToString() const {
  // SubjectText comes from a base that depends on Source, so this-> is needed for the compiler to
  // look it up there. For BoundUnit and Dead the result is "当(绑定的单位)死亡".
  return Str("当(") + this->SubjectText() + ")" + Event::kTail;
}

template <class Event, class Source>
void UnitEventTrigger<Event, Source>::Listen(EventTriggerAdapter& api, const EventArguments& args) {
  // The Ref lives for the whole if statement, so the unit cannot vanish while the adapter
  // registers the listener.
  if (const Ref<InstanceUnit> unit = this->Subject(api, args)) (api.*Event::kListen)(args, *unit);
}

// Instantiates an event for both unit sources, so the eleven lines below yield 22 kinds.
#define UNIT_KINDS(Event)                                              \
  template class UnitEventTrigger<trigger_rows::Event, SpecifiedUnit>; \
  template class UnitEventTrigger<trigger_rows::Event, BoundUnit>;
UNIT_KINDS(Activated)
UNIT_KINDS(Attack)
UNIT_KINDS(Damaged)
UNIT_KINDS(Dead)
UNIT_KINDS(Rebirth)
UNIT_KINDS(GotItem)
UNIT_KINDS(LostItem)
UNIT_KINDS(UseItem)
UNIT_KINDS(GotInstanceItem)
UNIT_KINDS(GotBuff)
UNIT_KINDS(LaunchSkill)
#undef UNIT_KINDS

// ---- Flags, regions and areas ----

namespace trigger_rows {

namespace {

// Null when the flag is of another class, which the rows treat as nothing to subscribe to.
template <class F>
F* As(InstanceFlag& flag) {
  return dynamic_cast<F*>(&flag);
}

// A one-shot listener on `flag` for `unit`: fills its copy of the start
// arguments and tests the script, once.
template <class F>
bool ListenOnce(EventTriggerAdapter& api, const EventArguments& args, InstanceFlag& flag,
                InstanceUnit* unit, void (F::*listen)(InstanceUnit&, typename F::UnitHandler)) {
  F* target = As<F>(flag);
  // The class check comes first because the member pointer can only be applied to an F. False
  // means that no listener was added; the triggers that call Subscribe ignore the result.
  if (target == nullptr || unit == nullptr) return false;
  (target->*listen)(*unit, [weak = WeakOf(api), copy = args.Clone()](F& f, InstanceUnit& u) {
    // A unit already out of the zone is dropped without firing.
    const Ref<EventTriggerAdapter> script = Lock(weak);
    // The script is checked before the unit. As the listener is a one-shot, a unit dropped here
    // does not get a second chance through this subscription.
    if (script == nullptr || !u.Enable()) return;
    // Flag and unit are overwritten in the listener's own clone, so the other arguments keep their
    // values from subscription time and the caller's object is untouched.
    copy->TriggingFlag = CommonLang::RefOf<InstanceFlag>(&f);
    copy->TriggingUnit = CommonLang::RefOf(&u);
    // Goes through the script's test, so a crossing alone does not guarantee that the actions run.
    script->TestAndDoAction(*copy);
  });
  return true;
}

}  // namespace

// Defines the static members of a row struct that is declared beforehand, which is why they are
// written as name::member. The default kind is a separate parameter because the flag rows start
// from FlagValue::NA while the macros below pass the row's own Value type.
#define FLAG_ROW_TEXTS(name, desc, category, text, field, fieldDesc, defaultKind)     \
  const char* const name::kFullName = "CommonAI.Zone.ZoneEditor.EventTrigger." #name; \
  const char* const name::kDesc = desc;                                               \
  const char* const name::kCategory = category;                                       \
  const char* const name::kText = text;                                               \
  const char* const name::kField = field;                                             \
  const char* const name::kFieldDesc = fieldDesc;                                     \
  Ref<name::Value> name::Default() {                                                  \
    return New<defaultKind>();                                                        \
  }

// Every crossing: the flag's own event.
#define FLAG_ROW(name, desc, category, text, field, fieldDesc, flagClass, op)                    \
  FLAG_ROW_TEXTS(name, desc, category, text, field, fieldDesc, name::Value)                      \
  bool name::Subscribe(EventTriggerAdapter& api, const EventArguments& args, InstanceFlag& flag, \
                       InstanceUnit*) {                                                          \
    flagClass* target = As<flagClass>(flag);                                                     \
    if (target == nullptr) return false;                                                         \
    api.op(args, *target);                                                                       \
    return true;                                                                                 \
  }

// Once for one unit.
#define ONCE_ROW(name, desc, text, field, fieldDesc, flagClass, op)                              \
  FLAG_ROW_TEXTS(name, desc, "区域", text, field, fieldDesc, name::Value)                        \
  bool name::Subscribe(EventTriggerAdapter& api, const EventArguments& args, InstanceFlag& flag, \
                       InstanceUnit* unit) {                                                     \
    return ListenOnce<flagClass>(api, args, flag, unit, &flagClass::op);                         \
  }

// The flag triggers take any flag and default to none.
FLAG_ROW_TEXTS(FlagOpenedTrigger, "Flag开启(包括空气墙)", "Flag", "当({0})开启时", "Flag", "Flag",
               FlagValue::NA)
bool FlagOpenedTrigger::Subscribe(EventTriggerAdapter& api, const EventArguments& args,
                                  InstanceFlag& flag, InstanceUnit*) {
  // The flag goes to the adapter without a cast, since opening applies to any kind of flag. The
  // unit parameter is there to fit the common signature and is ignored.
  api.listen_FlagOpened(args, flag);
  return true;
}
FLAG_ROW_TEXTS(FlagClosedTrigger, "Flag关闭(包括空气墙)", "Flag", "当({0})关闭时", "Flag", "Flag",
               FlagValue::NA)
bool FlagClosedTrigger::Subscribe(EventTriggerAdapter& api, const EventArguments& args,
                                  InstanceFlag& flag, InstanceUnit*) {
  // Mirrors the opened row, with the same lack of a class check.
  api.listen_FlagClosed(args, flag);
  return true;
}
// For example, this row casts the flag to ZoneRegion and calls api.listen_RegionEntered; a flag
// that is a ZoneArea and not a region fails the cast, returns false and leaves the trigger silent.
FLAG_ROW(UnitEnterRegion, "单位进入区域", "区域", "当单位进入({0})", "Region", "区域", ZoneRegion,
         listen_RegionEntered)
FLAG_ROW(UnitLeaveRegion, "单位离开区域", "区域", "当单位离开({0})", "Region", "区域", ZoneRegion,
         listen_RegionLeft)
FLAG_ROW(SpawnUnitRegionIsDone, "区域刷新单位结束", "区域 - 刷新点", "当({0})单位刷新结束时",
         "Region", "区域", ZoneRegion, listen_RegionSpawnOver)
FLAG_ROW(UnitEnterArea, "单位进入Area", "Area", "当单位进入({0})", "Area", "Area", ZoneArea,
         listen_AreaEntered)
FLAG_ROW(UnitLeaveArea, "单位离开Area", "Area", "当单位离开({0})", "Area", "Area", ZoneArea,
         listen_AreaLeft)
ONCE_ROW(UnitEnterRegionOnce, "指定单位进入区域一次", "({0})进入({1})一次", "Region", "区域",
         ZoneRegion, ListenUnitEnterOnce)
ONCE_ROW(UnitLeaveRegionOnce, "指定单位离开区域一次", "({0})离开({1})一次", "Region", "区域",
         ZoneRegion, ListenUnitLeaveOnce)
ONCE_ROW(UnitEnterAreaOnce, "指定单位进入Area一次", "({0})进入({1})一次", "Area", "Area", ZoneArea,
         ListenUnitEnterOnce)
ONCE_ROW(UnitLeaveAreaOnce, "指定单位离开Area一次", "({0})离开({1})一次", "Area", "Area", ZoneArea,
         ListenUnitLeaveOnce)
#undef ONCE_ROW
#undef FLAG_ROW
#undef FLAG_ROW_TEXTS

}  // namespace trigger_rows

template <class Row>
const TypeMeta& FlagEventTrigger<Row>::StaticType() {
  return KindType<FlagEventTrigger, AbstractTrigger>(
      Row::kFullName, [](TypeBuilder<FlagEventTrigger>& t) {
        t.template Attr<DescAttribute>(Row::kDesc, Row::kCategory);
        // The C++ member is called Target for all rows, but it is stored under the row's field
        // name: Flag, Region or Area. Target can be renamed without touching stored data; kField
        // cannot.
        t.Field(Row::kField, &FlagEventTrigger::Target)
            .template Attr<DescAttribute>(Row::kFieldDesc);
      });
}

// The row picks the default expression, so the flag rows start out naming no flag while the others
// start with their own Value type.
template <class Row>
FlagEventTrigger<Row>::FlagEventTrigger() : Target(Row::Default()) {}

template <class Row>
Str FlagEventTrigger<Row>::ToString() const {
  // Fills {0} with the text of the target expression. A target that prints as X gives "当单位进入(X)"
  // for UnitEnterRegion.
  return Str(CommonLang::FormatOf(Row::kText, Text(Target)));
}

template <class Row>
void FlagEventTrigger<Row>::Listen(EventTriggerAdapter& api, const EventArguments& args) {
  // The rows instantiated with this template ignore the unit, hence the nullptr. A once row would
  // return false here and subscribe to nothing.
  if (const Ref<InstanceFlag> flag = Eval(Target, api, args, Row::kField))
    Row::Subscribe(api, args, *flag, nullptr);
}

// These are the rows that fire for any unit or for none in particular; the four once rows belong
// to the template that follows.
template class FlagEventTrigger<trigger_rows::FlagOpenedTrigger>;
template class FlagEventTrigger<trigger_rows::FlagClosedTrigger>;
template class FlagEventTrigger<trigger_rows::UnitEnterRegion>;
template class FlagEventTrigger<trigger_rows::UnitLeaveRegion>;
template class FlagEventTrigger<trigger_rows::SpawnUnitRegionIsDone>;
template class FlagEventTrigger<trigger_rows::UnitEnterArea>;
template class FlagEventTrigger<trigger_rows::UnitLeaveArea>;

template <class Row>
const TypeMeta& OnceCrossTrigger<Row>::StaticType() {
  return KindType<OnceCrossTrigger, AbstractTrigger>(
      Row::kFullName, [](TypeBuilder<OnceCrossTrigger>& t) {
        t.template Attr<DescAttribute>(Row::kDesc, Row::kCategory);
        // Unit has a fixed stored name, unlike the target, whose name again comes from the row.
        t.Field("Unit", &OnceCrossTrigger::Unit).template Attr<DescAttribute>("单位");
        t.Field(Row::kField, &OnceCrossTrigger::Target)
            .template Attr<DescAttribute>(Row::kFieldDesc);
      });
}

// The unit defaults to the one in the start arguments, so an unchanged trigger watches whoever set
// the script off.
template <class Row>
OnceCrossTrigger<Row>::OnceCrossTrigger()
    : Unit(New<UnitValue::Trigging>()), Target(Row::Default()) {}

template <class Row>
Str OnceCrossTrigger<Row>::ToString() const {
  // The argument order is tied to the rows' texts: {0} is the unit and {1} the place, as in
  // "({0})进入({1})一次". Swapping them would still compile.
  return Str(CommonLang::FormatOf(Row::kText, Text(Unit), Text(Target)));
}

// The flag first, then the unit; both are evaluated whatever the first
// gives.
template <class Row>
void OnceCrossTrigger<Row>::Listen(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<InstanceFlag> flag = Eval(Target, api, args, Row::kField);
  const Ref<InstanceUnit> unit = Eval(Unit, api, args, "Unit");
  // Subscribe takes a plain pointer, which the local Ref keeps valid for the length of the call.
  if (flag != nullptr && unit != nullptr) Row::Subscribe(api, args, *flag, unit.get());
}

template class OnceCrossTrigger<trigger_rows::UnitEnterRegionOnce>;
template class OnceCrossTrigger<trigger_rows::UnitLeaveRegionOnce>;
template class OnceCrossTrigger<trigger_rows::UnitEnterAreaOnce>;
template class OnceCrossTrigger<trigger_rows::UnitLeaveAreaOnce>;

// ---- Script chaining ----

namespace trigger_rows {

// Like the zone rows, but kListen takes a second script: the one being watched, not the one that
// subscribes.
#define CHAIN_ROW(name, desc, text, op)                              \
  struct name {                                                      \
    static constexpr const char* kName = #name;                      \
    static constexpr const char* kDesc = desc;                       \
    static constexpr const char* kText = text;                       \
    static constexpr ChainListen kListen = &EventTriggerAdapter::op; \
  };
// For example, this row calls listen_EventActionBegin on the subscribing script and passes the
// script named by EventName as the one to watch.
CHAIN_ROW(EventBeginInvoke, "触发器将执行", "{0}将执行", listen_EventActionBegin)
CHAIN_ROW(EventEndInvoke, "触发器已执行", "{0}已执行", listen_EventActionEnd)
#undef CHAIN_ROW

}  // namespace trigger_rows

template <class Row>
const TypeMeta& ChainTrigger<Row>::StaticType() {
  static const std::string fullName = std::string(kNamespace) + Row::kName;
  return KindType<ChainTrigger, AbstractTrigger>(
      fullName.c_str(), [](TypeBuilder<ChainTrigger>& t) {
        t.template Attr<DescAttribute>(Row::kDesc, "触发器事件");
        // EventName is plain text and not an expression, so it is the same for each run of the
        // script.
        t.Field("EventName", &ChainTrigger::EventName)
            .template Attr<DescAttribute>("触发事件名字")
            .template Attr<SceneEventIDAttribute>();
      });
}

template <class Row>
Str ChainTrigger<Row>::ToString() const {
  return Str(CommonLang::FormatOf(Row::kText, EventName));
}

template <class Row>
void ChainTrigger<Row>::Listen(EventTriggerAdapter& api, const EventArguments& args) {
  IEventTriggerCollection* group = api.Group();
  // A script outside a collection has no others to look up, and an empty name is turned away
  // before the lookup.
  if (group == nullptr || EventName.IsNullOrEmpty()) return;
  // The name is resolved once, at subscription. If the collection has no such script at that
  // moment nothing is subscribed, and this trigger does not try again by itself.
  if (EventTriggerAdapter* other = group->GetEditEvent(EventName))
    (api.*Row::kListen)(args, *other);
}

template class ChainTrigger<trigger_rows::EventBeginInvoke>;
template class ChainTrigger<trigger_rows::EventEndInvoke>;

// ---- Timers ----

namespace {

// Declared without a body, so a timer row that lacks a specialization is a compile error and not a
// kind with missing texts.
template <class Row>
struct TimeInfo;

#define TIME_ROW(name, desc, text, field, fieldDesc, op)            \
  template <>                                                       \
  struct TimeInfo<trigger_rows::name> {                             \
    static constexpr const char* kName = #name;                     \
    static constexpr const char* kDesc = desc;                      \
    static constexpr const char* kText = text;                      \
    static constexpr const char* kField = field;                    \
    static constexpr const char* kFieldDesc = fieldDesc;            \
    static constexpr TimeListen kListen = &EventTriggerAdapter::op; \
  };
// A plain row and its valued twin share texts, field name and adapter method; what differs is the
// type of the Time field. Left at its default, TimeElapsed ends in listen_TimeDelaySEC(args, 5).
TIME_ROW(TimeElapsed, "时间逝去", "当{0}秒之后", "TimeSEC", "时间(秒)", listen_TimeDelaySEC)
TIME_ROW(TimePeriodic, "时间间隔", "每隔{0}秒", "EveryTimeSEC", "时间(秒)", listen_TimePeriodicSEC)
TIME_ROW(ValuedTimeElapsed, "（变量）时间逝去", "当{0}秒之后", "TimeSEC", "时间(秒)",
         listen_TimeDelaySEC)
TIME_ROW(ValuedTimePeriodic, "（变量）时间间隔", "每隔{0}秒", "EveryTimeSEC", "时间(秒)",
         listen_TimePeriodicSEC)
#undef TIME_ROW

template <class Row>
struct TimeTaskInfo;
// Separate from TimeInfo because these kinds have three fixed fields and one adapter method, so
// only the name, description and starting delay vary.
template <>
struct TimeTaskInfo<trigger_rows::TimeTask> {
  static constexpr const char* kName = "TimeTask";
  static constexpr const char* kDesc = "时间间隔按次数";
  static constexpr float kDelay = 0.0f;
};
template <>
struct TimeTaskInfo<trigger_rows::ValuedTimeTask> {
  static constexpr const char* kName = "ValuedTimeTask";
  static constexpr const char* kDesc = "（变量）时间间隔按次数";
  static constexpr float kDelay = 5.0f;  // unlike the plain kind's 0
};

}  // namespace

template <class Row>
const TypeMeta& TimeTrigger<Row>::StaticType() {
  using Info = TimeInfo<Row>;
  static const std::string fullName = std::string(kNamespace) + Info::kName;
  return KindType<TimeTrigger, AbstractTrigger>(fullName.c_str(), [](TypeBuilder<TimeTrigger>& t) {
    t.template Attr<DescAttribute>(Info::kDesc, "时间");
    // The member Time is stored as TimeSEC or EveryTimeSEC depending on the row, so the row's
    // kField is what stored data relies on.
    t.Field(Info::kField, &TimeTrigger::Time).template Attr<DescAttribute>(Info::kFieldDesc);
  });
}

template <class Row>
TimeTrigger<Row>::TimeTrigger() {
  // InitTo either assigns the number or wraps it in a constant expression, so this one constructor
  // body suits both field types.
  InitTo(Time, 5.0f);
}

template <class Row>
Str TimeTrigger<Row>::ToString() const {
  // The plain kinds print the number and the valued kinds the text of their expression. For
  // TimePeriodic the number goes where {0} stands in "每隔{0}秒".
  return Str(CommonLang::FormatOf(TimeInfo<Row>::kText, TextOf(Time)));
}

template <class Row>
void TimeTrigger<Row>::Listen(EventTriggerAdapter& api, const EventArguments& args) {
  using Info = TimeInfo<Row>;
  (api.*Info::kListen)(args, SecondsOf(Time, api, args, Info::kField));
}

// Two adapter methods times two field types make these four kinds.
template class TimeTrigger<trigger_rows::TimeElapsed>;
template class TimeTrigger<trigger_rows::TimePeriodic>;
template class TimeTrigger<trigger_rows::ValuedTimeElapsed>;
template class TimeTrigger<trigger_rows::ValuedTimePeriodic>;

template <class Row>
const TypeMeta& TimeTaskTrigger<Row>::StaticType() {
  using Info = TimeTaskInfo<Row>;
  static const std::string fullName = std::string(kNamespace) + Info::kName;
  return KindType<TimeTaskTrigger, AbstractTrigger>(
      fullName.c_str(), [](TypeBuilder<TimeTaskTrigger>& t) {
        t.template Attr<DescAttribute>(Info::kDesc, "时间");
        // Registers the fields under their C++ names, which the Member calls below repeat as
        // strings; renaming a member means changing both and also changes the stored name.
        CL_FIELDS(t, DelayTimeSEC, EveryTimeSEC, RepeatCount);
        t.Member("DelayTimeSEC").template Attr<DescAttribute>("延时时间(秒)");
        t.Member("EveryTimeSEC").template Attr<DescAttribute>("间隔时间(秒)");
        t.Member("RepeatCount").template Attr<DescAttribute>("重复次数");
      });
}

template <class Row>
TimeTaskTrigger<Row>::TimeTaskTrigger() {
  // The delay is the one default that differs between the two kinds: 0 seconds for TimeTask and 5
  // for ValuedTimeTask.
  InitTo(DelayTimeSEC, TimeTaskInfo<Row>::kDelay);
  InitTo(EveryTimeSEC, 5.0f);
  InitTo(RepeatCount, 0);
}

template <class Row>
Str TimeTaskTrigger<Row>::ToString() const {
  // The text gives the delay first and then the interval, the reverse of the order in which the
  // adapter takes them.
  return Str(CommonLang::FormatOf("延时{0}秒，每隔{1}秒，执行{2}次", TextOf(DelayTimeSEC),
                                  TextOf(EveryTimeSEC), TextOf(RepeatCount)));
}

// The interval is evaluated first, then the delay, then the count.
template <class Row>
void TimeTaskTrigger<Row>::Listen(EventTriggerAdapter& api, const EventArguments& args) {
  // Separate statements fix the order of evaluation. Written as arguments of one call, the three
  // could be evaluated in any order, which matters when an expression has effects or fails.
  const float every = SecondsOf(EveryTimeSEC, api, args, "EveryTimeSEC");
  const float delay = SecondsOf(DelayTimeSEC, api, args, "DelayTimeSEC");
  const int32_t repeat = CountOf(RepeatCount, api, args, "RepeatCount");
  // The interval goes before the delay. Both are floats, so swapping them compiles without
  // complaint. With defaults TimeTask passes 5, 0 and 0, and ValuedTimeTask passes 5, 5 and 0. The
  // count is handed over as it is, with no range check here.
  api.listen_TimeTaskSEC(args, every, delay, repeat);
}

template class TimeTaskTrigger<trigger_rows::TimeTask>;
template class TimeTaskTrigger<trigger_rows::ValuedTimeTask>;

// ---- Item picks ----

CL_TYPE(TryUnitPickItem, "CommonAI.Zone.ZoneEditor.EventTrigger.TryUnitPickItem", AbstractTrigger) {
  // This kind differs from the others in that its callback gives a verdict on a pick in progress.
  t.Attr<DescAttribute>("某个单位开始检取特定道具", "道具");
  CL_FIELDS(t, Item, Condition);
  t.Member("Item").Attr<DescAttribute>("道具");
  t.Member("Condition").Attr<DescAttribute>("是否可以检取");
}

// Item starts as the expression that names no item. While it evaluates to null the callback
// answers true for whatever is picked, so an unconfigured trigger blocks nothing.
TryUnitPickItem::TryUnitPickItem()
    : Item(New<ItemValue::NA>()), Condition(New<BooleanValue::BooleanComparison>()) {}

Str TryUnitPickItem::ToString() const {
  return Str("当单位开始检取") + Text(Item);
}

// The decision reads the fields with the start arguments, not the try's.
void TryUnitPickItem::Listen(EventTriggerAdapter& api, const EventArguments& args) {
  InstanceZone* zone = api.ZoneAPI();
  if (zone == nullptr) return;
  // The callback captures the two expressions by shared reference and not through this, so it does
  // not depend on the trigger object staying alive.
  api.listen_TryPickItem(
      args, *zone,
      [weak = WeakOf(api), start = args.Clone(), item = Item, condition = Condition](
          const EventArguments&, InstanceUnit&, InstanceItem& picked) {
        const Ref<EventTriggerAdapter> script = Lock(weak);
        // True lets the pick go ahead as far as this trigger is concerned, so a script that has
        // ended cannot block picks.
        if (script == nullptr) return true;
        // Evaluated again at each try, so the watched item can change while the script runs, even
        // though the arguments stay those of the start.
        const Ref<InstanceItem> mine = Eval(item, *script, *start, "Item");
        // Compares object identity, so another item made from the same template does not match.
        // For an item that is not the watched one the condition is not evaluated at all.
        if (mine == nullptr || mine.get() != &picked) return true;
        // Reached for the watched item alone; a false condition refuses the pick.
        return Eval(condition, *script, *start, "Condition");
      });
}

CL_TYPE(TryUnitPickAnyItem, "CommonAI.Zone.ZoneEditor.EventTrigger.TryUnitPickAnyItem",
        AbstractTrigger) {
  t.Attr<DescAttribute>("某个单位开始检取某个道具", "道具");
  // There is no Item field, so the condition applies to whichever item is being picked.
  CL_FIELDS(t, Condition);
  t.Member("Condition").Attr<DescAttribute>("是否可以检取");
}

TryUnitPickAnyItem::TryUnitPickAnyItem() : Condition(New<BooleanValue::BooleanComparison>()) {}

Str TryUnitPickAnyItem::ToString() const {
  // A fixed text: the condition does not appear in it.
  return Str("当单位开始检取道具");
}

void TryUnitPickAnyItem::Listen(EventTriggerAdapter& api, const EventArguments& args) {
  InstanceZone* zone = api.ZoneAPI();
  if (zone == nullptr) return;
  // The callback ignores the unit and the item it is given. The condition sees the start
  // arguments, so it cannot tell from them which item is being tried.
  api.listen_TryPickItem(args, *zone,
                         [weak = WeakOf(api), start = args.Clone(), condition = Condition](
                             const EventArguments&, InstanceUnit&, InstanceItem&) {
                           const Ref<EventTriggerAdapter> script = Lock(weak);
                           // The same rule as for a specific item: once the script is gone, picks
                           // are allowed.
                           if (script == nullptr) return true;
                           // Evaluated anew for each try, so the answer can change as the state
                           // the condition reads changes.
                           return Eval(condition, *script, *start, "Condition");
                         });
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

// Hands the kinds to the module through their aliases. A new row takes more than its macro line:
// it also needs an explicit instantiation above and an entry in one of these lists.
void RegisterTriggerKinds(CommonLang::CodeModule& module) {
  module.Add<EventBeginInvoke, EventEndInvoke, FlagOpenedTrigger, FlagClosedTrigger,
             UnitEnterRegion, UnitLeaveRegion, SpawnUnitRegionIsDone, UnitEnterArea, UnitLeaveArea,
             UnitEnterRegionOnce, UnitLeaveRegionOnce, UnitEnterAreaOnce, UnitLeaveAreaOnce,
             AddedItem, TryUnitPickItem, TryUnitPickAnyItem>();
  module.Add<GenericUnitAdded, GenericUnitRemoved, GenericUnitActivated, GenericUnitDamaged,
             GenericUnitGotBuff, GenericUnitDead, GenericUnitRebirth, GenericUnitGotItem,
             GenericUnitLostItem, GenericUnitGotInstanceItem, GenericUnitUseItem,
             GenericUnitPickUnit, GenericUnitLaunchSkill, GenericPlayReady>();
  // The SpecifiedUnit half of the unit events; the next call lists the same eleven events for
  // BoundUnit, so the two lists should grow together.
  module.Add<SpecifyUnitActivated, SpecifyUnitAttack, SpecifyUnitDamaged, SpecifyUnitDead,
             SpecifyUnitRebirth, SpecifyUnitGotItem, SpecifyUnitLostItem, SpecifyUnitUseItem,
             SpecifyUnitGotInstanceItem, SpecifyUnitGotBuff, SpecifyUnitLaunchSkill>();
  module.Add<BindingUnitActivated, BindingUnitAttack, BindingUnitDamaged, BindingUnitDead,
             BindingUnitRebirth, BindingUnitGotItem, BindingUnitLostItem, BindingUnitUseItem,
             BindingUnitGotInstanceItem, BindingUnitGotBuff, BindingUnitLaunchSkill>();
  module.Add<SceneInitialized, TimeElapsed, TimePeriodic, TimeTask, ValuedTimeElapsed,
             ValuedTimePeriodic, ValuedTimeTask, RecvMessageFromGS>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
