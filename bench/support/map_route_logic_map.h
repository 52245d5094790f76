#pragma once

// The map route benchmark's logic map: a plain grid (no fog, no units)
// that carries the route component, over a generated grid's size; the
// blocked cells reach the search through its move check.

#include <memory>
#include <utility>

#include "bench/support/map_route_grids.h"
#include "map/base_map.h"
#include "map_data/map_basic_data.h"
#include "map_data/testing/basic_block_builder.h"

namespace bench {

class MapRouteLogicMap final : public BaseMap {
 public:
  explicit MapRouteLogicMap(const MapRouteGrid& grid) {
    MapType = MapTypeEnum::PlayerStage;
    SetMapBasicData(MapBasicData::LoadSync(MapTesting::BasicBlockBuilder(grid.width, grid.height).Build()));
    InitMap();
  }
  ExploreComp* GetExploreComp() override { return nullptr; }
  BaseMapUnit* GetUnitByPos(int32_t) override { return nullptr; }
};

}  // namespace bench
