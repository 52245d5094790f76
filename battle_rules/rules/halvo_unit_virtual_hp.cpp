// HP and MP changes of a unit outside the engine's hit computation, direct
// and reflected damage, life steal, the unit's statistics, its kill and
// death notices and the buff hooks the hit road raises.

#include <cstddef>
#include <vector>

#include "base/lang/numeric.h"
#include "battle_rules/rules/halvo_attack_prop.h"
#include "battle_rules/rules/halvo_buff.h"
#include "battle_rules/rules/halvo_buff_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/halvo_unit_report.h"
#include "zone/data/attack_prop.h"
#include "zone/formula/attack_source.h"
#include "zone/instance/instance_zone.h"
#include "zone/units/instance_unit_damage_states.h"

namespace HalvoCommon {

namespace {

// False also when either side has no Unit, so a true result means that both units exist.
bool SameForce(const HalvoUnitVirtual& a, const HalvoUnitVirtual& b) {
  return a.Unit != nullptr && b.Unit != nullptr && a.Unit->Force() == b.Unit->Force();
}

// reduceHP × rate as an s32 product, then in single precision over the
// ten-thousand base, truncated.
int32_t RateOf(int32_t reduceHP, int32_t rate) {
  // A reduceHP of 1999 at rate 500 gives 999500, then 99.95, and is cut to 99. The product has to
  // fit in 32 bits: at rate 10000 that allows a reduceHP of up to 214748.
  const int32_t product = CommonLang::WrapMul(reduceHP, rate);
  return CommonLang::TruncToS32(static_cast<float>(product) / 10000.0f);
}

// Units that are not of the game's own type give null, and each caller decides whether to go on
// without one.
HalvoUnitVirtual* VirtualOf(CommonAI::Zone::Instance::InstanceUnit* unit) {
  auto* game = dynamic_cast<HalvoUnit*>(unit);
  return game != nullptr ? game->UnitVirtual() : nullptr;
}

// Visits the buffs with `flag` by index, re-reading the length each
// step, so that a buff added or removed by a hook changes what the rest
// of the visit sees.
template <class F>
void EachTriggerBuff(const HalvoUnitVirtual::BuffList& list, bool HalvoBuffProp::*flag, F&& call) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Copied, not referenced, so the buff outlives its own removal by the hook that is running.
    const CommonLang::Ref<HalvoBuff> buff = list[i];
    if (buff == nullptr || buff->Prop == nullptr || !((*buff->Prop).*flag)) continue;
    call(*buff);
  }
}

}  // namespace

// ---- Direct damage ----

void HalvoUnitVirtual::DoHitDamage(HalvoUnitVirtual* attacker, AttackSource* source,
                                   int64_t damage) {
  if (Unit == nullptr || attacker == nullptr || attacker->Unit == nullptr || source == nullptr)
    return;
  // The immunities stop only positive damage. Zero and negative values go on to the engine
  // whatever the flags say.
  if (damage > 0) {
    if (IsAllImm) return;
    const HalvoAttackProp* prop = HalvoAttackProp::Of(source);
    // An attack without the game's block has no type, so only full immunity can stop it.
    const HalvoAttackType type = prop != nullptr ? prop->AttackType : HalvoAttackType::None;
    if (type == HalvoAttackType::Magic && IsMagImm) return;
    if (type == HalvoAttackType::Physical && IsPhyImm) return;
  }
  // Pets and triggers still go through the engine's hit, with 0 damage, so the hit itself takes
  // place but costs them no HP.
  Unit->DoHitDamage(*attacker->Unit, *source, Unit->IsPetOrTrigger() ? 0 : damage);
}

void HalvoUnitVirtual::DoBackHitDamage(HalvoUnitVirtual* attacker, int64_t damage) {
  if (Unit == nullptr || damage < 1) return;
  // Reflected damage carries no attack source, so no type can be looked up. Magic immunity stops
  // it and physical immunity does not.
  if (IsInvincible || IsAllImm || IsMagImm || Unit->IsPetOrTrigger()) return;
  // The attacker is optional here, in contrast to DoHitDamage, which does nothing without one.
  Unit->DoHitDamage(attacker != nullptr ? attacker->Unit : nullptr, damage);
}

void HalvoUnitVirtual::CalAntiDamage(HalvoUnitVirtual* attacker, int32_t reduceHP) {
  if (attacker == nullptr || Prop == nullptr || Prop->BackDamRate <= 0) return;
  attacker->ModifyHP(RateOf(reduceHP, Prop->BackDamRate), true);
}

void HalvoUnitVirtual::CalSuckBlood(int32_t reduceHP) {
  if (Prop == nullptr || Prop->SuckBloodRate <= 0) return;
  // With a reduceHP of 1000 and a rate of 1500 the unit gains 150. The gain is an ordinary HP
  // change, so IsUnCure blocks it and it counts as a cure in the statistics.
  ModifyHP(RateOf(reduceHP, Prop->SuckBloodRate), true);
}

// ---- HP ----

void HalvoUnitVirtual::ModifyHP(int32_t hp) {
  ModifyHP(hp, true);
}

void HalvoUnitVirtual::ModifyHP(int32_t hp, bool show) {
  if (Unit == nullptr || hp == 0) return;
  // Blocks gains only; losses still go through while the unit cannot be cured.
  if (hp > 0 && IsUnCure) return;
  Unit->AddHP(static_cast<int64_t>(hp));
  // Counts the amount asked for, not the HP actually gained, with this unit as its own healer.
  if (hp > 0) StatisticCure(*this, hp);
  if (show) SendModifyHPEvent(hp);
  // Comes last because it copies the HP that AddHP has just set to the other summoned units.
  SharedSummonHP();
}

void HalvoUnitVirtual::SharedSummonHP() {
  // Sharing is needed on both sides: this unit must be a summon with IsShareLife, and each
  // receiver below is tested for the flag too.
  if (Unit == nullptr || !Unit->IsSummon || !IsShareLife) return;
  HalvoUnit* summoner = Unit->Summoner();
  if (summoner == nullptr || summoner->SummonedUnits == nullptr) return;
  const int64_t h = Unit->CurrentHP();
  // A snapshot: a death below may change the list.
  std::vector<CommonLang::Ref<HalvoUnitVirtual>> shared;
  for (int32_t i = 0; i < summoner->SummonedUnits->Count(); ++i) {
    // The summoner's list holds weak references. One that has expired locks to null and is
    // skipped, while the others are kept alive until the second loop is done.
    CommonLang::Ref<HalvoUnitVirtual> other = (*summoner->SummonedUnits)[i].lock();
    if (other != nullptr && other.get() != this && other->IsShareLife && other->Unit != nullptr) {
      shared.push_back(std::move(other));
    }
  }
  for (const CommonLang::Ref<HalvoUnitVirtual>& other : shared) {
    // Sets the HP directly and not through ModifyHP, which would call back into this method and
    // send an event for each unit.
    other->Unit->CurrentHP(h);
    // Writing the HP does not go through a hit, so the dead state has to be entered by hand. There
    // is no killer to name, hence the null.
    if (other->Unit->CurrentHP() < 1) {
      other->Unit->changeState(
          CommonLang::New<InstanceUnit::StateDead>(*other->Unit, nullptr, false));
    }
  }
}

int64_t HalvoUnitVirtual::LoseHP() const {
  // A dead unit reports 0 and not its full HP. A living one with 350 of 1000 reports 650.
  if (Unit == nullptr || Unit->IsDead()) return 0;
  return CommonLang::WrapSub(Unit->MaxHP(), Unit->CurrentHP());
}

void HalvoUnitVirtual::KillSelf() {
  if (Unit == nullptr) return;
  if (Unit->IsSummonUnit()) {
    // The unit leaves the summoner's list before its HP drops, so anything that reacts to the
    // death finds the list already without it.
    if (HalvoUnit* summoner = Unit->Summoner()) summoner->RemoveSummonedUnitVirtual(*this);
  }
  // Takes exactly the HP that is left, with no unit named as the cause.
  Unit->ReduceHP(Unit->CurrentHP(), nullptr, true);
}

void HalvoUnitVirtual::SendModifyHPEvent(int64_t hp) {
  // Nothing is queued for a change of 0 or while the zone has its event queue closed.
  if (Unit == nullptr || hp == 0 || Unit->Parent().CloseQueueEvent()) return;
  Unit->queueEvent(CommonLang::New<HalvoModifyHPEvent>(Unit->ID(), hp));
}

// ---- MP ----

void HalvoUnitVirtual::ModifyMP(int32_t mp, MPRecoverType type, bool show, bool isKill) {
  if (Unit == nullptr || mp == 0) return;
  // Like IsUnCure for HP, this blocks gains only, so MP can still be spent.
  if (mp > 0 && IsUnRecMp) return;
  Unit->AddMP(mp);
  if (show && !Unit->Parent().CloseQueueEvent()) SendModifyMPEvent(mp, isKill);
  // Only gains are counted, under the type that the caller names. The wrappers below exist to fix
  // that type.
  if (mp > 0) StatisticMP(mp, type);
}

void HalvoUnitVirtual::ModifyMPByBuff(int32_t mp) {
  ModifyMP(mp, MPRecoverType::Buff, true, false);
}

void HalvoUnitVirtual::ModifyMPBySkill(int32_t mp) {
  ModifyMP(mp, MPRecoverType::SkillEffect, true, false);
}

void HalvoUnitVirtual::ModifyHitTypeMP(int32_t mp) {
  // MP gained from being hit is counted but shown to nobody, since show is false.
  ModifyMP(mp, MPRecoverType::Hitted, false, false);
}

void HalvoUnitVirtual::SendModifyMPEvent(int32_t mp, bool isKill) {
  // The closed queue is not tested here. ModifyMP does so before the call, and a direct caller has
  // to do it as well.
  if (Unit == nullptr) return;
  Unit->queueEvent(CommonLang::New<HalvoModifyMPEvent>(Unit->ID(), mp, isKill));
}

// ---- Statistics ----

void HalvoUnitVirtual::StatisticCure(HalvoUnitVirtual& healer, int64_t hp) {
  if (Unit == nullptr || healer.Unit == nullptr) return;
  // The cure is written into the report of the unit that receives it, with the healer as the other
  // party.
  Unit->ReportData()->Cure->Statistic(*healer.Unit, hp, SameForce(healer, *this));
}

void HalvoUnitVirtual::StatisticMP(int32_t mp, MPRecoverType type) {
  if (Unit == nullptr) return;
  Unit->ReportData()->MPRecover->Statistic(mp, type);
}

void HalvoUnitVirtual::StatisticAttackDamage(HalvoUnitVirtual& target, const AttackSource& source,
                                             int64_t hp) {
  if (Unit == nullptr || target.Unit == nullptr) return;
  Unit->ReportData()->AttackDamage->Statistic(*target.Unit, source, hp, SameForce(target, *this));
}

void HalvoUnitVirtual::StatisticHittedDamage(HalvoUnitVirtual& attacker, const AttackSource& source,
                                             int64_t hp) {
  if (Unit == nullptr || attacker.Unit == nullptr) return;
  Unit->ReportData()->HittedDamage->Statistic(*attacker.Unit, source, hp,
                                              SameForce(attacker, *this));
}

void HalvoUnitVirtual::StatisticAttackBlock(HalvoUnitVirtual& target) {
  if (Unit == nullptr || target.Unit == nullptr) return;
  // The flag is negated, so it is true for a target of another force, whereas
  // StatisticAttackDamage passes true for the same force.
  Unit->ReportData()->AttackDamage->StatisticBlock(*target.Unit, !SameForce(target, *this));
}

void HalvoUnitVirtual::StatisticHittedBlock(HalvoUnitVirtual& attacker) {
  if (Unit == nullptr || attacker.Unit == nullptr) return;
  Unit->ReportData()->HittedDamage->StatisticBlock(*attacker.Unit, !SameForce(attacker, *this));
}

void HalvoUnitVirtual::StatisticAddKillCount(HalvoUnitVirtual& target) {
  if (Unit == nullptr || target.Unit == nullptr) return;
  Unit->ReportData()->AttackDamage->StatisticKill(*target.Unit);
}

// ---- Deaths and kills ----

void HalvoUnitVirtual::OnDead(InstanceUnit* killer, AttackSource* source) {
  // The killer may be null or not a game unit. The buffs are told of the death in any case, with a
  // null killer.
  HalvoUnitVirtual* killerV = VirtualOf(killer);
  EachTriggerBuff(buffList, &HalvoBuffProp::OnDeadTrigger,
                  [&](HalvoBuff& buff) { buff.OnDead(killerV, source); });
  // The killing skill's notice joins with the skill book.
}

void HalvoUnitVirtual::OnKill(InstanceUnit* target, AttackSource* source) {
  HalvoUnitVirtual* targetV = VirtualOf(target);
  // Here the buffs are told nothing if the victim has no virtual unit, in contrast to OnDead,
  // which goes on without a killer.
  if (targetV == nullptr) return;
  EachTriggerBuff(buffList, &HalvoBuffProp::OnKillUnitTrigger,
                  [&](HalvoBuff& buff) { buff.OnKillUnit(this, targetV, source); });
}

// ---- Buff hooks of the hit road ----

void HalvoUnitVirtual::OnSkillDamaged(HalvoUnitVirtual* attacker, int64_t reduceHP) {
  EachTriggerBuff(buffList, &HalvoBuffProp::OnSkillDamagedTrigger,
                  [&](HalvoBuff& buff) { buff.OnSkillDamaged(attacker, this, reduceHP); });
}

bool HalvoUnitVirtual::OnTryTargetToStageDamage(HalvoUnitVirtual* target, AttackSource* source) {
  // Written out instead of using EachTriggerBuff, because the first refusal must end the visit and
  // that helper cannot stop early.
  for (std::size_t i = 0; i < buffList.size(); ++i) {
    const CommonLang::Ref<HalvoBuff> buff = buffList[i];
    if (buff == nullptr || buff->Prop == nullptr || !buff->Prop->OnDamageStateToTargetTrigger)
      continue;
    if (!buff->OnTryDamageStateToTarget(this, target, source)) return false;
  }
  return true;
}

int32_t HalvoUnitVirtual::OnAttackedUnit(HalvoUnitVirtual* target, AttackSource* source,
                                         int32_t damage) {
  int32_t sum = 0;
  EachTriggerBuff(buffList, &HalvoBuffProp::OnAttackDamagedTrigger, [&](HalvoBuff& buff) {
    // Each buff gets the original damage, not the running total, so the order of the buffs does
    // not change what they are given. With 100 damage and results of 20 and -5, the method returns
    // 115.
    sum = CommonLang::WrapAdd(sum, buff.OnAttackedUnitDamaged(this, target, source, damage));
  });
  return CommonLang::WrapAdd(damage, sum);
}

int64_t HalvoUnitVirtual::BeAttackedUnit(HalvoUnitVirtual* attacker, AttackSource* source,
                                         int64_t damage) {
  int64_t sum = 0;
  EachTriggerBuff(buffList, &HalvoBuffProp::OnBeAttackedTrigger, [&](HalvoBuff& buff) {
    // The same summing as in OnAttackedUnit, but in 64 bits and seen from the unit that is hit, so
    // the attacker goes first.
    sum = CommonLang::WrapAdd<int64_t>(sum,
                                       buff.BeAttackedUnitDamaged(attacker, this, source, damage));
  });
  return CommonLang::WrapAdd(damage, sum);
}

int64_t HalvoUnitVirtual::OnCuredUnit(HalvoUnitVirtual* target, AttackSource* source,
                                      int64_t value) {
  int64_t sum = 0;
  // The attack-damage call, not the cure one: kept for result parity.
  EachTriggerBuff(buffList, &HalvoBuffProp::OnCuredUnitTrigger, [&](HalvoBuff& buff) {
    sum =
        CommonLang::WrapAdd<int64_t>(sum, buff.OnAttackedUnitDamaged(this, target, source, value));
  });
  // Cures are negative: a positive buff result strengthens the cure.
  return CommonLang::WrapSub(value, sum);
}

void HalvoUnitVirtual::OnBeCured(HalvoUnitVirtual* healer, AttackSource* source, int64_t value) {
  // The hooks cannot change the cure here; the value is passed for information and nothing is
  // returned.
  EachTriggerBuff(buffList, &HalvoBuffProp::OnBeCuredTrigger,
                  [&](HalvoBuff& buff) { buff.OnBeCured(healer, this, source, value); });
}

void HalvoUnitVirtual::OnRecoveredHP(HalvoUnitVirtual* other, int64_t cure, int64_t excess) {
  // This unit, the one that recovered, goes first and the other party second. The cure and the
  // excess are passed separately.
  EachTriggerBuff(buffList, &HalvoBuffProp::OnBeRecoveredHpTrigger,
                  [&](HalvoBuff& buff) { buff.OnBeRecoveredHp(this, other, cure, excess); });
}

void HalvoUnitVirtual::OnMissAttack(HalvoUnitVirtual* attacker, AttackSource* source) {
  // Raised on the unit that was missed, so the buffs asked are those of the target and not of the
  // attacker.
  EachTriggerBuff(buffList, &HalvoBuffProp::OnMissAttackTrigger,
                  [&](HalvoBuff& buff) { buff.OnMissAttack(attacker, this, source); });
}

void HalvoUnitVirtual::OnCrit(HalvoUnitVirtual* target, AttackSource* source) {
  // Runs on the attacker's side: the target's OnHit calls it on the attacker when the source is
  // marked critical.
  EachTriggerBuff(buffList, &HalvoBuffProp::OnCritTrigger,
                  [&](HalvoBuff& buff) { buff.OnCrit(this, target, source); });
}

// Does nothing; HP gains are handled by ModifyHP.
void HalvoUnitVirtual::BeCured(int32_t) {}

}  // namespace HalvoCommon
