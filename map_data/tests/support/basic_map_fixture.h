#pragma once

// Small grid models made in code for the grid tests: the basic block goes
// through the real decoder, so every model is one a loader could produce.

#include <memory>
#include <string_view>

#include "map_data/map_basic_data.h"
#include "map_data/testing/basic_block_builder.h"

namespace MapDataTestSupport {

// A width x height map with tiles 1000 x 500 (3.5 x 1.75 view units at
// zoom 1; key "PlayerStage" draws at zoom 10).
inline std::shared_ptr<MapBasicData> MakeBasicMap(int32_t width, int32_t height, bool staggered,
                                                  std::string_view key = {}) {
  return MapBasicData::LoadSync(MapTesting::BasicBlockBuilder(width, height).Staggered(staggered).Build(), key);
}

}  // namespace MapDataTestSupport
