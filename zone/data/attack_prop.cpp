/*
 * Gives AttackProp its reflection data, its deep copy and its binary form. The constructor
 * supplies what the other paths start from: an empty effect list and a property block from the
 * installed factory. Copying and reading both work on such a constructed record and overwrite its
 * fields. The field list, the copy, the writer and the reader name the fields separately, so a new
 * field has to be added to all four, at the same place in the writer and the reader.
 */
#include "zone/data/attack_prop.h"

#include "base/binding/message_type_attribute.h"
#include "base/ext/c_utils.h"
#include "zone/data/launch_effect.h"
#include "zone/data/launch_spell.h"
#include "zone/data/record_io_internal.h"
#include "zone/data/template_manager.h"
#include "zone/data/template_records.h"
#include "zone/instance/instance_zone_factory.h"

namespace CommonAI::Zone {

using CommonLang::CUtils;
using CommonLang::MessageTypeAttribute;
using CommonLang::New;

CL_ENUM(AttackProp::HitMoveType, "CommonAI.Zone.AttackProp+HitMoveType", BySenderPosition,
        BySenderDirection, BySenderLeftRight, ToSenderCenter, ToSenderBodySize,
        ToDamageSourceDirection, ToLauncherBodySize) {}

CL_TYPE(AttackProp, "CommonAI.Zone.AttackProp", ISNData) {
  t.Attr<MessageTypeAttribute>(0x4008);
  CL_FIELDS(t, Attack, MaskDamage, MaskHitFly, MaskKnockDown, MaskMustHit, MaskMustCritical, Weight,
            KnockOutTimeMS, DamageActionName, IsDamageProtect, HitMove, HitMoveMType,
            HitMoveBodyAttack, HitMoveBodyAttackSize, FlyFallenDownAttack, Effect, TargetEffects,
            Buff, Spell, CrushPercent, CrushEffect, StopFrameMS, StopFrameAction, Properties);
}

// Creating a record calls the factory, so the factory has to be installed before the first
// New<AttackProp>(), even when the record is only made as the target of a copy.
AttackProp::AttackProp()
    : TargetEffects(New<List<Ref<LaunchEffect>>>()),
      Properties(TemplateManager::Factory().CreateAttackProperties()) {}

Ref<AttackProp> AttackProp::CloneAttackProp() const {
  return CloneAttackProp(New<AttackProp>());
}

// `ret` must not be null, since it is written to without a test. Whatever it held before is
// replaced, not merged.
Ref<AttackProp> AttackProp::CloneAttackProp(Ref<AttackProp> ret) const {
  // The copy keeps the number, so a serial number does not tell a copy from its template.
  ret->SerialNumber(SerialNumber());
  ret->Attack = Attack;
  ret->MaskDamage = MaskDamage;
  ret->MaskHitFly = MaskHitFly;
  ret->MaskKnockDown = MaskKnockDown;
  ret->MaskMustHit = MaskMustHit;
  ret->MaskMustCritical = MaskMustCritical;
  ret->Weight = Weight;
  ret->KnockOutTimeMS = KnockOutTimeMS;
  ret->DamageActionName = DamageActionName;
  ret->IsDamageProtect = IsDamageProtect;
  ret->HitMove = HitMove != nullptr ? HitMove->CloneStartMove() : nullptr;
  ret->HitMoveMType = HitMoveMType;
  // An attack may hold further attacks, so this recurses down the chain until a null reference; a
  // chain that led back to itself would never end.
  ret->HitMoveBodyAttack =
      HitMoveBodyAttack != nullptr ? HitMoveBodyAttack->CloneAttackProp() : nullptr;
  ret->HitMoveBodyAttackSize = HitMoveBodyAttackSize;
  ret->FlyFallenDownAttack =
      FlyFallenDownAttack != nullptr ? FlyFallenDownAttack->CloneAttackProp() : nullptr;
  ret->Effect = Effect != nullptr ? Effect->CloneLaunchEffect() : nullptr;
  ret->TargetEffects = LaunchEffect::CloneList(TargetEffects);
  ret->Buff = Buff != nullptr ? Buff->CloneLaunchBuff() : nullptr;
  ret->Spell = Spell != nullptr ? Spell->CloneLaunchSpell() : nullptr;
  ret->CrushPercent = CrushPercent;
  ret->CrushEffect = CrushEffect != nullptr ? CrushEffect->CloneLaunchEffect() : nullptr;
  ret->StopFrameMS = StopFrameMS;
  ret->StopFrameAction = StopFrameAction;
  ret->Properties = CUtils::TryClone(Properties);
  return ret;
}

// A fixed label, Chinese for "attack"; no field takes part, so two records print alike.
Str AttackProp::ToString() const {
  return Str("攻击");
}

void AttackProp::WriteExternal(IOutputStream& output) {
  ISNData::WriteExternal(output);
  output.PutS32(Attack);
  output.PutBool(MaskDamage);
  output.PutBool(MaskHitFly);
  output.PutBool(MaskKnockDown);
  output.PutBool(MaskMustHit);
  output.PutBool(MaskMustCritical);
  output.PutS32(Weight);
  output.PutS32(KnockOutTimeMS);
  output.PutBool(IsDamageProtect);
  output.PutUTF(DamageActionName);
  output.PutExt(Effect);
  detail::PutRecordList(output, TargetEffects);
  output.PutExt(Buff);
  output.PutExt(Spell);
  output.PutExt(HitMove);
  detail::PutByteEnum(output, HitMoveMType);
  output.PutExt(HitMoveBodyAttack);
  output.PutF32(HitMoveBodyAttackSize);
  output.PutExt(FlyFallenDownAttack);
  output.PutS32(StopFrameMS);
  output.PutUTF(StopFrameAction);
  output.PutF32(CrushPercent);
  output.PutExt(CrushEffect);
  output.PutExt(Properties);
}

// Only the order ties these reads to WriteExternal. If Weight and KnockOutTimeMS changed places on
// one side, a record with 1 and 500 would load as 500 and 1, and nothing here would notice, as
// both are S32 reads.
void AttackProp::ReadExternal(IInputStream& input) {
  ISNData::ReadExternal(input);
  Attack = input.GetS32();
  MaskDamage = input.GetBool();
  MaskHitFly = input.GetBool();
  MaskKnockDown = input.GetBool();
  MaskMustHit = input.GetBool();
  MaskMustCritical = input.GetBool();
  Weight = input.GetS32();
  KnockOutTimeMS = input.GetS32();
  IsDamageProtect = input.GetBool();
  DamageActionName = input.GetUTF();
  Effect = input.GetExt<LaunchEffect>();
  TargetEffects = detail::GetRecordList<LaunchEffect>(input);
  Buff = input.GetExt<LaunchBuff>();
  Spell = input.GetExt<LaunchSpell>();
  HitMove = input.GetExt<StartMove>();
  HitMoveMType = detail::GetByteEnum<HitMoveType>(input);
  HitMoveBodyAttack = input.GetExt<AttackProp>();
  HitMoveBodyAttackSize = input.GetF32();
  FlyFallenDownAttack = input.GetExt<AttackProp>();
  StopFrameMS = input.GetS32();
  StopFrameAction = input.GetUTF();
  CrushPercent = input.GetF32();
  CrushEffect = input.GetExt<LaunchEffect>();
  Properties = input.GetExt(Properties);
}

}  // namespace CommonAI::Zone
