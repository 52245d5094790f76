#pragma once

// MapBattleSkill: a skill of a map battle unit; its range is in map units
// and compared in ten-thousandths.

#include "battle_rules/scenes/scaled_battle_kinds.h"

namespace HalvoCommon {

class MapBattleScene;

class MapBattleSkill : public ScaledBattleSkill<MapBattleScene> {
 public:
  MapBattleSkill() = default;

  // A unit-move skill is always in range; otherwise the target (taken and
  // kept when there is none yet) must be within the template's range
  // times the scale.
  bool IsInRange() override;
};

}  // namespace HalvoCommon
