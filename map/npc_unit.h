#pragma once

// NpcUnit: a map NPC; its avatar follows the unit config id it is given.

#include <cstdint>

#include "map/base_map_unit.h"
#include "map/unit_avatar_comp.h"

class NpcUnit : public BaseMapUnit {
 public:
  NpcUnit(ConstructKey key, int64_t id, BaseMap& baseMap) : BaseMapUnit(key, id, baseMap) {
    unitType = MapUnitTypeEnum::Npc;
  }

  void SetUnitCid(int32_t unitCid) {
    if (avatarComp != nullptr) avatarComp->SetUnitCid(unitCid);
  }
};
