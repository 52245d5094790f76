#include "map_data/stage_expand_data.h"

#include <algorithm>

#include "map_data/map_basic_data.h"
#include "map_data/map_record_decode.h"

void StageExpandData::Load(std::vector<uint8_t> bytes, LoadCallback callback) {
  LoadBlock<StageExpandData>("StageExpandData::Load", std::move(bytes), std::move(callback));
}

std::shared_ptr<StageExpandData> StageExpandData::LoadSync(std::span<const uint8_t> bytes) {
  return DecodeBlock<StageExpandData>(bytes);
}

void StageExpandData::Decode(MapByteReader& reader) {
  allBuildingWorkRoutes.Clear();
  const int32_t routeCount = reader.ReadCount(8);
  for (int32_t i = 0; i < routeCount; ++i) {
    StageBuildingWorkRoute route;
    route.workAreaCfgId = reader.ReadI32();
    route.routes = reader.ReadI32List();
    const int32_t key = route.workAreaCfgId;
    allBuildingWorkRoutes.AddUnique(key, std::move(route), "work area");
  }
  allAreaBorderGrids.Clear();
  const int32_t borderCount = reader.ReadCount(8);
  for (int32_t i = 0; i < borderCount; ++i) {
    const int32_t areaId = reader.ReadI32();
    allAreaBorderGrids.AddUnique(areaId, reader.ReadI32List(), "border area");
  }
  allMapData.Clear();
  MapDecodeKeyedRecords(reader, 20, allMapData, "stage area", [](const StageAreaData& area) { return area.areaId; });
}

void StageExpandData::DecodeAllBigSearchBlock(MapByteReader& reader) {
  allBigSearchBlock.Clear();
  BigSearchBlock::DecodeAll(reader, allBigSearchBlock);
}

void StageExpandData::DecodeAllZoneConnect(MapByteReader& reader) {
  allZoneConnect.Clear();
  ZoneConnect::DecodeAll(reader, allZoneConnect);
}

void StageExpandData::DecodeAllMapRoutes(MapByteReader& reader) {
  allMapRoutes.Clear();
  Route::DecodeAllDoorRoutes(reader, allMapRoutes);
}

void StageExpandData::SetAllAreaSubRangeDirection(const MapBasicData& basicData) {
  if (basicData.eventLayer == nullptr) return;
  const std::vector<int32_t>* bossCells = basicData.eventLayer->GetEvents(1);
  if (bossCells == nullptr) return;
  for (auto& [areaId, area] : allMapData) {
    const auto* cells = basicData.allAreaGrids.Find(areaId);
    if (cells == nullptr) continue;
    for (int32_t cell : *bossCells) {
      if (cells->count(cell) != 0) {
        area.bossLocation = cell;
        break;
      }
    }
  }
}

const StageBuildingPos* StageExpandData::GetStageBuildingPos(int32_t mapEditId, int32_t configId) const {
  const StageAreaData* area = GetMapData(mapEditId);
  return area != nullptr ? area->GetBuildingPos(configId) : nullptr;
}

const std::vector<int32_t>* StageExpandData::GetAreaAltarArea(int32_t areaId) const {
  const StageAreaData* area = GetMapData(areaId);
  return area != nullptr ? &area->AltarArea : nullptr;
}

const std::vector<int32_t>* StageExpandData::GetAreaBossArea(int32_t areaId) const {
  const StageAreaData* area = GetMapData(areaId);
  return area != nullptr ? &area->BossLockArea : nullptr;
}

int32_t StageExpandData::GetAreaSubRangeCount(int32_t areaId) const {
  const StageAreaData* area = GetMapData(areaId);
  return area != nullptr ? area->GetAllSubAreaRangeCount() : 0;
}

int32_t StageExpandData::GetAreaSubRangeIdByPoint(int32_t areaId, int32_t point) const {
  const StageAreaData* area = GetMapData(areaId);
  return area != nullptr ? area->GetSubAreaRangeIdByPoint(point) : -1;
}

const StageAreaSubRange* StageExpandData::GetAreaSubRange(int32_t areaId, int32_t rangeId) const {
  const StageAreaData* area = GetMapData(areaId);
  return area != nullptr ? area->GetStageAreaSubRange(rangeId) : nullptr;
}

const std::vector<int32_t>* StageExpandData::GetAreaSubRangeConnect(int32_t areaId, int32_t rangeId) const {
  const StageAreaSubRange* range = GetAreaSubRange(areaId, rangeId);
  return range != nullptr ? &range->connectivity : nullptr;
}

int32_t StageExpandData::GetBigSearchBlockIndex(int32_t mapPoint) const {
  const std::shared_ptr<MapBasicData> basic = GetBasicData();
  if (basic == nullptr) return -1;
  return ExistingBlockIndex(basic->Col(mapPoint), basic->Row(mapPoint));
}

int32_t StageExpandData::GetZoneConnectPoint(const ZoneConnect& startZone, const ZoneConnect& finalZone) const {
  return startZone.DoorTowards(finalZone.zoneId);
}

std::shared_ptr<Route> StageExpandData::GetZoneConnectRoute(const ZoneConnect& startZone,
                                                            const ZoneConnect& finalZone) const {
  const int32_t door = GetZoneConnectPoint(startZone, finalZone);
  if (door == -1) return nullptr;
  const RouteList* routes = GetRoutesByPoint(door);
  if (routes == nullptr) return nullptr;
  for (const std::shared_ptr<Route>& route : *routes) {
    if (route->startToZoneId == finalZone.zoneId) return route;
  }
  return nullptr;
}

std::vector<int32_t> StageExpandData::GetZoneRoute(const ZoneConnect& startZone, const ZoneConnect& finalZone) const {
  // Kept as the zone tables number their chains: consecutive ids.
  const int32_t from = startZone.zoneId;
  const int32_t to = finalZone.zoneId;
  const int32_t step = from <= to ? 1 : -1;
  std::vector<int32_t> zones;
  zones.reserve(static_cast<size_t>((static_cast<int64_t>(to) - from) * step + 1));
  for (int32_t id = from;; id += step) {
    zones.push_back(id);
    if (id == to) break;
  }
  return zones;
}

std::optional<Route::RouteList> StageExpandData::GetZonesConnectRoute(const ZoneConnect& startZone,
                                                                      const ZoneConnect& finalZone) const {
  if (startZone.IsNeighbour(finalZone.zoneId)) return std::nullopt;
  const std::vector<int32_t> zones = GetZoneRoute(startZone, finalZone);
  RouteList routes;
  for (size_t k = 0; k + 2 < zones.size(); ++k) {
    const ZoneConnect* from = allZoneConnect.Find(zones[k]);
    const ZoneConnect* to = allZoneConnect.Find(zones[k + 1]);
    if (from == nullptr || to == nullptr) continue;
    if (std::shared_ptr<Route> route = GetZoneConnectRoute(*from, *to)) routes.push_back(std::move(route));
  }
  return routes;
}

ListInt StageExpandData::RoutesToGrids(const RouteList& routes) {
  ListInt cells = ListIntPool::Instance().Get();
  for (const std::shared_ptr<Route>& route : routes) {
    if (route == nullptr) continue;
    const std::span<const int32_t> listed = std::as_const(*cells).Span();
    const auto last = std::find(listed.rbegin(), listed.rend(), route->startPoint);
    if (last != listed.rend()) cells->RemoveAt(static_cast<int32_t>(listed.rend() - last - 1));
    if (route->path) cells->AddRange(*route->path);
  }
  return cells;
}
