/*
 * Builds templates through chained calls that write straight into one object, created by the
 * shared base when the builder is constructed. Setters return the builder; those for single fields
 * overwrite, so the last call wins, while those for lists append in call order. A nested builder
 * hands over its object and not a copy, so changing it later also changes the template that took
 * it in. References to other templates are stored as plain ids, and nothing here checks that such
 * a template exists.
 */
#pragma once

// Fluent builders of the templates tests make: units, skills with their
// actions and key frames, buffs, items, unit triggers and unit event
// templates. Each builder starts from the template's own defaults, sets
// only what a test names, and hands out the template it built (the same
// object each time, so build it once per template). With() reaches any
// field the setters leave out.
//
//   Ref<UnitInfo> info = UnitBuilder(10).HP(500).Speed(3).Body(2).Skill(7).Build();
//   Ref<SkillTemplate> skill =
//       SkillBuilder(7).Action(ActionBuilder(400).Frame(KeyFrameBuilder(100).Attack(30))).Build();

#include <cstdint>
#include <functional>
#include <utility>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/data/attack_prop.h"
#include "zone/data/buff_template.h"
#include "zone/data/item_template.h"
#include "zone/data/launch_spell.h"
#include "zone/data/skill_records.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_records.h"
#include "zone/data/trigger_events.h"
#include "zone/data/unit_action_data.h"
#include "zone/data/unit_event.h"
#include "zone/data/unit_event_template.h"
#include "zone/data/unit_info.h"
#include "zone/data/unit_trigger_template.h"

namespace CommonAI::Zone::testing {

// A builder of a template of type T.
template <class T, class Self>
class TemplateBuilder {
 public:
  // Applies `edit` to the template, for fields without a setter.
  Self& With(const std::function<void(T&)>& edit) {
    // Runs at once, so a later setter for the same field overrides the edit. An empty function
    // throws std::bad_function_call.
    edit(*mData);
    return self();
  }
  // Returns a reference to the builder's own member. With a temporary builder, copy it into a Ref
  // within the same statement, because the member dies with the builder.
  const CommonLang::Ref<T>& Build() const { return mData; }
  // Lets a builder stand where a Ref is expected, so a call can take UnitBuilder(1).HP(100)
  // without Build(). This form returns a Ref by value, which may outlive the builder.
  operator CommonLang::Ref<T>() const { return mData; }  // NOLINT: reads as the template

 protected:
  TemplateBuilder() : mData(CommonLang::New<T>()) {}
  // The cast is valid only if Self is the very class that derives from this base, as in
  // UnitBuilder : TemplateBuilder<UnitInfo, UnitBuilder>. Nothing checks this at run time, so a
  // wrong name copied into a new builder is undefined behaviour.
  Self& self() { return static_cast<Self&>(*this); }
  CommonLang::Ref<T> mData;
};

// An attack record with the hit points it takes.
inline CommonLang::Ref<AttackProp> AttackOf(int32_t attack) {
  // A new record for each call, so two frames with the same attack value can be edited separately.
  auto a = CommonLang::New<AttackProp>();
  a->Attack = attack;
  return a;
}

class UnitBuilder : public TemplateBuilder<UnitInfo, UnitBuilder> {
 public:
  explicit UnitBuilder(int32_t id = 0) { mData->ID = id; }
  UnitBuilder& Type(UnitInfo::UnitType t) { mData->UType = t; return *this; }
  UnitBuilder& Name(const Str& name) { mData->Name = name; return *this; }
  UnitBuilder& HP(int32_t hp) { mData->HealthPoint = hp; return *this; }
  UnitBuilder& MP(int32_t mp) { mData->ManaPoint = mp; return *this; }
  UnitBuilder& SP(int32_t sp) { mData->StaminaPoint = sp; return *this; }
  UnitBuilder& Speed(float moveSpeedSEC) { mData->MoveSpeedSEC = moveSpeedSEC; return *this; }
  UnitBuilder& Guard(float range) { mData->GuardRange = range; return *this; }
  // Body (block) size and hit size; a hit size below 0 takes the body size.
  UnitBuilder& Body(float size, float hitSize = -1) {
    mData->BodySize = size;
    // The default of -1 means no hit size was given: Body(2) sets both sizes to 2 and Body(2, 3)
    // sets 2 and 3. Zero counts as a given size, so Body(2, 0) keeps a hit size of 0.
    mData->BodyHitSize = hitSize < 0 ? size : hitSize;
    return *this;
  }
  UnitBuilder& Height(float bodyHeight) { mData->BodyHeight = bodyHeight; return *this; }
  UnitBuilder& Weight(int32_t weight) { mData->Weight = weight; return *this; }
  UnitBuilder& SpawnTime(int32_t ms) { mData->SpawnTimeMS = ms; return *this; }
  UnitBuilder& DeadTime(int32_t ms) { mData->DeadTimeMS = ms; return *this; }
  UnitBuilder& RebirthTime(int32_t ms) { mData->RebirthTimeMS = ms; return *this; }
  UnitBuilder& LifeTime(int32_t ms) { mData->LifeTimeMS = ms; return *this; }
  UnitBuilder& DamageTime(int32_t ms) { mData->DamageTimeMS = ms; return *this; }
  UnitBuilder& Moveable(bool value) { mData->IsMoveable = value; return *this; }
  UnitBuilder& Turnable(bool value) { mData->IsTurnable = value; return *this; }
  UnitBuilder& CanBeTarget(bool value) { mData->IsCanBeTarget = value; return *this; }
  UnitBuilder& DropMoney(int32_t money) { mData->DropMoney = money; return *this; }
  // Fills the single base skill field and leaves the Skills list alone; Skill() below does the
  // reverse.
  UnitBuilder& BaseSkill(int32_t skillID) { mData->BaseSkillID = CommonLang::New<LaunchSkill>(skillID); return *this; }
  UnitBuilder& Skill(int32_t skillID, bool autoLaunch = true) {
    auto s = CommonLang::New<LaunchSkill>(skillID);
    // Written on every entry, so the outcome follows this method's default of true whatever
    // LaunchSkill starts with.
    s->AutoLaunch = autoLaunch;
    // No check for duplicates: calling Skill(7) twice adds two entries.
    mData->Skills->Add(s);
    return *this;
  }
  UnitBuilder& Trigger(int32_t triggerTemplateID) {
    mData->Triggers->Add(CommonLang::New<LaunchTrigger>(triggerTemplateID));
    return *this;
  }
  // Events takes the bare id, unlike the skill and trigger lists, whose ids are wrapped in launch
  // records.
  UnitBuilder& Event(int32_t unitEventTemplateID) { mData->Events->Add(unitEventTemplateID); return *this; }
};

// A key frame of a unit action.
class KeyFrameBuilder : public TemplateBuilder<UnitActionData::KeyFrame, KeyFrameBuilder> {
 public:
  explicit KeyFrameBuilder(int32_t frameMS) { mData->FrameMS = frameMS; }
  KeyFrameBuilder& Attack(int32_t attack) { mData->Attack = AttackOf(attack); return *this; }
  // Takes a finished record, for attacks that need more than the hit points. A caller that keeps
  // its own Ref shares the record with the frame.
  KeyFrameBuilder& Attack(CommonLang::Ref<AttackProp> attack) { mData->Attack = std::move(attack); return *this; }
  KeyFrameBuilder& Spell(int32_t spellID) {
    auto s = CommonLang::New<LaunchSpell>();
    s->SpellID = spellID;
    mData->Spell = s;
    return *this;
  }
  KeyFrameBuilder& SelfBuff(int32_t buffID) { mData->SelfBuff = CommonLang::New<LaunchBuff>(buffID); return *this; }
};

// One action of a skill's action queue.
class ActionBuilder : public TemplateBuilder<UnitActionData, ActionBuilder> {
 public:
  explicit ActionBuilder(int32_t totalTimeMS) { mData->TotalTimeMS = totalTimeMS; }
  ActionBuilder& Name(const Str& name) { mData->ActionName = name; return *this; }
  // Frames stay in the order of the calls; nothing here sorts them by FrameMS. Passing the same
  // builder twice adds one frame object twice.
  ActionBuilder& Frame(const KeyFrameBuilder& frame) { mData->KeyFrames->Add(frame.Build()); return *this; }
  ActionBuilder& Cancelable(bool value) { mData->IsCancelable = value; return *this; }
  ActionBuilder& BodyHit(int32_t attack, float size) {
    // Replaces the whole attack record, so edits made earlier to the old one through With() are
    // lost.
    mData->BodyHit = AttackOf(attack);
    mData->BodyHitSize = size;
    return *this;
  }
};

class SkillBuilder : public TemplateBuilder<SkillTemplate, SkillBuilder> {
 public:
  explicit SkillBuilder(int32_t id) { mData->ID = id; }
  SkillBuilder& Name(const Str& name) { mData->Name = name; return *this; }
  SkillBuilder& CoolDown(int32_t ms) { mData->CoolDownMS = ms; return *this; }
  SkillBuilder& Range(float attackRange) { mData->AttackRange = attackRange; return *this; }
  SkillBuilder& Target(SkillTemplate::CastTarget target) { mData->ExpectTarget = target; return *this; }
  // Queue order is call order: an action of 400 ms followed by one of 200 ms stays that way round.
  SkillBuilder& Action(const ActionBuilder& action) { mData->ActionQueue->Add(action.Build()); return *this; }
};

class BuffBuilder : public TemplateBuilder<BuffTemplate, BuffBuilder> {
 public:
  explicit BuffBuilder(int32_t id) { mData->ID = id; }
  BuffBuilder& Name(const Str& name) { mData->Name = name; return *this; }
  BuffBuilder& LifeTime(int32_t ms) { mData->LifeTimeMS = ms; return *this; }
  BuffBuilder& HitInterval(int32_t ms) { mData->HitIntervalMS = ms; return *this; }
  // This flag and those below default to true, so Harmful() switches it on and Harmful(false)
  // overrides a template default.
  BuffBuilder& Harmful(bool value = true) { mData->IsHarmful = value; return *this; }
  BuffBuilder& Invisible(bool value = true) { mData->IsInvisible = value; return *this; }
  BuffBuilder& Invincible(bool value = true) { mData->IsInvincible = value; return *this; }
  BuffBuilder& Silent(bool value = true) { mData->IsSilent = value; return *this; }
  BuffBuilder& Stun(bool value = true) { mData->MakeStun = value; return *this; }
  BuffBuilder& NoneBlock(bool value = true) { mData->IsNoneBlock = value; return *this; }
  // A key frame at `frameMS` that hits the bearer for `attack`.
  BuffBuilder& Frame(int32_t frameMS, int32_t attack) {
    // Each call makes its own frame and attack record, so Frame(100, 30) and Frame(200, 30) leave
    // two independent hits.
    auto k = CommonLang::New<BuffTemplate::KeyFrame>();
    k->FrameMS = frameMS;
    k->Attack = AttackOf(attack);
    mData->KeyFrames->Add(k);
    return *this;
  }
};

class ItemBuilder : public TemplateBuilder<ItemTemplate, ItemBuilder> {
 public:
  explicit ItemBuilder(int32_t id) { mData->ID = id; }
  ItemBuilder& Name(const Str& name) { mData->Name = name; return *this; }
  // Picked by an explicit pick of `pickTimeMS`.
  ItemBuilder& Pickable(int32_t pickTimeMS) {
    // Set together with the time, so Pickable(0) still marks the item as pickable.
    mData->Pickable = true;
    mData->PickTimeMS = pickTimeMS;
    return *this;
  }
  ItemBuilder& RemoveOnFinishPick(bool value) { mData->RemoveOnFinishPick = value; return *this; }
  ItemBuilder& GotCoolDown(int32_t ms) { mData->GotCoolDownTimeMS = ms; return *this; }
  ItemBuilder& DropForAll(bool value = true) { mData->DropForAll = value; return *this; }
  ItemBuilder& PlayerOnly(bool value) { mData->PlayerOnly = value; return *this; }
  ItemBuilder& GotOnUse(bool value) { mData->GotOnUse = value; return *this; }
  ItemBuilder& Body(float size) { mData->BodySize = size; return *this; }
  ItemBuilder& UseCoolDown(int32_t ms) { mData->UseCoolDownTimeMS = ms; return *this; }
  ItemBuilder& Money(int32_t min, int32_t max) {
    // Both bounds are stored as given, without swapping or checking, so pass the smaller one
    // first.
    mData->DropMoneyMin = min;
    mData->DropMoneyMax = max;
    return *this;
  }
};

class TriggerBuilder : public TemplateBuilder<UnitTriggerTemplate, TriggerBuilder> {
 public:
  explicit TriggerBuilder(int32_t id) { mData->ID = id; }
  TriggerBuilder& Name(const Str& name) { mData->Name = name; return *this; }
  TriggerBuilder& CoolDown(int32_t ms) { mData->CoolDownTimeMS = ms; return *this; }
  TriggerBuilder& LaunchCount(int32_t count) { mData->CanLanuchCount = count; return *this; }
  TriggerBuilder& Condition(CommonLang::Formula::TriggerCondition c) { mData->TriggerCondition = c; return *this; }
  // Appends, so several calls collect several events. The Ref is moved into the list, but a caller
  // that passed a copy still shares the event object.
  TriggerBuilder& When(CommonLang::Ref<BaseTriggerEvent> e) { mData->Triggers->Add(std::move(e)); return *this; }
  // DoSkill and DoBuff fill separate fields, so one trigger can carry both.
  TriggerBuilder& DoSkill(int32_t skillID) { mData->DoSkill = CommonLang::New<LaunchSkill>(skillID); return *this; }
  TriggerBuilder& DoBuff(int32_t buffID) { mData->DoBuff = CommonLang::New<LaunchBuff>(buffID); return *this; }
};

class UnitEventBuilder : public TemplateBuilder<UnitEventTemplate, UnitEventBuilder> {
 public:
  explicit UnitEventBuilder(int32_t id) { mData->ID = id; }
  UnitEventBuilder& Name(const Str& name) { mData->Name = name; return *this; }
  // Adds a script named `name` (the new-script defaults otherwise).
  UnitEventBuilder& Script(const Str& name, bool active = true) {
    // Only the name and the active flag are changed. Unlike EmptyScript, this does not clear the
    // trigger, condition and action lists, so whatever a new UnitEvent puts there remains.
    auto e = CommonLang::New<UnitEvent>();
    e->Name = name;
    e->Active = active;
    // Stores the script object itself, whereas UnitBuilder::Event takes the id of a whole event
    // template.
    mData->Events->Add(e);
    return *this;
  }
};

}  // namespace CommonAI::Zone::testing
