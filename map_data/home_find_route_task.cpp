/*
 * Answers a unit's route request on the home grid. StartFindRoute borrows a pooled search, has a
 * worker run it while the caller blocks, and posts the answer to the main thread. The search pops
 * the cheapest open cell, closes it and opens or improves its neighbours until the final cell is
 * open, then follows father cells back to the start. One mark per cell links the heap, the closed
 * list and the neighbour tests, and ReleaseNodes must undo the marks before those lists are
 * cleared.
 */
#include "map_data/home_find_route_task.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "game_utils/loom.h"
#include "map_data/map_route_pool.h"
#include "map_data/ports/i_home_route_host.h"

namespace {

// Idle nodes; it deletes them when the process ends. Defined before the
// search pool so that pooled searches, destroyed first, can still give
// their nodes back.
class HomeRouteNodePool {
 public:
  ~HomeRouteNodePool() {
    for (HomeMapLogicPoint* node : mNodes) delete node;
  }
  // Uses idle nodes first and makes up the rest: asked for 64 with 10 idle, it takes 10 under the
  // lock and allocates 54 after releasing it, so other threads don't wait on allocation.
  void Take(std::vector<HomeMapLogicPoint*>& out, int32_t count) {
    {
      std::lock_guard<std::mutex> guard(mLock);
      while (count > 0 && !mNodes.empty()) {
        out.push_back(mNodes.back());
        mNodes.pop_back();
        --count;
      }
    }
    for (; count > 0; --count) out.push_back(new HomeMapLogicPoint());
  }
  void Give(std::span<HomeMapLogicPoint* const> nodes) {
    for (HomeMapLogicPoint* node : nodes)
      if (node != nullptr) node->Reset();
    std::lock_guard<std::mutex> guard(mLock);
    for (HomeMapLogicPoint* node : nodes)
      if (node != nullptr) mNodes.push_back(node);
  }
  int32_t Count() {
    std::lock_guard<std::mutex> guard(mLock);
    return static_cast<int32_t>(mNodes.size());
  }

 private:
  std::mutex mLock;
  std::vector<HomeMapLogicPoint*> mNodes;
};

HomeRouteNodePool gHomeRouteNodePool;
MapRoutePool<HomeFindRouteResult> gHomeRouteResultPool;
MapRoutePool<HomeFindRouteTask> gHomeRouteTaskPool;
MapRoutePool<UnitFindRouteTask> gHomeUnitRequestPool;

constexpr int32_t kHomeRouteNodeBatch = 64;
// The column step of each direction, for the edge test.
constexpr int32_t kHomeRouteDCol[8] = {0, 1, 1, 1, 0, -1, -1, -1};

}  // namespace

// --- pools ---

HomeMapLogicPoint* HomeMapLogicPoint::Get() {
  std::vector<HomeMapLogicPoint*> one;
  gHomeRouteNodePool.Take(one, 1);
  return one.front();
}

void HomeMapLogicPoint::Put(HomeMapLogicPoint* node) {
  if (node == nullptr) return;
  gHomeRouteNodePool.Give(std::span<HomeMapLogicPoint* const>(&node, 1));
}

void HomeMapLogicPoint::GetMany(std::vector<HomeMapLogicPoint*>& out, int32_t count) {
  gHomeRouteNodePool.Take(out, count);
}

void HomeMapLogicPoint::PutMany(std::span<HomeMapLogicPoint* const> nodes) { gHomeRouteNodePool.Give(nodes); }

int32_t HomeMapLogicPoint::PoolCount() { return gHomeRouteNodePool.Count(); }

std::shared_ptr<HomeFindRouteResult> HomeFindRouteResult::Get() { return gHomeRouteResultPool.Get(); }

void HomeFindRouteResult::Put(std::shared_ptr<HomeFindRouteResult> result) {
  gHomeRouteResultPool.Put(std::move(result));
}

std::shared_ptr<HomeFindRouteTask> HomeFindRouteTask::Get() { return gHomeRouteTaskPool.Get(); }

void HomeFindRouteTask::Put(std::shared_ptr<HomeFindRouteTask> task) { gHomeRouteTaskPool.Put(std::move(task)); }

// --- the search ---

void HomeFindRouteTask::GrowMarks(int32_t cell) {
  // At least doubles, so resizing stays rare: with 1024 marks, cell 1500 needs 1501 and gets 2048.
  // Both arrays grow together, because OpenNode indexes mFatherCells after checking only the size
  // of mMarks.
  const auto need = static_cast<size_t>(cell) + 1;
  if (need <= mMarks.size()) return;
  const size_t size = std::max({need, mMarks.size() * 2, size_t{1024}});
  mMarks.resize(size, kCellUnseen);
  mFatherCells.resize(size, -1);
}

HomeFindRouteTask::~HomeFindRouteTask() { ReleaseNodes(); }

void HomeFindRouteTask::Set(IHomeRouteHost* map, int64_t unit, int32_t start, int32_t final) {
  homeMap = map;
  unitId = unit;
  startLogicPoint = start;
  finalLogicPoint = final;
}

void HomeFindRouteTask::Reset() {
  homeMap = nullptr;
  unitId = 0;
  startLogicPoint = -1;
  finalLogicPoint = -1;
  isFinished = false;
  mExpandCount = 0;
  ReleaseNodes();
}

HomeMapLogicPoint* HomeFindRouteTask::TakeNode() {
  if (mSpareNodes.empty()) HomeMapLogicPoint::GetMany(mSpareNodes, kHomeRouteNodeBatch);
  HomeMapLogicPoint* node = mSpareNodes.back();
  mSpareNodes.pop_back();
  // Pooled nodes lie scattered; fetch the next one while this one fills.
  if (!mSpareNodes.empty()) __builtin_prefetch(mSpareNodes.back(), 1);
  return node;
}

void HomeFindRouteTask::OpenNode(int32_t cell, int32_t g, int32_t d, HomeMapLogicPoint* father,
                                 int32_t fatherCell) {
  HomeMapLogicPoint* node = TakeNode();
  node->index = cell;
  node->G = g;
  node->D = d;
  node->father = father;
  // The arrays must cover the cell before the heap gets it: CellMarkPos writes heap positions into
  // mMarks without a bounds check.
  if (static_cast<size_t>(cell) >= mMarks.size()) GrowMarks(cell);
  mFatherCells[static_cast<size_t>(cell)] = fatherCell;
  minHeap.Add(g, cell, node);
}

void HomeFindRouteTask::ReleaseNodes() {
  // Unmarks just the cells this search touched, so the cost follows the search and not the grid.
  // It must precede the clears below, or stale marks would make the next search take cells for
  // open or closed. mFatherCells may stay stale, since OpenNode overwrites an entry before it is
  // read.
  for (const int32_t cell : mClosedCells) mMarks[static_cast<size_t>(cell)] = kCellUnseen;
  for (const auto& entry : minHeap.Entries()) {
    mMarks[static_cast<size_t>(entry.index)] = kCellUnseen;
    mSpareNodes.push_back(entry.node);
  }
  HomeMapLogicPoint::PutMany(mClosedNodes);
  HomeMapLogicPoint::PutMany(mSpareNodes);
  mClosedNodes.clear();
  mClosedCells.clear();
  minHeap.Clear();
  mSpareNodes.clear();
}

std::shared_ptr<HomeFindRouteResult> HomeFindRouteTask::FindRoute() {
  ReleaseNodes();
  mExpandCount = 0;
  std::shared_ptr<HomeFindRouteResult> answer = HomeFindRouteResult::Get();
  const int32_t start = startLogicPoint;
  const int32_t final = finalLogicPoint;
  if (start < 0 || final < 0 || homeMap == nullptr) return answer;  // -1 is unset; others lie off the grid
  // Tested before the host is asked, so a unit already at its goal succeeds even on a blocked or
  // unexplored cell.
  if (start == final) {
    answer->result = true;
    return answer;
  }
  IHomeRouteHost& map = *homeMap;
  if (map.IsLogicPointBlocked(final) || !map.IsLogicPointExplore(start) || !map.IsLogicPointExplore(final))
    return answer;

  const std::array<int32_t, 8> offsets = map.OutsideLogicPoint_8();
  int32_t stepG[8];
  for (int32_t d = 0; d < 8; ++d) stepG[d] = map.GetOutsideG(d);
  // Direction 4 changes the row alone, so its offset is the number of cells in a row. A width of
  // zero or less turns off the column tests below.
  const int32_t width = offsets[4];

  OpenNode(start, 0, 0, nullptr, -1);
  for (;;) {
    // A mark of zero or more is a heap position. The search ends once the final cell is open,
    // without waiting for it to reach the top of the heap.
    if (MarkOf(final) >= 0) {
      // The father cells mirror the nodes' fathers and read faster.
      ListInt route = ListIntPool::Instance().Get();
      // Runs from the final cell to the start, whose father is -1, and is then reversed: 7, 6, 5
      // becomes 5, 6, 7.
      for (int32_t cell = final; cell >= 0; cell = mFatherCells[static_cast<size_t>(cell)]) route->Add(cell);
      route->Reverse();
      isFinished = true;
      answer->logicRoutePoints = std::move(route);
      answer->result = true;
      return answer;
    }
    if (minHeap.Empty()) return answer;
    HomeMapLogicPoint* p = minHeap.Top().node;
    const int32_t pCell = minHeap.Top().index;
    const int32_t pG = minHeap.Top().g;
    minHeap.RemoveAt(0);
    mMarks[static_cast<size_t>(pCell)] = kCellClosed;
    mClosedNodes.push_back(p);
    mClosedCells.push_back(pCell);
    ++mExpandCount;

    const int32_t col = width > 0 ? pCell % width : 0;
    for (int32_t d = 0; d < 8; ++d) {
      if (width > 0) {
        // Cell numbers alone don't show a row's end: with width 10, cell 19 is in column 9, and
        // one step right would give cell 20, the first of the next row. Column 10 is out of range,
        // so the direction is skipped.
        const int32_t toCol = col + kHomeRouteDCol[d];
        if (toCol < 0 || toCol >= width) continue;  // would wrap into the next row
      }
      const int32_t cell = pCell + offsets[d];
      const int32_t g = pG + stepG[d];
      // Precedes the walkability test, which the final cell is exempt from. The break skips the
      // other directions, since the next round finds the final cell open and returns.
      if (cell == final) {
        OpenNode(cell, g, d, p, pCell);
        break;
      }
      if (cell < 0) continue;
      const int32_t mark = MarkOf(cell);
      // The closed test goes first and spares a host call for finished cells. No upper bound is
      // tested here: refusing a cell past the last row is up to IsMoveablePoint.
      if (mark == kCellClosed || !map.IsMoveablePoint(cell)) continue;
      if (mark >= 0) {
        const auto at = static_cast<size_t>(mark);
        // A cheaper way to an open cell replaces its father: opened at 30 and reached again at 24,
        // it is re-sorted with cost 24. An equal cost keeps the earlier father. mFatherCells must
        // change too, as the route is read from it.
        if (g < minHeap.Entries()[at].g) {
          HomeMapLogicPoint* open = minHeap.Entries()[at].node;
          open->father = p;
          open->G = g;
          mFatherCells[static_cast<size_t>(cell)] = pCell;
          minHeap.Readd(at, g);
        }
        continue;
      }
      OpenNode(cell, g, d, p, pCell);
    }
  }
}

// --- the request ---

namespace {

// The caller's side of a search handed to a pool worker. The job signals
// it when it has run, and its drop guard when the pool let it go unrun.
class HomeRouteHandOff {
 public:
  void Finish(bool ran, std::shared_ptr<HomeFindRouteResult> result) {
    {
      std::lock_guard<std::mutex> guard(mLock);
      // The first call wins: after a job has run, the drop guard's later Finish(false) stops here
      // and cannot replace the result.
      if (mDone) return;
      mDone = true;
      mRan = ran;
      mResult = std::move(result);
    }
    mSignal.notify_all();
  }
  // Blocks until the job ran or was dropped; the result, or null when the
  // job never ran.
  std::shared_ptr<HomeFindRouteResult> Wait(bool& ran) {
    std::unique_lock<std::mutex> guard(mLock);
    mSignal.wait(guard, [this] { return mDone; });
    ran = mRan;
    return std::move(mResult);
  }

 private:
  std::mutex mLock;
  std::condition_variable mSignal;
  bool mDone = false;
  bool mRan = false;
  std::shared_ptr<HomeFindRouteResult> mResult;
};

class HomeRouteDropGuard {
 public:
  explicit HomeRouteDropGuard(std::shared_ptr<HomeRouteHandOff> handOff) : mHandOff(std::move(handOff)) {}
  ~HomeRouteDropGuard() { mHandOff->Finish(false, nullptr); }
  HomeRouteDropGuard(const HomeRouteDropGuard&) = delete;
  HomeRouteDropGuard& operator=(const HomeRouteDropGuard&) = delete;

 private:
  std::shared_ptr<HomeRouteHandOff> mHandOff;
};

// A failing search answers false; the failure goes to the error log.
std::shared_ptr<HomeFindRouteResult> HomeRouteSearchGuarded(HomeFindRouteTask& search) {
  try {
    return search.FindRoute();
  } catch (...) {
    try {
      Fun::LogErr("HomeFindRouteTask", CommonLang::ErrorTextWithCauses(std::current_exception()));
    } catch (...) {
    }
  }
  return HomeFindRouteResult::Get();
}

std::shared_ptr<HomeFindRouteResult> HomeRouteSearchOnPool(const std::shared_ptr<HomeFindRouteTask>& search) {
  auto handOff = std::make_shared<HomeRouteHandOff>();
  auto dropGuard = std::make_shared<HomeRouteDropGuard>(handOff);
  const bool queued = Loom::TryRunAsync([handOff, dropGuard, search] {
    handOff->Finish(true, HomeRouteSearchGuarded(*search));
  });
  // Leaves the job as the guard's only owner. If the caller kept its share, a job dropped unrun
  // would not trigger the destructor, and Wait would block for ever.
  dropGuard.reset();
  if (!queued) return HomeRouteSearchGuarded(*search);
  bool ran = false;
  std::shared_ptr<HomeFindRouteResult> result = handOff->Wait(ran);
  if (!ran) return HomeRouteSearchGuarded(*search);  // the pool shut down under it
  return result;
}

}  // namespace

std::shared_ptr<UnitFindRouteTask> UnitFindRouteTask::Get() { return gHomeUnitRequestPool.Get(); }

void UnitFindRouteTask::Put(std::shared_ptr<UnitFindRouteTask> task) { gHomeUnitRequestPool.Put(std::move(task)); }

void UnitFindRouteTask::Set(int64_t unit, int32_t start, int32_t final, ResultCallback callback) {
  unitId = unit;
  startLogicPoint = start;
  finalLogicPoint = final;
  resultCallback = std::move(callback);
}

void UnitFindRouteTask::Reset() {
  resultCallback = nullptr;
  unitId = 0;
  startLogicPoint = -1;
  finalLogicPoint = -1;
  isStart = false;
}

void UnitFindRouteTask::StartFindRoute(IHomeRouteHost& map, std::function<void()> finishCallback) {
  std::shared_ptr<HomeFindRouteTask> search = HomeFindRouteTask::Get();
  search->Set(&map, unitId, startLogicPoint, finalLogicPoint);
  std::shared_ptr<HomeFindRouteResult> result = HomeRouteSearchOnPool(search);
  HomeFindRouteTask::Put(std::move(search));
  // Capturing self keeps the request alive until the main thread gets to it, so the request must
  // be owned by a shared_ptr.
  Loom::QueueOnMainThread([self = shared_from_this(), result, finish = std::move(finishCallback)] {
    // The request ends however its receiver fares, so its map can start
    // the next one.
    try {
      if (self->resultCallback) self->resultCallback(result->result, result->logicRoutePoints);
    } catch (...) {
      Fun::LogErr("UnitFindRouteTask", CommonLang::ErrorTextWithCauses(std::current_exception()));
    }
    // Goes back only after the callback has taken the flag and the route from it, as another
    // search may then reuse it.
    HomeFindRouteResult::Put(result);
    if (finish) finish();
  });
}
