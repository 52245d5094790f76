#pragma once

// A stage map over an ASCII grid for the stage route search tests:
// "." free, "#" occupied, "?" unexplored, "S" start, "F" final (both free
// and explored). An optional second grid of digits gives each cell's
// "AreaLayer" value (the zone); without one every cell is in zone 1. The
// zone table starts with one record per zone id seen, all areas open.

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "map_data/map_basic_data.h"
#include "map_data/ports/i_stage_route_host.h"
#include "map_data/stage_expand_data.h"
#include "map_data/testing/basic_block_builder.h"

namespace MapDataTestSupport {

class StageRouteFakeHost : public IStageRouteHost {
 public:
  explicit StageRouteFakeHost(std::vector<std::string> rows, std::vector<std::string> zones = {})
      : mRows(std::move(rows)) {
    const auto h = static_cast<int32_t>(mRows.size());
    const auto w = static_cast<int32_t>(mRows[0].size());
    std::vector<int32_t> words(static_cast<size_t>(w * h), 1);
    std::set<int32_t> ids;
    for (int32_t r = 0; r < h; ++r) {
      for (int32_t c = 0; c < w; ++c) {
        const char ch = mRows[static_cast<size_t>(r)][static_cast<size_t>(c)];
        if (ch == 'S') start = c + r * w;
        if (ch == 'F') final = c + r * w;
        const int32_t zone = zones.empty() ? 1 : zones[static_cast<size_t>(r)][static_cast<size_t>(c)] - '0';
        words[static_cast<size_t>(c + r * w)] = zone;
        ids.insert(zone);
      }
    }
    basic = MapBasicData::LoadSync(
        MapTesting::BasicBlockBuilder(w, h).Staggered().Layer("AreaLayer", 0, 255).Words(words).Build());
    expand = std::make_shared<StageExpandData>();
    expand->BasicData = basic;
    basic->ExpandData = expand;
    for (const int32_t id : ids) {
      ZoneConnect zone;
      zone.zoneId = id;
      expand->allZoneConnect.TryAdd(id, zone);
    }
  }

  int32_t Cell(int32_t col, int32_t row) const { return basic->ToIndex(col, row); }
  char At(int32_t index) const {
    return mRows[static_cast<size_t>(basic->Row(index))][static_cast<size_t>(basic->Col(index))];
  }
  // Makes zones `a` and `b` neighbours through door cells (the door of
  // `a` towards `b` is `doorOfA`).
  void Connect(int32_t a, int32_t doorOfA, int32_t b, int32_t doorOfB) {
    ZoneConnect* za = expand->allZoneConnect.Find(a);
    ZoneConnect* zb = expand->allZoneConnect.Find(b);
    za->ToAreaList.push_back(b);
    za->allDoors.push_back(doorOfA);
    zb->ToAreaList.push_back(a);
    zb->allDoors.push_back(doorOfB);
  }

  const MapBasicData* BasicData() const override { return basic.get(); }
  const StageExpandData* ExpandData() const override { return expand.get(); }
  bool IsValidMapPoint(int32_t point, bool ignoralInExplore) const override {
    return basic->IsInMap(point) && !IsOccupied(point) && (ignoralInExplore || !IsLock(point));
  }
  bool IsOpenedStageArea(int32_t areaId) const override { return closedAreas.count(areaId) == 0; }
  bool IsLock(int32_t point) const override { return basic->IsInMap(point) && At(point) == '?'; }
  bool IsOccupied(int32_t index) const override { return !basic->IsInMap(index) || At(index) == '#'; }

  std::shared_ptr<MapBasicData> basic;
  std::shared_ptr<StageExpandData> expand;
  std::set<int32_t> closedAreas;
  int32_t start = -1;
  int32_t final = -1;

 private:
  std::vector<std::string> mRows;
};

// True iff no step of `route` moves more than `maxDCol` columns or two
// rows (a step that wrapped across the map's edge moves many columns).
inline bool StageRouteStepsAreNear(const MapBasicData& basic, const std::vector<int32_t>& route, int32_t maxDCol) {
  for (size_t i = 1; i < route.size(); ++i) {
    if (std::abs(basic.Col(route[i]) - basic.Col(route[i - 1])) > maxDCol) return false;
    if (std::abs(basic.Row(route[i]) - basic.Row(route[i - 1])) > 2) return false;
  }
  return true;
}

}  // namespace MapDataTestSupport
