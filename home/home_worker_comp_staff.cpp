// The building-figure dispatches and the building drag notices of
// HomeWorkerComp.

#include <string>

#include "base/lang/str.h"
#include "home/base_worker_order.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_order_groups_comp.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_unit.h"
#include "home/in_building_order.h"
#include "home/player_home.h"
#include "home/unit_order_groups.h"
#include "home/worker_unit_location_comp.h"
#include "map/unit_avatar_comp.h"
#include "platform/engine/engine_log.h"

// A unit already listed under the id is reused: its type, look, skin and facing are overwritten.
// The returned id is the configured one or, for 0, the drawn client id, which the caller needs to
// find the unit again.
int64_t HomeWorkerComp::DispatchBuildingShowWorker(int32_t unitCid, const std::string& skin, int64_t buildingId,
                                                   int32_t numberIndex,
                                                   const CommonLang::Ref<RelatedPositionStruct>& position,
                                                   int32_t forceConfig, int64_t configUnitId) {
  const int64_t unitId = configUnitId != 0 ? configUnitId : GetClientWorkerUnitUid();
  UnitRef unit = GetWorkerUnitByUid(unitId);
  if (unit == nullptr) unit = BaseMapUnit::Create<HomeWorkerUnit>(unitId, *playerHome);
  unit->UnitInfoComp()->SetWorkerType(WorkerType::BuildingShow, 0);
  unit->Avatar()->SetUnitCid(unitCid);
  unit->Avatar()->SetSkinName(CommonLang::Str(skin));
  // Only 1 faces right; 0 and every other value face left. InBuildingOrder applies the same rule
  // when it places the worker.
  unit->WorkerLocation()->SetForce(forceConfig == 1 ? WorkerUnitLocationComp::ForceEnum::ForceRight
                                                    : WorkerUnitLocationComp::ForceEnum::ForceLeft);
  AppendHomeWorkerUnit(unit);
  if (HomeMapOrderGroupsComp* orders = playerHome->OrderComp()) {
    if (const auto group = orders->AppendInBuildingWorkOrder(unit, buildingId, numberIndex, position, forceConfig))
      group->Start();
  }
  // Brings the figure in line with the building as it is now, working or idle. Nothing happens if
  // the current order is not an InBuildingOrder or the building is not found. Applying the same
  // status again is harmless, since it just sets the same state and leisure visibility.
  const auto order = InBuildingOrder::Of(*unit);
  const HomeConstructionComp* construction = playerHome->Constrcution();
  const auto building = construction != nullptr ? construction->Get(buildingId) : nullptr;
  if (order != nullptr && building != nullptr) order->ApplyBuildingStatus(*building);
  return unitId;
}

// The door variant: the worker's place comes from the door and not from a configured offset, and
// no facing is passed.
HomeWorkerComp::UnitRef HomeWorkerComp::DispatchInBuildingWorker(WorkerType workType, int32_t unitCid,
                                                                 int64_t buildingId,
                                                                 const std::shared_ptr<DoorPos>& door,
                                                                 int64_t configUnitId) {
  const int64_t unitId = configUnitId != 0 ? configUnitId : GetClientWorkerUnitUid();
  if (UnitRef existing = GetWorkerUnitByUid(unitId)) {
    Platform::Engine::EngineLog::Warning("DispatchInBuildingWorker: worker id " + std::to_string(unitId) +
                                         " is taken");
    // The unit comes back as it was; the requested type, look, building and door are not applied
    // to it. A non-null result therefore does not prove that a new worker was made.
    return existing;
  }
  UnitRef unit = BaseMapUnit::Create<HomeWorkerUnit>(unitId, *playerHome);
  unit->UnitInfoComp()->SetWorkerType(workType, 0);
  unit->Avatar()->SetUnitCid(unitCid);
  AppendHomeWorkerUnit(unit);
  if (HomeMapOrderGroupsComp* orders = playerHome->OrderComp()) {
    if (const auto group = orders->AppendInBuildingWorkOrder(unit, buildingId, door)) group->Start();
  }
  return unit;
}

void HomeWorkerComp::StartDragBuilding(const HomeBuildingDE& building) {
  // A copy: a notice may remove workers.
  const auto units = allWorkers;
  // Target ids are compared here, so only orders bound to this building are told to wait.
  for (const auto& unit : units) {
    const auto order = unit->CurrentOrder<BaseWorkerOrder>();
    if (order != nullptr && order->TargetBuildingID() == building.InstanceId()) order->OnWaitBuildingDrag();
  }
}

// Here each worker's order is told, whatever its building, and gets the dragged building's id to
// compare for itself, as InBuildingOrder::OnCancelWaitBuildingDrag does. An override that skips
// the comparison would react to the drag of any building.
void HomeWorkerComp::StopDragBuilding(const HomeBuildingDE& building) {
  const auto units = allWorkers;
  for (const auto& unit : units) {
    if (const auto order = unit->CurrentOrder<BaseWorkerOrder>()) order->OnCancelWaitBuildingDrag(building.InstanceId());
  }
}
