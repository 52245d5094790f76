/*
 * Searches a route over the stage map, expanding the cell cheapest to reach from the start first,
 * and hands the answer to a handler. Set copies step costs and side pairs from the map's grid
 * model; a start method then checks the request, BeginSearch opens the start cell, and Expand pops
 * nodes and passes them to CheckMapPoint until an ending is reached. Report turns success or
 * failure into a pooled result, while a stopped run is only marked finished. Set must come before
 * either start method.
 */
#include "map_data/stage_find_route_task_12.h"

#include <exception>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "map_data/map_basic_data.h"
#include "map_data/ports/i_stage_route_host.h"
#include "map_data/map_route_pool.h"

namespace {
constexpr int32_t kStage12YieldEvery = 101;
}  // namespace

MapRoutePool<StageFindRouteTask_12>& StageFindRouteTask_12::pool() {
  static MapRoutePool<StageFindRouteTask_12> spares;
  return spares;
}

std::shared_ptr<StageFindRouteTask_12> StageFindRouteTask_12::Get() { return pool().Get(); }

void StageFindRouteTask_12::Put(std::shared_ptr<StageFindRouteTask_12> task) { pool().Put(std::move(task)); }

void StageFindRouteTask_12::Set(IStageRouteHost* map, int64_t unit, int32_t start, int32_t final,
                                HandlerFindRouteResult_12 handler) {
  stageMap = map;
  unitId = unit;
  startMapPoint = start;
  finalMapPoint = final;
  handlerResult = std::move(handler);
  mIsFinished = false;
  mBasic = map != nullptr ? map->BasicData() : nullptr;
  if (mBasic == nullptr) return;
  // An entry missing from the map's tables falls back to a fixed value: cost 100 for positions 0
  // to 5, 150 for 6 to 11. A missing pair becomes {0, 0}, so that far step depends on the adjacent
  // cell at position 0 alone.
  for (int32_t i = 0; i < 12; ++i) {
    const int32_t* cost = mBasic->Outside12_G.Find(i);
    mCost[static_cast<size_t>(i)] = cost != nullptr ? *cost : (i < 6 ? 100 : 150);
    const auto* pair = mBasic->Outside12_CheckPoint.Find(i);
    mCrossPair[static_cast<size_t>(i)] = pair != nullptr ? std::array<int32_t, 2>{pair->x, pair->y}
                                                         : std::array<int32_t, 2>{0, 0};
  }
}

void StageFindRouteTask_12::StopTask() { Put(shared_from_this()); }

void StageFindRouteTask_12::Destroy() { Put(shared_from_this()); }

void StageFindRouteTask_12::Report(bool success) {
  try {
    std::shared_ptr<StageFindRouteResult> answer = StageFindRouteResult::Get();
    answer->Set(startMapPoint, finalMapPoint, success);
    if (success) answer->SetRoute(mRoute);
    if (handlerResult) handlerResult(unitId, std::move(answer));
  } catch (const std::exception& e) {
    // The owner waits for IsFinished to take the next request.
    Fun::LogErr(CommonLang::ErrorTextWithCauses(e));
  }
  // Set only after the handler has returned, so IsFinished still reads false inside the handler
  // and the owner does not take the task back in the middle of an answer.
  mIsFinished = true;
}

bool StageFindRouteTask_12::IsCanCrossPoint(int32_t idx, int32_t point, int32_t center, bool centerEven) const {
  if (!mBasic->IsInMap(center)) return idx < 6 && !stageMap->IsOccupied(point);  // no side is on the map
  return CanCrossFrom(idx, point, center, mBasic->Col(center),
                      centerEven ? mBasic->OutsideGridIndex_12_Even : mBasic->OutsideGridIndex_12_Odd,
                      MapBasicData::OutsideGridCol_12(centerEven));
}

inline bool StageFindRouteTask_12::CanCrossFrom(int32_t idx, int32_t point, int32_t center, int32_t centerCol,
                                                const std::array<int32_t, 12>& offsets,
                                                const std::array<int32_t, 12>& cols) const {
  if (stageMap->IsOccupied(point)) return false;
  if (idx < 6) return true;
  // One free side is enough. The pair holds positions among the twelve steps, so the side cells
  // come from the same offset tables as the step itself.
  for (const int32_t side : mCrossPair[static_cast<size_t>(idx)]) {
    const auto s = static_cast<size_t>(side);
    // Off the map counts as occupied.
    if (!stageMap->IsOccupied(StageCellSearch::Step(*mBasic, center, centerCol, offsets[s], cols[s]))) return true;
  }
  return false;
}

void StageFindRouteTask_12::CheckMapPoint(StageMapPoint* p) {
  const MapBasicData& basic = *mBasic;
  const int32_t col = p->col;
  const bool even = (col & 1) == 0;
  const std::array<int32_t, 12>& offsets = even ? basic.OutsideGridIndex_12_Even : basic.OutsideGridIndex_12_Odd;
  const std::array<int32_t, 12>& cols = MapBasicData::OutsideGridCol_12(even);
  const int32_t maxCols = basic.MaxCols();
  const int32_t cells = basic.TotalCells();
  const StageCellSearch::MarkView marks = mSearch.Marks();
  for (int32_t i = 0; i < 12; ++i) {
    const auto k = static_cast<size_t>(i);
    const int32_t n = StageCellSearch::Step(maxCols, cells, p->index, col, offsets[k], cols[k]);
    if (n < 0) continue;
    // The final cell is opened at once, with G 0 and without CanCrossFrom, and Expand looks for it
    // by its open mark, not its cost. The last step's cost thus plays no part: of two nodes at G
    // 200 that both reach it, the one expanded first ends the search, be its step 100 or 150.
    if (n == finalMapPoint) {
      mSearch.AddOpen(finalMapPoint, col + cols[k], 0, 0, p);
      return;
    }
    // The marks first: the host is asked only about a step that would
    // open or improve a node, and a refused step is skipped either way.
    if (marks.IsClosed(n)) continue;
    const int32_t g = p->G + mCost[k];
    if (marks.IsOpen(n)) {
      StageMapPoint* node = mSearch.OpenNode(n);
      // Only a strictly lower cost replaces the father. From a node at G 100 a far step of 150
      // gives g 250: an open node at 300 is relaxed, one already at 250 keeps its father and the
      // host is not asked.
      if (g < node->G && CanCrossFrom(i, n, p->index, col, offsets, cols)) mSearch.Relax(node, p, g);
    } else if (CanCrossFrom(i, n, p->index, col, offsets, cols)) {
      mSearch.AddOpen(n, col + cols[k], g, 0, p);
    }
  }
}

bool StageFindRouteTask_12::BeginSearch() {
  mExpandCount = 0;
  if (mBasic == nullptr) return false;
  mSearch.Begin(mBasic->TotalCells());
  mSearch.AddOpen(startMapPoint, mBasic->Col(startMapPoint), 0, 0, nullptr);
  return true;
}

std::optional<StageFindRouteTask_12::Ending> StageFindRouteTask_12::Expand(bool pauses) {
  for (;;) {
    // Looked at before isStop, so a stop raised once the final cell is open no longer changes the
    // ending. This also covers a final cell opened by the expansion just before a pause: the next
    // call finds it here.
    if (mSearch.IsOpen(finalMapPoint) && mSearch.HeapCount() > 0) {
      StageCellSearch::CollectRoute(mSearch.OpenNode(finalMapPoint), mRoute);
      return Ending::Success;
    }
    if (isStop) return Ending::Stopped;
    StageMapPoint* p = mSearch.PopAndClose();
    if (p == nullptr) return Ending::Failure;
    CheckMapPoint(p);
    ++mExpandCount;
    if (pauses && mExpandCount % kStage12YieldEvery == 0) return std::nullopt;
  }
}

Platform::Engine::Routine StageFindRouteTask_12::StartAsync() {
  mRoute.clear();
  // Decided before any look at the map, so even an occupied cell gives a success, with an empty
  // route.
  if (startMapPoint == finalMapPoint) {
    Report(true);
    co_return;
  }
  const MapBasicData* basic = stageMap != nullptr ? stageMap->BasicData() : nullptr;
  // The null test must stay first, since the others use basic. Unlike Start, this accepts a locked
  // or occupied start cell as long as it is on the map.
  if (basic == nullptr || !basic->IsInMap(finalMapPoint) || stageMap->IsLock(finalMapPoint) ||
      stageMap->IsOccupied(finalMapPoint) || !basic->IsInMap(startMapPoint)) {
    // A start off the grid has no neighbours: it could only run dry.
    Report(false);
    co_return;
  }
  BeginSearch();
  for (;;) {
    const std::optional<Ending> ending = Expand(true);
    // Open nodes and marks stay in mSearch over the pause, so the next Expand goes on where this
    // one left off.
    if (!ending) {
      co_await Platform::Engine::NextFrame{};
      continue;
    }
    if (*ending == Ending::Stopped) {
      mIsFinished = true;
      co_return;
    }
    Report(*ending == Ending::Success);
    co_return;
  }
}

void StageFindRouteTask_12::Start() {
  // Keeps the task alive until Put below, even if the handler drops the owner's last pointer to
  // it.
  std::shared_ptr<StageFindRouteTask_12> self = shared_from_this();
  mRoute.clear();
  const MapBasicData* basic = stageMap != nullptr ? stageMap->BasicData() : nullptr;
  const auto unusable = [&](int32_t cell) {
    return !basic->IsInMap(cell) || stageMap->IsLock(cell) || stageMap->IsOccupied(cell);
  };
  if (startMapPoint == finalMapPoint) {
    Report(true);
  } else if (basic == nullptr || unusable(finalMapPoint) || unusable(startMapPoint)) {
    Report(false);
  } else {
    BeginSearch();
    // Without pauses Expand has no path that returns nullopt, so the ending is taken unchecked.
    const Ending ending = *Expand(false);
    if (ending == Ending::Stopped) {
      mIsFinished = true;
    } else {
      Report(ending == Ending::Success);
    }
  }
  Put(std::move(self));
}

void StageFindRouteTask_12::Reset() {
  stageMap = nullptr;
  handlerResult = nullptr;
  unitId = 0;
  startMapPoint = 0;
  finalMapPoint = 0;
  mBasic = nullptr;
  mSearch.Clear();
  mRoute.clear();
  mExpandCount = 0;
  // Set leaves this flag alone, so a stop raised before the start still holds and ends the run
  // before its first expansion.
  isStop = false;
}
