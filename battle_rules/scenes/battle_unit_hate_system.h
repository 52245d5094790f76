#pragma once

// BattleUnitHateSystem: the targeting object of every unit of a formation
// battle: the common selections with the choice by formation slot, and
// its own nearest and farthest choice.
//
// Threading: belongs to the thread that steps the owner's zone.

#include "battle_rules/rules/formate_order_hate_system.h"

namespace HalvoCommon {

class NormalBattleUnit;

class BattleUnitHateSystem : public FormateOrderHateSystem {
 public:
  explicit BattleUnitHateSystem(InstanceUnit& owner) : FormateOrderHateSystem(owner) {}

  // Nearest and Farest rank the distance in ten-thousandths truncated,
  // where the common choice rounds.
  int32_t DistanceKey(float distance) const override;
  // The owner when it is a formation battle unit, else none.
  NormalBattleUnit* BattleUnit() const;
};

}  // namespace HalvoCommon
