#pragma once

// BigSearchBlock: a search block, a coarse tile of the grid that long
// route plans step across. Blocks sit every StepLength cells; their shape
// (the same for every block, by the parity of the base column on a
// staggered grid) reaches 14 columns to either side, so neighbouring
// blocks overlap and a cell may lie in several.
//
// Threading: the shape lists are built once per process, on first use or
// by SetBlockArea, and shared read-only afterwards.

#include <cstdint>
#include <optional>
#include <vector>

#include "map_data/map_ordered_map.h"
#include "platform/engine/placement.h"

class MapBasicData;
class MapByteReader;

class BigSearchBlock {
 public:
  using GridList = std::vector<Platform::Engine::Vector2Int>;

  static constexpr int32_t OuterSize = 7;
  static constexpr int32_t StepLength = 15;
  static constexpr int32_t LimitManhattanLength = 9;
  static constexpr int32_t DoubleStepLength = 30;

  int32_t basePointCol = 0;
  int32_t basePointRow = 0;

  // Builds the shared shape lists; later calls do nothing.
  static void SetBlockArea();
  // The shape offsets from the base cell; cells repeat, only membership
  // counts.
  static const GridList& BlockArea_6_Even();
  static const GridList& BlockArea_6_Odd();
  static const GridList& BlockArea_4();

  // True when (col, row) lies in the block's shape: the plain shape on a
  // plain grid, else the shape for the parity of the base column.
  static bool IsInSearchBlock(const BigSearchBlock& block, int32_t col, int32_t row, bool mapUseStraggered);
  int32_t GetManhattonLength(int32_t col, int32_t row) const noexcept;
  int32_t ToMapIndex(const MapBasicData& basicData) const noexcept;
  BigSearchBlock Clone() const { return *this; }
  void Decode(MapByteReader& reader);
  // A count and that many (key, record) entries; a repeated key is a
  // MapDataError.
  static void DecodeAll(MapByteReader& reader, MapOrderedMap<int32_t, BigSearchBlock>& blocks);

  // Blocks per row of blocks for a map `mapCols` wide (truncated).
  static int32_t SearchBlockCols(int32_t mapCols) noexcept { return mapCols / StepLength; }
  // The index of the block laid over a cell: mapCol / s + blockCols x
  // (mapRow / s), whether or not such a block exists.
  static int32_t BlockIndexAt(int32_t mapCol, int32_t mapRow, int32_t blockCols) noexcept {
    return mapCol / StepLength + blockCols * (mapRow / StepLength);
  }
  // The blocks holding the cell: its own block first when that holds it,
  // then each existing block of the radius-1 disk around it on the block
  // grid that holds it. Null when the cell's own block does not exist.
  static std::optional<std::vector<int32_t>> AllInSearchBlocks(const MapOrderedMap<int32_t, BigSearchBlock>& blocks,
                                                               int32_t blockCols, int32_t mapCol, int32_t mapRow,
                                                               bool mapUseStraggered);
};
