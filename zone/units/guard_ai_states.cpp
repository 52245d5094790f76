/*
 * Supplies the update steps of the simplified guard states, compiled only when the header with the
 * full movement states is absent. When a state has nothing left to do, its update calls the unit's
 * doSomething.
 */
#include "zone/units/guard_ai_states.h"

#if !__has_include("zone/units/instance_unit_ai_states.h")

#include "zone/instance/zone_way_point.h"

namespace CommonAI::Zone::Instance::GuardAI {

FollowAndAttack::FollowAndAttack(InstanceUnit& unit, InstanceUnit& target, SkillTemplate::CastTarget,
                                 bool)
    : State(unit), mTarget(CommonLang::RefOf(&target)) {}

bool FollowAndAttack::IsActive() const { return mTarget != nullptr && mTarget->IsActive(); }

void FollowAndAttack::onStart() { unit().SetActionStatus(UnitActionStatus::Move); }

void FollowAndAttack::onUpdate() {
  if (!IsActive() || mNoWay) unit().doSomething();
}

FollowAndGuard::FollowAndGuard(InstanceUnit& unit, InstanceUnit& target, float, float)
    : State(unit), mTarget(CommonLang::RefOf(&target)) {}

bool FollowAndGuard::IsActive() const { return mTarget != nullptr && mTarget->Enable(); }

void FollowAndGuard::onUpdate() {
  if (!IsActive()) unit().doSomething();
}

AttackTo::AttackTo(InstanceUnit& unit, ZoneWayPoint* start) : State(unit), mTarget(start) {}

// A state built with a null start point is not done until it has been started.
bool AttackTo::IsDone() const { return IsStarted() && mTarget == nullptr; }

void AttackTo::onUpdate() {
  if (mTarget == nullptr) {
    unit().doSomething();
    return;
  }
  // One point is passed per update: a chain of three is used up after three updates, and the
  // fourth calls doSomething.
  mTarget = mTarget->GetNext();
}

void BackToPosition::onUpdate() {
  if (mDone) return;
  unit().transport(mTarget.x, mTarget.y);
  // Set before doSomething, so code reached from there already sees IsDone as true.
  mDone = true;
  unit().doSomething();
}

}  // namespace CommonAI::Zone::Instance::GuardAI

#endif
