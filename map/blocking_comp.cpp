/*
 * Seeds the blocking bits from the map, changes them by cell or rectangle, and answers route
 * questions from them. Rectangle calls work through the single-cell ones, so both share one edge
 * rule. CheckPoint keeps no state between calls: its caller owns the heap and both lists and picks
 * the next node.
 */
#include "map/blocking_comp.h"

#include <algorithm>

#include "map/base_map.h"
#include "map/element_area.h"

using ForceEnum = MapBasicData::ForceEnum;

namespace {

constexpr int32_t kBlockingRings = 5;

// A linear scan; the pointer stays good while the list grows, because the nodes sit behind
// unique_ptr and do not move.
BlockingCompRoutePoint* BlockingFindIn(const BlockingComp::RoutePointList& list, int32_t index) {
  for (const auto& node : list)
    if (node->index == index) return node.get();
  return nullptr;
}

}  // namespace

void BlockingComp::Init() {
  // Sized before the early returns, so a map without a grid or that layer still gets a full array
  // of free cells.
  mBlockingArray = LongBitArray(mBaseMap->CellCount(), mBaseMap->MaxCol());
  const auto& basic = mBaseMap->GetMapBasicData();
  if (basic == nullptr) return;
  const TiledMapLayerData* layer = basic->allMapCells.GetLayer("BlockLayer");
  if (layer == nullptr) return;
  const auto& words = basic->allMapCells.allValues;
  const auto count = std::min<size_t>(words.size(), static_cast<size_t>(mBlockingArray.TotalCount()));
  for (size_t i = 0; i < count; ++i)
    if (layer->GetValue(words[i]) == 1) mBlockingArray.SetItem(static_cast<int32_t>(i), true);
}

bool BlockingComp::IsOccupied(int32_t col, int32_t row) const noexcept {
  const int32_t maxCol = mBlockingArray.MaxCol();
  // With 10 columns, (10, 2) would otherwise read as index 30, which is (0, 3).
  if (col < 0 || col >= maxCol) return true;
  return mBlockingArray.Item(col, row);
}

bool BlockingComp::IsOccupied(const ElementArea& area) const {
  for (int32_t i = 0; i < area.SizeRows(); ++i)
    for (int32_t j = 0; j < area.SizeCols(); ++j)
      if (IsOccupied(area.LTCol() + j, area.LTRow() + i)) return true;
  return false;
}

void BlockingComp::SetCell(int32_t col, int32_t row, bool value) noexcept {
  if (col < 0 || col >= mBlockingArray.MaxCol()) return;
  mBlockingArray.SetItem(col, row, value);
}

void BlockingComp::SetArea(const ElementArea& area, bool value) {
  for (int32_t i = 0; i < area.SizeRows(); ++i)
    for (int32_t j = 0; j < area.SizeCols(); ++j) SetCell(area.LTCol() + j, area.LTRow() + i, value);
}

int32_t BlockingComp::GetNearestReachableIndex(int32_t startIndex, int32_t finalIndex) const {
  if (!IsOccupied(finalIndex)) return finalIndex;
  const auto& basic = mBaseMap->GetMapBasicData();
  if (basic == nullptr) return startIndex;
  const int32_t a = basic->Col(finalIndex), b = basic->Row(finalIndex);
  int32_t best = -1, bestDistance = 0;
  // Keeps the nearest free cell; the first one seen wins a tie.
  const auto consider = [&](int32_t c, int32_t r) {
    if (IsOccupied(c, r)) return;
    const int32_t cell = basic->ToIndex(c, r);
    const int32_t distance = basic->GetDistance(startIndex, cell);
    if (best < 0 || distance < bestDistance) {
      best = cell;
      bestDistance = distance;
    }
  };
  // The test on best is made between rings, so a ring is finished before the search stops.
  for (int32_t i = 1; i <= kBlockingRings && best < 0; ++i) {
    for (int32_t c = a - i; c <= a + i; ++c) {
      consider(c, b - i);
      consider(c, b + i);
    }
    // The corners belong to the two rows above: ring 1 around (5, 5) takes 6 cells from rows 4 and
    // 6, and 2 from row 5.
    for (int32_t r = b - i + 1; r <= b + i - 1; ++r) {
      consider(a - i, r);
      consider(a + i, r);
    }
  }
  return best < 0 ? startIndex : best;
}

bool BlockingComp::IsBlock(int32_t index, bool exploreLimit, bool blockUnit, bool /*ignoreSide*/) const {
  if (mBlockingArray.Item(index)) return true;
  // Decides alone when set: with both flags, a unit on an explored cell does not block it.
  if (exploreLimit) return !mBaseMap->IsExplore(index);
  if (blockUnit) return mBaseMap->GetUnitByPos(index) != nullptr;
  return false;
}

void BlockingComp::CheckPoint(RoutePointHeap& heap, RoutePointList& openList, const RoutePointList& closeList,
                              BlockingCompRoutePoint& p, int32_t finalIndex, bool ignoreBlock, bool exploreLimit,
                              bool blockUnit) const {
  const auto& basic = mBaseMap->GetMapBasicData();
  if (basic == nullptr) return;
  const bool staggered = basic->UseStaggered();
  const int32_t col = basic->Col(p.index), row = basic->Row(p.index);
  const bool isEven = (col & 1) == 0;
  for (const auto& offset : *MapBasicData::GetGridsOutside(1, staggered, isEven)) {
    if (!basic->IsInMap(col + offset.x, row + offset.y)) continue;
    const int32_t n = basic->ToIndex(col + offset.x, row + offset.y);
    // Tested before the block checks, so an occupied target can still be reached. Its node carries
    // g = 0, which is not the route's cost; the way back runs through its parent.
    if (n == finalIndex) {
      openList.push_back(std::make_unique<BlockingCompRoutePoint>(n, &p, 0, ForceEnum::ForceNone));
      return;
    }
    const ForceEnum d = staggered ? MapBasicData::GetForce(offset.x, offset.y, true, isEven) : ForceEnum::ForceNone;
    if (!ignoreBlock && IsBlock(n, exploreLimit, blockUnit, false)) continue;
    if (BlockingFindIn(closeList, n) != nullptr) continue;
    // From p.g = 20, keeping the facing gives 30 and turning gives 35.
    const int32_t g = p.g + GetG(p, d);
    if (BlockingCompRoutePoint* known = BlockingFindIn(openList, n)) {
      if (g < known->g) {
        known->f = &p;
        known->g = g;
        heap.Remove(known);
        heap.Add(known);
      }
      continue;
    }
    openList.push_back(std::make_unique<BlockingCompRoutePoint>(n, &p, g, d));
    // The heap borrows this pointer and the node points back at p, so the lists must outlive the
    // heap's use of them.
    heap.Add(openList.back().get());
  }
}
