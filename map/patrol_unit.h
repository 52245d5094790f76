/*
 * Marks a map unit as a patrol and adds nothing else to its base.
 */
#pragma once

// PatrolUnit: a patrolling map unit.

#include <cstdint>

#include "map/base_map_unit.h"

class PatrolUnit : public BaseMapUnit {
 public:
  PatrolUnit(ConstructKey key, int64_t id, BaseMap& baseMap) : BaseMapUnit(key, id, baseMap) {
    unitType = MapUnitTypeEnum::Patrol;
  }
};
