#pragma once

// HomeWorkerUnit: every figure that walks, works or stands on the home map
// (production workers, building figures, the statue hero, event figures,
// the merchant, fishermen, decorative figures). A map unit with the generic
// components plus six of its own: info, bind-building, location, operate,
// talk, order (in that order, so in one step the worker first moves, then
// its order reacts). Made only through BaseMapUnit::Create<HomeWorkerUnit>.
//
// Threading: main thread only, inside the home's logic step.

#include <cstdint>
#include <functional>
#include <memory>

#include "home/i_worker_order.h"
#include "home/worker_unit_comps.h"
#include "map/base_map_unit.h"

class PlayerHome;
class WorkerUnitLocationComp;

class HomeWorkerUnit : public BaseMapUnit {
 public:
  HomeWorkerUnit(ConstructKey key, int64_t workerUid, BaseMap& baseMap);

  // Null when the unit's map is not a home.
  PlayerHome* GetPlayerHome() const noexcept { return playerHome; }
  WorkerUnitInfoComp* UnitInfoComp() const noexcept { return workerInfoComp; }
  WorkerUnitLocationComp* WorkerLocation() const noexcept { return workerLocationComp; }
  WorkerUnitOperateComp* WorkerOperate() const noexcept { return workerOperateComp; }
  WorkerUnitTalkComp* TalkComp() const noexcept { return workerTalkComp; }
  WorkerUnitOrderComp* OrderComp() const noexcept { return workerOrderComp; }
  WorkerUnitBindBuildingComp* BindBuilding() const noexcept { return workerBindBuildingComp; }
  // The current order when it is a T; else null.
  template <class T>
  std::shared_ptr<T> CurrentOrder() const {
    return workerOrderComp != nullptr ? std::dynamic_pointer_cast<T>(workerOrderComp->WorkerOrder()) : nullptr;
  }

  bool IsValid() const noexcept { return isValid; }
  // Stores the flag and tells the view, also when unchanged.
  void SetIsValid(bool value);
  int32_t WorkerMoodType() const noexcept { return workerMoodType; }
  void SetWorkerMoodType(int32_t value) noexcept { workerMoodType = value; }

  // Mood listener of production workers: 1 (hungry) sends the order to
  // UnitStatus_Hunger, 2 (strolling) to UnitStatus_Stroll, any other value
  // back to work (UnitStatus_MoveToWorkingPoint); the current mood changes
  // nothing.
  void OnMoodChange(int32_t moodType);
  void AddMoodChangeAction(std::function<void(int32_t)> callback) { WorkerMoodChagne = std::move(callback); }
  // Set by the worker's view to follow mood changes.
  std::function<void(int32_t)> WorkerMoodChagne;

  void Update(int64_t currentTimeMS, int32_t frame) override;

 protected:
  // The generic components, then the worker's own.
  void Init() override;

 private:
  PlayerHome* playerHome = nullptr;
  WorkerUnitInfoComp* workerInfoComp = nullptr;
  WorkerUnitLocationComp* workerLocationComp = nullptr;
  WorkerUnitOperateComp* workerOperateComp = nullptr;
  WorkerUnitTalkComp* workerTalkComp = nullptr;
  WorkerUnitOrderComp* workerOrderComp = nullptr;
  WorkerUnitBindBuildingComp* workerBindBuildingComp = nullptr;
  bool isValid = true;
  int32_t workerMoodType = 0;
};
