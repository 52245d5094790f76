/*
 * Registers the buff property record for reflection and moves it through binary streams. The
 * stream carries no field names, so WriteExternal and ReadExternal must name the same fields in
 * the same order with the same widths; a change to one needs the same change in the other. Both
 * hand the nested target selection to its own stream methods in the middle of the record. The
 * constructor supplies that selection, so a fresh record can be written at once.
 */
#include "battle_rules/rules/halvo_buff_prop.h"

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "base/lang/exceptions.h"

namespace HalvoCommon {

using CommonLang::New;
using CommonLang::Ref;

CL_TYPE(HalvoBuffProp, "HalvoCommon.HalvoBuffProp", CommonAI::Zone::IBuffProperties,
        CommonLang::ICloneable, CommonLang::IExternalizable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0xB0003);
  // This list follows its own order, not the stream's: MaxLaunchCount stands right after DamType
  // here but is written after DesNameWR. EffectValue, FromSkillID, IsHaloBuff and IsHaloEnemy
  // appear here yet are not streamed, so a record filled by ReadExternal keeps the values it
  // already had for those four.
  CL_FIELDS(t, BuffConfigID, Dispelled, BuffType, PropType, ConType, DamType, MaxLaunchCount,
            CanChangeLifetime, FlyWord, IconId, IsRecordWR, DesNameWR, TriggerCD,
            OnSkillDamagedTrigger, OnAttackDamagedTrigger, OnBeAttackedTrigger, OnCuredUnitTrigger,
            OnUnitControlStateTrigger, OnUnitTryLaunchSkillTrigger, OnUnitLaunchSkillTrigger,
            OnKillUnitTrigger, OnDeadTrigger, OnBeCuredTrigger, OnBeRecoveredHpTrigger,
            OnAddBuffTrigger, OnBlockTargetSkillTrigger, OnBlockedSkillTrigger,
            OnDamageStateToTargetTrigger, OnMissAttackTrigger, OnSummonedUnitCountChangeTrigger,
            OnCritTrigger, OnUnitLaunchSpellTrigger, SceneEventType, StatisticsType,
            StatisticsBuffID, LinkTypeTargetCount, IsLinkTypeAssignTarget,
            LinkTypeTargetSelectProp, PlayerActionName, UseNormalEffect, EffectValue, FromSkillID,
            IsHaloBuff, IsHaloEnemy);
}

HalvoBuffProp::HalvoBuffProp() : LinkTypeTargetSelectProp(HalvoTargetSelectProp::CreateNested()) {}

// True for the three unit-wide kinds only; a new kind counts as false until it is added here. The
// enum is qualified because the member of the same name hides it inside the class.
bool HalvoBuffProp::IsStatisticsBuff() const noexcept {
  return StatisticsType == HalvoCommon::StatisticsType::AllUnitsBuff ||
         StatisticsType == HalvoCommon::StatisticsType::OurUnitsBuff ||
         StatisticsType == HalvoCommon::StatisticsType::EnemyUnitsBuff;
}

Ref<CommonLang::Object> HalvoBuffProp::Clone() const {
  return CloneHalvoBuffProp();
}

Ref<HalvoBuffProp> HalvoBuffProp::CloneHalvoBuffProp() const {
  // The copy constructor does the work, so how deep the clone goes, nested selection included, is
  // decided there.
  return New<HalvoBuffProp>(*this);
}

CommonLang::Str HalvoBuffProp::ToString() const {
  return "Halvo BUFF扩展属性";
}

namespace {

// The selection travels without a type id, so its bytes cannot be left
// out: a record whose selection was set to none is refused on writing and
// given a new selection on reading.
HalvoTargetSelectProp& LinkSelection(const Ref<HalvoTargetSelectProp>& prop) {
  // By the time this throws, WriteExternal has already put the fields ahead of the selection into
  // the output, so the caller is left with a partial record.
  if (prop == nullptr)
    throw CommonLang::InvalidOperationException("HalvoBuffProp.LinkTypeTargetSelectProp is none");
  return *prop;
}

}  // namespace

void HalvoBuffProp::WriteExternal(CommonLang::IOutputStream& output) {
  output.PutS32(BuffConfigID);
  output.PutBool(Dispelled);
  // Enums travel as one byte, so their values must stay within 0 to 255; 256 would arrive as 0.
  output.PutU8(static_cast<uint8_t>(BuffType));
  output.PutU8(static_cast<uint8_t>(PropType));
  output.PutU8(static_cast<uint8_t>(ConType));
  output.PutU8(static_cast<uint8_t>(DamType));
  output.PutBool(CanChangeLifetime);
  output.PutU8(static_cast<uint8_t>(FlyWord));
  output.PutS32(IconId);
  output.PutBool(IsRecordWR);
  output.PutUTF(DesNameWR);
  output.PutS32(MaxLaunchCount);
  output.PutS32(TriggerCD);
  // Nineteen flags, one PutBool each, with position as their only identity. Swapping two names
  // here without doing so in ReadExternal would exchange those triggers without any error.
  for (const bool v :
       {OnSkillDamagedTrigger, OnAttackDamagedTrigger, OnBeAttackedTrigger, OnCuredUnitTrigger,
        OnUnitControlStateTrigger, OnUnitTryLaunchSkillTrigger, OnUnitLaunchSkillTrigger,
        OnKillUnitTrigger, OnDeadTrigger, OnBeCuredTrigger, OnBeRecoveredHpTrigger,
        OnAddBuffTrigger, OnBlockTargetSkillTrigger, OnBlockedSkillTrigger,
        OnDamageStateToTargetTrigger, OnMissAttackTrigger, OnSummonedUnitCountChangeTrigger,
        OnCritTrigger, OnUnitLaunchSpellTrigger})
    output.PutBool(v);
  output.PutU8(static_cast<uint8_t>(SceneEventType));
  output.PutU8(static_cast<uint8_t>(StatisticsType));
  output.PutS32(StatisticsBuffID);
  output.PutS32(LinkTypeTargetCount);
  LinkSelection(LinkTypeTargetSelectProp).WriteExternal(output);
  output.PutBool(IsLinkTypeAssignTarget);
  output.PutUTF(PlayerActionName);
  output.PutBool(UseNormalEffect);
}

void HalvoBuffProp::ReadExternal(CommonLang::IInputStream& input) {
  BuffConfigID = input.GetS32();
  Dispelled = input.GetBool();
  BuffType = static_cast<HalvoCommon::BuffType>(input.GetU8());
  PropType = static_cast<BuffPropType>(input.GetU8());
  ConType = static_cast<BuffConType>(input.GetU8());
  DamType = static_cast<BuffDamType>(input.GetU8());
  CanChangeLifetime = input.GetBool();
  FlyWord = static_cast<FlyWordType>(input.GetU8());
  IconId = input.GetS32();
  IsRecordWR = input.GetBool();
  DesNameWR = input.GetUTF();
  MaxLaunchCount = input.GetS32();
  TriggerCD = input.GetS32();
  // Pointers are needed because the braced list holds copies; looping over plain bools would leave
  // the members unset. The order matches the write loop flag for flag.
  for (bool* v :
       {&OnSkillDamagedTrigger, &OnAttackDamagedTrigger, &OnBeAttackedTrigger,
        &OnCuredUnitTrigger, &OnUnitControlStateTrigger, &OnUnitTryLaunchSkillTrigger,
        &OnUnitLaunchSkillTrigger, &OnKillUnitTrigger, &OnDeadTrigger, &OnBeCuredTrigger,
        &OnBeRecoveredHpTrigger, &OnAddBuffTrigger, &OnBlockTargetSkillTrigger,
        &OnBlockedSkillTrigger, &OnDamageStateToTargetTrigger, &OnMissAttackTrigger,
        &OnSummonedUnitCountChangeTrigger, &OnCritTrigger, &OnUnitLaunchSpellTrigger})
    *v = input.GetBool();
  SceneEventType = static_cast<HalvoCommon::SceneEventType>(input.GetU8());
  StatisticsType = static_cast<HalvoCommon::StatisticsType>(input.GetU8());
  StatisticsBuffID = input.GetS32();
  LinkTypeTargetCount = input.GetS32();
  // An existing selection is refilled in place, so anyone else holding the same Ref sees the new
  // values. A new one is made only for null, since the selection's bytes must be consumed before
  // IsLinkTypeAssignTarget can be read.
  if (LinkTypeTargetSelectProp == nullptr)
    LinkTypeTargetSelectProp = HalvoTargetSelectProp::CreateNested();
  LinkTypeTargetSelectProp->ReadExternal(input);
  IsLinkTypeAssignTarget = input.GetBool();
  PlayerActionName = input.GetUTF();
  UseNormalEffect = input.GetBool();
}

}  // namespace HalvoCommon
