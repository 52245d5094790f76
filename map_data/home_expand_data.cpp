/*
 * Decodes the terrain cells and the unlock areas of a home map and answers which area holds a
 * cell. The bounds of each area are worked out while decoding, not read from the block.
 */
#include "map_data/home_expand_data.h"

#include <algorithm>
#include <climits>

#include "map_data/map_byte_reader.h"

void HomeExpandData::Load(std::vector<uint8_t> bytes, LoadCallback callback) {
  LoadBlock<HomeExpandData>("HomeExpandData::Load", std::move(bytes), std::move(callback));
}

std::shared_ptr<HomeExpandData> HomeExpandData::LoadSync(std::span<const uint8_t> bytes) {
  return DecodeBlock<HomeExpandData>(bytes);
}

void HomeExpandData::Decode(MapByteReader& reader) {
  const int32_t terrainCount = reader.ReadCount(8);
  for (int32_t i = 0; i < terrainCount; ++i) {
    const int32_t type = reader.ReadI32();
    MapCellSet cells;
    cells.Decode(reader);
    allTerrains.AddUnique(type, std::move(cells), "terrain type");
  }
  const int32_t areaCount = reader.ReadCount(8);
  for (int32_t i = 0; i < areaCount; ++i) {
    const int32_t areaId = reader.ReadI32();
    MapCellSet cells;
    cells.Decode(reader);
    // These are the lowest and highest cell index: cells 205, 113 and 310 give 113 and 310. An
    // empty area keeps INT32_MAX and INT32_MIN, so lt > rb marks it.
    int32_t lt = INT32_MAX;
    int32_t rb = INT32_MIN;
    for (int32_t cell : cells) {
      lt = std::min(lt, cell);
      rb = std::max(rb, cell);
    }
    // Comes after the loop because it moves the cells away.
    allDeblockCells.AddUnique(areaId, std::move(cells), "unlock area");
    allDeblockLTPoint.TryAdd(areaId, lt);
    allDeblockRBPoint.TryAdd(areaId, rb);
  }
}

bool HomeExpandData::IsInDeblockArea(int32_t blockId, int32_t point) const {
  const MapCellSet* cells = allDeblockCells.Find(blockId);
  return cells != nullptr && cells->Contains(point);
}

int32_t HomeExpandData::GetDelockByMapPoint(int32_t mapPoint) const {
  // If areas share a cell, the first in table order wins.
  for (const auto& [id, cells] : allDeblockCells) {
    if (cells.Contains(mapPoint)) return id;
  }
  return -1;
}

void HomeExpandData::ForeachTerrains(int32_t terrainType, const std::function<bool(int32_t cell)>& function) const {
  const MapCellSet* cells = allTerrains.Find(terrainType);
  if (cells == nullptr || !function) return;
  for (int32_t cell : *cells) {
    // The callback returns true to end the walk early.
    if (function(cell)) return;
  }
}
