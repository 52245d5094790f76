#pragma once

// Logic maps over ASCII grids for the area, fog, blocking and route tests.
//
// Grid characters: '.' free, '#' "BlockLayer" 1 (blocked), 'b' "BlockLayer"
// 2 (not blocked), '1'..'9' free cells of that "AreaLayer" area, 'x' free
// but refused by the route tests' checkNotMove, 'S' and 'T' free cells the
// tests look up as start and target.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "map/base_map.h"
#include "map/explore_comp.h"
#include "map_data/map_basic_data.h"
#include "map_data/testing/basic_block_builder.h"

namespace MapGridTesting {

using Rows = std::vector<std::string>;

inline int32_t GridWord(char c) {
  if (c == '#') return 1;
  if (c == 'b') return 2;
  if (c >= '1' && c <= '9') return (c - '0') << 2;
  return 0;
}

// The grid's basic data through the real decoder; `more` adds events or
// areas. Key "PlayerStage" keeps the area grids.
inline std::shared_ptr<MapBasicData> MakeGrid(const Rows& rows, bool staggered = false,
                                              const std::function<void(MapTesting::BasicBlockBuilder&)>& more = {}) {
  const auto height = static_cast<int32_t>(rows.size());
  const auto width = static_cast<int32_t>(rows.front().size());
  MapTesting::BasicBlockBuilder builder(width, height);
  builder.Staggered(staggered).Layer("BlockLayer", 0, 3).Layer("AreaLayer", 2, 15);
  for (int32_t r = 0; r < height; ++r)
    for (int32_t c = 0; c < width; ++c) builder.Word(c + r * width, GridWord(rows[static_cast<size_t>(r)][static_cast<size_t>(c)]));
  if (more) more(builder);
  return MapBasicData::LoadSync(builder.Build(), "PlayerStage");
}

// The cells of `rows` that hold `c`, in index order.
inline std::vector<int32_t> CellsOf(const Rows& rows, char c) {
  std::vector<int32_t> cells;
  const auto width = static_cast<int32_t>(rows.front().size());
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t col = 0; col < rows[r].size(); ++col)
      if (rows[r][col] == c) cells.push_back(static_cast<int32_t>(col) + static_cast<int32_t>(r) * width);
  return cells;
}

// A logic map with an optional fog component and units on chosen cells.
class GridMap : public BaseMap {
 public:
  explicit GridMap(std::shared_ptr<MapBasicData> basic, bool withFog = false,
                   MapTypeEnum type = MapTypeEnum::PlayerStage) {
    MapType = type;
    SetMapBasicData(std::move(basic));
    InitMap();
    if (withFog) exploreComp = AddComponent<ExploreComp>();
  }

  ExploreComp* GetExploreComp() override { return exploreComp; }
  // Units are never looked into here, so any non-null address stands for one.
  BaseMapUnit* GetUnitByPos(int32_t index) override {
    return unitCells.contains(index) ? reinterpret_cast<BaseMapUnit*>(&unitCells) : nullptr;
  }

  std::set<int32_t> unitCells;
};

}  // namespace MapGridTesting
