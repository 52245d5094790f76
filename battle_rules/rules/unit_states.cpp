/*
 * Turns a unit's current state into movement, skill launches and an action status, one zone step
 * at a time. The marching states share WalkForward, while fighting and chasing hand the step to
 * the unit's MoveAI, which may be null. StateGuard works in two parts: onUpdate launches the
 * current skill or else asks the unit to move, and UnitMove and UnitMoveToPoint do the walking for
 * a goal given by their caller. The action status links the two, since a unit left in Move is not
 * allowed to launch. A state's onBlock returns true to let the next state in.
 */
#include "battle_rules/rules/unit_states.h"

#include <cmath>

#include "battle_rules/rules/halvo_skill.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/rules/unit_move_ai.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/object_range_sensing.h"
#include "zone/units/move_ai.h"

namespace HalvoCommon {

using CommonAI::Zone::Instance::InstanceUnit;
using CommonAI::Zone::Instance::MoveResult;
using CommonAI::Zone::UnitActionStatus;

HalvoUnitState::HalvoUnitState(HalvoUnit& unit) : State(unit), mHalvoUnit(&unit) {}

// The cast also matches classes derived from StateIdle, so those count as idle too.
bool HalvoUnitState::NotIdle(State& next) {
  return dynamic_cast<InstanceUnit::StateIdle*>(&next) == nullptr;
}

void HalvoUnitState::WalkForward(float speed, bool collide) {
  HalvoUnit& u = Unit();
  // Facing comes before Direction() is read below; in the other order the step would follow the
  // old heading.
  u.faceTo(u.Front);
  const int32_t interval = u.Parent().UpdateIntervalMS();
  if (collide) {
    u.moveBlockTo(u.Direction(), speed, interval);
  } else {
    u.moveTo(u.Direction(), speed, interval);
  }
  u.SetActionStatus(UnitActionStatus::Move);
}

void StateFormate::onUpdate() { WalkForward(Unit().MoveSpeedSEC(), false); }

// Set again on each step, so a status changed in the meantime goes back to Idle.
void StateWait::onUpdate() { Unit().SetActionStatus(UnitActionStatus::Idle); }

StateGuard::StateGuard(HalvoUnit& unit) : HalvoUnitState(unit) {}

void StateGuard::onUpdate() {
  HalvoUnit& u = Unit();
  HalvoUnitVirtual* v = u.UnitVirtual();
  // This return skips movement as well as launching.
  if (v == nullptr || !v->CanLauSkill()) return;
  // Both refreshes run before curSkill is read, so a change they make to it counts in this same
  // step.
  u.FreshConSkill();
  u.FreshSkillChange();
  if (CommonLang::Ref<HalvoSkill> skill = u.curSkill) {
    // A con skill passes without the cooldown being over, but it still needs CanLaunch and a unit
    // that is not walking.
    const bool may = u.CurrentActionStatus() != UnitActionStatus::Move &&
                     (u.IsSkillCDOver || skill->IsConSkill()) && skill->CanLaunch();
    if (may) {
      // A successful launch ends the step, so the unit does not also walk; a failed one goes on to
      // the movement below.
      if (u.LaunchSkill(nullptr, false)) return;
    } else {
      u.IsLaunchSkill = false;
    }
  }
  if (u.IsStart) {
    u.MoveToTarget();
    // Checked after the move, so the border test sees the new position.
    if (u.HalvoScene != nullptr && u.HalvoScene->IsCheckBounds()) u.HalvoScene->CheckBorder(u);
  }
}

void StateGuard::UnitMove(HalvoUnit* target) {
  HalvoUnit& u = Unit();
  HalvoUnitVirtual* v = u.UnitVirtual();
  // Returning here leaves the action status as it was.
  if (u.IsPaused() || (v != nullptr && v->IsStop)) return;
  CommonLang::Ref<HalvoSkill> skill = u.curSkill;
  if (skill == nullptr || skill->SkillTarget() == nullptr) {
    u.SetActionStatus(UnitActionStatus::Idle);
    return;
  }
  const bool dresser = skill->Template != nullptr && skill->Template->IsDresserSkill;
  // A dresser skill keeps approaching even in range; other skills walk only while out of range.
  if (dresser || !skill->IsInRange()) {
    if (target == nullptr) return;
    // Only a skill aimed at the other force turns the unit here, so one aimed at its own side
    // leaves the facing alone.
    if (skill->SkillTarget() != nullptr && skill->SkillTarget()->Force() != u.Force())
      u.faceTo(target->X(), target->Y());
    if (u.MoveAI() != nullptr) moveResult = u.MoveAI()->MoveToTargetUnit(*target, skill->AttackRange());
    u.SetActionStatus(moveResult.HasFlag(MoveResult::MOVE_RESULT_ARRIVED) ? UnitActionStatus::Idle
                                                                           : UnitActionStatus::Move);
    return;
  }
  // In range: this Idle is what the launch check in onUpdate waits for.
  u.SetActionStatus(UnitActionStatus::Idle);
}

void StateGuard::UnitMoveToPoint(const CommonLang::Vector::Vector2* targetPoint) {
  HalvoUnit& u = Unit();
  HalvoUnitVirtual* v = u.UnitVirtual();
  if (targetPoint == nullptr || u.IsPaused() || (v != nullptr && v->IsStop)) return;
  // Either axis within 0.1 counts as arrived (kept for result parity).
  if (std::fabs(u.X() - targetPoint->x) <= 0.1f || std::fabs(u.Y() - targetPoint->y) <= 0.1f) {
    // From (5.05, 9) toward (5, 2) the x gap is about 0.05, so this branch is taken with y still 7
    // apart.
    u.SetActionStatus(UnitActionStatus::Idle);
    // Cleared while curSkill still leads to the skill. targetPoint is not read after this, which
    // matters if the caller passed the point held by the skill.
    if (u.curSkill != nullptr) u.curSkill->TargetPoint = nullptr;
    u.curSkill = nullptr;
    u.IsLaunchSkill = false;
    return;
  }
  u.faceTo(targetPoint->x, targetPoint->y);
  if (u.MoveAI() != nullptr) moveResult = u.MoveAI()->MoveToTargetPoint(*targetPoint);
  u.SetActionStatus(UnitActionStatus::Move);
}

// The launch happens once, on entry; with no onUpdate of its own, the state does nothing on later
// steps.
void StatePlayIPESkill::onStart() { Unit().LaunchIPESkill(); }

void StateGotoNext::onStart() {
  if (Unit().IsSummonUnit()) Unit().kill(nullptr, true, nullptr);
}

void StateGotoNext::onUpdate() { WalkForward(moveSpeed, false); }

void StateBackEscape::onUpdate() {
  WalkForward(Unit().MoveSpeedSEC(), true);
  // Tested after the step, so a unit that crosses the edge is killed in the same update.
  if (Unit().isOutside()) Unit().kill(nullptr, true, nullptr);
}

void StateBackEscape::onStop() { Unit().SetActionStatus(UnitActionStatus::Idle); }

// The weak reference does not keep the target alive. A null target is accepted and sends the unit
// to the guard state on its first update inside.
StateAttackTarget::StateAttackTarget(HalvoUnit& unit, HalvoUnit* target, float)
    : HalvoUnitState(unit), targetUnit(target != nullptr ? CommonLang::RefOf(target) : nullptr) {}

bool StateAttackTarget::onBlock(State& next) { return dynamic_cast<StateGuard*>(&next) != nullptr; }

void StateAttackTarget::onUpdate() {
  HalvoUnit& u = Unit();
  if (!u.isInside()) return;
  CommonLang::Ref<HalvoUnit> target = targetUnit.lock();
  const bool sensed = target != nullptr && u.RangeSensing().IncludeRange(
                                              u.X(), u.Y(), u.BodyBlockSize(), target->X(), target->Y());
  // The chase lasts while the target exists, lives and is outside the sensed range; when one of
  // these fails, the unit goes over to fighting.
  if (target != nullptr && !target->IsDead() && !sensed) {
    u.faceTo(target->X(), target->Y());
    if (u.MoveAI() != nullptr) u.MoveAI()->MoveToTargetUnit(*target, 0);
    u.SetActionStatus(UnitActionStatus::Move);
    return;
  }
  // StateGuard is the one state onBlock lets in, so this change is accepted. The status is set
  // through the local reference to the unit, not through this state.
  u.ChangeToStateGuard();
  u.SetActionStatus(UnitActionStatus::Idle);
}

StateStoryRescueEnter::StateStoryRescueEnter(HalvoUnit& unit,
                                             const CommonLang::Vector::Vector2& targetPos)
    : HalvoUnitState(unit),
      moveAI(CommonLang::New<CommonAI::Zone::Instance::MoveAI>(unit, true, -1)) {
  // The path is searched once, at the unit's height on entry, so only the x of targetPos matters.
  moveAI->FindPath(targetPos.x, unit.Y());
}

// Defined here because the header only forward-declares MoveAI.
StateStoryRescueEnter::~StateStoryRescueEnter() = default;

void StateStoryRescueEnter::onUpdate() {
  HalvoUnit& u = Unit();
  if (!u.isInside()) {
    WalkForward(u.MoveSpeedSEC(), true);
    return;
  }
  moveResult = moveAI->Update();
  // A blocking object ends the walk just as reaching the target x does.
  if (moveResult.obj == nullptr && u.X() != moveAI->TargetX()) {
    u.SetActionStatus(UnitActionStatus::Move);
  } else {
    u.ChangeToWaitState();
  }
}

}  // namespace HalvoCommon
