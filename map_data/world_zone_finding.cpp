/*
 * Finds a route between two cells of one zone and hands it to a callback, or null when there is
 * none. Near pairs go straight to a search over cells; far pairs first go to a search over coarse
 * blocks, whose chain is cut into cell searches that are joined again. The cell search borrows its
 * working arrays from a process-wide pool behind a mutex, and finished answers give their storage
 * back to it. A search runs to its end inside Start, so its result can be read once Start returns.
 */
#include "map_data/world_zone_finding.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "map_data/big_search_block.h"
#include "map_data/map_basic_data.h"

namespace {

using GridList = MapBasicData::GridList;

// Turns cost extra only on staggered maps: on a plain map all facings are 0, so each step counts
// as straight and costs 10.
constexpr int32_t kZoneStraightG = 10;
constexpr int32_t kZoneTurnG = 15;

// One field of the packed cell words, looked up once per search; reads as
// MapBasicData::GetLayerValue does (0 for no such layer or cell).
class ZoneLayerField {
 public:
  // Keeps a pointer and a reference into the map, so the map must outlive this object.
  ZoneLayerField(const MapBasicData& map, std::string_view name)
      : mLayer(map.allMapCells.GetLayer(name)), mValues(map.allMapCells.allValues) {}
  int32_t Value(int32_t cell) const noexcept {
    if (mLayer == nullptr || cell < 0 || static_cast<size_t>(cell) >= mValues.size()) return 0;
    return mLayer->GetValue(mValues[static_cast<size_t>(cell)]);
  }

 private:
  const TiledMapLayerData* mLayer;
  const std::vector<int32_t>& mValues;
};

// The cell search keeps its per-cell marks in flat arrays reused from
// search to search (a generation count stands in for clearing them).
//
// The open list is a heap on (cost, stamp), where the stamp is taken anew
// whenever a node goes to the end of the list: a later stamp is a later
// list position, so the heap's minimum is exactly the first cheapest node
// in list order. The heap is indexed (each node knows its slot), so a node
// moved to the end is sifted in place instead of leaving a stale entry.
struct ZoneCellNode {
  TaskZonePathFinding::PathPoint point;
  // Place keeps this equal to the node's real slot; MoveToEnd relies on it to find the entry
  // without a scan.
  int32_t heapAt;  // its slot in the open heap; -1 once closed
};

// Cost in the high word, stamp in the low one: one compare orders both.
using ZoneCellKey = uint64_t;

// Costs are never negative, so the unsigned cast keeps their order. For example (10, stamp 7)
// sorts before (15, stamp 2), and (10, stamp 2) before (10, stamp 7).
constexpr ZoneCellKey ZoneCellMakeKey(int32_t g, uint32_t stamp) noexcept {
  return (static_cast<ZoneCellKey>(static_cast<uint32_t>(g)) << 32) | stamp;
}

struct ZoneCellOpenEntry {
  ZoneCellKey key;
  int32_t node;
};

// Working memory of one search at a time. Nodes refer to each other by position in the node
// vector, so they stay valid when it grows.
struct ZoneCellScratch {
  std::vector<uint32_t> seen;    // == generation: the cell has a node
  std::vector<int32_t> nodeOf;   // its node, while seen
  uint32_t generation = 0;
  std::vector<ZoneCellNode> nodes;
  std::vector<ZoneCellOpenEntry> open;
  WorldRouteCells cells;  // storage for the next answer

  // Must run before each search. The arrays only grow, so marks left by a larger map may remain;
  // they are harmless because they carry an older generation.
  void Begin(int32_t cells) {
    const auto count = static_cast<size_t>(cells);
    if (seen.size() < count) {
      seen.resize(count, 0);
      nodeOf.resize(count, -1);
    }
    // When the counter wraps to 0 it would match cells whose mark is still 0, so all marks are
    // wiped and counting restarts at 1.
    if (++generation == 0) {
      std::fill(seen.begin(), seen.end(), 0);
      generation = 1;
    }
    nodes.clear();
    open.clear();
  }

  // Heap entries are moved through here, so that the entry and its node's slot change together.
  void Place(size_t slot, const ZoneCellOpenEntry& entry) noexcept {
    open[slot] = entry;
    nodes[static_cast<size_t>(entry.node)].heapAt = static_cast<int32_t>(slot);
  }
  // The entry is held aside while larger parents slide down into the hole, and is written once at
  // the end.
  void SiftUp(size_t hole, ZoneCellOpenEntry entry) noexcept {
    while (hole > 0) {
      const size_t parent = (hole - 1) / 2;
      if (open[parent].key < entry.key) break;
      Place(hole, open[parent]);
      hole = parent;
    }
    Place(hole, entry);
  }
  void SiftDown(size_t hole, ZoneCellOpenEntry entry) noexcept {
    const size_t count = open.size();
    for (;;) {
      size_t child = 2 * hole + 1;
      if (child >= count) break;
      // Takes the smaller child, so that the one moved up is not above a smaller sibling.
      if (child + 1 < count && open[child + 1].key < open[child].key) ++child;
      if (entry.key < open[child].key) break;
      Place(hole, open[child]);
      hole = child;
    }
    Place(hole, entry);
  }
  void Push(ZoneCellOpenEntry entry) {
    // This only makes room; the final Place in SiftUp writes the entry and records the slot in its
    // node.
    open.push_back(entry);
    SiftUp(open.size() - 1, entry);
  }
  // Requires a non-empty heap. The last entry refills the root and sinks from there; if it was the
  // only one, nothing is left to sift.
  int32_t PopFirst() noexcept {
    const int32_t first = open.front().node;
    const ZoneCellOpenEntry last = open.back();
    open.pop_back();
    if (!open.empty()) SiftDown(0, last);
    // Marks the node closed, which Search later reads to ignore the cell when it is reached again.
    nodes[static_cast<size_t>(first)].heapAt = -1;
    return first;
  }
  // A later stamp only ever raises the key.
  void MoveToEnd(int32_t node, uint32_t stamp) noexcept {
    // The node must still be open, since a closed one has slot -1. Its cost stays the same and
    // only the stamp changes, so sifting down is enough.
    const auto slot = static_cast<size_t>(nodes[static_cast<size_t>(node)].heapAt);
    SiftDown(slot, {ZoneCellMakeKey(nodes[static_cast<size_t>(node)].point.g, stamp), node});
  }
};

// Scratch shared by the route workers: each search borrows its own.
class ZoneCellScratchPool {
 public:
  std::unique_ptr<ZoneCellScratch> Get() {
    {
      std::lock_guard<std::mutex> guard(mLock);
      if (!mSpare.empty()) {
        std::unique_ptr<ZoneCellScratch> scratch = std::move(mSpare.back());
        mSpare.pop_back();
        return scratch;
      }
    }
    // Allocated after the lock is released, so other workers don't wait for it. The pool thus
    // grows to the largest number of searches that ran at once.
    return std::make_unique<ZoneCellScratch>();
  }
  void Put(std::unique_ptr<ZoneCellScratch> scratch) {
    std::lock_guard<std::mutex> guard(mLock);
    mSpare.push_back(std::move(scratch));
  }
  // Keeps an answer's storage for the next search to lease, if larger.
  void GiveBackCells(WorldRouteCells&& cells) {
    if (cells.capacity() == 0) return;
    std::lock_guard<std::mutex> guard(mLock);
    // Only the spare on top is considered, the one the next Get hands out. The swap leaves the
    // smaller storage with the caller's vector; with no spare the storage simply stays with the
    // caller.
    if (!mSpare.empty() && mSpare.back()->cells.capacity() < cells.capacity()) mSpare.back()->cells.swap(cells);
  }

 private:
  std::mutex mLock;
  std::vector<std::unique_ptr<ZoneCellScratch>> mSpare;
};

ZoneCellScratchPool& ZoneCellScratches() {
  static auto* pool = new ZoneCellScratchPool;  // never destroyed: workers may outlive statics
  return *pool;
}

// Returns the scratch to the pool on each way out of a search, exceptions included. Copying is
// deleted because two leases must not share one scratch.
class ZoneCellScratchLease {
 public:
  ZoneCellScratchLease() : mScratch(ZoneCellScratches().Get()) {}
  ~ZoneCellScratchLease() { ZoneCellScratches().Put(std::move(mScratch)); }
  ZoneCellScratchLease(const ZoneCellScratchLease&) = delete;
  ZoneCellScratchLease& operator=(const ZoneCellScratchLease&) = delete;
  ZoneCellScratch& operator*() const noexcept { return *mScratch; }

 private:
  std::unique_ptr<ZoneCellScratch> mScratch;
};

// The facing of each radius-1 disk step; 0 on a plain map.
std::array<int32_t, 8> ZoneDiskForces(const GridList& disk, bool staggered, bool isEven) {
  std::array<int32_t, 8> forces{};
  // Entry i belongs to disk step i, so Search can use one index for both. Steps past the array's
  // size are not recorded.
  for (size_t i = 0; i < disk.size() && i < forces.size(); ++i) {
    if (staggered)
      forces[i] = static_cast<int32_t>(MapBasicData::GetForce(disk[i].x, disk[i].y, true, isEven));
  }
  return forces;
}

// On a staggered map the neighbour offsets depend on the parity of the column, for map cells and
// search blocks alike.
constexpr bool ZoneIsEvenCol(int32_t col) noexcept { return (col & 1) == 0; }

}  // namespace

void WorldJoinRouteCells(WorldRouteCells& route, int32_t joinAt, const WorldRouteCells& stretch) {
  if (route.empty()) {
    route = stretch;
    return;
  }
  if (route.back() != joinAt) return;
  // The shared cell would otherwise appear twice: {3, 7, 9} joined at 9 with {9, 12} gives {3, 7,
  // 9, 12}. The stretch is expected to begin with that cell.
  route.pop_back();
  route.insert(route.end(), stretch.begin(), stretch.end());
}

WorldMapExpandData::DelegateCheckGridIsValid WorldResolveGridCheck(const WorldMapExpandData& expandData) {
  // An installed hook wins over the layer. Without a hook, missing basic data refuses each cell,
  // while a map without the layer accepts each one.
  if (expandData.CheckGridValid) return expandData.CheckGridValid;
  std::shared_ptr<MapBasicData> basic = expandData.GetBasicData();
  if (basic == nullptr) return [](int32_t) { return false; };
  const TiledMapLayerData* layer = basic->allMapCells.GetLayer("BlockLayer");
  if (layer == nullptr) return [](int32_t) { return true; };
  // The check owns a share of the basic data, which keeps the layer pointer usable for as long as
  // the check is held.
  return [basic = std::move(basic), layer](int32_t cell) {
    const std::vector<int32_t>& words = basic->allMapCells.allValues;
    // Cells outside the data pass, as if their layer value were 0; bounds are left to the caller,
    // and Search tests them first.
    if (cell < 0 || static_cast<size_t>(cell) >= words.size()) return true;
    return layer->GetValue(words[static_cast<size_t>(cell)]) == 0;
  };
}

// ---- cells ----

TaskZonePathFinding::TaskZonePathFinding(std::shared_ptr<const WorldMapExpandData> expandData,
                                         WorldMapExpandData::DelegateCheckGridIsValid checkGrid, int32_t zoneId,
                                         int32_t startPoint, int32_t finalPoint, WorldZoneCallback resultCallback)
    : checkGrid(std::move(checkGrid)),
      basicData(expandData != nullptr ? expandData->GetBasicData() : nullptr),
      zoneId(zoneId),
      startPoint(startPoint),
      finalPoint(finalPoint),
      resultCallback(std::move(resultCallback)) {}

TaskZonePathFinding::~TaskZonePathFinding() {
  // The answer is not needed any more, so its memory can serve a later route instead of being
  // freed.
  if (resultList) ZoneCellScratches().GiveBackCells(std::move(*resultList));
}

void TaskZonePathFinding::Start() {
  isFinished = false;
  mExpansions = 0;
  // Done before searching, so that this very search may lease the storage of the previous answer.
  if (resultList) ZoneCellScratches().GiveBackCells(std::move(*resultList));
  resultList = Search();
  // The callback runs with the result already stored but while IsFinished is still false.
  if (resultCallback) resultCallback(resultList);
  isFinished = true;
}

// Takes the first cheapest open cell, looks at its neighbours and stops at the first one that is
// the final cell. The final cell gets no node, so the cost of the last step is never compared.
WorldRouteResult TaskZonePathFinding::Search() {
  if (basicData == nullptr) return std::nullopt;
  const MapBasicData& map = *basicData;
  if (!map.IsInMap(startPoint) || !map.IsInMap(finalPoint)) return std::nullopt;
  // Answers a route of one cell without expanding anything, whatever the cell's zone.
  if (startPoint == finalPoint) return WorldRouteCells{startPoint};

  // Held until the function returns, since the lambdas below work on the borrowed scratch.
  ZoneCellScratchLease lease;
  ZoneCellScratch& s = *lease;
  s.Begin(map.TotalCells());
  const ZoneLayerField zones(map, "ZoneLayer");
  const bool staggered = map.UseStaggered();
  const GridList& evenDisk = *MapBasicData::GetGridsOutside(1, staggered, true);
  const GridList& oddDisk = *MapBasicData::GetGridsOutside(1, staggered, false);
  const std::array<int32_t, 8> evenForces = ZoneDiskForces(evenDisk, staggered, true);
  const std::array<int32_t, 8> oddForces = ZoneDiskForces(oddDisk, staggered, false);

  uint32_t stamp = 0;
  auto append = [&](int32_t cell, int32_t g, int32_t d, int32_t father) {
    // The node must be stored before Push, because Push writes the heap slot into it.
    const auto node = static_cast<int32_t>(s.nodes.size());
    s.nodes.push_back({{cell, g, 0, d, father}, -1});
    s.seen[static_cast<size_t>(cell)] = s.generation;
    s.nodeOf[static_cast<size_t>(cell)] = node;
    s.Push({ZoneCellMakeKey(g, ++stamp), node});
  };
  auto route = [&](int32_t last) {
    // Counts the final cell plus the chain of fathers, then fills from the back. With start, a and
    // b as the chain, the length is 4: final goes to slot 3, b to 2, a to 1 and start to 0.
    size_t length = 1;
    for (int32_t at = last; at != -1; at = s.nodes[static_cast<size_t>(at)].point.father) ++length;
    WorldRouteCells cells = std::move(s.cells);  // the kept storage, when it is large enough
    // Old contents may survive the resize, but each slot is overwritten below.
    cells.resize(length);
    size_t slot = length - 1;
    cells[slot] = finalPoint;
    for (int32_t at = last; at != -1; at = s.nodes[static_cast<size_t>(at)].point.father)
      cells[--slot] = s.nodes[static_cast<size_t>(at)].point.gridIndex;
    return cells;
  };

  // The start is not tested for zone or grid check. Its facing is 0, so on a staggered map a first
  // step with any other facing is charged as a turn.
  append(startPoint, 0, 0, -1);
  while (!s.open.empty()) {
    const int32_t takenAt = s.PopFirst();
    ++mExpansions;
    // A copy on purpose: append can reallocate the node vector, which would leave a reference
    // dangling.
    const PathPoint p = s.nodes[static_cast<size_t>(takenAt)].point;
    const int32_t col = map.Col(p.gridIndex), row = map.Row(p.gridIndex);
    const bool even = ZoneIsEvenCol(col);
    const GridList& disk = even ? evenDisk : oddDisk;
    const std::array<int32_t, 8>& forces = even ? evenForces : oddForces;
    for (size_t i = 0; i < disk.size(); ++i) {
      const int32_t nCol = col + disk[i].x, nRow = row + disk[i].y;
      // Column and row are tested before they are folded into one index, where a column past the
      // edge could no longer be told apart.
      if (!map.IsInMap(nCol, nRow)) continue;
      const int32_t n = map.ToIndex(nCol, nRow);
      // Comes before the zone and grid checks, so a final cell that is blocked or lies in another
      // zone can still be reached.
      if (n == finalPoint) return route(takenAt);
      if (zones.Value(n) != zoneId) continue;
      const int32_t d = forces[i];
      // From a cell with cost 25 and facing 3, a step with facing 3 gives 35 and any other facing
      // gives 40.
      const int32_t g = p.g + (d == p.d ? kZoneStraightG : kZoneTurnG);
      // An empty check lets each cell pass.
      if (checkGrid && !checkGrid(n)) continue;
      if (s.seen[static_cast<size_t>(n)] == s.generation) {
        const int32_t at = s.nodeOf[static_cast<size_t>(n)];
        const ZoneCellNode& known = s.nodes[static_cast<size_t>(at)];
        // A cell keeps the cost and father of its first visit; later visits can only change its
        // place in the list, and only while it is open.
        if (known.heapAt < 0 || g <= known.point.g) continue;
        // Reached at a higher cost: unchanged, but now last in the list.
        s.MoveToEnd(at, ++stamp);
        continue;
      }
      append(n, g, d, takenAt);
    }
  }
  return std::nullopt;
}

// ---- blocks ----

TaskZoneBlockFinding::TaskZoneBlockFinding(std::shared_ptr<const WorldMapExpandData> expandData,
                                           WorldMapExpandData::DelegateCheckGridIsValid checkGrid, int32_t zoneId,
                                           int32_t startPoint, int32_t finalPoint, WorldZoneCallback resultCallback)
    : checkGrid(std::move(checkGrid)),
      expandData(std::move(expandData)),
      mBasicData(this->expandData != nullptr ? this->expandData->GetBasicData() : nullptr),
      startPoint(startPoint),
      finalPoint(finalPoint),
      zoneId(zoneId),
      resultCallback(std::move(resultCallback)),
      zoneConnect(this->expandData != nullptr ? this->expandData->allZoneConnect.Find(zoneId) : nullptr) {}

// Meaningful only after SearchBlocks has filled the list; before that it answers false.
bool TaskZoneBlockFinding::CheckIsFinalBlock(int32_t key) const {
  return std::find(finalBlocks.begin(), finalBlocks.end(), key) != finalBlocks.end();
}

// The zone record is looked up once at construction. For a zone without a record no block belongs,
// so only final blocks can be entered.
bool TaskZoneBlockFinding::BlockIsInZone(int32_t key) const {
  if (zoneConnect == nullptr) return false;
  const std::vector<int32_t>& held = zoneConnect->allSearchBlocks;
  return std::find(held.begin(), held.end(), key) != held.end();
}

int32_t TaskZoneBlockFinding::ZoneValue(int32_t cell) const {
  return mBasicData != nullptr ? mBasicData->GetLayerValue("ZoneLayer", cell) : 0;
}

int32_t TaskZoneBlockFinding::GetStartBlockIndex() const {
  if (expandData == nullptr || mBasicData == nullptr) return -1;
  const std::optional<std::vector<int32_t>> holding = expandData->GetAllInSearchBlocks(startPoint);
  if (!holding || holding->empty()) return -1;
  // A single holder is taken without asking whether the zone lists it.
  if (holding->size() == 1) return holding->front();
  const int32_t cols = expandData->MaxSearchBlockCols();
  const bool staggered = mBasicData->UseStaggered();
  // Each holder is tried together with its ring before the next holder. With holders 4 and 9, a
  // neighbour 5 of block 4 that is in the zone wins even if 9 is in the zone too.
  for (int32_t k : *holding) {
    if (BlockIsInZone(k)) return k;
    const int32_t col = expandData->ColForSearchBlock(k), row = expandData->RowForSearchBlock(k);
    for (const MapBasicData::Vector2Int& d : *MapBasicData::GetGridsOutside(1, staggered, ZoneIsEvenCol(col))) {
      const int32_t nCol = col + d.x, nRow = row + d.y;
      // Without a known column count all blocks form one row, so only row 0 is valid. There is no
      // upper row limit here; keys the zone does not list are dropped below.
      if (nCol < 0 || nRow < 0 || (cols > 0 ? nCol >= cols : nRow != 0)) continue;
      const int32_t key = expandData->SearchBlockIndex(nCol, nRow);
      if (BlockIsInZone(key)) return key;
    }
  }
  return holding->front();
}

int32_t TaskZoneBlockFinding::FindNoBlockGridInSearchBlock(int32_t blockKey) const {
  if (expandData == nullptr || mBasicData == nullptr) return -1;
  const BigSearchBlock* block = expandData->allBigSearchBlock.Find(blockKey);
  if (block == nullptr) return -1;
  const MapBasicData& map = *mBasicData;
  // The map test comes first, so the layers are read only for cells of the map. This reads the
  // layer directly and does not ask checkGrid.
  auto open = [&](int32_t col, int32_t row) {
    return map.IsInMap(col, row) && map.GetLayerValue("BlockLayer", col, row) == 0 &&
           ZoneValue(map.ToIndex(col, row)) == zoneId;
  };
  const int32_t baseCol = block->basePointCol, baseRow = block->basePointRow;
  if (open(baseCol, baseRow)) return map.ToIndex(baseCol, baseRow);
  // Disks of growing radius share their inner rings, so the widest disk
  // scanned once meets the cells in the same order.
  const GridList& disk =
      *MapBasicData::GetGridsOutside(BigSearchBlock::OuterSize, map.UseStaggered(), ZoneIsEvenCol(baseCol));
  for (const MapBasicData::Vector2Int& d : disk) {
    if (open(baseCol + d.x, baseRow + d.y)) return map.ToIndex(baseCol + d.x, baseRow + d.y);
  }
  return -1;
}

void TaskZoneBlockFinding::Start() {
  isFinished = false;
  resultList.reset();
  blocks.clear();
  allFindingTasks.clear();
  mExpansions = 0;
  if (mBasicData == nullptr || !mBasicData->IsInMap(startPoint) || !mBasicData->IsInMap(finalPoint)) {
    Answer(std::nullopt);
    return;
  }
  // Past the guard, expandData is known to be set, because mBasicData was obtained through it;
  // SearchBlocks depends on that.
  FinishedBlockRoute(SearchBlocks());
}

// The same search as over cells, but with plain lists scanned linearly. Leaves the chain in
// blocks, which Start has emptied beforehand.
bool TaskZoneBlockFinding::SearchBlocks() {
  mNodes.clear();
  mOpen.clear();
  mClosed.clear();
  startBlockIndex = GetStartBlockIndex();
  // If no block holds the final cell this is empty, and the search ends by running out of open
  // blocks.
  finalBlocks = expandData->GetAllInSearchBlocks(finalPoint).value_or(std::vector<int32_t>{});
  if (startBlockIndex < 0) return false;
  const int32_t cols = expandData->MaxSearchBlockCols();
  const bool staggered = mBasicData->UseStaggered();

  mNodes.push_back({startBlockIndex, 0, 0, -1, 0});
  mOpen.push_back(0);
  for (;;) {
    // Looks at the end of the list, not at the cheapest entry, because a final block is appended
    // last and ends the neighbour loop. It also catches a start block that is itself final, giving
    // a chain of one.
    if (!mOpen.empty() && CheckIsFinalBlock(mNodes[static_cast<size_t>(mOpen.back())].index)) {
      for (int32_t at = mOpen.back(); at != -1; at = mNodes[static_cast<size_t>(at)].father)
        blocks.push_back(mNodes[static_cast<size_t>(at)].index);
      std::reverse(blocks.begin(), blocks.end());
      return true;
    }
    if (mOpen.empty()) return false;
    size_t best = 0;
    for (size_t i = 1; i < mOpen.size(); ++i) {
      const BlockPoint& a = mNodes[static_cast<size_t>(mOpen[i])];
      const BlockPoint& b = mNodes[static_cast<size_t>(mOpen[best])];
      // The strict comparison keeps the earliest of equal entries, which is the tie rule the cell
      // search gets from its stamps.
      if (a.g + a.h < b.g + b.h) best = i;
    }
    const int32_t at = mOpen[best];
    mOpen.erase(mOpen.begin() + static_cast<std::ptrdiff_t>(best));
    // Copied because the pushes below may reallocate the node vector.
    const BlockPoint p = mNodes[static_cast<size_t>(at)];
    mClosed.push_back(p.index);
    ++mExpansions;

    const int32_t col = expandData->ColForSearchBlock(p.index), row = expandData->RowForSearchBlock(p.index);
    const bool even = ZoneIsEvenCol(col);
    for (const MapBasicData::Vector2Int& step : *MapBasicData::GetGridsOutside(1, staggered, even)) {
      const int32_t nCol = col + step.x, nRow = row + step.y;
      if (nCol < 0 || nRow < 0 || (cols > 0 ? nCol >= cols : nRow != 0)) continue;  // no wrap into the next row
      const int32_t key = expandData->SearchBlockIndex(nCol, nRow);
      // A final block is entered even if the zone does not list it. Its cost of 0 is never
      // compared, as the next round returns at once.
      if (CheckIsFinalBlock(key)) {
        mNodes.push_back({key, 0, 0, at, 0});
        mOpen.push_back(static_cast<int32_t>(mNodes.size() - 1));
        break;
      }
      if (!BlockIsInZone(key) || std::find(mClosed.begin(), mClosed.end(), key) != mClosed.end()) continue;
      const int32_t d = staggered ? static_cast<int32_t>(MapBasicData::GetForce(step.x, step.y, true, even)) : 0;
      const int32_t g = p.g + (d == p.d ? kZoneStraightG : kZoneTurnG);
      int32_t indexOf = -1;
      // A key is in the open list at most once, so the first match is the only one.
      for (auto i = static_cast<int32_t>(mOpen.size()) - 1; i >= 0; --i) {
        if (mNodes[static_cast<size_t>(mOpen[static_cast<size_t>(i)])].index == key) {
          indexOf = i;
          break;
        }
      }
      if (indexOf >= 0) {
        const int32_t known = mOpen[static_cast<size_t>(indexOf)];
        // Reached at a higher cost, the block moves to the end of the list but keeps its cost and
        // father.
        if (g > mNodes[static_cast<size_t>(known)].g) {
          mOpen.erase(mOpen.begin() + indexOf);
          mOpen.push_back(known);
        }
        continue;
      }
      mNodes.push_back({key, g, 0, at, d});
      mOpen.push_back(static_cast<int32_t>(mNodes.size() - 1));
    }
  }
}

void TaskZoneBlockFinding::FinishedBlockRoute(bool success) {
  if (!success) {
    Answer(std::nullopt);
    return;
  }
  if (blocks.size() == 1) {
    // Start and final share the start block: the one stretch between them.
    allFindingTasks.push_back({startPoint, finalPoint});
  } else {
    // Blocks {5, 6, 9} give two stretches: start to the open cell of 6, and that cell to the final
    // one. Both ask FindNoBlockGridInSearchBlock for block 6 and get the same cell, which the join
    // requires. A -1 from it is no map cell, so that stretch finds no route.
    for (size_t i = 0; i + 1 < blocks.size(); ++i) {
      const int32_t from = blocks[i], to = blocks[i + 1];
      allFindingTasks.push_back({from == startBlockIndex ? startPoint : FindNoBlockGridInSearchBlock(from),
                                 CheckIsFinalBlock(to) ? finalPoint : FindNoBlockGridInSearchBlock(to)});
    }
  }
  WorldRouteCells joined;
  for (const Stretch& stretch : allFindingTasks) {
    TaskZonePathFinding cells(expandData, checkGrid, zoneId, stretch.startPoint, stretch.finalPoint);
    cells.Start();
    // Added before the result is tested, so the work of a failed stretch is counted too.
    mExpansions += cells.ExpansionCount();
    if (!cells.Result()) {
      // One failed stretch fails the whole route; the remaining ones are not run.
      Answer(std::nullopt);
      return;
    }
    WorldJoinRouteCells(joined, stretch.startPoint, *cells.Result());
  }
  Answer(std::move(joined));
}

// Each path through Start ends here exactly once, which is what keeps the callback to one call.
void TaskZoneBlockFinding::Answer(WorldRouteResult result) {
  resultList = std::move(result);
  if (resultCallback) resultCallback(resultList);
  isFinished = true;
}

// ---- one stretch ----

TaskZoneFinding::TaskZoneFinding(std::shared_ptr<const WorldMapExpandData> expandData,
                                 WorldMapExpandData::DelegateCheckGridIsValid checkGrid, int32_t zoneId,
                                 int32_t startPoint, int32_t finalPoint, WorldZoneCallback resultCallback)
    : expandData(std::move(expandData)),
      checkGrid(std::move(checkGrid)),
      startPoint(startPoint),
      finalPoint(finalPoint),
      zoneId(zoneId),
      resultCallback(std::move(resultCallback)) {}

void TaskZoneFinding::Start() {
  isFinished = false;
  result.reset();
  mExpansions = 0;
  mUsedBlocks = false;
  // Without basic data the search is skipped, but the callback still runs, with null.
  const std::shared_ptr<MapBasicData> basic = expandData != nullptr ? expandData->GetBasicData() : nullptr;
  if (basic != nullptr) {
    // The larger of the two spans decides: from (2, 3) to (12, 7) they are 10 and 4, so the span
    // is 10. A span equal to the limit still goes to the cell search.
    const int32_t span = std::max(std::abs(basic->Col(finalPoint) - basic->Col(startPoint)),
                                  std::abs(basic->Row(finalPoint) - basic->Row(startPoint)));
    if (span > BigSearchBlock::DoubleStepLength) {
      mUsedBlocks = true;
      TaskZoneBlockFinding search(expandData, checkGrid, zoneId, startPoint, finalPoint);
      search.Start();
      result = search.Result();
      mExpansions = search.ExpansionCount();
    } else {
      TaskZonePathFinding search(expandData, checkGrid, zoneId, startPoint, finalPoint);
      search.Start();
      // Copied while the search object is alive, since its destructor gives the storage of its own
      // answer away.
      result = search.Result();
      mExpansions = search.ExpansionCount();
    }
  }
  if (resultCallback) resultCallback(result);
  isFinished = true;
}
