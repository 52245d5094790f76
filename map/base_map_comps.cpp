/*
 * Adds the blocking and area components on first request and caches them; after RemoveWhere clears
 * a shortcut, the next request adds anew.
 */
#include "map/area_comp.h"
#include "map/base_map.h"
#include "map/blocking_comp.h"
#include "map/explore_comp.h"

BlockingComp* BaseMap::GetBlockingComp() {
  if (blockingComp == nullptr) blockingComp = AddComponent<BlockingComp>();
  return blockingComp;
}

AreaComp* BaseMap::GetAreaComp() {
  if (areaComp == nullptr) areaComp = AddComponent<AreaComp>();
  return areaComp;
}

// Without an explore component, cells count as explored and unlocked.
bool BaseMap::IsExplore(int32_t index) { return exploreComp == nullptr || exploreComp->IsExplore(index); }

bool BaseMap::IsLock(int32_t index) { return exploreComp != nullptr && exploreComp->IsLock(index); }
