#pragma once

// ViewArea: the rectangle of map cells around the camera's cell that the
// map treats as visible, clamped at the far edges of the map, with the
// view blocks (OneBlockCols x OneBlockRows cells) at its corners. It covers
// columns Col .. Col + Cols and rows Row .. Row + Rows, both ends included.
// ViewVertexArea: a small pooled rectangle given by two corner cells.
//
// Threading: a ViewArea is not safe for concurrent use; even its getters
// write (the last column and row are computed and clamped on first use,
// which can move Col and Row). Each area belongs to one thread at a time;
// hand another thread a copy. The ViewVertexArea pool is safe from any
// thread.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/placement.h"
#include "platform/engine/routine.h"

class MapBasicData;

class ViewArea {
 public:
  using Vector2Int = Platform::Engine::Vector2Int;

  // The view block size in cells; the map start-up sets both.
  static inline int32_t OneBlockCols = 25;
  static inline int32_t OneBlockRows = 25;

  int32_t Col = 0, Row = 0;
  int32_t Cols = 0, Rows = 0;
  int32_t LTBlockCol = 0, LTBlockRow = 0, LTBlockIndex = 0;
  int32_t LTBlockMapCol = 0, LTBlockMapRow = 0;
  int32_t RBBlockCol = 0, RBBlockRow = 0, RBBlockIndex = 0;
  int32_t RBBlockMapCol = 0, RBBlockMapRow = 0;
  int32_t MapMaxCols = 0, MapMaxRows = 0;
  int32_t MapBlockCols = 0, MapBlockRows = 0;
  // Cached last column and row; 0 means not computed yet.
  int32_t _endCol = 0, _endRow = 0;
  Vector2Int _leftTop, _rightBottom;
  bool IsActive = false;

  static std::shared_ptr<ViewArea> CreateArea(int32_t mCol, int32_t mRow, int32_t cols,
                                              int32_t rows, int32_t maxCols, int32_t maxRows);
  // An area of the given extent centred on (mCol, mRow), started at 0 at
  // the least and kept on the map at the far edges.
  void SetAreaByMid(int32_t mCol, int32_t mRow, int32_t cols, int32_t rows, int32_t maxCols,
                    int32_t maxRows);
  // An area of the given extent from the left-top cell (sCol, sRow).
  void SetAreaByVex(int32_t sCol, int32_t sRow, int32_t cols, int32_t rows, int32_t maxCols,
                    int32_t maxRows);
  // Sets the rectangle on the map size already held.
  void Set(int32_t col, int32_t row, int32_t cols, int32_t rows);
  void Copy(const ViewArea& area);
  void Reset();
  void SetNoActive() noexcept { IsActive = false; }

  int32_t EndCol();
  int32_t EndRow();
  bool IsValid() { return EndCol() >= 1 && EndRow() >= 1; }
  int32_t CenterCol() const noexcept { return Col + Cols / 2; }
  int32_t CenterRow() const noexcept { return Row + Rows / 2; }
  bool SameCenterPoint(int32_t col, int32_t row) const noexcept {
    return col == CenterCol() && row == CenterRow();
  }
  bool SameViewSize(int32_t viewCols, int32_t viewRows) const noexcept {
    return Cols == viewCols && Rows == viewRows;
  }
  bool IsSameSize(const ViewArea& other) const noexcept {
    return SameViewSize(other.Cols, other.Rows);
  }
  bool Equals(const ViewArea& area) const noexcept {
    return Col == area.Col && Row == area.Row && Cols == area.Cols && Rows == area.Rows;
  }
  int32_t TotalGridCount();
  Vector2Int LeftTop();
  Vector2Int RightBottom();
  // True iff both areas are valid and overlap; areas that only share an
  // edge cell column or row do not.
  bool IsCross(ViewArea& area);
  bool IsInside(int32_t col, int32_t row);
  // Valid, and the cell of index `index` on the map inside.
  bool IsInside(int32_t index);
  // True iff the cell lies in the inner window a smaller view size of
  // sizeCol x sizeRow would show around this area's centre.
  bool IsInside(int32_t col, int32_t row, int32_t sizeCol, int32_t sizeRow);
  // Valid, and some cell of the sizeCol x sizeRow rectangle whose
  // left-top cell is (col, row) inside.
  bool IsInsideRect(int32_t col, int32_t row, int32_t sizeCol, int32_t sizeRow);
  bool IsInBlockArea(int32_t blockCol, int32_t blockRow) const noexcept {
    return LTBlockCol <= blockCol && blockCol <= RBBlockCol && LTBlockRow <= blockRow &&
           blockRow <= RBBlockRow;
  }
  bool IsInBlockArea(int32_t blockIndex) const noexcept {
    return IsInBlockArea(ToBlockCol(blockIndex), ToBlockRow(blockIndex));
  }
  bool IsInBlockAreaByMapGrid(int32_t mapCol, int32_t mapRow) const noexcept {
    return LTBlockMapCol <= mapCol && mapCol <= RBBlockMapCol && LTBlockMapRow <= mapRow &&
           mapRow <= RBBlockMapRow;
  }
  int32_t ToBlockIndex(int32_t blockCol, int32_t blockRow) const noexcept {
    return blockCol + blockRow * MapBlockCols;
  }
  int32_t ToBlockIndexByMapGrid(int32_t mapCol, int32_t mapRow) const noexcept;
  int32_t ToBlockCol(int32_t blockIndex) const noexcept {
    return MapBlockCols != 0 ? blockIndex % MapBlockCols : 0;
  }
  int32_t ToBlockRow(int32_t blockIndex) const noexcept {
    return MapBlockCols != 0 ? blockIndex / MapBlockCols : 0;
  }
  std::string ToString();

  // A frame-stepped routine appending to `grids` the map indexes of this
  // area's cells that `viewArea` does not hold (all of them when neither
  // is valid; none when only `viewArea` is), row by row; it gives the
  // frame back after every 4001 cells visited.
  // REQUIRES: this area, `mapBasicData`, `viewArea` and `grids` outlive the
  // routine and are left alone while it runs.
  Platform::Engine::Routine OutsideAreaGrids(const MapBasicData& mapBasicData, ViewArea& viewArea,
                                             std::vector<int32_t>& grids);

 private:
  void SetMapSize(int32_t maxCols, int32_t maxRows);
};

class ViewVertexArea {
 public:
  int32_t ltCol = -1, ltRow = -1, rbCol = -1, rbRow = -1;
  std::shared_ptr<const MapBasicData> basicData;

  // A spare area from the pool (or a new one), all corners -1, bound to
  // `basicData`.
  static std::shared_ptr<ViewVertexArea> Get(std::shared_ptr<const MapBasicData> basicData);
  // Resets `area` and gives it back; null is ignored.
  static void Put(std::shared_ptr<ViewVertexArea> area);

  void Reset() noexcept;
  bool IsValid() const noexcept { return ltCol >= 0 && ltRow >= 0 && rbCol >= 0 && rbRow >= 0; }
  void Set(int32_t ltCol, int32_t ltRow, int32_t rbCol, int32_t rbRow) noexcept;
  void SetByCenter(int32_t centerCol, int32_t centerRow, int32_t hCols, int32_t hRows) noexcept {
    Set(centerCol - hCols, centerRow - hRows, centerCol + hCols, centerRow + hRows);
  }
  // Corners from two cell indexes of the bound map; nothing without one.
  void Set(int32_t ltPoint, int32_t rbPoint);
  bool IsInside(int32_t col, int32_t row) const noexcept {
    return ltCol <= col && col <= rbCol && ltRow <= row && row <= rbRow;
  }
  bool IsInside(int32_t point) const;
  // True iff the rectangle overlaps this one (touching corners do).
  bool IsInside(int32_t ltCol, int32_t ltRow, int32_t rbCol, int32_t rbRow) const noexcept;

 private:
  static std::mutex& PoolLock();
  static std::deque<std::shared_ptr<ViewVertexArea>>& pool();
};
