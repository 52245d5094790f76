#pragma once

// BlockingComp: which cells of a logic map cannot be entered, one bit per
// cell (a set bit marks an occupied cell), first taken from the map's
// "BlockLayer" and then changed as elements are placed or removed. It
// moves an occupied target to the nearest free cell and offers the
// neighbour step of a small route search over its bits.
//
// Reads outside the map count as occupied and writes there do nothing; a
// rectangle or ring that reaches past the left or right edge stops at the
// edge instead of running on into the neighbouring row. Main thread only.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/containers/min_heap.h"
#include "game_utils/long_bit_array.h"
#include "map/map_component.h"
#include "map_data/map_basic_data.h"

class ElementArea;

// A node of the small search over the blocking bits.
class BlockingCompRoutePoint {
 public:
  using ForceEnum = MapBasicData::ForceEnum;

  BlockingCompRoutePoint() = default;
  BlockingCompRoutePoint(int32_t index, BlockingCompRoutePoint* f, int32_t g, ForceEnum d) noexcept
      : index(index), f(f), g(g), d(d) {}

  // Orders by the cost from the start alone.
  int CompareTo(const BlockingCompRoutePoint& other) const noexcept { return (g > other.g) - (g < other.g); }

  int32_t index = 0;
  BlockingCompRoutePoint* f = nullptr;  // the parent; null for the start
  int32_t g = 0;
  ForceEnum d = ForceEnum::ForceNone;
};

class BlockingComp : public MapComponent {
 public:
  static constexpr std::string_view kTypeName = "BlockingComp";
  // Not consulted: the ring search stops after five rings.
  static constexpr int32_t MAX_DEPTH = 6;

  struct RoutePointOrder {
    int Compare(const BlockingCompRoutePoint* a, const BlockingCompRoutePoint* b) const noexcept {
      return a->CompareTo(*b);
    }
  };
  using RoutePointHeap = CommonLang::MinHeap<BlockingCompRoutePoint*, RoutePointOrder>;
  // The search's nodes, owned by the list they are in.
  using RoutePointList = std::vector<std::unique_ptr<BlockingCompRoutePoint>>;

  explicit BlockingComp(BaseMap& baseMap) : MapComponent(baseMap) {}

  MapCompType GetMapCompType() const override { return MapCompType::BlockingComp; }
  // Sizes the bits to the map and sets those whose "BlockLayer" value is 1.
  void Init() override;
  // Leaves the bits as they are.
  void Reset() override {}

  const LongBitArray& BlockingArray() const noexcept { return mBlockingArray; }

  void ClearAllBlocking() { mBlockingArray.Clear(); }
  bool IsOccupied(int32_t index) const noexcept { return mBlockingArray.Item(index); }
  bool IsOccupied(int32_t col, int32_t row) const noexcept;
  // True iff any cell of the rectangle is occupied (or off the map).
  bool IsOccupied(const ElementArea& area) const;
  void AddOccupied(const ElementArea& area) { SetArea(area, true); }
  void AddOccupied(int32_t index) noexcept { mBlockingArray.SetItem(index, true); }
  void AddOccupied(int32_t basicCol, int32_t basicRow) noexcept { SetCell(basicCol, basicRow, true); }
  void RemoveOccupied(const ElementArea& area) { SetArea(area, false); }
  void RemoveOccupied(int32_t basicCol, int32_t basicRow) noexcept { SetCell(basicCol, basicRow, false); }

  // Returns `finalIndex` when it is free; else the free cell of the first
  // square ring around it (radius 1 to 5) that has one, nearest to
  // `startIndex` (the first in ring order on a tie); else `startIndex`.
  int32_t GetNearestReachableIndex(int32_t startIndex, int32_t finalIndex) const;
  int32_t GetFinalIndex(int32_t startIndex, int32_t finalIndex) const {
    return GetNearestReachableIndex(startIndex, finalIndex);
  }

  // The step cost: 10 when `d` keeps p's facing, else 15.
  static int32_t GetG(const BlockingCompRoutePoint& p, MapBasicData::ForceEnum d) noexcept {
    return d == p.d ? 10 : 15;
  }
  // True iff the cell is occupied; else, with `exploreLimit`, iff the map
  // has not explored it; else, with `blockUnit`, iff a unit stands on it.
  // `ignoreSide` is not consulted.
  bool IsBlock(int32_t index, bool exploreLimit, bool blockUnit, bool ignoreSide) const;
  // Expands `p` (which the caller has moved to `closeList`): each
  // neighbour in disk order enters `openList` and `heap`, or takes p as
  // its parent when that makes it cheaper; reaching `finalIndex` adds its
  // node to `openList` only and ends the step.
  void CheckPoint(RoutePointHeap& heap, RoutePointList& openList, const RoutePointList& closeList,
                  BlockingCompRoutePoint& p, int32_t finalIndex, bool ignoreBlock, bool exploreLimit,
                  bool blockUnit) const;

 private:
  void SetCell(int32_t col, int32_t row, bool value) noexcept;
  void SetArea(const ElementArea& area, bool value);

  LongBitArray mBlockingArray{0, 0};
};
