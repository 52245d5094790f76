#pragma once

// UnitLifeComp: calls FinishAction on every step once the unit's lifetime
// (finalLifeMS, 0 = none) has passed.

#include <cstdint>
#include <functional>

#include "map/unit_comp.h"

class UnitLifeComp : public UnitComp {
 public:
  explicit UnitLifeComp(BaseMapUnit& mapUnit) noexcept : UnitComp(mapUnit) { compType = UnitCompTypeEnum::LifeComp; }

  void Init() override {}
  void Update(int64_t currentTimeMS, int32_t /*frame*/) override {
    if (finalLifeMS > 0 && currentTimeMS > finalLifeMS && FinishAction) FinishAction();
  }

  int64_t finalLifeMS = 0;
  std::function<void()> FinishAction;
};
