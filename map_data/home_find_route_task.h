#pragma once

// The home map's unit route search: a lowest-cost-first walk over the home
// logic grid with eight neighbours (steps of GetOutsideG, no estimate of
// the distance left), and the unit request that runs it on a pool worker
// and answers on the main thread.
//
// Pools: nodes, results and searches are pooled process-wide and may be
// taken and given back from any thread; the request pool is main-thread
// only. A search owns the nodes it took until its Reset.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "game_utils/list_int_pool.h"
#include "map_data/stage_cell_search_internal.h"

class IHomeRouteHost;

// A search node. Nodes order by G, lower first.
class HomeMapLogicPoint {
 public:
  int32_t index = 0;
  int32_t G = 0;
  int32_t D = 0;
  HomeMapLogicPoint* father = nullptr;

  // A node from the pool, new when it is empty. The caller owns it until
  // it gives it back with Put.
  static HomeMapLogicPoint* Get();
  // Clears `node` and takes it back; nothing for null.
  static void Put(HomeMapLogicPoint* node);
  // Get and Put for many nodes under one lock: appends `count` nodes to
  // `out`; takes back every node of `nodes`.
  static void GetMany(std::vector<HomeMapLogicPoint*>& out, int32_t count);
  static void PutMany(std::span<HomeMapLogicPoint* const> nodes);
  // Nodes idle in the pool.
  static int32_t PoolCount();

  void Reset() noexcept {
    father = nullptr;
    index = 0;
    G = 0;
    D = 0;
  }
};

struct HomeMapLogicPointOrder {
  int Compare(const HomeMapLogicPoint* a, const HomeMapLogicPoint* b) const noexcept {
    return (a->G > b->G) - (a->G < b->G);
  }
};

// One answer of the search. The route list, once handed to a receiver,
// is the receiver's; Put only forgets it.
class HomeFindRouteResult {
 public:
  // Start cell first, final cell last; null when no list was made.
  ListInt logicRoutePoints;
  bool result = false;

  static std::shared_ptr<HomeFindRouteResult> Get();
  static void Put(std::shared_ptr<HomeFindRouteResult> result);
  void Reset() noexcept {
    logicRoutePoints = nullptr;
    result = false;
  }
};

class HomeFindRouteTask {
 public:
  IHomeRouteHost* homeMap = nullptr;
  int64_t unitId = 0;
  int32_t startLogicPoint = -1;
  int32_t finalLogicPoint = -1;
  bool isFinished = false;

  HomeFindRouteTask() = default;
  ~HomeFindRouteTask();
  HomeFindRouteTask(const HomeFindRouteTask&) = delete;
  HomeFindRouteTask& operator=(const HomeFindRouteTask&) = delete;

  static std::shared_ptr<HomeFindRouteTask> Get();
  // Resets `task` and takes it back; nothing for null.
  static void Put(std::shared_ptr<HomeFindRouteTask> task);

  // REQUIRES: `map` outlives the search.
  void Set(IHomeRouteHost* map, int64_t unit, int32_t start, int32_t final);
  // Clears the request and gives every node back to the node pool.
  void Reset();

  // Runs the search and returns a pooled result: true with the route's
  // cells, true with no list when start is final, false when a cell is
  // unset, the final cell is blocked, either cell is unexplored, or the
  // reachable cells run out. Steps never wrap across the grid's left or
  // right edge. The final cell needs no walkability of its own.
  std::shared_ptr<HomeFindRouteResult> FindRoute();

  // Nodes expanded by the last search.
  int32_t ExpandCount() const noexcept { return mExpandCount; }
  // Nodes in the open and the closed list.
  int32_t OpenCount() const noexcept { return minHeap.Count(); }
  int32_t CloseCount() const noexcept { return static_cast<int32_t>(mClosedCells.size()); }

 private:
  // One mark by cell: its heap position while open, else one of these. A
  // flat array grown to the highest cell seen and kept across searches, so
  // a warm search allocates nothing per cell; four bytes a cell keep the
  // neighbour tests in cache.
  static constexpr int32_t kCellUnseen = -1;
  static constexpr int32_t kCellClosed = -2;
  struct CellMarkPos {
    std::vector<int32_t>* marks;
    void operator()(int32_t cell, int32_t at) const noexcept { (*marks)[static_cast<size_t>(cell)] = at; }
  };
  int32_t MarkOf(int32_t cell) const noexcept {
    return static_cast<size_t>(cell) < mMarks.size() ? mMarks[static_cast<size_t>(cell)] : kCellUnseen;
  }
  void GrowMarks(int32_t cell);

  HomeMapLogicPoint* TakeNode();
  // Takes a node for `cell` into the open list and the heap.
  void OpenNode(int32_t cell, int32_t g, int32_t d, HomeMapLogicPoint* father, int32_t fatherCell);
  void ReleaseNodes();

  std::vector<int32_t> mMarks;
  std::vector<int32_t> mFatherCells;  // by cell, valid while open or closed
  CellNodeHeap<HomeMapLogicPoint, CellMarkPos> minHeap{CellMarkPos{&mMarks}};
  std::vector<HomeMapLogicPoint*> mClosedNodes;
  std::vector<int32_t> mClosedCells;
  std::vector<HomeMapLogicPoint*> mSpareNodes;
  int32_t mExpandCount = 0;
};

// A unit's route request, queued by its home map.
class UnitFindRouteTask : public std::enable_shared_from_this<UnitFindRouteTask> {
 public:
  using ResultCallback = std::function<void(bool found, ListInt route)>;

  int64_t unitId = 0;
  int32_t startLogicPoint = -1;
  int32_t finalLogicPoint = -1;
  bool isStart = false;
  ResultCallback resultCallback;

  // Main thread only.
  static std::shared_ptr<UnitFindRouteTask> Get();
  static void Put(std::shared_ptr<UnitFindRouteTask> task);

  void Set(int64_t unit, int32_t start, int32_t final, ResultCallback callback);
  void Reset();

  // Runs a pooled search on a pool worker (at once on this thread when no
  // worker slot is free) and blocks until it ends; then posts to the main
  // thread: resultCallback(found, route) when set, the result back to its
  // pool, finishCallback. A failing search answers false.
  // REQUIRES: `map` stays unchanged until this returns.
  void StartFindRoute(IHomeRouteHost& map, std::function<void()> finishCallback);
};
