// The older home scene's logic grid: geometry, blocking, exploration,
// occupation, free-cell draws and the construction-area colour masks.

#include <cmath>
#include <cstdlib>
#include <string>

#include "base/lang/numeric.h"
#include "game_utils/fun.h"
#include "game_utils/long_bit_array.h"
#include "home/scene_home_map.h"
#include "map_data/home_expand_data.h"

namespace {

// The inclusive window [lo, hi] of `range` cells each side of `center`,
// shifted inside 0 .. max - 1 at an edge (one cell wider there).
void SceneGridWindow(int32_t center, int32_t range, int32_t max, int32_t& lo, int32_t& hi) {
  // The 2 * range + 1 cells around `center` are slid inside, not cut off, at an edge. With range 3
  // and max 30, center 10 gives 7 .. 13, center 1 gives 0 .. 7 and center 28 gives 22 .. 29. When
  // max is smaller than the window, one end still lies outside the grid, so callers must test each
  // cell.
  lo = center - range;
  hi = center + range;
  if (lo < 0) {
    lo = 0;
    hi = 2 * range + 1;
  } else if (hi >= max) {
    lo = max - 2 * range - 2;
    hi = max - 1;
  }
}

// Adds or removes the w x h logic cells from `lt` in `set`.
void SceneGridMarkArea(const SceneHomeMap& scene, std::unordered_set<int32_t>& set, int32_t lt,
                       int32_t w, int32_t h, bool add) {
  // Works from column and row so that the area steps down by whole grid rows. Membership is not
  // counted: marking a cell twice needs a single removal.
  const int32_t col0 = scene.LogicCol(lt), row0 = scene.LogicRow(lt);
  for (int32_t b = 0; b < h; ++b)
    for (int32_t a = 0; a < w; ++a) {
      const int32_t p = scene.ToLogicIndex(col0 + a, row0 + b);
      if (add)
        set.insert(p);
      else
        set.erase(p);
    }
}

// The masks skip blocked cells; a cell off the grid counts as blocked
// there, as its map cell would.
bool SceneGridPaintBlocked(const SceneHomeMap& scene, int32_t col, int32_t row) {
  // This test has to come first, because IsLogicPointBlocked answers false for a cell off the
  // grid, the opposite of what the painters need.
  if (col < 0 || row < 0 || col >= scene.LogicMaxCol || row >= scene.LogicMaxRow) return true;
  return scene.IsLogicPointBlocked(col, row);
}

}  // namespace

// Rebuilds the grid for the current map data. The order matters: LogicMaxCol and logicGridModel
// must be set before the loop over the map cells, since SetMapBlockToLogicBlock derives its logic
// points from both.
void SceneHomeMap::SetLogicSize() {
  const MapBasicData& data = *mBasicData;
  const int32_t cols = data.MaxCols(), rows = data.MaxRows();
  {
    // IsMapPointExplore reads the array under the same lock, so the swap must happen inside it.
    std::lock_guard lock(mExploreLock);
    ExploreArray = std::make_unique<LongBitArray>(data.TotalCells(), cols);
  }
  BuildingOccupation.clear();
  EmptyPoints.clear();
  unitOccupyLogicPoints.clear();
  LogicBuildingSelfOccupy.clear();
  LogicConfigBlock.clear();
  LogicOtherOccupy.clear();
  IgnoralBlockLogicPoint.clear();
  AllOutsideLogicPoints.clear();

  LogicMaxCol = cols * LogicGridSize;
  LogicMaxRow = rows * LogicGridSize;
  const int32_t w = LogicMaxCol;
  // Offsets from a map cell's top-left logic point to its nine sub-cells, row by row: index % 3 is
  // the sub-column and index / 3 the sub-row. With w = 30 they are 0, 1, 2, 30, 31, 32, 60, 61,
  // 62.
  logicGridModel = {0, 1, 2, w, w + 1, w + 2, 2 * w, 2 * w + 1, 2 * w + 2};
  LogicGridW = data.viewTiledW / LogicGridSize;
  LogicGridH = data.viewTiledH / LogicGridSize;
  LogicGridHW = LogicGridW / 2;
  LogicGridHH = LogicGridH / 2;
  OutsideLogicPoint_8_ = IHomeRouteHost::OutsideLogicPointsOf(w);
  // Runs clockwise from straight up, so even indexes are straight steps and odd ones diagonals;
  // GetOutsideG relies on that order.
  OutsideLogicColRow_8 = {{{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
  OutSideMapPoint_8 = IHomeRouteHost::OutsideLogicPointsOf(cols);
  OutSideMapColRow_8 = OutsideLogicColRow_8;
  // Width of one pixel row in the colour masks; PaintPixel uses it as the stride.
  MapColorMaxCols = LogicMaxCol * CellToColorSize;

  // A blocked map cell gets no logic entries, and IsLogicBlock reads a missing entry as blocked.
  // An open cell gets nine entries set to false and a hole entry set to false.
  for (int32_t cell = 0; cell < data.TotalCells(); ++cell) {
    if (IsMapBlock(cell))
      EmptyPoints.insert(cell);
    else
      SetMapBlockToLogicBlock(cell, false, 0, 0);
  }

  // Collects the index offsets of the points up to 16 Manhattan steps away, nearest first: the
  // start itself, then 4 * d points for each distance d. For d = 2 these are the four axis points
  // and the four diagonals -1 - w, -1 + w, 1 - w, 1 + w. The offsets know nothing of edges: -1
  // added to a point in column 0 lands in the row above.
  std::vector<int32_t>& ring = AllOutsideLogicPoints[16];
  ring.push_back(0);
  for (int32_t d = 1; d <= 16; ++d) {
    ring.insert(ring.end(), {d, -d, d * w, -d * w});
    for (int32_t m = 1; m < d; ++m)
      ring.insert(ring.end(),
                  {-m + (m - d) * w, -m + (d - m) * w, m + (m - d) * w, m + (d - m) * w});
  }
}

// ---- conversions ----

int32_t SceneHomeMap::MapToLTLogic(int32_t mapPoint) const noexcept {
  // A map without columns yields 0, which avoids a division by zero. With 10 columns,
  // LogicGridSize 3 and LogicMaxCol 30, map cell 12 (column 2, row 1) becomes 1 * 30 * 3 + 2 * 3 =
  // 96, the logic point at column 6, row 3.
  const int32_t cols = mBasicData->MaxCols();
  if (cols == 0) return 0;
  return (mapPoint / cols) * LogicMaxCol * LogicGridSize + (mapPoint % cols) * LogicGridSize;
}

int32_t SceneHomeMap::MapToLogic(int32_t mapPoint, int32_t subGrid) const {
  // Only the sub-grid index is checked, not the map cell. In the 30-wide example, sub-cell 4 of
  // map cell 12 is 96 + 31 = 127; callers must handle the -1.
  if (subGrid < 0 || subGrid >= static_cast<int32_t>(logicGridModel.size())) {
    Fun::LogErr("MapPointToLogicPoint out of range subGrid = " + std::to_string(subGrid));
    return -1;
  }
  return MapToLTLogic(mapPoint) + logicGridModel[static_cast<size_t>(subGrid)];
}

int32_t SceneHomeMap::LogicToMap(int32_t p) const noexcept {
  // Integer division drops the sub-cell, so the nine points of a map cell lead back to it: 127 is
  // column 7, row 4, which gives column 2, row 1.
  return mBasicData->ToIndex(LogicCol(p) / LogicGridSize, LogicRow(p) / LogicGridSize);
}

int32_t SceneHomeMap::IndexOfInMapPoint(int32_t p) const noexcept {
  // Undoes the sub-cell part of MapToLogic by looking up the distance from the cell's top-left
  // point: 127 - 96 = 31 is index 4, the centre. The result is -1 if no offset matches.
  const int32_t offset = p - MapToLTLogic(LogicToMap(p));
  for (size_t i = 0; i < logicGridModel.size(); ++i)
    if (logicGridModel[i] == offset) return static_cast<int32_t>(i);
  return -1;
}

int32_t SceneHomeMap::ManhatonLengthLogicPoint(int32_t p1, int32_t p2) const noexcept {
  return ManhatonLengthLogicPoint(LogicCol(p1), LogicRow(p1), LogicCol(p2), LogicRow(p2));
}

int32_t SceneHomeMap::ManhatonLengthLogicPoint(int32_t col1, int32_t row1, int32_t col2,
                                               int32_t row2) noexcept {
  return std::abs(col2 - col1) + std::abs(row2 - row1);
}

bool SceneHomeMap::IsAroundLogicPoint(int32_t p1, int32_t p2) const noexcept {
  for (const int32_t offset : OutsideLogicPoint_8_)
    if (p1 + offset == p2) return true;
  return false;
}

SceneHomeMap::ForceEnum SceneHomeMap::GetForce(int32_t delta) const noexcept {
  // `delta` is target index minus start index and must be a single step. With w = 30, 31 is
  // right-down, 29 left-down, -29 right-up and -31 left-up; 0 and longer jumps give ForceNone.
  const int32_t w = LogicMaxCol;
  if (delta == -1) return ForceEnum::ForceLeft;
  if (delta == 1) return ForceEnum::ForceRight;
  if (delta == w) return ForceEnum::ForceDown;
  if (delta == -w) return ForceEnum::ForceUp;
  if (delta == w + 1) return ForceEnum::ForceRightDown;
  if (delta == w - 1) return ForceEnum::ForceLeftDown;
  if (delta == 1 - w) return ForceEnum::ForceRightUp;
  if (delta == -w - 1) return ForceEnum::ForceLeftUp;
  return ForceEnum::ForceNone;
}

int32_t SceneHomeMap::GetOutsideG(int32_t index) const {
  // Integer step costs in the ratio 1 to about 1.4: 10 for a straight neighbour, 14 for a diagonal
  // one. The index follows the order of OutsideLogicColRow_8; an index outside 0 .. 7 also costs
  // 14.
  return (index == 0 || index == 2 || index == 4 || index == 6) ? 10 : 14;
}

// ---- view positions ----

float SceneHomeMap::LogicGridToPosX(int32_t col, int32_t row) const noexcept {
  // Isometric layout: a column step moves half a cell right and down, a row step half a cell left
  // and down. With half sizes 10 and 5, column 3, row 1 lies at x = 20, y = -20.
  return LogicGridHW * static_cast<float>(col) - LogicGridHW * static_cast<float>(row);
}

float SceneHomeMap::LogicGridToPosY(int32_t col, int32_t row) const noexcept {
  return -(LogicGridHH * static_cast<float>(col) + LogicGridHH * static_cast<float>(row));
}

float SceneHomeMap::LogicPosX(int32_t p, int32_t index) const noexcept {
  // Passing -1 asks for the sub-cell lookup; callers that already know the index hand it in to
  // save the search. -999 marks a point without a valid sub-cell.
  if (index == -1) index = IndexOfInMapPoint(p);
  if (index < 0 || index > 8) return -999;
  // Sub-cell offsets are relative to the map cell's position, so indexes 0, 4 and 8 share its x,
  // while 2 and 6 lie two half widths to the right and left.
  return mBasicData->PosX(LogicToMap(p)) + LogicGridHW * static_cast<float>(index % 3 - index / 3);
}

float SceneHomeMap::LogicPosY(int32_t p, int32_t index) const noexcept {
  if (index == -1) index = IndexOfInMapPoint(p);
  if (index < 0 || index > 8) return -999;
  // Subtracting 2 centres the offset on sub-cell 4: index 0 sits two half heights above the map
  // cell's position and index 8 two below.
  return mBasicData->PosY(LogicToMap(p)) -
         LogicGridHH * static_cast<float>(index % 3 + index / 3 - 2);
}

float SceneHomeMap::LogicPosZ(int32_t p, int32_t index) const noexcept {
  if (index == -1) index = IndexOfInMapPoint(p);
  if (index < 0 || index > 8) return -999;
  // One unit of ZV1_1 weighs as much as ten sub-cell steps. The index reaches 8 at most, so
  // sub-cells order points within a unit without overtaking the next one.
  return -(static_cast<float>(index) / 1000000.0f +
           static_cast<float>(mBasicData->ZV1_1(LogicToMap(p))) / 100000.0f);
}

void SceneHomeMap::LogicPos(int32_t p, Vector2& v) const noexcept {
  const int32_t index = IndexOfInMapPoint(p);
  // On failure `v` keeps its old value, so callers must set it beforehand if they need to notice.
  if (index < 0) return;
  v.x = LogicPosX(p, index);
  v.y = LogicPosY(p, index);
}

void SceneHomeMap::LogicPos(int32_t p, Vector3& v) const noexcept {
  const int32_t index = IndexOfInMapPoint(p);
  if (index < 0) return;
  v.x = LogicPosX(p, index);
  v.y = LogicPosY(p, index);
  v.z = LogicPosZ(p, index);
}

void SceneHomeMap::LogicLocalPos(int32_t p, Vector2& v) const noexcept {
  const int32_t index = IndexOfInMapPoint(p);
  if (index < 0) return;
  // The same offsets as in LogicPosX and LogicPosY, without the map cell's own position.
  const int32_t subCol = index % 3, subRow = index / 3;
  v.x = LogicGridHW * static_cast<float>(subCol - subRow);
  v.y = LogicGridHH * static_cast<float>(2 - subRow - subCol);
}

int32_t SceneHomeMap::PositionToLogicCol(float x, float y) const noexcept {
  // Inverts LogicGridToPosX and LogicGridToPosY. Shifting y by half a height puts a cell's
  // position in the middle of the truncated range. With a 20 x 10 cell, x = 20 and y = -20 give
  // -2.5 - 1 = -3.5, truncated to -3 and negated to column 3; the row formula gives -1.5 and so
  // row 1.
  return -CommonLang::SaturateCast<int32_t>(
      std::trunc(static_cast<double>((y - LogicGridHH) / LogicGridH - x / LogicGridW)));
}

int32_t SceneHomeMap::PositionToLogicRow(float x, float y) const noexcept {
  return -CommonLang::SaturateCast<int32_t>(
      std::trunc(static_cast<double>(x / LogicGridW + (y - LogicGridHH) / LogicGridH)));
}

// ---- blocking ----

bool SceneHomeMap::IsMapBlock(int32_t mapPoint) const noexcept {
  // Outside the map counts as blocked, while a map without a block array has no blocked cells. The
  // range test also guards the array access.
  if (!mBasicData->IsInMap(mapPoint)) return true;
  const auto& bits = mBasicData->allMapCells.blockArray;
  return bits != nullptr && bits->Item(mapPoint);
}

bool SceneHomeMap::IsLogicPointBlocked(int32_t p) const {
  // A point off the grid is reported as not blocked, so this test alone does not prove a point
  // usable. IsMoveablePoint and IsFreeLogicCell pair it with IsLogicPointExplore, which is false
  // off the grid.
  return InLogicGrid(p) && IsMapBlock(LogicToMap(p));
}

bool SceneHomeMap::IsLogicPointBlocked(int32_t col, int32_t row) const noexcept {
  // Must precede the index calculation, as a column past the right edge would otherwise turn into
  // a point of another row.
  if (col < 0 || row < 0 || col >= LogicMaxCol || row >= LogicMaxRow) return false;
  return IsMapBlock(LogicToMap(ToLogicIndex(col, row)));
}

bool SceneHomeMap::IsLogicBlock(int32_t p) const {
  std::lock_guard lock(mBlockLock);
  const auto found = blockLogicPoints.find(p);
  // No entry means blocked; a point is open only if it was explicitly stored as false.
  return found == blockLogicPoints.end() || found->second;
}

bool SceneHomeMap::HasHoleEntry(int32_t mapPoint, bool& holeBlock) const {
  std::lock_guard lock(mBlockLock);
  const auto found = unblockMapPointIsHoleBlock.find(mapPoint);
  // `holeBlock` stays untouched when there is no entry, so callers have to check the return value
  // or preset it.
  if (found == unblockMapPointIsHoleBlock.end()) return false;
  holeBlock = found->second;
  return true;
}

void SceneHomeMap::SetMapBlockToLogicBlock(int32_t mapPoint, bool block, int32_t passCols,
                                           int32_t passRows) {
  std::lock_guard lock(mBlockLock);
  // A pass strip stays open even when the cell is blocked. With block true, passCols 1 and
  // passRows 0, column 2 (indexes 2, 5, 8) is open and the other six points are blocked. A pass
  // count of 0 compares with 3 and matches nothing.
  for (int32_t i = 0; i < 9; ++i) {
    const int32_t p = MapToLTLogic(mapPoint) + logicGridModel[static_cast<size_t>(i)];
    LogicConfigBlock.insert(p);
    bool entry = block;
    if (i % 3 == 3 - passCols || i / 3 == 3 - passRows) entry = false;
    blockLogicPoints[p] = entry;
  }
  // Only a cell blocked without any pass strip is a hole; FindMoveableRandomLogicPointsInRange
  // leaves such cells out.
  unblockMapPointIsHoleBlock[mapPoint] = block && passCols < 1 && passRows < 1;
}

void SceneHomeMap::SetLTMapPointRangeToLogicBlock(int32_t mapPoint, int32_t cols, int32_t rows,
                                                  int32_t passLogicCol, int32_t passLogicRow,
                                                  bool block) {
  // Held for the whole area, so an IsLogicBlock call from another thread waits until all of it is
  // written.
  std::lock_guard lock(mBlockLock);
  const int32_t lt = MapToLTLogic(mapPoint);
  const int32_t logicRows = rows * LogicGridSize, logicCols = cols * LogicGridSize;
  for (int32_t i = 0; i < logicRows; ++i)
    for (int32_t j = 0; j < logicCols; ++j) {
      const int32_t p = lt + j + i * LogicMaxCol;
      // The strips lie at the right and bottom of the whole area, not of each map cell. Two map
      // cells side by side with passLogicCol 1 make six logic columns: 0 .. 4 are blocked and 5
      // stays open.
      const bool value = i < logicRows - passLogicRow && j < logicCols - passLogicCol && block;
      const int32_t cell = LogicToMap(p);
      blockLogicPoints[p] = value;
      // Written once per sub-cell, so the bottom-right one decides. A map cell touched by a pass
      // strip therefore ends up as no hole.
      unblockMapPointIsHoleBlock[cell] = value;
      // Follows `block` rather than `value`: a map cell under a building leaves EmptyPoints even
      // if a pass strip crosses it.
      if (block)
        EmptyPoints.erase(cell);
      else
        EmptyPoints.insert(cell);
    }
}

void SceneHomeMap::SetOccupation(int32_t ltMapPoint, int32_t cols, int32_t rows,
                                 int32_t passLogicCols, int32_t passLogicRows, bool isBlock) {
  {
    // The inner scope releases this lock before the logic grid is updated under mBlockLock, so the
    // two are not held together here.
    std::lock_guard lock(mOccupationLock);
    const int32_t width = mBasicData->MaxCols();
    for (int32_t i = 0; i < rows; ++i)
      for (int32_t j = 0; j < cols; ++j) {
        const int32_t cell = ltMapPoint + j + i * width;
        if (isBlock)
          BuildingOccupation.insert(cell);
        else
          BuildingOccupation.erase(cell);
      }
  }
  SetLTMapPointRangeToLogicBlock(ltMapPoint, cols, rows, passLogicCols, passLogicRows, isBlock);
}

bool SceneHomeMap::IsOccupation(int32_t mapPoint) const {
  std::lock_guard lock(mOccupationLock);
  return BuildingOccupation.count(mapPoint) != 0;
}

// ---- exploration ----

bool SceneHomeMap::IsMapPointExplore(int32_t mapPoint) const {
  std::lock_guard lock(mExploreLock);
  // Without an array the whole map counts as explored.
  return ExploreArray == nullptr || ExploreArray->Item(mapPoint);
}

bool SceneHomeMap::IsLogicPointExplore(int32_t p) const {
  return InLogicGrid(p) && IsMapPointExplore(LogicToMap(p));
}

void SceneHomeMap::SetMapPointExplore(int32_t mapPoint) {
  {
    std::lock_guard lock(mExploreLock);
    if (ExploreArray != nullptr) ExploreArray->SetItem(mapPoint, true);
  }
  // Happens even without an array, since EmptyPoints is kept apart from the exploration bits.
  EmptyPoints.insert(mapPoint);
}

void SceneHomeMap::SetExploreByBlockIndex(int32_t blockIndex) {
  // Missing expand data or an unknown block index leaves the exploration state as it is.
  if (mExpandData == nullptr) return;
  const MapCellSet* cells = mExpandData->allDeblockCells.Find(blockIndex);
  if (cells == nullptr) return;
  for (const int32_t cell : *cells) SetMapPointExplore(cell);
}

// ---- occupation ----

bool SceneHomeMap::IsMoveablePoint(int32_t p) const {
  if (IsLogicPointBlocked(p) || !IsLogicPointExplore(p)) return false;
  // Entries here lift only the building's own occupation. Blocked or unexplored points were
  // already refused above, so the order of the tests matters.
  if (IgnoralBlockLogicPoint.count(p) != 0) return true;
  return LogicBuildingSelfOccupy.count(p) == 0;
}

void SceneHomeMap::SetBuildingOccupyArea(int32_t ltLogicPoint, int32_t w, int32_t h,
                                         int32_t /*expandSize*/, bool isOccupy) {
  // The set and the mask describe the same area and must change together. Only the self mask is
  // painted here, while SetOtherOccupyArea paints both.
  SetConstructionAreaToMapAreaColor(MapConstructionAreaColors_self, ltLogicPoint, w, h, isOccupy);
  SceneGridMarkArea(*this, LogicBuildingSelfOccupy, ltLogicPoint, w, h, isOccupy);
}

void SceneHomeMap::SetOtherOccupyArea(int32_t ltLogicPoint, int32_t w, int32_t h, bool isOccupy) {
  SetConstructionAreaToMapAreaColor(MapConstructionAreaColors_expand, ltLogicPoint, w, h, isOccupy);
  SetConstructionAreaToMapAreaColor(MapConstructionAreaColors_self, ltLogicPoint, w, h, isOccupy);
  SceneGridMarkArea(*this, LogicOtherOccupy, ltLogicPoint, w, h, isOccupy);
}

// ---- free random cells ----

bool SceneHomeMap::IsFreeLogicCell(int32_t p) const {
  // Stricter than IsMoveablePoint: IgnoralBlockLogicPoint gives no exemption, and a point taken by
  // a unit is refused.
  return !IsLogicPointBlocked(p) && IsLogicPointExplore(p) &&
         LogicBuildingSelfOccupy.count(p) == 0 && unitOccupyLogicPoints.count(p) == 0;
}

ListInt SceneHomeMap::FindMoveableRandomLogicPointsInRangeByLogicPoint(int32_t p, int32_t rangeSize,
                                                                       int32_t limitLength) {
  // The result is either a non-empty pooled list, which the caller should return to ListIntPool,
  // or nullptr; an empty list is not handed out.
  if (rangeSize <= 0) return nullptr;
  const int32_t col = LogicCol(p), row = LogicRow(p);
  int32_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
  SceneGridWindow(col, rangeSize, LogicMaxCol, c0, c1);
  SceneGridWindow(row, rangeSize, LogicMaxRow, r0, r1);
  ListInt list = ListIntPool::Instance().Get();
  for (int32_t r = r0; r <= r1; ++r)
    for (int32_t c = c0; c <= c1; ++c) {
      // Needed when the window is larger than the grid: center 1, range 5 and max 9 give 0 .. 11.
      if (c < 0 || r < 0 || c >= LogicMaxCol || r >= LogicMaxRow) continue;
      // Keeps a minimum distance: a limit of 0 leaves out only the start, a limit of 2 everything
      // within two steps.
      if (ManhatonLengthLogicPoint(col, row, c, r) <= limitLength) continue;
      const int32_t cell = ToLogicIndex(c, r);
      if (IsFreeLogicCell(cell)) list->Add(cell);
    }
  if (list->Count() > 0) return list;
  ListIntPool::Instance().Put(std::move(list));
  return nullptr;
}

int32_t SceneHomeMap::FindMoveableRandomLogicPointInRangeByLogicPoint(int32_t p, int32_t rangeSize,
                                                                      int32_t limitLength) {
  if (rangeSize == 0) return IsFreeLogicCell(p) ? p : -1;
  ListInt list = FindMoveableRandomLogicPointsInRangeByLogicPoint(p, rangeSize, limitLength);
  if (list == nullptr) return -1;
  // The list has at least one entry here, and the value is copied out before the list goes back to
  // the pool.
  const int32_t picked = (*list)[RandomRange(0, list->Count())];
  ListIntPool::Instance().Put(std::move(list));
  return picked;
}

ListInt SceneHomeMap::FindMoveableRandomLogicPointsInRange(int32_t cMapPoint, int32_t rangeSize,
                                                           int32_t limitLength) {
  // Range and limit count map cells here, not logic points. One suitable map cell is drawn first,
  // then its open logic points are collected, so the result holds at most nine points of a single
  // cell.
  if (rangeSize <= 0) return nullptr;
  const MapBasicData& data = *mBasicData;
  const int32_t col = data.Col(cMapPoint), row = data.Row(cMapPoint);
  int32_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
  SceneGridWindow(col, rangeSize, data.MaxCols(), c0, c1);
  SceneGridWindow(row, rangeSize, data.MaxRows(), r0, r1);
  ListInt list = ListIntPool::Instance().Get();
  for (int32_t r = r0; r <= r1; ++r)
    for (int32_t c = c0; c <= c1; ++c) {
      if (!data.IsInMap(c, r)) continue;
      if (ManhatonLengthLogicPoint(col, row, c, r) <= limitLength) continue;
      const int32_t cell = data.ToIndex(c, r);
      // Starts as true so that a cell counts as a hole unless its entry says otherwise; a cell
      // without an entry is skipped as well.
      bool hole = true;
      if (IsMapBlock(cell) || !IsMapPointExplore(cell) || !HasHoleEntry(cell, hole) || hole)
        continue;
      list->Add(cell);
    }
  if (list->Count() > 0) {
    const int32_t cell = (*list)[RandomRange(0, list->Count())];
    // The same pooled list is reused for logic points, so the map cells must be gone before the
    // loop fills it.
    list->Clear();
    for (int32_t i = 0; i < 9; ++i) {
      const int32_t p = MapToLTLogic(cell) + logicGridModel[static_cast<size_t>(i)];
      bool free = false;
      {
        std::lock_guard lock(mBlockLock);
        const auto found = blockLogicPoints.find(p);
        free = found != blockLogicPoints.end() && !found->second;
      }
      if (free && unitOccupyLogicPoints.count(p) == 0) list->Add(p);
    }
    // No second map cell is drawn: if the chosen one has no free point, the list goes back to the
    // pool and the result is nullptr.
    if (list->Count() > 0) return list;
  }
  ListIntPool::Instance().Put(std::move(list));
  return nullptr;
}

int32_t SceneHomeMap::FindMoveableRandomLogicPointInRange(int32_t cMapPoint, int32_t rangeSize,
                                                          int32_t limitLength) {
  ListInt list = FindMoveableRandomLogicPointsInRange(cMapPoint, rangeSize, limitLength);
  if (list == nullptr) return -1;
  const int32_t picked = (*list)[RandomRange(0, list->Count())];
  ListIntPool::Instance().Put(std::move(list));
  return picked;
}

// ---- construction-area colour masks ----

void SceneHomeMap::SetMapConstructionAreaColors(std::vector<Color> expandColors,
                                                std::vector<Color> selfColors) {
  MapConstructionAreaColors_expand = std::move(expandColors);
  MapConstructionAreaColors_self = std::move(selfColors);
}

void SceneHomeMap::PaintPixel(std::vector<Color>& colors, int32_t x, int32_t y,
                              const Color& color) const {
  // x needs its own check because a pixel past the right edge would land in the next pixel row.
  // Rows past the bottom are caught by the size test, which also makes painting an empty mask do
  // nothing. The index is 64-bit so that the product cannot overflow.
  if (x < 0 || y < 0 || x >= MapColorMaxCols) return;
  const int64_t at = static_cast<int64_t>(x) + static_cast<int64_t>(MapColorMaxCols) * y;
  if (at < static_cast<int64_t>(colors.size())) colors[static_cast<size_t>(at)] = color;
}

void SceneHomeMap::SetMapConstructionAreaColorByLogicPoint(std::vector<Color>& colors, int32_t col,
                                                           int32_t row, bool isOccupy) const {
  if (SceneGridPaintBlocked(*this, col, row)) return;
  const int32_t x0 = col * CellToColorSize, y0 = row * CellToColorSize;
  // Occupying fills the cell's whole square. Freeing draws only its top and left lines and leaves
  // the other pixels alone, as the bottom and right lines belong to the neighbours' squares. With
  // CellToColorSize 4, column 2, row 1 covers x 8 .. 11 and y 4 .. 7.
  if (isOccupy) {
    for (int32_t y = 0; y < CellToColorSize; ++y)
      for (int32_t x = 0; x < CellToColorSize; ++x)
        PaintPixel(colors, x0 + x, y0 + y, InvalidColor);
    return;
  }
  for (int32_t i = 0; i < CellToColorSize; ++i) {
    PaintPixel(colors, x0 + i, y0, WhiteColor);
    PaintPixel(colors, x0, y0 + i, WhiteColor);
  }
}

void SceneHomeMap::SetMapConstructionAreaColorBottom(std::vector<Color>& colors, int32_t col,
                                                     int32_t row) const {
  if (SceneGridPaintBlocked(*this, col, row)) return;
  // The line lies in the first pixel row of the cell below. For the last grid row it falls past
  // the grid's pixels.
  for (int32_t i = 0; i < CellToColorSize; ++i)
    PaintPixel(colors, col * CellToColorSize + i, (row + 1) * CellToColorSize, WhiteColor);
}

void SceneHomeMap::SetMapConstructionAreaColorRight(std::vector<Color>& colors, int32_t col,
                                                    int32_t row) const {
  if (SceneGridPaintBlocked(*this, col, row)) return;
  for (int32_t i = 0; i < CellToColorSize; ++i)
    PaintPixel(colors, (col + 1) * CellToColorSize, row * CellToColorSize + i, WhiteColor);
}

void SceneHomeMap::SetConstructionAreaToMapAreaColor(std::vector<Color>& colors,
                                                     int32_t ltLogicPoint, int32_t w, int32_t h,
                                                     bool isOccupy) const {
  // Occupied squares are cleared first and the border lines redrawn afterwards; the other way
  // round, the fill would wipe them. At row 0 or column 0 the neighbour is off the grid and no
  // line is drawn.
  const int32_t col0 = LogicCol(ltLogicPoint), row0 = LogicRow(ltLogicPoint);
  for (int32_t b = 0; b < h; ++b)
    for (int32_t a = 0; a < w; ++a)
      SetMapConstructionAreaColorByLogicPoint(colors, col0 + a, row0 + b, isOccupy);
  if (!isOccupy) return;
  // Clearing the area erased the lines it shares with its upper and left
  // neighbours.
  for (int32_t a = 0; a < w; ++a) SetMapConstructionAreaColorBottom(colors, col0 + a, row0 - 1);
  for (int32_t b = 0; b < h; ++b) SetMapConstructionAreaColorRight(colors, col0 - 1, row0 + b);
}
