// Placeholder until the blocking, area and exploration components land.

#include "map/base_map.h"

BlockingComp* BaseMap::GetBlockingComp() { return blockingComp; }

AreaComp* BaseMap::GetAreaComp() { return areaComp; }

bool BaseMap::IsExplore(int32_t /*index*/) { return true; }

bool BaseMap::IsLock(int32_t /*index*/) { return false; }
