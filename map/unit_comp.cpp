/*
 * Reaches the map's grid through the unit, without taking ownership.
 */
#include "map/unit_comp.h"

#include "map/base_map.h"
#include "map/base_map_unit.h"

MapBasicData* UnitComp::GetMapBasicData() const noexcept { return mapUnit->GetBaseMap().GetMapBasicData().get(); }
