#pragma once

// Trigger kinds: what starts an event script. Each kind evaluates its
// filter fields once, when the script starts (with the empty start
// arguments), and subscribes through one of the adapter's listen_
// operations; a filter that yields nothing, or a flag of the wrong class,
// subscribes nothing.
//
// The kinds are rows of a few shapes:
// - ZoneEventTrigger: a zone-wide event (the scene's start, a message
//   from the game server, an item added, any unit's events).
// - UnitEventTrigger: one unit's event, the unit being the evaluated Unit
//   field (SpecifiedUnit) or the script's bound unit (BoundUnit; nothing
//   in a script without one).
// - FlagEventTrigger: a flag switching, a region or area crossing, a
//   region's spawns being over.
// - OnceCrossTrigger: one unit's first crossing of a region or area, by a
//   one-shot listener that stays with the flag until it fires.
// - ChainTrigger: a sibling script's run, with that run's own arguments.
// - TimeTrigger, TimeTaskTrigger: timers, from plain or valued fields.
// - TryUnitPickItem, TryUnitPickAnyItem: a pick try, with a decision.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/binding/type_registry.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_trigger.h"
#include "zone/triggers/values/boolean_value.h"
#include "zone/triggers/values/flag_value.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/triggers/values/item_value.h"
#include "zone/triggers/values/real_value.h"
#include "zone/triggers/values/unit_value.h"

namespace CommonAI::Zone::Instance {
class InstanceFlag;
class InstanceUnit;
}  // namespace CommonAI::Zone::Instance

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

// ---- Zone-wide events (no fields) ----

template <class Row>
class ZoneEventTrigger : public AbstractTrigger {
  CL_REFLECT(ZoneEventTrigger)
  ZoneEventTrigger() = default;
  CommonLang::Str ToString() const override;
  void Listen(EventTriggerAdapter& api, const EventArguments& args) override;
};

// ---- One unit's events ----

// The unit named by the Unit field, evaluated at the start.
class SpecifiedUnit : public AbstractTrigger {
 public:
  CommonLang::Ref<UnitValue> Unit;

 protected:
  SpecifiedUnit();
  CommonLang::Ref<Instance::InstanceUnit> Subject(EventTriggerAdapter& api,
                                                  const EventArguments& args);
  CommonLang::Str SubjectText() const;
};

// The unit the script is bound to.
class BoundUnit : public AbstractTrigger {
 protected:
  BoundUnit() = default;
  CommonLang::Ref<Instance::InstanceUnit> Subject(EventTriggerAdapter& api,
                                                  const EventArguments& args);
  CommonLang::Str SubjectText() const;
};

template <class Event, class Source>
class UnitEventTrigger : public Source {
  CL_REFLECT(UnitEventTrigger)
  UnitEventTrigger() = default;
  CommonLang::Str ToString() const override;
  void Listen(EventTriggerAdapter& api, const EventArguments& args) override;
};

// ---- Flags, regions and areas ----

// Row::Value is the field's expression type, Row::Flag the flag class the
// subscription needs.
template <class Row>
class FlagEventTrigger : public AbstractTrigger {
  CL_REFLECT(FlagEventTrigger)
  FlagEventTrigger();
  CommonLang::Str ToString() const override;
  void Listen(EventTriggerAdapter& api, const EventArguments& args) override;

  // Stored as Row's field name ("Flag", "Region" or "Area").
  CommonLang::Ref<typename Row::Value> Target;
};

template <class Row>
class OnceCrossTrigger : public AbstractTrigger {
  CL_REFLECT(OnceCrossTrigger)
  OnceCrossTrigger();
  CommonLang::Str ToString() const override;
  void Listen(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  // Stored as "Region" or "Area".
  CommonLang::Ref<typename Row::Value> Target;
};

// ---- Script chaining ----

template <class Row>
class ChainTrigger : public AbstractTrigger {
  CL_REFLECT(ChainTrigger)
  ChainTrigger() = default;
  CommonLang::Str ToString() const override;
  void Listen(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Str EventName;
};

// ---- Timers ----

// One time in seconds: a plain float or a RealValue (Row::Seconds).
template <class Row>
class TimeTrigger : public AbstractTrigger {
  CL_REFLECT(TimeTrigger)
  TimeTrigger();
  CommonLang::Str ToString() const override;
  void Listen(EventTriggerAdapter& api, const EventArguments& args) override;

  // Stored as "TimeSEC" or "EveryTimeSEC".
  typename Row::Seconds Time;
};

template <class Row>
class TimeTaskTrigger : public AbstractTrigger {
  CL_REFLECT(TimeTaskTrigger)
  TimeTaskTrigger();
  CommonLang::Str ToString() const override;
  void Listen(EventTriggerAdapter& api, const EventArguments& args) override;

  typename Row::Seconds DelayTimeSEC;
  typename Row::Seconds EveryTimeSEC;
  typename Row::Count RepeatCount;
};

// ---- Item picks ----

// The pick goes on unless the picked item is Item's and Condition is
// false; both are evaluated with the start arguments, at each try.
class TryUnitPickItem : public AbstractTrigger {
  CL_REFLECT(TryUnitPickItem)
  TryUnitPickItem();
  CommonLang::Str ToString() const override;
  void Listen(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<ItemValue> Item;
  CommonLang::Ref<BooleanValue> Condition;
};

// The pick of any item goes on when Condition is true.
class TryUnitPickAnyItem : public AbstractTrigger {
  CL_REFLECT(TryUnitPickAnyItem)
  TryUnitPickAnyItem();
  CommonLang::Str ToString() const override;
  void Listen(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<BooleanValue> Condition;
};

// ---- The rows ----

namespace trigger_rows {
// Zone events.
struct SceneInitialized;
struct RecvMessageFromGS;
struct AddedItem;
struct GenericUnitAdded;
struct GenericUnitRemoved;
struct GenericUnitActivated;
struct GenericUnitDamaged;
struct GenericUnitGotBuff;
struct GenericUnitDead;
struct GenericUnitRebirth;
struct GenericUnitGotItem;
struct GenericUnitLostItem;
struct GenericUnitGotInstanceItem;
struct GenericUnitUseItem;
struct GenericUnitPickUnit;
struct GenericUnitLaunchSkill;
struct GenericPlayReady;
// Unit events (each with a specified and a bound-unit kind).
struct Activated;
struct Attack;
struct Damaged;
struct Dead;
struct Rebirth;
struct GotItem;
struct LostItem;
struct UseItem;
struct GotInstanceItem;
struct GotBuff;
struct LaunchSkill;
// Chaining.
struct EventBeginInvoke;
struct EventEndInvoke;
// Timers.
struct TimeElapsed {
  using Seconds = float;
};
struct TimePeriodic {
  using Seconds = float;
};
struct ValuedTimeElapsed {
  using Seconds = CommonLang::Ref<RealValue>;
};
struct ValuedTimePeriodic {
  using Seconds = CommonLang::Ref<RealValue>;
};
struct TimeTask {
  using Seconds = float;
  using Count = int32_t;
};
struct ValuedTimeTask {
  using Seconds = CommonLang::Ref<RealValue>;
  using Count = CommonLang::Ref<IntegerValue>;
};
}  // namespace trigger_rows

// Flag and crossing rows name their field's expression type here, where
// the trigger's layout needs it; the rest of each row is in the .cpp.
namespace trigger_rows {
#define TRIGGER_FLAG_ROW(name, value)                                                  \
  struct name {                                                                        \
    using Value = value;                                                               \
    static const char* const kFullName;                                                \
    static const char* const kDesc;                                                    \
    static const char* const kCategory;                                                \
    static const char* const kText;                                                    \
    static const char* const kField;                                                   \
    static const char* const kFieldDesc;                                               \
    static CommonLang::Ref<Value> Default();                                           \
    /* Subscribes when the flag is of the needed class; false otherwise. */            \
    static bool Subscribe(EventTriggerAdapter& api, const EventArguments& args,        \
                          Instance::InstanceFlag& flag, Instance::InstanceUnit* unit); \
  };
TRIGGER_FLAG_ROW(FlagOpenedTrigger, FlagValue)
TRIGGER_FLAG_ROW(FlagClosedTrigger, FlagValue)
TRIGGER_FLAG_ROW(UnitEnterRegion, FlagValue::EditorRegion)
TRIGGER_FLAG_ROW(UnitLeaveRegion, FlagValue::EditorRegion)
TRIGGER_FLAG_ROW(SpawnUnitRegionIsDone, FlagValue::EditorRegion)
TRIGGER_FLAG_ROW(UnitEnterArea, FlagValue::EditorArea)
TRIGGER_FLAG_ROW(UnitLeaveArea, FlagValue::EditorArea)
TRIGGER_FLAG_ROW(UnitEnterRegionOnce, FlagValue::EditorRegion)
TRIGGER_FLAG_ROW(UnitLeaveRegionOnce, FlagValue::EditorRegion)
TRIGGER_FLAG_ROW(UnitEnterAreaOnce, FlagValue::EditorArea)
TRIGGER_FLAG_ROW(UnitLeaveAreaOnce, FlagValue::EditorArea)
#undef TRIGGER_FLAG_ROW
}  // namespace trigger_rows

using SceneInitialized = ZoneEventTrigger<trigger_rows::SceneInitialized>;
using RecvMessageFromGS = ZoneEventTrigger<trigger_rows::RecvMessageFromGS>;
using AddedItem = ZoneEventTrigger<trigger_rows::AddedItem>;
using GenericUnitAdded = ZoneEventTrigger<trigger_rows::GenericUnitAdded>;
using GenericUnitRemoved = ZoneEventTrigger<trigger_rows::GenericUnitRemoved>;
using GenericUnitActivated = ZoneEventTrigger<trigger_rows::GenericUnitActivated>;
using GenericUnitDamaged = ZoneEventTrigger<trigger_rows::GenericUnitDamaged>;
using GenericUnitGotBuff = ZoneEventTrigger<trigger_rows::GenericUnitGotBuff>;
using GenericUnitDead = ZoneEventTrigger<trigger_rows::GenericUnitDead>;
using GenericUnitRebirth = ZoneEventTrigger<trigger_rows::GenericUnitRebirth>;
using GenericUnitGotItem = ZoneEventTrigger<trigger_rows::GenericUnitGotItem>;
using GenericUnitLostItem = ZoneEventTrigger<trigger_rows::GenericUnitLostItem>;
using GenericUnitGotInstanceItem = ZoneEventTrigger<trigger_rows::GenericUnitGotInstanceItem>;
using GenericUnitUseItem = ZoneEventTrigger<trigger_rows::GenericUnitUseItem>;
using GenericUnitPickUnit = ZoneEventTrigger<trigger_rows::GenericUnitPickUnit>;
using GenericUnitLaunchSkill = ZoneEventTrigger<trigger_rows::GenericUnitLaunchSkill>;
using GenericPlayReady = ZoneEventTrigger<trigger_rows::GenericPlayReady>;

using SpecifyUnitActivated = UnitEventTrigger<trigger_rows::Activated, SpecifiedUnit>;
using SpecifyUnitAttack = UnitEventTrigger<trigger_rows::Attack, SpecifiedUnit>;
using SpecifyUnitDamaged = UnitEventTrigger<trigger_rows::Damaged, SpecifiedUnit>;
using SpecifyUnitDead = UnitEventTrigger<trigger_rows::Dead, SpecifiedUnit>;
using SpecifyUnitRebirth = UnitEventTrigger<trigger_rows::Rebirth, SpecifiedUnit>;
using SpecifyUnitGotItem = UnitEventTrigger<trigger_rows::GotItem, SpecifiedUnit>;
using SpecifyUnitLostItem = UnitEventTrigger<trigger_rows::LostItem, SpecifiedUnit>;
using SpecifyUnitUseItem = UnitEventTrigger<trigger_rows::UseItem, SpecifiedUnit>;
using SpecifyUnitGotInstanceItem = UnitEventTrigger<trigger_rows::GotInstanceItem, SpecifiedUnit>;
using SpecifyUnitGotBuff = UnitEventTrigger<trigger_rows::GotBuff, SpecifiedUnit>;
using SpecifyUnitLaunchSkill = UnitEventTrigger<trigger_rows::LaunchSkill, SpecifiedUnit>;

using BindingUnitActivated = UnitEventTrigger<trigger_rows::Activated, BoundUnit>;
using BindingUnitAttack = UnitEventTrigger<trigger_rows::Attack, BoundUnit>;
using BindingUnitDamaged = UnitEventTrigger<trigger_rows::Damaged, BoundUnit>;
using BindingUnitDead = UnitEventTrigger<trigger_rows::Dead, BoundUnit>;
using BindingUnitRebirth = UnitEventTrigger<trigger_rows::Rebirth, BoundUnit>;
using BindingUnitGotItem = UnitEventTrigger<trigger_rows::GotItem, BoundUnit>;
using BindingUnitLostItem = UnitEventTrigger<trigger_rows::LostItem, BoundUnit>;
using BindingUnitUseItem = UnitEventTrigger<trigger_rows::UseItem, BoundUnit>;
using BindingUnitGotInstanceItem = UnitEventTrigger<trigger_rows::GotInstanceItem, BoundUnit>;
using BindingUnitGotBuff = UnitEventTrigger<trigger_rows::GotBuff, BoundUnit>;
using BindingUnitLaunchSkill = UnitEventTrigger<trigger_rows::LaunchSkill, BoundUnit>;

using FlagOpenedTrigger = FlagEventTrigger<trigger_rows::FlagOpenedTrigger>;
using FlagClosedTrigger = FlagEventTrigger<trigger_rows::FlagClosedTrigger>;
using UnitEnterRegion = FlagEventTrigger<trigger_rows::UnitEnterRegion>;
using UnitLeaveRegion = FlagEventTrigger<trigger_rows::UnitLeaveRegion>;
using SpawnUnitRegionIsDone = FlagEventTrigger<trigger_rows::SpawnUnitRegionIsDone>;
using UnitEnterArea = FlagEventTrigger<trigger_rows::UnitEnterArea>;
using UnitLeaveArea = FlagEventTrigger<trigger_rows::UnitLeaveArea>;

using UnitEnterRegionOnce = OnceCrossTrigger<trigger_rows::UnitEnterRegionOnce>;
using UnitLeaveRegionOnce = OnceCrossTrigger<trigger_rows::UnitLeaveRegionOnce>;
using UnitEnterAreaOnce = OnceCrossTrigger<trigger_rows::UnitEnterAreaOnce>;
using UnitLeaveAreaOnce = OnceCrossTrigger<trigger_rows::UnitLeaveAreaOnce>;

using EventBeginInvoke = ChainTrigger<trigger_rows::EventBeginInvoke>;
using EventEndInvoke = ChainTrigger<trigger_rows::EventEndInvoke>;

using TimeElapsed = TimeTrigger<trigger_rows::TimeElapsed>;
using TimePeriodic = TimeTrigger<trigger_rows::TimePeriodic>;
using ValuedTimeElapsed = TimeTrigger<trigger_rows::ValuedTimeElapsed>;
using ValuedTimePeriodic = TimeTrigger<trigger_rows::ValuedTimePeriodic>;
using TimeTask = TimeTaskTrigger<trigger_rows::TimeTask>;
using ValuedTimeTask = TimeTaskTrigger<trigger_rows::ValuedTimeTask>;

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
