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
#include <string_view>
#include <vector>

#include "map/map_component.h"

class HomeWorkerUnit;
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

  // Returns the next client id and counts it.
  int64_t GetClientWorkerUnitUid() noexcept { return clientWorkerUnitDispatchUid++; }

 private:
  void SendRemoveEvent(int64_t unitId);

  PlayerHome* playerHome = nullptr;
  int64_t clientWorkerUnitDispatchUid = 0;
  std::vector<UnitRef> allWorkers;
};
