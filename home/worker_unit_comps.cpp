/*
 * Links worker components to their worker, finds the building a worker serves through its home,
 * and steps the current order on each update.
 */
#include "home/worker_unit_comps.h"

#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_worker_unit.h"
#include "home/i_worker_order.h"
#include "home/player_home.h"

WorkerUnitCompBase::WorkerUnitCompBase(BaseMapUnit& mapUnit)
    : UnitComp(mapUnit), workerUnit(dynamic_cast<HomeWorkerUnit*>(&mapUnit)) {}

std::shared_ptr<HomeBuildingDE> WorkerUnitInfoComp::GetBindHomeBuildingDE(int64_t buildingUid) {
  // Once the building is destroyed, the weak link locks to null and the lookup below runs again.
  if (auto cached = homeBuildingDE.lock(); cached != nullptr && cached->InstanceId() == buildingUid) return cached;
  PlayerHome* home = workerUnit != nullptr ? workerUnit->GetPlayerHome() : nullptr;
  HomeConstructionComp* construction = home != nullptr ? home->Constrcution() : nullptr;
  if (construction == nullptr) return nullptr;
  std::shared_ptr<HomeBuildingDE> found = construction->Get(buildingUid);
  // A miss is stored too and empties the cache, so the next call searches again.
  homeBuildingDE = found;
  return found;
}

void WorkerUnitOrderComp::Update(int64_t currentTimeMS, int32_t /*frame*/) {
  // Held: the order may replace itself while it steps.
  if (const std::shared_ptr<IWorkerOrder> order = workerOrder) order->UpdateOrder(currentTimeMS);
}

void WorkerUnitOrderComp::Reset() {
  workerOrder = nullptr;
  hooks.Clear();
}
