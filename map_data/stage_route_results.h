#pragma once

// The answers of the stage route searches: FindRouteResultEnum and
// StageMapFindRouteResult (cell and zone search), StageP2PTaskResult (one
// leg of the zone search), StageFindRouteResult (twelve-neighbour search).
// Each class is pooled (Get, Put); the receiver of a result owns it.
//
// Threading: the pools, any thread; an instance, its owner.

#include <cstdint>
#include <memory>
#include <vector>

#include "game_utils/list_int_pool.h"

template <class T>
class MapRoutePool;
class StageFindRouteP2PTask;

enum class FindRouteResultEnum : int32_t {
  None = 0,
  Success = 1,
  ZoneInvalid = 2,
  ZoneNotOpen = 3,
  Failed = 4,
};

class StageMapFindRouteResult {
 public:
  // The cells from start to final on success (from ListIntPool), else null.
  ListInt path;
  FindRouteResultEnum result = FindRouteResultEnum::None;

  // Gives the path back to ListIntPool.
  void Reset();

  static MapRoutePool<StageMapFindRouteResult>& pool();
  static std::shared_ptr<StageMapFindRouteResult> Get();
  static void Put(std::shared_ptr<StageMapFindRouteResult> result);
};

class StageP2PTaskResult {
 public:
  std::shared_ptr<StageFindRouteP2PTask> task;
  // The leg's cells (from ListIntPool), or null when it found none.
  ListInt path;

  void Reset();

  static MapRoutePool<StageP2PTaskResult>& pool();
  static std::shared_ptr<StageP2PTaskResult> Get();
  static void Put(std::shared_ptr<StageP2PTaskResult> result);
};

class StageFindRouteResult : public std::enable_shared_from_this<StageFindRouteResult> {
 public:
  int32_t startMapPoint = 0;
  int32_t finalMapPoint = 0;
  bool success = false;

  StageFindRouteResult& Set(int32_t startPoint, int32_t finalPoint, bool isSuccess) noexcept {
    startMapPoint = startPoint;
    finalMapPoint = finalPoint;
    success = isSuccess;
    return *this;
  }
  StageFindRouteResult& AppendRoutePoint(int32_t point) {
    mRoute.push_back(point);
    return *this;
  }
  // REQUIRES: 0 <= index <= the route's length.
  StageFindRouteResult& InsertRoutePoint(int32_t index, int32_t point);
  const std::vector<int32_t>& Route() const noexcept { return mRoute; }
  std::vector<int32_t>& Route() noexcept { return mRoute; }
  // Copies into the kept storage, so a pooled result fills without allocating.
  void SetRoute(const std::vector<int32_t>& route) { mRoute.assign(route.begin(), route.end()); }
  // Gives this result back to its pool. REQUIRES: it came from Get.
  void Destroy();
  // Not successful, both cells 0, the route empty (its storage kept).
  void Reset() noexcept;

  static MapRoutePool<StageFindRouteResult>& pool();
  static std::shared_ptr<StageFindRouteResult> Get();
  static void Put(std::shared_ptr<StageFindRouteResult> result);

 private:
  std::vector<int32_t> mRoute;
};
