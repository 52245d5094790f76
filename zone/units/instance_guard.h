#pragma once

// InstanceGuard: the default AI unit of a zone, built for every unit type
// without a kind of its own (TYPE_NPC, TYPE_MONSTER, any other value). It
// watches a circle of its guard range, keeps a hate list of what it saw,
// what hit it and what blocked it, chases the most hated unit, alerts
// guards of its force around it, runs way-point paths, follows a VIP,
// walks back to its post when it strays beyond its leash, and side-steps
// units it overlaps. Scripts and the scene drive it through IGuardUnit.
//
// A guard without skills never chases: it ignores damage for hate and its
// view stays off.
//
// Threading: the zone's thread only.

#include <cstdint>
#include <functional>

#include "base/math/t_vector2.h"
#include "base/math/vector2.h"
#include "base/time/time_interval.h"
#include "zone/instance/handler_list.h"
#include "zone/instance/view_trigger.h"
#include "zone/units/i_guard_unit.h"
#include "zone/units/instance_unit.h"
#include "zone/units/instance_unit_ai_states.h"

namespace CommonAI::Zone::Instance {

class HateSystem;

class InstanceGuard : public InstanceUnit,
                      public IGuardUnit,
                      public ViewTrigger::ViewTriggerListener {
 public:
  // A subscriber may clear `attack` to refuse the new enemy.
  using EnemyAdded = std::function<void(InstanceUnit& unit, InstanceUnit& enemy, bool& attack)>;

  // Makes way for a unit of its own force that it stands in the way of.
  class StateMoveAway;

  InstanceGuard(CreateKey key, InstanceZone& zone, const CommonLang::Ref<UnitInfo>& info,
                const CommonLang::Str& name, uint8_t force, int32_t level);
  ~InstanceGuard() override;

  // --- IGuardUnit: forward to the operations below. ---
  void AttackTo(ZoneWayPoint* start) override { attackTo(start); }
  void SetOrginPosition(float x, float y) override { setOrginPosition(x, y); }
  void PatrolWith(ZoneWayPoint* start, int32_t holdMinTimeMS, int32_t holdMaxTimeMS) override {
    patrolWith(start, holdMinTimeMS, holdMaxTimeMS);
  }
  bool FollowAndAttack(InstanceUnit* target, Helper::AttackReason reason) override {
    return followAndAttack(target, reason);
  }
  void GuardUnit(InstanceUnit* vip) override { guardUnit(vip); }

  // --- The view's listener. ---
  void onObjectEnterView(ViewTrigger& src, InstanceZoneObject& obj) override;
  void onObjectLeaveView(ViewTrigger&, InstanceZoneObject&) override {}
  bool select(ViewTrigger& src, InstanceZoneObject& obj) override;

  // The chased unit; null without a chase.
  InstanceUnit* TracingTarget() const;
  // The hate list; null before the unit was added to a zone.
  HateSystem* Hate() const noexcept { return mHateSystem.get(); }
  // The view; null before the unit was activated.
  ViewTrigger* View() const noexcept { return mViewTrigger.get(); }
  // The post, shared: changing it moves the post.
  virtual CommonLang::Ref<CommonLang::Vector::Vector2> GetOrginPosition() { return mOrginPosition; }
  // Turns the view on only for a unit with skills that is not a nature.
  void SetEnableView(bool view);
  // Regenerates only while not chasing.
  void onUpdateRecover() override;
  // Also drops the OnEnemyAdded subscribers.
  void clearEvents() override;
  // Subscribers of OnEnemyAdded.
  HandlerList<EnemyAdded>& OnEnemyAdded() noexcept { return mOnEnemyAdded; }

  // The AI's parts, for scripts, the scene and derived kinds.
  virtual void setOrginPosition(float x, float y);
  // Whether a chase was requested.
  virtual bool followAndAttack(InstanceUnit* src, Helper::AttackReason reason);
  virtual void attackTo(ZoneWayPoint* path);
  virtual void patrolWith(ZoneWayPoint* wp, int32_t holdMinTimeMS, int32_t holdMaxTimeMS);
  virtual void guardUnit(InstanceUnit* vip);
  // The decision when there is nothing to do.
  virtual void guard();
  virtual void guardInPosition(const CommonLang::Vector::Vector2& pos);
  virtual void backToOrgin();
  virtual void idleMove(int32_t timeMS, int32_t range);

  // The running states, for tests and derived kinds; each may be null.
  StateFollowAndAttack* TracingState() const noexcept { return mTracingTarget.get(); }
  StateAttackTo* RunningPath() const noexcept { return mRunningPath.get(); }
  StateFollowAndGuard* GuardTargetState() const noexcept { return mGuardTarget.get(); }
  StateBackToPosition* BackToPositionState() const noexcept { return mBackToPosition.get(); }

 protected:
  virtual CommonLang::Ref<ViewTrigger> CreateViewTrigger(InstanceZone& zone);
  virtual void updateTracingTarget();
  virtual void updateRunningPath();
  virtual void updateGuardTarget();
  virtual void updateBackToOrgin();
  virtual void updateView();
  // Steps aside from a unit it overlaps while attacking `target`; whether
  // it moved.
  virtual bool tryMoveScatterTarget(InstanceUnit& target);
  virtual void onUnitActivated(InstanceUnit& unit);
  // Takes `target` in as an enemy and, with `group`, alerts the guards of
  // its force around it.
  virtual void onAddEnemy(InstanceUnit& target, bool group, Helper::AttackReason reason);
  // Called after each walk home was started (nothing).
  virtual void OnBackToOrgin() {}

  void Disposing() override;
  void onUpdate() override;
  void onAdded() override;
  void onMoveBlockWithObject(InstanceZoneObject& obj) override;
  bool onBlockOther(InstanceZoneObject& obj) override;
  void onStateChanged(State* old_state, State* new_state) override;
  void onDamaged(InstanceUnit* attacker, Formula::AttackSource* source, int64_t reduceHP) override;
  void onDead(InstanceUnit* killer, Formula::AttackSource* attackSource) override;
  void onResetAI() override;
  void doSomething() override;

  void initViewTrigger();
  // The intake without the group alert; false when a subscriber refused
  // the enemy. `group` is not used.
  bool onAddEnemyInternal(InstanceUnit& target, bool group, Helper::AttackReason reason);

  CommonLang::Ref<ViewTrigger> mViewTrigger;
  CommonLang::Ref<HateSystem> mHateSystem;
  CommonLang::Ref<StateAttackTo> mRunningPath;
  CommonLang::Ref<StateFollowAndAttack> mTracingTarget;
  CommonLang::Ref<StateFollowAndGuard> mGuardTarget;
  CommonLang::Ref<StateBackToPosition> mBackToPosition;
  CommonLang::Ref<CommonLang::Vector::Vector2> mOrginPosition;
  CommonLang::Ref<CommonLang::TimeInterval<int32_t>> mCheckInGuardLimit;
  HandlerList<EnemyAdded> mOnEnemyAdded;

 private:
  // The post, or the current position before there is one.
  CommonLang::TVector2 OriginOrHere() const;
};

class InstanceGuard::StateMoveAway : public InstanceUnit::State {
 public:
  // Draws the side offset from the zone's random source.
  StateMoveAway(InstanceGuard& unit, InstanceUnit& other);
  // Lets anything through.
  bool onBlock(State&) override { return true; }
  CommonLang::Str ToString() const override;

  const CommonLang::TVector2& Target() const noexcept { return target; }
  InstanceUnit& Other() const noexcept { return *other; }

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override {}

 private:
  CommonLang::TVector2 target;
  // Held: the state may outlive the unit's stay in the zone.
  CommonLang::Ref<InstanceUnit> other;
};

}  // namespace CommonAI::Zone::Instance
