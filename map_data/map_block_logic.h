#pragma once

// MapBlockLogic: a grid of MapCols x MapRows cells cut into blocks of
// BlockCols x BlockRows cells, and the conversions between cell indexes,
// block columns and rows and block indexes. Divisions truncate toward
// zero; block counts round up, so a partial last block counts.

#include <cstdint>
#include <vector>

class MapBlockLogic {
 public:
  int32_t BlockCols = 1;
  int32_t BlockRows = 1;
  int32_t MapBlockCols = 0;
  int32_t MapBlockRows = 0;
  int32_t MapCols = 0;
  int32_t MapRows = 0;

  MapBlockLogic() = default;
  // Block sizes below 1 are taken as 1.
  MapBlockLogic(int32_t blockCols, int32_t blockRows, int32_t mapCols, int32_t mapRows) {
    SetBlockLogic(blockCols, blockRows, mapCols, mapRows);
  }
  void SetBlockLogic(int32_t blockCols, int32_t blockRows, int32_t mapCols, int32_t mapRows);

  int32_t ToBlock(int32_t blockCol, int32_t blockRow) const { return blockCol + blockRow * MapBlockCols; }
  int32_t BlockCol(int32_t blockIndex) const { return MapBlockCols > 0 ? blockIndex % MapBlockCols : 0; }
  int32_t BlockRow(int32_t blockIndex) const { return MapBlockCols > 0 ? blockIndex / MapBlockCols : 0; }
  int32_t MapColToBlockCol(int32_t mapCol) const { return mapCol / BlockCols; }
  int32_t MapRowToBlockRow(int32_t mapRow) const { return mapRow / BlockRows; }
  int32_t MapPointToBlockCol(int32_t mapPoint) const { return MapCols > 0 ? (mapPoint % MapCols) / BlockCols : 0; }
  int32_t MapPointToBlockRow(int32_t mapPoint) const { return MapCols > 0 ? (mapPoint / MapCols) / BlockRows : 0; }
  int32_t MapPointToBlock(int32_t mapPoint) const {
    return MapPointToBlockCol(mapPoint) + MapBlockCols * MapPointToBlockRow(mapPoint);
  }
  int32_t MapPointToBlock(int32_t mapCol, int32_t mapRow) const {
    return mapCol / BlockCols + MapBlockCols * (mapRow / BlockRows);
  }
  int32_t BlockColToLMapCol(int32_t blockCol) const { return blockCol * BlockCols; }
  int32_t BlockColToRMapCol(int32_t blockCol) const { return BlockCols * (blockCol + 1) - 1; }
  int32_t BlockRowToTMapRow(int32_t blockRow) const { return blockRow * BlockRows; }
  int32_t BlockRowToBMapRow(int32_t blockRow) const { return BlockRows * (blockRow + 1) - 1; }
  int32_t BlockToLTMapPoint(int32_t blockIndex) const {
    return BlockToLTMapPoint(BlockCol(blockIndex), BlockRow(blockIndex));
  }
  int32_t BlockToLTMapPoint(int32_t blockCol, int32_t blockRow) const {
    return BlockCols * blockCol + BlockRows * blockRow * MapCols;
  }
  int32_t BlockToRBMapPoint(int32_t blockIndex) const {
    return BlockToRBMapPoint(BlockCol(blockIndex), BlockRow(blockIndex));
  }
  int32_t BlockToRBMapPoint(int32_t blockCol, int32_t blockRow) const {
    return MapCols * (BlockRows * (blockRow + 1) - 1) + BlockCols * (blockCol + 1) - 1;
  }

  // Appends the block's cells inside the grid, row by row, left to right.
  void GetBlockMapAllMapPoints(int32_t blockIndex, std::vector<int32_t>& mapGrids) const {
    GetBlockMapAllMapPoints(BlockCol(blockIndex), BlockRow(blockIndex), mapGrids);
  }
  void GetBlockMapAllMapPoints(int32_t blockCol, int32_t blockRow, std::vector<int32_t>& mapGrids) const;
  // Appends the in-grid blocks covering the cell rectangle, row by row.
  void GetAllBlocks(int32_t ltMapPoint, int32_t rbMapPoint, std::vector<int32_t>& blockGrids) const;
  void GetAllBlocks(int32_t ltMapCol, int32_t ltMapRow, int32_t rbMapCol, int32_t rbMapRow,
                    std::vector<int32_t>& blockGrids) const;

 private:
  void AppendBlocks(int32_t ltBlockCol, int32_t ltBlockRow, int32_t rbBlockCol, int32_t rbBlockRow,
                    std::vector<int32_t>& blockGrids) const;
};
