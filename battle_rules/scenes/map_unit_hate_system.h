#pragma once

// MapUnitHateSystem: the targeting object of every unit of a map battle:
// the common selections, restricted to the owner's guard range (fixed
// when the hate system is made), with the map's scene positions. Map
// battles do not pick by formation slot.
//
// Threading: belongs to the thread that steps the owner's zone.

#include "battle_rules/rules/halvo_base_hate_system.h"

namespace HalvoCommon {

class MapBattleUnit;

class MapUnitHateSystem : public HalvoBaseHateSystem {
 public:
  explicit MapUnitHateSystem(InstanceUnit& owner);

  float GuardRange() const noexcept { return guardRange; }
  // Strictly nearer than the guard range, with a clear line.
  bool IsInUnitGuardRange(const HalvoUnit& target) const;
  bool CheckUnitCanBeTarget(const HalvoUnit& other, bool isEnemy) const override;
  // (0, 0) for the formation orders, a random station position for the
  // random formation slot, the scene's position for ScenePos; else null.
  CommonLang::Ref<CommonLang::Vector::Vector2> GetScenePos(ITargetProperties* properties) override;
  CommonLang::Ref<HalvoUnit> ComFormation(UnitList& listUnit, const HalvoTargetSelectProp& selectProp) override;

 private:
  float guardRange;
};

}  // namespace HalvoCommon
