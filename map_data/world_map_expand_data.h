#pragma once

// WorldMapExpandData: the world map's expand block: zones, the routes
// leaving each door, building territories and search blocks, with the
// zone-level route questions the world route search asks. Nothing loads a
// world map yet; a user loads the block, links the map's basic data as
// BasicData and may install the three check hooks.
//
// Threading: read-only once loaded (the hooks are installed before any
// query); queries may run on several route workers at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "map_data/building_territory.h"
#include "map_data/map_ordered_map.h"
#include "map_data/zone_route_expand_data.h"

class WorldMapExpandData : public ZoneRouteExpandData {
 public:
  using DelegateCheckGridIsValid = std::function<bool(int32_t gridIndex)>;
  using DelegateCheckZoneValid = std::function<bool(int32_t zoneId)>;
  using DelegateCheckDoorValid = std::function<bool(int32_t doorGridIndex)>;
  using LoadCallback = std::function<void(std::shared_ptr<WorldMapExpandData> data)>;

  // May a route cross this cell (unset: the cell's "BlockLayer" is 0).
  DelegateCheckGridIsValid CheckGridValid;
  // Territory id -> territory, in file order.
  MapOrderedMap<int32_t, BuildingTerritory> allTerritories;
  // May a route pass this zone / door (unset: yes).
  DelegateCheckZoneValid CheckZoneValid;
  DelegateCheckDoorValid CheckDoorValid;

  // Decodes on the calling thread; throws MapDataError.
  static std::shared_ptr<WorldMapExpandData> LoadSync(std::span<const uint8_t> bytes);
  // Decodes on a worker and calls back there once: the data, or null
  // after logging the failure.
  static void Load(std::vector<uint8_t> bytes, LoadCallback callback);
  // Zones, door routes, territories, search blocks. Throws MapDataError on
  // a truncated block or a repeated key.
  void Decode(MapByteReader& reader) override;

  bool IsValidGrid(int32_t gridIndex) const;
  bool IsZoneValid(int32_t zoneId) const { return CheckZoneValid ? CheckZoneValid(zoneId) : true; }
  bool IsDoorValid(int32_t doorGridIndex) const { return CheckDoorValid ? CheckDoorValid(doorGridIndex) : true; }
  const BuildingTerritory* GetBuildTerritory(int32_t buildConfigId) const { return allTerritories.Find(buildConfigId); }
  // The first route leaving startPoint that ends at finalPoint, or null.
  std::shared_ptr<Route> GetDoorRoute(int32_t startPoint, int32_t finalPoint) const;
  // The first stretch from startPoint to finalPoint on a route leaving one
  // of the zone's doors (doors and routes in order); null when none.
  std::optional<std::vector<int32_t>> GetRouteInZoneRoutes(int32_t zoneId, int32_t startPoint,
                                                           int32_t finalPoint) const;
  // Of the routes leaving startDoorPos into targetZoneId whose final door
  // passes the door check (checkDoor, else CheckDoorValid, else none), the
  // one with the fewest cells, the first on a tie; null when none.
  std::shared_ptr<Route> FindMinDisConnectedZoneRoute(int32_t startDoorPos, int32_t targetZoneId,
                                                      const DelegateCheckDoorValid& checkDoor = {}) const;
  // GetZoneRouteByZone of the two cells' "ZoneLayer" values; empty while
  // no basic data is linked.
  std::vector<int32_t> GetZoneRoute(int32_t startPoint, int32_t finalPoint,
                                    const DelegateCheckZoneValid& checkZone = {}) const;
  // [startZoneId] when equal, else FindZoneRoute's chain (empty when the
  // zones are not connected).
  std::vector<int32_t> GetZoneRouteByZone(int32_t startZoneId, int32_t finalZoneId,
                                          const DelegateCheckZoneValid& checkZone = {}) const;
  // Depth-first search over zones: neighbours are pushed in list order and
  // the last pushed is explored first, so the chain found is the first one
  // reached that way, not the shortest. A zone that lists the final zone
  // goes straight to it; other neighbours must pass the zone check
  // (checkZone, else CheckZoneValid, else none) and not be explored yet.
  // zoneList receives the chain start to final, or nothing.
  void FindZoneRoute(int32_t startZoneId, int32_t finalZoneId, std::vector<int32_t>& zoneList,
                     const DelegateCheckZoneValid& checkZone = {}) const;

  // ---- search blocks ----
  // The block laid over the cell when it exists, else -1.
  int32_t GetSearchBlockIndex(int32_t mapCol, int32_t mapRow) const { return ExistingBlockIndex(mapCol, mapRow); }
  int32_t GetSearchBlockIndex(int32_t gridIndex) const;
};
