#pragma once

// BattleUnitHateSystem: the targeting object of every unit of a formation
// battle: the common selections with the choice by formation slot, and
// its own nearest and farthest choice.
//
// Threading: belongs to the thread that steps the owner's zone.

#include "battle_rules/rules/formate_order_hate_system.h"

namespace HalvoCommon {

class BattleUnitHateSystem : public FormateOrderHateSystem {
 public:
  explicit BattleUnitHateSystem(InstanceUnit& owner) : FormateOrderHateSystem(owner) {}

  // A lone candidate for any type; else Nearest or Farest by the distance
  // to the owner in ten-thousandths, truncated. Ties go to the earliest.
  CommonLang::Ref<HalvoUnit> ComDis(UnitList& listUnit, TargetType tarType,
                                    bool canRepeated) override;
};

}  // namespace HalvoCommon
