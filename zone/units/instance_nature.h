#pragma once

// InstanceNature: a neutral unit (unit type TYPE_NEUTRALITY). It has no
// view and never starts a fight; it strikes back at whoever damages it or
// blocks its way.
//
// Threading: the zone's thread only.

#include "base/math/vector2.h"
#include "zone/units/instance_unit.h"
#include "zone/units/instance_unit_ai_states.h"

namespace CommonAI::Zone::Instance {

class HateSystem;

class InstanceNature : public InstanceUnit {
 public:
  InstanceNature(CreateKey key, InstanceZone& zone, const CommonLang::Ref<UnitInfo>& info,
                 const CommonLang::Str& name, uint8_t force, int32_t level);
  ~InstanceNature() override;

  bool IsNature() const override { return true; }

  // Whether a chase was requested.
  bool followAndAttack(InstanceUnit* src, Helper::AttackReason reason);

  HateSystem* Hate() const noexcept { return mHateSystem.get(); }
  // Where the unit was added.
  const CommonLang::Vector::Vector2& BasePos() const noexcept { return mBasePos; }
  // The chase; null when none.
  StateFollowAndAttack* TracingState() const noexcept { return mTracing.get(); }

 protected:
  void onUpdate() override;
  void onAdded() override;
  void onMoveBlockWithObject(InstanceZoneObject& obj) override;
  void onStateChanged(State* old_state, State* new_state) override;
  void onDamaged(InstanceUnit* attacker, Formula::AttackSource* source, int64_t reduceHP) override;
  void onResetAI() override;
  void Disposing() override;

  CommonLang::Vector::Vector2 mBasePos;
  CommonLang::Ref<HateSystem> mHateSystem;
  CommonLang::Ref<StateFollowAndAttack> mTracing;
};

}  // namespace CommonAI::Zone::Instance
