// The AI states that walk to points: way-point walks, posts, and the
// forced states.

#include <algorithm>
#include <utility>

#include "base/lang/numeric.h"
#include "base/time/time_pools.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/object_range_sensing.h"
#include "zone/instance/zone_way_point.h"
#include "zone/messages/unit_events.h"
#include "zone/units/instance_unit_ai_states.h"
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

using StateKinds::UnitIncludes;

// Pops the next way point of a walk: the point returned becomes the
// previous one and its successor (not the point before, when it has a
// choice) the next.
ZoneWayPoint* PopWayPoint(ZoneWayPoint*& paths, ZoneWayPoint*& prev) {
  ZoneWayPoint* p = paths;
  if (p == nullptr) return nullptr;
  // Kept aside because the next line overwrites prev, while the choice of a successor still needs
  // the point before. Walking A, B, C: when C is popped, prev is still B, so C chooses its
  // successor knowing B; afterwards prev is C.
  const ZoneWayPoint* before = prev;
  prev = p;
  paths = p->GetRandomNext(before);
  return p;
}

// Whether a way point is reached: within the guard range after a move
// blocked by an object, else within the body.
bool WayPointReached(InstanceUnit& unit, const MoveBlockResult& last, const CommonLang::IPositionObject& target) {
  // The wider case lets a crowd share one way point. A unit stopped by another object near the
  // point could wait there for good if it had to bring its own body onto it.
  const float r = last.obj != nullptr ? unit.GuardRange() : unit.BodyBlockSize();
  return UnitIncludes(unit, r, target.X(), target.Y());
}

}  // namespace

// ---------------------------------------------------------------------
// StateAttackTo

InstanceUnit::StateAttackTo::StateAttackTo(InstanceUnit& unit, int32_t move_ai_hold_time_ms)
    : State(unit), holdTimeMS(move_ai_hold_time_ms) {}

// True lets the new state replace this one, so this walk yields to whatever is asked of the unit.
bool InstanceUnit::StateAttackTo::onBlock(State&) { return true; }

bool InstanceUnit::StateAttackTo::TestPopNext() {
  return target != nullptr && UnitIncludes(unit(), unit().GuardRange(), target->X(), target->Y());
}

// A target is popped only in onStart, so without the first test a walk that has not begun would
// already read as done. Once started, no target means the chain ran out, and a last target without
// a successor counts as done when it is reached.
bool InstanceUnit::StateAttackTo::IsDone() {
  if (!IsStarted()) return false;
  if (target == nullptr) return true;
  if (HasNextPos()) return false;
  return TestPopNext();
}

void InstanceUnit::StateAttackTo::findPathToTarget() {
  // Both may be missing in normal use: PopNextPos returns null at the end of the chain and
  // onUpdate still calls this afterwards.
  if (target != nullptr && moveAI != nullptr) moveAI->FindPath(target->X(), target->Y());
}

void InstanceUnit::StateAttackTo::onStart() {
  // PopNextPos is virtual, and for a patrol it also starts the first pause. A null result leaves
  // the state without a target, and the first update then hands the unit on.
  if (target == nullptr) target = PopNextPos();
  moveAI = New<Instance::MoveAI>(unit(), true, holdTimeMS);
  if (target != nullptr) {
    findPathToTarget();
    unit().SetActionStatus(UnitActionStatus::Move);
  } else {
    unit().SetActionStatus(UnitActionStatus::Idle);
  }
}

void InstanceUnit::StateAttackTo::onUpdate() {
  if (target == nullptr) {
    // Reached one update after the last point was popped away, or at the first update of an empty
    // chain. It repeats each update until another state takes over.
    unit().doSomething();
    return;
  }
  // The result has to be stored before TestPopNext, since the way-point walks choose their reach
  // radius from this very move. Testing first would judge the new position by the previous tick's
  // block.
  mLastMovingResult = moveAI->Update();
  if (TestPopNext()) {
    target = PopNextPos();
    findPathToTarget();
  }
}

void InstanceUnit::StateAttackTo::onStop() {}

// ---------------------------------------------------------------------
// StateAttackToZoneWayPoint

InstanceUnit::StateAttackToZoneWayPoint::StateAttackToZoneWayPoint(InstanceUnit& unit, ZoneWayPoint* wps)
    : StateAttackTo(unit, -1), paths(wps) {}

Str InstanceUnit::StateAttackToZoneWayPoint::ToString() const {
  return "CommonAI.Zone.Instance.InstanceUnit+StateAttackToZoneWayPoint";
}

bool InstanceUnit::StateAttackToZoneWayPoint::HasNextPos() { return paths != nullptr; }

const CommonLang::IPositionObject* InstanceUnit::StateAttackToZoneWayPoint::PopNextPos() {
  return PopWayPoint(paths, prev);
}

bool InstanceUnit::StateAttackToZoneWayPoint::TestPopNext() {
  // Goes by the result stored in the base class, so a block by an object in the last move widens
  // the reach until the next move replaces that result.
  return Target() != nullptr && WayPointReached(unit(), LastMovingResult(), *Target());
}

// ---------------------------------------------------------------------
// StatePatrolWayPoint

InstanceUnit::StatePatrolWayPoint::StatePatrolWayPoint(InstanceUnit& unit, ZoneWayPoint* wps,
                                                       int32_t hold_max, int32_t hold_min)
    : StateAttackTo(unit, -1),
      paths(wps),
      hold_max_time_ms(std::max(hold_max, hold_min)),
      hold_min_time_ms(std::min(hold_max, hold_min)) {}

// The timer is borrowed from a pool, so a patrol replaced in the middle of a pause has to give it
// back here.
InstanceUnit::StatePatrolWayPoint::~StatePatrolWayPoint() { dropHold(); }

Str InstanceUnit::StatePatrolWayPoint::ToString() const {
  return "CommonAI.Zone.Instance.InstanceUnit+StatePatrolWayPoint";
}

bool InstanceUnit::StatePatrolWayPoint::HasNextPos() { return paths != nullptr; }

const CommonLang::IPositionObject* InstanceUnit::StatePatrolWayPoint::PopNextPos() {
  ZoneWayPoint* p = PopWayPoint(paths, prev);
  // The pause begins when the next target is taken, that is on arrival at the point before it. The
  // last point has no successor to pop, so no pause follows it.
  if (p != nullptr) Hold();
  return p;
}

bool InstanceUnit::StatePatrolWayPoint::TestPopNext() {
  return Target() != nullptr && WayPointReached(unit(), LastMovingResult(), *Target());
}

void InstanceUnit::StatePatrolWayPoint::Hold() {
  if (hold_max_time_ms < 1) return;
  unit().SetActionStatus(UnitActionStatus::Idle);
  // Equal bounds skip the random draw. Hold times of 500 and 2000 given in either order are stored
  // as min 500 and max 2000 and draw between them; 1000 and 1000 give a flat 1000.
  const int32_t timeMS = hold_max_time_ms == hold_min_time_ms
                             ? hold_min_time_ms
                             : unit().RandomN()->Next(hold_min_time_ms, hold_max_time_ms);
  // Hold is public and may be called during a running pause; without this the old timer would be
  // overwritten and not returned to the pool.
  dropHold();
  hold_time = Timers().Get(timeMS);
}

void InstanceUnit::StatePatrolWayPoint::dropHold() {
  // Also runs without a pause, as from the destructor, and then passes null to the pool. Clearing
  // the member afterwards keeps one timer from being returned twice and tells onUpdate that the
  // unit may walk.
  Timers().Put(hold_time);
  hold_time = nullptr;
}

void InstanceUnit::StatePatrolWayPoint::onUpdate() {
  if (hold_time == nullptr) {
    StateAttackTo::onUpdate();
    return;
  }
  // The walk stands still while the timer runs, because the base update is not called. The tick
  // that ends the pause only drops the timer; moving resumes at the following update.
  if (hold_time->Update(zone().UpdateIntervalMS())) dropHold();
}

// ---------------------------------------------------------------------
// StateGuardInPosition

InstanceUnit::StateGuardInPosition::StateGuardInPosition(InstanceUnit& unit, const TVector2& target_)
    : State(unit), target(target_), moveAI(New<Instance::MoveAI>(unit, true, -1)) {}

bool InstanceUnit::StateGuardInPosition::onBlock(State&) { return true; }

Str InstanceUnit::StateGuardInPosition::ToString() const {
  return "CommonAI.Zone.Instance.InstanceUnit+StateGuardInPosition";
}

void InstanceUnit::StateGuardInPosition::onStart() {
  moveAI->FindPath(target.x, target.y);
  // The path is searched first because IsNoWay describes its outcome: a post without a way leaves
  // the unit standing Idle instead of showing a walk.
  unit().SetActionStatus(moveAI->IsNoWay ? UnitActionStatus::Idle : UnitActionStatus::Move);
}

void InstanceUnit::StateGuardInPosition::onUpdate() {
  mLastMovingResult = moveAI->Update();
  // Nothing is decided while the move is still under way. Once it ends, the map blocking it counts
  // like an arrival, so the unit settles as near to the post as it got. doSomething is not called,
  // which is why the unit stays in this state.
  if (!mLastMovingResult.HasFlag(MoveResult::RESULTS_MOVE_END)) return;
  if (mLastMovingResult.HasFlag(MoveResult::MOVE_RESULT_BLOCK_MAP) ||
      UnitIncludes(unit(), unit().GuardRange(), target.x, target.y)) {
    moveAI->Pause();
    unit().SetActionStatus(UnitActionStatus::Idle);
  }
}

void InstanceUnit::StateGuardInPosition::onStop() {}

// ---------------------------------------------------------------------
// StateBackToPosition

InstanceUnit::StateBackToPosition::StateBackToPosition(InstanceUnit& unit, const TVector2& target_)
    : State(unit), target(target_), moveAI(New<Instance::MoveAI>(unit, true, -1)) {}

bool InstanceUnit::StateBackToPosition::onBlock(State& new_state) {
  // isDone opens the state to any successor; until then other requests are turned away.
  return Is<StateDamage>(new_state) || Is<StateDead>(new_state) || isDone;
}

Str InstanceUnit::StateBackToPosition::ToString() const {
  return "CommonAI.Zone.Instance.InstanceUnit+StateBackToPosition";
}

void InstanceUnit::StateBackToPosition::onStart() {
  moveAI->FindPath(target.x, target.y);
  unit().SetActionStatus(moveAI->IsNoWay ? UnitActionStatus::Idle : UnitActionStatus::Move);
}

void InstanceUnit::StateBackToPosition::onUpdate() {
  mLastMovingResult = moveAI->Update();
  if (!mLastMovingResult.HasFlag(MoveResult::RESULTS_MOVE_END)) return;
  if (UnitIncludes(unit(), unit().GuardRange(), target.x, target.y)) {
    // Must be set before doSomething, as the state it picks has to pass onBlock, which would still
    // refuse most of them.
    isDone = true;
    unit().doSomething();
  } else {
    // The move ended short of the post, so a new path is searched from where the unit now stands
    // and the walk goes on.
    moveAI->FindPath(target.x, target.y);
  }
}

void InstanceUnit::StateBackToPosition::onStop() {}

// ---------------------------------------------------------------------
// Forced states

bool InstanceUnit::ForceState::onBlock(State& new_state) {
  // The last test covers a unit that is already dead, which then accepts any new state.
  return Is<StateDead>(new_state) || Is<StateRebirth>(new_state) || Is<StateStun>(new_state) ||
         unit().IsDead();
}

InstanceUnit::ForceStateMoveTo::ForceStateMoveTo(InstanceUnit& unit, float x, float y)
    : ForceState(unit), targetX(x), targetY(y) {}

bool InstanceUnit::ForceStateMoveTo::onBlock(State& new_state) {
  return ForceState::onBlock(new_state) || isEnd;
}

Str InstanceUnit::ForceStateMoveTo::ToString() const {
  return "CommonAI.Zone.Instance.InstanceUnit+ForceStateMoveTo";
}

void InstanceUnit::ForceStateMoveTo::onStart() {
  unit().SetActionStatus(UnitActionStatus::Move);
  moveAI = New<Instance::MoveAI>(unit(), true, -1);
  moveAI->FindPath(targetX, targetY);
}

void InstanceUnit::ForceStateMoveTo::onUpdate() {
  // moveAI exists only from onStart on, and a finished walk must not move the unit again while it
  // waits for its successor.
  if (isEnd || moveAI == nullptr) return;
  InstanceUnit& u = unit();
  // Turns the unit to the final target each tick, not to the next corner of its path.
  u.faceTo(targetX, targetY);
  const MoveBlockResult result = moveAI->Update();
  // A body smaller than one step could jump across the target without ever standing within its own
  // size of it. With a step of 0.5 and a body of 0.3 the unit arrives within 0.5.
  const float near = std::max(zone().MinStep(), u.BodyBlockSize());
  // An unreachable target ends the state like an arrival; otherwise the unit would stay forced for
  // good.
  if (result.HasFlag(MoveResult::MOVE_RESULT_NO_WAY) || UnitIncludes(u, near, targetX, targetY)) {
    isEnd = true;
    u.doSomething();
  }
}

void InstanceUnit::ForceStateMoveTo::onStop() {}

InstanceUnit::ForceStateLaunchSkill::ForceStateLaunchSkill(InstanceUnit& unit, int32_t skillID, bool random,
                                                           StateStopHandler over)
    : ForceState(unit), SkillID(skillID), IsRandom(random), SkillOver(std::move(over)) {}

bool InstanceUnit::ForceStateLaunchSkill::onBlock(State& new_state) {
  // The skill state is let in by its type because it may ask while launchSkill is still running,
  // when mSkillState is not yet set.
  return ForceState::onBlock(new_state) || Is<StateSkill>(new_state) || mSkillState != nullptr;
}

Str InstanceUnit::ForceStateLaunchSkill::ToString() const {
  return "CommonAI.Zone.Instance.InstanceUnit+ForceStateLaunchSkill";
}

void InstanceUnit::ForceStateLaunchSkill::onStart() {}

void InstanceUnit::ForceStateLaunchSkill::onUpdate() {
  // The started skill takes over at the next tick; one launch is enough.
  if (mSkillState != nullptr) return;
  InstanceUnit& u = unit();
  const LaunchSkillParam none;
  Ref<StateSkill> st;
  if (IsRandom) {
    st = u.launchRandomSkillForAll(none);
  } else {
    st = u.launchSkill(SkillID, none);
    // The wanted skill may fail to start, and then a random one stands in. If that fails too,
    // mSkillState stays null and the next update tries again.
    if (st == nullptr) st = u.launchRandomSkillForAll(none);
  }
  mSkillState = st;
  // From here the handler belongs to the started skill and runs when that one stops, not when this
  // state does.
  if (mSkillState != nullptr && SkillOver) mSkillState->AddStopOnce(SkillOver);
}

void InstanceUnit::ForceStateLaunchSkill::onStop() {
  // Covers the case where no skill ever started, so the handler still hears of the end. The null
  // test keeps it from being called here as well as by the skill's own stop.
  if (mSkillState == nullptr && SkillOver) SkillOver(unit(), *this);
}

InstanceUnit::ForceStateIdleTime::ForceStateIdleTime(InstanceUnit& unit, float timeSEC)
    : ForceState(unit),
      mIdleTime(Timers().Get(StateKinds::SecondsToMS(timeSEC))) {}

InstanceUnit::ForceStateIdleTime::~ForceStateIdleTime() { Timers().Put(mIdleTime); }

bool InstanceUnit::ForceStateIdleTime::onBlock(State& new_state) {
  // The timer moves only in onUpdate, so the time spent waiting to be started does not count
  // towards its end.
  return ForceState::onBlock(new_state) || mIdleTime->IsEnd();
}

Str InstanceUnit::ForceStateIdleTime::ToString() const {
  return "CommonAI.Zone.Instance.InstanceUnit+ForceStateIdleTime";
}

void InstanceUnit::ForceStateIdleTime::onStart() { unit().SetActionStatus(UnitActionStatus::Idle); }

void InstanceUnit::ForceStateIdleTime::onUpdate() {
  // The timer is advanced first, so that it already reads as ended when the state picked by
  // doSomething asks onBlock.
  if (mIdleTime->Update(zone().UpdateIntervalMS())) unit().doSomething();
}

void InstanceUnit::ForceStateIdleTime::onStop() {}

InstanceUnit::ForceStateActionTime::ForceStateActionTime(InstanceUnit& unit, float timeSEC, const Str& actionName)
    : ForceStateIdleTime(unit, timeSEC), ActionName(actionName) {}

Str InstanceUnit::ForceStateActionTime::ToString() const {
  return "CommonAI.Zone.Instance.InstanceUnit+ForceStateActionTime";
}

void InstanceUnit::ForceStateActionTime::onStart() {
  // The base onStart is left out on purpose of the status, which it would set to Idle. The
  // duration and the end still come from the inherited update.
  if (!zone().CloseQueueEvent()) unit().queueEvent(New<UnitDoActionEvent>(unit().ID(), ActionName));
}

}  // namespace CommonAI::Zone::Instance
