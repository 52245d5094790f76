#pragma once

// StageFindRouteTask_12: the stage map's zone-free route search for single
// units, over twelve neighbours a cell (the six adjacent ones at cost 100,
// the six two steps away between them at cost 150). Nodes are expanded by
// their cost from the start alone; the search stops as soon as the final
// cell is opened. A far step needs its target and at least one of the
// two adjacent cells it passes between free of occupation; those two are
// taken around the cell the step leaves, with that cell's column parity.
// Only the final cell must be explored; no step leaves the map or wraps
// across its left or right edge.
//
// Lifecycle: Get, Set, StartAsync (frame-stepped, the frame given back
// every 101 expansions), then the owner sees IsFinished and Puts the task
// back. Stop ends a run at its next check without calling the handler.
// Threading: main thread; the pools serve any thread.
// REQUIRES: the host outlives the search.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "map_data/stage_cell_search_internal.h"
#include "map_data/stage_route_results.h"
#include "platform/engine/routine.h"

class IStageRouteHost;
template <class T>
class MapRoutePool;

class StageFindRouteTask_12 : public std::enable_shared_from_this<StageFindRouteTask_12> {
 public:
  using HandlerFindRouteResult_12 = std::function<void(int64_t unitId, std::shared_ptr<StageFindRouteResult> result)>;

  IStageRouteHost* stageMap = nullptr;
  int64_t unitId = 0;
  int32_t startMapPoint = 0;
  int32_t finalMapPoint = 0;
  HandlerFindRouteResult_12 handlerResult;
  bool isStop = false;

  static MapRoutePool<StageFindRouteTask_12>& pool();
  static std::shared_ptr<StageFindRouteTask_12> Get();
  static void Put(std::shared_ptr<StageFindRouteTask_12> task);

  // Stores the request (and the map's step tables) and clears IsFinished.
  void Set(IStageRouteHost* map, int64_t unit, int32_t start, int32_t final, HandlerFindRouteResult_12 handler);
  // The search; answers through the handler once (unless stopped), and
  // sets IsFinished at every end (also when the handler throws; that is
  // logged).
  Platform::Engine::Routine StartAsync();
  // The same search without pauses, refusing also an unusable start cell;
  // gives the task back to its pool at the end. REQUIRES: the task is
  // held by a shared pointer from Get.
  void Start();
  void Stop() noexcept { isStop = true; }
  // Give the task back to its pool. REQUIRES: as Start.
  void StopTask();
  void Destroy();
  void FindTaskFailed() {}

  bool IsFinished() const noexcept { return mIsFinished; }
  // Nodes expanded by the last search.
  int32_t ExpandCount() const noexcept { return mExpandCount; }

  // The twelve-neighbour step of node p.
  void CheckMapPoint(StageMapPoint* p);
  // REQUIRES: Set with a host that has a grid model.
  // True iff the step at position `idx` from `center` may land on
  // `point`: `point` is not occupied and, for a far step, one of the two
  // adjacent cells it passes between (around `center`, with the column
  // parity `centerEven`) is not occupied either.
  bool IsCanCrossPoint(int32_t idx, int32_t point, int32_t center, bool centerEven) const;

  // Keeps IsFinished.
  void Reset();

 private:
  enum class Ending { Success, Failure, Stopped };

  // IsCanCrossPoint for a `center` in the map, in column `centerCol`,
  // with the step tables of its parity.
  bool CanCrossFrom(int32_t idx, int32_t point, int32_t center, int32_t centerCol,
                    const std::array<int32_t, 12>& offsets, const std::array<int32_t, 12>& cols) const;
  // Prepares a run; false when the map has no grid model.
  bool BeginSearch();
  // Runs expansions; with `pauses`, returns after every 101st with
  // nullopt. Otherwise runs to an ending.
  std::optional<Ending> Expand(bool pauses);
  void Report(bool success);

  bool mIsFinished = false;
  int32_t mExpandCount = 0;
  const MapBasicData* mBasic = nullptr;
  std::array<int32_t, 12> mCost{};
  std::array<std::array<int32_t, 2>, 12> mCrossPair{};
  StageCellSearch mSearch;
  std::vector<int32_t> mRoute;
};
