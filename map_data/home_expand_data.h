#pragma once

// HomeExpandData: the home settlement map's expand block: the cells of
// each terrain type and of each unlock area, with each unlock area's
// smallest and largest cell index.
//
// Threading: decoded on a worker, read-only afterwards.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "map_data/map_base_expand_data.h"
#include "map_data/map_cell_set.h"
#include "map_data/map_ordered_map.h"

class HomeExpandData : public MapBaseExpandData {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<HomeExpandData> data)>;

  // Terrain type -> cells, in file order.
  MapOrderedMap<int32_t, MapCellSet> allTerrains;
  // Unlock-area id -> cells, in file order.
  MapOrderedMap<int32_t, MapCellSet> allDeblockCells;
  // Unlock-area id -> smallest and largest cell index (INT32_MAX and
  // INT32_MIN for an empty area).
  MapOrderedMap<int32_t, int32_t> allDeblockLTPoint;
  MapOrderedMap<int32_t, int32_t> allDeblockRBPoint;

  // Decodes on a worker and calls back there once: the data, or null
  // after logging the failure.
  static void Load(std::vector<uint8_t> bytes, LoadCallback callback);
  // Decodes on the calling thread; throws MapDataError.
  static std::shared_ptr<HomeExpandData> LoadSync(std::span<const uint8_t> bytes);
  // Terrains, then unlock areas. Throws MapDataError on a truncated block
  // or a repeated terrain type or area id.
  void Decode(MapByteReader& reader) override;

  bool IsInDeblockArea(int32_t blockId, int32_t point) const;
  // The first unlock area, in file order, holding the cell; -1 for none.
  int32_t GetDelockByMapPoint(int32_t mapPoint) const;
  // Calls function(cell) for the terrain's cells in file order until it
  // returns true; nothing for an absent type.
  void ForeachTerrains(int32_t terrainType, const std::function<bool(int32_t cell)>& function) const;
};
