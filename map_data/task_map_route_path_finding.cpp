/*
 * Builds world map routes in three ways: by a search over doors and the routes between them, along
 * a given list of cells, or along a given list of blocks. The first collects its stretches as
 * nodes and joins their cells at the end; the other two join cells pair by pair. Walks inside a
 * zone go through JoinZoneStretch, and the outcomes meet in Answer, which lets only the first one
 * reach the callback. The door search is offered to a worker, while the other two run inside
 * Start.
 */
#include "map_data/task_map_route_path_finding.h"

#include <algorithm>
#include <exception>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "game_utils/loom.h"
#include "map_data/map_basic_data.h"

namespace {

// Held by the worker's work item: answers null when the item goes away
// without the request having answered (the pool dropped it unrun).
class RouteTaskAnswerGuard {
 public:
  explicit RouteTaskAnswerGuard(std::shared_ptr<ITaskMapRoutePathFinding> task) : mTask(std::move(task)) {}
  // Does nothing after a normal run, as RunGuarded has answered by then. Exceptions are swallowed
  // because one leaving a destructor would end the program.
  ~RouteTaskAnswerGuard() {
    try {
      if (!mTask->IsFinished()) mTask->Finished(false);
    } catch (...) {
      // An answer that cannot be handed on is lost with the pool.
    }
  }
  RouteTaskAnswerGuard(const RouteTaskAnswerGuard&) = delete;
  RouteTaskAnswerGuard& operator=(const RouteTaskAnswerGuard&) = delete;

 private:
  std::shared_ptr<ITaskMapRoutePathFinding> mTask;
};

int32_t RouteTaskZoneOf(const WorldMapExpandData& expandData, int32_t cell) {
  const std::shared_ptr<MapBasicData> basic = expandData.GetBasicData();
  return basic != nullptr ? basic->GetLayerValue("ZoneLayer", cell) : 0;
}

// The zone a stretch between two given cells crosses: the second cell's
// when door routes leave the first (it is a door, the stretch goes on into
// the next zone), else the first cell's.
int32_t RouteTaskStretchZone(const WorldMapExpandData& expandData, int32_t from, int32_t to) {
  return RouteTaskZoneOf(expandData, expandData.GetRoutesByPoint(from) != nullptr ? to : from);
}

}  // namespace

// ---- shared ----

void WorldRouteTask::Answer(bool success, const WorldRouteCells& cells) {
  // The exchange lets exactly one caller through, even when the worker and a guard answer from
  // different threads. The flag is raised before the callback runs, so IsFinished may read true
  // while the callback is still at work.
  if (isFinished.exchange(true, std::memory_order_acq_rel)) return;
  if (!mCallback) return;
  if (success) {
    mCallback(WorldRouteResult(cells), ExpansionCount());
  } else {
    mCallback(std::nullopt, ExpansionCount());
  }
}

void WorldRouteTask::RunGuarded(const char* what, const std::function<void()>& search) {
  try {
    search();
  } catch (...) {
    Fun::LogErr(what, ": ", CommonLang::ErrorTextWithCauses(std::current_exception()));
  }
  // Covers a search that threw before answering and one that returned without an answer. If the
  // callback itself threw during the search, the flag is already set and no second answer follows.
  if (!IsFinished()) Finished(false);
}

bool WorldRouteTask::JoinZoneStretch(const std::shared_ptr<const WorldMapExpandData>& expandData,
                                     const WorldMapExpandData::DelegateCheckGridIsValid& checkGrid, int32_t zoneId,
                                     int32_t from, int32_t to, WorldRouteCells& route) {
  TaskZoneFinding stretch(expandData, checkGrid, zoneId, from, to);
  stretch.Start();
  // Added before the result is looked at, so the number given to the callback includes stretches
  // that found no way.
  AddExpansions(stretch.ExpansionCount());
  if (!stretch.Result()) return false;
  WorldJoinRouteCells(route, from, *stretch.Result());
  return true;
}

// ---- cell to cell ----

TaskMapRoutePathFinding::TaskMapRoutePathFinding(std::shared_ptr<const WorldMapExpandData> expandData,
                                                 WorldMapExpandData::DelegateCheckGridIsValid checkGrid,
                                                 WorldMapExpandData::DelegateCheckDoorValid checkDoor,
                                                 int32_t startPoint, int32_t finalPoint, ResultCallback resultCallback)
    : WorldRouteTask(std::move(resultCallback)),
      checkGrid(std::move(checkGrid)),
      checkDoor(std::move(checkDoor)),
      expandData(std::move(expandData)),
      startPoint(startPoint),
      finalPoint(finalPoint) {
  // The parameter of the same name has been moved from by now, so the member must be named through
  // this.
  if (this->expandData != nullptr) {
    startZoneId = RouteTaskZoneOf(*this->expandData, startPoint);
    finalZoneId = RouteTaskZoneOf(*this->expandData, finalPoint);
  }
}

void TaskMapRoutePathFinding::Finished(bool success) { Answer(success, routePath); }

void TaskMapRoutePathFinding::Start() {
  findFinalList.clear();
  // Shared, because the action may be copied: the guard fires only when the last copy is gone. The
  // captured self keeps the task alive for as long as the work item exists.
  auto guard = std::make_shared<RouteTaskAnswerGuard>(shared_from_this());
  Loom::Action work = [self = shared_from_this(), guard] { self->Find(); };
  // Work that is not taken runs here on the calling thread, so the callback may come before Start
  // returns.
  if (!Loom::TryRunAsync(work)) work();
}

void TaskMapRoutePathFinding::Find() {
  RunGuarded("TaskMapRoutePathFinding", [this] { Search(); });
}

// Returns the position in the list, not the node's index in mNodes, or -1 when no node there uses
// this very Route object.
int32_t TaskMapRoutePathFinding::IndexOfRouteIn(const std::vector<int32_t>& list, const Route* route) const {
  for (size_t i = 0; i < list.size(); ++i) {
    if (mNodes[static_cast<size_t>(list[i])].route == route) return static_cast<int32_t>(i);
  }
  return -1;
}

bool TaskMapRoutePathFinding::HasWalk(const std::vector<int32_t>& list, const DoorPoint& walk) const {
  return std::any_of(list.begin(), list.end(), [&](int32_t at) {
    const DoorPoint& node = mNodes[static_cast<size_t>(at)];
    // Nodes that follow a route are left out, so a walk is compared only with other walks, by both
    // cells and the zone.
    return node.route == nullptr && node.EqualsPos(walk.fromPos, walk.toPos, walk.zoneId);
  });
}

// Expands DoorPoint nodes by lowest Dis, the length from the start. A node is either a walk inside
// a zone (route is null) or a door route taken whole. The lists hold indices into mNodes, which
// only grows during a run, so father links stay valid when the vector moves its storage.
void TaskMapRoutePathFinding::Search() {
  routePath.clear();
  findFinalList.clear();
  mNodes.clear();
  mOpen.clear();
  mClosed.clear();
  const std::shared_ptr<MapBasicData> basic = expandData != nullptr ? expandData->GetBasicData() : nullptr;
  if (basic == nullptr) {
    Finished(false);
    return;
  }
  const MapBasicData& map = *basic;

  mNodes.push_back({-1, startPoint, startZoneId, -1, nullptr, 0});
  mOpen.push_back(0);
  while (!mOpen.empty()) {
    size_t best = 0;
    for (size_t i = 1; i < mOpen.size(); ++i) {
      if (mNodes[static_cast<size_t>(mOpen[i])].Dis < mNodes[static_cast<size_t>(mOpen[best])].Dis) best = i;
    }
    const int32_t at = mOpen[best];
    mOpen.erase(mOpen.begin() + static_cast<std::ptrdiff_t>(best));
    mClosed.push_back(at);
    AddExpansions(1);
    // A copy, since the push_back calls below may move mNodes' storage and would leave a reference
    // dangling.
    const DoorPoint p = mNodes[static_cast<size_t>(at)];

    // In the final zone the rest is one walk to the final cell. The ending is not put in the open
    // list, and the loop goes on until that list is empty, so a later node may still bring a
    // shorter ending.
    if (p.zoneId == finalZoneId) {
      mNodes.push_back({p.toPos, finalPoint, finalZoneId, at, nullptr, p.Dis + map.Distance(p.toPos, finalPoint)});
      const auto ending = static_cast<int32_t>(mNodes.size() - 1);
      // Only the front is kept in order, as the shortest ending; on equal length the earlier one
      // stays. Endings of 40, 35 and 38 leave the list as 35, 40, 38.
      if (!findFinalList.empty() &&
          mNodes.back().Dis < mNodes[static_cast<size_t>(findFinalList.front())].Dis) {
        findFinalList.insert(findFinalList.begin(), ending);
      } else {
        findFinalList.push_back(ending);
      }
      continue;
    }

    // A cell that routes leave is left by those routes only; the zone's doors are not tried from
    // it, even when checkDoor refuses every route.
    if (const WorldMapExpandData::RouteList* routes = expandData->GetRoutesByPoint(p.toPos)) {
      for (const std::shared_ptr<Route>& shared : *routes) {
        const Route* r = shared.get();
        if (checkDoor && !checkDoor(r->finalPoint)) continue;
        if (IndexOfRouteIn(mClosed, r) >= 0) continue;
        if (r->finalToZoneId == p.zoneId) continue;  // back into the zone it leaves
        const int32_t length = p.Dis + r->Count();
        const int32_t open = IndexOfRouteIn(mOpen, r);
        if (open >= 0) {
          const int32_t known = mOpen[static_cast<size_t>(open)];
          DoorPoint& node = mNodes[static_cast<size_t>(known)];
          // An equal length also takes the new father. With Dis 30, a length of 30 or 28 is taken
          // over; 33 leaves the node as it is and moves it to the back of the open list, which
          // matters only among equal costs, where the first in the list is expanded.
          if (length <= node.Dis) {
            node.father = at;
            node.Dis = length;
          } else {
            mOpen.erase(mOpen.begin() + open);
            mOpen.push_back(known);
          }
          continue;
        }
        mNodes.push_back({p.toPos, r->finalPoint, r->finalToZoneId, at, r, length});
        mOpen.push_back(static_cast<int32_t>(mNodes.size() - 1));
      }
      continue;
    }

    const ZoneConnect* zone = expandData->allZoneConnect.Find(p.zoneId);
    if (zone == nullptr) continue;
    for (int32_t door : zone->allDoors) {
      if (checkDoor && !checkDoor(door)) continue;
      // The walk's length is the plain distance between the cells, without asking checkGrid: from
      // Dis 20 to a door 7 away gives 27. The real cells are searched only for the chosen chain,
      // so their number may differ from Dis.
      const DoorPoint walk{p.toPos, door, p.zoneId, at, nullptr, p.Dis + map.Distance(p.toPos, door)};
      // A door no route leaves would walk on to the zone's doors again and
      // again; each walk is taken once.
      if (HasWalk(mOpen, walk) || HasWalk(mClosed, walk)) continue;
      mNodes.push_back(walk);
      mOpen.push_back(static_cast<int32_t>(mNodes.size() - 1));
    }
  }

  if (findFinalList.empty()) {
    Finished(false);
    return;
  }
  std::vector<int32_t> chain;
  // Father links lead from the ending back to the start node, whose father is -1, hence the
  // reversal before joining.
  for (int32_t at = findFinalList.front(); at != -1; at = mNodes[static_cast<size_t>(at)].father) chain.push_back(at);
  std::reverse(chain.begin(), chain.end());
  for (int32_t at : chain) {
    const DoorPoint& entry = mNodes[static_cast<size_t>(at)];
    // The start node has no route and Dis 0, so it falls through both branches and adds no cells.
    if (entry.route != nullptr) {
      if (entry.route->path) WorldJoinRouteCells(routePath, entry.fromPos, *entry.route->path);
    } else if (entry.Dis >= 1) {
      // A stretch with no way leaves a gap in the joined cells.
      JoinZoneStretch(expandData, checkGrid, entry.zoneId, entry.fromPos, entry.toPos, routePath);
    }
  }
  Finished(true);
}

// ---- along cells ----

TaskMapRoutePathFindingByRouteList::TaskMapRoutePathFindingByRouteList(
    std::shared_ptr<const WorldMapExpandData> expandData, WorldMapExpandData::DelegateCheckGridIsValid checkGrid,
    std::vector<int32_t> routePointList, ResultCallback callback)
    : WorldRouteTask(std::move(callback)),
      checkGrid(std::move(checkGrid)),
      expandData(std::move(expandData)),
      routePointList(std::move(routePointList)) {}

void TaskMapRoutePathFindingByRouteList::Finished(bool success) { Answer(success, resultList); }

void TaskMapRoutePathFindingByRouteList::Start() {
  RunGuarded("TaskMapRoutePathFindingByRouteList", [this] { Run(); });
}

void TaskMapRoutePathFindingByRouteList::Run() {
  resultList.clear();
  if (routePointList.empty() || expandData == nullptr) {
    Finished(false);
    return;
  }
  if (routePointList.size() == 1) {
    resultList = routePointList;  // no step to take
    Finished(true);
    return;
  }
  const size_t lastIndexOfRoutePoints = routePointList.size() - 1;
  for (size_t i = 0; i < lastIndexOfRoutePoints; ++i) {
    const int32_t a = routePointList[i], b = routePointList[i + 1];
    // A pair joined by a door route uses the stored path, and one without a path adds nothing but
    // does not fail the request. Other pairs need a walk, and the first that finds none fails the
    // whole list.
    if (const std::shared_ptr<Route> door = expandData->GetDoorRoute(a, b)) {
      if (door->path) WorldJoinRouteCells(resultList, door->startPoint, *door->path);
      continue;
    }
    if (!JoinZoneStretch(expandData, checkGrid, RouteTaskStretchZone(*expandData, a, b), a, b, resultList)) {
      Finished(false);
      return;
    }
  }
  Finished(true);
}

// ---- along blocks ----

std::optional<std::vector<BigSearchBlock>> BigBlockPath::ToBigSearchBlockList(
    const WorldMapExpandData& expandData) const {
  if (bigBlockList.empty()) return std::nullopt;
  std::vector<BigSearchBlock> blocks;
  blocks.reserve(bigBlockList.size());
  for (int32_t key : bigBlockList) {
    const BigSearchBlock* block = expandData.allBigSearchBlock.Find(key);
    // One unknown key voids the whole list. A list that is returned is never empty, which Run
    // relies on when it takes front and back of its points.
    if (block == nullptr) return std::nullopt;
    blocks.push_back(block->Clone());
  }
  return blocks;
}

TaskMapRoutePathFindingByBigBlockPath::TaskMapRoutePathFindingByBigBlockPath(
    std::shared_ptr<const WorldMapExpandData> expandData, WorldMapExpandData::DelegateCheckGridIsValid checkGrid,
    std::shared_ptr<const BigBlockPath> blockPath, ResultCallback callback)
    : WorldRouteTask(std::move(callback)),
      expandData(std::move(expandData)),
      checkGrid(std::move(checkGrid)),
      blockPath(std::move(blockPath)),
      startPoint(this->blockPath != nullptr ? this->blockPath->startPoint : -1),
      finalPoint(this->blockPath != nullptr ? this->blockPath->finalPoint : -1) {}

void TaskMapRoutePathFindingByBigBlockPath::Finished(bool success) { Answer(success, resultList); }

void TaskMapRoutePathFindingByBigBlockPath::Start() {
  RunGuarded("TaskMapRoutePathFindingByBigBlockPath", [this] { Run(); });
}

void TaskMapRoutePathFindingByBigBlockPath::Run() {
  resultList.clear();
  const std::shared_ptr<MapBasicData> basic = expandData != nullptr ? expandData->GetBasicData() : nullptr;
  if (blockPath == nullptr || basic == nullptr) {
    Finished(false);
    return;
  }
  const std::optional<std::vector<BigSearchBlock>> blocks = blockPath->ToBigSearchBlockList(*expandData);
  if (!blocks) {
    Finished(false);
    return;
  }
  std::vector<int32_t> points;
  points.reserve(blocks->size() + 2);
  for (const BigSearchBlock& block : *blocks) points.push_back(block.ToMapIndex(*basic));
  // The ends are added only where the blocks do not already supply them. With start 3 and final
  // 40, bases 10 and 25 become 3, 10, 25, 40, while bases 3, 25, 40 stay as they are.
  if (points.front() != startPoint) points.insert(points.begin(), startPoint);
  if (points.back() != finalPoint) points.push_back(finalPoint);
  if (points.size() == 1) {
    resultList = points;  // start, final and the one base are the same cell
    Finished(true);
    return;
  }
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const int32_t a = points[i], b = points[i + 1];
    if (!JoinZoneStretch(expandData, checkGrid, RouteTaskStretchZone(*expandData, a, b), a, b, resultList)) {
      Finished(false);
      return;
    }
    // A stretch may pass the final cell before the last point is reached; the route is then
    // complete and the remaining points are not walked.
    if (std::find(resultList.begin(), resultList.end(), finalPoint) != resultList.end()) {
      Finished(true);
      return;
    }
  }
  // Joined cells that never reach the final cell: RunGuarded answers null.
}
