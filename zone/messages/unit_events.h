#pragma once

// A unit's events about itself: which of its fields changed, which skill it
// chants or launches and how the actions are timed, which effect or action
// it shows, and when it is hit, damaged, jumps, dies and comes back.
//
// Every body starts with the unit's id as VU32. Flag bytes say which of the
// optional fields follow; the fields come in a fixed order that is not
// always the order of the bits. Template records travel as their serial
// numbers: BeforeWrite copies them, EndRead resolves them in the receiver's
// catalogue (null for an unknown number).
//
// Plain values, not synchronised: one thread at a time.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/array.h"
#include "base/lang/list.h"
#include "base/lang/str.h"
#include "base/math/bit_set.h"
#include "base/math/vector2.h"
#include "zone/messages/message_bases.h"

namespace CommonAI::Zone {

class AttackProp;
class LaunchEffect;
class SkillTemplate;

using CommonLang::Array;
using CommonLang::BitSet8;
using CommonLang::List;

// Current values of the fields marked in `mask`. A unit ORs the bit of each
// field that changes into one pending event, fills the marked values once
// per update and queues it; snapshots for the network mark everything.
class UnitFieldChangedEvent : public ObjectEvent {
  CL_REFLECT(UnitFieldChangedEvent)
  static constexpr uint32_t MASK_HP = 0x0001;
  static constexpr uint32_t MASK_MP = 0x0002;
  static constexpr uint32_t MASK_MAX_HP = 0x0004;
  static constexpr uint32_t MASK_MAX_MP = 0x0008;
  static constexpr uint32_t MASK_SPEED = 0x0010;
  static constexpr uint32_t MASK_SP = 0x0020;
  static constexpr uint32_t MASK_MAX_SP = 0x0040;
  static constexpr uint32_t MASK_FCR = 0x0080;
  static constexpr uint32_t MASK_MONEY = 0x0100;
  static constexpr uint32_t MASK_LEVEL = 0x0200;
  static constexpr uint32_t MASK_DUMMY_0 = 0x0400;
  static constexpr uint32_t MASK_DUMMY_1 = 0x0800;
  static constexpr uint32_t MASK_DUMMY_2 = 0x1000;
  static constexpr uint32_t MASK_DUMMY_3 = 0x2000;
  static constexpr uint32_t MASK_DUMMY_4 = 0x4000;
  static constexpr uint32_t MASK_DUMMY_5 = 0x8000;
  static constexpr uint32_t MASK_ALL = 0xFFFF;

  UnitFieldChangedEvent() = default;
  // Keeps only the low 16 bits of `mask`.
  UnitFieldChangedEvent(uint32_t unit_id, uint32_t mask);

  uint32_t mask = 0;
  int64_t currentHP = 0;
  int32_t currentMP = 0;
  int64_t maxHP = 0;
  int32_t maxMP = 0;
  float currentSpeed = 0;
  int32_t currentSP = 0;
  int32_t maxSP = 0;
  float currentFCR = 0;
  int32_t currentMoney = 0;
  int32_t level = 0;
  int32_t dummy_0 = 0;
  int32_t dummy_1 = 0;
  int32_t dummy_2 = 0;
  int32_t dummy_3 = 0;
  int32_t dummy_4 = 0;
  int32_t dummy_5 = 0;

  // The marked fields follow the mask in a fixed order (SP before speed);
  // bits above 0x8000 carry nothing.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class UnitChantSkillEvent : public ObjectEvent {
  CL_REFLECT(UnitChantSkillEvent)
  UnitChantSkillEvent() = default;
  // Takes the template's id and ChantTimeMS.
  UnitChantSkillEvent(uint32_t unit_id, const SkillTemplate& sk);

  int32_t skill_id = 0;
  int32_t chant_ms = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// A skill launch. The action times travel only when they differ from the
// skill template's (bit 3, decided by BeforeWrite); a reader that finds
// none takes them from its own copy of the template.
class UnitLaunchSkillEvent : public ObjectEvent {
  CL_REFLECT(UnitLaunchSkillEvent)
  UnitLaunchSkillEvent() = default;
  // Sets every flag but bit 3 from the arguments and the template, and
  // takes the action times from the template (for a single-action skill,
  // the time of action `actionIndex`). Throws ArgumentOutOfRangeException
  // when a single-action template has no action of that index.
  UnitLaunchSkillEvent(uint32_t unit_id, const SkillTemplate& sk, uint8_t actionIndex,
                       float actionSpeed, int32_t totalCDTimeMS, bool isAutoFaceToTarget,
                       Ref<CommonLang::Vector::Vector2> spellTargetPos, uint32_t targetObjectID);

  int32_t skill_id() const { return mSkillID; }
  void skill_id(int32_t value) { mSkillID = value; }
  uint8_t action_index() const { return mActionIndex; }
  void action_index(uint8_t value) { mActionIndex = value; }
  const Ref<Array<int32_t>>& action_time_array() const { return mActionTimeArray; }
  void action_time_array(Ref<Array<int32_t>> value) { mActionTimeArray = std::move(value); }
  int32_t TotalCDTimeMS() const { return mTotalCDTimeMS; }
  void TotalCDTimeMS(int32_t value) { mTotalCDTimeMS = value; }
  float action_speed() const { return mActionSpeed; }
  void action_speed(float value) { mActionSpeed = value; }
  const Ref<CommonLang::Vector::Vector2>& spell_target_pos() const { return mSpellTargetPos; }
  void spell_target_pos(Ref<CommonLang::Vector::Vector2> value) {
    mSpellTargetPos = std::move(value);
  }
  uint32_t target_object_id() const { return mTargetObjectID; }
  void target_object_id(uint32_t value) { mTargetObjectID = value; }
  BitSet8 bitMask() const { return mBitMask; }
  void bitMask(BitSet8 value) { mBitMask = value; }

  // The sum of the action times; 0 without them.
  int32_t TotalActionTimeMS() const;

  bool IsSingleAction() const { return mBitMask.Get(0); }
  void IsSingleAction(bool value) { mBitMask.Set(0, value); }
  bool IsActionSpeedUP() const { return mBitMask.Get(2); }
  void IsActionSpeedUP(bool value) { mBitMask.Set(2, value); }
  bool IsActionTimeChanged() const { return mBitMask.Get(3); }
  void IsActionTimeChanged(bool value) { mBitMask.Set(3, value); }
  bool IsAutoFocusNearTarget() const { return mBitMask.Get(4); }
  void IsAutoFocusNearTarget(bool value) { mBitMask.Set(4, value); }
  bool IsSpellTargetPos() const { return mBitMask.Get(5); }
  void IsSpellTargetPos(bool value) { mBitMask.Set(5, value); }
  bool IsTargetObject() const { return mBitMask.Get(6); }
  void IsTargetObject(bool value) { mBitMask.Set(6, value); }
  bool IsChangeTotalCDTime() const { return mBitMask.Get(7); }
  void IsChangeTotalCDTime(bool value) { mBitMask.Set(7, value); }

  // Sets bit 3 iff the action times differ from those of the skill of
  // `skill_id` in `templates`. Throws KeyNotFoundException when the
  // catalogue has no such skill.
  void BeforeWrite(TemplateManager& templates) override;
  // Throws InvalidOperationException when a flagged value is missing
  // (bit 5 without a position, bits 0 and 3 without a time).
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
  // "LaunchSkill: {skill id}@{action index}".
  Str ToString() const override;

 private:
  int32_t mSkillID = 0;
  uint8_t mActionIndex = 0;
  Ref<Array<int32_t>> mActionTimeArray;
  int32_t mTotalCDTimeMS = 0;
  float mActionSpeed = 1;
  Ref<CommonLang::Vector::Vector2> mSpellTargetPos;
  uint32_t mTargetObjectID = 0;
  BitSet8 mBitMask;
};

// An effect shown on the unit. `skillId` stays in the process.
class UnitEffectEvent : public ObjectEvent {
  CL_REFLECT(UnitEffectEvent)
  UnitEffectEvent() = default;
  UnitEffectEvent(uint32_t unit_id, Ref<LaunchEffect> effect);
  UnitEffectEvent(uint32_t unit_id, Ref<LaunchEffect> effect, int32_t skillId);

  // Shared catalogue record, not owned by the event.
  Ref<LaunchEffect> effect;
  uint32_t effect_sn = 0;
  // The unit the effect aims at; 0 for none.
  uint32_t targetId = 0;
  int32_t skillId = 0;

  // Copies the effect's serial when there is an effect.
  void BeforeWrite(TemplateManager& templates) override;
  void EndRead(TemplateManager& templates) override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class UnitDoActionEvent : public ObjectEvent {
  CL_REFLECT(UnitDoActionEvent)
  UnitDoActionEvent() = default;
  UnitDoActionEvent(uint32_t unit_id, Str actionName);

  Str ActionName;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// A hit. The effect and the attack travel only under their flag bits; the
// setters effect() and SourceAttack() keep bits and records together.
// `targeteffects` stays in the process.
class UnitHitEvent : public ObjectEvent {
  CL_REFLECT(UnitHitEvent)
  UnitHitEvent() = default;
  explicit UnitHitEvent(uint32_t unit_id);

  uint32_t senderId = 0;
  // HP taken away; negative for healing.
  int64_t hp = 0;
  // Chosen by the battle rules; the engine only carries it.
  uint8_t client_state = 0;
  uint8_t bitMask = 0;
  Ref<LaunchEffect> biteffect;
  uint32_t biteffect_sn = 0;
  Ref<AttackProp> sourceAttack;
  uint32_t sourceAttack_sn = 0;
  Ref<List<Ref<LaunchEffect>>> targeteffects;

  bool isDead() const { return (bitMask & 0x01) != 0; }
  void isDead(bool value) { SetBit(0, value); }
  bool isCritical() const { return (bitMask & 0x04) != 0; }
  void isCritical(bool value) { SetBit(2, value); }
  bool HasEffect() const { return (bitMask & 0x08) != 0; }
  void HasEffect(bool value) { SetBit(3, value); }
  bool HasSourceAttack() const { return (bitMask & 0x40) != 0; }
  void HasSourceAttack(bool value) { SetBit(6, value); }

  const Ref<LaunchEffect>& effect() const { return biteffect; }
  // Also sets HasEffect iff `value` is present.
  void effect(Ref<LaunchEffect> value);
  const Ref<AttackProp>& SourceAttack() const { return sourceAttack; }
  // Also sets HasSourceAttack iff `value` is present.
  void SourceAttack(Ref<AttackProp> value);
  const Ref<List<Ref<LaunchEffect>>>& TargetEffects() const { return targeteffects; }
  // Stores a new list of clones of the given effects; none stays none.
  void TargetEffects(const Ref<List<Ref<LaunchEffect>>>& value);

  // Throws InvalidOperationException when bit 3 or 6 is set without its
  // record.
  void BeforeWrite(TemplateManager& templates) override;
  void EndRead(TemplateManager& templates) override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;

 private:
  void SetBit(int i, bool value) {
    const auto bit = static_cast<uint8_t>(1u << i);
    bitMask = static_cast<uint8_t>(value ? (bitMask | bit) : (bitMask & ~bit));
  }
};

class UnitDeadEvent : public ObjectEvent {
  CL_REFLECT(UnitDeadEvent)
  UnitDeadEvent() = default;
  UnitDeadEvent(uint32_t unit_id, uint32_t attacker_id, bool crushed, int32_t rebirthTimeMS);

  bool Crushed = false;
  uint32_t attacker_id = 0;
  int32_t RebirthTimeMS = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class UnitRebirthEvent : public ObjectEvent {
  CL_REFLECT(UnitRebirthEvent)
  UnitRebirthEvent() = default;
  explicit UnitRebirthEvent(uint32_t unit_id) : ObjectEvent(unit_id) {}
};

// A unit thrown back, into the air or knocked down by an attack. Only the
// flagged times and heights travel; `DamageActionName` stays in the
// process.
class UnitDamageEvent : public ObjectEvent {
  CL_REFLECT(UnitDamageEvent)
  UnitDamageEvent() = default;
  // Sets each flag from its value (bit 3 from `knockDown`) and copies the
  // attack's DamageActionName (none without an attack).
  UnitDamageEvent(uint32_t unit_id, int32_t damageTimeMS, int32_t moveTimeMS, float zspeed,
                  float zgravity, float zlimit, bool knockDown, Ref<AttackProp> source);

  // Shared catalogue record, not owned by the event.
  Ref<AttackProp> Source;
  uint32_t source_sn = 0;
  Str DamageActionName;
  BitSet8 mask;
  int32_t DamageTimeMS = 0;
  int32_t MoveTimeMS = 0;
  float ZSpeedSEC = 0;
  float ZLimit = 0;
  float ZGravity = 0;

  bool HasDamageTime() const { return mask.Get(0); }
  void HasDamageTime(bool value) { mask.Set(0, value); }
  bool HasFly() const { return mask.Get(1); }
  void HasFly(bool value) { mask.Set(1, value); }
  bool HasZLimit() const { return mask.Get(2); }
  void HasZLimit(bool value) { mask.Set(2, value); }
  bool HasKnockDown() const { return mask.Get(3); }
  void HasKnockDown(bool value) { mask.Set(3, value); }
  bool HasZGravity() const { return mask.Get(4); }
  void HasZGravity(bool value) { mask.Set(4, value); }
  bool HasMoveTime() const { return mask.Get(5); }
  void HasMoveTime(bool value) { mask.Set(5, value); }

  int32_t TotalTimeMS() const;
  // True iff there is a Source whose DamageActionName is not empty.
  bool HasDamageAction() const;

  void BeforeWrite(TemplateManager& templates) override;
  // Resolves the attack when `source_sn` is not 0.
  void EndRead(TemplateManager& templates) override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class UnitSkillActionChangeEvent : public ObjectEvent {
  CL_REFLECT(UnitSkillActionChangeEvent)
  UnitSkillActionChangeEvent() = default;
  UnitSkillActionChangeEvent(uint32_t unit_id, uint8_t index)
      : ObjectEvent(unit_id), ActionIndex(index) {}

  uint8_t ActionIndex = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class UnitJumpEvent : public ObjectEvent {
  CL_REFLECT(UnitJumpEvent)
  UnitJumpEvent() = default;
  // Note the argument order: speed, gravity, limit (the wire has speed,
  // limit, gravity).
  UnitJumpEvent(uint32_t unit_id, float zspeed, float zgravity, float zlimit)
      : ObjectEvent(unit_id), ZSpeed(zspeed), ZLimit(zlimit), ZGravity(zgravity) {}

  float ZSpeed = 0;
  float ZLimit = 0;
  float ZGravity = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone
