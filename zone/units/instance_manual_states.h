#pragma once

// The steps of a scripted unit's queue. Each step refuses to be replaced
// until it is finished or the unit is dead, so queued steps run one after
// another; a finished step asks the unit for its next behaviour, which lets
// the unit start the next queued step.
//
// Threading: the zone's thread only.

#include <cstdint>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/time/time_expire.h"
#include "zone/units/instance_manual.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Instance {

class MoveAI;

// Stands idle for a time. The countdown comes from the shared pool and goes
// back when the step object is destroyed.
class InstanceManual::QueueStateIdleTime : public State {
 public:
  QueueStateIdleTime(InstanceUnit& unit, float timeSEC);
  ~QueueStateIdleTime() override;
  // True once the countdown has ended or the unit is dead.
  bool onBlock(State& new_state) override;
  CommonLang::Str ToString() const override;
  const CommonLang::TimeExpire<int32_t>& IdleTime() const noexcept { return *mIdleTime; }

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;

  CommonLang::Ref<CommonLang::TimeExpire<int32_t>> mIdleTime;
};

// Plays a named action for a time: clients hear of the action once, at the
// start; the action status stays as it was.
class InstanceManual::QueueStateActionTime : public QueueStateIdleTime {
 public:
  QueueStateActionTime(InstanceUnit& unit, float timeSEC, const CommonLang::Str& actionName)
      : QueueStateIdleTime(unit, timeSEC), ActionName(actionName) {}
  CommonLang::Str ToString() const override;

  CommonLang::Str ActionName;

 protected:
  void onStart() override;
};

// Walks to a point along a planned path; ends there (within the larger of
// the zone's minimum step and the unit's body size) or when no way exists.
class InstanceManual::QueueStateMoveTo : public State {
 public:
  QueueStateMoveTo(InstanceUnit& unit, float x, float y) : State(unit), targetX(x), targetY(y) {}
  // True once the step has ended or the unit is dead.
  bool onBlock(State& new_state) override;
  CommonLang::Str ToString() const override;
  bool IsEnd() const noexcept { return isEnd; }
  // Null before the start.
  MoveAI* GetMoveAI() const noexcept { return moveAI.get(); }

  float targetX;
  float targetY;

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;

 private:
  bool isEnd = false;
  CommonLang::Ref<MoveAI> moveAI;
};

// Tries every tick to launch a skill (a given one, or a random one of the
// book) until one launches; the launched skill then takes over.
class InstanceManual::QueueStateLaunchSkill : public State {
 public:
  QueueStateLaunchSkill(InstanceUnit& unit, int32_t skillID, bool isRandom, StateStopHandler skillOver)
      : State(unit), SkillID(skillID), IsRandom(isRandom), SkillOver(std::move(skillOver)) {}
  // True when the unit is dead, when `new_state` is a skill state, or once
  // a skill was launched.
  bool onBlock(State& new_state) override;
  CommonLang::Str ToString() const override;
  // The launched skill; null until one launched.
  const CommonLang::Ref<StateSkill>& LaunchedSkill() const noexcept { return mSkillState; }

  int32_t SkillID;
  bool IsRandom;
  // May be empty.
  StateStopHandler SkillOver;

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;

 private:
  CommonLang::Ref<StateSkill> mSkillState;
};

}  // namespace CommonAI::Zone::Instance
