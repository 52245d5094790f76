#pragma once

// StageExpandData: the personal stage map's expand block: building work
// routes, area border cells and the areas (StageAreaData), plus the zone,
// door-route and search-block tables the stage route search reads. The
// stage block holds no zone, route or block section, so after a load
// those three tables are empty; their readers exist for blocks that do.
//
// Threading: decoded on a worker, read-only afterwards but for the boss
// cells (set once by the loader) and the lazily filled block-grid width.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "game_utils/list_int_pool.h"
#include "map_data/map_ordered_map.h"
#include "map_data/stage_area_data.h"
#include "map_data/zone_route_expand_data.h"

class MapBasicData;

// The route of one building work area.
class StageBuildingWorkRoute {
 public:
  int32_t workAreaCfgId = 0;
  std::vector<int32_t> routes;
};

class StageExpandData : public ZoneRouteExpandData {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<StageExpandData> data)>;

  // Work-area config id -> route, in file order.
  MapOrderedMap<int32_t, StageBuildingWorkRoute> allBuildingWorkRoutes;
  // Area id -> border cells, in file order.
  MapOrderedMap<int32_t, std::vector<int32_t>> allAreaBorderGrids;
  // Area id -> area, in file order.
  MapOrderedMap<int32_t, StageAreaData> allMapData;
  // Area id -> boss cell; nothing fills it (the loader sets each area's
  // bossLocation instead).
  MapOrderedMap<int32_t, int32_t> allStageBossLocation;

  // Decodes on a worker and calls back there once: the data, or null
  // after logging the failure.
  static void Load(std::vector<uint8_t> bytes, LoadCallback callback);
  // Decodes on the calling thread; throws MapDataError.
  static std::shared_ptr<StageExpandData> LoadSync(std::span<const uint8_t> bytes);
  // Work routes, border cells, areas; each section empties its table
  // first. Throws MapDataError on a truncated block or a repeated key.
  void Decode(MapByteReader& reader) override;
  void DecodeAllBigSearchBlock(MapByteReader& reader);
  void DecodeAllZoneConnect(MapByteReader& reader);
  void DecodeAllMapRoutes(MapByteReader& reader);
  // Sets each area's bossLocation to the first type-1 event cell that lies
  // in the area's cells of basicData's area grids; areas without one keep
  // theirs.
  void SetAllAreaSubRangeDirection(const MapBasicData& basicData);

  // ---- areas (absent: null, 0 or -1) ----
  const StageAreaData* GetMapData(int32_t areaId) const { return allMapData.Find(areaId); }
  const StageBuildingPos* GetStageBuildingPos(int32_t mapEditId, int32_t configId) const;
  const std::vector<int32_t>* GetAreaAltarArea(int32_t areaId) const;
  const std::vector<int32_t>* GetAreaBossArea(int32_t areaId) const;
  int32_t GetAreaSubRangeCount(int32_t areaId) const;
  int32_t GetAreaSubRangeIdByPoint(int32_t areaId, int32_t point) const;
  const StageAreaSubRange* GetAreaSubRange(int32_t areaId, int32_t rangeId) const;
  const std::vector<int32_t>* GetAreaSubRangeConnect(int32_t areaId, int32_t rangeId) const;
  void ForeachStageAreaData() const {}

  // ---- search blocks ----
  // The block laid over the cell when it exists, else -1.
  int32_t GetBigSearchBlockIndex(int32_t mapCol, int32_t mapRow) const { return ExistingBlockIndex(mapCol, mapRow); }
  int32_t GetBigSearchBlockIndex(int32_t mapPoint) const;

  // ---- zones ----
  // startZone's door towards finalZone; -1 when they are no neighbours.
  int32_t GetZoneConnectPoint(const ZoneConnect& startZone, const ZoneConnect& finalZone) const;
  // The first route from that door into finalZone, or null.
  std::shared_ptr<Route> GetZoneConnectRoute(const ZoneConnect& startZone, const ZoneConnect& finalZone) const;
  // The zone ids from startZone's to finalZone's, inclusive, stepping the
  // id by one towards the final id (zones along a chain are numbered one
  // after another).
  std::vector<int32_t> GetZoneRoute(const ZoneConnect& startZone, const ZoneConnect& finalZone) const;
  // Null for neighbouring zones; else the door routes between consecutive
  // zones of GetZoneRoute, leaving out the last pair, which the caller
  // searches itself.
  std::optional<RouteList> GetZonesConnectRoute(const ZoneConnect& startZone, const ZoneConnect& finalZone) const;
  // One cell list for a chain of routes, from ListIntPool (the caller
  // gives it back): each route's start cell, when already listed, loses
  // its last occurrence before the route's path is appended.
  static ListInt RoutesToGrids(const RouteList& routes);
};
