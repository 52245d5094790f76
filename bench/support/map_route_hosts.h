/*
 * Answers the route searches' questions about a map from a copy of a generated grid's blocked
 * cells, so the grid need not outlive its host. The stage host also builds the map and zone data
 * its interface hands out, with zones and locks that hold nothing back. The home host keeps just
 * the width and a neighbour offset table made from it.
 */
#pragma once

// The map route benchmark's maps behind the search ports: a staggered
// stage map (every cell in zone 1, its zone open, everything explored)
// and a plain home logic grid, both over a generated grid's blocked cells.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/support/map_route_grids.h"
#include "map_data/map_basic_data.h"
#include "map_data/ports/i_home_route_host.h"
#include "map_data/ports/i_stage_route_host.h"
#include "map_data/stage_expand_data.h"
#include "map_data/testing/basic_block_builder.h"

namespace bench {

class MapRouteStageHost : public IStageRouteHost {
 public:
  explicit MapRouteStageHost(const MapRouteGrid& grid) : mBlocked(grid.blocked) {
    // One word a cell, all 1, the zone id registered below; mBlocked is already filled here, so
    // its size is the cell count.
    std::vector<int32_t> zones(mBlocked.size(), 1);
    basic = MapBasicData::LoadSync(MapTesting::BasicBlockBuilder(grid.width, grid.height)
                                       .Staggered()
                                       .Layer("AreaLayer", 0, 255)
                                       .Words(std::move(zones))
                                       .Build());
    expand = std::make_shared<StageExpandData>();
    // Linked both ways, so a search holding either object can reach the other.
    expand->BasicData = basic;
    basic->ExpandData = expand;
    ZoneConnect zone;
    zone.zoneId = 1;
    expand->allZoneConnect.TryAdd(1, zone);
  }

  const MapBasicData* BasicData() const override { return basic.get(); }
  const StageExpandData* ExpandData() const override { return expand.get(); }
  bool IsValidMapPoint(int32_t point, bool) const override { return !IsOccupied(point); }
  bool IsOpenedStageArea(int32_t) const override { return true; }
  bool IsLock(int32_t) const override { return false; }
  // A negative index becomes a huge size_t, so one comparison covers both ends: with 100 cells, -1
  // and 100 are both occupied.
  bool IsOccupied(int32_t index) const override {
    return static_cast<size_t>(index) >= mBlocked.size() || mBlocked[static_cast<size_t>(index)] != 0;
  }

  std::shared_ptr<MapBasicData> basic;
  std::shared_ptr<StageExpandData> expand;

 private:
  std::vector<uint8_t> mBlocked;
};

class MapRouteHomeHost : public IHomeRouteHost {
 public:
  explicit MapRouteHomeHost(const MapRouteGrid& grid)
      : mBlocked(grid.blocked), mWidth(grid.width), mOffsets(OutsideLogicPointsOf(grid.width)) {}

  int32_t Width() const { return mWidth; }
  const std::array<int32_t, 8>& OutsideLogicPoint_8() const override { return mOffsets; }
  int32_t GetOutsideG(int32_t d) const override { return OutsideGOf(d); }
  // False outside the grid, unlike the stage host's IsOccupied: with 100 cells, cell 100 is not
  // blocked, but neither explored nor moveable.
  bool IsLogicPointBlocked(int32_t cell) const override {
    return static_cast<size_t>(cell) < mBlocked.size() && mBlocked[static_cast<size_t>(cell)] != 0;
  }
  // Tests the cell number alone, not the column: at width 10, stepping right from cell 9 gives 10,
  // the next row's first cell, which passes.
  bool IsLogicPointExplore(int32_t cell) const override { return static_cast<size_t>(cell) < mBlocked.size(); }
  bool IsMoveablePoint(int32_t cell) const override {
    return static_cast<size_t>(cell) < mBlocked.size() && mBlocked[static_cast<size_t>(cell)] == 0;
  }

 private:
  std::vector<uint8_t> mBlocked;
  int32_t mWidth;
  std::array<int32_t, 8> mOffsets;
};

}  // namespace bench
