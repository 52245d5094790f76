/*
 * Turns a move of the view rectangle into per-cell leave and enter calls, skipping cells that both
 * areas share. The calls for leaving cells all come before the first one for an entering cell.
 */
#include "map_view/i_map_suface_layer_tasks.h"

#include <algorithm>

#include "map_data/view_area.h"

void IMapSufaceLayerTasks::TaskDiffViewAreas(ViewArea& mArea, ViewArea& tempArea) {
  if (!mArea.IsValid() || !mArea.IsCross(tempArea)) {
    TaskOuterViewCells(mArea.Col, mArea.Row, mArea.EndCol() + 1, mArea.EndRow() + 1);
    TaskEnterViewCells(tempArea.Col, tempArea.Row, tempArea.EndCol() + 1, tempArea.EndRow() + 1);
    return;
  }
  // The overlap, with inclusive ends. For old columns 0 to 4 and new columns 2 to 6, sc is 2 and
  // ec is 4, so columns 0 and 1 leave and 5 and 6 enter.
  const int32_t sc = std::max(mArea.Col, tempArea.Col);
  const int32_t sr = std::max(mArea.Row, tempArea.Row);
  const int32_t ec = std::min(mArea.EndCol(), tempArea.EndCol());
  const int32_t er = std::min(mArea.EndRow(), tempArea.EndRow());
  // Inside the overlap's rows only the two side strips are outside it.
  const auto outside = [&](ViewArea& area, auto&& visit) {
    const int32_t endCol = area.EndCol();
    const int32_t endRow = area.EndRow();
    for (int32_t row = area.Row; row <= endRow; ++row) {
      if (row < sr || row > er) {
        for (int32_t col = area.Col; col <= endCol; ++col) visit(col, row);
        continue;
      }
      for (int32_t col = area.Col; col <= endCol && col < sc; ++col) visit(col, row);
      // Starts no further left than the area itself, whose first column may already lie past the
      // overlap.
      for (int32_t col = std::max(area.Col, ec + 1); col <= endCol; ++col) visit(col, row);
    }
  };
  outside(mArea, [this](int32_t col, int32_t row) { TaskOuterViewCell(col, row); });
  outside(tempArea, [this](int32_t col, int32_t row) { TaskEnterViewCell(col, row); });
}
