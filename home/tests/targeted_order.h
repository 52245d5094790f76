#pragma once

// A production order for a building a test picks, valid or not.

#include <cstdint>

#include "home/production_order.h"

namespace HomeTesting {

class TargetedOrder final : public ProductionOrder {
 public:
  TargetedOrder(PlayerHome* home, int64_t target, bool valid) : ProductionOrder(home) {
    targetBuildingId = target;
    SetIsValid(valid);
  }
};

}  // namespace HomeTesting
