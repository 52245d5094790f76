#pragma once

// HomeWorkerComp: the home's registry of worker units: one list in order
// of addition, updated every logic tick, looked up by id and by cell, with
// an append or remove event (HomeMapEvent) for the views as units come and
// go. Lookups answer the first match in list order.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/lang/object.h"
#include "home/worker_unit_comps.h"
#include "map/map_component.h"

class DoorPos;
class HomeBuildingDE;
class HomeWorkerInfo;
class HomeWorkerUnit;
struct RelatedPositionStruct;
class PlayerHome;
class RewardEvtOrder;
class TravelMerchantEventment;
struct HomeRewardEventment;

class HomeWorkerComp : public MapComponent {
 public:
  static constexpr std::string_view kTypeName = "HomeWorkerComp";
  using UnitRef = std::shared_ptr<HomeWorkerUnit>;

  // The milliseconds since application start that Init reads; tests set it.
  // (unset: 0).
  static inline std::function<int64_t()> RealTimeSinceStartupMs;

  explicit HomeWorkerComp(BaseMap& map);

  MapCompType GetMapCompType() const override { return MapCompType::HomeWorkerComp; }
  // Starts the client id counter at the milliseconds since application
  // start and empties the list.
  void Init() override;
  void Update(int64_t currentTime, int32_t frame) override;
  // Sends WorkerUnitRemoveAllEvent and empties the list; the id counter stays.
  void Reset() override;

  PlayerHome* GetPlayerHome() const noexcept { return playerHome; }
  const std::vector<UnitRef>& AllWorkers() const noexcept { return allWorkers; }

  // Nothing when a unit with the same id is listed; else lists it and sends
  // the append event.
  void AppendHomeWorkerUnit(const UnitRef& unit);
  // Sends the remove event, then unlists the unit; nothing when absent.
  void RemoveWorkerUnit(const UnitRef& unit);
  void RemoveWorkerUnit(int64_t unitId);
  // Unlists the first unit of each id, then sends one list event with every
  // id, matched or not.
  void RemoveWorkerUnitList(const std::vector<int64_t>& unitUidList);

  UnitRef GetWorkerUnitByUid(int64_t unitUid) const;
  UnitRef GetWorkerByMapGrid(int32_t mapGrid) const;
  UnitRef GetWorkerByLogicGridIndex(int32_t logicGridIndex) const;
  bool CheckWorkerPos(int32_t tempIndex) const { return GetWorkerByMapGrid(tempIndex) != nullptr; }

  // ---- event workers ----
  // Sends a worker to the reward event and calls `callback` with the
  // event's id.
  void DistributeEventmentJob(const std::shared_ptr<HomeRewardEventment>& eventment,
                              std::function<void(int64_t)> callback);
  // Creates the merchant's unit and its order.
  void DispatchTravelMerchant(const std::shared_ptr<TravelMerchantEventment>& eventment);
  // The order of the worker attending the event; null when none lives.
  std::shared_ptr<RewardEvtOrder> GetRewardEvtOrder(int64_t eventmentUid) const;

  // ---- figures (home_worker_comp_figures.cpp) ----
  // A unit of that kind on a logic cell, listed; no order.
  UnitRef CreateClientWorkerUnit(WorkerType workerType, int32_t unitCid, int32_t locationGrid);
  // A decorative figure with a view order; null (and logged) when the id is
  // taken. configUnitId 0 takes the next client id.
  UnitRef DispatchMapShowWorker(int32_t unitCid, const std::string& skin, int32_t logicLocation,
                                int64_t configUnitId, int32_t configId);
  UnitRef DispatchFisherman(int32_t workerUnitCid, int32_t mapGridIndex);
  void DispatchStatueWorker(int64_t buildingUid, int64_t heroUid, int32_t orderStatus, int32_t showIndex);

  // ---- building staff (home_worker_comp_staff.cpp) ----
  // The unit's id; an existing unit of that id is reused.
  int64_t DispatchBuildingShowWorker(int32_t unitCid, const std::string& skin, int64_t buildingId,
                                     int32_t numberIndex, const CommonLang::Ref<RelatedPositionStruct>& position,
                                     int32_t forceConfig, int64_t configUnitId);
  // An existing unit of that id is returned unchanged.
  UnitRef DispatchInBuildingWorker(WorkerType workType, int32_t unitCid, int64_t buildingId,
                                   const std::shared_ptr<DoorPos>& door, int64_t configUnitId);
  // Every unit whose order targets the building hears OnWaitBuildingDrag.
  void StartDragBuilding(const HomeBuildingDE& building);
  // Every unit with an order hears OnCancelWaitBuildingDrag(building id).
  void StopDragBuilding(const HomeBuildingDE& building);
  void CreateNpcInExploreAreas() {}
  void CreateNpcOnExploreArea(int32_t /*areaId*/) {}

  // ---- production workers (home_worker_comp_production.cpp) ----
  // Places the worker of a record at its building (showInvalid unused).
  void DispatchProductionWorker(const std::shared_ptr<HomeWorkerInfo>& workerInfo, int32_t orderStatus,
                                int32_t mapGridIndex, int32_t logicGridIndex, bool isValid, bool showInvalid);
  void DispatchInvalidProductionWorker(int64_t buildingUid);
  // Fills the building's four work positions with placeholders.
  void AppendBuildingWorker(int64_t buildingUid);
  void ProductionWorkerJobFinish(int64_t workerUid, bool showInvalid);
  void ProductionWorkerAllMerge(bool isMerge);
  void ProductionWorkerMerge(int64_t touchWorkerUid, int64_t dragWorkerUid);
  // Every production worker of the building, with remove events.
  void RemoveBuildingWorkers(int64_t buildingId);
  // The building's placeholders only.
  void RemoveBuildingWorker(int64_t buildingUid);
  // Null when none.
  std::shared_ptr<std::vector<UnitRef>> GetBuildingWorkerUnits(int64_t buildingUid) const;
  int64_t GetWorkerJobFinishTime(int64_t workerUnitID) const;
  std::shared_ptr<HomeWorkerInfo> GetFarmlandWaitWorkerInfo();
  const std::shared_ptr<HomeWorkerInfo>& FarmlandWaitWorkerInfo() const noexcept { return farmlandWaitWorkerInfo; }
  void SetWorkerToFarmlandWaitPos(const std::shared_ptr<HomeBuildingDE>& building);

  // Returns the next client id and counts it.
  int64_t GetClientWorkerUnitUid() noexcept { return clientWorkerUnitDispatchUid++; }

 private:
  void SendRemoveEvent(int64_t unitId);
  void DropOrderGroup(const UnitRef& unit);

  PlayerHome* playerHome = nullptr;
  int64_t clientWorkerUnitDispatchUid = 0;
  std::vector<UnitRef> allWorkers;
  std::shared_ptr<HomeWorkerInfo> farmlandWaitWorkerInfo;
};
