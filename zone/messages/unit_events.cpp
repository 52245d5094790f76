/*
 * Turns unit events into stream bytes and back. Each writer here starts with object_id; events
 * with optional parts then send a mask, and the reader takes only the parts whose bits are set.
 * Effects and attacks are not written whole: BeforeWrite stores their serial numbers, the stream
 * carries those, and EndRead looks the objects up again in the TemplateManager. A launched skill
 * is likewise compared with its template in BeforeWrite so that only differing action times are
 * sent. The sending order is therefore BeforeWrite, then WriteExternal, and the receiving order
 * ReadExternal, then EndRead.
 */
#include "zone/messages/unit_events.h"

#include "base/binding/message_type_attribute.h"
#include "base/lang/composite_format.h"
#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "zone/data/attack_prop.h"
#include "zone/data/launch_effect.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_action_data.h"

namespace CommonAI::Zone {

using CommonLang::MessageTypeAttribute;
using CommonLang::New;
using CommonLang::Vector::Vector2;

CL_TYPE(UnitFieldChangedEvent, "CommonAI.Zone.UnitFieldChangedEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0x8100);
  // This order serves the description only; the stream has its own order, set in WriteExternal.
  CL_FIELDS(t, mask, currentHP, currentMP, maxHP, maxMP, currentSpeed, currentSP, maxSP, currentFCR,
            currentMoney, level, dummy_0, dummy_1, dummy_2, dummy_3, dummy_4, dummy_5);
}

CL_TYPE(UnitChantSkillEvent, "CommonAI.Zone.UnitChantSkillEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0x810A);
  CL_FIELDS(t, skill_id, chant_ms);
}

CL_TYPE(UnitLaunchSkillEvent, "CommonAI.Zone.UnitLaunchSkillEvent", ObjectEvent) {
  using E = UnitLaunchSkillEvent;
  t.Attr<MessageTypeAttribute>(0x810B);
  t.Property("skill_id", &E::skill_id, &E::skill_id);
  t.Property("action_index", &E::action_index, &E::action_index);
  t.Property("action_time_array", &E::action_time_array, &E::action_time_array);
  t.Property("TotalCDTimeMS", &E::TotalCDTimeMS, &E::TotalCDTimeMS);
  t.Property("action_speed", &E::action_speed, &E::action_speed);
  t.Property("spell_target_pos", &E::spell_target_pos, &E::spell_target_pos);
  t.Property("target_object_id", &E::target_object_id, &E::target_object_id);
  // Described as a plain byte, so the accessors convert: the getter takes the raw mask out of the
  // BitSet8 and the setter builds a new one.
  t.PropertyFn<uint8_t>(
      "bitMask", [](const E& e) { return e.bitMask().Mask(); },
      [](E& e, uint8_t v) { e.bitMask(BitSet8(v)); });
  // Has a getter only, as the total is computed from the action times.
  t.Property("TotalActionTimeMS", &E::TotalActionTimeMS);
  t.Property("IsSingleAction", &E::IsSingleAction, &E::IsSingleAction);
  t.Property("IsActionSpeedUP", &E::IsActionSpeedUP, &E::IsActionSpeedUP);
  t.Property("IsActionTimeChanged", &E::IsActionTimeChanged, &E::IsActionTimeChanged);
  t.Property("IsAutoFocusNearTarget", &E::IsAutoFocusNearTarget, &E::IsAutoFocusNearTarget);
  t.Property("IsSpellTargetPos", &E::IsSpellTargetPos, &E::IsSpellTargetPos);
  t.Property("IsTargetObject", &E::IsTargetObject, &E::IsTargetObject);
  t.Property("IsChangeTotalCDTime", &E::IsChangeTotalCDTime, &E::IsChangeTotalCDTime);
}

CL_TYPE(UnitEffectEvent, "CommonAI.Zone.UnitEffectEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0x810D);
  CL_FIELDS(t, effect, effect_sn, targetId, skillId);
}

CL_TYPE(UnitDoActionEvent, "CommonAI.Zone.UnitDoActionEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0x810E);
  CL_FIELDS(t, ActionName);
}

CL_TYPE(UnitHitEvent, "CommonAI.Zone.UnitHitEvent", ObjectEvent) {
  using E = UnitHitEvent;
  t.Attr<MessageTypeAttribute>(0x810F);
  CL_FIELDS(t, senderId, hp, client_state, bitMask, biteffect, biteffect_sn, sourceAttack,
            sourceAttack_sn, targeteffects);
  // These accessors sit beside the raw fields above and do more than they do: setting effect also
  // updates HasEffect, while setting biteffect leaves the bit alone.
  t.Property("isDead", &E::isDead, &E::isDead);
  t.Property("isCritical", &E::isCritical, &E::isCritical);
  t.Property("HasEffect", &E::HasEffect, &E::HasEffect);
  t.Property("HasSourceAttack", &E::HasSourceAttack, &E::HasSourceAttack);
  t.Property("effect", &E::effect, &E::effect);
  t.Property("SourceAttack", &E::SourceAttack, &E::SourceAttack);
  t.Property("TargetEffects", &E::TargetEffects, &E::TargetEffects);
}

CL_TYPE(UnitDeadEvent, "CommonAI.Zone.UnitDeadEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0x8111);
  CL_FIELDS(t, Crushed, attacker_id, RebirthTimeMS);
}

CL_TYPE(UnitRebirthEvent, "CommonAI.Zone.UnitRebirthEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0x8117);
}

CL_TYPE(UnitDamageEvent, "CommonAI.Zone.UnitDamageEvent", ObjectEvent) {
  using E = UnitDamageEvent;
  t.Attr<MessageTypeAttribute>(0x8119);
  CL_FIELDS(t, Source, source_sn, DamageActionName);
  // The flag word is described by its byte.
  t.PropertyFn<uint8_t>(
      "mask", [](const E& e) { return e.mask.Mask(); }, [](E& e, uint8_t v) { e.mask.SetMask(v); });
  CL_FIELDS(t, DamageTimeMS, MoveTimeMS, ZSpeedSEC, ZLimit, ZGravity);
  t.Property("HasDamageTime", &E::HasDamageTime, &E::HasDamageTime);
  t.Property("HasFly", &E::HasFly, &E::HasFly);
  t.Property("HasZLimit", &E::HasZLimit, &E::HasZLimit);
  t.Property("HasKnockDown", &E::HasKnockDown, &E::HasKnockDown);
  t.Property("HasZGravity", &E::HasZGravity, &E::HasZGravity);
  t.Property("HasMoveTime", &E::HasMoveTime, &E::HasMoveTime);
  // TotalTimeMS and HasDamageAction are computed from other fields, so neither has a setter.
  t.Property("TotalTimeMS", &E::TotalTimeMS);
  t.Property("HasDamageAction", &E::HasDamageAction);
}

CL_TYPE(UnitSkillActionChangeEvent, "CommonAI.Zone.UnitSkillActionChangeEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0x811A);
  CL_FIELDS(t, ActionIndex);
}

CL_TYPE(UnitJumpEvent, "CommonAI.Zone.UnitJumpEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0x811E);
  CL_FIELDS(t, ZSpeed, ZLimit, ZGravity);
}

// ---- UnitFieldChangedEvent ----

UnitFieldChangedEvent::UnitFieldChangedEvent(uint32_t unit_id, uint32_t mask)
    : ObjectEvent(unit_id), mask(mask & MASK_ALL) {}

// Sends the id, the mask and then only the marked fields. With just MASK_HP and MASK_SPEED set, an
// S64 and an F32 follow the mask. A changed value whose bit is not set stays behind.
void UnitFieldChangedEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutVU32(mask);
  // Kept in this order for the peers' readers: SP fields before speed.
  if ((mask & MASK_HP) != 0) output.PutS64(currentHP);
  if ((mask & MASK_MP) != 0) output.PutS32(currentMP);
  // The HP values are 64-bit while the MP values are 32-bit, so the HP and MP lines cannot be
  // treated alike on either side.
  if ((mask & MASK_MAX_HP) != 0) output.PutS64(maxHP);
  if ((mask & MASK_MAX_MP) != 0) output.PutS32(maxMP);
  if ((mask & MASK_SP) != 0) output.PutS32(currentSP);
  if ((mask & MASK_MAX_SP) != 0) output.PutS32(maxSP);
  if ((mask & MASK_SPEED) != 0) output.PutF32(currentSpeed);
  if ((mask & MASK_FCR) != 0) output.PutF32(currentFCR);
  if ((mask & MASK_MONEY) != 0) output.PutS32(currentMoney);
  if ((mask & MASK_LEVEL) != 0) output.PutS32(level);
  if ((mask & MASK_DUMMY_0) != 0) output.PutS32(dummy_0);
  if ((mask & MASK_DUMMY_1) != 0) output.PutS32(dummy_1);
  if ((mask & MASK_DUMMY_2) != 0) output.PutS32(dummy_2);
  if ((mask & MASK_DUMMY_3) != 0) output.PutS32(dummy_3);
  if ((mask & MASK_DUMMY_4) != 0) output.PutS32(dummy_4);
  if ((mask & MASK_DUMMY_5) != 0) output.PutS32(dummy_5);
}

// Only fields marked in the incoming mask are overwritten, so one record can take partial updates
// in turn. If it holds currentHP 500 and maxHP 800 and an update brings only currentHP 450, maxHP
// stays 800. The mask itself is replaced, not merged, and afterwards tells what the last read
// brought.
void UnitFieldChangedEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  mask = input.GetVU32();
  if ((mask & MASK_HP) != 0) currentHP = input.GetS64();
  if ((mask & MASK_MP) != 0) currentMP = input.GetS32();
  if ((mask & MASK_MAX_HP) != 0) maxHP = input.GetS64();
  if ((mask & MASK_MAX_MP) != 0) maxMP = input.GetS32();
  if ((mask & MASK_SP) != 0) currentSP = input.GetS32();
  if ((mask & MASK_MAX_SP) != 0) maxSP = input.GetS32();
  if ((mask & MASK_SPEED) != 0) currentSpeed = input.GetF32();
  if ((mask & MASK_FCR) != 0) currentFCR = input.GetF32();
  if ((mask & MASK_MONEY) != 0) currentMoney = input.GetS32();
  if ((mask & MASK_LEVEL) != 0) level = input.GetS32();
  if ((mask & MASK_DUMMY_0) != 0) dummy_0 = input.GetS32();
  if ((mask & MASK_DUMMY_1) != 0) dummy_1 = input.GetS32();
  if ((mask & MASK_DUMMY_2) != 0) dummy_2 = input.GetS32();
  if ((mask & MASK_DUMMY_3) != 0) dummy_3 = input.GetS32();
  if ((mask & MASK_DUMMY_4) != 0) dummy_4 = input.GetS32();
  if ((mask & MASK_DUMMY_5) != 0) dummy_5 = input.GetS32();
}

// ---- UnitChantSkillEvent ----

UnitChantSkillEvent::UnitChantSkillEvent(uint32_t unit_id, const SkillTemplate& sk)
    : ObjectEvent(unit_id), skill_id(sk.ID), chant_ms(sk.ChantTimeMS) {}

void UnitChantSkillEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutS32(skill_id);
  // The chant time is sent along with the skill id, so a reader has it without looking up the
  // template.
  output.PutVS32(chant_ms);
}

void UnitChantSkillEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  skill_id = input.GetS32();
  chant_ms = input.GetVS32();
}

// ---- UnitLaunchSkillEvent ----

namespace {

// The time of action `index` of the skill's queue.
int32_t ActionTimeOf(const SkillTemplate& sk, int32_t index) {
  // Refuses a skill without a queue and an index past its end: a queue of three accepts 2 and
  // throws on 3.
  if (sk.ActionQueue == nullptr || index >= sk.ActionQueue->Count())
    throw CommonLang::ArgumentOutOfRangeException("index");
  const auto& action = (*sk.ActionQueue)[index];
  // A null entry in the queue counts as an action that takes no time.
  return action != nullptr ? action->TotalTimeMS : 0;
}

// The lengths are compared first, which keeps b[i] within range. Order counts as well: {300, 200}
// and {200, 300} are different.
bool SameTimes(const Array<int32_t>& a, const Array<int32_t>& b) {
  if (a.Length() != b.Length()) return false;
  for (int32_t i = 0; i < a.Length(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

UnitLaunchSkillEvent::UnitLaunchSkillEvent(uint32_t unit_id, const SkillTemplate& sk,
                                           uint8_t actionIndex, float actionSpeed,
                                           int32_t totalCDTimeMS, bool isAutoFaceToTarget,
                                           Ref<Vector2> spellTargetPos, uint32_t targetObjectID)
    : ObjectEvent(unit_id),
      mSkillID(sk.ID),
      mTotalCDTimeMS(totalCDTimeMS),
      mActionSpeed(actionSpeed),
      mSpellTargetPos(std::move(spellTargetPos)),
      mTargetObjectID(targetObjectID) {
  // The bits set here decide which optional fields WriteExternal sends. IsActionTimeChanged is not
  // among them, as it needs the comparison made in BeforeWrite.
  IsAutoFocusNearTarget(isAutoFaceToTarget);
  IsSingleAction(sk.IsSingleAction);
  // Compared exactly with 1 because that is the speed ReadExternal fills in when the bit is clear;
  // any other speed has to travel.
  IsActionSpeedUP(actionSpeed != 1);
  // An object id of 0 stands for no target.
  IsTargetObject(targetObjectID != 0);
  IsSpellTargetPos(mSpellTargetPos != nullptr);
  // The cooldown is sent only when it differs from the template's. With a CoolDownMS of 5000, a
  // total of 4000 travels and one of 5000 does not.
  IsChangeTotalCDTime(totalCDTimeMS != sk.CoolDownMS);
  // A single-action launch keeps the one chosen action and its time, so the array has length 1.
  // Otherwise the whole queue is played from index 0 and the array holds the time of each action.
  if (sk.IsSingleAction) {
    mActionIndex = actionIndex;
    mActionTimeArray = New<Array<int32_t>>(1);
    (*mActionTimeArray)[0] = ActionTimeOf(sk, actionIndex);
  } else {
    mActionIndex = 0;
    mActionTimeArray = sk.ActionQueueTimeArray();
  }
}

// Adds up the action times, so {300, 200, 500} gives 1000. A null array gives 0, which is also the
// answer after a read in which no times arrived and none were held before. WrapAdd keeps an
// overflowing sum defined by letting it wrap.
int32_t UnitLaunchSkillEvent::TotalActionTimeMS() const {
  if (mActionTimeArray == nullptr) return 0;
  int32_t total = 0;
  for (const int32_t t : *mActionTimeArray) total = CommonLang::WrapAdd(total, t);
  return total;
}

// Decides whether the action times must travel by comparing them with the template's. If the
// template has {300, 200} and the event {300, 150}, the bit is set and the times are sent; if they
// are equal, they are left out. An unknown skill throws, since there is nothing to compare with.
void UnitLaunchSkillEvent::BeforeWrite(TemplateManager& templates) {
  const Ref<SkillTemplate> sk = templates.getSkill(mSkillID);
  if (sk == nullptr)
    throw CommonLang::KeyNotFoundException(
        CommonLang::Format("UnitLaunchSkillEvent: no skill {0} in the templates", {mSkillID}));
  bool changed = false;
  // Without times there is nothing to send, so the bit is cleared whatever it was before.
  if (mActionTimeArray == nullptr) {
    changed = false;
  } else if (IsSingleAction()) {
    // The length test comes first so that element 0 is not read from an empty array. An empty
    // array counts as changed, which makes WriteExternal stop with its "action time is missing"
    // error.
    changed = mActionTimeArray->Length() == 0 ||
              (*mActionTimeArray)[0] != ActionTimeOf(*sk, mActionIndex);
  } else {
    changed = !SameTimes(*mActionTimeArray, *sk->ActionQueueTimeArray());
  }
  IsActionTimeChanged(changed);
}

void UnitLaunchSkillEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutS32(mSkillID);
  // The mask goes ahead of the optional fields because the reader needs it to know which of them
  // follow.
  mBitMask.WriteExternal(output);
  // For a whole queue the index is not sent; the constructor has set it to 0 in that case.
  if (IsSingleAction()) output.PutU8(mActionIndex);
  if (IsActionTimeChanged()) {
    if (IsSingleAction()) {
      // The bit can also be set through its accessor without any times being present, so this is
      // checked before element 0 is used.
      if (mActionTimeArray == nullptr || mActionTimeArray->Length() == 0)
        throw CommonLang::InvalidOperationException(
            "UnitLaunchSkillEvent: the action time is missing");
      // A single time goes without a count, as IsSingleAction already tells the reader to expect
      // exactly one. The queue form below carries its count.
      output.PutS32((*mActionTimeArray)[0]);
    } else {
      output.PutArray<int32_t>(mActionTimeArray, [&](int32_t v) { output.PutS32(v); });
    }
  }
  if (IsActionSpeedUP()) output.PutF32(mActionSpeed);
  if (IsChangeTotalCDTime()) output.PutVS32(mTotalCDTimeMS);
  // Fixed-width here, unlike object_id above, so the reader has to use GetU32 for this id and
  // GetVU32 for the other.
  if (IsTargetObject()) output.PutU32(mTargetObjectID);
  if (IsSpellTargetPos()) {
    if (mSpellTargetPos == nullptr)
      throw CommonLang::InvalidOperationException(
          "UnitLaunchSkillEvent: the spell target position is missing");
    output.PutF32(mSpellTargetPos->x);
    output.PutF32(mSpellTargetPos->y);
  }
}

void UnitLaunchSkillEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  mSkillID = input.GetS32();
  mBitMask.ReadExternal(input);
  if (IsSingleAction()) mActionIndex = input.GetU8();
  if (IsActionTimeChanged()) {
    if (IsSingleAction()) {
      // Rebuilds the one-element array that the single-action constructor path makes, so
      // TotalActionTimeMS works alike on both sides.
      mActionTimeArray = New<Array<int32_t>>(1);
      (*mActionTimeArray)[0] = input.GetS32();
    } else {
      mActionTimeArray = input.GetArray<int32_t>([&] { return input.GetS32(); });
    }
  }
  // A clear bit means normal speed, so the field is reset to 1. The other optional fields keep
  // what they held when their bits are clear.
  mActionSpeed = IsActionSpeedUP() ? input.GetF32() : 1.0f;
  if (IsChangeTotalCDTime()) mTotalCDTimeMS = input.GetVS32();
  if (IsTargetObject()) mTargetObjectID = input.GetU32();
  if (IsSpellTargetPos()) {
    // Read into locals because C++ does not fix the order in which function arguments are
    // evaluated; two GetF32 calls inside New could exchange x and y.
    const float x = input.GetF32();
    const float y = input.GetF32();
    mSpellTargetPos = New<Vector2>(x, y);
  }
}

// Skill 1001 at action 2 gives "LaunchSkill: 1001@2".
Str UnitLaunchSkillEvent::ToString() const {
  return CommonLang::Format("LaunchSkill: {0}@{1}", {mSkillID, mActionIndex});
}

// ---- UnitEffectEvent ----

UnitEffectEvent::UnitEffectEvent(uint32_t unit_id, Ref<LaunchEffect> effect)
    : ObjectEvent(unit_id), effect(std::move(effect)) {}

// The skill id given here is for use in this process only; WriteExternal does not send it.
UnitEffectEvent::UnitEffectEvent(uint32_t unit_id, Ref<LaunchEffect> effect, int32_t skillId)
    : ObjectEvent(unit_id), effect(std::move(effect)), skillId(skillId) {}

void UnitEffectEvent::BeforeWrite(TemplateManager&) {
  // A null effect leaves effect_sn unchanged, so a number set by other means is still sent.
  if (effect != nullptr) effect_sn = effect->SerialNumber();
}

void UnitEffectEvent::EndRead(TemplateManager& templates) {
  // Until this has run after a read, effect does not reflect the number received. The lookup
  // result replaces whatever effect held before.
  effect = templates.GetSnData<LaunchEffect>(effect_sn);
}

void UnitEffectEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutVU32(effect_sn);
  output.PutVU32(targetId);
}

void UnitEffectEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  effect_sn = input.GetVU32();
  targetId = input.GetVU32();
}

// ---- UnitDoActionEvent ----

UnitDoActionEvent::UnitDoActionEvent(uint32_t unit_id, Str actionName)
    : ObjectEvent(unit_id), ActionName(std::move(actionName)) {}

void UnitDoActionEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutUTF(ActionName);
}

void UnitDoActionEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  ActionName = input.GetUTF();
}

// ---- UnitHitEvent ----

UnitHitEvent::UnitHitEvent(uint32_t unit_id) : ObjectEvent(unit_id) {}

// Keeps the bit in step with the pointer; passing null clears both. Set the effect through here
// rather than through biteffect, or HasEffect has to be set separately.
void UnitHitEvent::effect(Ref<LaunchEffect> value) {
  biteffect = std::move(value);
  HasEffect(biteffect != nullptr);
}

void UnitHitEvent::SourceAttack(Ref<AttackProp> value) {
  sourceAttack = std::move(value);
  HasSourceAttack(sourceAttack != nullptr);
}

// The list does not travel: neither WriteExternal nor the serial numbers cover it, so a reader
// gets no target effects from the stream.
void UnitHitEvent::TargetEffects(const Ref<List<Ref<LaunchEffect>>>& value) {
  targeteffects = LaunchEffect::CloneList(value);
}

// Fills in the serial numbers that WriteExternal sends. The bits can be set without the objects,
// and the checks turn that into a clear error instead of a null dereference.
void UnitHitEvent::BeforeWrite(TemplateManager&) {
  if (HasEffect()) {
    if (biteffect == nullptr)
      throw CommonLang::InvalidOperationException("UnitHitEvent: HasEffect without an effect");
    biteffect_sn = biteffect->SerialNumber();
  }
  if (HasSourceAttack()) {
    if (sourceAttack == nullptr)
      throw CommonLang::InvalidOperationException(
          "UnitHitEvent: HasSourceAttack without an attack");
    sourceAttack_sn = sourceAttack->SerialNumber();
  }
}

// Looks up only what the received bits announce; with a bit clear the serial number was not read,
// so it must not be used.
void UnitHitEvent::EndRead(TemplateManager& templates) {
  if (HasEffect()) biteffect = templates.GetSnData<LaunchEffect>(biteffect_sn);
  if (HasSourceAttack()) sourceAttack = templates.GetSnData<AttackProp>(sourceAttack_sn);
}

void UnitHitEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutVU32(senderId);
  output.PutVS64(hp);
  output.PutU8(client_state);
  // The mask byte stands before the two serial numbers, whose presence it decides. An event with
  // neither an effect nor a source attack ends here.
  output.PutU8(bitMask);
  if (HasEffect()) output.PutVU32(biteffect_sn);
  if (HasSourceAttack()) output.PutVU32(sourceAttack_sn);
}

void UnitHitEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  senderId = input.GetVU32();
  hp = input.GetVS64();
  client_state = input.GetU8();
  bitMask = input.GetU8();
  if (HasEffect()) biteffect_sn = input.GetVU32();
  if (HasSourceAttack()) sourceAttack_sn = input.GetVU32();
}

// ---- UnitDeadEvent ----

UnitDeadEvent::UnitDeadEvent(uint32_t unit_id, uint32_t attacker_id, bool crushed,
                             int32_t rebirthTimeMS)
    : ObjectEvent(unit_id),
      Crushed(crushed),
      attacker_id(attacker_id),
      RebirthTimeMS(rebirthTimeMS) {}

void UnitDeadEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutBool(Crushed);
  // The attacker's id is written in every case; there is no bit that could leave it out.
  output.PutVU32(attacker_id);
  output.PutVS32(RebirthTimeMS);
}

void UnitDeadEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  Crushed = input.GetBool();
  attacker_id = input.GetVU32();
  RebirthTimeMS = input.GetVS32();
}

// ---- UnitDamageEvent ----

UnitDamageEvent::UnitDamageEvent(uint32_t unit_id, int32_t damageTimeMS, int32_t moveTimeMS,
                                 float zspeed, float zgravity, float zlimit, bool knockDown,
                                 Ref<AttackProp> source)
    : ObjectEvent(unit_id),
      Source(std::move(source)),
      DamageTimeMS(damageTimeMS),
      MoveTimeMS(moveTimeMS),
      ZSpeedSEC(zspeed),
      ZLimit(zlimit),
      ZGravity(zgravity) {
  // Copied for use on this side; the name itself is not sent, only the serial number of its
  // source.
  if (Source != nullptr) DamageActionName = Source->DamageActionName;
  // Each bit records whether its value is worth sending. Times, speed and gravity travel when they
  // are not 0, negative values included, while the height limit must be above 0: a zlimit of 0 or
  // -1 is not sent.
  HasDamageTime(damageTimeMS != 0);
  HasFly(zspeed != 0);
  HasZLimit(zlimit > 0);
  // A bare yes or no: the bit is the whole message and no field follows for it.
  HasKnockDown(knockDown);
  HasZGravity(zgravity != 0);
  HasMoveTime(moveTimeMS != 0);
}

// Damage and move time run one after the other in this total: 300 and 200 give 500.
int32_t UnitDamageEvent::TotalTimeMS() const {
  return CommonLang::WrapAdd(DamageTimeMS, MoveTimeMS);
}

// Asks Source and not the copied DamageActionName, so on a freshly read event the answer is
// settled only once EndRead has restored Source.
bool UnitDamageEvent::HasDamageAction() const {
  return Source != nullptr && !Source->DamageActionName.IsNullOrEmpty();
}

void UnitDamageEvent::BeforeWrite(TemplateManager&) {
  if (Source != nullptr) source_sn = Source->SerialNumber();
}

void UnitDamageEvent::EndRead(TemplateManager& templates) {
  // A number of 0 means that no source was sent, so no lookup is made and Source stays as it is.
  if (source_sn != 0) Source = templates.GetSnData<AttackProp>(source_sn);
}

void UnitDamageEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  mask.WriteExternal(output);
  // Written without a bit, even when it is 0, because EndRead uses the 0 to tell that there is no
  // source.
  output.PutVU32(source_sn);
  if (HasDamageTime()) output.PutVS32(DamageTimeMS);
  // The times come first, damage before move, and then the three vertical values. The bits were
  // declared and set in another order, so follow this sequence and not the constructor's when
  // adding a field.
  if (HasMoveTime()) output.PutVS32(MoveTimeMS);
  if (HasFly()) output.PutF32(ZSpeedSEC);
  if (HasZLimit()) output.PutF32(ZLimit);
  if (HasZGravity()) output.PutF32(ZGravity);
}

void UnitDamageEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  mask.ReadExternal(input);
  source_sn = input.GetVU32();
  // Values whose bits are clear are not touched, so a new event keeps its defaults for them.
  if (HasDamageTime()) DamageTimeMS = input.GetVS32();
  if (HasMoveTime()) MoveTimeMS = input.GetVS32();
  if (HasFly()) ZSpeedSEC = input.GetF32();
  if (HasZLimit()) ZLimit = input.GetF32();
  if (HasZGravity()) ZGravity = input.GetF32();
}

// ---- UnitSkillActionChangeEvent, UnitJumpEvent ----

void UnitSkillActionChangeEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  // The index travels as one byte, which limits it to 0 through 255.
  output.PutU8(ActionIndex);
}

void UnitSkillActionChangeEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  ActionIndex = input.GetU8();
}

void UnitJumpEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  // Unlike UnitDamageEvent there is no mask, so all three values are sent even when they are 0.
  // They share one type, so a change of order on one side alone would go unnoticed and mix up
  // speed, limit and gravity.
  output.PutF32(ZSpeed);
  output.PutF32(ZLimit);
  output.PutF32(ZGravity);
}

void UnitJumpEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  ZSpeed = input.GetF32();
  ZLimit = input.GetF32();
  ZGravity = input.GetF32();
}

}  // namespace CommonAI::Zone
