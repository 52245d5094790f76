/*
 * Builds the worker's set of components on top of the generic map unit and turns mood changes into
 * order statuses. Init fills the component pointers that the other methods use, so it has to run
 * before any of them. A mood change goes first to the current order, then into the stored mood,
 * and last to the view's callback.
 */
#include "home/home_worker_unit.h"

#include "home/i_worker_order.h"
#include "home/player_home.h"
#include "home/player_home_type.h"
#include "home/worker_unit_location_comp.h"
#include "map/base_map.h"

HomeWorkerUnit::HomeWorkerUnit(ConstructKey key, int64_t workerUid, BaseMap& baseMap)
    : BaseMapUnit(key, workerUid, baseMap), playerHome(dynamic_cast<PlayerHome*>(&baseMap)) {
  // The cast above gives null on a map that is not a home, so users of GetPlayerHome have to test
  // it.
  unitType = MapUnitTypeEnum::Worker;
}

void HomeWorkerUnit::Init() {
  BaseMapUnit::Init();
  workerInfoComp = AddComponent<WorkerUnitInfoComp>().get();
  workerBindBuildingComp = AddComponent<WorkerUnitBindBuildingComp>().get();
  workerLocationComp = AddComponent<WorkerUnitLocationComp>().get();
  workerOperateComp = AddComponent<WorkerUnitOperateComp>().get();
  workerTalkComp = AddComponent<WorkerUnitTalkComp>().get();
  workerOrderComp = AddComponent<WorkerUnitOrderComp>().get();
  workerInfoComp->SetCurrentAct("Idle");
}

void HomeWorkerUnit::SetIsValid(bool value) {
  isValid = value;
  workerOperateComp->CallVisible(value);
}

void HomeWorkerUnit::OnMoodChange(int32_t moodType) {
  if (moodType == workerMoodType) return;
  int32_t status = PlayerHomeType::UnitStatus_MoveToWorkingPoint;
  if (moodType == 1) status = PlayerHomeType::UnitStatus_Hunger;
  if (moodType == 2) status = PlayerHomeType::UnitStatus_Stroll;
  // Held: the order may end itself, and so drop its last owner, while it changes.
  if (const std::shared_ptr<IWorkerOrder> order = workerOrderComp->WorkerOrder()) order->ChangeStatus(status);
  // Stored after the order has reacted, so code run by ChangeStatus still reads the old mood,
  // while the callback below reads the new one.
  workerMoodType = moodType;
  if (WorkerMoodChagne) {
    // Called through a copy, so the callback may replace or clear the member without destroying
    // the function that is running.
    const auto callback = WorkerMoodChagne;
    callback(moodType);
  }
}

void HomeWorkerUnit::Update(int64_t currentTimeMS, int32_t frame) { BaseMapUnit::Update(currentTimeMS, frame); }
