#pragma once

// MapBattleSkill: a skill of a map battle unit; its range is in map units
// and compared in ten-thousandths.

#include "battle_rules/rules/halvo_skill.h"

namespace HalvoCommon {

class MapBattleSkill : public HalvoSkill {
 public:
  MapBattleSkill() = default;

  float AttackRange() const override;
  // A unit-move skill is always in range; otherwise the target (taken and
  // kept when there is none yet) must be within the template's range
  // times the scale.
  bool IsInRange() override;
};

}  // namespace HalvoCommon
