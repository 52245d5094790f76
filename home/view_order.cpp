/*
 * Creates a ViewOrder for the component's own playerHome and files it through FileGroup.
 */
#include "home/view_order.h"

#include <memory>

#include "home/home_map_order_groups_comp.h"

HomeMapOrderGroupsComp::GroupRef HomeMapOrderGroupsComp::AppendViewOrder(
    const WorkerRef& workerUnit, int32_t configId) {
  return FileGroup(workerUnit, std::make_shared<ViewOrder>(playerHome, configId));
}
