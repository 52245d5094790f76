/*
 * Keeps track of the workers tied to a building and passes the building's validity and work status
 * on to them. Two id lists are held: inBuildingWorkersId for the staff created from the base row,
 * and allWorkers for everyone filed here, staff included. Units are looked up by id in the home's
 * HomeWorkerComp at each use, so an id may outlive its unit and lookups have to allow for null.
 * OnEnable creates the staff first and then brings them up to date.
 */
#include "home/home_building_worker_comp.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>

#include "config/config_params.h"
#include "config/config_records.h"
#include "config/config_tools.h"
#include "home/home_building_de.h"
#include "home/home_map_block_comp.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_unit.h"
#include "home/in_building_order.h"
#include "home/player_home.h"
#include "home/worker_action_set.h"
#include "home/worker_unit_location_comp.h"

PlayerHome& HomeBuildingWorkerComp::GetPlayerHome() const { return homeBuildingDE->GetPlayerHome(); }

void HomeBuildingWorkerComp::OnEnable() {
  // Must come before the steps below, which only reach workers that are already filed.
  CreateInBuildingWorkers();
  buildingValid = homeBuildingDE->IsRealValid();
  BuildingStatusComp* status = homeBuildingDE->StatusComp();
  // The building owns both components and drops this listener when it
  // disables its status component.
  if (status != nullptr) status->AddListener([this](BuildingStatusComp::StatusEnum s) { OnBuildingChangeStatus(s); });
  if (const auto views = FindWorker(WorkerType::View))
    for (const auto& unit : *views) unit->SetIsValid(buildingValid);
  // The listener reports changes only, so the current status is handed over once by hand.
  if (status != nullptr) OnBuildingChangeStatus(status->Status());
}

void HomeBuildingWorkerComp::CreateInBuildingWorkers() {
  if (homeBuildingDE->IsLocal()) return;
  const auto& base = homeBuildingDE->BaseConfig();
  if (base == nullptr || base->StaffConfiguration == nullptr || base->StaffConfiguration->Count() == 0) return;
  HomeWorkerComp* workers = GetPlayerHome().Worker();
  if (workers == nullptr) return;
  inBuildingWorkersId.clear();
  // A copy: a dispatch may reach scripts that touch the row.
  const auto entries = *base->StaffConfiguration;
  for (int32_t i = 0; i < entries.Count(); ++i) {
    const auto params = ConfigTools::ParseStaffConfig(entries[i]);
    const auto position = ConfigTools::ParseStaffConfigToRelatedPosition(params);
    const int32_t unitCid = ConfigTools::ParseStaffConfigToUnitCid(params);
    const std::string skin = ConfigTools::ParseStaffConfigToSkin(params).str();
    const int32_t faceTo = ConfigTools::ParseStaffConfigToFaceTo(params);
    const int32_t actSet = ConfigTools::ParseStaffConfigToActSet(params);
    const int64_t unitId = workers->DispatchBuildingShowWorker(unitCid, skin, homeBuildingDE->InstanceId(), i + 1,
                                                               position, faceTo, 0);
    // Filed in both lists before the action set is looked at, so the early exits below still leave
    // a fully registered worker.
    AppendWorker(unitId);
    inBuildingWorkersId.push_back(unitId);
    if (actSet < 1) continue;
    const UnitRef unit = workers->GetWorkerUnitByUid(unitId);
    const auto order = unit != nullptr ? InBuildingOrder::Of(*unit) : nullptr;
    if (order == nullptr) continue;
    auto set = std::make_shared<WorkerActionSet>(unit);
    // ParseRoleActions may be unset; the set is then started without having been filled here.
    // Filling comes before Start and before the order receives the set.
    if (ConfigTools::ParseRoleActions) ConfigTools::ParseRoleActions(actSet, set);
    order->SetWorkerActionSet(set);
    set->Start();
  }
}

void HomeBuildingWorkerComp::OnBuildingChangeStatus(BuildingStatusComp::StatusEnum status) {
  HomeWorkerComp* workers = GetPlayerHome().Worker();
  if (workers == nullptr) return;
  // A copy: a state change reaches the views, which may file workers.
  const auto ids = inBuildingWorkersId;
  for (const int64_t id : ids) {
    const UnitRef unit = workers->GetWorkerUnitByUid(id);
    if (unit == nullptr) continue;
    if (const auto order = InBuildingOrder::Of(*unit)) order->ApplyBuildingStatus(status);
  }
}

// Also tidies up: ids whose unit is gone are dropped from allWorkers and the others keep their
// order, so 7, 8, 9 becomes 7, 9 once unit 8 has gone. Returns null rather than an empty list, so
// callers test the pointer alone.
std::shared_ptr<HomeBuildingWorkerComp::UnitList> HomeBuildingWorkerComp::FindWorker(WorkerType workerType) {
  if (allWorkers.empty()) return nullptr;
  HomeWorkerComp* workers = GetPlayerHome().Worker();
  if (workers == nullptr) return nullptr;
  auto found = std::make_shared<UnitList>();
  std::vector<int64_t> alive;
  alive.reserve(allWorkers.size());
  for (const int64_t id : allWorkers) {
    const UnitRef unit = workers->GetWorkerUnitByUid(id);
    if (unit == nullptr) continue;
    alive.push_back(id);
    if (unit->UnitInfoComp()->GetWorkerType() == workerType) found->push_back(unit);
  }
  allWorkers = std::move(alive);
  return found->empty() ? nullptr : found;
}

void HomeBuildingWorkerComp::OnChangeBuildingRealValid() {
  const bool value = homeBuildingDE->IsRealValid();
  if (value == buildingValid) return;
  const auto views = FindWorker(WorkerType::View);
  // Leaves before buildingValid is updated, so the change stays pending and a later call can apply
  // it once a View worker is filed.
  if (views == nullptr) return;
  buildingValid = value;
  for (const auto& unit : *views) unit->SetIsValid(value);
}

void HomeBuildingWorkerComp::AppendWorker(int64_t workerId) {
  // Keeps ids unique, so a worker filed twice is still a single entry in random draws.
  if (std::find(allWorkers.begin(), allWorkers.end(), workerId) == allWorkers.end()) allWorkers.push_back(workerId);
}

void HomeBuildingWorkerComp::RemoveWorker(int64_t workerId) {
  allWorkers.erase(std::remove(allWorkers.begin(), allWorkers.end(), workerId), allWorkers.end());
}

HomeBuildingWorkerComp::UnitRef HomeBuildingWorkerComp::GetInBuildingWorker(int32_t workerNumber) const {
  HomeWorkerComp* workers = GetPlayerHome().Worker();
  if (workers == nullptr) return nullptr;
  for (const int64_t id : inBuildingWorkersId) {
    const UnitRef unit = workers->GetWorkerUnitByUid(id);
    if (unit == nullptr) continue;
    const auto order = InBuildingOrder::Of(*unit);
    if (order != nullptr && order->WorkerNumber() == workerNumber) return unit;
  }
  return nullptr;
}

HomeBuildingWorkerComp::UnitRef HomeBuildingWorkerComp::FindRandomWorkerUnit(int32_t logicLocation,
                                                                             int32_t limitDis) {
  HomeWorkerComp* workers = GetPlayerHome().Worker();
  if (workers == nullptr || allWorkers.empty()) return nullptr;
  // -1 stands for no location: one id is drawn, limitDis is ignored, and the result is null if the
  // drawn unit is gone.
  if (logicLocation == -1) {
    const int32_t index = GetPlayerHome().RandomRange(0, static_cast<int32_t>(allWorkers.size()));
    return workers->GetWorkerUnitByUid(allWorkers[static_cast<size_t>(index)]);
  }
  UnitRef nearest;
  int32_t nearestDistance = std::numeric_limits<int32_t>::max();
  for (const int64_t id : allWorkers) {
    const UnitRef unit = workers->GetWorkerUnitByUid(id);
    if (unit == nullptr) continue;
    const int32_t distance = HomeMapBlockComp::GetDistance(unit->WorkerLocation()->LogicLocation(), logicLocation);
    // The strict comparison lets the worker filed earlier win a tie.
    if (distance < nearestDistance) {
      nearestDistance = distance;
      nearest = unit;
    }
  }
  // The limit is inclusive. With workers at distances 5 and 3, a limit of 3 returns the second and
  // a limit of 2 returns null.
  return nearestDistance <= limitDis ? nearest : nullptr;
}

void HomeBuildingWorkerComp::ClearAllWorkers() {
  // The ids are moved out first, so AppendWorker or RemoveWorker calls made during the removal
  // cannot disturb the list being passed. Without a worker component the ids are simply forgotten.
  const std::vector<int64_t> ids = std::move(allWorkers);
  allWorkers.clear();
  if (HomeWorkerComp* workers = GetPlayerHome().Worker()) workers->RemoveWorkerUnitList(ids);
}
