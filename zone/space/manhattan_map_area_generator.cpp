/*
 * Collects the patch of equal-valued cells around a seed by a depth-first flood fill. The
 * world-unit calls convert to cells and hand over to the cell call, which reads the seed's value,
 * creates an empty result over the box and grows it from a stack. The result holds its members as
 * a list and as a matrix of list positions; the matrix doubles as the visited mark, so a cell
 * enters the stack at most once.
 */
#include "zone/space/manhattan_map_area_generator.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"

namespace CommonAI::Zone::Helper {

using CommonLang::New;

namespace {

// Box bounds are summed in 64 bits and pinned here: column 10 with a half width of 2147483647
// gives the right bound 2147483647 instead of a signed overflow.
int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

void CheckRadius(int32_t xr, int32_t yr) {
  if (xr < 0) throw CommonLang::ArgumentOutOfRangeException("xr", "Half width must not be negative");
  if (yr < 0) throw CommonLang::ArgumentOutOfRangeException("yr", "Half height must not be negative");
}

}  // namespace

// ---- ContinuousMapNode ------------------------------------------------

ManhattanMapAreaGenerator::ContinuousMapNode::ContinuousMapNode(Ref<ZoneInfo> map_, int32_t bx, int32_t by,
                                                                int32_t xr, int32_t yr, int32_t value_)
    : map(std::move(map_)),
      bsx(Saturate(int64_t{bx} - xr)),
      bsy(Saturate(int64_t{by} - yr)),
      bdx(Saturate(int64_t{bx} + xr)),
      bdy(Saturate(int64_t{by} + yr)),
      value(value_) {
  if (map == nullptr) throw CommonLang::ArgumentNullException("map");
  CheckRadius(xr, yr);
  // The box is not clipped, but cells off the map never qualify, so the
  // matrix need only cover the overlap; this keeps huge boxes cheap.
  // The counts are public fields, so take only what the matrix really holds.
  const Ref<ZoneInfo::Matrix>& matrix = map->mTerrainMatrix;
  const int64_t xcount = matrix == nullptr ? 0 : std::min(map->mXCount, matrix->GetLength(0));
  const int64_t ycount = matrix == nullptr ? 0 : std::min(map->mYCount, matrix->GetLength(1));
  // With bx 1, xr 3 and 10 columns the box spans -2 to 4 but the matrix only 0 to 4, a width of 5.
  const int64_t x0 = std::max<int64_t>(bsx, 0), x1 = std::min<int64_t>(bdx, xcount - 1);
  const int64_t y0 = std::max<int64_t>(bsy, 0), y1 = std::min<int64_t>(bdy, ycount - 1);
  if (x0 <= x1 && y0 <= y1) {
    mMatrixX0 = static_cast<int32_t>(x0);
    mMatrixY0 = static_cast<int32_t>(y0);
    mMatrixW = static_cast<int32_t>(x1 - x0 + 1);
    mMatrixH = static_cast<int32_t>(y1 - y0 + 1);
    node_matrix.assign(static_cast<size_t>(mMatrixW) * static_cast<size_t>(mMatrixH), -1);
  }
}

bool ManhattanMapAreaGenerator::ContinuousMapNode::IsInRect(int32_t bx, int32_t by) const {
  return bx >= bsx && bx <= bdx && by >= bsy && by <= bdy;
}

bool ManhattanMapAreaGenerator::ContinuousMapNode::IsInRect(float x, float y) const {
  return IsInRect(ToCellX(*map, x), ToCellY(*map, y));
}

// Slots run row by row: with the corner at (0, 2) and width 5, cell (3, 4) gets 2 × 5 + 3 = 13. If
// box and map do not overlap, the width stays 0 and the range test turns down every cell.
int32_t ManhattanMapAreaGenerator::ContinuousMapNode::SlotOf(int32_t bx, int32_t by) const {
  if (!IsInRect(bx, by)) return -1;
  const int64_t dx = int64_t{bx} - mMatrixX0, dy = int64_t{by} - mMatrixY0;
  if (dx < 0 || dy < 0 || dx >= mMatrixW || dy >= mMatrixH) return -1;
  return static_cast<int32_t>(dy * mMatrixW + dx);
}

std::optional<ManhattanMapAreaGenerator::MapNodeIndex> ManhattanMapAreaGenerator::ContinuousMapNode::GetIndex(
    int32_t bx, int32_t by) const {
  const int32_t slot = SlotOf(bx, by);
  if (slot < 0) return std::nullopt;
  const int32_t at = node_matrix[static_cast<size_t>(slot)];
  if (at < 0) return std::nullopt;
  return nodes[static_cast<size_t>(at)];
}

bool ManhattanMapAreaGenerator::ContinuousMapNode::Contains(const MapNodeIndex& index) const {
  return GetIndex(index.BX, index.BY).has_value();
}

// Stores nodes.size() before the push, which is the place the new member takes; members are only
// appended, so stored positions stay valid. The value is not checked here: the caller must do so
// first.
bool ManhattanMapAreaGenerator::ContinuousMapNode::TryAdd(const MapNodeIndex& index) {
  const int32_t slot = SlotOf(index.BX, index.BY);
  if (slot < 0) return false;
  int32_t& at = node_matrix[static_cast<size_t>(slot)];
  if (at >= 0) return false;
  at = static_cast<int32_t>(nodes.size());
  nodes.push_back(index);
  return true;
}

// ---- ManhattanMapAreaGenerator ------------------------------------------

ManhattanMapAreaGenerator::ManhattanMapAreaGenerator(Ref<ZoneInfo> map_) : map(std::move(map_)) {
  if (map == nullptr) throw CommonLang::ArgumentNullException("map");
}

// With cells 8 wide, x = -3 and x = 5 both give column 0; x = -8 gives -1, off the map.
int32_t ManhattanMapAreaGenerator::ToCellX(const ZoneInfo& map, float x) {
  return CommonLang::TruncToS32(x / static_cast<float>(map.mGridCellW));
}

int32_t ManhattanMapAreaGenerator::ToCellY(const ZoneInfo& map, float y) {
  return CommonLang::TruncToS32(y / static_cast<float>(map.mGridCellH));
}

bool ManhattanMapAreaGenerator::TryGetValue(int32_t bx, int32_t by, int32_t& value) const {
  return map->TryGetFlag(bx, by, value);
}

bool ManhattanMapAreaGenerator::TryGetValue(float x, float y, int32_t& value) const {
  return TryGetValue(ToCellX(*map, x), ToCellY(*map, y), value);
}

bool ManhattanMapAreaGenerator::TryGetIndex(int32_t bx, int32_t by, int32_t value, MapNodeIndex& index) const {
  int32_t v = 0;
  if (TryGetValue(bx, by, v) && v == value) {
    index = MapNodeIndex{bx, by};
    return true;
  }
  index = MapNodeIndex{-1, -1};
  return false;
}

bool ManhattanMapAreaGenerator::TryGetIndex(float x, float y, int32_t value, MapNodeIndex& index) const {
  return TryGetIndex(ToCellX(*map, x), ToCellY(*map, y), value, index);
}

Ref<ManhattanMapAreaGenerator::ContinuousMapNode> ManhattanMapAreaGenerator::GetContinuousMapNode(float x, float y,
                                                                                                  float xr, float yr) {
  // Half sizes truncate too: 20 units over cells 8 wide reach 2 columns each way, and less than
  // one cell leaves the seed's column alone.
  return GetContinuousMapNode(ToCellX(*map, x), ToCellY(*map, y), ToCellX(*map, xr), ToCellY(*map, yr));
}

Ref<ManhattanMapAreaGenerator::ContinuousMapNode> ManhattanMapAreaGenerator::GetContinuousMapNode(int32_t bx,
                                                                                                  int32_t by,
                                                                                                  int32_t xr,
                                                                                                  int32_t yr) {
  CheckRadius(xr, yr);
  int32_t seedValue = 0;
  if (!TryGetValue(bx, by, seedValue)) return nullptr;
  auto result = New<ContinuousMapNode>(map, bx, by, xr, yr, seedValue);
  const MapNodeIndex seed{bx, by};
  if (!result->TryAdd(seed)) return nullptr;

  std::vector<MapNodeIndex> stack;
  // Room for xr · yr · 4 entries, but never more than the map's cells (and
  // a modest ceiling: the stack grows on demand past it).
  const int64_t cells = std::clamp<int64_t>(int64_t{map->mXCount} * map->mYCount, 1, 1 << 16);
  // Capped before the × 4: for xr = yr = 10 on a 20 × 15 map, wanted is 400 and 300 entries are
  // reserved. A zero half size still reserves one.
  const int64_t wanted = std::min<int64_t>(int64_t{xr} * yr, cells) * 4;
  stack.reserve(static_cast<size_t>(std::clamp<int64_t>(wanted, 1, cells)));
  stack.push_back(seed);
  while (!stack.empty()) {
    // In an open patch a seed at (5, 5) is followed by (5, 4), (4, 5), (6, 5) and (5, 6); the last
    // pushed, (5, 6), is expanded next.
    const MapNodeIndex at = stack.back();
    stack.pop_back();
    for (const MapNodeIndex& step : near_table_cross) {
      MapNodeIndex next;
      // TryGetIndex goes first because it fills next and checks the value. TryAdd then refuses
      // cells already found, which is what ends the fill.
      if (TryGetIndex(at.BX + step.BX, at.BY + step.BY, seedValue, next) && result->TryAdd(next))
        stack.push_back(next);
    }
  }
  return result;
}

}  // namespace CommonAI::Zone::Helper
