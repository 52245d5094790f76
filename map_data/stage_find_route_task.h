#pragma once

// StageFindRouteTask: one route request of a team unit on the stage map,
// answered either by the cell search (StartFind, a frame-stepped routine
// over the whole grid, giving the frame back every 101 expansions) or by
// the zone search (Start, a blocking call meant for a worker: the door
// routes between the zones plus legs searched in parallel before the first
// door and after the last).
//
// Both need the zones (the "AreaLayer" value of the start and final cell)
// in the stage expand data's zone table. Nodes are expanded by their cost
// from the start alone (10 straight on, 15 on a turn), six neighbours in
// table order; the search stops as soon as the final cell is opened. A
// cell search that runs out of cells answers ZoneNotOpen; the stage map
// reads that status as it is.
//
// Lifecycle: Get, SetTask, (SetFindCallback), StartFind or Start, then the
// owner sees IsFinished and Puts the task back; the searches never do.
// Threading: the cell search on the main thread; the zone search on one
// worker, its legs on pool workers, reading the host and the map data
// while the caller does not change them. IsFinished is atomic; the pools
// serve any thread. REQUIRES: the host outlives the search.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game_utils/list_int_pool.h"
#include "map_data/map_ordered_map.h"
#include "map_data/stage_cell_search_internal.h"
#include "map_data/stage_route_results.h"
#include "platform/engine/routine.h"

class IStageRouteHost;
class MapBasicData;
class StageExpandData;
class StageFindRouteP2PTask;
class ZoneConnect;
template <class T>
class MapRoutePool;

class StageFindRouteTask {
 public:
  using HandlerFindRouteCallback =
      std::function<void(int64_t teamUnitId, std::shared_ptr<StageMapFindRouteResult> result)>;

  // Off: the legs search the whole grid, without the block pre-search.
  static constexpr bool UseBigBlockSearch = false;

  IStageRouteHost* stageMap = nullptr;
  int64_t teamUnitId = -1;
  int32_t startIndex = -1;
  int32_t finalIndex = -1;
  bool ignoralInExplore = true;
  // Entries of the expand data's zone table; null when not found.
  const ZoneConnect* startZone = nullptr;
  const ZoneConnect* finalZone = nullptr;
  // Zone search: the door-route cells, then the stitched route.
  ListInt result;
  bool finalAreaIsOpen = false;
  // Zone search: leg results by the leg's start cell, in planning order.
  MapOrderedMap<int32_t, std::shared_ptr<StageP2PTaskResult>> allP2PTasks;
  HandlerFindRouteCallback callback;

  StageFindRouteTask() = default;
  StageFindRouteTask(const StageFindRouteTask&) = delete;
  StageFindRouteTask& operator=(const StageFindRouteTask&) = delete;
  ~StageFindRouteTask();

  static MapRoutePool<StageFindRouteTask>& pool();
  static std::shared_ptr<StageFindRouteTask> Get();
  static void Put(std::shared_ptr<StageFindRouteTask> task);

  // Stores the request and looks its zones up; when the final zone exists,
  // finalAreaIsOpen asks the host about it.
  void SetTask(IStageRouteHost* map, int64_t unitId, int32_t start, int32_t final, bool ignoral);
  void SetFindCallback(HandlerFindRouteCallback handler) { callback = std::move(handler); }

  // The cell search: answers through `callback` exactly once, then sets
  // IsFinished (also when the callback throws; that is logged).
  Platform::Engine::Routine StartFind();
  // The zone search: returns the answer and calls nothing. Legs run on
  // the engine's pool through Loom while a worker slot is free; the
  // calling thread runs the first leg itself, and any leg no worker has
  // begun by the time it is free, so a full pool never stalls the search.
  std::shared_ptr<StageMapFindRouteResult> Start();

  bool IsFinished() const noexcept { return mIsFinished.load(); }
  void SetIsFinished(bool finished) noexcept { mIsFinished.store(finished); }
  // True iff every planned leg has its result.
  bool IsAllTaskFinished() const;
  void OnP2PTaskFinish() {}
  void OnP2PTaskFailed() { SetIsFinished(true); }

  const MapBasicData* BasicData() const;
  const StageExpandData* ExpandData() const;
  // Nodes expanded by the last search (the legs' together for the zone
  // search).
  int32_t ExpandCount() const noexcept { return mExpandCount.load(); }

  void Reset();

 private:
  struct LegRun {
    std::shared_ptr<StageFindRouteP2PTask> leg;
    std::shared_ptr<StageP2PTaskResult> out;
    int32_t key = -1;
    std::atomic<bool> taken{false};
    std::atomic<bool> done{false};
  };

  // Expands until the search ends or its next pause.
  StageCellSearch::ExpandEnd ExpandSome(const MapBasicData& basic, int32_t& count);
  void Report(FindRouteResultEnum status, ListInt path);
  void CheckZone();
  void PlanLeg(int32_t start, int32_t final, int32_t key);
  void RunLegs();
  static void RunLeg(LegRun& run) noexcept;
  void Stitch();

  std::atomic<bool> mIsFinished{false};
  std::atomic<int32_t> mExpandCount{0};
  StageCellSearch mSearch;
  std::vector<int32_t> mRoute;
  std::array<LegRun, 2> mLegRuns;
  int32_t mLegCount = 0;
};
