#pragma once

// The searches inside one zone of a world map, used by the world route
// requests: over cells (TaskZonePathFinding), over search blocks with cell
// stretches between block bases (TaskZoneBlockFinding), and the stretch
// that picks one of the two by its length (TaskZoneFinding).
//
// Open cells are ordered by the cost from the start alone: 10 a step that
// keeps the facing, 15 a turn. Of equal costs the first in open-list order
// wins, where a cell reached again at a higher cost moves to the end.
//
// Threading: each search runs on the calling thread and reads the world
// data and the map layers, which nobody changes during a search. One
// object per search; its nodes are its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "map_data/world_map_expand_data.h"

class MapBasicData;

using WorldRouteCells = std::vector<int32_t>;
// The cells of a route, start first; null when there is none.
using WorldRouteResult = std::optional<WorldRouteCells>;
using WorldZoneCallback = std::function<void(const WorldRouteResult& result)>;

// Joins a stretch that leaves cell `joinAt` onto a route being built:
// appends it to an empty route, replaces the route's last cell by it when
// that cell is `joinAt`, else leaves the route as it is.
void WorldJoinRouteCells(WorldRouteCells& route, int32_t joinAt, const WorldRouteCells& stretch);

// The search over the cells of one zone. Cells of another "ZoneLayer"
// value and cells the grid check refuses are not crossed; the final cell
// is taken as soon as a neighbour reaches it, whatever its zone.
class TaskZonePathFinding {
 public:
  struct PathPoint {
    int32_t gridIndex = 0;
    int32_t g = 0;
    int32_t h = 0;  // always 0: no distance estimate
    int32_t d = 0;  // facing of the step that reached the cell
    int32_t father = -1;
  };

  TaskZonePathFinding(std::shared_ptr<const WorldMapExpandData> expandData,
                      WorldMapExpandData::DelegateCheckGridIsValid checkGrid, int32_t zoneId, int32_t startPoint,
                      int32_t finalPoint, WorldZoneCallback resultCallback = {});
  // Hands the answer's storage back for later searches.
  ~TaskZonePathFinding();
  TaskZonePathFinding(const TaskZonePathFinding&) = default;
  TaskZonePathFinding& operator=(const TaskZonePathFinding&) = default;
  TaskZonePathFinding(TaskZonePathFinding&&) = default;
  TaskZonePathFinding& operator=(TaskZonePathFinding&&) = default;

  // Searches, keeps the result and calls the callback with it. A start or
  // final cell outside the map, or no linked basic data, answers null.
  void Start();
  bool IsFinished() const noexcept { return isFinished; }
  const WorldRouteResult& Result() const noexcept { return resultList; }
  // Cells taken off the open list by the last Start.
  int64_t ExpansionCount() const noexcept { return mExpansions; }
  const std::shared_ptr<MapBasicData>& BasicData() const noexcept { return basicData; }

 private:
  WorldRouteResult Search();

  bool isFinished = false;
  WorldMapExpandData::DelegateCheckGridIsValid checkGrid;
  std::shared_ptr<MapBasicData> basicData;
  int32_t zoneId;
  int32_t startPoint;
  int32_t finalPoint;
  WorldRouteResult resultList;
  WorldZoneCallback resultCallback;
  int64_t mExpansions = 0;
};

// The search over the search blocks a zone holds, from the block of the
// start cell to a block holding the final cell, followed by one cell
// stretch per pair of consecutive blocks, joined into one route.
class TaskZoneBlockFinding {
 public:
  struct BlockPoint {
    int32_t index = 0;  // block key
    int32_t g = 0;
    int32_t h = 0;  // always 0
    int32_t father = -1;
    int32_t d = 0;  // facing on the block grid
  };

  TaskZoneBlockFinding(std::shared_ptr<const WorldMapExpandData> expandData,
                       WorldMapExpandData::DelegateCheckGridIsValid checkGrid, int32_t zoneId, int32_t startPoint,
                       int32_t finalPoint, WorldZoneCallback resultCallback = {});

  // Searches the blocks, then runs the stretches; calls the callback once.
  // When the start block already holds the final cell the route is the
  // one cell stretch from start to final.
  void Start();
  bool IsFinished() const noexcept { return isFinished; }
  const WorldRouteResult& Result() const noexcept { return resultList; }
  // The block chain of the last Start, start block first.
  const std::vector<int32_t>& Blocks() const noexcept { return blocks; }
  int64_t ExpansionCount() const noexcept { return mExpansions; }

  // The start block: the only block holding the start cell; else the
  // first of those blocks the zone holds, or failing that the first block
  // the zone holds around it; else the first holding block; -1 for none.
  int32_t GetStartBlockIndex() const;
  // The base cell of block `blockKey` when it is open ("BlockLayer" 0) and
  // in the zone, else the first such cell around the base out to
  // BigSearchBlock::OuterSize rings; -1 when none or no such block.
  int32_t FindNoBlockGridInSearchBlock(int32_t blockKey) const;
  bool CheckIsFinalBlock(int32_t key) const;
  bool BlockIsInZone(int32_t key) const;

 private:
  struct Stretch {
    int32_t startPoint;
    int32_t finalPoint;
  };

  // The block chain, or false when no final block is reachable.
  bool SearchBlocks();
  void FinishedBlockRoute(bool success);
  void Answer(WorldRouteResult result);
  int32_t ZoneValue(int32_t cell) const;

  bool isFinished = false;
  WorldMapExpandData::DelegateCheckGridIsValid checkGrid;
  std::shared_ptr<const WorldMapExpandData> expandData;
  std::shared_ptr<MapBasicData> mBasicData;
  int32_t startPoint;
  int32_t finalPoint;
  int32_t zoneId;
  std::vector<int32_t> blocks;
  std::vector<Stretch> allFindingTasks;
  WorldRouteResult resultList;
  WorldZoneCallback resultCallback;
  std::vector<int32_t> finalBlocks;
  const ZoneConnect* zoneConnect = nullptr;
  int32_t startBlockIndex = -1;
  std::vector<BlockPoint> mNodes;
  std::vector<int32_t> mOpen;    // node positions, in list order
  std::vector<int32_t> mClosed;  // block keys
  int64_t mExpansions = 0;
};

// One stretch inside a zone: searched cell by cell when neither its column
// nor its row span exceeds BigSearchBlock::DoubleStepLength, else over
// search blocks. The callback receives its own copy of the cells.
class TaskZoneFinding {
 public:
  TaskZoneFinding(std::shared_ptr<const WorldMapExpandData> expandData,
                  WorldMapExpandData::DelegateCheckGridIsValid checkGrid, int32_t zoneId, int32_t startPoint,
                  int32_t finalPoint, WorldZoneCallback resultCallback = {});

  void Start();
  bool IsFinished() const noexcept { return isFinished; }
  const WorldRouteResult& Result() const noexcept { return result; }
  int64_t ExpansionCount() const noexcept { return mExpansions; }
  // True when the last Start searched over blocks.
  bool UsedBlocks() const noexcept { return mUsedBlocks; }

 private:
  bool isFinished = false;
  std::shared_ptr<const WorldMapExpandData> expandData;
  WorldMapExpandData::DelegateCheckGridIsValid checkGrid;
  int32_t startPoint;
  int32_t finalPoint;
  int32_t zoneId;
  WorldRouteResult result;
  WorldZoneCallback resultCallback;
  int64_t mExpansions = 0;
  bool mUsedBlocks = false;
};

// Returns the grid check a world search uses: the data's IsValidGrid, with
// its hook or its "BlockLayer" field looked up once instead of per cell.
// REQUIRES: the data's hooks are installed already.
WorldMapExpandData::DelegateCheckGridIsValid WorldResolveGridCheck(const WorldMapExpandData& expandData);
