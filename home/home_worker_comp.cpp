#include "home/home_worker_comp.h"

#include <algorithm>

#include "game_utils/fun.h"
#include "home/home_map_event.h"
#include "home/home_map_order_groups_comp.h"
#include "home/unit_order_groups.h"
#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "home/worker_unit_location_comp.h"
#include "map/base_map.h"

HomeWorkerComp::HomeWorkerComp(BaseMap& map) : MapComponent(map) {
  playerHome = dynamic_cast<PlayerHome*>(&map);
  if (playerHome == nullptr) isValid = false;
}

void HomeWorkerComp::Init() {
  clientWorkerUnitDispatchUid = RealTimeSinceStartupMs ? RealTimeSinceStartupMs() : 0;
  allWorkers.clear();
}

void HomeWorkerComp::Update(int64_t currentTime, int32_t frame) {
  // The count is re-read each step and the unit held, so a unit removed
  // during the pass shortens it safely.
  for (size_t i = 0; i < allWorkers.size(); ++i) {
    const UnitRef unit = allWorkers[i];
    unit->Update(currentTime, frame);
  }
}

void HomeWorkerComp::Reset() {
  GetBaseMap().SendMapEvent(std::make_shared<HomeMapEvent::WorkerUnitRemoveAllEvent>(GetBaseMap().CurrentTimeMS()));
  allWorkers.clear();
}

void HomeWorkerComp::AppendHomeWorkerUnit(const UnitRef& unit) {
  if (unit == nullptr) return;
  if (const UnitRef listed = GetWorkerUnitByUid(unit->ID())) {
    // The same unit again is a reuse; another one with its id is a fault.
    if (listed != unit) Fun::OutputLog(2, "HomeWorkerComp: worker id ", unit->ID(), " is taken; the new unit is ignored");
    return;
  }
  allWorkers.push_back(unit);
  auto event = std::make_shared<HomeMapEvent::WorkerUnitAppendEvent>(GetBaseMap().CurrentTimeMS());
  event->WorkerUnit = unit;
  GetBaseMap().SendMapEvent(std::move(event));
}

void HomeWorkerComp::SendRemoveEvent(int64_t unitId) {
  auto event = std::make_shared<HomeMapEvent::WorkerUnitRemoveEvent>(GetBaseMap().CurrentTimeMS());
  event->WorkerUnitUid = unitId;
  GetBaseMap().SendMapEvent(std::move(event));
}

void HomeWorkerComp::RemoveWorkerUnit(const UnitRef& unit) {
  if (unit == nullptr) return;
  const auto found = std::find(allWorkers.begin(), allWorkers.end(), unit);
  if (found == allWorkers.end()) return;
  SendRemoveEvent(unit->ID());
  // The event may have changed the list; find the unit again.
  const auto again = std::find(allWorkers.begin(), allWorkers.end(), unit);
  if (again != allWorkers.end()) allWorkers.erase(again);
  DropOrderGroup(unit);
}

// A removed unit's group goes with it, so the id's next unit gets a group
// of its own and no late answer finds the old one filed.
void HomeWorkerComp::DropOrderGroup(const UnitRef& unit) {
  HomeMapOrderGroupsComp* groups = playerHome != nullptr ? playerHome->OrderComp() : nullptr;
  if (groups == nullptr) return;
  const auto group = groups->GetOrderGroupByUnitId(unit->ID());
  if (group != nullptr && group->WorkerUnit() == unit) groups->RemoveOrderGroup(unit->ID());
}

void HomeWorkerComp::RemoveWorkerUnit(int64_t unitId) { RemoveWorkerUnit(GetWorkerUnitByUid(unitId)); }

void HomeWorkerComp::RemoveWorkerUnitList(const std::vector<int64_t>& unitUidList) {
  for (const int64_t id : unitUidList) {
    const auto found = std::find_if(allWorkers.begin(), allWorkers.end(), [id](const UnitRef& u) { return u->ID() == id; });
    if (found == allWorkers.end()) continue;
    const UnitRef unit = *found;
    allWorkers.erase(found);
    DropOrderGroup(unit);
  }
  auto event = std::make_shared<HomeMapEvent::WorkerUnitRemoveListEvent>(GetBaseMap().CurrentTimeMS());
  event->WorkerUnitUidList = unitUidList;
  GetBaseMap().SendMapEvent(std::move(event));
}

HomeWorkerComp::UnitRef HomeWorkerComp::GetWorkerUnitByUid(int64_t unitUid) const {
  for (const UnitRef& unit : allWorkers)
    if (unit->ID() == unitUid) return unit;
  return nullptr;
}

HomeWorkerComp::UnitRef HomeWorkerComp::GetWorkerByMapGrid(int32_t mapGrid) const {
  if (mapGrid < 0) return nullptr;  // unplaced units stand nowhere
  for (const UnitRef& unit : allWorkers)
    if (unit->WorkerLocation()->MapLocation() == mapGrid) return unit;
  return nullptr;
}

HomeWorkerComp::UnitRef HomeWorkerComp::GetWorkerByLogicGridIndex(int32_t logicGridIndex) const {
  if (logicGridIndex < 0) return nullptr;
  for (const UnitRef& unit : allWorkers)
    if (unit->WorkerLocation()->LogicLocation() == logicGridIndex) return unit;
  return nullptr;
}
