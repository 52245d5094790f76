/*
 * Decides what a guard does next from a hate list and four held states: chase, path run, VIP
 * follow and walk home. Sightings, hits and collisions lead to followAndAttack, which turns the
 * view off and starts a chase. When no hated unit can be followed, guard turns the view on again
 * and falls back to the VIP, the unfinished path or the post. The held states outlive
 * interruptions: onUpdate resumes or drops them and moves the post along. The hate list comes with
 * onAdded and the view with activation, so both are tested for null before use.
 */
#include "zone/units/instance_guard.h"

#include <utility>

#include "base/ext/c_utils.h"
#include "base/math/c_math.h"
#include "base/math/math_vector.h"
#include "base/time/time_pools.h"
#include "zone/data/config.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/instance/attack_range_helper.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/instance/object_range_sensing.h"
#include "zone/units/hate_system.h"
#include "zone/units/instance_unit_states.h"
#include "zone/units/state_kinds_internal.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;
using Helper::AttackReason;
using StateKinds::Is;
using CastTarget = SkillTemplate::CastTarget;

InstanceGuard::InstanceGuard(CreateKey key, InstanceZone& zone, const Ref<UnitInfo>& info,
                             const CommonLang::Str& name, uint8_t force, int32_t level)
    : InstanceUnit(key, zone, info, name, force, level),
      mCheckInGuardLimit(
          CommonLang::IntTimeIntervalPool::Get(zone.CFG().AI_NPC_CHECK_IN_GUARD_LIMIT_TIME_MS)) {
  // Activation builds a fresh view, so a reborn guard watches again although onDead switched the
  // old view off.
  OnActivated().Add([this](InstanceUnit& unit) { onUnitActivated(unit); });
}

InstanceGuard::~InstanceGuard() {
  if (mCheckInGuardLimit != nullptr) CommonLang::IntTimeIntervalPool::Put(mCheckInGuardLimit);
}

// --- Lifecycle ---

void InstanceGuard::onAdded() {
  InstanceUnit::onAdded();
  mHateSystem = TemplateManager::Factory().CreateHateSystem(*this);
  mOrginPosition = New<CommonLang::Vector::Vector2>(X(), Y());
}

void InstanceGuard::onUnitActivated(InstanceUnit&) { initViewTrigger(); }

void InstanceGuard::initViewTrigger() {
  // A rebirth activates the unit again: the old view goes first.
  if (mViewTrigger != nullptr) mViewTrigger->Dispose();
  mViewTrigger = CreateViewTrigger(Parent());
  if (mViewTrigger != nullptr) mViewTrigger->setListener(this);
}

// A range of 0 or below gets the blind trigger, so there is still a view object to enable and
// update.
Ref<ViewTrigger> InstanceGuard::CreateViewTrigger(InstanceZone& zone) {
  if (GuardRange() > 0.0f) return New<ViewTriggerRoundBody>(zone, GuardRange());
  return New<ViewTriggerBlind>(zone);
}

void InstanceGuard::onDead(InstanceUnit* killer, Formula::AttackSource* attackSource) {
  InstanceUnit::onDead(killer, attackSource);
  if (mViewTrigger != nullptr) mViewTrigger->Enable(false);
}

void InstanceGuard::clearEvents() {
  InstanceUnit::clearEvents();
  mOnEnemyAdded.Clear();
}

void InstanceGuard::Disposing() {
  InstanceUnit::Disposing();
  if (mViewTrigger != nullptr) {
    mViewTrigger->setListener(nullptr);
    mViewTrigger->Dispose();
  }
  if (mHateSystem != nullptr) mHateSystem->Clear();
  mRunningPath = nullptr;
  mTracingTarget = nullptr;
  mGuardTarget = nullptr;
  mBackToPosition = nullptr;
}

// --- Queries and orders ---

InstanceUnit* InstanceGuard::TracingTarget() const {
  return mTracingTarget != nullptr ? mTracingTarget->TargetUnit() : nullptr;
}

void InstanceGuard::SetEnableView(bool view) {
  if (mViewTrigger == nullptr) return;
  mViewTrigger->Enable(view && !IsNature() && !IsNoneSkill());
}

// Later calls write into the existing vector, so whoever got it from GetOrginPosition sees the
// post move.
void InstanceGuard::setOrginPosition(float x, float y) {
  if (mOrginPosition == nullptr) {
    mOrginPosition = New<CommonLang::Vector::Vector2>(x, y);
    return;
  }
  mOrginPosition->x = x;
  mOrginPosition->y = y;
}

// The run is held as well as started: after a chase, guard or updateRunningPath can resume it
// until it is done.
void InstanceGuard::attackTo(ZoneWayPoint* path) {
  mRunningPath = New<StateAttackToZoneWayPoint>(*this, path);
  changeState(mRunningPath);
}

void InstanceGuard::patrolWith(ZoneWayPoint* wp, int32_t holdMinTimeMS, int32_t holdMaxTimeMS) {
  // The state puts the two times in order itself.
  mRunningPath = New<StatePatrolWayPoint>(*this, wp, holdMaxTimeMS, holdMinTimeMS);
  changeState(mRunningPath);
}

void InstanceGuard::guardUnit(InstanceUnit* vip) {
  if (vip == nullptr) return;
  // A repeated order for the same VIP reuses the active state. A new one gets two own body sizes
  // plus the VIP's: sizes 0.5 and 0.7 give 2 * 0.5 + 0.7 = 1.7.
  if (mGuardTarget == nullptr || !mGuardTarget->IsActive() ||
      mGuardTarget->TargetUnit() != vip) {
    mGuardTarget = New<StateFollowAndGuard>(*this, *vip,
                                            2.0f * BodyBlockSize() + vip->BodyBlockSize(),
                                            GuardRange());
  }
  changeState(mGuardTarget);
}

void InstanceGuard::guardInPosition(const CommonLang::Vector::Vector2& pos) {
  changeState(New<StateGuardInPosition>(*this, CommonLang::TVector2(pos.x, pos.y)));
}

CommonLang::TVector2 InstanceGuard::OriginOrHere() const {
  return mOrginPosition != nullptr ? CommonLang::TVector2(mOrginPosition->x, mOrginPosition->y)
                                   : CommonLang::TVector2(X(), Y());
}

void InstanceGuard::idleMove(int32_t timeMS, int32_t range) {
  changeState(New<StateIdleMove>(*this, OriginOrHere(), timeMS, static_cast<float>(range)));
}

bool InstanceGuard::followAndAttack(InstanceUnit* src, AttackReason reason) {
  // A null `src` is a normal call: guard and onStateChanged pass on the hated unit without testing
  // whether there is one.
  if (src == nullptr || IsNoneSkill() || mHateSystem == nullptr) return false;
  const Ref<InstanceUnit> held = CommonLang::RefOf(src);  // the hate list may drop its last hold
  if (!Parent().IsAttackable(*this, src, CastTarget::Enemy, reason, mInfo.get())) {
    // A unit that may not be attacked leaves the list here, which lets the following decisions
    // reach the next hated unit.
    mHateSystem->Remove(*src);
    return false;
  }
  if (mViewTrigger != nullptr) mViewTrigger->Enable(false);
  mHateSystem->Add(*src);
  if (mTracingTarget == nullptr || mTracingTarget->TargetUnit() != src) {
    mTracingTarget = New<StateFollowAndAttack>(*this, *src, CastTarget::Enemy, false);
  }
  changeState(mTracingTarget);
  // The result of changeState is not looked at, so true means that the chase was asked for, not
  // that it has begun.
  return true;
}

// Takes the first choice that applies. Say the list holds A and B, and A cannot be attacked:
// followAndAttack removes A and fails. Without a VIP or path the count is still 1, so startIdle
// runs and onStateChanged goes for B.
void InstanceGuard::guard() {
  if (mHateSystem != nullptr) {
    const Ref<InstanceUnit> hated = mHateSystem->GetHated();
    if (followAndAttack(hated.get(), AttackReason::Tracing)) return;
  }
  mTracingTarget = nullptr;
  SetEnableView(true);
  if (mGuardTarget != nullptr && mGuardTarget->IsActive()) {
    changeState(mGuardTarget);
  } else if (mRunningPath != nullptr && !mRunningPath->IsDone()) {
    changeState(mRunningPath);
  } else if (mHateSystem != nullptr && mHateSystem->Count() > 0) {
    // Entering the idle state tries the next hated unit.
    startIdle();
  } else if (mOrginPosition != nullptr) {
    guardInPosition(*mOrginPosition);
  } else {
    guardInPosition(CommonLang::Vector::Vector2(X(), Y()));
  }
}

void InstanceGuard::backToOrgin() {
  // The list is emptied first, otherwise the next decision could resume the chase just given up.
  // With an active VIP the guard returns to the VIP and starts no walk to the post.
  if (mHateSystem != nullptr) mHateSystem->Clear();
  mTracingTarget = nullptr;
  if (mGuardTarget != nullptr && mGuardTarget->IsActive()) {
    changeState(mGuardTarget);
  } else {
    mBackToPosition = New<StateBackToPosition>(*this, OriginOrHere());
    changeState(mBackToPosition);
  }
  OnBackToOrgin();
}

void InstanceGuard::doSomething() {
  State* current = CurrentState();
  if (current != nullptr && Is<StateSkill>(*current) && mTracingTarget != nullptr) {
    if (InstanceUnit* target = mTracingTarget->TargetUnit()) {
      if (tryMoveScatterTarget(*target)) return;
    }
  }
  guard();
}

// The VIP and path states are kept, so after a reset the guard goes back to them.
void InstanceGuard::onResetAI() {
  mTracingTarget = nullptr;
  if (mHateSystem != nullptr) mHateSystem->Clear();
  doSomething();
}

// --- Enemy intake ---

bool InstanceGuard::select(ViewTrigger&, InstanceZoneObject& obj) {
  InstanceUnit* unit = obj.AsUnit();
  if (unit == nullptr || unit == this || unit->IsNature()) return false;
  return Parent().IsAttackable(*this, unit, CastTarget::Enemy, AttackReason::Look, mInfo.get());
}

void InstanceGuard::onObjectEnterView(ViewTrigger&, InstanceZoneObject& obj) {
  if (InstanceUnit* unit = obj.AsUnit()) onAddEnemy(*unit, true, AttackReason::Look);
}

void InstanceGuard::onDamaged(InstanceUnit* attacker, Formula::AttackSource* source,
                              int64_t reduceHP) {
  InstanceUnit::onDamaged(attacker, source, reduceHP);
  if (IsNoneSkill() || attacker == nullptr || mHateSystem == nullptr) return;
  // The hit is counted before onAddEnemy asks for the most hated unit, so this damage can already
  // change the choice.
  mHateSystem->OnHitted(*attacker, source, reduceHP);
  onAddEnemy(*attacker, true, AttackReason::Damaged);
}

void InstanceGuard::onAddEnemy(InstanceUnit& target, bool group, AttackReason reason) {
  if (!onAddEnemyInternal(target, false, reason) || !group) return;
  const float groupRange = Template().GuardRangeGroup;
  if (!(groupRange > 0.0f)) return;
  InstanceZone& zone = Parent();
  CommonLang::List<InstanceZoneObject*> near;
  zone.getNearObjects(X(), Y(), groupRange, near);
  for (InstanceZoneObject* obj : near) {
    auto* other = ZoneObjectCast<InstanceGuard>(obj);
    if (other == nullptr || other == this || other->Force() != Force()) continue;
    if (!zone.IsAttackable(*other, &target, CastTarget::Enemy, AttackReason::Look, mInfo.get())) continue;
    // The target must lie within the other guard's limit range, measured from where that guard
    // stands now, not from its post.
    if (!other->RangeSensing().IncludeRange(other->X(), other->Y(), other->GuardRangeLimit(), target.X(),
                                            target.Y())) {
      continue;
    }
    // Alerted guards do not alert further.
    other->onAddEnemyInternal(target, false, reason);
  }
}

// True means not refused, even when no chase follows. The newcomer is listed, but the chase goes
// to the most hated unit: if A still ranks above newcomer B, the guard stays on A.
bool InstanceGuard::onAddEnemyInternal(InstanceUnit& target, bool, AttackReason reason) {
  bool attack = true;
  if (!mOnEnemyAdded.IsEmpty()) {
    mOnEnemyAdded.Invoke(*this, target, attack);
    if (!attack) return false;
  }
  if (mHateSystem == nullptr) return true;
  if (!mHateSystem->Contains(target)) mHateSystem->Add(target);
  const Ref<InstanceUnit> hated = mHateSystem->GetHated();
  followAndAttack(hated.get(), reason);
  return true;
}

void InstanceGuard::onMoveBlockWithObject(InstanceZoneObject& obj) {
  if (IsNoneSkill()) return;
  // Goes straight for the blocking unit, whatever the hate ranking, and neither asks the
  // subscribers nor alerts the group.
  if (InstanceUnit* unit = obj.AsUnit()) followAndAttack(unit, AttackReason::MoveBlocked);
}

bool InstanceGuard::onBlockOther(InstanceZoneObject& obj) {
  if (CurrentActionStatus() == UnitActionStatus::Move) return true;
  if (CurrentActionStatus() != UnitActionStatus::Idle) return false;
  InstanceUnit* unit = obj.AsUnit();
  if (unit == nullptr || unit->Force() != Force()) return false;
  return changeState(New<StateMoveAway>(*this, *unit));
}

void InstanceGuard::onStateChanged(State* old_state, State* new_state) {
  InstanceUnit::onStateChanged(old_state, new_state);
  // On turning idle, the guard tries the most hated unit at once. guard relies on this when it
  // calls startIdle with hated units left.
  if (new_state != nullptr && Is<StateIdle>(*new_state) && mHateSystem != nullptr) {
    const Ref<InstanceUnit> hated = mHateSystem->GetHated();
    followAndAttack(hated.get(), AttackReason::Tracing);
  }
  if (old_state != nullptr && old_state == mBackToPosition.get()) mBackToPosition = nullptr;
  // A chase that found no way takes its target off the list; otherwise the next decision could
  // pick the same unreachable unit.
  if (old_state != nullptr && old_state == mTracingTarget.get() && mTracingTarget->IsNoWay()) {
    const Ref<StateFollowAndAttack> chase = mTracingTarget;
    if (InstanceUnit* target = chase->TargetUnit(); target != nullptr && mHateSystem != nullptr) {
      mHateSystem->Remove(*target);
    }
    mTracingTarget = nullptr;
  }
}

// --- The tick ---

void InstanceGuard::onUpdate() {
  // The order matters: the path and VIP steps move the post before updateBackToOrgin measures from
  // it, so a long run or escort does not count as straying.
  InstanceUnit::onUpdate();
  updateTracingTarget();
  updateRunningPath();
  updateGuardTarget();
  updateBackToOrgin();
  updateView();
}

void InstanceGuard::onUpdateRecover() {
  if (mTracingTarget == nullptr) InstanceUnit::onUpdateRecover();
}

void InstanceGuard::updateTracingTarget() {
  if (mTracingTarget == nullptr) return;
  const Ref<StateFollowAndAttack> chase = mTracingTarget;
  InstanceUnit* target = chase->TargetUnit();
  const Ref<InstanceUnit> held = target != nullptr ? CommonLang::RefOf(target) : nullptr;
  if (!Parent().IsAttackable(*this, target, CastTarget::Enemy, AttackReason::Tracing, mInfo.get())) {
    if (target != nullptr && mHateSystem != nullptr) mHateSystem->Remove(*target);
    // Read before the chase is dropped. If another state is running, such as a skill, it goes on
    // and no new decision is forced here.
    const bool wasCurrent = CurrentState() == chase.get();
    mTracingTarget = nullptr;
    if (wasCurrent) doSomething();
    return;
  }
  State* current = CurrentState();
  if (current == nullptr) return;
  if (Is<StateSkill>(*current)) {
    tryLaunchRandomSkillAndCancelCurrentSkill(target, false);
  } else if (Is<StateIdle>(*current)) {
    tryMoveScatterTarget(*target);
  }
}

void InstanceGuard::updateRunningPath() {
  if (mRunningPath == nullptr) return;
  State* current = CurrentState();
  if (current != mRunningPath.get()) {
    // The path resumes only from idle, so it does not cut off a chase, a skill or a side-step.
    if (current != nullptr && Is<StateIdle>(*current)) changeState(mRunningPath);
    return;
  }
  if (mRunningPath->IsDone()) {
    mRunningPath = nullptr;
  } else if (mRunningPath->Target() != nullptr) {
    // The post travels with the run.
    setOrginPosition(X(), Y());
  }
}

void InstanceGuard::updateGuardTarget() {
  if (mGuardTarget == nullptr) return;
  if (mGuardTarget->IsActive()) {
    // The post follows the VIP, so once the VIP state is dropped the post stays at the last place
    // recorded here.
    if (InstanceUnit* vip = mGuardTarget->TargetUnit()) setOrginPosition(vip->X(), vip->Y());
  } else {
    mGuardTarget = nullptr;
  }
}

void InstanceGuard::updateBackToOrgin() {
  if (mBackToPosition != nullptr && mBackToPosition->IsDone()) mBackToPosition = nullptr;
  const float limit = Template().GuardRangeLimit;
  // The leash works only when it is longer than the guard range: with range 10, limits of 0 and 10
  // switch it off and 15 switches it on.
  if (!(limit > GuardRange())) return;
  if (!mCheckInGuardLimit->Update(Parent().UpdateIntervalMS())) return;
  if (mOrginPosition == nullptr) return;
  if (!RangeSensing().IncludeRange(X(), Y(), GuardRangeLimit(), mOrginPosition->x, mOrginPosition->y)) {
    backToOrgin();
    return;
  }
  if (mTracingTarget == nullptr) return;
  InstanceUnit* target = mTracingTarget->TargetUnit();
  // Measured from the guard, not the post, and the target's hit size counts: limit 15 and size 1
  // keep a target at 15.5 and give up one at 17.
  if (!mTracingTarget->IsActive() || target == nullptr ||
      !CommonLang::CMath::intersectRound(X(), Y(), limit, target->X(), target->Y(), target->BodyHitSize())) {
    backToOrgin();
  }
}

void InstanceGuard::updateView() {
  if (mViewTrigger != nullptr) mViewTrigger->onLookUpdate(X(), Y());
}

bool InstanceGuard::tryMoveScatterTarget(InstanceUnit& target) {
  if (IntersectObj()) return false;
  InstanceZone& zone = Parent();
  // Rolled before the neighbour search, so a failed roll costs no search.
  if (!CommonLang::CUtils::RandomPercent(*zone.RandomN(), zone.CFG().AI_NPC_ATTACK_IDLE_SCATTER_PCT)) {
    return false;
  }
  InstanceUnit* touched = nullptr;
  CommonLang::List<InstanceZoneObject*> near;
  zone.getNearObjects(X(), Y(), near);
  for (InstanceZoneObject* obj : near) {
    InstanceUnit* unit = obj->AsUnit();
    if (unit == nullptr || unit == this) continue;
    if (zone.TouchObject2(*this, *unit, 0.0f)) {
      touched = unit;
      break;
    }
  }
  if (touched == nullptr) return false;
  // The angle is in radians, as the quarter turns added below show. From (0, 0) with the target at
  // (10, 0) and d = 1, the candidates are about (0, 1) and (0, -1).
  const float a = CommonLang::MathVector::getDegree(X(), Y(), target.X(), target.Y());
  const float d = BodyBlockSize() + touched->BodyBlockSize();
  float x1 = X();
  float y1 = Y();
  CommonLang::MathVector::movePolar(x1, y1, a + 1.5707964f, d);
  float x2 = X();
  float y2 = Y();
  CommonLang::MathVector::movePolar(x2, y2, a - 1.5707964f, d);
  const float d1 = CommonLang::MathVector::getDistanceSquare(x1, y1, target.X(), target.Y());
  const float d2 = CommonLang::MathVector::getDistanceSquare(x2, y2, target.X(), target.Y());
  // Both points lie at right angles to the line to the target, so their distances differ by
  // rounding at most. Equal squares, 101 and 101 in the example above, take the second point.
  if (d1 < d2) {
    startMoveTo(x1, y1);
  } else {
    startMoveTo(x2, y2);
  }
  return true;
}

// --- Making way ---

InstanceGuard::StateMoveAway::StateMoveAway(InstanceGuard& unit, InstanceUnit& other)
    : State(unit), target(unit.X(), unit.Y()), other(CommonLang::RefOf(&other)) {
  const double r = unit.RandomN()->NextDouble();
  // Maps r from [0, 1) to a half circle: 0.5 gives 0, straight away from the other unit, and 0
  // gives a quarter turn to one side. The step therefore does not lead towards the other unit.
  const float offset = static_cast<float>(r * static_cast<double>(3.1415927f) -
                                          static_cast<double>(1.5707964f));
  const float away = CommonLang::MathVector::getDegree(other.X(), other.Y(), unit.X(), unit.Y());
  CommonLang::MathVector::movePolar(target.x, target.y, away + offset, unit.BodyBlockSize());
}

CommonLang::Str InstanceGuard::StateMoveAway::ToString() const { return "StateMoveAway"; }

// With the status at Move from the start, onBlockOther answers true for further units instead of
// starting another side-step.
void InstanceGuard::StateMoveAway::onStart() { unit().SetActionStatus(UnitActionStatus::Move); }

void InstanceGuard::StateMoveAway::onUpdate() {
  InstanceUnit& u = unit();
  u.SetActionStatus(UnitActionStatus::Move);
  u.faceTo(target.x, target.y);
  const MoveBlockResult result = u.moveBlockTo(target.x, target.y, u.MoveSpeedSEC(), zone().UpdateIntervalMS());
  constexpr auto kEnds = static_cast<MoveResult>(0x87);  // arrived, blocked by object or map, no way
  // The state has no time limit of its own; it lasts until the move reports an end, and
  // doSomething then makes the next decision.
  if (result.HasFlag(kEnds)) u.doSomething();
}

}  // namespace CommonAI::Zone::Instance
