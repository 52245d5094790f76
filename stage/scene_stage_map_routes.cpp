// SceneStageMap's route searches and point queries.

#include <cstdlib>
#include <exception>
#include <future>
#include <string>

#include "base/lang/list.h"
#include "game_utils/fun.h"
#include "game_utils/list_int_pool.h"
#include "game_utils/long_bit_array.h"
#include "game_utils/loom.h"
#include "map_data/map_basic_data.h"
#include "stage/scene_stage_map.h"

// Holds the calling thread until the answer is there, and runs the callback on that same thread
// before returning. An exception from Start, on the worker or here, leaves through this method and
// the callback is not called.
void SceneStageMap::ClientFindRoute(int64_t teamUnitId, int32_t startPoint, int32_t finalPoint,
                                    bool ignoralInExplore,
                                    const HandlerFindRouteCallback& handlerCallback) {
  std::shared_ptr<StageFindRouteTask> search = StageFindRouteTask::Get();
  search->SetTask(this, teamUnitId, startPoint, finalPoint, ignoralInExplore);
  std::shared_ptr<StageMapFindRouteResult> result;
  std::promise<std::shared_ptr<StageMapFindRouteResult>> answer;
  std::future<std::shared_ptr<StageMapFindRouteResult>> waiting = answer.get_future();
  // The lambda borrows search and answer from this stack frame, so the caller has to wait on the
  // future whenever a worker took the job.
  const bool started = Loom::TryRunAsync([&search, &answer] {
    try {
      answer.set_value(search->Start());
    } catch (...) {
      answer.set_exception(std::current_exception());
    }
  });
  // No free worker: the caller searches itself rather than stall.
  result = started ? waiting.get() : search->Start();
  StageFindRouteTask::Put(std::move(search));
  handlerCallback(teamUnitId, std::move(result));
}

// Only queues the search; nothing runs until LogicStartFindRoute takes it from the front, so
// requests start in the order they were made.
void SceneStageMap::ClientFindRouteAsync(int64_t teamUnitId, int32_t startPoint, int32_t finalPoint,
                                         bool ignoralInExplore,
                                         HandlerFindRouteCallback handlerCallback) {
  std::shared_ptr<StageFindRouteTask> search = StageFindRouteTask::Get();
  search->SetTask(this, teamUnitId, startPoint, finalPoint, ignoralInExplore);
  search->SetFindCallback(std::move(handlerCallback));
  allFindTask.push_back(std::move(search));
}

void SceneStageMap::ClientFindRoute_12Async(int64_t unitId, int32_t startPoint, int32_t finalPoint,
                                            HandlerFindRouteResult callback) {
  std::shared_ptr<StageFindRouteTask_12> search = StageFindRouteTask_12::Get();
  search->Set(
      this, unitId, startPoint, finalPoint,
      [callback = std::move(callback)](int64_t id, std::shared_ptr<StageFindRouteResult> result) {
        // The result is only lent: it is destroyed once the callback returns, so nothing may use
        // it after that. A null result is still passed on.
        callback(id, result);
        if (result != nullptr) result->Destroy();
      });
  allFindTask_12.push_back(std::move(search));
}

// Has to be called repeatedly: each call starts at most one search per queue, and a finished one
// is collected only here. With A and B queued, the first call starts A, later calls leave B
// waiting while A runs, and the call that finds A finished returns it to the pool and starts B.
void SceneStageMap::LogicStartFindRoute() {
  if (task == nullptr || task->IsFinished()) {
    if (task != nullptr) StageFindRouteTask::Put(std::move(task));
    task = nullptr;
    if (!allFindTask.empty()) {
      task = std::move(allFindTask.front());
      allFindTask.pop_front();
      StartOnDriver(KeepAlive(task, task->StartFind()), "StageFindRoute");
    }
  }
  // This early return must stay below the first queue's block, or a running search here would hold
  // that queue back too.
  if (task12 != nullptr && !task12->IsFinished()) return;
  if (task12 != nullptr) StageFindRouteTask_12::Put(std::move(task12));
  task12 = nullptr;
  if (!allFindTask_12.empty()) {
    task12 = std::move(allFindTask_12.front());
    allFindTask_12.pop_front();
    StartOnDriver(KeepAlive(task12, task12->StartAsync()), "StageFindRoute_12");
  }
}

void SceneStageMap::OuterMapClearFindRouteTasks() {
  // The running ones finish on their own and are not returned: their
  // routines still hold them.
  task = nullptr;
  task12 = nullptr;
  for (auto& queued : allFindTask) StageFindRouteTask::Put(std::move(queued));
  allFindTask.clear();
  for (auto& queued : allFindTask_12) {
    queued->Stop();
    StageFindRouteTask_12::Put(std::move(queued));
  }
  allFindTask_12.clear();
}

// Judges cells by occupancy alone; no route is searched and the start does not count. Gives
// finalIndex itself when it is free, and -1 when no free cell turns up within radius 5.
int32_t SceneStageMap::GetNearestReachableIndex(int32_t /*startIndex*/, int32_t finalIndex) const {
  if (!IsOccupied(finalIndex)) return finalIndex;
  const MapBasicData& basic = *mBasicData;
  const int32_t col = basic.Col(finalIndex), row = basic.Row(finalIndex);
  const bool isEven = col % 2 == 0;
  ListInt candidates = ListIntPool::Instance().Get();
  ListInt lengths = ListIntPool::Instance().Get();
  // Each radius lists every ring up to it; widening stops at the first
  // radius that gives anything.
  for (int32_t radius = 1; radius <= 5 && candidates->Count() == 0; ++radius) {
    const MapBasicData::GridList* offsets =
        MapBasicData::GetGridsOutside(radius, basic.UseStaggered(), isEven);
    if (offsets == nullptr) continue;
    for (const auto& offset : *offsets) {
      // Only the index is bounds-tested: a column off the map wraps into
      // the neighbouring row.
      const int32_t cell = (col + offset.x) + (row + offset.y) * basic.MaxCols();
      if (IsOccupied(cell)) continue;
      candidates->Add(cell);
      // Columns plus rows of the offset: (1, 0) counts 1 and (1, -1) counts 2, so the first is
      // preferred. Equal lengths keep the one listed earlier.
      lengths->Add(std::abs(offset.x) + std::abs(offset.y));
    }
  }
  int32_t best = -1, bestLength = 0;
  for (int32_t i = 0; i < candidates->Count(); ++i) {
    if (best == -1 || (*lengths)[i] < bestLength) {
      best = (*candidates)[i];
      bestLength = (*lengths)[i];
    }
  }
  ListIntPool::Instance().Put(std::move(candidates));
  ListIntPool::Instance().Put(std::move(lengths));
  return best;
}

// Scans all cells, using the member NearestPointParam as scratch, so calls must not overlap. From
// column 10, row 10, a cell at (12, 11) is 3 away and one at (9, 10) is 1 away, so the second
// wins. When no cell passes the test, the answer is the minpoint that Reset left.
template <class Cells>
int32_t SceneStageMap::NearestOpenCell(int32_t point, const Cells& cells) {
  ParamNearestPoint& param = NearestPointParam;
  param.Reset();
  param.pCol = mBasicData->Col(point);
  param.pRow = mBasicData->Row(point);
  for (const int32_t cell : cells) {
    if (!IsNotBlockAndExploreMapPoint(cell)) continue;
    param.tempCol = mBasicData->Col(cell);
    param.tempRow = mBasicData->Row(cell);
    param.tempL = std::abs(param.tempCol - param.pCol) + std::abs(param.tempRow - param.pRow);
    if (param.tempL < param.minL) {
      param.minpoint = cell;
      param.minL = param.tempL;
      param.valid = true;
    }
  }
  return param.minpoint;
}

int32_t SceneStageMap::GetNearestPointInListArea(int32_t point,
                                                 const std::vector<int32_t>& areaPoint) {
  return NearestOpenCell(point, areaPoint);
}

// Ties go to the cell met first, and a hash set has no fixed order, so do not rely on which of two
// tied cells wins.
int32_t SceneStageMap::GetNearestPointInHashArea(int32_t point,
                                                 const std::unordered_set<int32_t>& areaPoint) {
  return NearestOpenCell(point, areaPoint);
}
