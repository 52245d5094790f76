/*
 * Keeps the spare search nodes in two separate pools, one for each node type; each pool is a
 * function-local static, built on first use and shared by all callers of Get and Put.
 */
#include "map_data/stage_map_point.h"

#include "map_data/map_route_pool.h"

MapRoutePool<StageMapPoint>& StageMapPoint::pool() {
  static MapRoutePool<StageMapPoint> spares;
  return spares;
}

std::shared_ptr<StageMapPoint> StageMapPoint::Get() { return pool().Get(); }

void StageMapPoint::Put(std::shared_ptr<StageMapPoint> point) { pool().Put(std::move(point)); }

MapRoutePool<StageBigPoint>& StageBigPoint::pool() {
  static MapRoutePool<StageBigPoint> spares;
  return spares;
}

std::shared_ptr<StageBigPoint> StageBigPoint::Get() { return pool().Get(); }

void StageBigPoint::Put(std::shared_ptr<StageBigPoint> point) { pool().Put(std::move(point)); }
