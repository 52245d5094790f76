// The AI states: following, way-point walks, posts and forced states.

#include "zone/units/instance_unit_ai_states.h"

#include <algorithm>
#include <utility>

#include "base/ext/c_utils.h"
#include "base/lang/numeric.h"
#include "base/time/time_pools.h"
#include "zone/data/config.h"
#include "zone/instance/attack_range_helper.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/object_range_sensing.h"
#include "zone/instance/zone_way_point.h"
#include "zone/messages/unit_events.h"
#include "zone/units/instance_unit_skills.h"
#include "zone/units/move_ai.h"
#include "zone/units/state_kinds_internal.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::TVector2;

namespace {

using StateKinds::Is;
using StateKinds::Timers;

// The states borrow their intervals from this shared pool, so each GetInterval needs a matching
// PutInterval when the interval is replaced or the state is destroyed.
CommonLang::IntTimeIntervalPool& Intervals() { return CommonLang::IntTimeIntervalPool::Pool; }

using StateKinds::UnitIncludes;

}  // namespace

// The radius comes before the point. All three are floats, so swapped arguments would compile
// without complaint.
bool StateKinds::UnitIncludes(InstanceUnit& unit, float r, float x, float y) {
  return unit.RangeSensing().IncludeRange(unit.X(), unit.Y(), r, x, y);
}

// ---------------------------------------------------------------------
// StateFollow

InstanceUnit::StateFollow::StateFollow(InstanceUnit& unit, InstanceZoneObject& target_, bool beginInMinRange)
    : State(unit),
      target(CommonLang::RefOf(&target_)),
      moveAI(New<Instance::MoveAI>(unit, true, -1)),
      begin_in_min_range(beginInMinRange) {}

InstanceUnit::StateFollow::~StateFollow() { Intervals().PutInterval(start_move_hold_time); }

bool InstanceUnit::StateFollow::onBlock(State&) { return true; }

// The state does not keep its target alive, so this is null once the target is gone. The reference
// taken by lock() ends with the call; use the pointer at once and do not store it.
InstanceZoneObject* InstanceUnit::StateFollow::Target() const { return target.lock().get(); }

bool InstanceUnit::StateFollow::IsNoWay() const { return moveAI->IsNoWay; }

int32_t InstanceUnit::StateFollow::StartMoveHoldTimeMS() const {
  return start_move_hold_time != nullptr ? start_move_hold_time->IntervalTimeMS() : 0;
}

void InstanceUnit::StateFollow::StartMoveHoldTimeMS(int32_t value) {
  // Zero and negative values are ignored, so after 500 a call with 0 leaves 500 in force. Setting
  // the same value again keeps the running interval and its progress.
  if (value <= 0 || value == StartMoveHoldTimeMS()) return;
  // The old interval goes back first, because the next line overwrites the sole field that holds
  // it.
  Intervals().PutInterval(start_move_hold_time);
  start_move_hold_time = Intervals().GetInterval(value);
}

// The three hooks do nothing by default. This one runs at each Hold update while the target is in
// reach or the hold time is running, so an override must cope with repeated calls.
void InstanceUnit::StateFollow::onUpdateFollowed(InstanceZoneObject&) {}
void InstanceUnit::StateFollow::onChangedToMove(InstanceZoneObject&) {}
void InstanceUnit::StateFollow::onChangedToHold(InstanceZoneObject&) {}

// Measures to the object's position and leaves its size out; callers add the body sizes they want
// to r.
bool InstanceUnit::StateFollow::IsInRange(const InstanceZoneObject& obj, float r) {
  return UnitIncludes(unit(), r, obj.X(), obj.Y());
}

// In Hold just the reference changes, and the next onUpdate tests the range to the new target.
void InstanceUnit::StateFollow::SetTarget(InstanceZoneObject& value) {
  target = CommonLang::RefOf(&value);
  // A chase in progress follows the new target at once.
  if (IsStarted() && state == MoveState::Move) findPathToTarget();
}

void InstanceUnit::StateFollow::findPathToTarget() {
  const Ref<InstanceZoneObject> t = target.lock();
  if (t != nullptr) moveAI->FindPath(t);
}

void InstanceUnit::StateFollow::onStart() {
  // The flag picks how close is close enough to begin in Hold. With a minimum of 3 and a maximum
  // of 6, a target at 5 starts a chase if the flag is set and a Hold if it is not. Neither
  // onChangedTo hook is called from here.
  const bool inRange = begin_in_min_range ? CheckTargetInMinRange() : CheckTargetInMaxRange();
  if (inRange) {
    state = MoveState::Hold;
    unit().SetActionStatus(UnitActionStatus::Idle);
  } else {
    state = MoveState::Move;
    unit().SetActionStatus(UnitActionStatus::Move);
    findPathToTarget();
  }
}

// Two ranges keep the unit from flickering between states: a chase runs until the target is inside
// the minimum range, and a Hold lasts until it is outside the maximum. The local reference keeps
// the target alive through the hooks called below.
void InstanceUnit::StateFollow::onUpdate() {
  const Ref<InstanceZoneObject> t = target.lock();
  if (!IsActive() || t == nullptr) {
    unit().doSomething();
    return;
  }
  if (state == MoveState::Hold) {
    // The interval advances just in Hold. Until it has passed, the range is not tested at all, so
    // the unit stays put and onUpdateFollowed runs even if the target has already left the maximum
    // range.
    const bool waiting =
        start_move_hold_time != nullptr && !start_move_hold_time->Update(zone().UpdateIntervalMS());
    if (waiting || CheckTargetInMaxRange()) {
      onUpdateFollowed(*t);
    } else {
      changeToMove();
    }
    return;
  }
  // Covers a chase whose moveAI has no target, for which there would be no path to follow.
  if (moveAI->Target() == nullptr) findPathToTarget();
  moveAI->Update();
  // Tested after the move, so a unit that arrives changes to Hold within the same update.
  if (CheckTargetInMinRange()) {
    changeToHold();
  } else if (moveAI->IsNoWay) {
    // A blocked unit settles for the maximum range. With ranges 3 and 6, being stuck at 5 counts
    // as arrived, while at 7 the chase is given up through doSomething.
    if (CheckTargetInMaxRange()) {
      changeToHold();
    } else {
      unit().doSomething();
    }
  }
}

void InstanceUnit::StateFollow::onStop() {}

// State, action status and movement are settled before the hooks run, so an override sees the unit
// already holding. The target is locked anew because it may be gone by then, in which case the
// last hook is skipped.
void InstanceUnit::StateFollow::changeToHold() {
  state = MoveState::Hold;
  unit().SetActionStatus(UnitActionStatus::Idle);
  moveAI->Pause();
  onInRangeChanged();
  if (const Ref<InstanceZoneObject> t = target.lock()) onChangedToHold(*t);
}

void InstanceUnit::StateFollow::changeToMove() {
  state = MoveState::Move;
  unit().SetActionStatus(UnitActionStatus::Move);
  // The chase needs a new search here: changeToHold paused moveAI, and the target may have moved
  // since.
  findPathToTarget();
  onInRangeChanged();
  if (const Ref<InstanceZoneObject> t = target.lock()) onChangedToMove(*t);
}

// ---------------------------------------------------------------------
// StateFollowObject

InstanceUnit::StateFollowObject::StateFollowObject(InstanceUnit& unit, InstanceZoneObject& target)
    : StateFollow(unit, target, true), distance(target.RadiusSize() + 2.0f * unit.BodyBlockSize()) {}

Str InstanceUnit::StateFollowObject::ToString() const {
  return "CommonAI.Zone.Instance.InstanceUnit+StateFollowObject";
}

bool InstanceUnit::StateFollowObject::IsActive() {
  const InstanceZoneObject* t = Target();
  return t != nullptr && t->Enable();
}

// The distance is fixed at construction from the target's radius and twice the unit's body size,
// so later size changes do not count. A radius of 1 and a body of 0.5 give 2.
bool InstanceUnit::StateFollowObject::CheckTargetInMinRange() {
  const InstanceZoneObject* t = Target();
  return t != nullptr && IsInRange(*t, distance);
}

// Twice the minimum, so with a distance of 2 the unit stops at 2 and sets off again once the
// target is beyond 4.
bool InstanceUnit::StateFollowObject::CheckTargetInMaxRange() {
  const InstanceZoneObject* t = Target();
  return t != nullptr && IsInRange(*t, distance * 2.0f);
}

// ---------------------------------------------------------------------
// StateFollowAndGuard

InstanceUnit::StateFollowAndGuard::StateFollowAndGuard(InstanceUnit& unit, InstanceUnit& target,
                                                       float minDistance, float maxDistance)
    : StateFollow(unit, target, true),
      distance_min(std::max(minDistance, target.BodyBlockSize() + 2.0f * unit.BodyBlockSize())),
      distance_max(std::max(maxDistance, distance_min)) {}

Str InstanceUnit::StateFollowAndGuard::ToString() const {
  return "CommonAI.Zone.Instance.InstanceUnit+StateFollowAndGuard";
}

InstanceUnit* InstanceUnit::StateFollowAndGuard::TargetUnit() const {
  // The cast relies on the constructor taking an InstanceUnit. SetTarget accepts any zone object,
  // so a target set later on this state must be a unit too.
  return static_cast<InstanceUnit*>(Target());
}

bool InstanceUnit::StateFollowAndGuard::IsActive() {
  const InstanceUnit* t = TargetUnit();
  return t != nullptr && t->Enable();
}

// The minimum is never less than the target's body plus twice the unit's. With both bodies at 0.5,
// a requested 1 becomes 1.5, which spares the unit from chasing a point it could not reach.
bool InstanceUnit::StateFollowAndGuard::CheckTargetInMinRange() {
  const InstanceUnit* t = TargetUnit();
  return t != nullptr && IsInRange(*t, distance_min);
}

// The maximum is raised to the minimum when it is smaller. Its initialiser reads distance_min, so
// distance_min has to stay declared first in the class.
bool InstanceUnit::StateFollowAndGuard::CheckTargetInMaxRange() {
  const InstanceUnit* t = TargetUnit();
  return t != nullptr && IsInRange(*t, distance_max);
}

// ---------------------------------------------------------------------
// StateFollowAndAttack

InstanceUnit::StateFollowAndAttack::StateFollowAndAttack(InstanceUnit& unit, InstanceUnit& target,
                                                         SkillTemplate::CastTarget expectTarget_,
                                                         bool autoFocusNearTarget)
    : StateFollow(unit, target, false),
      targetUnit(CommonLang::RefOf(&target)),
      expectTarget(expectTarget_),
      can_auto_focus_near_target(autoFocusNearTarget) {
  // A configured time of zero or less is ignored by the setter and leaves the state without a hold
  // time.
  StartMoveHoldTimeMS(unit.Parent().CFG().AI_FOLLOW_AND_ATTACK_HOLD_TIME_MS);
}

InstanceUnit::StateFollowAndAttack::~StateFollowAndAttack() {
  // Just this state's own interval is returned here; the base destructor returns the hold time.
  Intervals().PutInterval(checkAdjustLaunchSkillTime);
}

Str InstanceUnit::StateFollowAndAttack::ToString() const {
  return "CommonAI.Zone.Instance.InstanceUnit+StateFollowAndAttack";
}

// This reference is separate from the base class's target: range tests and skill launches use this
// one, path finding uses the other.
InstanceUnit* InstanceUnit::StateFollowAndAttack::TargetUnit() const { return targetUnit.lock().get(); }

// Change the target through here, as it updates both references. SetTarget alone would send the
// path to the new target while ranges and skills still went by the old one.
void InstanceUnit::StateFollowAndAttack::TargetUnit(InstanceUnit& value) {
  targetUnit = CommonLang::RefOf(&value);
  SetTarget(value);
}

InstanceUnit::SkillState* InstanceUnit::StateFollowAndAttack::ExpectSkillState() const {
  return launchSkill.lock().get();
}

// Null forgets the skill but keeps expectTarget. A skill also brings its own ExpectTarget, which
// later searches for a skill then use.
void InstanceUnit::StateFollowAndAttack::ExpectSkillState(SkillState* value) {
  if (value == nullptr) {
    launchSkill.reset();
    return;
  }
  launchSkill = CommonLang::RefOf(value);
  expectTarget = value->Data->ExpectTarget;
}

// Falls back to the unit's default skill, so a result here does not mean that a skill state has
// been chosen.
Ref<SkillTemplate> InstanceUnit::StateFollowAndAttack::ExpectSkill() const {
  if (const SkillState* ss = ExpectSkillState()) return ss->Data;
  return unit().DefaultSkill();
}

bool InstanceUnit::StateFollowAndAttack::IsActive() {
  const InstanceUnit* t = TargetUnit();
  // can_attack is renewed in onUpdateFollowed. Once it turns false there, the next onUpdate finds
  // the state inactive and hands over to doSomething.
  return can_attack && t != nullptr && t->IsActive();
}

bool InstanceUnit::StateFollowAndAttack::CheckTargetInMinRange() {
  const InstanceUnit* t = TargetUnit();
  return t != nullptr && IsInRange(*t, min_distance);
}

bool InstanceUnit::StateFollowAndAttack::CheckTargetInMaxRange() {
  const InstanceUnit* t = TargetUnit();
  return t != nullptr && IsInRange(*t, max_distance);
}

// A target that is gone is passed as ID 0.
InstanceUnit::LaunchSkillParam InstanceUnit::StateFollowAndAttack::launchParam() const {
  const InstanceUnit* t = TargetUnit();
  return LaunchSkillParam(t != nullptr ? t->ID() : 0u, nullptr, can_auto_focus_near_target);
}

void InstanceUnit::StateFollowAndAttack::onStart() {
  // A retreat brings this same state back, so an earlier interval may be
  // held.
  Intervals().PutInterval(checkAdjustLaunchSkillTime);
  checkAdjustLaunchSkillTime = Intervals().GetInterval(zone().CFG().AI_FOLLOW_AND_ATTACK_HOLD_TIME_MS);
  SkillState* ss = unit().getRandomLaunchableExpectSkill(expectTarget);
  // Assigned directly and not through the setter, so expectTarget stays as the caller gave it.
  // Finding no skill clears the one from an earlier start.
  launchSkill = ss != nullptr ? CommonLang::RefOf(ss) : Ref<SkillState>();
  // The ranges first: the begin test would otherwise see empty ones and
  // start a chase of a target already in reach.
  if (IsActive()) resetMaxMinRange();
  StateFollow::onStart();
}

void InstanceUnit::StateFollowAndAttack::onUpdate() {
  // Renewed at each update because the chosen skill, and with it the reach, can change during the
  // chase.
  if (IsActive()) resetMaxMinRange();
  StateFollow::onUpdate();
}

void InstanceUnit::StateFollowAndAttack::resetMaxMinRange() {
  InstanceUnit* t = TargetUnit();
  if (t == nullptr) return;
  InstanceUnit& u = unit();
  // Starts from the bodies alone: the minimum is where they touch, the maximum where the unit's
  // body meets the target's hit size, but not less than the minimum.
  float min = u.BodyBlockSize() + t->BodyBlockSize();
  float max = std::max(min, u.BodyBlockSize() + t->BodyHitSize());
  // Stored already at this point so that the return below, taken when no skill is found, leaves
  // usable ranges.
  min_distance = min;
  max_distance = max;

  SkillState* ss = ExpectSkillState();
  if (ss == nullptr) {
    ss = u.getRandomLaunchableExpectSkill(t, expectTarget, Helper::AttackReason::Tracing, true);
    if (ss == nullptr) return;
  } else if (can_random_skill && !ss->checkTargetRange(t)) {
    // A skill whose range test fails is exchanged if another one can be found; otherwise it is
    // kept and the unit goes on closing in for it.
    SkillState* other = u.getRandomLaunchableExpectSkill(t, expectTarget, Helper::AttackReason::Tracing, true);
    if (other != nullptr) ss = other;
  }
  ExpectSkillState(ss);

  const SkillTemplate& skill = *ss->Data;
  const float range = u.GetSkillAttackRange(skill);
  const float keep = skill.AttackKeepRange;
  // A keep range counts when it is above 0 and below the skill's AttackRange. If
  // GetSkillAttackRange gives 4 for it and the target's body is 0.5, the chase stops at 4.5.
  if (keep > 0.0f && keep < skill.AttackRange) {
    min = std::max(min, u.GetSkillAttackRange(keep) + t->BodyBlockSize());
  } else {
    // Without a keep range the unit stops halfway between touching and full reach, so a small step
    // by the target does not put it out of range. A minimum of 1 and a range of 7 give a = 3 and a
    // new minimum of 4.
    const float a = (range - min) * 0.5f;
    if (a > 0.0f) {
      min = min + a;
    } else {
      // The reach is no longer than the bodies, so there is no halfway point. With a minimum of 1,
      // a range of 0.8 and a target body of 0.5, the result is 1.3.
      min = std::max(min, range + t->BodyBlockSize());
    }
  }
  // Keeps the maximum at or above the minimum, which the change between Hold and Move depends on.
  // A range of 7 and a hit size of 0.6 give 7.6.
  max = std::max(std::max(max, min), range + t->BodyHitSize());
  min_distance = min;
  max_distance = max;
}

void InstanceUnit::StateFollowAndAttack::onUpdateFollowed(InstanceZoneObject&) {
  InstanceUnit* t = TargetUnit();
  if (t == nullptr) return;
  InstanceUnit& u = unit();
  InstanceZone& z = zone();
  const Ref<SkillTemplate> weapon = ExpectSkill();
  // Asked at each followed update, since a target can stop being attackable while the unit holds.
  // The return below leaves the reaction to the next onUpdate.
  can_attack = z.IsAttackable(u, t, expectTarget, Helper::AttackReason::Tracing, weapon.get());
  if (!can_attack) return;
  u.faceTo(t->X(), t->Y());
  // A skill that started ends the work of this update; the retreat below is for updates in which
  // nothing could be launched.
  if (TryLaunchSkill() != nullptr) return;

  // Read again because TryLaunchSkill may have chosen a skill in the meantime. Without a positive
  // keep range there is no distance to restore and the unit stays.
  const Ref<SkillTemplate> expect = ExpectSkill();
  if (expect == nullptr || !(expect->AttackKeepRange > 0.0f)) return;
  // A missing interval or one of 0 ms does not delay the retreat. Otherwise the chance below is
  // rolled just when the interval has passed, not at every update.
  if (checkAdjustLaunchSkillTime != nullptr && checkAdjustLaunchSkillTime->IntervalTimeMS() != 0 &&
      !checkAdjustLaunchSkillTime->Update(z.UpdateIntervalMS())) {
    return;
  }
  if (!CommonLang::CUtils::RandomPercent(*z.RandomN(), z.CFG().AI_FOLLOW_AND_ATTACK_ADJUST_ESCAPE_PCT)) return;
  // The retreat holds this state to come back to it, also when nobody
  // else keeps it.
  const Ref<StateFollowAndAttack> self = CommonLang::RefOf(this);
  u.startAdjustLaunchSkill(*expect, *t, [self](StateMove& move) { return self->OnEndAdjustKeepRange(move); });
}

bool InstanceUnit::StateFollowAndAttack::OnEndAdjustKeepRange(StateMove&) {
  if (const InstanceUnit* t = TargetUnit()) unit().faceTo(t->X(), t->Y());
  // Going back through changeState runs onStart again, which chooses a skill and works out the
  // ranges from where the retreat ended.
  unit().changeState(CommonLang::RefOf(this));
  return true;
}

// Returns the data of the skill that was started, or null if none was, which onUpdateFollowed
// takes as leave to consider a retreat.
Ref<SkillTemplate> InstanceUnit::StateFollowAndAttack::TryLaunchSkill() {
  InstanceUnit& u = unit();
  if (ExpectSkillState() == nullptr) {
    SkillState* ss = u.getRandomLaunchableExpectSkill(expectTarget);
    if (ss != nullptr) launchSkill = CommonLang::RefOf(ss);
  }
  const LaunchSkillParam param = launchParam();
  // A chosen skill is the sole one tried: if its launch fails, the result is null and no random
  // skill replaces it in this call.
  if (SkillState* ss = ExpectSkillState()) {
    const Ref<StateSkill> started = u.launchSkill(ss, param);
    return started != nullptr ? started->SkillData() : nullptr;
  }
  // Reached when no skill state could be found above, and then just if random skills are allowed.
  if (can_random_skill) {
    const Ref<StateSkill> started = u.launchRandomSkill(expectTarget, param);
    return started != nullptr ? started->SkillData() : nullptr;
  }
  return nullptr;
}

// ---------------------------------------------------------------------
// StateFollowAndPickObject, StateFollowAndPickItem

InstanceUnit::StateFollowAndPickObject::StateFollowAndPickObject(InstanceUnit& unit, InstanceZoneObject& target,
                                                                 int32_t timeMS, OnPickDone done,
                                                                 const Str& status_)
    : StateFollow(unit, target, false), pickTimeMS(timeMS), doneEvent(std::move(done)), status(status_) {}

Str InstanceUnit::StateFollowAndPickObject::ToString() const {
  return "CommonAI.Zone.Instance.InstanceUnit+StateFollowAndPickObject";
}

bool InstanceUnit::StateFollowAndPickObject::IsActive() {
  const InstanceZoneObject* t = Target();
  return t != nullptr && t->Enable();
}

bool InstanceUnit::StateFollowAndPickObject::CheckTargetInMinRange() {
  const InstanceZoneObject* t = Target();
  // The chase goes on until the target's position lies within the unit's own body size; the
  // maximum below adds the target's body. With 0.5 and 0.3, the unit walks up to 0.5 but may start
  // picking from 0.8 if it begins there.
  return t != nullptr && IsInRange(*t, unit().BodyBlockSize());
}

bool InstanceUnit::StateFollowAndPickObject::CheckTargetInMaxRange() {
  const InstanceZoneObject* t = Target();
  return t != nullptr && IsInRange(*t, unit().BodyBlockSize() + t->BodyBlockSize());
}

void InstanceUnit::StateFollowAndPickObject::onUpdateFollowed(InstanceZoneObject& target) {
  // Called at the first Hold update in reach and again at later ones while this state stays
  // current. doneEvent is passed on without being moved from, so a repeated call still has it.
  unit().startPickProgressObject(target, pickTimeMS, doneEvent, status);
}

InstanceUnit::StateFollowAndPickItem::StateFollowAndPickItem(InstanceUnit& unit, InstanceItem& item)
    : StateFollow(unit, item, false) {}

Str InstanceUnit::StateFollowAndPickItem::ToString() const {
  return "CommonAI.Zone.Instance.InstanceUnit+StateFollowAndPickItem";
}

InstanceItem* InstanceUnit::StateFollowAndPickItem::TargetItem() const {
  // Valid because the constructor takes an InstanceItem; a target set later must be an item as
  // well, and onUpdateFollowed makes the same cast.
  return static_cast<InstanceItem*>(Target());
}

bool InstanceUnit::StateFollowAndPickItem::IsActive() {
  const InstanceItem* t = TargetItem();
  return t != nullptr && t->Enable();
}

bool InstanceUnit::StateFollowAndPickItem::CheckTargetInMinRange() {
  const InstanceItem* t = TargetItem();
  return t != nullptr && IsInRange(*t, unit().BodyBlockSize());
}

bool InstanceUnit::StateFollowAndPickItem::CheckTargetInMaxRange() {
  const InstanceItem* t = TargetItem();
  return t != nullptr && IsInRange(*t, unit().BodyBlockSize() + t->BodyBlockSize());
}

void InstanceUnit::StateFollowAndPickItem::onUpdateFollowed(InstanceZoneObject& target) {
  // onUpdate holds a reference to the item during this call, so the item outlives its own pick-up
  // even if the zone lets go of it.
  static_cast<InstanceItem&>(target).PickItem(unit());
}

// ---------------------------------------------------------------------
// Unit members

bool InstanceUnit::startFollowTo(InstanceZoneObject& obj) { return changeState(New<StateFollowObject>(*this, obj)); }

}  // namespace CommonAI::Zone::Instance
