#pragma once

// The unit triggers a unit carries: one running trigger
// (InstanceUnit::TriggerState) and the link from the unit's own damage,
// attack and update events to its triggers (InstanceUnit::UnitTriggerHelper).
//
// A trigger is tested at the unit events its trigger events listen to; it
// fires when its events pass (AND or OR) and it is ready: with a launch
// count limit until the count is used up, otherwise once per cool-down.
// Firing shows the template's effect, launches its spell, adds its buff,
// launches its skill and tells the rules.
//
// Threading: a unit's triggers belong to its zone's thread.

#include <cstdint>
#include <utility>

#include "base/lang/object.h"
#include "zone/data/trigger_events.h"
#include "zone/data/unit_trigger_template.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

// Which unit events a trigger event kind listens to.
struct TriggerEventListens {
  bool Damage = false;
  bool Attack = false;
  bool Update = false;
};

// The table of the engine's seven kinds (a kind derived from one of them
// listens as its base does); nothing for another kind or null.
TriggerEventListens ListensOf(const BaseTriggerEvent* evt);

class InstanceUnit::TriggerState : public CommonLang::Object {
 public:
  // Listens to each unit event one of the template's events names.
  TriggerState(CommonLang::Ref<UnitTriggerTemplate> data, InstanceUnit& unit);
  TriggerState(const TriggerState&) = delete;
  TriggerState& operator=(const TriggerState&) = delete;

  const CommonLang::Ref<UnitTriggerTemplate>& Data() const noexcept { return mData; }
  int32_t ID() const noexcept { return mData->ID; }
  InstanceUnit& Owner() const noexcept { return *mOwner; }

  bool IsDamageTrigger() const noexcept { return mIsDamageTrigger; }
  void IsDamageTrigger(bool value) noexcept { mIsDamageTrigger = value; }
  bool IsAttackTrigger() const noexcept { return mIsAttackTrigger; }
  void IsAttackTrigger(bool value) noexcept { mIsAttackTrigger = value; }
  bool IsUnitUpdateTrigger() const noexcept { return mIsUnitUpdateTrigger; }
  void IsUnitUpdateTrigger(bool value) noexcept { mIsUnitUpdateTrigger = value; }
  // Free for the rules.
  const CommonLang::Ref<CommonLang::Object>& Tag() const noexcept { return mTag; }
  void Tag(CommonLang::Ref<CommonLang::Object> value) { mTag = std::move(value); }

  // Zone time of the last firing; minus the cool-down before the first.
  int64_t LaunchTime() const noexcept { return launch_time; }
  int32_t LaunchCount() const noexcept { return launch_count; }

  // May fire now: with a launch count limit (above 0) while firings are
  // left, the cool-down not consulted; otherwise once the cool-down has
  // passed, strictly (so never at zone time 0).
  bool IsActive() const;

  // Whether the events pass now for a notice caused by `source` (may be
  // null). OR: the first event that the rules allow and that holds
  // decides, later ones are not tested (nor draw); AND: every event must;
  // any other condition never passes. False when not ready.
  bool Trigger(Formula::AttackSource* source);

  // Fires when ready: books the firing, then effect, spell, buff, skill (at
  // `target` when given, else at the owner's position) and the rules'
  // OnTriggerStart. `target` and `attackSource` may be null.
  // REQUIRES: the owner and `target` are held by Refs, and the caller
  // holds this state (a firing may take it off the unit's list).
  void Start(InstanceUnit* target, int64_t value, Formula::AttackSource* attackSource);

  // The skill and buff that gave the trigger (0: none); for the rules.
  int32_t FromSkillID = 0;
  int32_t FromBuffID = 0;

 private:
  CommonLang::Ref<UnitTriggerTemplate> mData;
  InstanceUnit* mOwner;
  bool mIsDamageTrigger = false;
  bool mIsAttackTrigger = false;
  bool mIsUnitUpdateTrigger = false;
  CommonLang::Ref<CommonLang::Object> mTag;
  int64_t launch_time;
  int32_t launch_count = 0;
};

// Made with its unit; hands the unit's own damage, attack and update
// events to the unit's trigger passes.
class InstanceUnit::UnitTriggerHelper : public CommonLang::Object {
 public:
  // Subscribes to `unit`'s OnDamage, OnAttack and OnUpdate.
  explicit UnitTriggerHelper(InstanceUnit& unit);
  UnitTriggerHelper(const UnitTriggerHelper&) = delete;
  UnitTriggerHelper& operator=(const UnitTriggerHelper&) = delete;

  void onUnitDamage(InstanceUnit& unit, InstanceUnit* attacker, int64_t hp,
                    Formula::AttackSource* source);
  void onUnitAttack(InstanceUnit& unit, InstanceUnit* target, int64_t hp,
                    Formula::AttackSource* source);
  // The unit itself is the target.
  void onUnitUpdate(InstanceUnit& unit);

  InstanceUnit* const unit;
};

}  // namespace CommonAI::Zone::Instance
