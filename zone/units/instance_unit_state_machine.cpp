// The unit's state machine: requests, the pending queue, the switch in the
// tick, and the helpers that request the common states.

#include <deque>
#include <string>
#include <utility>

#include "base/lang/exceptions.h"
#include "base/math/math_vector.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_info.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/unit_events.h"
#include "zone/units/instance_unit_states.h"
#include "zone/units/state_kinds_internal.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;

namespace {

using StateKinds::Is;

// Null counts as not dead. StateDamage and StateRebirth count too, so a true result alone does not
// prove that the unit is out of HP; updateState pairs it with IsDead().
bool IsDeadLike(const InstanceUnit::State* s) {
  return s != nullptr && (Is<InstanceUnit::StateDead>(*s) || Is<InstanceUnit::StateDamage>(*s) ||
                          Is<InstanceUnit::StateRebirth>(*s));
}

}  // namespace

// The pending slot counts as well, so a dead state that was accepted but not yet switched in is
// not requested a second time.
bool InstanceUnit::IsStateDead() const {
  return IsDeadLike(current_state.get()) || IsDeadLike(next_state.get());
}

// Only files a request; the switch itself happens in updateState. True means the state is accepted
// or already sits in a slot. The current state is asked first, then the pending one, and either
// can refuse.
bool InstanceUnit::changeState(Ref<State> s) {
  if (s == nullptr) return false;
  // Tested before onBlock, which may have effects of its own: StateSkill::onBlock clears the combo
  // step and queues an event.
  if (s == current_state || s == next_state) return true;
  if (&s->unit() != this) {
    throw CommonLang::Exception(std::string("State is not Owner unit : ") + s->ToString().str());
  }
  if (current_state != nullptr && !current_state->onBlock(*s)) return false;
  if (next_state != nullptr) {
    if (!next_state->onBlock(*s)) return false;
    // Held: a stop handler may request another state meanwhile.
    const Ref<State> replaced = next_state;
    // The replaced state is stopped although it never became current and was never started here,
    // so its stop handling must not rely on start() having run.
    replaced->stop();
  }
  onNewStateBeginChange(current_state.get(), s);
  next_state = std::move(s);
  return true;
}

void InstanceUnit::queueState(Ref<State> s) { next_state_queue.push_back(std::move(s)); }

// When the request is refused, it is repeated from the current state's stop. That stop runs inside
// updateState before the next state is taken out of its slot, so the retried state can still be
// switched in by the same call.
void InstanceUnit::queueCurrentState(Ref<State> s) {
  const Ref<State> current = current_state;
  if (changeState(s) || current == nullptr) return;
  current->AddStopOnce([s](InstanceUnit& unit, State&) { unit.changeState(s); });
}

void InstanceUnit::updateState() {
  InstanceZone& zone = Parent();
  if (IsDead() && !IsStateDead()) {
    // A death through a plain HP change, not through a hit. Reported only
    // once the dead state is accepted: a spawn refuses it until its timer
    // ends, and reporting every refused tick would count the kill and
    // drop the loot again each tick.
    if (changeState(New<StateDead>(*this, this, false))) {
      zone.cb_unitDeadCallBack(*this, this, nullptr);
      if (!zone.CloseQueueEvent()) {
        queueEvent(New<UnitDeadEvent>(ID(), ID(), false, mInfo != nullptr ? mInfo->RebirthTimeMS : 0));
      }
    }
  } else if (next_state == nullptr) {
    // Goes on after a success: with A and B queued, A becomes pending and is popped, then B is
    // tried against A. If A lets it through, B replaces A; otherwise B stays at the head for a
    // later tick. Nothing is drained while a plain HP death is being handled.
    while (!next_state_queue.empty()) {
      const Ref<State> head = next_state_queue.front();
      if (!changeState(head)) break;
      // A hook may have reset the queue meanwhile.
      if (!next_state_queue.empty() && next_state_queue.front() == head) next_state_queue.pop_front();
    }
  }

  // One switch at most per call. The old state stops while it is still the current one; the new
  // one starts when it is current and the pending slot is empty, so a state requested by start()
  // waits for the next call.
  if (next_state != nullptr && next_state != current_state) {
    const Ref<State> old_state = current_state;
    if (mStateStepping && old_state != nullptr) mSteppedStates.push_back(old_state);  // changed inside a step
    if (old_state != nullptr) old_state->stop();
    // A stop handler may have replaced the next state.
    const Ref<State> new_state = std::move(next_state);
    next_state = nullptr;
    current_state = new_state;
    if (new_state != nullptr) new_state->start();
    onStateChanged(old_state.get(), new_state.get());
    raiseStateChanged(old_state.get(), new_state.get());
  }

  if (current_state != nullptr) {
    // Restores the outer value instead of false, so a nested updateState does not end the step
    // around it. The parked states are released by the outermost step alone, once no update() of
    // theirs is still running.
    struct Stepping {
      InstanceUnit& unit;
      bool outer;
      ~Stepping() {
        unit.mStateStepping = outer;
        if (!outer && !unit.mSteppedStates.empty()) unit.mSteppedStates.clear();
      }
    } stepping{*this, mStateStepping};
    mStateStepping = true;
    current_state->update();
  }

  UpdateTimeLines(zone.UpdateIntervalMS());
}

void InstanceUnit::disposeStates() {
  // Moved out first: a state's Dispose may not reach back into the slots.
  const Ref<State> current = std::move(current_state);
  const Ref<State> next = std::move(next_state);
  std::deque<Ref<State>> queued = std::move(next_state_queue);
  current_state = nullptr;
  next_state = nullptr;
  next_state_queue.clear();
  if (mStateStepping && current != nullptr) mSteppedStates.push_back(current);  // its step has not returned
  if (current != nullptr) current->Dispose();
  if (next != nullptr) next->Dispose();
  for (const Ref<State>& s : queued) {
    if (s != nullptr) s->Dispose();
  }
}

// Drops the queued states but leaves the current and the pending one alone. Hooks that end up here
// are the reason updateState compares the head again before it pops.
void InstanceUnit::resetAI() {
  next_state_queue.clear();
  onResetAI();
}

// The fallback of a finished state. StateSkill sets is_done before calling it, so that its own
// onBlock lets the idle state in.
void InstanceUnit::doSomething() { startIdle(); }

bool InstanceUnit::startIdle() {
  if (current_state != nullptr && Is<StateIdle>(*current_state)) return false;
  return changeState(New<StateIdle>(*this));
}

bool InstanceUnit::startRebirth(int64_t max_hp, int32_t max_mp) {
  if (!IsDead()) return false;
  return changeState(New<StateRebirth>(*this, max_hp, max_mp));
}

bool InstanceUnit::startMoveTo(float x, float y) { return changeState(New<StateMove>(*this, x, y)); }

// Steps back when the target is nearer than the skill's keep range. False means that no move was
// requested: no usable keep range, target far enough away, map in the way, or request refused.
bool InstanceUnit::startAdjustLaunchSkill(const SkillTemplate& expect_skill,
                                          const InstanceUnit& target,
                                          std::function<bool(StateMove&)> onEndAction) {
  const float keep = expect_skill.AttackKeepRange;
  if (!(keep > 0.0f && keep < expect_skill.AttackRange)) return false;
  const float k = GetSkillAttackRange(keep) + target.BodyBlockSize();
  const float d = CommonLang::MathVector::getDistance(X(), Y(), target.X(), target.Y());
  if (!(d < k)) return false;

  CommonLang::Random& random = *RandomN();
  const double r1 = random.NextDouble();
  // With keep 3, AttackRange 7, a target body of 1, no own body size counted and d = 2.5, k is 4
  // and the way is 1.5 plus up to 2.
  const float distance =
      (k - d) + static_cast<float>(r1 * static_cast<double>(expect_skill.AttackRange - keep) * 0.5);
  const double r2 = random.NextDouble();
  // Mixed single and double precision as the clients compute it, kept for
  // result parity.
  const float behind = Direction() + 3.1415927f;
  // The draw turns the way off straight behind by 0.196 rad at r2 = 0, 0.393 at 0.5 and just under
  // 0.589 near 1.
  const float angle = static_cast<float>(static_cast<double>(behind) -
                                         (r2 * 0.39269909262657166 + static_cast<double>(0.19634955f)));

  float gx = X();
  float gy = Y();
  CommonLang::MathVector::movePolar(gx, gy, angle, distance);
  InstanceZone& zone = Parent();
  if (zone.TryTouchMap(*this, gx, gy)) return false;
  // The end point alone does not show an obstacle right behind the unit, so a spot one body size
  // along the same way is probed too.
  float bx = X();
  float by = Y();
  CommonLang::MathVector::movePolar(bx, by, angle, BodyBlockSize());
  if (zone.TryTouchMap(*this, bx, by)) return false;

  const Ref<StateMove> move = New<StateMove>(*this, gx, gy);
  move->MinStepCheckCount(0);
  move->StopOnTouchMap(true);
  move->EndMoveAction = std::move(onEndAction);
  return changeState(move);
}

bool InstanceUnit::startEscape(int32_t timeMS, float distance) {
  return changeState(New<StateEscape>(*this, timeMS, distance));
}

Ref<InstanceUnit::StatePickObject> InstanceUnit::startPickProgressSelf(
    int32_t timeMS, OnPickDone done, const CommonLang::Str& status) {
  return startPickProgressObject(*this, timeMS, std::move(done), status);
}

Ref<InstanceUnit::StatePickObject> InstanceUnit::startPickProgressObject(
    InstanceZoneObject& item, int32_t timeMS, OnPickDone done, const CommonLang::Str& status) {
  const Ref<StatePickObject> pick = New<StatePickObject>(*this, item, timeMS, status, std::move(done));
  // The result is not passed on: the caller gets the pick state even when the request was refused,
  // so a non-null return does not mean that picking has begun.
  changeState(pick);
  return pick;
}

void InstanceUnit::faceTo(float direction) {
  if (mIsTurnable) InstanceZoneObject::faceTo(direction);
}

void InstanceUnit::faceTo(float x, float y) {
  if (mIsTurnable) InstanceZoneObject::faceTo(x, y);
}

void InstanceUnit::transport(float x, float y) {
  setPos(x, y);
  SendForceSync();
}

bool InstanceUnit::tryPickObject(InstanceUnit& unit) {
  if (!Parent().IsVisibleAOI(this, &unit)) return false;
  return raiseTryPickUnit(unit);
}

void InstanceUnit::PickUnit(InstanceUnit& pickable) {
  if (!tryPickObject(pickable)) return;
  Parent().cb_unitPickUnitCallBack(*this, pickable);
  raisePickUnit(pickable);
}

// A range of 3 with a body size of 0.5 gives 3.5 when the flag is set and 3 otherwise.
float InstanceUnit::GetSkillAttackRange(float range) const {
  return mIsAttackRangeIncludeBodySize ? range + BodyBlockSize() : range;
}

}  // namespace CommonAI::Zone::Instance
