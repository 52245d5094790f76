#pragma once

// The world route requests: from a start cell to a final cell over the
// zones' door routes (TaskMapRoutePathFinding), along a given list of
// cells (TaskMapRoutePathFindingByRouteList), and along a given chain of
// search blocks (TaskMapRoutePathFindingByBigBlockPath). WorldRouteQueue
// queues and starts them and hands their answers to the main thread.
//
// Every request answers exactly once, also when its search throws (the
// failure is logged and the answer is null) or ends without a result.
//
// Threading: a request belongs to the thread that starts it; the cell to
// cell form searches on a pool worker and answers there.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "map_data/world_map_expand_data.h"
#include "map_data/world_zone_finding.h"

enum class ResultFindRouteEnum : int32_t {
  Success = 0,
  StartNotInMap = 1,
  FinalNotInMap = 2,
  NotFind = 3,
};

// A queued world route request.
class ITaskMapRoutePathFinding {
 public:
  // The cells found (null for none) and the expansions the search made.
  using ResultCallback = std::function<void(const WorldRouteResult& result, int64_t expansionCount)>;

  virtual ~ITaskMapRoutePathFinding() = default;
  virtual bool IsFinished() const = 0;
  // Answers with the result when `success`, else null, and marks the
  // request finished; calls after the first do nothing.
  virtual void Finished(bool success) = 0;
  // Runs the request; it answers before returning or, on a worker, later.
  virtual void Start() = 0;
  // Door nodes, blocks and cells taken off the open lists so far.
  virtual int64_t ExpansionCount() const = 0;
};

// What the three forms share: one answer, given once.
class WorldRouteTask : public ITaskMapRoutePathFinding {
 public:
  bool IsFinished() const override { return isFinished.load(std::memory_order_acquire); }
  int64_t ExpansionCount() const override { return mExpansions.load(std::memory_order_relaxed); }

 protected:
  explicit WorldRouteTask(ResultCallback callback) : mCallback(std::move(callback)) {}
  // Answers once: `cells` when success, else null.
  void Answer(bool success, const WorldRouteCells& cells);
  // Runs `search`; logs a failure under `what`, and answers null when the
  // search ended (or failed) without answering.
  void RunGuarded(const char* what, const std::function<void()>& search);
  void AddExpansions(int64_t count) { mExpansions.fetch_add(count, std::memory_order_relaxed); }
  // Runs the zone stretch from `from` to `to` in `zoneId` and joins its
  // cells onto `route`; false when it finds none.
  bool JoinZoneStretch(const std::shared_ptr<const WorldMapExpandData>& expandData,
                       const WorldMapExpandData::DelegateCheckGridIsValid& checkGrid, int32_t zoneId, int32_t from,
                       int32_t to, WorldRouteCells& route);

 private:
  std::atomic<bool> isFinished{false};
  std::atomic<int64_t> mExpansions{0};
  ResultCallback mCallback;
};

// Cell to cell: a search over door routes from the start cell's zone to
// the final cell's zone ("ZoneLayer"), with zone stretches from the start
// to the first door and from the last door to the final cell. Open nodes
// are ordered by their length in cells alone; the search runs until no
// node is left and answers the shortest ending, the first of equals.
class TaskMapRoutePathFinding : public WorldRouteTask,
                                public std::enable_shared_from_this<TaskMapRoutePathFinding> {
 public:
  struct DoorPoint {
    int32_t fromPos = -1;  // the cell the step leaves
    int32_t toPos = -1;    // the cell it reaches
    int32_t zoneId = 0;    // the zone the node is in
    int32_t father = -1;
    const Route* route = nullptr;  // the door route followed; null for a walk inside a zone
    int32_t Dis = 0;               // length so far, in cells

    bool EqualsPos(int32_t from, int32_t to) const noexcept { return fromPos == from && toPos == to; }
    bool EqualsPos(int32_t from, int32_t to, int32_t zone) const noexcept {
      return EqualsPos(from, to) && zoneId == zone;
    }
  };

  TaskMapRoutePathFinding(std::shared_ptr<const WorldMapExpandData> expandData,
                          WorldMapExpandData::DelegateCheckGridIsValid checkGrid,
                          WorldMapExpandData::DelegateCheckDoorValid checkDoor, int32_t startPoint,
                          int32_t finalPoint, ResultCallback resultCallback);

  void Finished(bool success) override;
  // Runs Find on a pool worker, or on this thread when no engine runs or
  // every worker slot is taken (the search must not wait for one). A work
  // item the pool drops unrun answers null.
  // REQUIRES: the request is held by a std::shared_ptr.
  void Start() override;
  // The search on the calling thread; answers.
  void Find();
  const WorldRouteCells& RoutePath() const noexcept { return routePath; }

 private:
  void Search();
  int32_t IndexOfRouteIn(const std::vector<int32_t>& list, const Route* route) const;
  bool HasWalk(const std::vector<int32_t>& list, const DoorPoint& walk) const;

  WorldMapExpandData::DelegateCheckGridIsValid checkGrid;
  WorldMapExpandData::DelegateCheckDoorValid checkDoor;
  std::shared_ptr<const WorldMapExpandData> expandData;
  int32_t startPoint;
  int32_t finalPoint;
  int32_t startZoneId = 0;
  int32_t finalZoneId = 0;
  WorldRouteCells routePath;
  std::vector<int32_t> findFinalList;  // candidate endings, best first
  std::vector<DoorPoint> mNodes;
  std::vector<int32_t> mOpen;    // node positions, in list order
  std::vector<int32_t> mClosed;  // node positions
};

// Along cells: each pair of consecutive cells is joined by the door route
// between them when there is one, else by a zone stretch. A list of one
// cell is that cell's route; an empty list has none.
class TaskMapRoutePathFindingByRouteList : public WorldRouteTask {
 public:
  TaskMapRoutePathFindingByRouteList(std::shared_ptr<const WorldMapExpandData> expandData,
                                     WorldMapExpandData::DelegateCheckGridIsValid checkGrid,
                                     std::vector<int32_t> routePointList, ResultCallback callback);

  void Finished(bool success) override;
  // Runs on the calling thread.
  void Start() override;

 private:
  void Run();

  WorldMapExpandData::DelegateCheckGridIsValid checkGrid;
  std::shared_ptr<const WorldMapExpandData> expandData;
  std::vector<int32_t> routePointList;
  WorldRouteCells resultList;
};

// The input of the block form: the cells at either end and the block keys
// to pass, in order (an empty list stands for none).
struct BigBlockPath {
  int32_t startPoint = -1;
  int32_t finalPoint = -1;
  std::vector<int32_t> bigBlockList;

  // The blocks in order; null when the list is empty or a key is absent.
  std::optional<std::vector<BigSearchBlock>> ToBigSearchBlockList(const WorldMapExpandData& expandData) const;
};

// Along blocks: zone stretches from the start cell through the base cell
// of each block to the final cell, answered as soon as the joined cells
// reach the final cell.
class TaskMapRoutePathFindingByBigBlockPath : public WorldRouteTask {
 public:
  TaskMapRoutePathFindingByBigBlockPath(std::shared_ptr<const WorldMapExpandData> expandData,
                                        WorldMapExpandData::DelegateCheckGridIsValid checkGrid,
                                        std::shared_ptr<const BigBlockPath> blockPath, ResultCallback callback);

  void Finished(bool success) override;
  // Runs on the calling thread.
  void Start() override;

 private:
  void Run();

  std::shared_ptr<const WorldMapExpandData> expandData;
  WorldMapExpandData::DelegateCheckGridIsValid checkGrid;
  std::shared_ptr<const BigBlockPath> blockPath;
  WorldRouteCells resultList;
  int32_t startPoint;
  int32_t finalPoint;
};
