/*
 * Takes the unit's cell from its view position before idle is announced, so the change listener
 * runs after the cell is set.
 */
#include "map/unit_status_idle.h"

#include "map/base_map_unit.h"
#include "map/unit_location_comp.h"

void UnitStatusIdle::Begin() {
  if (UnitLocationComp* location = MapUnit().Location()) {
    if (const MapBasicData* data = location->GetMapBasicData())
      location->SetLocationGrid(data->PosToGridIndex(location->Position().x, location->Position().y));
  }
  PlayAndNotify(UnitStatusEnum::Idle);
}
