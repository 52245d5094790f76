/*
 * Works out which map cells and view blocks a camera rectangle covers, and keeps a locked pool of
 * corner rectangles for reuse. The setters that take a map size store it first and then go through
 * Set, which clamps the far ends and derives the block fields. Queries get the ends from EndCol
 * and EndRow, which fill a cached 0 and may shift Col or Row while doing so; several queries call
 * IsValid first to settle that. ViewVertexArea is separate: Get binds a pooled rectangle to a map,
 * and Put clears and returns it.
 */
#include "map_data/view_area.h"

#include <algorithm>
#include <cstdlib>

#include "map_data/map_basic_data.h"

namespace {

int32_t ViewAreaBlockCols() noexcept {
  return std::max(ViewArea::OneBlockCols, 1);
}
int32_t ViewAreaBlockRows() noexcept {
  return std::max(ViewArea::OneBlockRows, 1);
}

// Rounds up so that a partly filled last block counts: with blocks of 25, 100 cells give 4 and 101
// give 5.
int32_t ViewAreaRoundUp(int32_t cells, int32_t block) noexcept {
  return cells / block + (cells % block > 0 ? 1 : 0);
}

constexpr int32_t kViewAreaCellsPerFrame = 4001;

// start + extent, kept below mapMax by moving `start` back.
int32_t ViewAreaClampEnd(int32_t& start, int32_t extent, int32_t mapMax) noexcept {
  // The extent is kept and the start gives way: start 90 with extent 20 on a map of 100 ends at 99
  // and starts at 79. Since `start` is a reference, the caller's Col or Row moves too.
  int32_t end = start + extent;
  if (end >= mapMax) {
    end = mapMax - 1;
    start = end - extent;
  }
  return end;
}

}  // namespace

// ---- ViewArea ----

std::shared_ptr<ViewArea> ViewArea::CreateArea(int32_t mCol, int32_t mRow, int32_t cols,
                                               int32_t rows, int32_t maxCols, int32_t maxRows) {
  auto area = std::make_shared<ViewArea>();
  area->SetAreaByMid(mCol, mRow, cols, rows, maxCols, maxRows);
  return area;
}

void ViewArea::SetMapSize(int32_t maxCols, int32_t maxRows) {
  MapMaxCols = maxCols;
  MapMaxRows = maxRows;
  MapBlockCols = ViewAreaRoundUp(maxCols, ViewAreaBlockCols());
  MapBlockRows = ViewAreaRoundUp(maxRows, ViewAreaBlockRows());
}

void ViewArea::SetAreaByMid(int32_t mCol, int32_t mRow, int32_t cols, int32_t rows, int32_t maxCols,
                            int32_t maxRows) {
  SetMapSize(maxCols, maxRows);
  // The near side is held at 0 without shortening the view: mid 5 with 20 columns gives 0 to 20,
  // while mid 50 gives 40 to 60.
  Set(std::max(mCol - cols / 2, 0), std::max(mRow - rows / 2, 0), cols, rows);
}

void ViewArea::SetAreaByVex(int32_t sCol, int32_t sRow, int32_t cols, int32_t rows, int32_t maxCols,
                            int32_t maxRows) {
  SetMapSize(maxCols, maxRows);
  Set(sCol, sRow, cols, rows);
}

void ViewArea::Copy(const ViewArea& area) {
  SetMapSize(area.MapMaxCols, area.MapMaxRows);
  Set(area.Col, area.Row, area.Cols, area.Rows);
}

void ViewArea::Set(int32_t col, int32_t row, int32_t cols, int32_t rows) {
  Col = col;
  Row = row;
  Cols = cols;
  Rows = rows;
  _endCol = ViewAreaClampEnd(Col, cols, MapMaxCols);
  _endRow = ViewAreaClampEnd(Row, rows, MapMaxRows);
  const int32_t b = ViewAreaBlockCols();
  const int32_t c = ViewAreaBlockRows();
  // The left-top block comes from the cell asked for, before the clamp
  // moved it.
  LTBlockCol = col / b;
  LTBlockRow = row / c;
  LTBlockIndex = LTBlockCol + LTBlockRow * MapBlockCols;
  LTBlockMapCol = b * LTBlockCol;
  LTBlockMapRow = c * LTBlockRow;
  RBBlockCol = _endCol / b;
  RBBlockRow = _endRow / c;
  RBBlockIndex = RBBlockCol + RBBlockRow * MapBlockCols;
  // The last cell of the block, not of the view: an end of 60 with blocks of 25 lies in block 2,
  // whose last column is 3 * 25 - 1 = 74.
  RBBlockMapCol = (RBBlockCol + 1) * b - 1;
  RBBlockMapRow = (RBBlockRow + 1) * c - 1;
  IsActive = true;
}

void ViewArea::Reset() {
  // Zero marks the ends as not computed, so the next EndCol works out -1 + -1 = -2 and IsValid
  // turns false. The map size stays, so Set alone can revive the area.
  _endCol = 0;
  _endRow = 0;
  Col = Row = Cols = Rows = -1;
  LTBlockCol = LTBlockRow = LTBlockIndex = LTBlockMapCol = LTBlockMapRow = -1;
  RBBlockCol = RBBlockRow = RBBlockIndex = RBBlockMapCol = RBBlockMapRow = -1;
  IsActive = false;
}

int32_t ViewArea::EndCol() {
  // An end that really is 0 is worked out again on each call. Writing Col or Cols directly does
  // not refresh an end already cached; Set does.
  if (_endCol == 0) _endCol = ViewAreaClampEnd(Col, Cols, MapMaxCols);
  return _endCol;
}

int32_t ViewArea::EndRow() {
  if (_endRow == 0) _endRow = ViewAreaClampEnd(Row, Rows, MapMaxRows);
  return _endRow;
}

int32_t ViewArea::TotalGridCount() {
  // A true IsValid has also cached both ends, so Row and Col cannot move between the reads below.
  if (!IsValid()) return 0;
  return (EndRow() - Row + 1) * (EndCol() - Col + 1);
}

ViewArea::Vector2Int ViewArea::LeftTop() {
  _leftTop = {Col, Row};
  return _leftTop;
}

ViewArea::Vector2Int ViewArea::RightBottom() {
  _rightBottom = {EndCol(), EndRow()};
  return _rightBottom;
}

bool ViewArea::IsCross(ViewArea& area) {
  if (!IsValid() || !area.IsValid()) return false;
  const auto overlap = [](int32_t startA, int32_t endA, int32_t startB, int32_t endB) {
    const int32_t centreA = (startA + endA) / 2;
    const int32_t centreB = (startB + endB) / 2;
    // Compares the distance of the centres with half the summed lengths: 0..10 and 10..20 give 10
    // < 10, no overlap; 0..10 and 8..18 give 8 < 10, an overlap.
    return std::abs(centreA - centreB) < ((endA - startA) + (endB - startB)) / 2;
  };
  return overlap(Col, EndCol(), area.Col, area.EndCol()) &&
         overlap(Row, EndRow(), area.Row, area.EndRow());
}

bool ViewArea::IsInside(int32_t col, int32_t row) {
  return Col <= col && col <= EndCol() && Row <= row && row <= EndRow();
}

bool ViewArea::IsInside(int32_t index) {
  if (!IsValid() || MapMaxCols == 0) return false;
  return IsInside(index % MapMaxCols, index / MapMaxCols);
}

bool ViewArea::IsInside(int32_t col, int32_t row, int32_t sizeCol, int32_t sizeRow) {
  if (sizeCol >= Cols && sizeRow >= Rows) return IsInside(col, row);
  // The margin cut from each side: 20 columns viewed as 10 lose 5 at both ends, so 40..60 shrinks
  // to 45..55.
  const int32_t mc = sizeCol > Cols ? 0 : (Cols - sizeCol) / 2;
  const int32_t mr = sizeRow > Rows ? 0 : (Rows - sizeRow) / 2;
  return Col + mc <= col && col <= EndCol() - mc && Row + mr <= row && row <= EndRow() - mr;
}

bool ViewArea::IsInsideRect(int32_t col, int32_t row, int32_t sizeCol, int32_t sizeRow) {
  if (!IsValid()) return false;
  // Widened to 64 bits so that a cell near the int32 limit plus its size cannot overflow.
  const int64_t lastCol = static_cast<int64_t>(col) + sizeCol - 1;
  const int64_t lastRow = static_cast<int64_t>(row) + sizeRow - 1;
  return col <= EndCol() && lastCol >= Col && row <= EndRow() && lastRow >= Row;
}

int32_t ViewArea::ToBlockIndexByMapGrid(int32_t mapCol, int32_t mapRow) const noexcept {
  return mapCol / ViewAreaBlockCols() + (mapRow / ViewAreaBlockRows()) * MapBlockCols;
}

std::string ViewArea::ToString() {
  // Taken before the text is built, because computing an end may still move Col or Row.
  const int32_t endCol = EndCol();
  const int32_t endRow = EndRow();
  return "Col = " + std::to_string(Col) + ",Row = " + std::to_string(Row) +
         ",EndCol = " + std::to_string(endCol) + ",EndRow = " + std::to_string(endRow);
}

Platform::Engine::Routine ViewArea::OutsideAreaGrids(const MapBasicData& mapBasicData,
                                                     ViewArea& viewArea,
                                                     std::vector<int32_t>& grids) {
  const bool selfValid = IsValid();
  const bool otherValid = viewArea.IsValid();
  if (!selfValid && otherValid) co_return;
  const bool compare = selfValid && otherValid;
  int32_t visited = 0;
  for (int32_t row = Row; row <= EndRow(); ++row) {
    for (int32_t col = Col; col <= EndCol(); ++col) {
      if (!compare || !viewArea.IsInside(col, row)) grids.push_back(mapBasicData.ToIndex(col, row));
      // Cells left out are counted too, so the frame is given back even while nothing is appended.
      if (++visited % kViewAreaCellsPerFrame == 0) co_await Platform::Engine::NextFrame{};
    }
  }
}

// ---- ViewVertexArea ----

std::mutex& ViewVertexArea::PoolLock() {
  static std::mutex lock;
  return lock;
}

std::deque<std::shared_ptr<ViewVertexArea>>& ViewVertexArea::pool() {
  static std::deque<std::shared_ptr<ViewVertexArea>> spares;
  return spares;
}

std::shared_ptr<ViewVertexArea> ViewVertexArea::Get(std::shared_ptr<const MapBasicData> basicData) {
  std::shared_ptr<ViewVertexArea> area;
  {
    const std::lock_guard<std::mutex> hold(PoolLock());
    if (!pool().empty()) {
      area = std::move(pool().front());
      pool().pop_front();
    }
  }
  if (area == nullptr) area = std::make_shared<ViewVertexArea>();
  area->basicData = std::move(basicData);
  return area;
}

void ViewVertexArea::Put(std::shared_ptr<ViewVertexArea> area) {
  if (area == nullptr) return;
  // Cleared before pooling, so a spare does not keep a map alive and Get can hand it out with its
  // corners at -1. The caller must stop using the area, as a later Get may give it to someone
  // else.
  area->Reset();
  const std::lock_guard<std::mutex> hold(PoolLock());
  pool().push_back(std::move(area));
}

void ViewVertexArea::Reset() noexcept {
  ltCol = ltRow = rbCol = rbRow = -1;
  basicData = nullptr;
}

void ViewVertexArea::Set(int32_t leftCol, int32_t topRow, int32_t rightCol,
                         int32_t bottomRow) noexcept {
  ltCol = leftCol;
  ltRow = topRow;
  rbCol = rightCol;
  rbRow = bottomRow;
}

void ViewVertexArea::Set(int32_t ltPoint, int32_t rbPoint) {
  if (basicData == nullptr) return;
  Set(basicData->Col(ltPoint), basicData->Row(ltPoint), basicData->Col(rbPoint),
      basicData->Row(rbPoint));
}

bool ViewVertexArea::IsInside(int32_t point) const {
  if (basicData == nullptr) return false;
  return IsInside(basicData->Col(point), basicData->Row(point));
}

bool ViewVertexArea::IsInside(int32_t leftCol, int32_t topRow, int32_t rightCol,
                              int32_t bottomRow) const noexcept {
  // Two spans miss each other only if one ends before the other starts. Equal edges count here, so
  // 0..4 and 4..8 overlap, unlike in ViewArea::IsCross.
  return leftCol <= rbCol && rightCol >= ltCol && topRow <= rbRow && bottomRow >= ltRow;
}
