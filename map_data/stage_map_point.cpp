#include "map_data/stage_map_point.h"

#include "map_data/stage_route_pool.h"

StageRoutePool<StageMapPoint>& StageMapPoint::pool() {
  static StageRoutePool<StageMapPoint> spares;
  return spares;
}

std::shared_ptr<StageMapPoint> StageMapPoint::Get() { return pool().Get(); }

void StageMapPoint::Put(std::shared_ptr<StageMapPoint> point) { pool().Put(std::move(point)); }

StageRoutePool<StageBigPoint>& StageBigPoint::pool() {
  static StageRoutePool<StageBigPoint> spares;
  return spares;
}

std::shared_ptr<StageBigPoint> StageBigPoint::Get() { return pool().Get(); }

void StageBigPoint::Put(std::shared_ptr<StageBigPoint> point) { pool().Put(std::move(point)); }
