/*
 * Answers questions about neighbouring cells, facings and distances for two layouts: a plain one
 * with four neighbours and a staggered one with six, whose offsets depend on the parity of the
 * centre column. Disks and rings of (dCol, dRow) offsets are built once per size and layout in
 * caches shared by all maps; the queries pick a list by parity and add its offsets to a cell or
 * compare against them. InitOutside prepares a second form, index offsets that depend on the map's
 * width, and OffsetStep applies those with edge checks. The last methods intersect segments with
 * each other and with the map's sides.
 */
#include <array>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>

#include "base/lang/numeric.h"
#include "base/math/collision_math.h"
#include "base/math/math_wrapper.h"
#include "map_data/map_basic_data.h"

using Vector2Int = Platform::Engine::Vector2Int;
using ForceEnum = MapBasicData::ForceEnum;
using GridList = MapBasicData::GridList;

// Entry i belongs to ForceEnum value i + 1 and to entry i of the six-entry index tables in
// InitOutside, so the order must not change in one place alone. Odd columns sit half a tile lower,
// hence their side neighbours are one row further on.
const std::array<Vector2Int, 6> MapBasicData::OutSideGrids_6_Even{
    {{0, -1}, {0, 1}, {-1, -1}, {1, -1}, {1, 0}, {-1, 0}}};
const std::array<Vector2Int, 6> MapBasicData::OutSideGrids_6_Odd{{{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {1, 1}, {-1, 1}}};
const std::array<Vector2Int, 4> MapBasicData::OutSideGrids_4{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};

namespace {

// Floor division for the ring formulas (their arguments are never negative
// here, but the formula says floor).
constexpr int32_t GridsFloorDiv2(int32_t v) noexcept { return v >= 0 ? v / 2 : -((1 - v) / 2); }

// Appends the ring at distance r around a centre, in the fixed order the
// route searches and the sorting layer rely on.
void GridsAppendRing(GridList& out, int32_t r, bool useStaggered, bool isEven) {
  if (!useStaggered) {
    // The four tips plus four cells per j make 4r cells with |dCol| + |dRow| = r; radius 2 gives
    // 8.
    out.push_back({r, 0});
    out.push_back({-r, 0});
    out.push_back({0, r});
    out.push_back({0, -r});
    for (int32_t j = 1; j < r; ++j) {
      out.push_back({-j, j - r});
      out.push_back({-j, r - j});
      out.push_back({j, j - r});
      out.push_back({j, r - j});
    }
    return;
  }
  // Two poles, four cells per j, and two side columns of r + 1 cells make 6r cells in all.
  out.push_back({0, -r});
  out.push_back({0, r});
  for (int32_t j = 1; j < r; ++j) {
    // For radius 2 and j = 1, an even centre gets rows -2 and 1, an odd one -1 and 2, following
    // the half-tile shift.
    const int32_t up = (isEven ? GridsFloorDiv2(j) : GridsFloorDiv2(j + 1)) - r;
    const int32_t down = r - (isEven ? GridsFloorDiv2(j + 1) : GridsFloorDiv2(j));
    out.push_back({-j, up});
    out.push_back({j, up});
    out.push_back({-j, down});
    out.push_back({j, down});
  }
  // First row of the side columns: for radius 1 it is -1 from an even centre (rows -1 and 0) and 0
  // from an odd one (rows 0 and 1), as in the six-entry tables.
  const int32_t top = isEven ? -GridsFloorDiv2(r - 1) - 1 : -GridsFloorDiv2(r);
  for (int32_t k = 0; k <= r; ++k) {
    out.push_back({-r, top + k});
    out.push_back({r, top + k});
  }
}

// Sums the ring sizes, 4k or 6k for k = 1 to r: radius 2 holds 12 cells in the plain layout and 18
// in the staggered one, the centre not counted.
int64_t GridsDiskCount(int32_t r, bool useStaggered) noexcept {
  const int64_t n = static_cast<int64_t>(r) * (r + 1);
  return useStaggered ? 3 * n : 2 * n;
}

// One lazily built list per size. Readers of a published list take no
// lock; the first builder of a size builds it under the lock, so
// concurrent first users all get the one list.
class GridsListCache {
 public:
  // The size indexes mFast directly and must not be negative; the callers turn away sizes below 1.
  // The builder runs with mLock held, so it must not ask this same cache for a list.
  template <class Build>
  const GridList* Get(int32_t size, const Build& build) {
    if (size < kFastSizes) {
      // Acquire pairs with the release store below, so a reader that sees the pointer also sees
      // the filled list.
      if (const GridList* list = mFast[static_cast<size_t>(size)].load(std::memory_order_acquire)) return list;
    }
    const std::lock_guard lock(mLock);
    // Looked up again under the lock, as another thread may have built this size meanwhile. The
    // list sits behind a unique_ptr, so returned pointers survive later insertions.
    auto& slot = mLists[size];
    if (!slot) {
      slot = std::make_unique<GridList>();
      build(*slot);
      if (size < kFastSizes) mFast[static_cast<size_t>(size)].store(slot.get(), std::memory_order_release);
    }
    return slot.get();
  }

 private:
  static constexpr int32_t kFastSizes = 64;
  std::array<std::atomic<const GridList*>, kFastSizes> mFast{};
  std::mutex mLock;
  std::map<int32_t, std::unique_ptr<GridList>> mLists;
};

// Disks and rings: staggered even, staggered odd, plain.
struct GridsCaches {
  // Rings need a cache apart from the disks: building a ring fetches its disk while the ring cache
  // is locked, and one shared non-recursive mutex would deadlock. The locks are taken in the order
  // ring, then disk.
  GridsListCache disks[3];
  GridsListCache rings[3];
};

GridsCaches& GridsCachesInstance() {
  // Never destroyed: a worker may still ask while statics go away.
  static GridsCaches* const caches = new GridsCaches();
  return *caches;
}

// Parity has no effect in the plain layout, so both parities share slot 2.
constexpr int GridsLayoutSlot(bool useStaggered, bool isEven) noexcept { return useStaggered ? (isEven ? 0 : 1) : 2; }

const std::array<Vector2Int, 6>& GridsStaggeredTable(bool isEven) noexcept {
  return isEven ? MapBasicData::OutSideGrids_6_Even : MapBasicData::OutSideGrids_6_Odd;
}

bool GridsIsNeighbourOffset(int32_t dCol, int32_t dRow, bool useStaggered, bool isEven) noexcept {
  const Vector2Int offset{dCol, dRow};
  if (useStaggered) {
    for (const Vector2Int& entry : GridsStaggeredTable(isEven))
      if (entry == offset) return true;
    return false;
  }
  for (const Vector2Int& entry : MapBasicData::OutSideGrids_4)
    if (entry == offset) return true;
  return false;
}

constexpr bool GridsIsEvenCol(int32_t col) noexcept { return (col & 1) == 0; }

}  // namespace

// The tables are constants, so there is nothing left to fill.
void MapBasicData::InitRouteGrids() {}

ForceEnum MapBasicData::GetForce(int32_t paddingCol, int32_t paddingRow, bool useStaggered, bool isEven) {
  return useStaggered ? GetUseStaggeredForce(paddingCol, paddingRow, isEven)
                      : GetNotUseStaggeredForce(paddingCol, paddingRow);
}

ForceEnum MapBasicData::GetUseStaggeredForce(int32_t paddingCol, int32_t paddingRow, bool isEven) {
  const auto& table = GridsStaggeredTable(isEven);
  // The same offset can mean different facings: (1, 0) is entry 4 from an even column, giving
  // ForceRightDown, but entry 3 from an odd one, giving ForceRightUp. An offset that is no direct
  // neighbour gives ForceNone.
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i] == Vector2Int{paddingCol, paddingRow}) return static_cast<ForceEnum>(i + 1);
  return ForceEnum::ForceNone;
}

ForceEnum MapBasicData::GetNotUseStaggeredForce(int32_t x, int32_t y) {
  // The column is tested first, so a diagonal (1, -1) reads as right. An offset (2, 0) gives none,
  // while (2, 1) still reads as down.
  if (x == -1) return ForceEnum::ForceLeft;
  if (x == 1) return ForceEnum::ForceRight;
  if (y == -1) return ForceEnum::ForceUp;
  if (y == 1) return ForceEnum::ForceDown;
  return ForceEnum::ForceNone;
}

ForceEnum MapBasicData::GetBackForce(ForceEnum forceEnum, bool useStaggered) {
  if (useStaggered) {
    switch (forceEnum) {
      case ForceEnum::ForceUp: return ForceEnum::ForceRight;
      case ForceEnum::ForceDown: return ForceEnum::ForceLeft;
      case ForceEnum::ForceLeftUp: return ForceEnum::ForceRightDown;
      case ForceEnum::ForceRightUp: return ForceEnum::ForceLeftDown;
      case ForceEnum::ForceRightDown: return ForceEnum::ForceLeftUp;
      case ForceEnum::ForceLeftDown: return ForceEnum::ForceRightUp;
      default: return forceEnum;
    }
  }
  switch (forceEnum) {
    case ForceEnum::ForceUp: return ForceEnum::ForceLeft;
    case ForceEnum::ForceDown: return ForceEnum::ForceRight;
    case ForceEnum::ForceLeft: return ForceEnum::ForceRight;
    case ForceEnum::ForceRight: return ForceEnum::ForceLeft;
    default: return forceEnum;
  }
}

Vector2Int MapBasicData::GetForceGrid(int32_t col, int32_t row, ForceEnum force, bool useStaggered) {
  const auto f = static_cast<int32_t>(force);
  if (useStaggered) {
    if (f < 1 || f > 6) return {col, row};
    // Parity comes from the starting column: value 5 leads from (4, 2) to (5, 2), but from (5, 2)
    // to (6, 3).
    const Vector2Int step = GridsStaggeredTable(GridsIsEvenCol(col))[static_cast<size_t>(f - 1)];
    return {col + step.x, row + step.y};
  }
  switch (force) {
    case ForceEnum::ForceUp: return {col, row - 1};
    case ForceEnum::ForceDown: return {col, row + 1};
    case ForceEnum::ForceLeft: return {col - 1, row};
    case ForceEnum::ForceRight: return {col + 1, row};
    default: return {col, row};
  }
}

const GridList* MapBasicData::GetGridsOutside(int32_t size, bool useStaggered, bool isEven) {
  if (size < 1) return nullptr;
  return GridsCachesInstance().disks[GridsLayoutSlot(useStaggered, isEven)].Get(size, [&](GridList& list) {
    list.reserve(static_cast<size_t>(GridsDiskCount(size, useStaggered)));
    // Rings go in from the inside out, so a smaller disk is a prefix of a larger one;
    // GetRoundGrids depends on this.
    for (int32_t r = 1; r <= size; ++r) GridsAppendRing(list, r, useStaggered, isEven);
  });
}

const GridList* MapBasicData::GetRoundGrids(int32_t round, bool useStaggered, bool isEven) {
  if (round < 1) return nullptr;
  // The first ring is the whole disk of radius 1, so both queries share that list. Its order
  // differs from the OutSideGrids tables, so a position in it does not stand for a facing.
  if (round == 1) return GetGridsOutside(1, useStaggered, isEven);
  return GridsCachesInstance().rings[GridsLayoutSlot(useStaggered, isEven)].Get(round, [&](GridList& list) {
    // The disk of radius round-1 is the disk's own prefix and its pairs
    // are distinct, so removing each of them once leaves exactly the tail.
    const GridList& disk = *GetGridsOutside(round, useStaggered, isEven);
    // For a staggered ring 3, the disk has 36 entries and the inner disk 18, leaving the last 18 =
    // 6 x 3.
    const auto inner = static_cast<size_t>(GridsDiskCount(round - 1, useStaggered));
    list.assign(disk.begin() + static_cast<std::ptrdiff_t>(inner), disk.end());
  });
}

void MapBasicData::RemoveIntArray(GridList& list, Vector2Int pair) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (*it == pair) {
      list.erase(it);
      return;
    }
  }
}

std::vector<int32_t> MapBasicData::GetAllOutSideGrids(int32_t col, int32_t row, int32_t size, const MapBasicData& map) {
  std::vector<int32_t> list;
  GetAllOutsideGrids(list, col, row, size, map);
  return list;
}

void MapBasicData::GetAllOutsideGrids(std::vector<int32_t>& list, int32_t col, int32_t row, int32_t size,
                                      const MapBasicData& map) {
  const GridList* disk = GetGridsOutside(size, map.UseStaggered(), GridsIsEvenCol(col));
  if (disk == nullptr) return;
  for (const Vector2Int& d : *disk) {
    // Tested as column and row before the index is formed, since a column past the edge would wrap
    // into a neighbouring row. Results are appended without clearing the list, and the centre is
    // not among them.
    if (map.IsInMap(col + d.x, row + d.y)) list.push_back(map.ToIndex(col + d.x, row + d.y));
  }
}

void MapBasicData::SetAllOutsideGridsToHashSet(int32_t gridIndex, int32_t size, const MapBasicData& map,
                                               std::unordered_set<int32_t>& set) {
  SetAllOutsideGridsToHashSet(map.Col(gridIndex), map.Row(gridIndex), size, map, set);
}

void MapBasicData::SetAllOutsideGridsToHashSet(int32_t col, int32_t row, int32_t size, const MapBasicData& map,
                                               std::unordered_set<int32_t>& set) {
  const GridList* disk = GetGridsOutside(size, map.UseStaggered(), GridsIsEvenCol(col));
  if (disk == nullptr) return;
  for (const Vector2Int& d : *disk) {
    if (map.IsInMap(col + d.x, row + d.y)) set.insert(map.ToIndex(col + d.x, row + d.y));
  }
}

int32_t MapBasicData::ManhatonLength(int32_t col1, int32_t row1, int32_t col2, int32_t row2) noexcept {
  return std::abs(col2 - col1) + std::abs(row2 - row1);
}

ForceEnum MapBasicData::GetForce(int32_t gridIndex1, int32_t gridIndex2) const {
  const int32_t col1 = Col(gridIndex1);
  return GetForce(Col(gridIndex2) - col1, Row(gridIndex2) - Row(gridIndex1), UseStaggered(), GridsIsEvenCol(col1));
}

int32_t MapBasicData::GetSameForcePoint(int32_t gridIndex, ForceEnum forceEnum) const {
  const auto f = static_cast<int32_t>(forceEnum);
  const bool moves = UseStaggered() ? (f >= 1 && f <= 6)
                                    : (forceEnum == ForceEnum::ForceUp || forceEnum == ForceEnum::ForceDown ||
                                       forceEnum == ForceEnum::ForceLeft || forceEnum == ForceEnum::ForceRight);
  // A facing without a step gives -1, but the step itself is not range-checked; OffsetStep is the
  // variant that refuses to leave the map.
  if (!moves) return -1;
  const Vector2Int next = GetForceGrid(Col(gridIndex), Row(gridIndex), forceEnum, UseStaggered());
  return ToIndex(next.x, next.y);
}

bool MapBasicData::IsAdjacent(int32_t grid1, int32_t grid2) const {
  if (grid1 == grid2) return true;
  const int32_t col1 = Col(grid1);
  return GridsIsNeighbourOffset(Col(grid2) - col1, Row(grid2) - Row(grid1), UseStaggered(), GridsIsEvenCol(col1));
}

bool MapBasicData::IsInAroundPoint(int32_t sourcePoint, int32_t otherPoint) const {
  return IsInAroundPoint(sourcePoint, otherPoint, 1);
}

bool MapBasicData::IsInAroundPoint(int32_t sourcePoint, int32_t otherPoint, int32_t aroundDis) const {
  if (sourcePoint == otherPoint) return true;
  const int32_t col = Col(sourcePoint);
  const GridList* disk = GetGridsOutside(aroundDis, UseStaggered(), GridsIsEvenCol(col));
  if (disk == nullptr) return false;
  const Vector2Int offset{Col(otherPoint) - col, Row(otherPoint) - Row(sourcePoint)};
  for (const Vector2Int& d : *disk)
    if (d == offset) return true;
  return false;
}

bool MapBasicData::InPointArea(int32_t point, int32_t grid, int32_t size) const {
  if (size == 0) return point == grid;
  return IsWithinAroundGrids(point, grid, size);
}

bool MapBasicData::IsWithinAroundGrids(int32_t mapGrid, int32_t checkGrid, int32_t aroundSize) const {
  // Also guards the dereference below, because GetGridsOutside returns null for sizes below 1.
  if (aroundSize <= 0) return false;
  const int32_t col = Col(mapGrid), row = Row(mapGrid);
  const GridList* disk = GetGridsOutside(aroundSize, UseStaggered(), GridsIsEvenCol(col));
  for (const Vector2Int& d : *disk)
    if (ToIndex(col + d.x, row + d.y) == checkGrid) return true;
  return false;
}

void MapBasicData::GetAllAroundGridsToHashSet(int32_t mapGrid, int32_t aroundSize,
                                              std::unordered_set<int32_t>& set) const {
  const int32_t col = Col(mapGrid), row = Row(mapGrid);
  const GridList* disk = GetGridsOutside(aroundSize, UseStaggered(), GridsIsEvenCol(col));
  if (disk == nullptr) return;
  for (const Vector2Int& d : *disk) set.insert(ToIndex(col + d.x, row + d.y));
}

void MapBasicData::GetAllAroundGrids(int32_t mapGrid, int32_t aroundSize, std::vector<int32_t>& list) const {
  GetAllAroundGrids(Col(mapGrid), Row(mapGrid), aroundSize, list);
}

void MapBasicData::GetAllAroundGrids(int32_t mapCol, int32_t mapRow, int32_t aroundSize,
                                     std::vector<int32_t>& list) const {
  const bool isEven = GridsIsEvenCol(mapCol);
  // Each pass appends the whole disk of radius s, so near cells repeat: aroundSize 2 in the plain
  // layout appends 4 + 12 = 16 entries, the four direct neighbours twice.
  for (int32_t s = 1; s <= aroundSize; ++s) {
    for (const Vector2Int& d : *GetGridsOutside(s, UseStaggered(), isEven))
      list.push_back(ToIndex(mapCol + d.x, mapRow + d.y));
  }
}

int32_t MapBasicData::GetNearestAroundPoint(int32_t sourcePoint, int32_t otherPoint,
                                            const std::function<bool(int32_t col, int32_t row)>& invalidHandler) const {
  const int32_t col = Col(sourcePoint), row = Row(sourcePoint);
  const int32_t otherCol = Col(otherPoint), otherRow = Row(otherPoint);
  int32_t best = -1;
  int32_t bestLength = 0;
  for (const Vector2Int& d : *GetGridsOutside(1, UseStaggered(), GridsIsEvenCol(col))) {
    const int32_t c = col + d.x, r = row + d.y;
    // Despite its name, the handler selects: cells for which it returns true are kept, and without
    // a handler the result is -1. Refusing cells outside the map is left to it, as c and r are not
    // checked here.
    if (!invalidHandler || !invalidHandler(c, r)) continue;
    const int32_t length = ManhatonLength(c, r, otherCol, otherRow);
    if (best == -1 || length < bestLength) {
      best = ToIndex(c, r);
      bestLength = length;
    }
  }
  return best;
}

int32_t MapBasicData::GetManhatonLength(int32_t point1, int32_t point2) const noexcept {
  return ManhatonLength(Col(point1), Row(point1), Col(point2), Row(point2));
}

int32_t MapBasicData::Distance(int32_t startPoint, int32_t finalPoint) const {
  if (startPoint == finalPoint) return 0;
  const double dCol = Col(finalPoint) - Col(startPoint);
  const double dRow = Row(finalPoint) - Row(startPoint);
  return CommonLang::SaturateCast<int32_t>(CommonLang::MathSqrt(dCol * dCol + dRow * dRow));
}

int32_t MapBasicData::GetDistance(int32_t start, int32_t final) const {
  // A staggered neighbour counts as one step even when both offsets differ: (1, -1) from an even
  // column gives 1, not 2. Other cells get the sum of column and row differences.
  const int32_t col = Col(start);
  const int32_t dCol = Col(final) - col, dRow = Row(final) - Row(start);
  // Parity here by the signed remainder, unlike the other queries; the two
  // differ only for negative columns.
  if (UseStaggered() && GridsIsNeighbourOffset(dCol, dRow, true, col % 2 != 1)) return 1;
  return std::abs(dCol) + std::abs(dRow);
}

void MapBasicData::InitOutside() {
  const int32_t w = mapValue.width;
  // Everything is reset first, so a repeated call leaves no entries of the other layout behind.
  OutsideGridIndex_6_Even = {};
  OutsideGridIndex_6_Odd = {};
  OutsideGridIndex_12_Even = {};
  OutsideGridIndex_12_Odd = {};
  OutsideGridIndex_4 = {};
  OutsideGridIndex_8 = {};
  OutsideGridIndex_16 = {};
  Outside12_CheckPoint.Clear();
  Outside12_G.Clear();
  Outside16_CheckPoint.Clear();
  Outside16_G.Clear();
  if (mapValue.useStraggered) {
    OutsideGridIndex_6_Even = {-w, w, -w - 1, 1 - w, 1, -1};
    OutsideGridIndex_6_Odd = {-w, w, -1, 1, w + 1, w - 1};
    // Offsets are dCol + dRow x w. The first six repeat the six-entry table; the rest reach into
    // the second ring, such as 1 - 2w for (1, -2).
    OutsideGridIndex_12_Even = {-w, w, -w - 1, 1 - w, 1, -1, 1 - 2 * w, 2, w + 1, w - 1, -2, -2 * w - 1};
    OutsideGridIndex_12_Odd = {-w, w, -1, 1, w + 1, w - 1, 1 - w, 2, 2 * w + 1, 2 * w - 1, -2, -w - 1};
    // Far entry 6 + i passes between the two near entries in pairs[i]: from an even column, entry
    // 6 at (1, -2) lies beyond entry 0 at (0, -1) and entry 3 at (1, -1).
    const Vector2Int pairs[6] = {{0, 3}, {3, 4}, {1, 4}, {1, 5}, {2, 5}, {0, 2}};
    for (int32_t i = 0; i < 6; ++i) Outside12_CheckPoint.TryAdd(6 + i, pairs[i]);
    for (int32_t i = 0; i < 12; ++i) Outside12_G.TryAdd(i, i < 6 ? 100 : 150);
  } else {
    OutsideGridIndex_4 = {-w, 1, w, -1};
    // Clockwise from up, so even entries are straight and odd ones diagonal; the cost rule below
    // relies on this.
    OutsideGridIndex_8 = {-w, 1 - w, 1, w + 1, w, w - 1, -1, -w - 1};
    OutsideGridIndex_16 = {-w,        1 - w, 1,     w + 1,     w,         w - 1, -1,     -w - 1,
                           1 - 2 * w, 2 - w, w + 2, 2 * w + 1, 2 * w - 1, w - 2, -w - 2, -2 * w - 1};
    for (int32_t i = 0; i < 16; ++i) {
      // A near entry names itself twice. A far entry names two neighbours in the circle of eight,
      // and the modulo closes that circle: entry 15 gets (7, 0).
      Outside16_CheckPoint.TryAdd(i, i < 8 ? Vector2Int{i, i} : Vector2Int{i - 8, (i - 7) % 8});
      Outside16_G.TryAdd(i, i >= 8 ? 224 : (i % 2 == 0 ? 100 : 144));
    }
  }
}

// The column step of every entry; a step is sound only when the column
// moved by exactly this much.
const std::array<int32_t, 4>& MapBasicData::OutsideGridCol_4() noexcept {
  static constexpr std::array<int32_t, 4> kCols{0, 1, 0, -1};
  return kCols;
}

const std::array<int32_t, 12>& MapBasicData::OutsideGridCol_12(bool isEven) noexcept {
  // Both parities step the same columns; only the rows differ.
  static constexpr std::array<int32_t, 12> kCols{0, 0, -1, 1, 1, -1, 1, 2, 1, -1, -2, -1};
  (void)isEven;
  return kCols;
}

const std::array<int32_t, 16>& MapBasicData::OutsideGridCol_16() noexcept {
  static constexpr std::array<int32_t, 16> kCols{0, 1, 1, 1, 0, -1, -1, -1, 1, 2, 2, 1, -1, -2, -2, -1};
  return kCols;
}

int32_t MapBasicData::OffsetStep(int32_t point, int32_t offset, int32_t dCol) const noexcept {
  if (!IsInMap(point)) return -1;
  const int64_t next = static_cast<int64_t>(point) + offset;
  if (next < 0 || next >= TotalCells()) return -1;
  const auto n = static_cast<int32_t>(next);
  // At width 10, offset 1 from cell 9 reaches 10, whose column 0 differs by -9 instead of 1, so
  // the step is refused.
  return Col(n) - Col(point) == dCol ? n : -1;
}

bool MapBasicData::LineLineIntersect(float line1X1, float line1Y1, float line1X2, float line1Y2, float line2X1,
                                     float line2Y1, float line2X2, float line2Y2, float& ox, float& oy) {
  using CommonLang::Geometry::Vector2;
  Vector2 point;
  const bool meets = CommonLang::CollisionMath::LineLineIntersect({line1X1, line1Y1}, {line1X2, line1Y2},
                                                                  {line2X1, line2Y1}, {line2X2, line2Y2}, point);
  // Written even when the segments do not meet, so test the result before using the point.
  ox = point.X;
  oy = point.Y;
  return meets;
}

bool MapBasicData::LineMapSideIntersect(int32_t mapSide, float x, float y, float& ox, float& oy) const {
  ox = 0;
  oy = 0;
  Vector2 from, to, direction;
  switch (mapSide) {
    // The direction runs along an adjoining side towards the chosen one: for side 0, from LBPos to
    // LTPos.
    case 0: from = LTPos, to = RTPos, direction = {LTPos.x - LBPos.x, LTPos.y - LBPos.y}; break;
    case 1: from = RTPos, to = RBPos, direction = {RTPos.x - LTPos.x, RTPos.y - LTPos.y}; break;
    case 2: from = RBPos, to = LBPos, direction = {LBPos.x - LTPos.x, LBPos.y - LTPos.y}; break;
    case 3: from = LBPos, to = LTPos, direction = {LTPos.x - RTPos.x, LTPos.y - RTPos.y}; break;
    default: return false;
  }
  constexpr double kRayLength = 2000;
  const double angle = CommonLang::MathAtan2(direction.y, direction.x);
  // The ray is a segment of 2000 view units from (x, y): direction (2, 2) is 45 degrees and adds
  // about 1414 to both coordinates.
  const auto endX = static_cast<float>(x + kRayLength * CommonLang::MathCos(angle));
  const auto endY = static_cast<float>(y + kRayLength * CommonLang::MathSin(angle));
  return LineLineIntersect(x, y, endX, endY, from.x, from.y, to.x, to.y, ox, oy);
}
