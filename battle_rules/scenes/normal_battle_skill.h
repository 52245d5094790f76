#pragma once

// NormalBattleSkill: a skill of a formation battle unit; its range is in
// field units and compared in ten-thousandths.

#include "battle_rules/rules/halvo_skill.h"

namespace HalvoCommon {

class NormalBattleSkill : public HalvoSkill {
 public:
  NormalBattleSkill() = default;

  float AttackRange() const override;
  // A unit-move skill is always in range; otherwise the target (taken
  // and kept when there is none yet) must be within the scaled range.
  bool IsInRange() override;
};

}  // namespace HalvoCommon
