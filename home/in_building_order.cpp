/*
 * Keeps a figure at its place in a building and matches its state to whether the building is
 * working or idle. The place is bound before the order starts, either as a configured cell with an
 * offset or as a door. Starting puts the worker there and applies the building's status, and the
 * end of a building drag puts it there again. The building is held by id and looked up on each
 * use, so one that is gone is simply not found. The order-group builders at the end create the
 * order, bind it and file it for the worker.
 */
#include "home/in_building_order.h"

#include <utility>

#include "config/config_records.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_order_groups_comp.h"
#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "home/worker_action_set.h"
#include "home/worker_unit_location_comp.h"
#include "map/unit_status_comp.h"
#include "map/unit_status_idle.h"

InBuildingOrder::InBuildingOrder(PlayerHome* playerHome) noexcept : BaseWorkerOrder(playerHome) {
  type = WorkerOrderType::InBuildingOrder;
}

InBuildingOrder::~InBuildingOrder() = default;

std::shared_ptr<InBuildingOrder> InBuildingOrder::Of(const HomeWorkerUnit& unit) {
  return unit.CurrentOrder<InBuildingOrder>();
}

// Position info is created even when relatedPosition is null; it then keeps its default cell and
// offsets. Since posInfo is set either way, SetToWorkPos takes the configured cell and not the
// door.
void InBuildingOrder::BindBuilding(int64_t buildingId, int32_t numberIndex,
                                   const CommonLang::Ref<RelatedPositionStruct>& relatedPosition, int32_t force) {
  targetBuildingId = buildingId;
  auto pos = std::make_shared<InBuildingPos>();
  pos->number = numberIndex;
  if (relatedPosition != nullptr) {
    pos->areaMapPadding = relatedPosition->GridIndex;
    pos->gridLogicPadding = relatedPosition->SubGridIndex;
    // Offsets come in ten-thousandths, so 2500 becomes 0.25. Offset_Z is not taken over;
    // SetToWorkPos places the worker with a depth of 0.
    pos->paddingX = static_cast<float>(relatedPosition->Offset_X) / 10000.0f;
    pos->paddingY = static_cast<float>(relatedPosition->Offset_Y) / 10000.0f;
  }
  pos->force = force;
  posInfo = std::move(pos);
  workerNumber = numberIndex;
}

// Leaves posInfo alone, and SetToWorkPos looks at the door only while posInfo is null. The door is
// shared with the caller, not copied.
void InBuildingOrder::BindBuilding(int64_t buildingId, const std::shared_ptr<DoorPos>& doorPos) {
  targetBuildingId = buildingId;
  door = doorPos;
}

// The state is recorded even without a worker. The leisure effect shows while the building is idle
// and is hidden by SetWorkingState.
void InBuildingOrder::SetIdleState() {
  unitState = ViewOrderUnitState::Idle;
  if (const WorkerRef worker = WorkerUnit()) worker->WorkerOperate()->CallVisibleLeisure(true);
}

void InBuildingOrder::SetWorkingState() {
  unitState = ViewOrderUnitState::Working;
  if (const WorkerRef worker = WorkerUnit()) worker->WorkerOperate()->CallVisibleLeisure(false);
}

void InBuildingOrder::ApplyBuildingStatus(BuildingStatusComp::StatusEnum status) {
  switch (status) {
    case BuildingStatusComp::StatusEnum::Working: SetWorkingState(); break;
    case BuildingStatusComp::StatusEnum::Idle: SetIdleState(); break;
  }
}

// A building without a status component leaves the order's present state unchanged.
void InBuildingOrder::ApplyBuildingStatus(const HomeBuildingDE& building) {
  if (const BuildingStatusComp* status = building.StatusComp()) ApplyBuildingStatus(status->Status());
}

std::shared_ptr<HomeBuildingDE> InBuildingOrder::TargetBuilding() const {
  const HomeConstructionComp* construction = playerHome != nullptr ? playerHome->Constrcution() : nullptr;
  return construction != nullptr ? construction->Get(targetBuildingId) : nullptr;
}

// The base start runs first. If the building is not found, the order still counts as started, but
// the worker is neither moved nor given a state.
void InBuildingOrder::StartOrder(const GroupRef& orderGroups) {
  BaseWorkerOrder::StartOrder(orderGroups);
  const auto building = TargetBuilding();
  if (building == nullptr) return;
  SetToWorkPos(*building);
  ApplyBuildingStatus(*building);
}

void InBuildingOrder::SetToWorkPos(const HomeBuildingDE& building) {
  const WorkerRef worker = WorkerUnit();
  if (worker == nullptr) return;
  WorkerUnitLocationComp* location = worker->WorkerLocation();
  if (posInfo != nullptr) {
    const int32_t logic = building.GetLogicByInsideConfigGrid(posInfo->areaMapPadding, posInfo->gridLogicPadding);
    // A negative cell means the configured place has no valid cell; the worker then keeps its
    // position and its facing.
    if (logic < 0) return;
    location->SetLogicGridIndexByOffset(logic, {posInfo->paddingX, posInfo->paddingY, 0.0f});
    location->SetForce(posInfo->force == 1 ? WorkerUnitLocationComp::ForceEnum::ForceRight
                                           : WorkerUnitLocationComp::ForceEnum::ForceLeft);
    return;
  }
  if (door == nullptr) return;
  // The door is refreshed from the building before its cell is read, so the worker is placed by
  // the building's present position, also after a drag.
  building.RefreshDoor(*door);
  location->SetLocation(door->logicGridIndex);
}

void InBuildingOrder::UpdateOrder(int64_t currentMS) {
  CheckWait(currentMS);
  // Held: an action may hand the order a new set.
  if (const auto set = actionSet) set->Update(currentMS);
}

// The notice comes for any building that was dragged, so other ids are dropped first. The order of
// the steps matters: movement is stopped and the current action finished before the worker is
// placed, so that neither can carry it away from the new spot.
void InBuildingOrder::OnCancelWaitBuildingDrag(int64_t buildingId) {
  if (buildingId != targetBuildingId) return;
  const WorkerRef worker = WorkerUnit();
  if (worker == nullptr) return;
  if (UnitStatusComp* status = worker->Status(); status != nullptr && status->IsMove()) {
    worker->WorkerLocation()->CallStopMove();
    status->ChangeStatus(std::make_shared<UnitStatusIdle>(*status));
  }
  if (const auto set = actionSet) set->PlayFinished();
  // The cell is worked out anew because the building may stand elsewhere now. If it no longer
  // exists, the worker stays where it stopped.
  if (const auto building = TargetBuilding()) SetToWorkPos(*building);
}

// ---- the builders of the order-groups component ----

HomeMapOrderGroupsComp::GroupRef HomeMapOrderGroupsComp::AppendInBuildingWorkOrder(
    const WorkerRef& workerUnit, int64_t buildingId, int32_t numberIndex,
    const CommonLang::Ref<RelatedPositionStruct>& position, int32_t force) {
  // The order is bound before it is filed, because StartOrder needs the building id and the place.
  // The group is returned without being started here; the dispatches in HomeWorkerComp call Start
  // on it after a null check.
  auto order = std::make_shared<InBuildingOrder>(playerHome);
  order->BindBuilding(buildingId, numberIndex, position, force);
  return FileGroup(workerUnit, order);
}

HomeMapOrderGroupsComp::GroupRef HomeMapOrderGroupsComp::AppendInBuildingWorkOrder(
    const WorkerRef& workerUnit, int64_t buildingId, const std::shared_ptr<DoorPos>& doorPos) {
  auto order = std::make_shared<InBuildingOrder>(playerHome);
  order->BindBuilding(buildingId, doorPos);
  return FileGroup(workerUnit, order);
}
