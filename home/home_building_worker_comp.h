#pragma once

// HomeBuildingWorkerComp: the worker units that belong to one building:
// the staff its base row's staff entries place inside it (made on every
// enabling of a server building, one per entry, numbered from 1) and any
// other unit filed under it. It keeps the staff's in-building orders in
// step with the building's work status, shows or hides its view workers
// with the building's real-valid mark, and removes its workers from the
// home when the building goes.
//
// Ids are filed, not units: a unit removed elsewhere drops out of the
// list the next time FindWorker looks.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "home/home_building_comp.h"
#include "home/home_building_comps.h"
#include "home/worker_unit_comps.h"

class HomeWorkerUnit;
class PlayerHome;

class HomeBuildingWorkerComp final : public HomeBuildingComp {
 public:
  using UnitRef = std::shared_ptr<HomeWorkerUnit>;
  using UnitList = std::vector<UnitRef>;

  using HomeBuildingComp::HomeBuildingComp;

  void Init() override { allWorkers.clear(); }
  // Makes the staff, takes the building's real-valid mark, follows its
  // status and puts the staff in the state of the current status.
  void OnEnable() override;
  void Disable() override { ClearAllWorkers(); }

  PlayerHome& GetPlayerHome() const;
  bool HasWorkers() const noexcept { return !allWorkers.empty(); }
  bool HasInBuildingWorker() const noexcept { return !inBuildingWorkersId.empty(); }
  const std::vector<int64_t>& AllWorkers() const noexcept { return allWorkers; }
  // The staff's ids in entry order.
  const std::vector<int64_t>& InBuildingWorkersId() const noexcept { return inBuildingWorkersId; }
  bool BuildingValid() const noexcept { return buildingValid; }

  // One unit per staff entry (none for a local building); a routine for
  // each entry that names one.
  void CreateInBuildingWorkers();
  void OnBuildingChangeStatus(BuildingStatusComp::StatusEnum status);
  // The filed units of that kind, dropping the ids whose unit is gone;
  // null when none.
  std::shared_ptr<UnitList> FindWorker(WorkerType workerType);
  // Passes a changed real-valid mark on to the view workers.
  void OnChangeBuildingRealValid();
  void AppendWorker(int64_t workerId);
  void RemoveWorker(int64_t workerId);
  // The staff member of that number; null when none.
  UnitRef GetInBuildingWorker(int32_t workerNumber) const;
  // logicLocation -1: a filed worker drawn at random. Otherwise the filed
  // worker nearest to it (the first of equals), or null when even that one
  // is farther than limitDis.
  UnitRef FindRandomWorkerUnit(int32_t logicLocation, int32_t limitDis);
  // Removes every filed unit from the home and empties the list.
  void ClearAllWorkers();

 private:
  std::vector<int64_t> allWorkers;
  std::vector<int64_t> inBuildingWorkersId;
  bool buildingValid = true;
};
