/*
 * Counts deaths and rebirths for a skill until an allowance is spent. AddListener subscribes to
 * one event of the zone or the unit, a handler filters each occurrence, and CheckEffectTimes
 * counts down and ends the subscription. The zone, unit and owner are held weakly, so the adapter
 * keeps none of them alive. The token is valid only together with the stored type and the zone or
 * unit it came from, so these change as a set.
 */
#include "battle_rules/rules/halvo_listener_adapter.h"

#include <memory>

#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "zone/instance/instance_zone.h"

namespace HalvoCommon {

using CommonLang::Ref;
using CommonLang::WeakRef;

void HalvoListenerAdapter::AddListener(InstanceZone* zone, HalvoUnitVirtual* owner, ListenerType type,
                                       int32_t skillID) {
  if (zone == nullptr || owner == nullptr) return;
  // Must come before mType is overwritten, since RemoveListener uses the old type to find the unit
  // event that holds the token.
  RemoveListener();
  mOwner = std::static_pointer_cast<HalvoUnitVirtual>(owner->weak_from_this().lock());
  mType = type;
  mSkillID = skillID;
  // The callbacks hold the adapter weakly, so a subscription does not prolong its life.
  const WeakRef<HalvoListenerAdapter> self =
      std::static_pointer_cast<HalvoListenerAdapter>(weak_from_this().lock());
  HalvoUnit* unit = owner->Unit;
  switch (type) {
    case ListenerType::OnUnitDead:
    case ListenerType::OnEnemyDead:
    case ListenerType::OnAllianceDead:
      mZone = std::static_pointer_cast<InstanceZone>(zone->weak_from_this().lock());
      mToken = zone->OnUnitDead().Add([self](InstanceZone& z, InstanceUnit& u, InstanceUnit* a) {
        if (Ref<HalvoListenerAdapter> l = self.lock()) l->OnUnitDeadHandler(z, u, a);
      });
      break;
    case ListenerType::OnSelfUnitRebirth:
      if (unit == nullptr) break;
      mUnit = std::static_pointer_cast<InstanceUnit>(unit->weak_from_this().lock());
      mToken = unit->OnRebirth().Add([self](InstanceUnit& u) {
        if (Ref<HalvoListenerAdapter> l = self.lock()) l->OnRebirthHandler(u);
      });
      break;
    // Listens to the unit's death, not its rebirth; OnDeadHandler then accepts only a unit that
    // can be reborn.
    case ListenerType::OnRebirthBegion:
      if (unit == nullptr) break;
      mUnit = std::static_pointer_cast<InstanceUnit>(unit->weak_from_this().lock());
      mToken = unit->OnDead().Add([self](InstanceUnit& u, InstanceUnit* a) {
        if (Ref<HalvoListenerAdapter> l = self.lock()) l->OnDeadHandler(u, a);
      });
      break;
    case ListenerType::None:
    case ListenerType::OnFatalDeadHit:
    case ListenerType::OnRescueEnter:
      break;
  }
}

// Clearing the weak references makes a second call harmless. A handler may reach this while the
// event is still being raised.
void HalvoListenerAdapter::RemoveListener() {
  if (Ref<InstanceZone> zone = mZone.lock()) zone->OnUnitDead().Remove(mToken);
  if (Ref<InstanceUnit> unit = mUnit.lock()) {
    if (mType == ListenerType::OnSelfUnitRebirth) unit->OnRebirth().Remove(mToken);
    if (mType == ListenerType::OnRebirthBegion) unit->OnDead().Remove(mToken);
  }
  mZone.reset();
  mUnit.reset();
  mToken = 0;
}

void HalvoListenerAdapter::Dispose() { mOwner.reset(); }

// With a limit of 2, the first accepted occurrence leaves 1 and the second leaves 0 and
// unsubscribes.
void HalvoListenerAdapter::CheckEffectTimes() {
  if (effectTimes == -1) return;
  --effectTimes;
  // A limit of 0 set beforehand ends at -1, which counts as no limit
  // afterwards; kept for result parity.
  if (effectTimes <= 0) RemoveListener();
}

void HalvoListenerAdapter::OnUnitDeadHandler(InstanceZone&, InstanceUnit& unit, InstanceUnit*) {
  auto* dead = dynamic_cast<HalvoUnit*>(&unit);
  if (dead == nullptr || dead->IsSummonUnit() || dead->CanRebirth()) return;
  // Only these two kinds need the owner, so after Dispose they stop counting while OnUnitDead goes
  // on.
  if (mType == ListenerType::OnAllianceDead || mType == ListenerType::OnEnemyDead) {
    HalvoUnitVirtual* owner = Owner();
    if (owner == nullptr || owner->Unit == nullptr) return;
    const bool sameForce = dead->Force() == owner->Unit->Force();
    // An ally's death gives true and passes only for OnAllianceDead; an enemy's gives false and
    // passes only for OnEnemyDead.
    if (sameForce != (mType == ListenerType::OnAllianceDead)) return;
  }
  CheckEffectTimes();
}

void HalvoListenerAdapter::OnRebirthHandler(InstanceUnit&) { CheckEffectTimes(); }

void HalvoListenerAdapter::OnDeadHandler(InstanceUnit& unit, InstanceUnit*) {
  auto* dead = dynamic_cast<HalvoUnit*>(&unit);
  if (dead == nullptr || dead->IsSummonUnit() || !dead->CanRebirth()) return;
  CheckEffectTimes();
}

// Counts without looking at mType, so the caller decides when it applies.
void HalvoListenerAdapter::OnFatalDeadHit(HalvoUnitVirtual*, CommonAI::Zone::Formula::AttackSource*) {
  CheckEffectTimes();
}

void HalvoListenerAdapter::OnRescueEnter(HalvoUnit*) { CheckEffectTimes(); }

}  // namespace HalvoCommon
