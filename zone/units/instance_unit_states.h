#pragma once

// The unit's behaviour states: the State base of the state machine and the
// basic states. A state belongs to its unit once accepted; a refused one is
// simply dropped. Pooled timers go back to their pool when the state object
// is destroyed.
//
// The skill state is in instance_unit_skill_state.h, the damage, dead and
// rebirth states in instance_unit_damage_states.h (both included below).
//
// Threading: the zone's thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/math/t_vector2.h"
#include "base/time/time_expire.h"
#include "zone/instance/handler_list.h"
#include "zone/instance/move_result.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

class MoveAI;

class InstanceUnit::State : public CommonLang::Object {
 public:
  using StateStartHandler = std::function<void(InstanceUnit& obj, State& state)>;
  using StateStopHandler = std::function<void(InstanceUnit& obj, State& state)>;

  explicit State(InstanceUnit& unit) : mUnit(&unit) {}
  ~State() override = default;

  InstanceUnit& unit() const noexcept { return *mUnit; }
  void unit(InstanceUnit& value) noexcept { mUnit = &value; }
  InstanceZone& zone() const;
  bool IsStarted() const noexcept { return m_started; }

  // Not virtual: wrap onStart, onUpdate, onStop. start and stop do nothing
  // when the state already is (is not) started.
  void start();
  void update();
  void stop();
  // Runs once, at the next stop, before the OnStop handlers.
  void AddStopOnce(StateStopHandler stop);
  HandlerList<StateStartHandler>& OnStart() noexcept { return mOnStart; }
  HandlerList<StateStopHandler>& OnStop() noexcept { return mOnStop; }
  // Drops the handler lists (and with them whatever they hold).
  virtual void Dispose();

  // Whether this state lets `new_state` take over.
  virtual bool onBlock(State& new_state) = 0;

 protected:
  virtual void onStart() = 0;
  virtual void onUpdate() = 0;
  virtual void onStop() = 0;

 private:
  bool m_started = false;
  InstanceUnit* mUnit;
  HandlerList<StateStartHandler> mOnStart;
  HandlerList<StateStopHandler> mOnStop;
  std::vector<StateStopHandler> mStopOnce;
};

// A state the unit is in without control (stun, escape, chaos); a hit
// keeps it to resume it afterwards.
class InstanceUnit::IStateNoneControllable {
 public:
  virtual ~IStateNoneControllable() = default;
  virtual State& AsState() = 0;
};

class InstanceUnit::StateIdle : public State {
 public:
  explicit StateIdle(InstanceUnit& unit) : State(unit) {}
  // Lets anything through but another idle.
  bool onBlock(State& new_state) override;
  CommonLang::Str ToString() const override;

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;
};

// Refuses everything until its timer has run; activates the unit when it
// stops.
class InstanceUnit::StateSpawn : public State {
 public:
  StateSpawn(InstanceUnit& unit, int32_t timeMS);
  ~StateSpawn() override;
  bool onBlock(State& new_state) override;
  CommonLang::Str ToString() const override;
  const CommonLang::TimeExpire<int32_t>& Timer() const noexcept { return *timer; }

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;

 private:
  CommonLang::Ref<CommonLang::TimeExpire<int32_t>> timer;
};

// Wanders around a point until its time is up.
class InstanceUnit::StateIdleMove : public State {
 public:
  // A negative range counts as its absolute value.
  StateIdleMove(InstanceUnit& unit, const CommonLang::TVector2& orginPos, int32_t timeMS,
                float range);
  ~StateIdleMove() override;
  bool onBlock(State& new_state) override;
  CommonLang::Str ToString() const override;
  const MoveBlockResult& LastMoveResult() const noexcept { return mLastResult; }
  Instance::MoveAI& GetMoveAI() const noexcept { return *mMoveAI; }

  // A walkable point within the range of the origin, or the origin.
  virtual CommonLang::TVector2 FindTargetPos();

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;

 private:
  CommonLang::Ref<CommonLang::TimeExpire<int32_t>> mExpire;
  CommonLang::Ref<Instance::MoveAI> mMoveAI;
  CommonLang::TVector2 mOrginPos;
  float mRange;
  MoveBlockResult mLastResult;
};

// Walks straight to a point with blocked moves.
class InstanceUnit::StateMove : public State {
 public:
  // Answers true when it has chosen what follows the move itself.
  using EndAction = std::function<bool(StateMove& state)>;

  StateMove(InstanceUnit& unit, float x, float y);
  bool onBlock(State& new_state) override;
  CommonLang::Str ToString() const override;

  const CommonLang::TVector2& Target() const noexcept { return target; }
  bool IsMoveEnd() const noexcept { return moveEnd; }
  const MoveBlockResult& LastMoveResult() const noexcept { return mLastMoveResult; }
  // Minimum steps in a row tolerated before the move gives up.
  int32_t MinStepCheckCount() const noexcept { return mMinStepCheckCount; }
  void MinStepCheckCount(int32_t value) noexcept { mMinStepCheckCount = value; }
  bool StopOnTouchMap() const noexcept { return mStopOnTouchMap; }
  void StopOnTouchMap(bool value) noexcept { mStopOnTouchMap = value; }
  // May be empty.
  EndAction EndMoveAction;

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;

 private:
  CommonLang::TVector2 target;
  int32_t minStepTime = 0;
  bool moveEnd = false;
  MoveBlockResult mLastMoveResult;
  int32_t mMinStepCheckCount = 10;
  bool mStopOnTouchMap = false;
};

// A timed pick of a zone object (or of the unit itself).
class InstanceUnit::StatePickObject : public State {
 public:
  // True stops the pick; `reason` then is its stop reason.
  using OnCheckPickable =
      std::function<bool(InstanceUnit& unit, InstanceZoneObject& pickable, CommonLang::Str& reason)>;

  // REQUIRES: `pickable` is held by a Ref.
  StatePickObject(InstanceUnit& unit, InstanceZoneObject& pickable, int32_t timeMS,
                  const CommonLang::Str& status, OnPickDone done);
  ~StatePickObject() override;
  // Refuses an idle until the pick is done.
  bool onBlock(State& new_state) override;
  CommonLang::Str ToString() const override;

  // Null once the object is gone.
  CommonLang::Ref<InstanceZoneObject> Pickable() const { return mPickable.lock(); }
  int32_t TotalTimeMS() const noexcept { return mTotalTimeMS; }
  bool IsDone() const noexcept { return mIsDone; }
  const CommonLang::Str& Status() const noexcept { return mStatus; }
  // Null unless a check handler gave one.
  const CommonLang::Str& StopReason() const noexcept { return mStopReason; }
  const CommonLang::TimeExpire<int32_t>& Timer() const noexcept { return *mTimer; }
  void SetCheckTargetAcvite(OnCheckPickable check) { mCheckTargetActive = std::move(check); }

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;

 private:
  CommonLang::Ref<CommonLang::TimeExpire<int32_t>> mTimer;
  int32_t mTotalTimeMS;
  CommonLang::WeakRef<InstanceZoneObject> mPickable;
  uint32_t mPickableID;
  bool mIsDone = false;
  CommonLang::Str mStopReason;
  CommonLang::Str mStatus;
  OnPickDone mOnDone;
  OnCheckPickable mCheckTargetActive;
};

// Held while the unit is stunned.
class InstanceUnit::StateStun : public State, public IStateNoneControllable {
 public:
  explicit StateStun(InstanceUnit& unit) : State(unit) {}
  bool onBlock(State& new_state) override;
  CommonLang::Str ToString() const override;
  State& AsState() override { return *this; }

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;
};

// Moving without control until the time is up, to goals FindTargetPos
// picks.
class InstanceUnit::StateMoveNoneControllable : public State, public IStateNoneControllable {
 public:
  StateMoveNoneControllable(InstanceUnit& unit, int32_t timeMS);
  ~StateMoveNoneControllable() override;
  bool onBlock(State& new_state) override;
  State& AsState() override { return *this; }
  const MoveBlockResult& LastMoveResult() const noexcept { return mLastResult; }
  const CommonLang::TimeExpire<int32_t>& Expire() const noexcept { return *mExpire; }
  Instance::MoveAI& GetMoveAI() const noexcept { return *mMoveAI; }

  virtual CommonLang::TVector2 FindTargetPos() = 0;

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;

 private:
  CommonLang::Ref<CommonLang::TimeExpire<int32_t>> mExpire;
  CommonLang::Ref<Instance::MoveAI> mMoveAI;
  MoveBlockResult mLastResult;
};

class InstanceUnit::StateEscape : public StateMoveNoneControllable {
 public:
  // A distance of 0 or less takes the unit's guard range.
  StateEscape(InstanceUnit& unit, int32_t timeMS, float distance);
  CommonLang::Str ToString() const override;
  float Distance() const noexcept { return mDistance; }
  // A walkable point within the distance of the unit, or its position.
  CommonLang::TVector2 FindTargetPos() override;

 protected:
  void onStart() override;

 private:
  float mDistance;
};

class InstanceUnit::StateChaos : public StateMoveNoneControllable {
 public:
  StateChaos(InstanceUnit& unit, int32_t timeMS) : StateMoveNoneControllable(unit, timeMS) {}
  CommonLang::Str ToString() const override;
  // A walkable point within the guard range of the unit, or its position.
  CommonLang::TVector2 FindTargetPos() override;

 protected:
  void onStart() override;
  void onStop() override;
};

}  // namespace CommonAI::Zone::Instance

#include "zone/units/instance_unit_damage_states.h"
#include "zone/units/instance_unit_skill_state.h"
#include "zone/units/instance_unit_ai_states.h"
