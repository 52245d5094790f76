#pragma once

// The states a unit's AI acts through over time: following (plain, to
// guard, to attack, to pick), walking way-point chains, holding and
// returning to a post, and the forced states event scripts impose.
//
// Targets are followed while they live: a zone object that is gone reads
// as no target and ends the follow at its next update. Way points are the
// zone's flags and outlive the states that walk them.
// Threading: the zone's thread only.

#include <cstdint>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/math/i_vector2.h"
#include "base/math/t_vector2.h"
#include "base/time/time_expire.h"
#include "base/time/time_interval.h"
#include "zone/data/skill_template.h"
#include "zone/instance/move_result.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Instance {

class InstanceItem;
class ZoneWayPoint;

// ---------------------------------------------------------------------
// Following

// Chases a target until it is within the min range, then holds; a holding
// follower looks at the max range again once per hold interval (every tick
// without one) and chases again when the target has left it.
class InstanceUnit::StateFollow : public State {
 public:
  enum class MoveState : uint8_t { Hold = 0, Move = 1 };

  // REQUIRES: `target` is held by a Ref.
  StateFollow(InstanceUnit& unit, InstanceZoneObject& target, bool beginInMinRange);
  ~StateFollow() override;
  bool onBlock(State& new_state) override;

  // Null once the target is gone.
  InstanceZoneObject* Target() const;
  MoveState FollowState() const noexcept { return state; }
  bool IsNoWay() const;
  Instance::MoveAI& GetMoveAI() const noexcept { return *moveAI; }
  // 0 without a hold interval.
  int32_t StartMoveHoldTimeMS() const;
  // A value above 0 that differs from the current one takes a new interval.
  void StartMoveHoldTimeMS(int32_t value);

  virtual bool IsActive() = 0;
  virtual bool CheckTargetInMinRange() = 0;
  virtual bool CheckTargetInMaxRange() = 0;

 protected:
  // The phase hooks; nothing by default.
  virtual void onInRangeChanged() {}
  // Each tick the follower holds.
  virtual void onUpdateFollowed(InstanceZoneObject& target);
  virtual void onChangedToMove(InstanceZoneObject& target);
  virtual void onChangedToHold(InstanceZoneObject& target);

  void onStart() override;
  void onUpdate() override;
  void onStop() override;

  void changeToHold();
  void changeToMove();
  // Whether `obj` lies within `r` of the unit, by the unit's range test.
  bool IsInRange(const InstanceZoneObject& obj, float r);
  // REQUIRES: `target` is held by a Ref.
  void SetTarget(InstanceZoneObject& target);

 private:
  void findPathToTarget();

  CommonLang::WeakRef<InstanceZoneObject> target;
  CommonLang::Ref<Instance::MoveAI> moveAI;
  MoveState state = MoveState::Move;
  bool begin_in_min_range;
  CommonLang::Ref<CommonLang::TimeInterval<int32_t>> start_move_hold_time;
};

// Follows a zone object at about its size plus two body sizes.
class InstanceUnit::StateFollowObject : public StateFollow {
 public:
  StateFollowObject(InstanceUnit& unit, InstanceZoneObject& target);
  CommonLang::Str ToString() const override;
  float Distance() const noexcept { return distance; }

  bool IsActive() override;
  bool CheckTargetInMinRange() override;
  bool CheckTargetInMaxRange() override;

 private:
  float distance;
};

// Stays within a band around a unit it protects.
class InstanceUnit::StateFollowAndGuard : public StateFollow {
 public:
  StateFollowAndGuard(InstanceUnit& unit, InstanceUnit& target, float minDistance, float maxDistance);
  CommonLang::Str ToString() const override;
  // Null once the unit is gone.
  InstanceUnit* TargetUnit() const;
  float MinDistance() const noexcept { return distance_min; }
  float MaxDistance() const noexcept { return distance_max; }

  bool IsActive() override;
  bool CheckTargetInMinRange() override;
  bool CheckTargetInMaxRange() override;

 private:
  float distance_min;
  float distance_max;
};

// Chases a unit into the range of a chosen skill and launches skills at
// it while holding; a ranged skill with a keep range may step back.
class InstanceUnit::StateFollowAndAttack : public StateFollow {
 public:
  StateFollowAndAttack(InstanceUnit& unit, InstanceUnit& target, SkillTemplate::CastTarget expectTarget,
                       bool autoFocusNearTarget);
  ~StateFollowAndAttack() override;
  CommonLang::Str ToString() const override;

  // Null once the unit is gone.
  InstanceUnit* TargetUnit() const;
  void TargetUnit(InstanceUnit& value);
  SkillTemplate::CastTarget ExpectTarget() const noexcept { return expectTarget; }
  // Null when no skill is chosen (or it left the book).
  SkillState* ExpectSkillState() const;
  // Also takes the skill's expected cast target; null clears the choice.
  void ExpectSkillState(SkillState* value);
  // The chosen skill's template, else the unit's default skill's; may be
  // null.
  CommonLang::Ref<SkillTemplate> ExpectSkill() const;
  bool IsAutoFocusNearTarget() const noexcept { return can_auto_focus_near_target; }
  void IsAutoFocusNearTarget(bool value) noexcept { can_auto_focus_near_target = value; }
  bool IsLaunchRandomSkill() const noexcept { return can_random_skill; }
  void IsLaunchRandomSkill(bool value) noexcept { can_random_skill = value; }
  bool CanAttack() const noexcept { return can_attack; }
  float MinDistance() const noexcept { return min_distance; }
  float MaxDistance() const noexcept { return max_distance; }

  bool IsActive() override;
  bool CheckTargetInMinRange() override;
  bool CheckTargetInMaxRange() override;

  // Takes the ranges from the bodies and the chosen (or a newly chosen)
  // skill. Runs at the start of each active update.
  void resetMaxMinRange();
  // The end of a keep-range retreat: back to this same state.
  virtual bool OnEndAdjustKeepRange(StateMove& state);
  // The template of the skill state started, or null.
  virtual CommonLang::Ref<SkillTemplate> TryLaunchSkill();

 protected:
  void onStart() override;
  void onUpdate() override;
  void onUpdateFollowed(InstanceZoneObject& target) override;

 private:
  LaunchSkillParam launchParam() const;

  CommonLang::WeakRef<InstanceUnit> targetUnit;
  SkillTemplate::CastTarget expectTarget;
  CommonLang::Ref<CommonLang::TimeInterval<int32_t>> checkAdjustLaunchSkillTime;
  CommonLang::WeakRef<SkillState> launchSkill;
  bool can_auto_focus_near_target;
  bool can_random_skill = true;
  bool can_attack = true;
  float min_distance = 0.0f;
  float max_distance = 0.0f;
};

// Walks up to an object and picks it with a timed pick.
class InstanceUnit::StateFollowAndPickObject : public StateFollow {
 public:
  StateFollowAndPickObject(InstanceUnit& unit, InstanceZoneObject& target, int32_t timeMS, OnPickDone done,
                           const CommonLang::Str& status);
  CommonLang::Str ToString() const override;
  int32_t PickTimeMS() const noexcept { return pickTimeMS; }
  const CommonLang::Str& Status() const noexcept { return status; }

  bool IsActive() override;
  bool CheckTargetInMinRange() override;
  bool CheckTargetInMaxRange() override;

 protected:
  void onUpdateFollowed(InstanceZoneObject& target) override;

 private:
  int32_t pickTimeMS;
  OnPickDone doneEvent;
  CommonLang::Str status;
};

// Walks up to an item and picks it.
class InstanceUnit::StateFollowAndPickItem : public StateFollow {
 public:
  // REQUIRES: `item` is held by a Ref.
  StateFollowAndPickItem(InstanceUnit& unit, InstanceItem& item);
  CommonLang::Str ToString() const override;
  // Null once the item is gone.
  InstanceItem* TargetItem() const;

  bool IsActive() override;
  bool CheckTargetInMinRange() override;
  bool CheckTargetInMaxRange() override;

 protected:
  void onUpdateFollowed(InstanceZoneObject& target) override;
};

// ---------------------------------------------------------------------
// Way points

// Walks a chain of points, one after the other.
class InstanceUnit::StateAttackTo : public State {
 public:
  StateAttackTo(InstanceUnit& unit, int32_t move_ai_hold_time_ms);
  bool onBlock(State& new_state) override;

  const MoveBlockResult& LastMovingResult() const noexcept { return mLastMovingResult; }
  // The point walked to, or null.
  const CommonLang::IPositionObject* Target() const noexcept { return target; }
  // Null before the state has started.
  Instance::MoveAI* UnitMoveAI() const noexcept { return moveAI.get(); }
  int32_t HoldTimeMS() const noexcept { return holdTimeMS; }

  virtual bool HasNextPos() = 0;
  virtual const CommonLang::IPositionObject* PopNextPos() = 0;
  // Whether the target counts as reached.
  virtual bool TestPopNext();
  virtual bool IsDone();

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;

 private:
  void findPathToTarget();

  MoveBlockResult mLastMovingResult;
  const CommonLang::IPositionObject* target = nullptr;
  CommonLang::Ref<Instance::MoveAI> moveAI;
  int32_t holdTimeMS;
};

// Walks the zone's way points from `wps` until one has no successor.
class InstanceUnit::StateAttackToZoneWayPoint : public StateAttackTo {
 public:
  // `wps` may be null (the state then ends at once).
  StateAttackToZoneWayPoint(InstanceUnit& unit, ZoneWayPoint* wps);
  CommonLang::Str ToString() const override;
  // The next way point, or null.
  ZoneWayPoint* Paths() const noexcept { return paths; }
  ZoneWayPoint* Prev() const noexcept { return prev; }

  bool HasNextPos() override;
  const CommonLang::IPositionObject* PopNextPos() override;
  bool TestPopNext() override;

 private:
  ZoneWayPoint* paths;
  ZoneWayPoint* prev = nullptr;
};

// The same walk with a pause of a random length at each point.
class InstanceUnit::StatePatrolWayPoint : public StateAttackTo {
 public:
  // The two hold times may come in either order.
  StatePatrolWayPoint(InstanceUnit& unit, ZoneWayPoint* wps, int32_t hold_max_time_ms,
                      int32_t hold_min_time_ms);
  ~StatePatrolWayPoint() override;
  CommonLang::Str ToString() const override;
  ZoneWayPoint* Paths() const noexcept { return paths; }
  ZoneWayPoint* Prev() const noexcept { return prev; }
  int32_t HoldMaxTimeMS() const noexcept { return hold_max_time_ms; }
  int32_t HoldMinTimeMS() const noexcept { return hold_min_time_ms; }
  // The running pause, or null.
  const CommonLang::TimeExpire<int32_t>* HoldTime() const noexcept { return hold_time.get(); }

  bool HasNextPos() override;
  const CommonLang::IPositionObject* PopNextPos() override;
  bool TestPopNext() override;
  // Starts a pause (none when the max hold time is below 1).
  void Hold();

 protected:
  void onUpdate() override;

 private:
  void dropHold();

  ZoneWayPoint* paths;
  ZoneWayPoint* prev = nullptr;
  CommonLang::Ref<CommonLang::TimeExpire<int32_t>> hold_time;
  int32_t hold_max_time_ms;
  int32_t hold_min_time_ms;
};

// ---------------------------------------------------------------------
// Posts

// Walks to a post and stays there until replaced.
class InstanceUnit::StateGuardInPosition : public State {
 public:
  StateGuardInPosition(InstanceUnit& unit, const CommonLang::TVector2& target);
  bool onBlock(State& new_state) override;
  CommonLang::Str ToString() const override;
  const MoveBlockResult& LastMovingResult() const noexcept { return mLastMovingResult; }
  const CommonLang::TVector2& Target() const noexcept { return target; }
  Instance::MoveAI& GetMoveAI() const noexcept { return *moveAI; }

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;

 private:
  MoveBlockResult mLastMovingResult;
  CommonLang::TVector2 target;
  CommonLang::Ref<Instance::MoveAI> moveAI;
};

// Walks back to a post; only a hit or death interrupts it on the way.
class InstanceUnit::StateBackToPosition : public State {
 public:
  StateBackToPosition(InstanceUnit& unit, const CommonLang::TVector2& target);
  bool onBlock(State& new_state) override;
  CommonLang::Str ToString() const override;
  const MoveBlockResult& LastMovingResult() const noexcept { return mLastMovingResult; }
  const CommonLang::TVector2& Target() const noexcept { return target; }
  Instance::MoveAI& GetMoveAI() const noexcept { return *moveAI; }
  bool IsDone() const noexcept { return isDone; }

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;

 private:
  MoveBlockResult mLastMovingResult;
  CommonLang::TVector2 target;
  CommonLang::Ref<Instance::MoveAI> moveAI;
  bool isDone = false;
};

// ---------------------------------------------------------------------
// Forced states: only death, rebirth and stun (or the unit's death)
// interrupt them, besides each kind's own end.

class InstanceUnit::ForceState : public State {
 public:
  explicit ForceState(InstanceUnit& unit) : State(unit) {}
  bool onBlock(State& new_state) override;
};

class InstanceUnit::ForceStateMoveTo : public ForceState {
 public:
  ForceStateMoveTo(InstanceUnit& unit, float x, float y);
  bool onBlock(State& new_state) override;
  CommonLang::Str ToString() const override;
  float TargetX() const noexcept { return targetX; }
  float TargetY() const noexcept { return targetY; }
  bool IsEnd() const noexcept { return isEnd; }

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;

 private:
  float targetX;
  float targetY;
  bool isEnd = false;
  CommonLang::Ref<Instance::MoveAI> moveAI;
};

class InstanceUnit::ForceStateLaunchSkill : public ForceState {
 public:
  // `over` may be empty.
  ForceStateLaunchSkill(InstanceUnit& unit, int32_t skillID, bool random, StateStopHandler over);
  bool onBlock(State& new_state) override;
  CommonLang::Str ToString() const override;
  // The skill state started, or null.
  StateSkill* SkillStateStarted() const noexcept { return mSkillState.get(); }

  const int32_t SkillID;
  const bool IsRandom;
  const StateStopHandler SkillOver;

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;

 private:
  CommonLang::Ref<StateSkill> mSkillState;
};

class InstanceUnit::ForceStateIdleTime : public ForceState {
 public:
  ForceStateIdleTime(InstanceUnit& unit, float timeSEC);
  ~ForceStateIdleTime() override;
  bool onBlock(State& new_state) override;
  CommonLang::Str ToString() const override;
  const CommonLang::TimeExpire<int32_t>& IdleTime() const noexcept { return *mIdleTime; }

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;

 private:
  CommonLang::Ref<CommonLang::TimeExpire<int32_t>> mIdleTime;
};

// Plays an action for a while; the status is left as it is.
class InstanceUnit::ForceStateActionTime : public ForceStateIdleTime {
 public:
  ForceStateActionTime(InstanceUnit& unit, float timeSEC, const CommonLang::Str& actionName);
  CommonLang::Str ToString() const override;
  const CommonLang::Str ActionName;

 protected:
  void onStart() override;
};

}  // namespace CommonAI::Zone::Instance
