#pragma once

// NormalBattleSkill: a skill of a formation battle unit; its range is in
// field units and compared in ten-thousandths.

#include "battle_rules/scenes/scaled_battle_kinds.h"

namespace HalvoCommon {

class NormalBattleScene;

class NormalBattleSkill : public ScaledBattleSkill<NormalBattleScene> {
 public:
  NormalBattleSkill() = default;

  // A unit-move skill is always in range; otherwise the target (taken
  // and kept when there is none yet) must be within the scaled range.
  bool IsInRange() override;
};

}  // namespace HalvoCommon
