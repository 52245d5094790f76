#pragma once

// ZoneRouteExpandData: what the stage and world expand data share for
// zone routing: zones, the routes leaving each door and the search
// blocks, with the search-block grid helpers.
//
// Threading: read-only once loaded, but for the block-grid width, filled
// on first use (two readers filling it at once store the same value).

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "map_data/big_search_block.h"
#include "map_data/map_base_expand_data.h"
#include "map_data/map_ordered_map.h"
#include "map_data/route.h"
#include "map_data/zone_connect.h"

class ZoneRouteExpandData : public MapBaseExpandData {
 public:
  using RouteList = Route::RouteList;

  // Block key -> search block.
  MapOrderedMap<int32_t, BigSearchBlock> allBigSearchBlock;
  // Zone id -> zone, in file order.
  MapOrderedMap<int32_t, ZoneConnect> allZoneConnect;
  // Door cell -> the routes leaving it, in file order.
  MapOrderedMap<int32_t, RouteList> allMapRoutes;

  // Map columns / BigSearchBlock::StepLength, truncated; kept once
  // non-zero. 0 while no basic data is linked.
  int32_t MaxSearchBlockCols() const;
  int32_t ColForSearchBlock(int32_t blockIndex) const;
  int32_t RowForSearchBlock(int32_t blockIndex) const;
  int32_t SearchBlockIndex(int32_t blockCol, int32_t blockRow) const {
    return blockCol + blockRow * MaxSearchBlockCols();
  }
  // The search blocks holding the cell (see BigSearchBlock::
  // AllInSearchBlocks); null when the cell's own block is absent.
  std::optional<std::vector<int32_t>> GetAllInSearchBlocks(int32_t mapCol, int32_t mapRow) const;
  std::optional<std::vector<int32_t>> GetAllInSearchBlocks(int32_t mapGridIndex) const;
  // The routes leaving door cell `point`, or null.
  const RouteList* GetRoutesByPoint(int32_t point) const { return allMapRoutes.Find(point); }

 protected:
  // The block laid over the cell when it exists, else -1.
  int32_t ExistingBlockIndex(int32_t mapCol, int32_t mapRow) const;

 private:
  mutable std::atomic<int32_t> maxSearchBlockCols{0};
};
