// The self-defending building: its view, lock-on and fire.

#include "zone/units/instance_building.h"

#include "base/math/c_math.h"
#include "base/math/vector2.h"
#include "zone/data/unit_info.h"
#include "zone/instance/attack_range_helper.h"
#include "zone/instance/instance_zone.h"
#include "zone/units/instance_unit_states.h"
#include "zone/units/state_kinds_internal.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;

// The blocking flag is an argument of the base constructor, so `info` is tested for null there.
// The view is built after the base, when mInfo can be read.
InstanceBuilding::InstanceBuilding(CreateKey key, InstanceZone& zone, const Ref<UnitInfo>& info,
                                   const CommonLang::Str& name, uint8_t force, int32_t level)
    : InstanceUnit(key, zone, info, name, force, level, info != nullptr && info->BodySize > 0),
      mViewTrigger(New<ViewTriggerRoundBody>(zone, mInfo->GuardRange)) {
  mViewTrigger->setListener(this);
}

void InstanceBuilding::InitSkills(const Ref<LaunchSkill>& baseSkill,
                                  const std::vector<Ref<LaunchSkill>>& skills) {
  // The book is filled after construction; only that first fill decides.
  const bool first = !mSkillBookFilled;
  InstanceUnit::InitSkills(baseSkill, skills);
  // IsNoneSkill is asked after the base call so that it judges the new book; with nothing to fire,
  // the building does not watch.
  if (first && IsNoneSkill()) mViewTrigger->Enable(false);
}

bool InstanceBuilding::select(ViewTrigger&, InstanceZoneObject& obj) {
  InstanceUnit* unit = obj.AsUnit();
  if (unit == nullptr || unit == this || unit->Force() == Force()) return false;
  return Parent().IsAttackable(*this, unit, SkillTemplate::CastTarget::Enemy, Helper::AttackReason::Look,
                               mInfo.get());
}

void InstanceBuilding::onObjectEnterView(ViewTrigger&, InstanceZoneObject& obj) {
  // An active target is kept, so when several enemies are reported in turn the first one wins.
  if (mTracingTarget != nullptr && mTracingTarget->IsActive()) return;
  InstanceUnit* unit = obj.AsUnit();
  if (unit == nullptr) return;
  mTracingTarget = CommonLang::RefOf(unit);
  mViewTrigger->Enable(false);
}

void InstanceBuilding::onObjectLeaveView(ViewTrigger&, InstanceZoneObject&) {}

void InstanceBuilding::onUpdate() {
  InstanceUnit::onUpdate();
  if (mTracingTarget != nullptr) {
    InstanceUnit& target = *mTracingTarget;
    // The target's body counts: with guard range 10 and body 1, a target 10.5 away is still in
    // range and one 12 away is dropped.
    if (!target.IsActive() ||
        !CommonLang::CMath::intersectRound(X(), Y(), GuardRange(), target.X(), target.Y(), target.BodyBlockSize())) {
      // This may release the object behind `target`, so the reference must not be used afterwards.
      // The look at the end of this tick can already find a new enemy.
      dropTarget();
    } else if (CurrentState() == nullptr || !StateKinds::Is<StateSkill>(*CurrentState())) {
      // While a skill state lasts, the building neither turns nor fires again.
      faceTo(target.X(), target.Y());
      launchRandomSkill(SkillTemplate::CastTarget::Enemy,
                        LaunchSkillParam(target.ID(), New<CommonLang::Vector::Vector2>(target.X(), target.Y()), false));
    }
  }
  mViewTrigger->onLookUpdate(X(), Y());
}

void InstanceBuilding::dropTarget() {
  if (mTracingTarget == nullptr) return;
  mTracingTarget = nullptr;
  // Also for a building without skills, which never gets a target.
  mViewTrigger->Enable(true);
}

void InstanceBuilding::onStateChanged(State*, State*) {}
void InstanceBuilding::onDamaged(InstanceUnit*, Formula::AttackSource*, int64_t) {}

void InstanceBuilding::onResetAI() {
  dropTarget();
  doSomething();
}

// Clears the target directly, because dropTarget would turn the view on again. The listener is
// detached first, so disposing the trigger cannot call back into this unit.
void InstanceBuilding::Disposing() {
  mTracingTarget = nullptr;
  mViewTrigger->setListener(nullptr);
  mViewTrigger->Dispose();
  InstanceUnit::Disposing();
}

}  // namespace CommonAI::Zone::Instance
