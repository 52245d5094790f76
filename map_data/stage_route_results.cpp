/*
 * Recycles the three kinds of search answer, each through its own function-local static pool, and
 * empties them for reuse. Two of them hold a path from ListIntPool, which their Reset gives back;
 * the third keeps its cells in a vector of its own, whose storage survives Reset.
 */
#include "map_data/stage_route_results.h"

#include "base/lang/exceptions.h"
#include "map_data/stage_find_route_task.h"
#include "map_data/map_route_pool.h"

void StageMapFindRouteResult::Reset() {
  ListIntPool::Instance().Put(std::move(path));
  // Makes the result hold no list whatever state the move left path in, so a reused result cannot
  // touch a list now in the pool.
  path = nullptr;
  result = FindRouteResultEnum::None;
}

MapRoutePool<StageMapFindRouteResult>& StageMapFindRouteResult::pool() {
  static MapRoutePool<StageMapFindRouteResult> spares;
  return spares;
}

std::shared_ptr<StageMapFindRouteResult> StageMapFindRouteResult::Get() { return pool().Get(); }

void StageMapFindRouteResult::Put(std::shared_ptr<StageMapFindRouteResult> result) { pool().Put(std::move(result)); }

void StageP2PTaskResult::Reset() {
  task = nullptr;
  ListIntPool::Instance().Put(std::move(path));
  path = nullptr;
}

MapRoutePool<StageP2PTaskResult>& StageP2PTaskResult::pool() {
  static MapRoutePool<StageP2PTaskResult> spares;
  return spares;
}

std::shared_ptr<StageP2PTaskResult> StageP2PTaskResult::Get() { return pool().Get(); }

void StageP2PTaskResult::Put(std::shared_ptr<StageP2PTaskResult> result) { pool().Put(std::move(result)); }

StageFindRouteResult& StageFindRouteResult::InsertRoutePoint(int32_t index, int32_t point) {
  // An index equal to the length is allowed and appends: a route of 3 cells takes 0 to 3.
  if (index < 0 || static_cast<size_t>(index) > mRoute.size())
    throw CommonLang::ArgumentOutOfRangeException("index");
  mRoute.insert(mRoute.begin() + index, point);
  return *this;
}

void StageFindRouteResult::Destroy() { Put(shared_from_this()); }

void StageFindRouteResult::Reset() noexcept {
  success = false;
  startMapPoint = 0;
  finalMapPoint = 0;
  mRoute.clear();
}

MapRoutePool<StageFindRouteResult>& StageFindRouteResult::pool() {
  static MapRoutePool<StageFindRouteResult> spares;
  return spares;
}

std::shared_ptr<StageFindRouteResult> StageFindRouteResult::Get() { return pool().Get(); }

void StageFindRouteResult::Put(std::shared_ptr<StageFindRouteResult> result) { pool().Put(std::move(result)); }
