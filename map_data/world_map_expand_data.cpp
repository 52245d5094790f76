/*
 * Decodes the world map's zones, door routes, territories and search blocks, and answers route
 * questions from them. Door queries scan the routes stored for a start cell, zone queries walk the
 * zones' neighbour lists, and some cell queries need the linked basic data to turn a cell into a
 * zone or block. A miss comes back as null, nullopt, an empty list or -1. A check passed by the
 * caller replaces the installed hook for that query instead of adding to it.
 */
#include "map_data/world_map_expand_data.h"

#include "base/pools/list_object_pool.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_byte_reader.h"

std::shared_ptr<WorldMapExpandData> WorldMapExpandData::LoadSync(std::span<const uint8_t> bytes) {
  return DecodeBlock<WorldMapExpandData>(bytes);
}

void WorldMapExpandData::Load(std::vector<uint8_t> bytes, LoadCallback callback) {
  LoadBlock<WorldMapExpandData>("WorldMapExpandData::Load", std::move(bytes), std::move(callback));
}

void WorldMapExpandData::Decode(MapByteReader& reader) {
  // The four parts are read one after another from the same reader, so this order has to match
  // their order in the block.
  ZoneConnect::DecodeAll(reader, allZoneConnect);
  Route::DecodeAllDoorRoutes(reader, allMapRoutes);
  BuildingTerritory::DecodeAll(reader, allTerritories);
  BigSearchBlock::DecodeAll(reader, allBigSearchBlock);
}

bool WorldMapExpandData::IsValidGrid(int32_t gridIndex) const {
  // An installed hook decides alone and the layer is not consulted. With neither hook nor basic
  // data, no cell is valid.
  if (CheckGridValid) return CheckGridValid(gridIndex);
  const std::shared_ptr<MapBasicData> basic = GetBasicData();
  return basic != nullptr && basic->GetLayerValue("BlockLayer", gridIndex) == 0;
}

std::shared_ptr<Route> WorldMapExpandData::GetDoorRoute(int32_t startPoint, int32_t finalPoint) const {
  const RouteList* routes = GetRoutesByPoint(startPoint);
  if (routes == nullptr) return nullptr;
  for (const std::shared_ptr<Route>& route : *routes) {
    if (route->finalPoint == finalPoint) return route;
  }
  return nullptr;
}

std::optional<std::vector<int32_t>> WorldMapExpandData::GetRouteInZoneRoutes(int32_t zoneId, int32_t startPoint,
                                                                             int32_t finalPoint) const {
  const ZoneConnect* zone = allZoneConnect.Find(zoneId);
  if (zone == nullptr) return std::nullopt;
  for (int32_t door : zone->allDoors) {
    const RouteList* routes = GetRoutesByPoint(door);
    // A door without routes does not end the search; the zone's later doors are still tried.
    if (routes == nullptr) continue;
    for (const std::shared_ptr<Route>& route : *routes) {
      if (auto cells = route->GetStepRouteInPath(startPoint, finalPoint)) return cells;
    }
  }
  return std::nullopt;
}

std::shared_ptr<Route> WorldMapExpandData::FindMinDisConnectedZoneRoute(int32_t startDoorPos, int32_t targetZoneId,
                                                                        const DelegateCheckDoorValid& checkDoor) const {
  const RouteList* routes = GetRoutesByPoint(startDoorPos);
  if (routes == nullptr) return nullptr;
  const DelegateCheckDoorValid& check = checkDoor ? checkDoor : CheckDoorValid;
  std::shared_ptr<Route> best;
  for (const std::shared_ptr<Route>& route : *routes) {
    if (route->finalToZoneId != targetZoneId) continue;
    // Tested before the door check, so the hook runs just for routes that would become the best.
    // The >= keeps the earlier of equals: lengths 7, 5, 5 pick the second route.
    if (best != nullptr && route->Count() >= best->Count()) continue;
    if (check && !check(route->finalPoint)) continue;
    best = route;
  }
  return best;
}

std::vector<int32_t> WorldMapExpandData::GetZoneRoute(int32_t startPoint, int32_t finalPoint,
                                                      const DelegateCheckZoneValid& checkZone) const {
  const std::shared_ptr<MapBasicData> basic = GetBasicData();
  if (basic == nullptr) return {};
  return GetZoneRouteByZone(basic->GetLayerValue("ZoneLayer", startPoint), basic->GetLayerValue("ZoneLayer", finalPoint),
                            checkZone);
}

std::vector<int32_t> WorldMapExpandData::GetZoneRouteByZone(int32_t startZoneId, int32_t finalZoneId,
                                                            const DelegateCheckZoneValid& checkZone) const {
  // Answered without looking the zone up or asking the check.
  if (startZoneId == finalZoneId) return {startZoneId};
  std::vector<int32_t> zones;
  FindZoneRoute(startZoneId, finalZoneId, zones, checkZone);
  return zones;
}

void WorldMapExpandData::FindZoneRoute(int32_t startZoneId, int32_t finalZoneId, std::vector<int32_t>& zoneList,
                                       const DelegateCheckZoneValid& checkZone) const {
  // Nodes live in `nodes` and name their father by position; the open list
  // holds positions. Position 0 is the final zone's one node, which takes
  // a new father whenever it is pushed.
  struct ZoneNode {
    int32_t zoneId;
    int32_t father;
  };
  // Positions stay good when push_back moves the nodes to new storage; pointers to them would not.
  std::vector<ZoneNode> nodes{{finalZoneId, -1}, {startZoneId, -1}};
  auto open = CommonLang::ListObjectPool<int32_t>::AllocAutoRelease();
  auto closed = CommonLang::ListObjectPool<int32_t>::AllocAutoRelease();
  const DelegateCheckZoneValid& check = checkZone ? checkZone : CheckZoneValid;
  open->Add(1);
  zoneList.clear();
  while (open->Count() > 0) {
    const int32_t last = (*open)[open->Count() - 1];
    if (nodes[static_cast<size_t>(last)].zoneId == finalZoneId) {
      // The fathers lead from the final zone back to the start, so each zone goes in at the front.
      for (int32_t at = last; at != -1; at = nodes[static_cast<size_t>(at)].father)
        zoneList.insert(zoneList.begin(), nodes[static_cast<size_t>(at)].zoneId);
      return;
    }
    open->RemoveAt(open->Count() - 1);
    const int32_t zoneId = nodes[static_cast<size_t>(last)].zoneId;
    closed->Add(zoneId);
    const ZoneConnect* zone = allZoneConnect.Find(zoneId);
    // An unknown zone is a dead end; if the start zone is unknown, zoneList stays empty.
    if (zone == nullptr) continue;
    if (zone->IsNeighbour(finalZoneId)) {
      // Position 0 is now last on the open list, so it is taken next and ends the search. If zone
      // 1 lists 2 and 3, and 3 lists the final zone 9, then 3 is explored before 2 and the chain
      // is 1, 3, 9.
      nodes[0].father = last;
      open->Add(0);
      continue;
    }
    for (int32_t next : zone->ToAreaList) {
      if (check && !check(next)) continue;
      // Explored zones are not pushed again, which lets the search end when zones list each other.
      if (closed->Contains(next)) continue;
      nodes.push_back({next, last});
      open->Add(static_cast<int32_t>(nodes.size() - 1));
    }
  }
}

int32_t WorldMapExpandData::GetSearchBlockIndex(int32_t gridIndex) const {
  const std::shared_ptr<MapBasicData> basic = GetBasicData();
  if (basic == nullptr) return -1;
  return ExistingBlockIndex(basic->Col(gridIndex), basic->Row(gridIndex));
}
