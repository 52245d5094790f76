/*
 * Searches one stretch of a stage route, cell to cell, and returns its cells in order. The leg's
 * Start runs a cell search directly or, with the block switch on, has a block search call back and
 * start one limited to the blocks it found. Parts report to their leg on the same call stack, so
 * the outcome is settled when the nested Start returns. Failures pass through Stopped, which also
 * sets the request's finished flag. Objects are pooled, and Reset has to empty them between runs
 * because the leg and the block search add to the tables they find.
 */
#include "map_data/stage_find_route_legs.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "map_data/map_basic_data.h"
#include "map_data/ports/i_stage_route_host.h"
#include "map_data/stage_expand_data.h"
#include "map_data/stage_find_route_task.h"
#include "map_data/map_route_pool.h"
#include "map_data/stage_route_results.h"

// ---- StageFindRouteP2PTask ----

MapRoutePool<StageFindRouteP2PTask>& StageFindRouteP2PTask::pool() {
  // The header just forward-declares MapRoutePool, so the pool is defined here; C++ builds a
  // function-local static once, on first use, even with several threads calling.
  static MapRoutePool<StageFindRouteP2PTask> spares;
  return spares;
}

std::shared_ptr<StageFindRouteP2PTask> StageFindRouteP2PTask::Get() { return pool().Get(); }

void StageFindRouteP2PTask::Put(std::shared_ptr<StageFindRouteP2PTask> task) { pool().Put(std::move(task)); }

void StageFindRouteP2PTask::SetTask(IStageRouteHost* map, StageFindRouteTask* task, int32_t start, int32_t final) {
  stageMap = map;
  findRouteTask = task;
  startIndex = start;
  finalIndex = final;
}

// Enters the search in the table before starting it, so that if Start throws, ExpandCount still
// counts it and Reset still returns it to its pool.
void StageFindRouteP2PTask::RunCellSearch(const std::vector<int32_t>* blockList) {
  std::shared_ptr<StageFindRouteMapP2MapPTask> search = StageFindRouteMapP2MapPTask::Get();
  search->SetTask(stageMap, findRouteTask, this, startIndex, finalIndex, blockList);
  if (!allMapp2MappTask.TryAdd(startIndex, search)) *allMapp2MappTask.Find(startIndex) = search;
  Mapp2MappTaskPointList.push_back(startIndex);
  search->Start();
}

std::shared_ptr<StageP2PTaskResult> StageFindRouteP2PTask::Start() {
  std::shared_ptr<StageP2PTaskResult> out = StageP2PTaskResult::Get();
  // The result holds the leg, and through it the search lists, until the request's Reset takes the
  // leg out and puts it back in the pool.
  out->task = shared_from_this();
  isRunning = true;
  try {
    // With the switch on, this one Start covers both stages: on success the block search calls
    // OnMapB2BTaskFinished, which runs the cell search before returning here.
    if (StageFindRouteTask::UseBigBlockSearch) {
      b2bTask = StageFindRouteB2BTask::Get();
      b2bTask->SetTask(stageMap, findRouteTask, this, startIndex, finalIndex);
      b2bTask->Start();
    } else {
      RunCellSearch(nullptr);
    }
    // Every part ran to its end on this thread, so one look decides.
    if (isRunning && B2BTaskFinished() && IsAllTaskFinished()) {
      ListInt path = ListIntPool::Instance().Get();
      for (const int32_t start : Mapp2MappTaskPointList) {
        const auto* search = allMapp2MappTask.Find(start);
        const ListInt& cells = search != nullptr && *search != nullptr ? (*search)->result : nullptr;
        if (cells == nullptr || cells->Count() == 0) continue;
        if (path->Count() == 0) {
          path->AddRange(std::as_const(*cells).Span());
        } else if ((*path)[path->Count() - 1] == (*cells)[0]) {
          // Neighbouring pieces share their joint cell, so one copy is dropped: 5, 6, 7 followed
          // by 7, 8 gives 5, 6, 7, 8.
          path->RemoveAt(path->Count() - 1);
          path->AddRange(std::as_const(*cells).Span());
        }
      }
      isRunning = false;
      out->path = std::move(path);
      return out;
    }
    // Stopped clears isRunning, so a leg whose part already reported failure skips this. The
    // request's flag is what StageFindRouteTask::Start reads as a failed leg.
    if (isRunning) findRouteTask->SetIsFinished(true);  // nothing ran to an answer
  } catch (const std::exception& e) {
    Fun::LogErr(CommonLang::ErrorTextWithCauses(e));
    findRouteTask->SetIsFinished(true);
  }
  isRunning = false;
  isFinished = true;
  return out;
}

// True for an empty table. A search that failed leaves its own isFinished false and so counts as
// unfinished here.
bool StageFindRouteP2PTask::IsAllTaskFinished() const {
  for (const auto& entry : allMapp2MappTask)
    if (entry.second == nullptr || !entry.second->isFinished) return false;
  return true;
}

bool StageFindRouteP2PTask::B2BTaskFinished() const { return b2bTask == nullptr || b2bTask->isFinished; }

int32_t StageFindRouteP2PTask::GetManhattonLength() const {
  const MapBasicData* basic = stageMap != nullptr ? stageMap->BasicData() : nullptr;
  // Zero therefore means either the same cell or no map data. Otherwise, from column 2, row 3 to
  // column 5, row 1 the length is 3 + 2 = 5.
  if (basic == nullptr) return 0;
  return std::abs(basic->Col(finalIndex) - basic->Col(startIndex)) +
         std::abs(basic->Row(finalIndex) - basic->Row(startIndex));
}

void StageFindRouteP2PTask::OnMapB2BTaskFinished() {
  // The copy needs to last just through the call, since SetTask clones the blocks it names. An
  // empty list leaves the cell search unrestricted.
  const std::vector<int32_t> blocks = b2bTask != nullptr ? b2bTask->result : std::vector<int32_t>{};
  RunCellSearch(&blocks);
}

// Runs while the leg's Start is still on the stack; clearing isRunning makes Start skip the join
// and return a result without a path.
void StageFindRouteP2PTask::Stopped() {
  isRunning = false;
  isFinished = true;
  if (findRouteTask != nullptr) findRouteTask->SetIsFinished(true);
}

void StageFindRouteP2PTask::OnMapP2MapPTaskFailed(int32_t /*start*/) { Stopped(); }

void StageFindRouteP2PTask::OnMapB2BTaskFailed() { Stopped(); }

// Counts cells opened by the cell searches; blocks expanded by the pre-search are not included.
int32_t StageFindRouteP2PTask::ExpandCount() const {
  int32_t count = 0;
  for (const auto& entry : allMapp2MappTask)
    if (entry.second != nullptr) count += entry.second->ExpandCount();
  return count;
}

void StageFindRouteP2PTask::Reset() {
  findRouteTask = nullptr;
  stageMap = nullptr;
  startIndex = -1;
  finalIndex = -1;
  // Gives the searches back before the table is cleared. A leftover entry and its start point
  // would otherwise be joined into the next leg's path.
  for (auto& entry : allMapp2MappTask) StageFindRouteMapP2MapPTask::Put(std::move(entry.second));
  allMapp2MappTask.Clear();
  StageFindRouteB2BTask::Put(std::move(b2bTask));
  b2bTask = nullptr;
  Mapp2MappTaskPointList.clear();
  isRunning = false;
  isFinished = false;
}

// ---- StageFindRouteMapP2MapPTask ----

MapRoutePool<StageFindRouteMapP2MapPTask>& StageFindRouteMapP2MapPTask::pool() {
  static MapRoutePool<StageFindRouteMapP2MapPTask> spares;
  return spares;
}

std::shared_ptr<StageFindRouteMapP2MapPTask> StageFindRouteMapP2MapPTask::Get() { return pool().Get(); }

void StageFindRouteMapP2MapPTask::Put(std::shared_ptr<StageFindRouteMapP2MapPTask> task) {
  pool().Put(std::move(task));
}

void StageFindRouteMapP2MapPTask::SetTask(IStageRouteHost* map, StageFindRouteTask* task, StageFindRouteP2PTask* p2p,
                                          int32_t start, int32_t final, const std::vector<int32_t>* blockList) {
  stageMap = map;
  findRouteTask = task;
  p2pTask = p2p;
  startIndex = start;
  finalIndex = final;
  // Without a list allBlocks stays as it is, which after Reset means empty, and Start reads empty
  // as the whole grid.
  if (blockList == nullptr) return;
  allBlocks.Clear();
  const StageExpandData* expand = map != nullptr ? map->ExpandData() : nullptr;
  if (expand == nullptr) return;
  // Keys missing from the expand data are skipped, and a repeated key keeps its first clone.
  for (const int32_t key : *blockList)
    if (const BigSearchBlock* block = expand->allBigSearchBlock.Find(key)) allBlocks.TryAdd(key, block->Clone());
}

bool StageFindRouteMapP2MapPTask::IsInBigBlock(int32_t mapPoint) const {
  const MapBasicData* basic = stageMap->BasicData();
  // The map check has to precede Col and Row, which are asked just for cells inside the map.
  if (basic == nullptr || !basic->IsInMap(mapPoint)) return false;
  if (allBlocks.empty()) return true;
  const int32_t col = basic->Col(mapPoint);
  const int32_t row = basic->Row(mapPoint);
  // Measures the distance to each block in turn, so the cost per cell grows with the number of
  // blocks.
  for (const auto& entry : allBlocks)
    if (entry.second.GetManhattonLength(col, row) <= BigSearchBlock::LimitManhattanLength) return true;
  return false;
}

void StageFindRouteMapP2MapPTask::Start() {
  mExpandCount = 0;
  const MapBasicData* basicData = stageMap->BasicData();
  const bool ignoral = findRouteTask->ignoralInExplore;
  bool found = false;
  if (basicData != nullptr) {
    const MapBasicData& basic = *basicData;
    const IStageRouteHost& host = *stageMap;
    // Taken once up front, so a search over the whole grid skips the block test for each cell.
    const bool restricted = !allBlocks.empty();
    const auto usable = [&](int32_t n) {
      return (!restricted || IsInBigBlock(n)) && host.IsValidMapPoint(n, ignoral);
    };
    mSearch.Start(basic, startIndex);
    // The interval of 0 asks for no pauses, where StartFind passes kStageFindYieldEvery. An end
    // other than Found falls through to the failure branch, as does missing map data.
    if (mSearch.Expand(basic, finalIndex, usable, 0, mExpandCount, mRoute) == StageCellSearch::ExpandEnd::Found) {
      // The previous list goes back to the pool before a new one is taken; mRoute stays with this
      // object as a buffer for later searches.
      ListIntPool::Instance().Put(std::move(result));
      result = ListIntPool::Instance().Get();
      result->AddRange(mRoute);
      found = true;
    }
  }
  if (found) {
    isFinished = true;
    if (p2pTask != nullptr) p2pTask->OnMapP2MapPTaskFinished();
    return;
  }
  // A leg passes the failure on to the request through Stopped; a search without a leg has to tell
  // the request itself.
  if (p2pTask != nullptr) {
    p2pTask->OnMapP2MapPTaskFailed(startIndex);
  } else if (findRouteTask != nullptr) {
    findRouteTask->SetIsFinished(true);
  }
}

void StageFindRouteMapP2MapPTask::Reset() {
  mSearch.Clear();
  allBlocks.Clear();
  p2pTask = nullptr;
  findRouteTask = nullptr;
  stageMap = nullptr;
  // The leg has copied these cells into its own path, so recycling the list does not disturb the
  // leg's result.
  ListIntPool::Instance().Put(std::move(result));
  result = nullptr;
  startIndex = -1;
  finalIndex = -1;
  isFinished = false;
}

// ---- StageFindRouteB2BTask ----

MapRoutePool<StageFindRouteB2BTask>& StageFindRouteB2BTask::pool() {
  static MapRoutePool<StageFindRouteB2BTask> spares;
  return spares;
}

std::shared_ptr<StageFindRouteB2BTask> StageFindRouteB2BTask::Get() { return pool().Get(); }

void StageFindRouteB2BTask::Put(std::shared_ptr<StageFindRouteB2BTask> task) { pool().Put(std::move(task)); }

void StageFindRouteB2BTask::SetTask(IStageRouteHost* map, StageFindRouteTask* task, StageFindRouteP2PTask* p2p,
                                    int32_t start, int32_t final) {
  stageMap = map;
  findRouteTask = task;
  p2pTask = p2p;
  startMapPoint = start;
  finalMapPoint = final;
  startZone = nullptr;
  finalBlocks.clear();
  const MapBasicData* basic = map != nullptr ? map->BasicData() : nullptr;
  const StageExpandData* expand = map != nullptr ? map->ExpandData() : nullptr;
  if (basic != nullptr && expand != nullptr) {
    startZone = expand->allZoneConnect.Find(basic->GetLayerValue("AreaLayer", start));
    // If no block covers the final cell, finalBlocks stays empty and the search runs until its
    // heap is empty, then fails.
    if (std::optional<std::vector<int32_t>> blocks = expand->GetAllInSearchBlocks(final))
      finalBlocks = std::move(*blocks);
  }
  // Comes last because it reads stageMap, startMapPoint and startZone as set above.
  startBIndex = GetStartBlockIndex();
}

int32_t StageFindRouteB2BTask::GetStartBlockIndex() const {
  const MapBasicData* basic = stageMap != nullptr ? stageMap->BasicData() : nullptr;
  const StageExpandData* expand = stageMap != nullptr ? stageMap->ExpandData() : nullptr;
  if (basic == nullptr || expand == nullptr) return -1;
  const std::optional<std::vector<int32_t>> blocks = expand->GetAllInSearchBlocks(startMapPoint);
  if (!blocks || blocks->empty()) return -1;
  if (blocks->size() == 1) return blocks->front();
  // False for any key when the start zone is unknown, in which case the first block over the cell
  // is used.
  const auto zoneHolds = [this](int32_t key) {
    return startZone != nullptr && std::find(startZone->allSearchBlocks.begin(), startZone->allSearchBlocks.end(),
                                             key) != startZone->allSearchBlocks.end();
  };
  // Tries a block and then its neighbours before the next block. With blocks 12 and 13, a zone
  // holding 13 and also 7, a neighbour of 12, gives 7.
  for (const int32_t k : *blocks) {
    if (zoneHolds(k)) return k;
    const int32_t col = expand->ColForSearchBlock(k);
    const int32_t row = expand->RowForSearchBlock(k);
    // On a staggered grid the neighbour offsets differ between even and odd columns, hence the
    // parity argument.
    const MapBasicData::GridList* disk = MapBasicData::GetGridsOutside(1, basic->UseStaggered(), col % 2 == 0);
    if (disk == nullptr) continue;
    for (const auto& d : *disk) {
      const int32_t key = expand->SearchBlockIndex(col + d.x, row + d.y);
      if (zoneHolds(key)) return key;
    }
  }
  return blocks->front();
}

StageBigPoint* StageFindRouteB2BTask::AddOpen(int32_t key, int32_t g, int32_t d, StageBigPoint* father) {
  // Takes the next slot and grows the deque when all are in use. Growing a deque at its end leaves
  // its elements in place, so the raw pointers in the lists, the heap and the father links stay
  // valid; a vector could move them.
  if (mUsed == mNodes.size()) mNodes.emplace_back();
  StageBigPoint* node = &mNodes[mUsed++];
  node->blockIndex = key;
  node->G = g;
  node->D = d;
  node->father = father;
  openList[key] = node;
  minHeap.Add(node);
  return node;
}

// Opens the neighbours of a block just taken from the heap. The map and expand data can be
// dereferenced unchecked because without them startBIndex is -1, the heap stays empty and Start
// does not get here.
void StageFindRouteB2BTask::CheckBlock(StageBigPoint* p) {
  const MapBasicData& basic = *stageMap->BasicData();
  const StageExpandData& expand = *stageMap->ExpandData();
  const int32_t pointCol = expand.ColForSearchBlock(p->blockIndex);
  const int32_t pointRow = expand.RowForSearchBlock(p->blockIndex);
  const bool staggered = basic.UseStaggered();
  const MapBasicData::GridList* disk = MapBasicData::GetGridsOutside(1, staggered, pointCol % 2 == 0);
  if (disk == nullptr) return;
  const int32_t blockCols = expand.MaxSearchBlockCols();
  for (const auto& d : *disk) {
    const int32_t col = pointCol + d.x;
    const int32_t row = pointRow + d.y;
    // Keys past the block grid's edge would name blocks of another row.
    if (col < 0 || col >= blockCols || row < 0) continue;
    const int32_t key = expand.SearchBlockIndex(col, row);
    if (!expand.allBigSearchBlock.Contains(key)) continue;
    // Touching a final block ends the expansion at once. Start finds it in openList on its next
    // turn, before popping again, so the first final block reached wins, not the cheapest.
    if (std::find(finalBlocks.begin(), finalBlocks.end(), key) != finalBlocks.end()) {
      AddOpen(key, 0, 0, p);
      return;
    }
    const int32_t force =
        staggered ? static_cast<int32_t>(MapBasicData::GetForce(d.x, d.y, true, pointCol % 2 == 0)) : 0;
    // Going on in the direction p was entered by costs 10, a turn 15: from G 20, straight on gives
    // 30 and a turn 35. Without staggering force is 0 throughout, so a step costs 10.
    const int32_t g = p->G + (force == p->D ? 10 : 15);
    if (closeList.count(key) != 0) continue;
    if (const auto open = openList.find(key); open != openList.end()) {
      StageBigPoint* node = open->second;
      if (g < node->G) {
        node->father = p;
        node->G = g;
        // Taken out and put back so that the heap places the node by its lowered G.
        minHeap.Remove(node);
        minHeap.Add(node);
      }
    } else {
      AddOpen(key, g, force, p);
    }
  }
}

void StageFindRouteB2BTask::Start() {
  result.clear();
  if (startBIndex >= 0) AddOpen(startBIndex, 0, 0, nullptr);
  for (;;) {
    // Looked at before popping, so a start block that is also a final block answers at once with
    // that single key.
    if (minHeap.Count() > 0) {
      for (const int32_t key : finalBlocks) {
        const auto open = openList.find(key);
        if (open == openList.end()) continue;
        // The father links lead from the final block back to the start: 9, 5, 2 is collected and
        // then reversed to 2, 5, 9. The list must be complete before the leg is called, which
        // copies it.
        for (const StageBigPoint* n = open->second; n != nullptr; n = n->father) result.push_back(n->blockIndex);
        std::reverse(result.begin(), result.end());
        isFinished = true;
        if (p2pTask != nullptr) p2pTask->OnMapB2BTaskFinished();
        return;
      }
    }
    StageBigPoint* p = minHeap.Pop();
    // No open block is left, or there was no start block at all.
    if (p == nullptr) {
      if (p2pTask != nullptr) {
        p2pTask->OnMapB2BTaskFailed();
      } else if (findRouteTask != nullptr) {
        findRouteTask->SetIsFinished(true);
      }
      return;
    }
    // The block moves from open to closed before its neighbours are opened, and CheckBlock does
    // not reopen closed blocks.
    openList.erase(p->blockIndex);
    closeList[p->blockIndex] = p;
    CheckBlock(p);
  }
}

void StageFindRouteB2BTask::Reset() {
  isFinished = false;
  stageMap = nullptr;
  p2pTask = nullptr;
  findRouteTask = nullptr;
  startZone = nullptr;
  startMapPoint = -1;
  finalMapPoint = -1;
  startBIndex = -1;
  finalBlocks.clear();
  minHeap.Clear();
  openList.clear();
  closeList.clear();
  // Keeps the nodes for reuse and hands them out again from slot 0. The heap and both lists point
  // into them and so have to be emptied along with this.
  mUsed = 0;
  result.clear();
}
