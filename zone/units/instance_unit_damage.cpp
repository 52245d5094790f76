// One hit, plain damage, energy, kill, death clean-up, loot and rebirth.

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/lang/numeric.h"
#include "base/math/c_math.h"
#include "zone/data/attack_prop.h"
#include "zone/data/config.h"
#include "zone/data/item_template.h"
#include "zone/data/skill_records.h"
#include "zone/data/template_records.h"
#include "zone/data/unit_info.h"
#include "zone/formula/attack_source.h"
#include "zone/formula/i_formula.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/unit_events.h"
#include "zone/messages/zone_events.h"
#include "zone/units/drop_item_generator.h"
#include "zone/units/instance_unit.h"
#include "zone/units/instance_unit_states.h"
#include "zone/units/unit_statistic.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;
using Formula::AttackSource;
using F = UnitFieldChangedEvent;

// The buff lands on this unit with the attacker as its sender, and it goes on before the spell is
// launched. Either part may be absent, and a source without an attack does nothing.
void InstanceUnit::doHitAttackEndEffect(InstanceUnit& attacker, AttackSource& source) {
  if (source.Attack == nullptr) return;
  const Ref<AttackProp> attack = source.Attack;  // a buff hook may reset the source
  if (attack->Buff != nullptr) addBuff(*attack->Buff, &attacker, false);
  if (attack->Spell != nullptr) Parent().attackLaunchSpell(attacker, *this, source);
}

// Answers false when the hit put the unit into StateDamage or at least offered it that state. It
// answers true when there was no attack, the unit was protected, it died at once, or it took the
// hit without a stagger.
bool InstanceUnit::doHitAttack(InstanceUnit& attacker, AttackSource& source) {
  // Callbacks may remove either unit from the zone meanwhile.
  const Ref<InstanceUnit> self = CommonLang::RefOf(this);
  const Ref<InstanceUnit> from = CommonLang::RefOf(&attacker);
  if (source.Attack == nullptr) return true;
  // A dead body loses no HP and the formula is not asked. It can still be thrown about by a new
  // StateDamage, and the attack's buff and spell still follow.
  if (IsDead()) {
    bool answer = true;
    if (Moveable() && CanWhiplashDeadBody()) {
      source.Begin(*this);
      changeState(New<StateDamage>(*this, source, attacker));
      answer = false;
    }
    doHitAttackEndEffect(attacker, source);
    return answer;
  }
  // Damage protection drops the whole hit: no formula, no HP change, no event, and no buff or
  // spell from the attack.
  if (const auto* damage = dynamic_cast<const StateDamage*>(current_state.get());
      damage != nullptr && damage->IsDamageProtect()) {
    return true;
  }
  source.Begin(*this);
  int64_t v = mFormula->OnHit(attacker, source, *this);
  // Positive values hurt and negative ones heal. A heal first passes through the attacker's hook,
  // whose answer replaces v before anything is booked.
  if (v < 0) v = attacker.onCuredUnit(attacker, *this, &source, v);
  switch (bookHit(attacker, source, v, true)) {
    case HitOutcome::DeadInDamage:
      doHitAttackEndEffect(attacker, source);
      return false;
    case HitOutcome::Dead:
      doHitAttackEndEffect(attacker, source);
      return true;
    case HitOutcome::Survived:
      break;
  }
  if (source.OutHitted) onMissAttack(&attacker, &source);
  bool answer = true;
  // The order of the tests matters: onTryToStageDamage is asked only for a damaging hit on a
  // moveable unit.
  if (source.OutIsDamage && Moveable() && onTryToStageDamage(&attacker, &source)) {
    changeState(New<StateDamage>(*this, source, attacker));
    answer = false;  // even when refused: the state was handed the source
  }
  // Reset after bookHit has read the flag for the hit event and before the spell launch is handed
  // the source.
  source.InvalidOutHitEffect = false;
  doHitAttackEndEffect(attacker, source);
  return answer;
}

// Books a settled amount: HP first, then statistics, the hit event, the hooks and, on a killing
// hit, the death state. Survived means no more than that this call did not kill, so a body already
// dead gives it too. DeadInDamage needs mayThrowBody.
InstanceUnit::HitOutcome InstanceUnit::bookHit(InstanceUnit& attacker, AttackSource& source,
                                                int64_t v, bool mayThrowBody) {
  InstanceZone& zone = Parent();
  // Read before the HP change, since the death branch below must run on the step from alive to
  // dead.
  const bool wasAlive = !IsDead();
  // The sign turns here: v = 30 adds -30 HP, v = -30 adds 30. The event and the statistics below
  // keep v as it came, and IsDead() now reflects the new HP.
  AddHP(CommonLang::WrapNeg(v));
  if (mStatistic != nullptr && attacker.mStatistic != nullptr) mStatistic->LogDamage(*attacker.mStatistic, v);
  if (source.OutSendEvent && !zone.CloseQueueEvent()) {
    auto hit = New<UnitHitEvent>(ID());
    hit->senderId = attacker.ID();
    hit->hp = v;
    hit->isDead(IsDead());
    hit->isCritical(source.OutIsCritical);
    if (!source.InvalidOutHitEffect) hit->effect(source.OutHitEffect);
    // The event's own list: neither the attack's nor the template's grows.
    Ref<CommonLang::List<Ref<LaunchEffect>>> effects;
    if (source.TargetEffects != nullptr && source.TargetEffects->Count() > 0) {
      effects = New<CommonLang::List<Ref<LaunchEffect>>>();
      effects->AddRange(*source.TargetEffects);
    }
    if (Template().DamageEffect != nullptr) {
      if (effects == nullptr) effects = New<CommonLang::List<Ref<LaunchEffect>>>();
      effects->Add(Template().DamageEffect);
    }
    hit->targeteffects = std::move(effects);
    hit->SourceAttack(source.Attack);
    hit->client_state = source.OutClientState;
    queueEvent(std::move(hit));
  }
  // A zero amount takes neither branch: its event may go out, but no damage or heal hook runs.
  if (v > 0) {
    onDamaged(&attacker, &source, v);
    zone.cb_unitDamageCallBack(*this, &attacker, v, &source);
    // A body that was dead already is not killed again (no second death
    // report, loot or kill).
    if (wasAlive && IsDead()) {
      // Stamped before onDead and the zone callback, so both can already read the time of death.
      mDeadTime = zone.PassTimeMS();
      onDead(&attacker, &source);
      zone.cb_unitDeadCallBack(*this, &attacker, &source);
      if (!zone.CloseQueueEvent()) {
        queueEvent(New<UnitDeadEvent>(ID(), attacker.ID(), source.OutIsCrush, Template().RebirthTimeMS));
      }
      bool crushed = false;
      // A crush wins over a throw: a crushed body goes straight to StateDead even when the source
      // also has fly or knock-down.
      if (source.OutIsCrush) {
        const Ref<LaunchEffect>& effect = source.Attack->CrushEffect;
        if (!zone.CloseQueueEvent() && effect != nullptr) {
          zone.queueEvent(New<AddEffectEvent>(X(), Y(), Direction(), effect));
        }
        crushed = true;
      } else if (mayThrowBody && Moveable() && (source.OutHasFly || source.OutHasKnockDown)) {
        // The dead state follows once the flight and stagger are over.
        if (changeState(New<StateDamage>(*this, source, attacker))) return HitOutcome::DeadInDamage;
      }
      // Also reached when the throw was refused, so the unit does not stay at zero HP without a
      // death state.
      changeState(New<StateDead>(*this, &attacker, crushed));
      return HitOutcome::Dead;
    }
  } else if (v < 0) {
    // v is still negative here: a heal of 40 arrives as -40.
    beCured(&attacker, &source, v);
  }
  return HitOutcome::Survived;
}

// Plain damage without an attack source: no formula and no damage or heal hooks, just HP,
// statistics, event and death. A null attacker makes the unit its own attacker.
void InstanceUnit::DoHitDamage(InstanceUnit* attacker, int64_t damageValue) {
  const Ref<InstanceUnit> self = CommonLang::RefOf(this);
  InstanceUnit& from = attacker != nullptr ? *attacker : *this;
  InstanceZone& zone = Parent();
  const bool wasAlive = !IsDead();
  AddHP(CommonLang::WrapNeg(damageValue));
  if (mStatistic != nullptr && from.mStatistic != nullptr) mStatistic->LogDamage(*from.mStatistic, damageValue);
  if (!zone.CloseQueueEvent()) {
    auto hit = New<UnitHitEvent>(ID());
    hit->senderId = from.ID();
    hit->hp = damageValue;
    hit->isDead(IsDead());
    hit->isCritical(false);
    queueEvent(std::move(hit));
  }
  if (damageValue > 0 && wasAlive && IsDead()) {
    mDeadTime = zone.PassTimeMS();
    // The source is null on this path, so handlers of this callback must not rely on having one.
    zone.cb_unitDeadCallBack(*this, &from, nullptr);
    if (!zone.CloseQueueEvent()) {
      queueEvent(New<UnitDeadEvent>(ID(), from.ID(), false, Template().RebirthTimeMS));
    }
    changeState(New<StateDead>(*this, &from, false));
  }
}

// Books a ready amount without asking the formula, though a heal still passes through the
// attacker's hook. Throwing is switched off, so a killed unit goes directly to StateDead.
void InstanceUnit::DoHitDamage(InstanceUnit& attacker, AttackSource& source, int64_t damageValue) {
  const Ref<InstanceUnit> self = CommonLang::RefOf(this);
  const Ref<InstanceUnit> from = CommonLang::RefOf(&attacker);
  int64_t v = damageValue;
  if (v < 0) v = attacker.onCuredUnit(attacker, *this, &source, v);
  if (bookHit(attacker, source, v, false) != HitOutcome::Survived) {
    doHitAttackEndEffect(attacker, source);
  }
}

void InstanceUnit::DoBuffEnergy(InstanceUnit*, EnergyProp& energyProp) {
  if (IsDead()) return;
  int32_t amount = energyProp.EnergyValue;
  if (amount == 0) {
    // Kept as given: the first unit to use this energy data fixes the
    // amount for every later use.
    const int64_t v = static_cast<int64_t>(MaxMP()) * energyProp.EnergyPercent / 100;
    // The product is taken in 64 bits and clamped before narrowing. With MaxMP 200 and 15 percent
    // the amount is 200 * 15 / 100 = 30.
    amount = static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    // A share that truncates to 0, such as 1 percent of 50, leaves the field at 0, so the next use
    // computes it again.
    energyProp.EnergyValue = amount;
  }
  if (amount == 0) return;
  onBuffEnergy(amount);
}

// Takes exactly the HP the unit has left, through ReduceHP. A null hitMessage is passed on as
// null.
void InstanceUnit::kill(InstanceUnit* killer, bool sendHit, UnitHitEvent* hitMessage) {
  ReduceHP(CurrentHP(), killer, sendHit, hitMessage != nullptr ? CommonLang::RefOf(hitMessage) : nullptr);
}

void InstanceUnit::doDead(InstanceUnit* attacker) {
  // Without an attacker the death is logged against the unit itself.
  InstanceUnit& killer = attacker != nullptr ? *attacker : *this;
  if (mStatistic != nullptr && killer.mStatistic != nullptr) mStatistic->LogDead(*killer.mStatistic);
  // Stays off while the unit is dead; doRebirth works the value out again.
  mIntersectObj = false;
  // The same text as BuffState::EndResult_ByCode.
  clearBuffs("code");
  ClearAllSkillCD();
  resetAI();
}

void InstanceUnit::deadDropItems(uint8_t force) {
  // Item callbacks may remove the unit, while later turns of the loop still read its position.
  const Ref<InstanceUnit> self = CommonLang::RefOf(this);
  InstanceZone& zone = Parent();
  // A copy: adding an item runs callbacks, and the generator's list is
  // valid only until its next roll.
  const DropItemGenerator::Result drops = mDropItems->Drop(zone, *zone.RandomN());
  for (const auto& [item, entry] : drops) {
    float x = 0.0f;
    float y = 0.0f;
    CommonLang::CMath::RandomPosInRound(*RandomN(), X(), Y(), entry->DropPosRange, x, y);
    const float direction = CommonLang::CMath::RandomAngle(*RandomN());
    zone.AddItem(item, item->Name, x, y, direction, force, this);
  }
}

// Zero asks for a full bar; another value becomes the current amount, not the maximum. With MaxHP
// 500, a max_hp of 0 gives 500 and 120 gives 120.
void InstanceUnit::doRebirth(int64_t max_hp, int32_t max_mp) {
  const Ref<InstanceUnit> self = CommonLang::RefOf(this);
  InstanceZone& zone = Parent();
  // States queued before the rebirth must not run on the revived unit.
  next_state_queue.clear();
  // A unit without body size never blocks. With OBJECT_NONE_TOUCH set, moveable units do not block
  // either, while fixed ones still do.
  mIntersectObj = Template().BodySize > 0.0f && !(Moveable() && zone.CFG().OBJECT_NONE_TOUCH);
  mCurrentHP.SetValue(max_hp == 0 ? MaxHP() : max_hp);
  mCurrentMP.SetValue(max_mp == 0 ? MaxMP() : max_mp);
  syncFields(F::MASK_HP | F::MASK_MP);
  zone.cb_unitRebirthCallBack(*this);
  if (!zone.CloseQueueEvent()) queueEvent(New<UnitRebirthEvent>(ID()));
}

}  // namespace CommonAI::Zone::Instance
