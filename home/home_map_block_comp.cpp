/*
 * Keeps the home's two blocking grids, one bit per map cell and one per logic cell, and answers
 * questions about cells, positions and free places on them. SetLogicSize fills the shared size
 * tables first, then Init sizes the bit arrays and spreads the map's block layer over both.
 * Conversions split an index into column and row, scale by LogicSize and join it again. Searches
 * walk cached rings of column and row steps outward from a cell, gather candidates and draw one
 * through the home's random source. FindMoveRoute settles the final cell and passes the request to
 * the route component.
 */
#include "home/home_map_block_comp.h"

#include <cmath>
#include <limits>
#include <map>

#include "base/lang/numeric.h"
#include "base/pools/list_object_pool.h"
#include "config/config_tools.h"
#include "game_utils/c_vector.h"
#include "game_utils/fun.h"
#include "home/home_map_find_route_comp.h"
#include "home/home_worker_comp.h"
#include "home/player_home.h"
#include "map/base_map.h"

namespace {

// Put in all three coordinates by LogicPos3 when a logic index has no place inside its map cell.
// The distance methods test for that case themselves, because this value would otherwise give a
// plausible finite distance.
constexpr float kBlockNoPos = -999.0f;

// Ring caches by size; the map width is baked into the index forms.
std::map<int32_t, std::vector<int32_t>>& BlockLogicRings() {
  // A std::map keeps its nodes in place, so a ring reference handed out stays valid while other
  // sizes are added. Only clearing the cache ends it. Filling takes no lock.
  static std::map<int32_t, std::vector<int32_t>> rings;
  return rings;
}
std::map<int32_t, std::vector<int32_t>>& BlockMapRings() {
  static std::map<int32_t, std::vector<int32_t>> rings;
  return rings;
}
std::map<int32_t, std::vector<HomeMapBlockComp::Offset>>& BlockPairRings() {
  // Plain column and row steps do not depend on the map width, unlike the two index caches built
  // from them.
  static std::map<int32_t, std::vector<HomeMapBlockComp::Offset>> rings;
  return rings;
}

// The ring at distance s: top and bottom rows left to right, and the side
// columns only for rows -s + 1 .. 0 (kept: s cells a side, 14 for s = 2).
std::vector<HomeMapBlockComp::Offset> BlockRingSteps(int32_t s) {
  // The rows supply the corners, so the side columns start one row below the top and no cell comes
  // twice for s >= 1. For s = 1 the order is (-1,-1), (-1,1), (-1,0), (1,0), (0,-1), (0,1),
  // (1,-1), (1,1). Searches with a candidate cap depend on this order. Size 0 gives the centre
  // twice, and a negative size gives nothing.
  std::vector<HomeMapBlockComp::Offset> steps;
  for (int32_t i = 0; i <= 2 * s; ++i) {
    steps.emplace_back(-s + i, -s);
    steps.emplace_back(-s + i, s);
    if (i < s) {
      steps.emplace_back(-s, -s + 1 + i);
      steps.emplace_back(s, -s + 1 + i);
    }
  }
  return steps;
}

}  // namespace

// LogicMaxCol has to be set before the offset tables, which all multiply by it. With size 3 on a
// map of 10 columns it is 30, LogicGridModel becomes 0, 1, 2, 30, 31, 32, 60, 61, 62, and the
// right-up neighbour (1,-1) becomes offset -29. Ring caches already filled are not rebuilt here.
void HomeMapBlockComp::SetLogicSize(int32_t size, const MapBasicData& basicData) {
  LogicSize = size;
  LogicMaxCol = basicData.MaxCols() * size;
  LogicMaxRow = basicData.MaxRows() * size;
  LogicGridModel.assign(static_cast<size_t>(size * size), 0);
  for (int32_t i = 0; i < size; ++i)
    for (int32_t j = 0; j < size; ++j) LogicGridModel[static_cast<size_t>(i * size + j)] = j + i * LogicMaxCol;
  LogicGridH = basicData.viewTiledH / static_cast<float>(size);
  LogicGridW = basicData.viewTiledW / static_cast<float>(size);
  LogicGridHH = LogicGridH / 2;
  LogicGridHW = LogicGridW / 2;
  // Emptied first because the loop appends, so a second call would otherwise leave the old entries
  // in front.
  LogicGridPosModel.clear();
  for (int32_t i = 0; i < size * size; ++i) {
    // On the view, a column step moves right and down and a row step moves left and down, each by
    // half a logic cell. These offsets are relative to the top-left logic cell, not to the middle
    // one.
    const int32_t c = i % size, r = i / size;
    LogicGridPosModel.emplace_back(LogicGridHW * static_cast<float>(c - r), -LogicGridHH * static_cast<float>(c + r));
  }
  for (size_t i = 0; i < 8; ++i) {
    OutSideLogicGrids_8[i] = OutSideGrids_8[i].first + OutSideGrids_8[i].second * LogicMaxCol;
    MapGridOutside_8[i] = OutSideGrids_8[i].first + OutSideGrids_8[i].second * basicData.MaxCols();
  }
  // One column or row step moves the view position by (HW, HH) in size, so this is the distance
  // between the centres of two edge neighbours.
  SingleLogicGridDis = std::sqrt(LogicGridHW * LogicGridHW + LogicGridHH * LogicGridHH);
  Fun::OutputLog(1, "SingleLogicGridDis = ", SingleLogicGridDis);
}

// The index rings must go together with LogicMaxCol, as they were computed from it. Ring
// references taken earlier are dangling after this call.
void HomeMapBlockComp::ResetStaticsForTests() {
  SingleLogicGridDis = 0;
  LogicSize = 5;
  AroundLogicGridSize = 18;
  AroundMapGridSize = 3;
  AroundBuildingMapGridPadding = 2;
  NearLogicGridSize = 3;
  LogicGridModel.clear();
  LogicMaxCol = 0;
  LogicMaxRow = 0;
  OutSideLogicGrids_8 = {};
  MapGridOutside_8 = {};
  LogicGridH = LogicGridW = LogicGridHH = LogicGridHW = 0;
  LogicGridPosModel.clear();
  BlockLogicRings().clear();
  BlockMapRings().clear();
  BlockPairRings().clear();
}

HomeMapBlockComp::HomeMapBlockComp(BaseMap& map) : MapComponent(map) {
  playerHome = dynamic_cast<PlayerHome*>(&map);
}

void HomeMapBlockComp::Init() {
  const auto& basic = GetBaseMap().GetMapBasicData();
  // Without map data both arrays keep zero cells, and then every checked read answers blocked.
  if (basic == nullptr) return;
  mapBlockingArray = HomeLogicBits(basic->TotalCells(), basic->MaxCols());
  // A new array is made instead of clearing the old one, so a search that still holds the earlier
  // shared pointer goes on reading its own bits.
  logicBlockingArray = std::make_shared<HomeLogicBits>(LogicMaxCol * LogicMaxRow, LogicMaxCol);
  mSharedLogicBits = logicBlockingArray;
  // SetMapBlock writes the logic bits too, so the logic grid starts as an enlarged copy of the map
  // grid. Both arrays must therefore exist by now.
  for (int32_t i = 0; i < basic->TotalCells(); ++i) SetMapBlock(i, basic->GetLayerValue("BlockLayer", i) == 1);
}

// ---- conversions ----

int32_t HomeMapBlockComp::LogicToMap(int32_t logicIndex) const {
  // Integer division drops the place inside the cell: with LogicSize 3, logic cell (7, 4) belongs
  // to map cell (2, 1).
  const auto& basic = *GetBaseMap().GetMapBasicData();
  return basic.ToIndex(LogicCol(logicIndex) / LogicSize, LogicRow(logicIndex) / LogicSize);
}

int32_t HomeMapBlockComp::MapToLTLogic(int32_t mapIndex) const {
  const auto& basic = *GetBaseMap().GetMapBasicData();
  // Gives the top-left logic cell. With LogicSize 3 and LogicMaxCol 30, map cell (2, 1) gives 6 +
  // 3 * 30 = 96.
  return basic.Col(mapIndex) * LogicSize + basic.Row(mapIndex) * LogicSize * LogicMaxCol;
}

int32_t HomeMapBlockComp::MapToMiddleLogic(int32_t mapIndex) const {
  const auto& basic = *GetBaseMap().GetMapBasicData();
  // Half of an odd size hits the exact centre: for size 3 it is 1, so map cell (2, 1) gives logic
  // cell (7, 4).
  const int32_t half = LogicSize / 2;
  return (basic.Col(mapIndex) * LogicSize + half) + (basic.Row(mapIndex) * LogicSize + half) * LogicMaxCol;
}

int32_t HomeMapBlockComp::MapToLogic(int32_t mapGrid, int32_t insideIndex) const {
  // The inside index runs row by row. With size 3 and width 30, index 4 in the cell starting at 96
  // gives 96 + 30 + 1 = 127, its middle.
  return MapToLTLogic(mapGrid) + (insideIndex / LogicSize) * LogicMaxCol + insideIndex % LogicSize;
}

int32_t HomeMapBlockComp::IndexOfInMapGrid(int32_t logicIndex) const {
  return IndexOfInMapGrid(LogicToMap(logicIndex), logicIndex);
}

int32_t HomeMapBlockComp::IndexOfInMapGrid(int32_t mapIndex, int32_t logicIndex) const {
  // Inverse of MapToLogic: the distance from the top-left cell is looked up in LogicGridModel, so
  // 127 - 96 = 31 is found at index 4 for size 3 and width 30. A logic index outside this map cell
  // matches no entry and gives -1, as does an empty model before SetLogicSize.
  const int32_t offset = logicIndex - MapToLTLogic(mapIndex);
  for (size_t i = 0; i < LogicGridModel.size(); ++i)
    if (LogicGridModel[i] == offset) return static_cast<int32_t>(i);
  return -1;
}

// ---- positions ----

void HomeMapBlockComp::LogicPosition(int32_t logicIndex, Platform::Engine::Vector3& pos) const {
  const int32_t inside = IndexOfInMapGrid(logicIndex);
  if (inside == -1) return;
  const auto& basic = *GetBaseMap().GetMapBasicData();
  const int32_t cell = LogicToMap(logicIndex);
  const int32_t c = inside % LogicSize, r = inside / LogicSize;
  pos.x = basic.PosX(cell) + LogicGridHW * static_cast<float>(c - r);
  // The term -LogicSize + 1 centres the block on the map cell's position. For size 3 the middle
  // cell c = r = 1 gives 2 - 3 + 1 = 0, and the top-left cell lies two half heights above it.
  pos.y = basic.PosY(cell) - LogicGridHH * static_cast<float>(c + r - LogicSize + 1);
}

Platform::Engine::Vector3 HomeMapBlockComp::LogicPos3(int32_t logicPoint) const {
  const int32_t inside = IndexOfInMapGrid(logicPoint);
  if (inside == -1) return {kBlockNoPos, kBlockNoPos, kBlockNoPos};
  Platform::Engine::Vector3 pos;
  LogicPosition(logicPoint, pos);
  const auto& basic = *GetBaseMap().GetMapBasicData();
  // Subtracting the inside index gives each logic cell of one map cell its own z, falling row by
  // row.
  pos.z = static_cast<float>(-basic.ZV1_1(LogicToMap(logicPoint)) - inside) / MapBasicData::Z_SIZE;
  return pos;
}

CommonLang::Ref<CVector3> HomeMapBlockComp::LogicPos(int32_t logicPoint, CommonLang::Ref<CVector3> vector3) const {
  if (vector3 == nullptr) vector3 = std::make_shared<CVector3>();
  const Platform::Engine::Vector3 pos = LogicPos3(logicPoint);
  vector3->x = pos.x;
  vector3->y = pos.y;
  vector3->z = pos.z;
  return vector3;
}

float HomeMapBlockComp::Distance(const Platform::Engine::Vector3& pos, int32_t logicPoint) const {
  if (IndexOfInMapGrid(logicPoint) == -1) return std::numeric_limits<float>::max();
  const Platform::Engine::Vector3 at = LogicPos3(logicPoint);
  const float dx = pos.x - at.x, dy = pos.y - at.y;
  return std::sqrt(dx * dx + dy * dy);
}

float HomeMapBlockComp::Distance(const CVector3& pos, int32_t logicPoint) const {
  return Distance(Platform::Engine::Vector3{pos.x, pos.y, pos.z}, logicPoint);
}

float HomeMapBlockComp::Distance(int32_t logicPoint1, int32_t logicPoint2) const {
  // The first cell is tested here, since its -999 position would be measured like a real one. The
  // overload called next tests the second.
  if (IndexOfInMapGrid(logicPoint1) == -1) return std::numeric_limits<float>::max();
  return Distance(LogicPos3(logicPoint1), logicPoint2);
}

// Trace for the layout below: cell (0, 0) sits at (0, 2 HH), so yy = 0.5 and xx = 0, and both
// floors take 0.5 down to 0. Cell (1, 0) sits at (HW, HH), so yy = 0 and xx = 0.5, which gives
// column 1 and row 0. The result is not clamped, so it names a real cell only for positions on the
// grid.
int32_t HomeMapBlockComp::PositionToLogic(float posX, float posY) const {
  // A logic cell (c, r) sits at x = HW (c - r), y = HH (2 - c - r) on an
  // unstaggered map, so x' - y' = c - 1/2 and -(x' + y') = r - 1/2: its
  // diamond spans [c - 1, c) in the first and [r - 1, r) in the second.
  const double yy = (static_cast<double>(posY) - LogicGridHH) / LogicGridH;
  const double xx = static_cast<double>(posX) / LogicGridW;
  // floor, not plain truncation: -0.3 must become column -1, whereas truncation would pull it onto
  // column 0.
  const int32_t logicCol = CommonLang::TruncToS32(std::floor(xx - yy + 1.0));
  const int32_t logicRow = CommonLang::TruncToS32(std::floor(-(yy + xx) + 1.0));
  return LogicIndex(logicCol, logicRow);
}

// ---- directions ----

HomeMapBlockComp::ForceEnum HomeMapBlockComp::GetForce(int32_t padding) noexcept {
  // Works on an index difference alone. With width 30, 29 is left-down and -29 is right-up. It
  // cannot see row ends, so the step from the last cell of a row to the first of the next also
  // reads as right.
  const int32_t L = LogicMaxCol;
  if (padding == -1) return ForceEnum::ForceLeft;
  if (padding == 1) return ForceEnum::ForceRight;
  if (padding == L) return ForceEnum::ForceDown;
  if (padding == -L) return ForceEnum::ForceUp;
  if (padding == L + 1) return ForceEnum::ForceRightDown;
  if (padding == L - 1) return ForceEnum::ForceLeftDown;
  if (padding == 1 - L) return ForceEnum::ForceRightUp;
  if (padding == -1 - L) return ForceEnum::ForceLeftUp;
  return ForceEnum::ForceNone;
}

HomeMapBlockComp::ForceEnum HomeMapBlockComp::GetForce8(int32_t paddingCol, int32_t paddingRow) noexcept {
  // Must stay in the same order as OutSideGrids_8, because the match position there picks the
  // direction here.
  constexpr std::array<ForceEnum, 8> kForces{ForceEnum::ForceUp,       ForceEnum::ForceRightUp, ForceEnum::ForceRight,
                                             ForceEnum::ForceRightDown, ForceEnum::ForceDown,    ForceEnum::ForceLeftDown,
                                             ForceEnum::ForceLeft,      ForceEnum::ForceLeftUp};
  for (size_t i = 0; i < 8; ++i)
    if (OutSideGrids_8[i] == Offset{paddingCol, paddingRow}) return kForces[i];
  return ForceEnum::ForceNone;
}

HomeMapBlockComp::ForceEnum HomeMapBlockComp::LogicGridGetForce(int32_t source, int32_t target) noexcept {
  // Only the signs of the column and row differences count, at any distance: from (2, 2) to (5, 3)
  // is right-down although the line is far from diagonal.
  const int32_t sc = LogicCol(source), sr = LogicRow(source);
  const int32_t tc = LogicCol(target), tr = LogicRow(target);
  if (tc > sc) return tr == sr ? ForceEnum::ForceRight : tr > sr ? ForceEnum::ForceRightDown : ForceEnum::ForceRightUp;
  if (tc < sc) return tr == sr ? ForceEnum::ForceLeft : tr > sr ? ForceEnum::ForceLeftDown : ForceEnum::ForceLeftUp;
  return tr == sr ? ForceEnum::ForceNone : tr > sr ? ForceEnum::ForceDown : ForceEnum::ForceUp;
}

// ---- blocking ----

void HomeMapBlockComp::SetMapBlock(int32_t mapGridIndex, bool block) {
  mapBlockingArray.SetItem(mapGridIndex, block);
  // SetItem ignores a bad index by itself, but the logic offsets below need a real map cell to
  // start from.
  if (mapGridIndex < 0 || mapGridIndex >= mapBlockingArray.TotalCount()) return;
  const int32_t lt = MapToLTLogic(mapGridIndex);
  // Overwrites the cell's whole logic block, including bits set one by one through SetLogicBlock.
  for (const int32_t offset : LogicGridModel) logicBlockingArray->SetItem(lt + offset, block);
}

void HomeMapBlockComp::SetBuildingBlock(int32_t ltMapGrid, int32_t mapAreaCol, int32_t mapAreaRow,
                                        int32_t passLogicCol, int32_t passLogicRow, bool block) {
  const auto& basic = *GetBaseMap().GetMapBasicData();
  const int32_t col0 = basic.Col(ltMapGrid), row0 = basic.Row(ltMapGrid);
  for (int32_t r = 0; r < mapAreaRow; ++r)
    for (int32_t c = 0; c < mapAreaCol; ++c)
      if (basic.IsInMap(col0 + c, row0 + r)) mapBlockingArray.SetItem(basic.ToIndex(col0 + c, row0 + r), block);
  const int32_t lc0 = col0 * LogicSize, lr0 = row0 * LogicSize;
  // The pass strip is taken off once from the whole area, not from each cell. A 2 x 2 area with
  // size 3 and one pass column and row writes 5 x 5 of its 36 logic cells. All four map cells are
  // still written, so a cell can be map-blocked and yet hold free logic cells. A strip as wide as
  // the area writes no logic bits.
  const int32_t cols = mapAreaCol * LogicSize - passLogicCol, rows = mapAreaRow * LogicSize - passLogicRow;
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < cols; ++c)
      if (IsInLogicGrid(lc0 + c, lr0 + r)) logicBlockingArray->SetItem(LogicIndex(lc0 + c, lr0 + r), block);
}

bool HomeMapBlockComp::IsMapBlockByMapGrid(int32_t col, int32_t row) const {
  const auto& basic = *GetBaseMap().GetMapBasicData();
  return !basic.IsInMap(col, row) || mapBlockingArray.Item(basic.ToIndex(col, row));
}

bool HomeMapBlockComp::IsMapBlockByLogicGrid(int32_t logicGridIndex) const {
  // Needed before the conversion: division truncates toward zero, so index -1 would otherwise be
  // taken for map cell 0.
  if (logicGridIndex < 0 || logicGridIndex >= logicBlockingArray->TotalCount()) return true;
  return mapBlockingArray.Item(LogicToMap(logicGridIndex));
}

bool HomeMapBlockComp::IsLogicBlockByMapGrid(int32_t mapGridIndex) const {
  const int32_t lt = MapToLTLogic(mapGridIndex);
  // One blocked logic cell is enough to count the whole map cell as blocked.
  for (const int32_t offset : LogicGridModel)
    if (logicBlockingArray->Item(lt + offset)) return true;
  return false;
}

int32_t HomeMapBlockComp::FindMapGridNotLogicBlockPoint(int32_t mapGrid) const {
  if (!GetBaseMap().GetMapBasicData()->IsInMap(mapGrid)) return -1;
  const int32_t lt = MapToLTLogic(mapGrid);
  for (const int32_t offset : LogicGridModel)
    if (!logicBlockingArray->Item(lt + offset)) return lt + offset;
  return -1;
}

// ---- rings ----

const std::vector<HomeMapBlockComp::Offset>& HomeMapBlockComp::GetOutsideRing(int32_t size) {
  auto& rings = BlockPairRings();
  auto found = rings.find(size);
  if (found == rings.end()) found = rings.emplace(size, BlockRingSteps(size)).first;
  return found->second;
}

const std::vector<int32_t>& HomeMapBlockComp::GetOutsideLogicGrids(int32_t size) {
  auto& rings = BlockLogicRings();
  auto found = rings.find(size);
  if (found == rings.end()) {
    std::vector<int32_t> offsets;
    // The steps lose their column here, so an index ring alone cannot tell when a neighbour
    // crosses a row end. The searches below use the pair ring for that reason.
    for (const Offset& step : GetOutsideRing(size)) offsets.push_back(step.first + step.second * LogicMaxCol);
    found = rings.emplace(size, std::move(offsets)).first;
  }
  return found->second;
}

void HomeMapBlockComp::GetOutsideLogicGrids(int32_t size, std::vector<int32_t>& logicGrids) {
  const auto& ring = GetOutsideLogicGrids(size);
  logicGrids.insert(logicGrids.end(), ring.begin(), ring.end());
}

const std::vector<int32_t>& HomeMapBlockComp::GetOutsideMapGrids_8(int32_t size, const MapBasicData& basicData) {
  auto& rings = BlockMapRings();
  auto found = rings.find(size);
  if (found == rings.end()) {
    std::vector<int32_t> offsets;
    for (const Offset& step : GetOutsideRing(size)) offsets.push_back(step.first + step.second * basicData.MaxCols());
    found = rings.emplace(size, std::move(offsets)).first;
  }
  return found->second;
}

std::vector<int32_t>& HomeMapBlockComp::GetAllOutsideMapGrids_8(std::vector<int32_t>& list, int32_t size,
                                                                const MapBasicData& basicData) {
  // Appends the rings from the nearest outward and does not empty the list first. Size 2 adds 8 +
  // 14 = 22 offsets.
  for (int32_t s = 1; s <= size; ++s) {
    const auto& ring = GetOutsideMapGrids_8(s, basicData);
    list.insert(list.end(), ring.begin(), ring.end());
  }
  return list;
}

// ---- searches ----

int32_t HomeMapBlockComp::MapStep(int32_t mapGrid, const Offset& step) const {
  const auto& basic = *GetBaseMap().GetMapBasicData();
  if (!basic.IsInMap(mapGrid)) return -1;
  // On a map of 10 columns, a step right from cell 9 gives column 10 and so -1, where adding 1 to
  // the index would land on the next row.
  const int32_t col = basic.Col(mapGrid) + step.first, row = basic.Row(mapGrid) + step.second;
  return basic.IsInMap(col, row) ? basic.ToIndex(col, row) : -1;
}

int32_t HomeMapBlockComp::LogicStep(int32_t logicGrid, const Offset& step) noexcept {
  if (logicGrid < 0 || logicGrid >= LogicMaxCol * LogicMaxRow) return -1;
  const int32_t col = LogicCol(logicGrid) + step.first, row = LogicRow(logicGrid) + step.second;
  return IsInLogicGrid(col, row) ? LogicIndex(col, row) : -1;
}

bool HomeMapBlockComp::HasWorkerOnMapGrid(int32_t mapGrid) const {
  // A map that is not a player home counts as having no workers.
  return playerHome != nullptr && playerHome->Worker()->GetWorkerByMapGrid(mapGrid) != nullptr;
}

bool HomeMapBlockComp::HasWorkerOnLogicGrid(int32_t logicGrid) const {
  return playerHome != nullptr && playerHome->Worker()->GetWorkerByLogicGridIndex(logicGrid) != nullptr;
}

// The upper bound is exclusive and count must be above 0, so callers deal with an empty list
// first.
int32_t HomeMapBlockComp::Draw(int32_t count) { return GetBaseMap().RandomRange(0, count); }

int32_t HomeMapBlockComp::GetDistance(int32_t logicIndex1, int32_t logicIndex2) noexcept {
  return std::abs(LogicCol(logicIndex1) - LogicCol(logicIndex2)) + std::abs(LogicRow(logicIndex1) - LogicRow(logicIndex2));
}

int32_t HomeMapBlockComp::FindAroundMapGridCanMoveAndNoUserMapGrid(int32_t mapGrid, int32_t aroundSize) {
  auto candidates = CommonLang::ListObjectPool<int32_t>::AllocAutoRelease();
  // Rings are taken from the nearest outward, so the cap on candidates favours close cells. It is
  // tested in both loops, to stop inside a ring and to start no further one.
  for (int32_t s = 1; s <= aroundSize && candidates->Count() < 2 * ConfigTools::MaxRandomCount; ++s) {
    for (const Offset& step : GetOutsideRing(s)) {
      if (candidates->Count() >= 2 * ConfigTools::MaxRandomCount) break;
      const int32_t cell = MapStep(mapGrid, step);
      if (cell < 0 || IsMapBlockByMapGrid(cell) || HasWorkerOnMapGrid(cell)) continue;
      candidates->Add(cell);
    }
  }
  if (candidates->Count() == 0) return -1;
  return (*candidates)[Draw(candidates->Count())];
}

int32_t HomeMapBlockComp::FindAroundMapGridCanMoveNotUserLogicGrid(int32_t mapGrid, int32_t aroundSize) {
  auto candidates = CommonLang::ListObjectPool<int32_t>::AllocAutoRelease();
  for (int32_t s = 1; s <= aroundSize && candidates->Count() < ConfigTools::MaxRandomCount; ++s) {
    for (const Offset& step : GetOutsideRing(s)) {
      if (candidates->Count() >= ConfigTools::MaxRandomCount) break;
      const int32_t cell = MapStep(mapGrid, step);
      if (cell < 0) continue;
      // A map-blocked cell can still offer a free logic cell, such as the pass strip left by
      // SetBuildingBlock. An open cell offers its middle one.
      if (IsMapBlockByMapGrid(cell)) {
        const int32_t free = FindMapGridNotLogicBlockPoint(cell);
        if (free != -1) candidates->Add(free);
      } else {
        candidates->Add(MapToMiddleLogic(cell));
      }
    }
  }
  // Workers are looked up only for drawn cells. Each draw removes its candidate, so the loop ends,
  // and -1 means that every gathered candidate was occupied or none was found.
  while (candidates->Count() > 0) {
    const int32_t at = Draw(candidates->Count());
    const int32_t logic = (*candidates)[at];
    candidates->RemoveAt(at);
    if (!HasWorkerOnLogicGrid(logic)) return logic;
  }
  return -1;
}

int32_t HomeMapBlockComp::FindCanMoveNotUserLogicGridByUnitForce(int32_t logicGrid, ForceEnum forceEnum,
                                                                 int32_t minSize, int32_t maxSize) {
  if (maxSize < minSize) return -1;
  auto candidates = CommonLang::ListObjectPool<int32_t>::AllocAutoRelease();
  for (int32_t s = minSize; s <= maxSize; ++s) {
    for (const Offset& step : GetOutsideRing(s)) {
      const int32_t cell = LogicStep(logicGrid, step);
      // For a straight direction a ring of size 1 or more has just one matching cell, so sizes 1
      // to 3 give at most three candidates.
      if (cell < 0 || LogicGridGetForce(logicGrid, cell) != forceEnum || HasWorkerOnLogicGrid(cell)) continue;
      candidates->Add(cell);
    }
  }
  if (candidates->Count() == 0) return -1;
  return (*candidates)[Draw(candidates->Count())];
}

int32_t HomeMapBlockComp::FindAroundLogicGridCanMoveLogicGrid(int32_t logicGrid, int32_t aroundSize,
                                                              const std::function<bool(int32_t mapGrid)>& isInBuilding) {
  auto inner = CommonLang::ListObjectPool<int32_t>::AllocAutoRelease();
  auto outer = CommonLang::ListObjectPool<int32_t>::AllocAutoRelease();
  for (const Offset& step : GetOutsideRing(aroundSize)) {
    const int32_t cell = LogicStep(logicGrid, step);
    // Kept as the game counts it: cells whose logic bit is set.
    if (cell < 0 || !logicBlockingArray->Item(cell)) continue;
    if (isInBuilding && isInBuilding(LogicToMap(cell)))
      inner->Add(cell);
    else
      outer->Add(cell);
  }
  // Cells accepted by isInBuilding win outright, and the others are drawn from only when there are
  // none. Without the predicate everything lies in the outer list.
  if (inner->Count() > 0) return (*inner)[Draw(inner->Count())];
  if (outer->Count() > 0) return (*outer)[Draw(outer->Count())];
  return -1;
}

int32_t HomeMapBlockComp::GetNearstReachableLogicPoint(int32_t startLogicPoint, int32_t finalLogicPoint) const {
  const int32_t fc = LogicCol(finalLogicPoint), fr = LogicRow(finalLogicPoint);
  // Looks at full square rings up to 4 cells from the final cell, and the first ring with a free
  // cell decides. Within it the cell with the smallest column plus row distance to the start wins.
  // On open ground with start (4, 10) and final (10, 10), ring 0 already returns the final cell;
  // if only that is blocked, ring 1 gives (9, 10) at distance 5.
  for (int32_t i = 0; i <= 4; ++i) {
    int32_t best = -1, bestDistance = 0;
    const auto consider = [&](int32_t c, int32_t r) {
      if (!IsInLogicGrid(c, r)) return;
      const int32_t cell = LogicIndex(c, r);
      if (logicBlockingArray->Item(cell)) return;
      const int32_t d = GetDistance(startLogicPoint, cell);
      // The strict comparison keeps the cell considered first on a tie.
      if (best == -1 || d < bestDistance) {
        best = cell;
        bestDistance = d;
      }
    };
    for (int32_t c = fc - i; c <= fc + i; ++c) {
      consider(c, fr - i);
      consider(c, fr + i);
    }
    // The corners were covered by the rows above, so the sides leave them out.
    for (int32_t r = fr - i + 1; r <= fr + i - 1; ++r) {
      consider(fc - i, r);
      consider(fc + i, r);
    }
    if (best != -1) return best;
  }
  return -1;
}

void HomeMapBlockComp::FindMoveRoute(int32_t startLogicIndex, int32_t finalLogicIndex, RouteCallback callback,
                                     int32_t moveSpeed, bool ignoralBlock) {
  if (!ignoralBlock && !IsLogicBlockByLogicGrid(finalLogicIndex)) {
    finalLogicIndex = GetNearstReachableLogicPoint(startLogicIndex, finalLogicIndex);
    if (finalLogicIndex == -1) {
      // This answer arrives inside the call, while a route comes later, so a caller must have its
      // own state ready before asking.
      if (callback) callback(nullptr, moveSpeed);
      return;
    }
  }
  HomeMapFindRouteComp* route = GetBaseMap().GetComponent<HomeMapFindRouteComp>();
  if (route == nullptr) return;
  route->RunFindRouteTask(startLogicIndex, finalLogicIndex, moveSpeed, ignoralBlock, std::move(callback));
}
