#pragma once

// InstanceBuilding: a fixed structure of the scene that defends itself
// (unit type TYPE_BUILDING). It watches the circle of its guard range,
// locks on to one enemy that enters it and fires random enemy skills at it
// while that enemy stays active and in range; then it watches again. It
// never moves, sends no position updates and ignores hits' knock-backs.
//
// The target is held and tested every tick; a target that left the zone
// reads as inactive and is dropped.
// Threading: the zone's thread only.

#include <vector>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/instance/view_trigger.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

class InstanceBuilding : public InstanceUnit, public ViewTrigger::ViewTriggerListener {
 public:
  // Blocks statically when the template's body size is above 0.
  InstanceBuilding(CreateKey key, InstanceZone& zone, const CommonLang::Ref<UnitInfo>& info,
                   const CommonLang::Str& name, uint8_t force, int32_t level);

  bool IsNoneBlock() const override { return true; }
  bool Moveable() const override { return false; }
  bool SyncPos() const override { return false; }

  // The view of the guard range; never null.
  ViewTrigger& GetViewTrigger() const noexcept { return *mViewTrigger; }
  // The enemy it fires at; null when none.
  InstanceUnit* TracingTarget() const noexcept { return mTracingTarget.get(); }

  // The view's listener.
  void onObjectEnterView(ViewTrigger& src, InstanceZoneObject& obj) override;
  void onObjectLeaveView(ViewTrigger& src, InstanceZoneObject& obj) override;
  // Another unit of another force that the building may attack.
  bool select(ViewTrigger& src, InstanceZoneObject& obj) override;

  // The book of the unit's making decides whether the view starts enabled.
  void InitSkills(const CommonLang::Ref<LaunchSkill>& baseSkill,
                  const std::vector<CommonLang::Ref<LaunchSkill>>& skills) override;
  using InstanceUnit::InitSkills;

 protected:
  void onUpdate() override;
  void onStateChanged(State* old_state, State* state) override;
  void onDamaged(InstanceUnit* attacker, Formula::AttackSource* source, int64_t reduceHP) override;
  void onResetAI() override;
  void Disposing() override;

 private:
  // Forgets the target, if any, and watches again.
  void dropTarget();

  CommonLang::Ref<ViewTriggerRoundBody> mViewTrigger;
  CommonLang::Ref<InstanceUnit> mTracingTarget;
};

}  // namespace CommonAI::Zone::Instance
