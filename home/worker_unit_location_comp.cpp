/*
 * Keeps a worker's logic cell, map cell, view position and depth in step, and tells the view
 * through hooks. Placement calls write the state first and fire the placement hook last, while
 * walking calls record a start and a target and fire the walk hook with a duration.
 * CallMoveFinished or CallStopMove closes a walk by taking the depth from the logic cell again.
 * Without the home's grid, the conversions between cells are skipped and the depth is 0.
 */
#include "home/worker_unit_location_comp.h"

#include <cmath>

#include "home/building_location_comp.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_block_comp.h"
#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "map/base_map.h"
#include "map/base_map_unit.h"
#include "map/unit_status.h"
#include "map/unit_status_comp.h"

namespace {

constexpr int32_t kWulSubFarmland = 3;
constexpr int32_t kWulNoBuildingOffset = 1000;

}  // namespace

WorkerUnitLocationComp::WorkerUnitLocationComp(BaseMapUnit& mapUnit) : WorkerUnitCompBase(mapUnit) {
  PlayerHome* home = workerUnit != nullptr ? workerUnit->GetPlayerHome() : nullptr;
  homeBlockComp = home != nullptr ? home->HomeBlockComp() : nullptr;
}

void WorkerUnitLocationComp::Reset() {
  hooks.Remove<SetLogicLocationHandler>();
  hooks.Remove<MoveToLogicLocationHandler>();
}

int32_t WorkerUnitLocationComp::MapCol() const {
  const MapBasicData* data = GetMapBasicData();
  return data != nullptr ? data->Col(mapLocation) : 0;
}

int32_t WorkerUnitLocationComp::MapRow() const {
  const MapBasicData* data = GetMapBasicData();
  return data != nullptr ? data->Row(mapLocation) : 0;
}

// The map cell gives the base depth and the logic cell's place inside it is added, so workers
// sharing a map cell can still be ordered. With a base of 120 and place 4 the depth is 124.
int32_t WorkerUnitLocationComp::DepthOf(int32_t logicIndex) const {
  const MapBasicData* data = GetMapBasicData();
  if (homeBlockComp == nullptr || data == nullptr) return 0;
  const int32_t cell = homeBlockComp->LogicToMap(logicIndex);
  return data->ZV1_1(cell) + homeBlockComp->IndexOfInMapGrid(cell, logicIndex);
}

void WorkerUnitLocationComp::SetZ(int32_t logicIndex) { zOrder = DepthOf(logicIndex); }

void WorkerUnitLocationComp::SetLocation(int32_t logicGridIndex) {
  logicLocation = logicGridIndex;
  if (homeBlockComp != nullptr) {
    mapLocation = homeBlockComp->LogicToMap(logicGridIndex);
    homeBlockComp->LogicPosition(logicGridIndex, locationPos);
  }
  // The depth has to be set before the sync, because the hook passes zOrder along with the
  // position.
  SetZ(logicGridIndex);
  SyncLogicLocation();
}

void WorkerUnitLocationComp::SetMapLocation(int32_t mapGridIndex) {
  mapLocation = mapGridIndex;
  // A map cell covers several logic cells, so the middle one stands for it; without the grid the
  // old logic cell stays.
  if (homeBlockComp != nullptr) logicLocation = homeBlockComp->MapToMiddleLogic(mapGridIndex);
  SetZ(logicLocation);
  if (const MapBasicData* data = GetMapBasicData()) {
    locationPos.x = data->PosX(mapGridIndex);
    locationPos.y = data->PosY(mapGridIndex);
  }
  SyncLogicLocation();
}

void WorkerUnitLocationComp::SetLogicGridIndexByOffset(int32_t logicGridIndex, const Vector3& offsetPos) {
  // This already fires the placement hook with the unshifted position, so a listener hears two
  // calls and the last one holds. It also recomputes zOrder, so depth offsets from repeated calls
  // don't add up.
  SetLocation(logicGridIndex);
  locationPos.x += offsetPos.x;
  locationPos.y += offsetPos.y;
  // Offset z moves only the depth, not locationPos.z: 2.9 adds 2 and -2.9 takes away 2.
  zOrder += static_cast<int32_t>(std::trunc(offsetPos.z));
  SyncLogicLocation();
}

void WorkerUnitLocationComp::SetMapLocationByOffset(int32_t mapGridIndex, float offPosX, float offPosY, float offPosZ) {
  SetMapLocation(mapGridIndex);
  locationPos.x += offPosX;
  locationPos.y += offPosY;
  zOrder += static_cast<int32_t>(std::trunc(offPosZ));
  SyncLogicLocation();
}

void WorkerUnitLocationComp::MoveToLocation(int32_t logicGridIndex, int32_t moveToLogicIndex, int32_t moveMS,
                                            ForceEnum newForce, int32_t /*z*/) {
  // The old cell and depth are saved before they are overwritten. For a worker on cell 10, a step
  // from 11 to 12 leaves moveLastLocation 10, logicLocation 11 and moveNextLocation 12.
  moveLastLocation = logicLocation;
  lastZOrder = zOrder;
  logicLocation = logicGridIndex;
  if (homeBlockComp != nullptr) {
    homeBlockComp->LogicPosition(logicGridIndex, locationPos);
    mapLocation = homeBlockComp->LogicToMap(logicGridIndex);
  }
  moveNextLocation = moveToLogicIndex;
  lastForce = force;
  force = newForce;
  // The depth is already the target's when the step starts, while logicLocation stays on the start
  // cell until another call places the worker.
  SetZ(moveToLogicIndex);
  if (homeBlockComp != nullptr) homeBlockComp->LogicPosition(moveToLogicIndex, moveToLocationPos);
  hooks.Fire<MoveToLogicLocationHandler>(locationPos, moveToLocationPos, moveMS, force, zOrder);
}

void WorkerUnitLocationComp::MoveToPosition(const Vector3& position) {
  moveToLocationPos = position;
  // Only the target and depth change here; locationPos remains the walk's start, and the depth
  // comes from the logic cell under the target point.
  zOrder = PositionToZ(position.x, position.y);
  hooks.Fire<MoveToLogicLocationHandler>(locationPos, moveToLocationPos, kMoveToPositionMS, force, zOrder);
}

void WorkerUnitLocationComp::SetForce(ForceEnum newForce) {
  if (newForce == force) return;
  force = newForce;
  hooks.Fire<ChangeForceHandler>(force);
}

void WorkerUnitLocationComp::OnDrag(int32_t mapCol, int32_t mapRow) {
  if (const MapBasicData* data = GetMapBasicData()) SetMapLocation(data->ToIndex(mapCol, mapRow));
}

void WorkerUnitLocationComp::CallMoveFinished() {
  SetZ(logicLocation);
  // moveLastLocation is cleared after the hook, so a listener can still read where the walk came
  // from.
  hooks.Fire<MoveFinishedHandler>();
  moveLastLocation = 0;
}

void WorkerUnitLocationComp::CallStopMove() {
  UnitStatusComp* status = mapUnit->Status();
  // The status ends before the depth is taken, so a cell change made while it ends is still
  // counted.
  if (status != nullptr && status->IsMove()) status->GetUnitStatus()->Over();
  SetZ(logicLocation);
  hooks.Fire<StopMoveHandler>();
  moveLastLocation = 0;
}

int32_t WorkerUnitLocationComp::PositionToLogicIndex(float posX, float posY) const {
  // Without the grid the result is 0, which callers can't tell from cell 0.
  return homeBlockComp != nullptr ? homeBlockComp->PositionToLogic(posX, posY) : 0;
}

int32_t WorkerUnitLocationComp::PositionToZ(float posX, float posY) const {
  return DepthOf(PositionToLogicIndex(posX, posY));
}

int32_t WorkerUnitLocationComp::GetBaseSortingOrder() const {
  PlayerHome* home = workerUnit != nullptr ? workerUnit->GetPlayerHome() : nullptr;
  HomeConstructionComp* construction = home != nullptr ? home->Constrcution() : nullptr;
  if (construction != nullptr) {
    const auto building = construction->GetBuildingByGridIndex(mapLocation);
    if (building != nullptr && building->Location() != nullptr && building->BuildingSub() != kWulSubFarmland)
      return building->Location()->ZOrder();
  }
  return BaseMap::GetBaseSortingOrder(MapCol(), MapRow());
}

int32_t WorkerUnitLocationComp::GetSortingOrderByBuildingLogicIndex(int32_t logicGridIndex) const {
  PlayerHome* home = workerUnit != nullptr ? workerUnit->GetPlayerHome() : nullptr;
  HomeConstructionComp* construction = home != nullptr ? home->Constrcution() : nullptr;
  if (construction != nullptr) {
    const auto building = construction->GetBuildingByGridIndex(mapLocation);
    // The building is found by the worker's own map cell, not by logicGridIndex, and farmland
    // counts here, unlike in GetBaseSortingOrder. A building depth of 300 with an inner index of 4
    // gives 304.
    if (building != nullptr && building->Location() != nullptr)
      return building->Location()->ZOrder() + building->Location()->GetIndexOfInBuildingLogicGridModel(logicGridIndex);
  }
  const int32_t inside = homeBlockComp != nullptr ? homeBlockComp->IndexOfInMapGrid(mapLocation, logicGridIndex) : 0;
  // With no building, a base order of 40 and place 4 give 40 + 4 + 1000 = 1044.
  return BaseMap::GetBaseSortingOrder(MapCol(), MapRow()) + inside + kWulNoBuildingOffset;
}
