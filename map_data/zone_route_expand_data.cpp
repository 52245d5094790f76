/*
 * Converts between map cells, search block indices and block columns and rows. These conversions
 * rest on a block column count derived from the map width on first use and cached; without basic
 * data it is 0 and blocks count as one single row.
 */
#include "map_data/zone_route_expand_data.h"

#include "map_data/map_basic_data.h"

int32_t ZoneRouteExpandData::MaxSearchBlockCols() const {
  int32_t cols = maxSearchBlockCols.load(std::memory_order_relaxed);
  // 0 means not computed yet, and it is not stored when basic data is missing, so a later call
  // tries again.
  if (cols != 0) return cols;
  const std::shared_ptr<MapBasicData> basic = GetBasicData();
  if (basic == nullptr) return 0;
  cols = BigSearchBlock::SearchBlockCols(basic->MaxCols());
  // Relaxed order is enough: threads racing here store the same value, and no other data depends
  // on it.
  maxSearchBlockCols.store(cols, std::memory_order_relaxed);
  return cols;
}

// A map narrower than one block has a single block column.
int32_t ZoneRouteExpandData::ColForSearchBlock(int32_t blockIndex) const {
  const int32_t cols = MaxSearchBlockCols();
  // With 5 columns, block 17 lies in column 2 and row 3.
  return cols > 0 ? blockIndex % cols : blockIndex;
}

int32_t ZoneRouteExpandData::RowForSearchBlock(int32_t blockIndex) const {
  const int32_t cols = MaxSearchBlockCols();
  return cols > 0 ? blockIndex / cols : 0;
}

int32_t ZoneRouteExpandData::ExistingBlockIndex(int32_t mapCol, int32_t mapRow) const {
  const int32_t k = BigSearchBlock::BlockIndexAt(mapCol, mapRow, MaxSearchBlockCols());
  return allBigSearchBlock.Contains(k) ? k : -1;
}

std::optional<std::vector<int32_t>> ZoneRouteExpandData::GetAllInSearchBlocks(int32_t mapCol, int32_t mapRow) const {
  const std::shared_ptr<MapBasicData> basic = GetBasicData();
  const bool staggered = basic != nullptr && basic->UseStaggered();
  return BigSearchBlock::AllInSearchBlocks(allBigSearchBlock, MaxSearchBlockCols(), mapCol, mapRow, staggered);
}

std::optional<std::vector<int32_t>> ZoneRouteExpandData::GetAllInSearchBlocks(int32_t mapGridIndex) const {
  const std::shared_ptr<MapBasicData> basic = GetBasicData();
  if (basic == nullptr) return std::nullopt;
  return GetAllInSearchBlocks(basic->Col(mapGridIndex), basic->Row(mapGridIndex));
}
