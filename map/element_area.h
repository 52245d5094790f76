#pragma once

// ElementArea: the rectangle of cells a map element covers (a building
// footprint, an item), given by its left-top cell (the pivot), its
// right-bottom cell and its size in columns and rows. Every setter except
// SetSize keeps right-bottom = pivot + size - 1.
//
// The area shares the grid it belongs to; it never writes the grid.

#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/engine/placement.h"

class MapBasicData;

class ElementArea {
 public:
  using Vector2Int = Platform::Engine::Vector2Int;

  static constexpr Vector2Int InValidPoint{-1, -1};
  // Side of the square window of GetOutSizeGrids.
  static constexpr int32_t MAX_CELL_COUNT = 15;

  explicit ElementArea(std::shared_ptr<MapBasicData> basicData) noexcept : basicData(std::move(basicData)) {}

  // True iff the area has a grid and both sizes are at least 1.
  bool IsValid() const noexcept { return basicData != nullptr && size.x >= 1 && size.y >= 1; }
  const std::shared_ptr<MapBasicData>& BasicData() const noexcept { return basicData; }

  int32_t PivotCol() const noexcept { return point_pivot.x; }
  int32_t PivotRow() const noexcept { return point_pivot.y; }
  int32_t LTCol() const noexcept { return point_pivot.x; }
  int32_t LTRow() const noexcept { return point_pivot.y; }
  int32_t RTCol() const noexcept { return point_pivot.x + size.x - 1; }
  int32_t RTRow() const noexcept { return point_pivot.y; }
  int32_t LBCol() const noexcept { return point_pivot.x; }
  int32_t LBRow() const noexcept { return point_pivot.y + size.y - 1; }
  int32_t RBCol() const noexcept { return point_rb.x; }
  int32_t RBRow() const noexcept { return point_rb.y; }
  int32_t SizeCols() const noexcept { return size.x; }
  int32_t SizeRows() const noexcept { return size.y; }

  // Cell indexes of the pivot and of the right-bottom cell; -1 while the
  // area is not valid.
  int32_t PivotGridIndex() const noexcept;
  int32_t LTGridIndex() const noexcept { return PivotGridIndex(); }
  int32_t RBGridIndex() const noexcept;

  // Sets the size only; the right-bottom cell stays where it is.
  void SetSize(int32_t cols, int32_t rows) noexcept { size = {cols, rows}; }
  void SetAreaByPivot(int32_t pivotCol, int32_t pivotRow, int32_t cols, int32_t rows) noexcept;
  void SetAreaByRB(int32_t rbCol, int32_t rbRow, int32_t cols, int32_t rows) noexcept;
  // Moves the pivot to (col, row), keeping the size.
  void ChangePosByPivot(int32_t col, int32_t row) noexcept;
  // Moves the right-bottom cell to (rbCol, rbRow), keeping the size.
  void SetPosByRB(int32_t rbCol, int32_t rbRow) noexcept { ChangePosByRB(rbCol, rbRow); }
  // The same; returns false iff the right-bottom cell was there already.
  bool ChangePosByRB(int32_t rbCol, int32_t rbRow) noexcept;

  bool EqualsPivot(int32_t col, int32_t row) const noexcept { return point_pivot == Vector2Int{col, row}; }
  // True iff (col, row) lies between the pivot and the right-bottom cell.
  bool IsInArea(int32_t col, int32_t row) const noexcept {
    return point_pivot.x <= col && col <= point_rb.x && point_pivot.y <= row && row <= point_rb.y;
  }
  // True iff both areas are valid and their rectangles (pivot and size)
  // overlap.
  bool IsInArea(const ElementArea& other) const noexcept;

  // Calls `func(col, row)` from the pivot to the right-bottom cell, rows
  // outer (top to bottom), columns inner (left to right); a `func` that
  // returns bool stops the walk at its first true.
  template <class Func>
  void ForEach(Func&& func) const {
    for (int32_t row = point_pivot.y; row <= point_rb.y; ++row) {
      for (int32_t col = point_pivot.x; col <= point_rb.x; ++col) {
        if constexpr (std::is_same_v<std::invoke_result_t<Func&, int32_t, int32_t>, bool>) {
          if (func(col, row)) return;
        } else {
          func(col, row);
        }
      }
    }
  }

  // The cells of the 15 x 15 window centred on the area that lie outside
  // it, in row order; nothing while the area is not valid. Window cells
  // beyond the map edge are left out (they would otherwise name cells of
  // another row or none).
  std::optional<std::vector<int32_t>> GetOutSizeGrids() const;

 private:
  Vector2Int point_pivot = InValidPoint;
  Vector2Int point_rb = InValidPoint;
  Vector2Int size{1, 1};
  std::shared_ptr<MapBasicData> basicData;
};
