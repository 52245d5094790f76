/*
 * Keeps a neutral unit passive until something hurts or blocks it, then turns the offender into a
 * hate entry and a chase. Damage, a blocked move and a return to idle all end in followAndAttack,
 * which tests attackability, updates the hate list and requests the chase state. The hate list
 * decides whom to go back to after idling; mTracing only saves building a new chase for the same
 * target.
 */
#include "zone/units/instance_nature.h"

#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/instance/attack_range_helper.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/units/hate_system.h"
#include "zone/units/instance_unit_states.h"
#include "zone/units/state_kinds_internal.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;
using Helper::AttackReason;
using CastTarget = SkillTemplate::CastTarget;

InstanceNature::InstanceNature(CreateKey key, InstanceZone& zone, const Ref<UnitInfo>& info,
                               const CommonLang::Str& name, uint8_t force, int32_t level)
    : InstanceUnit(key, zone, info, name, force, level),
      mHateSystem(TemplateManager::Factory().CreateHateSystem(*this)) {}

InstanceNature::~InstanceNature() = default;

void InstanceNature::onAdded() {
  // Stored before the base call, so whatever that call triggers already reads the right position.
  mBasePos.x = X();
  mBasePos.y = Y();
  InstanceUnit::onAdded();
}

void InstanceNature::onUpdate() { InstanceUnit::onUpdate(); }

void InstanceNature::Disposing() {
  InstanceUnit::Disposing();
  // Entries hold their units; two natures hating each other would keep
  // both alive.
  if (mHateSystem != nullptr) mHateSystem->Clear();
  mTracing = nullptr;
}

bool InstanceNature::followAndAttack(InstanceUnit* src, AttackReason reason) {
  if (src == nullptr || IsNoneSkill() || mHateSystem == nullptr) return false;
  // Keeps the target alive through the call, since Remove may drop the entry that held it.
  const Ref<InstanceUnit> held = CommonLang::RefOf(src);
  if (!Parent().IsAttackable(*this, src, CastTarget::Enemy, reason, mInfo.get())) {
    mHateSystem->Remove(*src);
    return false;
  }
  mHateSystem->Add(*src);
  // Repeated hits by one attacker request the same chase object again; only another target gets a
  // new one.
  if (mTracing == nullptr || mTracing->TargetUnit() != src) {
    mTracing = New<StateFollowAndAttack>(*this, *src, CastTarget::Enemy, false);
  }
  changeState(mTracing);
  return true;
}

void InstanceNature::onDamaged(InstanceUnit* attacker, Formula::AttackSource* source,
                               int64_t reduceHP) {
  InstanceUnit::onDamaged(attacker, source, reduceHP);
  if (attacker == nullptr || mHateSystem == nullptr) return;
  // Hate is booked first: if the attacker turns out not to be attackable, followAndAttack removes
  // the entry again.
  mHateSystem->OnHitted(*attacker, source, reduceHP);
  followAndAttack(attacker, AttackReason::Damaged);
}

void InstanceNature::onMoveBlockWithObject(InstanceZoneObject& obj) {
  if (InstanceUnit* unit = obj.AsUnit()) followAndAttack(unit, AttackReason::MoveBlocked);
}

void InstanceNature::onStateChanged(State* old_state, State* new_state) {
  InstanceUnit::onStateChanged(old_state, new_state);
  // With nobody hated the pointer is null, followAndAttack returns false and the unit stays idle.
  if (new_state != nullptr && StateKinds::Is<StateIdle>(*new_state) && mHateSystem != nullptr) {
    const Ref<InstanceUnit> hated = mHateSystem->GetHated();
    followAndAttack(hated.get(), AttackReason::Tracing);
  }
}

void InstanceNature::onResetAI() {
  // Chase and hate go before doSomething; entries left behind would restart the old fight as soon
  // as the unit turned idle.
  mTracing = nullptr;
  if (mHateSystem != nullptr) mHateSystem->Clear();
  doSomething();
}

}  // namespace CommonAI::Zone::Instance
