#pragma once

// HomeMapOrderGroupsComp: the home's register of worker order groups, one
// per worker uid. A builder makes a group for a worker with one order of
// its kind, files it and returns it; when the worker already has a filed
// group the new one is returned unfiled and the old one stays. Closing a
// group unfiles it (UnitOrderGroups::CloseOrder); Remove and Reset drop
// groups without closing them.
//
// Threading: main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "base/lang/object.h"
#include "map/map_component.h"

class BaseWorkerOrder;
class HomeWorkerUnit;
class PlayerHome;
class TravelMerchantEventment;
class UnitOrderGroups;
struct HomeRewardEventment;
struct RelatedPositionStruct;
class DoorPos;

class HomeMapOrderGroupsComp : public MapComponent {
 public:
  static constexpr std::string_view kTypeName = "HomeMapOrderGroupsComp";
  using WorkerRef = std::shared_ptr<HomeWorkerUnit>;
  using GroupRef = std::shared_ptr<UnitOrderGroups>;

  explicit HomeMapOrderGroupsComp(BaseMap& map);
  ~HomeMapOrderGroupsComp() override;

  MapCompType GetMapCompType() const override { return MapCompType::HomeMapOrderGroupsComp; }
  void Init() override {}
  // Empties the register; the groups are not closed.
  void Reset() override { allOrderGroups.clear(); }

  PlayerHome* GetPlayerHome() const noexcept { return playerHome; }
  const std::map<int64_t, GroupRef>& AllOrderGroups() const noexcept { return allOrderGroups; }

  // Files the group under its worker's uid, unless that uid has one.
  void AppendOrderGroup(const GroupRef& orderGroups);
  // Drops the uid's group without closing it.
  void RemoveOrderGroup(int64_t workerUnitId);
  // Closes the uid's group (which unfiles it), then drops it; nothing
  // for a uid without one.
  void CloseOrderGroup(int64_t workerUnitUid);
  // Null when the uid has none.
  GroupRef GetOrderGroupByUnitId(int64_t unitId) const;

  // ---- builders: a new group with one order, filed and returned ----
  // Each kind defines its builder beside its order class.
  GroupRef AppendViewOrder(const WorkerRef& workerUnit, int32_t configId);
  GroupRef AppendInBuildingWorkOrder(const WorkerRef& workerUnit, int64_t buildingId, int32_t numberIndex,
                                     const CommonLang::Ref<RelatedPositionStruct>& position, int32_t force);
  GroupRef AppendInBuildingWorkOrder(const WorkerRef& workerUnit, int64_t buildingId,
                                     const std::shared_ptr<DoorPos>& doorPos);
  GroupRef AppendProductionOrder(const WorkerRef& workerUnit, int64_t buildingUid, int32_t consoleIndex,
                                 bool isValid);
  GroupRef AppendRewardEvtOrder(const WorkerRef& workerUnit, const std::shared_ptr<HomeRewardEventment>& eventment);
  GroupRef AppendTravelMerchantOrder(const WorkerRef& workerUnit,
                                     const std::shared_ptr<TravelMerchantEventment>& eventment);
  GroupRef AppendFishermanOrder(const WorkerRef& workerUnit);
  GroupRef AppendStatueOrder(const WorkerRef& workerUnit);

  // What every builder shares once its order is made: a new group for
  // `workerUnit` holding `order`, filed (when the uid has none) and
  // returned either way.
  GroupRef FileGroup(const WorkerRef& workerUnit, const std::shared_ptr<BaseWorkerOrder>& order);

 private:
  PlayerHome* playerHome = nullptr;
  std::map<int64_t, GroupRef> allOrderGroups;
};
