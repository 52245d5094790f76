#pragma once

// The AI states the guard and nature units run, under one set of names.
// Until the unit's AI movement states are part of the build, small
// stand-ins take their place: they keep the targets and the done flags the
// guard reads, and move nothing.
//
// Threading: the zone's thread only.

#if __has_include("zone/units/instance_unit_ai_states.h")
#include "zone/units/instance_unit_ai_states.h"

namespace CommonAI::Zone::Instance::GuardAI {
inline constexpr bool kStandIns = false;
using FollowAndAttack = InstanceUnit::StateFollowAndAttack;
using FollowAndGuard = InstanceUnit::StateFollowAndGuard;
using AttackTo = InstanceUnit::StateAttackTo;
using AttackToZoneWayPoint = InstanceUnit::StateAttackToZoneWayPoint;
using PatrolWayPoint = InstanceUnit::StatePatrolWayPoint;
using GuardInPosition = InstanceUnit::StateGuardInPosition;
using BackToPosition = InstanceUnit::StateBackToPosition;
}  // namespace CommonAI::Zone::Instance::GuardAI

#else

#include "base/lang/str.h"
#include "base/math/t_vector2.h"
#include "zone/data/skill_template.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Instance {
class ZoneWayPoint;
}

namespace CommonAI::Zone::Instance::GuardAI {

inline constexpr bool kStandIns = true;

// Chases nothing; ends (doSomething) once its target is inactive.
class FollowAndAttack : public InstanceUnit::State {
 public:
  FollowAndAttack(InstanceUnit& unit, InstanceUnit& target, SkillTemplate::CastTarget expectTarget,
                  bool autoFocusNearTarget);
  bool onBlock(State&) override { return true; }
  CommonLang::Str ToString() const override { return "StateFollowAndAttack"; }
  InstanceUnit* TargetUnit() const noexcept { return mTarget.get(); }
  bool IsActive() const;
  bool IsNoWay() const noexcept { return mNoWay; }
  // Stand-in only: makes the next update end as a follow without a way.
  void SetNoWay(bool value) noexcept { mNoWay = value; }

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override {}

 private:
  CommonLang::Ref<InstanceUnit> mTarget;
  bool mNoWay = false;
};

class FollowAndGuard : public InstanceUnit::State {
 public:
  FollowAndGuard(InstanceUnit& unit, InstanceUnit& target, float minDistance, float maxDistance);
  bool onBlock(State&) override { return true; }
  CommonLang::Str ToString() const override { return "StateFollowAndGuard"; }
  InstanceUnit* TargetUnit() const noexcept { return mTarget.get(); }
  bool IsActive() const;

 protected:
  void onStart() override {}
  void onUpdate() override;
  void onStop() override {}

 private:
  CommonLang::Ref<InstanceUnit> mTarget;
};

// Pops way points without walking: done when no point is left.
class AttackTo : public InstanceUnit::State {
 public:
  AttackTo(InstanceUnit& unit, ZoneWayPoint* start);
  bool onBlock(State&) override { return true; }
  ZoneWayPoint* Target() const noexcept { return mTarget; }
  bool IsDone() const;

 protected:
  void onStart() override {}
  void onUpdate() override;
  void onStop() override {}

 private:
  ZoneWayPoint* mTarget;
};

class AttackToZoneWayPoint : public AttackTo {
 public:
  using AttackTo::AttackTo;
  CommonLang::Str ToString() const override { return "StateAttackToZoneWayPoint"; }
};

class PatrolWayPoint : public AttackTo {
 public:
  PatrolWayPoint(InstanceUnit& unit, ZoneWayPoint* start, int32_t holdMaxTimeMS, int32_t holdMinTimeMS)
      : AttackTo(unit, start),
        hold_max_time_ms(holdMaxTimeMS > holdMinTimeMS ? holdMaxTimeMS : holdMinTimeMS),
        hold_min_time_ms(holdMaxTimeMS > holdMinTimeMS ? holdMinTimeMS : holdMaxTimeMS) {}
  CommonLang::Str ToString() const override { return "StatePatrolWayPoint"; }
  const int32_t hold_max_time_ms;
  const int32_t hold_min_time_ms;
};

class GuardInPosition : public InstanceUnit::State {
 public:
  GuardInPosition(InstanceUnit& unit, const CommonLang::TVector2& target) : State(unit), mTarget(target) {}
  bool onBlock(State&) override { return true; }
  CommonLang::Str ToString() const override { return "StateGuardInPosition"; }
  const CommonLang::TVector2& Target() const noexcept { return mTarget; }

 protected:
  void onStart() override {}
  void onUpdate() override {}
  void onStop() override {}

 private:
  CommonLang::TVector2 mTarget;
};

// Arrives at once (the unit is put at the post) and then lets anything in.
class BackToPosition : public InstanceUnit::State {
 public:
  BackToPosition(InstanceUnit& unit, const CommonLang::TVector2& target) : State(unit), mTarget(target) {}
  bool onBlock(State&) override { return true; }
  CommonLang::Str ToString() const override { return "StateBackToPosition"; }
  const CommonLang::TVector2& Target() const noexcept { return mTarget; }
  bool IsDone() const noexcept { return mDone; }

 protected:
  void onStart() override {}
  void onUpdate() override;
  void onStop() override {}

 private:
  CommonLang::TVector2 mTarget;
  bool mDone = false;
};

}  // namespace CommonAI::Zone::Instance::GuardAI

#endif
