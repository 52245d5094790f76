// The trigger unit: what it fires while idle.

#include "zone/units/instance_trigger_unit.h"

#include <vector>

#include "base/ext/c_utils.h"
#include "base/pools/list_object_pool.h"
#include "zone/data/skill_template.h"
#include "zone/instance/attack_range_helper.h"
#include "zone/instance/instance_zone.h"
#include "zone/space/collider.h"
#include "zone/units/instance_unit_skills.h"
#include "zone/units/instance_unit_states.h"
#include "zone/units/state_kinds_internal.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;

// Each tick first moves the shared target point onto the unit itself, because the fallback launch
// passes that same object. Only while idle, unpaused and not stopped by IsNoneSkill does it try
// one launch at a unit in guard range. When that yields nothing, launchRandomSkillForAll runs with
// unit ID 0 and the unit's own position.
void InstanceTriggerUnit::onUpdate() {
  InstanceUnit::onUpdate();
  target->x = X();
  target->y = Y();
  if (IsPaused() || IsNoneSkill()) return;
  if (CurrentState() == nullptr || !StateKinds::Is<StateIdle>(*CurrentState())) return;
  if (!doSomething2()) launchRandomSkillForAll(LaunchSkillParam(0, target, false));
}

bool InstanceTriggerUnit::doSomething2() {
  const float range = GuardRange();
  if (range <= 0.0f) return false;
  InstanceZone& zone = Parent();
  auto units = CommonLang::ListObjectPool<InstanceUnit*>::AllocAutoRelease();
  zone.getObjectsRoundRange<InstanceUnit>(Helper::Collider::Object_Pos_IncludeInRound, X(), Y(), range, *units);
  // Walking backwards means RemoveAt shifts only entries already checked: dropping index 2 of 5
  // moves 3 and 4.
  for (int32_t i = units->Count() - 1; i >= 0; --i) {
    if (!(*units)[i]->IsActive()) units->RemoveAt(i);
  }
  // Only the units are shuffled; skills keep their order, so an earlier one that launches wins.
  CommonLang::CUtils::RandomList(*zone.RandomN(), *units);
  // A copy: a launch may reach code that changes the book.
  const std::vector<Ref<SkillState>> skills = SkillStatus();
  for (const Ref<SkillState>& ss : skills) {
    if (!ss->TryLaunch()) continue;
    for (InstanceUnit* unit : *units) {
      if (!zone.IsAttackable(*this, unit, ss->Data->ExpectTarget, Helper::AttackReason::Look, ss->Data.get())) {
        continue;
      }
      if (tryAutoLaunch(ss.get(), *unit)) return true;
    }
  }
  return false;
}

bool InstanceTriggerUnit::tryAutoLaunch(SkillState* st, InstanceUnit& unit) {
  if (st == nullptr) return false;
  // A fresh point, unlike the shared target, is untouched by later ticks.
  const LaunchSkillParam param(unit.ID(), New<CommonLang::Vector::Vector2>(unit.X(), unit.Y()), false);
  return launchSkill(st->Data->ID, param) != nullptr;
}

}  // namespace CommonAI::Zone::Instance
