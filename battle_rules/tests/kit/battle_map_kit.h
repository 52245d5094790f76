#pragma once

// Battle maps for tests: fixture files from testdata/battle/maps (written
// by testdata/gen/battle_map.py) and plain grids built in memory.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "battle_rules/maps/battle_map_data.h"
#include "tolvane_paths.h"

namespace HalvoMapBattle::testkit {

inline std::filesystem::path MapFixture(const std::string& name) {
  return std::filesystem::path(TOLVANE_TESTDATA) / "battle" / "maps" / name;
}

inline std::vector<uint8_t> ReadMapFixture(const std::string& name) {
  std::ifstream in(MapFixture(name), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A width x height map with only the block layer, every cell open.
inline CommonLang::Ref<BattleMapData> GridMap(int32_t width, int32_t height, int32_t tiledWidth = 1000,
                                              int32_t tiledHeight = 500) {
  auto map = CommonLang::New<BattleMapData>();
  map->mapValue.width = width;
  map->mapValue.height = height;
  map->mapValue.tiledWidth = tiledWidth;
  map->mapValue.tiledHeight = tiledHeight;
  map->allMapCells = CommonLang::New<AllMapCells>();
  auto block = CommonLang::New<TiledMapLayerData>();
  block->name = std::string(BattleMapData::BlockLayer);
  block->referNum = 1;
  map->allMapCells->allLayers.Put(std::string(BattleMapData::BlockLayer), block);
  map->allMapCells->allValues.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  map->InitView();
  return map;
}

}  // namespace HalvoMapBattle::testkit
