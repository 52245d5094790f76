/*
 * Computes a footprint's corners, overlap and surrounding cells. The setters are plain arithmetic
 * and never clamp to the map, so a rectangle may hang over its edge; the grid is consulted behind
 * an IsValid check.
 */
#include "map/element_area.h"

#include "map_data/map_basic_data.h"

int32_t ElementArea::PivotGridIndex() const noexcept {
  return IsValid() ? basicData->ToIndex(point_pivot.x, point_pivot.y) : -1;
}

int32_t ElementArea::RBGridIndex() const noexcept {
  return IsValid() ? basicData->ToIndex(point_rb.x, point_rb.y) : -1;
}

void ElementArea::SetAreaByPivot(int32_t pivotCol, int32_t pivotRow, int32_t cols, int32_t rows) noexcept {
  // Must come first: ChangePosByPivot derives the right-bottom cell from the size.
  size = {cols, rows};
  ChangePosByPivot(pivotCol, pivotRow);
}

void ElementArea::SetAreaByRB(int32_t rbCol, int32_t rbRow, int32_t cols, int32_t rows) noexcept {
  size = {cols, rows};
  point_rb = {rbCol, rbRow};
  // Both corners are inside the area, hence the + 1: right-bottom (7, 5) with 3 columns and 2 rows
  // gives pivot (5, 4).
  point_pivot = {rbCol - cols + 1, rbRow - rows + 1};
}

void ElementArea::ChangePosByPivot(int32_t col, int32_t row) noexcept {
  point_pivot = {col, row};
  point_rb = {col + size.x - 1, row + size.y - 1};
}

bool ElementArea::ChangePosByRB(int32_t rbCol, int32_t rbRow) noexcept {
  if (point_rb == Vector2Int{rbCol, rbRow}) return false;
  point_rb = {rbCol, rbRow};
  point_pivot = {rbCol - size.x + 1, rbRow - size.y + 1};
  return true;
}

bool ElementArea::IsInArea(const ElementArea& other) const noexcept {
  if (!IsValid() || !other.IsValid()) return false;
  // Strict comparisons, so touching is not overlapping: columns 2 to 4 and a neighbour starting at
  // 5 fail on 5 < 2 + 3.
  return point_pivot.x < other.point_pivot.x + other.size.x && other.point_pivot.x < point_pivot.x + size.x &&
         point_pivot.y < other.point_pivot.y + other.size.y && other.point_pivot.y < point_pivot.y + size.y;
}

std::optional<std::vector<int32_t>> ElementArea::GetOutSizeGrids() const {
  if (!IsValid()) return std::nullopt;
  // Integer division truncates toward zero, as the window rule wants.
  const int32_t top = point_pivot.y - (MAX_CELL_COUNT - size.y) / 2;
  // For 2 columns the margin is 13 / 2 = 6, so the window runs from pivot - 6 to pivot + 8, one
  // column more on the right.
  const int32_t left = point_pivot.x - (MAX_CELL_COUNT - size.x) / 2;
  std::vector<int32_t> list;
  list.reserve(MAX_CELL_COUNT * MAX_CELL_COUNT);
  for (int32_t row = top; row < top + MAX_CELL_COUNT; ++row) {
    for (int32_t col = left; col < left + MAX_CELL_COUNT; ++col) {
      if (IsInArea(col, row) || !basicData->IsInMap(col, row)) continue;
      list.push_back(basicData->ToIndex(col, row));
    }
  }
  return list;
}
