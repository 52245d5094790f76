/*
 * Lays a grid of cells out in blocks, then lists the cells of a block or the blocks under a cell
 * rectangle. SetBlockLogic sets the sizes that the queries divide and multiply by; both
 * GetAllBlocks forms reduce their corners to block columns and rows and leave the walk to
 * AppendBlocks. Results are appended, so the vector keeps what it held.
 */
#include "map_data/map_block_logic.h"

#include <algorithm>

void MapBlockLogic::SetBlockLogic(int32_t blockCols, int32_t blockRows, int32_t mapCols, int32_t mapRows) {
  // At least 1, since both sizes are divisors below and in the cell-to-block conversions.
  BlockCols = std::max(blockCols, 1);
  BlockRows = std::max(blockRows, 1);
  MapCols = mapCols;
  MapRows = mapRows;
  // 10 columns in blocks of 4 give 2 whole blocks plus 1 for the remainder, so 3.
  MapBlockCols = mapCols / BlockCols + (mapCols % BlockCols > 0 ? 1 : 0);
  MapBlockRows = mapRows / BlockRows + (mapRows % BlockRows > 0 ? 1 : 0);
}

void MapBlockLogic::GetBlockMapAllMapPoints(int32_t blockCol, int32_t blockRow, std::vector<int32_t>& mapGrids) const {
  // Clamping the walk to the grid skips exactly the cells outside it.
  const int32_t rowEnd = std::min(BlockRowToBMapRow(blockRow), MapRows - 1);
  const int32_t colEnd = std::min(BlockColToRMapCol(blockCol), MapCols - 1);
  for (int32_t row = std::max(BlockRowToTMapRow(blockRow), 0); row <= rowEnd; ++row) {
    for (int32_t col = std::max(BlockColToLMapCol(blockCol), 0); col <= colEnd; ++col) {
      mapGrids.push_back(col + row * MapCols);
    }
  }
}

void MapBlockLogic::GetAllBlocks(int32_t ltMapPoint, int32_t rbMapPoint, std::vector<int32_t>& blockGrids) const {
  const int32_t lt = MapPointToBlock(ltMapPoint);
  const int32_t rb = MapPointToBlock(rbMapPoint);
  AppendBlocks(BlockCol(lt), BlockRow(lt), BlockCol(rb), BlockRow(rb), blockGrids);
}

void MapBlockLogic::GetAllBlocks(int32_t ltMapCol, int32_t ltMapRow, int32_t rbMapCol, int32_t rbMapRow,
                                 std::vector<int32_t>& blockGrids) const {
  AppendBlocks(ltMapCol / BlockCols, ltMapRow / BlockRows, rbMapCol / BlockCols, rbMapRow / BlockRows, blockGrids);
}

void MapBlockLogic::AppendBlocks(int32_t ltBlockCol, int32_t ltBlockRow, int32_t rbBlockCol, int32_t rbBlockRow,
                                 std::vector<int32_t>& blockGrids) const {
  // A bottom-right corner above or left of the top-left one leaves a loop empty.
  const int32_t rowEnd = std::min(rbBlockRow, MapBlockRows - 1);
  const int32_t colEnd = std::min(rbBlockCol, MapBlockCols - 1);
  for (int32_t br = std::max(ltBlockRow, 0); br <= rowEnd; ++br) {
    for (int32_t bc = std::max(ltBlockCol, 0); bc <= colEnd; ++bc) {
      blockGrids.push_back(bc + br * MapBlockCols);
    }
  }
}
