#include "map/find_route_comp.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <mutex>
#include <new>

#include "frame/coroutine_mgr.h"
#include "game_utils/fun.h"
#include "map/base_map.h"
#include "map/blocking_comp.h"

using ForceEnum = MapBasicData::ForceEnum;
using Platform::Engine::NextFrame;
using Platform::Engine::Routine;

// Per-cell one-byte marks stamped with the search's generation (so a new
// search clears nothing but once in 127 searches), the cells' points in a
// table read only for marked cells, the open points in cost buckets, and a
// node arena of fixed chunks (stable addresses).
//
// Points leave the open list in rising cost, and a step adds at most 15,
// so every open cost lies within 15 of the cheapest: a ring of 16 buckets,
// one per cost, holds them all. A bucket fills in the order points enter
// the open list, which is the order the earliest-first rule asks for; a
// point that re-enters leaves a stale entry behind, skipped when reached.
class FindRouteLists {
 public:
  static constexpr uint8_t kNone = 0, kOpen = 1, kClosed = 2;
  struct Entry {
    uint32_t order;  // the point's order when it entered
    RoutePoint* point;
  };
  // One neighbour step: its offset and the facing it gives.
  struct Step {
    int32_t dCol;
    int32_t dRow;
    ForceEnum d;
  };
  static constexpr int32_t kChunk = 1024;

  void Begin(int32_t cellCount, bool staggered);
  // The disk of radius 1 around a cell of that column parity, in order.
  const std::vector<Step>& Steps(bool isEven) const noexcept { return steps[isEven ? 0 : 1]; }
  // Both in line: an expansion makes one or two of each.
  [[gnu::always_inline]] inline RoutePoint* NewPoint(int32_t index, int32_t col, int32_t row,
                                                     int32_t g, RoutePoint* parent, ForceEnum d);
  // Appends `point` to the open list's end.
  [[gnu::always_inline]] inline void Open(RoutePoint* point);
  // The earliest cheapest open point (stale entries dropped), or null; it
  // stays open.
  RoutePoint* PeekMin();
  // Moves the point PeekMin returned to the close list.
  void CloseMin();
  // The cell's state in this search; kNone off the map.
  uint8_t StateOf(int32_t index) const noexcept {
    if (static_cast<uint32_t>(index) >= marks.size()) return kNone;
    return StateOfMark(marks[static_cast<size_t>(index)]);
  }
  // The state a mark of a cell on the map reads as.
  uint8_t StateOfMark(uint8_t mark) const noexcept {
    return mark == openMark ? kOpen : mark == openMark + 1 ? kClosed : kNone;
  }
  // The marks, one a cell; the table keeps its size through a search.
  const uint8_t* Marks() const noexcept { return marks.data(); }
  // The point of a cell whose state is not kNone.
  RoutePoint* PointOf(int32_t index) const noexcept {
    return Node(nodes[static_cast<size_t>(index)]);
  }

 private:
  static constexpr int32_t kBuckets = 16;  // more than the dearest step
  // Open marks are even, from 2 to 254; closed ones the next odd value.
  static constexpr uint8_t kLastOpenMark = 254;
  struct Bucket {
    std::vector<Entry> entries;
    size_t head = 0;
  };

  RoutePoint* Node(int32_t node) const noexcept {
    return &chunks[static_cast<size_t>(node / kChunk)][static_cast<size_t>(node % kChunk)];
  }

  std::vector<uint8_t> marks;
  std::vector<int32_t> nodes;  // the cell's point in the arena, when marked
  std::vector<Step> steps[2];
  bool stepsStaggered = false;
  Bucket buckets[kBuckets];
  int32_t cheapest = 0;  // the cost of the bucket read next
  int32_t pending = 0;   // entries not yet read, stale ones included
  std::vector<std::unique_ptr<RoutePoint[]>> chunks;
  int32_t used = 0;
  uint8_t openMark = 0;
  uint32_t nextOrder = 0;
};

void FindRouteLists::Begin(int32_t cellCount, bool staggered) {
  if (steps[0].empty() || stepsStaggered != staggered) {
    stepsStaggered = staggered;
    for (const bool isEven : {true, false}) {
      auto& list = steps[isEven ? 0 : 1];
      list.clear();
      for (const auto& offset : *MapBasicData::GetGridsOutside(1, staggered, isEven)) {
        const ForceEnum d =
            staggered ? MapBasicData::GetForce(offset.x, offset.y, true, isEven) : ForceEnum::ForceNone;
        list.push_back({offset.x, offset.y, d});
      }
    }
  }
  if (marks.size() != static_cast<size_t>(cellCount)) {
    marks.assign(static_cast<size_t>(cellCount), 0);
    nodes.assign(static_cast<size_t>(cellCount), 0);
    openMark = 0;
  }
  if (openMark >= kLastOpenMark) {  // the marks ran out: forget every old one
    std::fill(marks.begin(), marks.end(), uint8_t{0});
    openMark = 0;
  }
  openMark = static_cast<uint8_t>(openMark + 2);
  for (Bucket& bucket : buckets) {
    bucket.entries.clear();
    bucket.head = 0;
  }
  cheapest = 0;
  pending = 0;
  used = 0;
  nextOrder = 0;
}

inline RoutePoint* FindRouteLists::NewPoint(int32_t index, int32_t col, int32_t row, int32_t g,
                                            RoutePoint* parent, ForceEnum d) {
  const auto chunk = static_cast<size_t>(used / kChunk);
  if (chunk == chunks.size()) chunks.push_back(std::make_unique<RoutePoint[]>(kChunk));
  RoutePoint* point = &chunks[chunk][static_cast<size_t>(used % kChunk)];
  ++used;
  *point = RoutePoint(index, g, 0, parent);
  point->d = d;
  point->mNode = used - 1;
  point->mCol = col;
  point->mRow = row;
  return point;
}

inline void FindRouteLists::Open(RoutePoint* point) {
  point->mOrder = nextOrder++;
  const auto cell = static_cast<size_t>(point->index);
  marks[cell] = openMark;
  nodes[cell] = point->mNode;
  buckets[static_cast<size_t>(point->g % kBuckets)].entries.push_back({point->mOrder, point});
  ++pending;
}

RoutePoint* FindRouteLists::PeekMin() {
  while (pending > 0) {
    Bucket& bucket = buckets[static_cast<size_t>(cheapest % kBuckets)];
    if (bucket.head == bucket.entries.size()) {
      bucket.entries.clear();
      bucket.head = 0;
      ++cheapest;
      continue;
    }
    const Entry& entry = bucket.entries[bucket.head];
    // Live while its point is open and has not re-entered since.
    if (marks[static_cast<size_t>(entry.point->index)] == openMark &&
        entry.order == entry.point->mOrder)
      return entry.point;
    ++bucket.head;
    --pending;
  }
  return nullptr;
}

void FindRouteLists::CloseMin() {
  Bucket& bucket = buckets[static_cast<size_t>(cheapest % kBuckets)];
  RoutePoint* point = bucket.entries[bucket.head++].point;
  --pending;
  marks[static_cast<size_t>(point->index)] = static_cast<uint8_t>(openMark + 1);
}

// ---- route vectors ----

// A route's owner may drop it on any thread, hence the lock.
class FindRouteVectorPool {
 public:
  using RouteVector = std::vector<int32_t>;
  static constexpr size_t kKept = 8;

  ~FindRouteVectorPool() {
    for (RouteVector* route : mRoutes) delete route;
    for (const Block& block : mBlocks) ::operator delete(block.memory);
  }

  RouteVector* TakeRoute() {
    {
      const std::lock_guard lock(mMutex);
      if (!mRoutes.empty()) {
        RouteVector* route = mRoutes.back();
        mRoutes.pop_back();
        return route;
      }
    }
    return new RouteVector();
  }

  void GiveRoute(RouteVector* route) noexcept {
    route->clear();  // keeps its storage
    {
      const std::lock_guard lock(mMutex);
      if (mRoutes.size() < kKept) {
        mRoutes.push_back(route);
        return;
      }
    }
    delete route;
  }

  void* TakeBlock(size_t size) {
    {
      const std::lock_guard lock(mMutex);
      for (size_t i = mBlocks.size(); i-- > 0;) {
        if (mBlocks[i].size != size) continue;
        void* memory = mBlocks[i].memory;
        mBlocks.erase(mBlocks.begin() + static_cast<std::ptrdiff_t>(i));
        return memory;
      }
    }
    return ::operator new(size);
  }

  void GiveBlock(void* memory, size_t size) noexcept {
    {
      const std::lock_guard lock(mMutex);
      if (mBlocks.size() < kKept) {
        mBlocks.push_back({memory, size});
        return;
      }
    }
    ::operator delete(memory);
  }

  // Made once so that giving back never has to grow the lists.
  void Prepare() {
    mRoutes.reserve(kKept);
    mBlocks.reserve(kKept);
  }

 private:
  struct Block {
    void* memory;
    size_t size;
  };
  std::mutex mMutex;
  std::vector<RouteVector*> mRoutes;
  std::vector<Block> mBlocks;
};

namespace {

struct FindRouteVectorReturn {
  std::shared_ptr<FindRouteVectorPool> pool;
  void operator()(std::vector<int32_t>* route) const noexcept { pool->GiveRoute(route); }
};

template <class T>
struct FindRouteBlockAllocator {
  using value_type = T;
  explicit FindRouteBlockAllocator(std::shared_ptr<FindRouteVectorPool> pool) noexcept : pool(std::move(pool)) {}
  template <class U>
  FindRouteBlockAllocator(const FindRouteBlockAllocator<U>& other) noexcept : pool(other.pool) {}
  T* allocate(size_t n) { return static_cast<T*>(pool->TakeBlock(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { pool->GiveBlock(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const FindRouteBlockAllocator<U>& other) const noexcept {
    return pool == other.pool;
  }

  std::shared_ptr<FindRouteVectorPool> pool;
};

}  // namespace

// ---- task ----

FindRouteTask::FindRouteTask(FindRouteComp& routeComp, int32_t startIndex, int32_t finalIndex,
                             RouteCallback callback, DelegateCheckNotMove checkNotMove)
    : routeComp(&routeComp),
      startPoint(startIndex, 0, 0, nullptr),
      finalPoint(finalIndex, 0, 0, nullptr),
      callback(std::move(callback)),
      checkNotMove(std::move(checkNotMove)) {}

void FindRouteTask::Begin() {
  auto& lists = *mLists;
  lists.Begin(routeComp->GetBaseMap().CellCount(), routeComp->GetBaseMap().UseStaggered());
  const MapBasicData& basic = *routeComp->GetBaseMap().GetMapBasicData();
  lists.Open(lists.NewPoint(startPoint.index, basic.Col(startPoint.index),
                            basic.Row(startPoint.index), 0, nullptr, ForceEnum::ForceNone));
  mFound = nullptr;
  count = 0;
}

bool FindRouteTask::Step(int32_t budget) {
  auto& lists = *mLists;
  for (int32_t spent = 0; spent < budget; ++spent) {
    if (mFound != nullptr) return true;
    RoutePoint* p = lists.PeekMin();
    if (p == nullptr) return true;
    lists.CloseMin();
    CheckPoint(*p, finalPoint.index);
    ++count;
  }
  // The budget is spent: even a search that has just reached its target
  // answers after the pause.
  return false;
}

std::shared_ptr<std::vector<int32_t>> FindRouteTask::BuildRoute() const {
  if (mFound == nullptr) return nullptr;
  FindRouteVectorPool& pool = *routeComp->mRoutePool;
  // Should the shared count fail, the vector goes back through the deleter.
  const std::shared_ptr<std::vector<int32_t>> route(pool.TakeRoute(), FindRouteVectorReturn{routeComp->mRoutePool},
                                                    FindRouteBlockAllocator<char>(routeComp->mRoutePool));
  size_t length = 1;
  for (const RoutePoint* point = mFound->f; point != nullptr; point = point->f) ++length;
  route->reserve(length);  // one block for the whole route
  for (const RoutePoint* point = mFound->f; point != nullptr; point = point->f) route->push_back(point->index);
  std::reverse(route->begin(), route->end());
  route->push_back(finalPoint.index);
  return route;
}

void FindRouteTask::Account() {
  Over = true;
  routeComp->mLastExpansions = count;
  routeComp->mTotalExpansions += count;
  routeComp->mLastCost = mFound != nullptr && !mFailed ? mFound->g : -1;
}

void FindRouteTask::Finish(std::shared_ptr<std::vector<int32_t>> route) {
  Account();
  if (!callback) return;
  try {
    callback(std::move(route));
  } catch (const std::exception& e) {
    // The queue must go on for the requests behind this one.
    Fun::LogErr("FindRouteTask callback: ", e.what());
  }
}

bool FindRouteTask::GuardedStep(int32_t budget) {
  try {
    return Step(budget);
  } catch (const std::exception& e) {
    Fun::LogErr("FindRouteTask: ", e.what());
    mFailed = true;
    return true;
  }
}

Routine FindRouteTask::Start() {
  mLists = routeComp->mLists.get();
  bool done = false;
  try {
    Begin();
  } catch (const std::exception& e) {
    Fun::LogErr("FindRouteTask: ", e.what());
    mFailed = done = true;
  }
  if (!done) done = GuardedStep(FindRouteComp::kExpansionsPerFrame);
  while (!done) {
    co_await NextFrame{};
    done = GuardedStep(FindRouteComp::kExpansionsPerFrame);
  }
  Finish(mFailed ? nullptr : BuildRoute());
}

std::shared_ptr<std::vector<int32_t>> FindRouteTask::Search() {
  mLists = routeComp->mNowLists.get();
  Begin();
  while (!Step(std::numeric_limits<int32_t>::max())) {
  }
  Account();
  return BuildRoute();
}

ForceEnum FindRouteTask::GetD(int32_t col1, int32_t row1, int32_t col2, int32_t row2) const {
  if (!routeComp->GetBaseMap().UseStaggered()) return ForceEnum::ForceNone;
  return MapBasicData::GetForce(col2 - col1, row2 - row1, true, (col1 & 1) == 0);
}

void FindRouteTask::CheckPoint(RoutePoint& p, int32_t finalIndex) {
  auto& lists = *mLists;
  const MapBasicData& basic = *routeComp->GetBaseMap().GetMapBasicData();
  // Held in hand: the move check is a call the compiler cannot see into.
  const int32_t width = basic.MaxCols(), height = basic.MaxRows();
  const uint8_t* const marks = lists.Marks();
  const int32_t col = p.mCol, row = p.mRow;
  for (const FindRouteLists::Step& step : lists.Steps((col & 1) == 0)) {
    const int32_t nCol = col + step.dCol, nRow = row + step.dRow;
    if (nCol < 0 || nCol >= width || nRow < 0 || nRow >= height) continue;
    const int32_t n = nCol + nRow * width;
    const ForceEnum d = step.d;
    const int32_t g = p.g + (d == p.d ? 10 : 15);
    if (n == finalIndex) {
      mFound = lists.NewPoint(n, nCol, nRow, g, &p, d);
      lists.Open(mFound);
      return;
    }
    const uint8_t state = lists.StateOfMark(marks[static_cast<size_t>(n)]);
    if (state == FindRouteLists::kClosed) continue;
    if (checkNotMove(n, finalIndex)) continue;
    if (state == FindRouteLists::kOpen) {
      RoutePoint* known = lists.PointOf(n);
      if (known->g <= g) continue;
      known->f = &p;
      known->d = d;
      known->g = g;
      lists.Open(known);  // moves it to the open list's end
      continue;
    }
    lists.Open(lists.NewPoint(n, nCol, nRow, g, &p, d));
  }
}

bool FindRouteTask::IsPointInOpenList(int32_t index) const noexcept { return GetPointByOpenList(index) != nullptr; }

bool FindRouteTask::IsPointInCloseList(int32_t index) const noexcept {
  if (mLists == nullptr) return false;
  const auto& lists = *mLists;
  return lists.StateOf(index) == FindRouteLists::kClosed;
}

RoutePoint* FindRouteTask::GetPointByOpenList(int32_t index) const noexcept {
  if (mLists == nullptr) return nullptr;
  const auto& lists = *mLists;
  return lists.StateOf(index) == FindRouteLists::kOpen ? lists.PointOf(index) : nullptr;
}

RoutePoint* FindRouteTask::GetMinPointByOpenList() { return mLists != nullptr ? mLists->PeekMin() : nullptr; }

// ---- component ----

FindRouteComp::FindRouteComp(BaseMap& baseMap)
    : MapComponent(baseMap),
      key(std::string(kTypeName) + "_" + std::string(MapTypeEnumName(baseMap.GetMapType()))),
      mLists(std::make_unique<FindRouteLists>()),
      mNowLists(std::make_unique<FindRouteLists>()),
      mRoutePool(std::make_shared<FindRouteVectorPool>()) {
  mRoutePool->Prepare();
}

FindRouteComp::~FindRouteComp() {
  // The routine points at this component; it must not outlive it.
  if (isRunning)
    if (CoroutineMgr* mgr = CoroutineMgr::Instance()) mgr->StopKeyCor(key);
}

void FindRouteComp::Reset() {
  if (CoroutineMgr* mgr = CoroutineMgr::Instance()) mgr->StopKeyCor(key);
  isRunning = false;
  waitingTasks.clear();
}

int32_t FindRouteComp::GetNearestReachableIndex(int32_t startIndex, int32_t finalIndex, bool checkMapExplore) {
  const auto& basic = mBaseMap->GetMapBasicData();
  if (basic == nullptr || !basic->IsInMap(finalIndex)) return -1;
  const BlockingComp* blocking = mBaseMap->GetBlockingComp();
  // A set blocking bit makes a cell unusable whatever its fog.
  const auto usable = [&](int32_t cell) {
    if (blocking != nullptr && blocking->IsOccupied(cell)) return false;
    return !checkMapExplore || mBaseMap->IsExplore(cell);
  };
  if (usable(finalIndex)) return finalIndex;
  const int32_t col = basic->Col(finalIndex), row = basic->Row(finalIndex);
  const bool isEven = (col & 1) == 0;
  for (int32_t d = 1; d <= MAX_DEPTH; ++d) {
    int32_t best = -1, bestDistance = 0;
    for (const auto& offset : *MapBasicData::GetRoundGrids(d, basic->UseStaggered(), isEven)) {
      if (!basic->IsInMap(col + offset.x, row + offset.y)) continue;
      const int32_t cell = basic->ToIndex(col + offset.x, row + offset.y);
      if (!usable(cell)) continue;
      const int32_t distance = basic->GetDistance(startIndex, cell);
      if (best < 0 || distance < bestDistance) {
        best = cell;
        bestDistance = distance;
      }
    }
    if (best >= 0) return best;
  }
  return -1;
}

void FindRouteComp::FindPath(int32_t startIndex, int32_t finalIndex, FindRouteTask::RouteCallback callback,
                             FindRouteTask::DelegateCheckNotMove checkNotMove, bool checkMapExplore) {
  const auto answerNone = [&callback] {
    if (callback) callback(nullptr);
  };
  const auto& basic = mBaseMap->GetMapBasicData();
  if (startIndex == finalIndex || basic == nullptr || !basic->IsInMap(startIndex) || !checkNotMove)
    return answerNone();
  const int32_t target = GetNearestReachableIndex(startIndex, finalIndex, checkMapExplore);
  if (target < 0 || target == startIndex) return answerNone();
  waitingTasks.push_back(
      std::make_shared<FindRouteTask>(*this, startIndex, target, std::move(callback), std::move(checkNotMove)));
  CoroutineMgr& mgr = CoroutineMgr::CheckedInstance();
  // A routine stopped from outside (a stop-all of the manager) leaves the
  // flag set; its key is gone then, and a new routine takes the queue over.
  if (!isRunning || !mgr.HasKey(key)) mgr.StarCor(key, Run());
}

std::shared_ptr<std::vector<int32_t>> FindRouteComp::FindPathNow(int32_t startIndex, int32_t finalIndex,
                                                                 FindRouteTask::DelegateCheckNotMove checkNotMove,
                                                                 bool checkMapExplore) {
  const auto& basic = mBaseMap->GetMapBasicData();
  if (startIndex == finalIndex || basic == nullptr || !basic->IsInMap(startIndex) || !checkNotMove) return nullptr;
  const int32_t target = GetNearestReachableIndex(startIndex, finalIndex, checkMapExplore);
  if (target < 0 || target == startIndex) return nullptr;
  FindRouteTask task(*this, startIndex, target, nullptr, std::move(checkNotMove));
  return task.Search();
}

Routine FindRouteComp::Run() {
  isRunning = true;
  while (!waitingTasks.empty()) {
    const std::shared_ptr<FindRouteTask> task = waitingTasks.front();
    waitingTasks.pop_front();
    co_await task->Start();
    co_await NextFrame{};
  }
  isRunning = false;
  if (CoroutineMgr* mgr = CoroutineMgr::Instance()) mgr->StopKeyCor(key);
}
