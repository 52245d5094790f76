// The scripted unit: its queue operations, its wait, the client actions it
// obeys, and its queued steps.

#include "zone/units/instance_manual.h"

#include <algorithm>
#include <utility>

#include "base/lang/numeric.h"
#include "base/math/vector2.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/client_actions.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/unit_events.h"
#include "zone/units/instance_unit_ai_states.h"
#include "zone/units/move_ai.h"
#include "zone/units/state_kinds_internal.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

namespace {

using StateKinds::Is;
using StateKinds::SecondsToMS;
using StateKinds::Timers;

}  // namespace

// ---------------------------------------------------------------------
// InstanceManual

const Str& InstanceManual::PlayerUUID() const noexcept { return mSyncInfo->PlayerUUID; }
void InstanceManual::PlayerUUID(const Str& value) { mSyncInfo->PlayerUUID = value; }

void InstanceManual::queueStep(Ref<State> step, StateStopHandler over) {
  mAttackTargget = nullptr;
  if (over) step->AddStopOnce(std::move(over));
  queueState(std::move(step));
}

void InstanceManual::queueIdle(float timeSEC, StateStopHandler over) {
  queueStep(New<QueueStateIdleTime>(*this, timeSEC), std::move(over));
}

void InstanceManual::queueDoAction(float timeSEC, const Str& actionName, StateStopHandler over) {
  queueStep(New<QueueStateActionTime>(*this, timeSEC, actionName), std::move(over));
}

void InstanceManual::queueMoveTo(float x, float y, StateStopHandler over) {
  queueStep(New<QueueStateMoveTo>(*this, x, y), std::move(over));
}

void InstanceManual::queueLaunchSkill(int32_t skillID, bool random, StateStopHandler over) {
  // The step hands `over` on to the skill it launches.
  queueStep(New<QueueStateLaunchSkill>(*this, skillID, random, std::move(over)), nullptr);
}

void InstanceManual::focuseAttack(InstanceUnit& targget) {
  auto attack = New<StateFollowAndAttack>(*this, targget, SkillTemplate::CastTarget::Enemy, false);
  mAttackTargget = attack;
  changeState(attack);
}

void InstanceManual::wait(float timeSEC, WaitTimeHandler over) {
  // The new wait is in place before the old one calls back, so a callback
  // that starts a wait of its own replaces this one (which then calls back
  // early) instead of being overwritten: every callback runs exactly once.
  Ref<CommonLang::TimeExpire<WaitTimeHandler>> old = std::move(mWaitCommand);
  mWaitCommand = New<CommonLang::TimeExpire<WaitTimeHandler>>(std::move(over), SecondsToMS(timeSEC));
  if (old != nullptr && old->Tag()) old->Tag()();
}

void InstanceManual::onUpdate() {
  InstanceUnit::onUpdate();
  if (mWaitCommand != nullptr && mWaitCommand->Update(Parent().UpdateIntervalMS())) {
    // Cleared before the callback, so a wait the callback starts stays.
    const Ref<CommonLang::TimeExpire<WaitTimeHandler>> done = std::move(mWaitCommand);
    mWaitCommand = nullptr;
    if (done->Tag()) done->Tag()();
  }
}

void InstanceManual::onAction(ObjectAction& act) {
  if (IsDead()) return;
  if (dynamic_cast<UnitStopMoveAction*>(&act) != nullptr) {
    doSomething();
  } else if (auto* move = dynamic_cast<UnitMoveAction*>(&act)) {
    startMoveTo(move->x, move->y);
  } else if (auto* launch = dynamic_cast<UnitLaunchSkillAction*>(&act)) {
    launchSkill(launch->SkillID,
                LaunchSkillParam(launch->TargetObjID, launch->SpellTargetPos, launch->IsAutoFocusNearTarget()));
  } else if (auto* face = dynamic_cast<UnitFaceToAction*>(&act)) {
    faceTo(face->Direction);
  }
  // Axis moves and other kinds are ignored.
}

void InstanceManual::Disposing() {
  // Callbacks and the attack may hold the unit.
  mWaitCommand = nullptr;
  mAttackTargget = nullptr;
  InstanceUnit::Disposing();
}

// ---------------------------------------------------------------------
// QueueStateIdleTime and QueueStateActionTime

InstanceManual::QueueStateIdleTime::QueueStateIdleTime(InstanceUnit& unit, float timeSEC)
    : State(unit), mIdleTime(Timers().Get(SecondsToMS(timeSEC))) {}

InstanceManual::QueueStateIdleTime::~QueueStateIdleTime() { Timers().Put(mIdleTime); }

bool InstanceManual::QueueStateIdleTime::onBlock(State&) { return unit().IsDead() || mIdleTime->IsEnd(); }

Str InstanceManual::QueueStateIdleTime::ToString() const {
  return "CommonAI.Zone.Instance.InstanceManual+QueueStateIdleTime";
}

void InstanceManual::QueueStateIdleTime::onStart() { unit().SetActionStatus(UnitActionStatus::Idle); }

void InstanceManual::QueueStateIdleTime::onUpdate() {
  if (mIdleTime->Update(zone().UpdateIntervalMS())) unit().doSomething();
}

void InstanceManual::QueueStateIdleTime::onStop() {}

Str InstanceManual::QueueStateActionTime::ToString() const {
  return "CommonAI.Zone.Instance.InstanceManual+QueueStateActionTime";
}

void InstanceManual::QueueStateActionTime::onStart() {
  InstanceUnit& u = unit();
  if (!zone().CloseQueueEvent()) u.queueEvent(New<UnitDoActionEvent>(u.ID(), ActionName));
}

// ---------------------------------------------------------------------
// QueueStateMoveTo

bool InstanceManual::QueueStateMoveTo::onBlock(State&) { return unit().IsDead() || isEnd; }

Str InstanceManual::QueueStateMoveTo::ToString() const {
  return "CommonAI.Zone.Instance.InstanceManual+QueueStateMoveTo";
}

void InstanceManual::QueueStateMoveTo::onStart() {
  unit().SetActionStatus(UnitActionStatus::Move);
  moveAI = New<MoveAI>(unit(), true, -1);
  moveAI->FindPath(targetX, targetY);
}

void InstanceManual::QueueStateMoveTo::onUpdate() {
  if (isEnd || moveAI == nullptr) return;
  InstanceUnit& u = unit();
  u.faceTo(targetX, targetY);
  const MoveBlockResult result = moveAI->Update();
  const float reach = std::max(zone().MinStep(), u.BodyBlockSize());
  if (result.HasFlag(MoveResult::MOVE_RESULT_NO_WAY) ||
      u.RangeSensing().IncludeRange(u.X(), u.Y(), reach, targetX, targetY)) {
    isEnd = true;
    u.doSomething();
  }
}

void InstanceManual::QueueStateMoveTo::onStop() {}

// ---------------------------------------------------------------------
// QueueStateLaunchSkill

bool InstanceManual::QueueStateLaunchSkill::onBlock(State& new_state) {
  return unit().IsDead() || Is<StateSkill>(new_state) || mSkillState != nullptr;
}

Str InstanceManual::QueueStateLaunchSkill::ToString() const {
  return "CommonAI.Zone.Instance.InstanceManual+QueueStateLaunchSkill";
}

void InstanceManual::QueueStateLaunchSkill::onStart() {}

void InstanceManual::QueueStateLaunchSkill::onUpdate() {
  if (mSkillState != nullptr) return;
  InstanceUnit& u = unit();
  mSkillState = IsRandom ? u.launchRandomSkillForAll(LaunchSkillParam()) : u.launchSkill(SkillID, LaunchSkillParam());
  if (mSkillState != nullptr && SkillOver) mSkillState->AddStopOnce(SkillOver);
}

void InstanceManual::QueueStateLaunchSkill::onStop() {
  if (!SkillOver) return;
  // The launched skill calls back when it stops, but only if it starts:
  // when another state took its place first (a death in the same tick),
  // the step calls back itself, so the script is never left waiting.
  if (mSkillState == nullptr || unit().NextState() != mSkillState.get()) SkillOver(unit(), *this);
}

}  // namespace CommonAI::Zone::Instance
