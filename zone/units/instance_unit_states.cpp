// The State base and the basic states.

#include "zone/units/instance_unit_states.h"

#include <cmath>
#include <utility>

#include "base/time/time_pools.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_info.h"
#include "zone/instance/instance_zone.h"
#include "zone/units/state_kinds_internal.h"
#include "zone/messages/object_events.h"
#include "zone/messages/unit_events.h"
#include "zone/space/astar_manhattan.h"
#include "zone/units/instance_unit_skills.h"
#include "zone/units/move_ai.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::TVector2;

namespace {

using StateKinds::Is;
using StateKinds::IsCounterSkill;
using StateKinds::Timers;

// A walkable cell within `range` of (x, y) from the zone's path finder, or
// (x, y) itself.
TVector2 RandomMoveablePos(InstanceZone& zone, float x, float y, float range) {
  const auto& finder = zone.PathFinder();
  if (finder != nullptr) {
    if (const auto* node = finder->FindNearRandomMoveableNode(*zone.RandomN(), x, y, range, false)) {
      return TVector2(node->PosX(), node->PosY());
    }
  }
  // Reached when the zone has no path finder or the finder has no node to offer. The centre itself
  // becomes the goal, so callers never have to handle a missing one.
  return TVector2(x, y);
}

// One tick of a wander (idle wander and the uncontrolled moves): when the
// time is up the unit does something else; otherwise one step along the
// path, and a new goal once the step ended it.
template <class FindGoal>
void WanderStep(InstanceUnit& unit, InstanceZone& zone, CommonLang::TimeExpire<int32_t>& expire,
                MoveAI& ai, MoveBlockResult& last, FindGoal findGoal) {
  // The time is checked before the step, so the tick on which it runs out makes no move and leaves
  // `last` as it was. doSomething may put the unit into another state, hence the immediate return.
  if (expire.Update(zone.UpdateIntervalMS())) {
    unit.doSomething();
    return;
  }
  // `last` refers to the calling state's own field, which is how LastMoveResult gets its value.
  last = ai.Update();
  if (last.HasFlag(MoveResult::RESULTS_MOVE_END)) {
    // Only the path is set here; the first step along it waits for the next tick.
    const TVector2 goal = findGoal();
    ai.FindPath(goal.x, goal.y);
  }
}

}  // namespace

// ---------------------------------------------------------------------
// State

InstanceZone& InstanceUnit::State::zone() const { return mUnit->Parent(); }

void InstanceUnit::State::start() {
  if (m_started) return;
  // Set before onStart, so a nested start from onStart or a handler returns at once. The handlers
  // run after onStart and see the state already set up.
  m_started = true;
  onStart();
  mOnStart.Invoke(*mUnit, *this);
}

// Unlike start and stop, this does not look at m_started; the caller has to update only a state
// that is running.
void InstanceUnit::State::update() { onUpdate(); }

void InstanceUnit::State::stop() {
  if (!m_started) return;
  // Cleared first, so a stop called again from onStop or a handler does nothing. Stopping a state
  // that never started leaves its stop-once handlers queued.
  m_started = false;
  onStop();
  // Taken first: a handler may add the next stop's handlers.
  std::vector<StateStopHandler> once = std::move(mStopOnce);
  // A moved-from vector has unspecified contents, so it is emptied explicitly. Handlers added
  // during the loop below land in this list and not in the one being walked, which keeps the
  // iteration valid.
  mStopOnce.clear();
  for (const StateStopHandler& handler : once) handler(*mUnit, *this);
  mOnStop.Invoke(*mUnit, *this);
}

void InstanceUnit::State::AddStopOnce(StateStopHandler stop) {
  // An empty std::function would throw when stop calls it, so it is dropped here.
  if (stop) mStopOnce.push_back(std::move(stop));
}

// Discards the handlers without running them. It neither calls onStop nor changes m_started, so a
// stop that should reach the handlers has to come first.
void InstanceUnit::State::Dispose() {
  mOnStart.Clear();
  mOnStop.Clear();
  mStopOnce.clear();
}

// ---------------------------------------------------------------------
// StateIdle

bool InstanceUnit::StateIdle::onBlock(State& new_state) { return !Is<StateIdle>(new_state); }
Str InstanceUnit::StateIdle::ToString() const { return "CommonAI.Zone.Instance.InstanceUnit+StateIdle"; }
void InstanceUnit::StateIdle::onStart() { unit().SetActionStatus(UnitActionStatus::Idle); }
// Set again on each tick, so a status written by other code while the unit idles lasts until the
// next update at most.
void InstanceUnit::StateIdle::onUpdate() { unit().SetActionStatus(UnitActionStatus::Idle); }
void InstanceUnit::StateIdle::onStop() {}

// ---------------------------------------------------------------------
// StateSpawn

InstanceUnit::StateSpawn::StateSpawn(InstanceUnit& unit, int32_t timeMS)
    : State(unit), timer(Timers().Get(timeMS)) {}

// The timer goes back here and not in onStop, because onBlock and Timer() still read it for as
// long as the object exists.
InstanceUnit::StateSpawn::~StateSpawn() { Timers().Put(timer); }

// The argument is ignored: damage and death are refused like anything else while the timer runs.
bool InstanceUnit::StateSpawn::onBlock(State&) { return timer->IsEnd(); }
Str InstanceUnit::StateSpawn::ToString() const { return "CommonAI.Zone.Instance.InstanceUnit+StateSpawn"; }

void InstanceUnit::StateSpawn::onStart() {
  InstanceUnit& u = unit();
  u.SetActionStatus(UnitActionStatus::Spawn);
  const auto& info = u.Info();
  // The effect is skipped when the zone's event queue is closed; the status change above happens
  // regardless.
  if (info != nullptr && info->SpawnEffect != nullptr && !zone().CloseQueueEvent()) {
    u.queueEvent(New<UnitEffectEvent>(u.ID(), info->SpawnEffect));
  }
}

void InstanceUnit::StateSpawn::onUpdate() {
  if (timer->Update(zone().UpdateIntervalMS())) unit().doSomething();
}

// Tied to the stop and not to the timer branch in onUpdate, so the unit is activated whichever way
// a started spawn ends.
void InstanceUnit::StateSpawn::onStop() { unit().doActivated(); }

// ---------------------------------------------------------------------
// StateIdleMove

InstanceUnit::StateIdleMove::StateIdleMove(InstanceUnit& unit, const TVector2& orginPos,
                                           int32_t timeMS, float range)
    : State(unit),
      mExpire(Timers().Get(timeMS)),
      mMoveAI(New<Instance::MoveAI>(unit, false, -1)),
      mOrginPos(orginPos),
      mRange(std::fabs(range)) {}

InstanceUnit::StateIdleMove::~StateIdleMove() { Timers().Put(mExpire); }

bool InstanceUnit::StateIdleMove::onBlock(State&) { return true; }
Str InstanceUnit::StateIdleMove::ToString() const {
  return "CommonAI.Zone.Instance.InstanceUnit+StateIdleMove";
}

// Goals are drawn around the fixed origin and not the unit's current position, so repeated
// wandering does not drift away from it.
TVector2 InstanceUnit::StateIdleMove::FindTargetPos() {
  return RandomMoveablePos(zone(), mOrginPos.x, mOrginPos.y, mRange);
}

void InstanceUnit::StateIdleMove::onStart() {
  const TVector2 goal = FindTargetPos();
  mMoveAI->FindPath(goal.x, goal.y);
  unit().SetActionStatus(UnitActionStatus::Move);
}

void InstanceUnit::StateIdleMove::onUpdate() {
  WanderStep(unit(), zone(), *mExpire, *mMoveAI, mLastResult, [this] { return FindTargetPos(); });
}

void InstanceUnit::StateIdleMove::onStop() {}

// ---------------------------------------------------------------------
// StateMove

InstanceUnit::StateMove::StateMove(InstanceUnit& unit, float x, float y)
    : State(unit), target(x, y) {}

bool InstanceUnit::StateMove::onBlock(State&) { return true; }
Str InstanceUnit::StateMove::ToString() const { return "CommonAI.Zone.Instance.InstanceUnit+StateMove"; }

void InstanceUnit::StateMove::onStart() { unit().SetActionStatus(UnitActionStatus::Move); }

void InstanceUnit::StateMove::onUpdate() {
  InstanceUnit& u = unit();
  u.SetActionStatus(UnitActionStatus::Move);
  u.faceTo(target.x, target.y);
  // The speed is read on each tick, so a change takes effect in the middle of a move.
  mLastMoveResult = u.moveBlockTo(target.x, target.y, u.MoveSpeedSEC(), zone().UpdateIntervalMS());
  bool end = false;
  // Touching the map ends the move only if mStopOnTouchMap is set. Otherwise a blocked unit keeps
  // trying until it arrives or the minimum-step count below runs out.
  if ((mLastMoveResult.HasFlag(MoveResult::MOVE_RESULT_BLOCK_MAP) && mStopOnTouchMap) ||
      mLastMoveResult.HasFlag(MoveResult::RESULTS_MOVE_END)) {
    moveEnd = true;
    end = true;
  } else if (!mLastMoveResult.HasFlag(MoveResult::MOVE_RESULT_MIN_STEP)) {
    // Any step above the minimum restarts the count, so only an unbroken run of tiny steps ends
    // the move.
    minStepTime = 0;
  } else {
    ++minStepTime;
    moveEnd = true;
    // With the default of 10, ten minimum steps in a row are tolerated and the eleventh ends the
    // move.
    end = minStepTime > mMinStepCheckCount;
  }
  if (!end) return;
  // True means the action has already chosen what follows; calling doSomething as well could
  // override that choice.
  if (EndMoveAction && EndMoveAction(*this)) return;
  u.doSomething();
}

void InstanceUnit::StateMove::onStop() {}

// ---------------------------------------------------------------------
// StatePickObject

InstanceUnit::StatePickObject::StatePickObject(InstanceUnit& unit, InstanceZoneObject& pickable,
                                               int32_t timeMS, const Str& status, OnPickDone done)
    : State(unit),
      mTimer(Timers().Get(timeMS)),
      mTotalTimeMS(timeMS),
      mPickable(CommonLang::RefOf(&pickable)),
      mPickableID(pickable.ID()),
      mStatus(status),
      mOnDone(std::move(done)) {}

InstanceUnit::StatePickObject::~StatePickObject() { Timers().Put(mTimer); }

bool InstanceUnit::StatePickObject::onBlock(State& new_state) {
  // Anything but an idle may interrupt the pick at any time. An idle has to wait for mIsDone,
  // which is why onUpdate sets that flag before it calls doSomething.
  return !Is<StateIdle>(new_state) || mIsDone;
}
Str InstanceUnit::StatePickObject::ToString() const {
  return "CommonAI.Zone.Instance.InstanceUnit+StatePickObject";
}

void InstanceUnit::StatePickObject::onStart() {
  InstanceUnit& u = unit();
  u.SetActionStatus(UnitActionStatus::Pick);
  // Sent whatever CloseQueueEvent says.
  u.queueEvent(New<UnitStartPickObjectEvent>(u.ID(), mTotalTimeMS, mPickableID, mStatus));
}

void InstanceUnit::StatePickObject::onUpdate() {
  InstanceUnit& u = unit();
  // The strong reference is held to the end of the tick, so the object stays alive through
  // doSomething and the done callback even if its other owners let go.
  const Ref<InstanceZoneObject> pickable = mPickable.lock();
  // Checked before the timer, so an object that vanishes or is disabled on the last tick cancels
  // the pick instead of completing it. A cancelled pick never calls mOnDone. A reason written by
  // the check reaches clients through the event in onStop.
  if (pickable == nullptr || !pickable->Enable() ||
      (mCheckTargetActive && mCheckTargetActive(u, *pickable, mStopReason))) {
    mIsDone = true;
    u.doSomething();
    return;
  }
  if (!mTimer->Update(zone().UpdateIntervalMS())) return;
  mIsDone = true;
  // Kept across doSomething, which may end the pick's handlers.
  const OnPickDone done = mOnDone;
  u.doSomething();
  // Called last, after the unit has been told to move on, so the callback's own effects are not
  // overridden by that doSomething.
  if (done) done(u, *pickable);
}

// Runs for completed and interrupted picks alike, so the stop event alone does not tell that a
// pick succeeded. Clearing the callbacks releases whatever they captured, even if the state object
// lives on.
void InstanceUnit::StatePickObject::onStop() {
  InstanceUnit& u = unit();
  u.queueEvent(New<UnitStopPickObjectEvent>(u.ID(), mStopReason));
  mOnDone = nullptr;
  mCheckTargetActive = nullptr;
}

// ---------------------------------------------------------------------
// StateStun

bool InstanceUnit::StateStun::onBlock(State& new_state) {
  InstanceUnit& u = unit();
  if (Is<StateDamage>(new_state)) return true;
  // A dead state is let in only when the unit really is dead; a hit or a counter skill gets
  // through in any case.
  if (u.IsDead() && Is<StateDead>(new_state)) return true;
  if (IsCounterSkill(new_state)) return true;
  return !u.IsStun();
}
Str InstanceUnit::StateStun::ToString() const { return "CommonAI.Zone.Instance.InstanceUnit+StateStun"; }
void InstanceUnit::StateStun::onStart() { unit().SetActionStatus(UnitActionStatus::Stun); }
// The stun has no timer of its own: it lasts as long as the unit reports IsStun. By the time
// doSomething is called, onBlock accepts any state.
void InstanceUnit::StateStun::onUpdate() {
  if (!unit().IsStun()) unit().doSomething();
}
void InstanceUnit::StateStun::onStop() {}

// ---------------------------------------------------------------------
// StateMoveNoneControllable, StateEscape, StateChaos

InstanceUnit::StateMoveNoneControllable::StateMoveNoneControllable(InstanceUnit& unit,
                                                                   int32_t timeMS)
    : State(unit),
      mExpire(Timers().Get(timeMS)),
      mMoveAI(New<Instance::MoveAI>(unit, false, -1)) {}

InstanceUnit::StateMoveNoneControllable::~StateMoveNoneControllable() { Timers().Put(mExpire); }

bool InstanceUnit::StateMoveNoneControllable::onBlock(State& new_state) {
  // The damage rules keep this state to resume it after the hit.
  if (Is<StateDead>(new_state) || Is<StateDamage>(new_state)) return true;
  if (IsCounterSkill(new_state)) return true;
  // Every other state has to wait for the timer, the same one whose end makes WanderStep call
  // doSomething.
  return mExpire->IsEnd();
}

// The first goal is picked here and not in the constructor, where a virtual call could not reach
// the derived FindTargetPos. No status is set; the derived onStart does that after calling this
// one.
void InstanceUnit::StateMoveNoneControllable::onStart() {
  const TVector2 goal = FindTargetPos();
  mMoveAI->FindPath(goal.x, goal.y);
}

void InstanceUnit::StateMoveNoneControllable::onUpdate() {
  WanderStep(unit(), zone(), *mExpire, *mMoveAI, mLastResult, [this] { return FindTargetPos(); });
}

void InstanceUnit::StateMoveNoneControllable::onStop() {}

InstanceUnit::StateEscape::StateEscape(InstanceUnit& unit, int32_t timeMS, float distance)
    : StateMoveNoneControllable(unit, timeMS), mDistance(distance > 0.0f ? distance : unit.GuardRange()) {}

Str InstanceUnit::StateEscape::ToString() const { return "CommonAI.Zone.Instance.InstanceUnit+StateEscape"; }

void InstanceUnit::StateEscape::onStart() {
  StateMoveNoneControllable::onStart();
  unit().SetActionStatus(UnitActionStatus::Escape);
}

// The goal is random around where the unit stands now, so successive goals can carry it far from
// its start. Nothing here steers it away from a particular threat.
TVector2 InstanceUnit::StateEscape::FindTargetPos() {
  return RandomMoveablePos(zone(), unit().X(), unit().Y(), mDistance);
}

Str InstanceUnit::StateChaos::ToString() const { return "CommonAI.Zone.Instance.InstanceUnit+StateChaos"; }

void InstanceUnit::StateChaos::onStart() {
  StateMoveNoneControllable::onStart();
  unit().SetActionStatus(UnitActionStatus::Chaos);
}

// Replaces the base onStop without calling it, so cleanup added to the base would not run for this
// state.
void InstanceUnit::StateChaos::onStop() {}

TVector2 InstanceUnit::StateChaos::FindTargetPos() {
  // The guard range is read afresh for each goal, whereas StateEscape fixes its distance at
  // construction.
  return RandomMoveablePos(zone(), unit().X(), unit().Y(), unit().GuardRange());
}

}  // namespace CommonAI::Zone::Instance
