/*
 * Keeps one shared order group per worker uid. FileGroup wraps a single order in a new group and
 * passes it to AppendOrderGroup; lookup, removal and closing then work on the same map. The
 * component asks for no tick, and it is invalid on a map that is not a PlayerHome.
 */
#include "home/home_map_order_groups_comp.h"

#include "home/base_worker_order.h"
#include "home/player_home.h"
#include "home/unit_order_groups.h"

HomeMapOrderGroupsComp::HomeMapOrderGroupsComp(BaseMap& map)
    : MapComponent(map), playerHome(dynamic_cast<PlayerHome*>(&map)) {
  isValid = playerHome != nullptr;
  needUpdate = false;
}

HomeMapOrderGroupsComp::~HomeMapOrderGroupsComp() = default;

void HomeMapOrderGroupsComp::AppendOrderGroup(const GroupRef& orderGroups) {
  if (orderGroups == nullptr) return;
  allOrderGroups.try_emplace(orderGroups->WorkerUnitId(), orderGroups);
}

void HomeMapOrderGroupsComp::RemoveOrderGroup(int64_t workerUnitId) { allOrderGroups.erase(workerUnitId); }

void HomeMapOrderGroupsComp::CloseOrderGroup(int64_t workerUnitUid) {
  const auto it = allOrderGroups.find(workerUnitUid);
  if (it == allOrderGroups.end()) return;
  // The copied pointer keeps the group alive while CloseOrder runs. That call can erase the map
  // entry and leave `it` dangling, so `it` is not used afterwards and the uid is looked up again.
  const GroupRef group = it->second;
  group->CloseOrder();
  // Closing unfiled it already; a group filed meanwhile under the uid stays.
  const auto again = allOrderGroups.find(workerUnitUid);
  if (again != allOrderGroups.end() && again->second == group) allOrderGroups.erase(again);
}

HomeMapOrderGroupsComp::GroupRef HomeMapOrderGroupsComp::GetOrderGroupByUnitId(int64_t unitId) const {
  const auto it = allOrderGroups.find(unitId);
  return it != allOrderGroups.end() ? it->second : nullptr;
}

HomeMapOrderGroupsComp::GroupRef HomeMapOrderGroupsComp::FileGroup(const WorkerRef& workerUnit,
                                                                   const std::shared_ptr<BaseWorkerOrder>& order) {
  auto group = std::make_shared<UnitOrderGroups>(workerUnit);
  group->AppendOrder(order);
  AppendOrderGroup(group);
  return group;
}
