#pragma once

// A logic map for tests: a home-kind map with no exploration and no units.

#include "map/base_map.h"

class TestMap : public BaseMap {
 public:
  explicit TestMap(MapTypeEnum type = MapTypeEnum::PlayerHome) { MapType = type; }

  ExploreComp* GetExploreComp() override { return exploreComp; }
  BaseMapUnit* GetUnitByPos(int32_t /*index*/) override { return nullptr; }
};
