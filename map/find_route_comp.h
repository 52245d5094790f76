#pragma once

// FindRouteComp: the general route search of a logic map. Requests are
// answered one at a time, in request order, a frame apart, by a
// uniform-cost search that prefers straight steps (10) to turns (15); a
// search gives the frame back after every 501st expansion. An unusable
// target first moves to the nearest usable cell within five rings.
//
// Open cells are taken cheapest first and, among equals, in the order they
// entered the open list (a cell whose cost drops re-enters at the end).
// Cell lookups go through flat per-cell slots and the nodes come from an
// arena the component keeps, so a warm search allocates nothing per
// expansion.
//
// The request routine runs on the frame's CoroutineMgr under the key
// "FindRouteComp_" + the name of the map's kind (MapTypeEnumName). Main
// thread only; callbacks are called from the routine.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "map/map_component.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/routine.h"

class FindRouteComp;
// The open and close lists of a search, reused from one search to the next.
class FindRouteLists;
// Spent route vectors and their shared counts' blocks, kept for the next
// routes; shared with the routes handed out, which may outlive the map.
class FindRouteVectorPool;

// A cell of a route search: its cost from the start and the step that
// reached it.
class RoutePoint {
 public:
  using ForceEnum = MapBasicData::ForceEnum;

  RoutePoint() = default;
  RoutePoint(int32_t index, int32_t g, int32_t h, RoutePoint* parent) noexcept
      : index(index), g(g), h(h), f(parent) {}

  int32_t Index() const noexcept { return index; }
  int32_t G() const noexcept { return g; }
  int32_t H() const noexcept { return h; }
  RoutePoint* F() const noexcept { return f; }
  ForceEnum D() const noexcept { return d; }

  int32_t index = 0;
  int32_t g = 0;
  int32_t h = 0;  // always 0: no distance estimate
  RoutePoint* f = nullptr;
  ForceEnum d = ForceEnum::ForceNone;
  // Position in the open list's order; later entries have larger values.
  uint32_t mOrder = 0;
  // The point's place in its search's arena.
  int32_t mNode = 0;
  // The cell's column and row, kept so an expansion divides nothing.
  int32_t mCol = 0;
  int32_t mRow = 0;
};

// One queued request and its search.
class FindRouteTask {
 public:
  using ForceEnum = MapBasicData::ForceEnum;
  // True when `gridIndex` cannot be entered on the way to `finalIndex`.
  using DelegateCheckNotMove = std::function<bool(int32_t gridIndex, int32_t finalIndex)>;
  // The route from the start cell to the final cell, both included; null
  // when there is none.
  using RouteCallback = std::function<void(std::shared_ptr<std::vector<int32_t>> route)>;

  FindRouteTask(FindRouteComp& routeComp, int32_t startIndex, int32_t finalIndex, RouteCallback callback,
                DelegateCheckNotMove checkNotMove);

  // Frame-stepped: runs the search to its end and answers the callback.
  Platform::Engine::Routine Start();
  // Runs the search to its end now and returns its route (null for none),
  // without calling the callback.
  std::shared_ptr<std::vector<int32_t>> Search();

  // Expands `p` toward `finalIndex`.
  void CheckPoint(RoutePoint& p, int32_t finalIndex);
  // The facing of the step (col1, row1) -> (col2, row2); none on a plain map.
  ForceEnum GetD(int32_t col1, int32_t row1, int32_t col2, int32_t row2) const;
  static int32_t GetValue_H(const RoutePoint& p, ForceEnum d) noexcept { return d == p.d ? 10 : 15; }
  bool IsPointInOpenList(int32_t index) const noexcept;
  bool IsPointInCloseList(int32_t index) const noexcept;
  RoutePoint* GetPointByOpenList(int32_t index) const noexcept;
  // The open point with the smallest g + h, the earliest on a tie; null
  // when the open list is empty.
  RoutePoint* GetMinPointByOpenList();

  FindRouteComp* routeComp;
  RoutePoint startPoint;
  RoutePoint finalPoint;
  RouteCallback callback;
  DelegateCheckNotMove checkNotMove;
  bool Over = false;
  // Expansions so far.
  int32_t count = 0;

 private:
  // Starts the search over `mLists`.
  void Begin();
  // Expands until the search ends (true) or `budget` expansions are spent
  // (false, also when the last of them reached the target).
  bool Step(int32_t budget);
  // Step that turns an exception (from checkNotMove, say) into an ended
  // search without a route.
  bool GuardedStep(int32_t budget);
  std::shared_ptr<std::vector<int32_t>> BuildRoute() const;
  // Records the search's numbers on the component.
  void Account();
  void Finish(std::shared_ptr<std::vector<int32_t>> route);

  FindRouteLists* mLists = nullptr;  // the lists this search uses
  RoutePoint* mFound = nullptr;
  bool mFailed = false;
};

class FindRouteComp : public MapComponent {
 public:
  static constexpr std::string_view kTypeName = "FindRouteComp";
  // Rings searched for a usable target.
  static constexpr int32_t MAX_DEPTH = 5;
  // Not consulted: requests run one at a time.
  static constexpr int32_t MAX_RUNNING_TASK_COUNT = 3;
  // Expansions between two frames of a search.
  static constexpr int32_t kExpansionsPerFrame = 501;

  explicit FindRouteComp(BaseMap& baseMap);
  ~FindRouteComp() override;

  MapCompType GetMapCompType() const override { return MapCompType::FindRouteComp; }
  void Init() override {}
  // Stops the request routine and drops every queued request unanswered.
  void Reset() override;

  // Queues a route request from `startIndex` toward `finalIndex` (moved to
  // a usable cell, see GetNearestReachableIndex) and starts the request
  // routine unless it runs. Answers callback(null) at once, queueing
  // nothing, when the start is off the map, equals the target, or no
  // usable target exists.
  // REQUIRES: a CoroutineMgr exists; `checkNotMove` is given (without one
  // the request is answered with null at once).
  void FindPath(int32_t startIndex, int32_t finalIndex, FindRouteTask::RouteCallback callback,
                FindRouteTask::DelegateCheckNotMove checkNotMove, bool checkMapExplore);
  // The same search run to its end at once, with no queue and no routine:
  // the route, or null. For tools and benchmarks.
  std::shared_ptr<std::vector<int32_t>> FindPathNow(int32_t startIndex, int32_t finalIndex,
                                                    FindRouteTask::DelegateCheckNotMove checkNotMove,
                                                    bool checkMapExplore);
  // The target actually searched for: `finalIndex` when it is usable, else
  // the usable cell of the first ring (1 to 5) that has one, nearest to
  // `startIndex` (the first in ring order on a tie); -1 when the target is
  // off the map or no ring has one. A cell is usable when its blocking bit
  // is clear and, with `checkMapExplore`, the map has explored it.
  int32_t GetNearestReachableIndex(int32_t startIndex, int32_t finalIndex, bool checkMapExplore);
  // Frame-stepped: answers the queued requests, oldest first, one a frame.
  Platform::Engine::Routine Run();

  const std::string& Key() const noexcept { return key; }
  bool IsRunning() const noexcept { return isRunning; }
  int32_t WaitingCount() const noexcept { return static_cast<int32_t>(waitingTasks.size()); }
  // Expansions of the last search that ended, and of all searches.
  int32_t LastExpansions() const noexcept { return mLastExpansions; }
  int64_t TotalExpansions() const noexcept { return mTotalExpansions; }
  // The cost of the last route found; -1 when the last search found none.
  int32_t LastCost() const noexcept { return mLastCost; }

 private:
  friend class FindRouteTask;

  std::string key;
  bool isRunning = false;
  std::deque<std::shared_ptr<FindRouteTask>> waitingTasks;
  std::unique_ptr<FindRouteLists> mLists;     // the request routine's searches
  std::unique_ptr<FindRouteLists> mNowLists;  // FindPathNow's: never disturbs a paused search
  std::shared_ptr<FindRouteVectorPool> mRoutePool;
  int32_t mLastExpansions = 0;
  int64_t mTotalExpansions = 0;
  int32_t mLastCost = -1;
};
