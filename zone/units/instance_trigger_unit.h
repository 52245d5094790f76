#pragma once

// InstanceTriggerUnit: a trigger object of the scene (unit type
// TYPE_TRIGGER). It stays out of combat: it never moves, is never active
// or attackable, and touches neither the map nor other objects. While
// idle it fires its skills at a unit around it that a skill may affect,
// or, failing that, a random skill at its own position.
//
// Determinism: the candidates are shuffled with the zone's random source,
// the skills tried in book order.
// Threading: the zone's thread only.

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/math/vector2.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

class InstanceTriggerUnit : public InstanceUnit {
 public:
  InstanceTriggerUnit(CreateKey key, InstanceZone& zone, const CommonLang::Ref<UnitInfo>& info,
                      const CommonLang::Str& name, uint8_t force, int32_t level)
      : InstanceUnit(key, zone, info, name, force, level), target(CommonLang::New<CommonLang::Vector::Vector2>(0.0f, 0.0f)) {}

  bool IntersectMap() const override { return false; }
  bool IntersectObj() const override { return false; }
  bool Moveable() const override { return false; }
  bool IsActive() const override { return false; }
  bool IsAttackable() const override { return false; }

  // Launches a ready skill at an active unit within the guard range that
  // the skill may affect; false when the range is 0 or less or nothing
  // launched.
  bool doSomething2();
  // Launches `st` at `target` (its id and a new point at its position, no
  // automatic focus); false for a null skill or a refused launch.
  bool tryAutoLaunch(SkillState* st, InstanceUnit& target);

  // The unit's own position as of its last tick (zero before the first);
  // the one point object its untargeted launches aim at.
  const CommonLang::Ref<CommonLang::Vector::Vector2>& Target() const noexcept { return target; }

 protected:
  void onUpdate() override;

 private:
  CommonLang::Ref<CommonLang::Vector::Vector2> target;
};

}  // namespace CommonAI::Zone::Instance
