#pragma once

// InstanceManual: a unit that scripts drive step by step (unit type
// TYPE_MANUAL). Scripts queue timed steps (idle, play an action, walk to a
// point, launch a skill) that run one after another, make it attack a unit
// at once, or start a wait that calls back when its time is over. It also
// obeys a few client actions (stop, move, launch a skill, turn).
//
// A wait is independent of the step queue and of the unit's state; at most
// one is pending, and every wait's callback runs exactly once unless the
// unit is disposed first (a replaced wait calls back early).
//
// The steps are in instance_manual_states.h.
// Threading: the zone's thread only.

#include <functional>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/time/time_expire.h"
#include "zone/units/instance_unit.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Instance {

class InstanceManual : public InstanceUnit {
 public:
  using WaitTimeHandler = std::function<void()>;
  using StateStopHandler = State::StateStopHandler;

  class QueueStateIdleTime;
  class QueueStateActionTime;
  class QueueStateMoveTo;
  class QueueStateLaunchSkill;

  InstanceManual(CreateKey key, InstanceZone& zone, const CommonLang::Ref<UnitInfo>& info,
                 const CommonLang::Str& name, uint8_t force, int32_t level)
      : InstanceUnit(key, zone, info, name, force, level) {}

  // The player id the unit's sync record carries.
  const CommonLang::Str& PlayerUUID() const noexcept;
  void PlayerUUID(const CommonLang::Str& value);

  // Queue operations: each forgets the focused attack (without stopping
  // it) and queues one step. `over` may be empty; it runs once when the
  // step stops (for a skill step: when the launched skill stops, or when
  // the step stops without having launched one). Times are in seconds.
  void queueIdle(float timeSEC, StateStopHandler over);
  void queueDoAction(float timeSEC, const CommonLang::Str& actionName, StateStopHandler over);
  void queueMoveTo(float x, float y, StateStopHandler over);
  void queueLaunchSkill(int32_t skillID, bool random, StateStopHandler over);
  // Requests at once a follow-and-attack toward `targget` (enemy skills,
  // no automatic focus), bypassing the queue; queued steps stay.
  void focuseAttack(InstanceUnit& targget);
  // Starts a wait of `timeSEC` that calls `over` (may be empty) when its
  // time is over. A pending wait calls back at once and is replaced.
  void wait(float timeSEC, WaitTimeHandler over);

  // The attack focuseAttack started; null when none or forgotten.
  const CommonLang::Ref<StateFollowAndAttack>& FocusedAttack() const noexcept { return mAttackTargget; }
  // The pending wait (its tag is the callback); null when none.
  const CommonLang::Ref<CommonLang::TimeExpire<WaitTimeHandler>>& WaitCommand() const noexcept {
    return mWaitCommand;
  }

 protected:
  void onUpdate() override;
  void onAction(ObjectAction& act) override;
  void Disposing() override;

 private:
  // Forgets the focused attack and queues `step` with `over` on its stop.
  void queueStep(CommonLang::Ref<State> step, StateStopHandler over);

  CommonLang::Ref<StateFollowAndAttack> mAttackTargget;
  CommonLang::Ref<CommonLang::TimeExpire<WaitTimeHandler>> mWaitCommand;
};

}  // namespace CommonAI::Zone::Instance

#include "zone/units/instance_manual_states.h"
