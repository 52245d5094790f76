#pragma once

// HalvoHateSystem: a complete targeting object: the common selections, the
// choice by formation slot, the scene-point answers and the front-line
// list. The game's factory makes the battle kinds' own objects instead;
// scripts do not reach this one.
//
// Threading: belongs to the thread that steps the owner's zone.

#include <cstdint>

#include "battle_rules/rules/formate_order_hate_system.h"

namespace HalvoCommon {

class HalvoHateSystem : public FormateOrderHateSystem {
 public:
  static constexpr int32_t MaxFormateMemberCount = 10;

  explicit HalvoHateSystem(InstanceUnit& owner) : FormateOrderHateSystem(owner) {}

  // The `count` usable units of the camp standing furthest forward: the
  // smallest X for enemies, the largest for allies (the other way round
  // while the owner is charmed); none when `count` is 0. Units carrying a
  // buff of template `excludeBuffId` are left out.
  CommonLang::Ref<UnitList> GetForeFrontUnitList(CastTarget TarCamp, int32_t count,
                                                 int32_t excludeBuffId);
};

}  // namespace HalvoCommon
