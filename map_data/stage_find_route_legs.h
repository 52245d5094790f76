#pragma once

// The legs of the stage zone search: StageFindRouteP2PTask (one stretch
// from a cell to a door or from a door to the final cell), its cell
// search StageFindRouteMapP2MapPTask (run to its end at once, optionally
// kept to a set of search blocks) and the block-level pre-search
// StageFindRouteB2BTask (off unless StageFindRouteTask::UseBigBlockSearch).
// A failing part marks its leg stopped and the request finished.
//
// Threading: a leg and its parts run on one worker; the pools serve any
// thread. REQUIRES: the request and the host outlive the leg's run.

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/containers/min_heap.h"
#include "game_utils/list_int_pool.h"
#include "map_data/big_search_block.h"
#include "map_data/map_ordered_map.h"
#include "map_data/stage_cell_search_internal.h"
#include "map_data/stage_map_point.h"

class IStageRouteHost;
class StageFindRouteTask;
class StageP2PTaskResult;
class StageFindRouteMapP2MapPTask;
class StageFindRouteB2BTask;
class ZoneConnect;
template <class T>
class MapRoutePool;

class StageFindRouteP2PTask : public std::enable_shared_from_this<StageFindRouteP2PTask> {
 public:
  IStageRouteHost* stageMap = nullptr;
  StageFindRouteTask* findRouteTask = nullptr;
  int32_t startIndex = -1;
  int32_t finalIndex = -1;
  // Start cells of the leg's cell searches, in run order.
  std::vector<int32_t> Mapp2MappTaskPointList;
  MapOrderedMap<int32_t, std::shared_ptr<StageFindRouteMapP2MapPTask>> allMapp2MappTask;
  std::shared_ptr<StageFindRouteB2BTask> b2bTask;
  bool isRunning = false;
  bool isFinished = false;

  static MapRoutePool<StageFindRouteP2PTask>& pool();
  static std::shared_ptr<StageFindRouteP2PTask> Get();
  static void Put(std::shared_ptr<StageFindRouteP2PTask> task);

  void SetTask(IStageRouteHost* map, StageFindRouteTask* task, int32_t start, int32_t final);
  // Runs the leg to its end: its result holds the joined cells of its cell
  // searches, or no path when one failed (or threw; that is logged).
  // REQUIRES: the leg is held by a shared pointer.
  std::shared_ptr<StageP2PTaskResult> Start();
  bool IsAllTaskFinished() const;
  bool B2BTaskFinished() const;
  // abs(dCol) + abs(dRow) from the start to the final cell.
  int32_t GetManhattonLength() const;
  // Runs a cell search kept to the blocks the pre-search found.
  void OnMapB2BTaskFinished();
  void OnMapP2MapPTaskFinished() {}
  void OnMapP2MapPTaskFailed(int32_t start);
  void OnMapB2BTaskFailed();
  int32_t ExpandCount() const;

  void Reset();

 private:
  void Stopped();
  void RunCellSearch(const std::vector<int32_t>* blockList);
};

class StageFindRouteMapP2MapPTask {
 public:
  IStageRouteHost* stageMap = nullptr;
  StageFindRouteTask* findRouteTask = nullptr;
  StageFindRouteP2PTask* p2pTask = nullptr;
  int32_t startIndex = -1;
  int32_t finalIndex = -1;
  // The blocks the search keeps to, by key; empty: the whole grid.
  MapOrderedMap<int32_t, BigSearchBlock> allBlocks;
  bool isFinished = false;
  // The cells from start to final once found (from ListIntPool).
  ListInt result;

  static MapRoutePool<StageFindRouteMapP2MapPTask>& pool();
  static std::shared_ptr<StageFindRouteMapP2MapPTask> Get();
  static void Put(std::shared_ptr<StageFindRouteMapP2MapPTask> task);

  // With `blockList`, keeps the search to the expand data's search blocks
  // of those keys.
  void SetTask(IStageRouteHost* map, StageFindRouteTask* task, StageFindRouteP2PTask* p2p, int32_t start,
               int32_t final, const std::vector<int32_t>* blockList);
  // Searches to the end without pauses; a failure tells the leg.
  void Start();
  // False outside the map; true without blocks; else true iff the cell
  // lies within BigSearchBlock::LimitManhattanLength of some block's base.
  bool IsInBigBlock(int32_t mapPoint) const;
  int32_t ExpandCount() const noexcept { return mExpandCount; }

  void Reset();

 private:
  StageCellSearch mSearch;
  std::vector<int32_t> mRoute;
  int32_t mExpandCount = 0;
};

class StageFindRouteB2BTask {
 public:
  IStageRouteHost* stageMap = nullptr;
  StageFindRouteP2PTask* p2pTask = nullptr;
  StageFindRouteTask* findRouteTask = nullptr;
  int32_t startMapPoint = -1;
  int32_t finalMapPoint = -1;
  int32_t startBIndex = -1;
  std::vector<int32_t> finalBlocks;
  const ZoneConnect* startZone = nullptr;
  bool isFinished = false;
  // The block keys from the start block to a final block once found.
  std::vector<int32_t> result;

  static MapRoutePool<StageFindRouteB2BTask>& pool();
  static std::shared_ptr<StageFindRouteB2BTask> Get();
  static void Put(std::shared_ptr<StageFindRouteB2BTask> task);

  void SetTask(IStageRouteHost* map, StageFindRouteTask* task, StageFindRouteP2PTask* p2p, int32_t start,
               int32_t final);
  // The block to start from: the only block over the start cell, else the
  // first of them (or of a neighbouring block) the start zone holds, else
  // the first; -1 when no block lies over it.
  int32_t GetStartBlockIndex() const;
  // Searches over blocks that exist in the expand data; on success hands
  // over to the leg, else stops the leg and the request.
  void Start();

  void Reset();

 private:
  StageBigPoint* AddOpen(int32_t key, int32_t g, int32_t d, StageBigPoint* father);
  void CheckBlock(StageBigPoint* p);

  std::deque<StageBigPoint> mNodes;
  size_t mUsed = 0;
  std::unordered_map<int32_t, StageBigPoint*> openList;
  std::unordered_map<int32_t, StageBigPoint*> closeList;
  CommonLang::MinHeap<StageBigPoint*, StageNodeOrder<StageBigPoint>> minHeap;
};
