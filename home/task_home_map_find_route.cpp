#include "home/task_home_map_find_route.h"

#include <algorithm>
#include <array>
#include <functional>
#include <mutex>

#include "home/home_logic_bits.h"
#include "home/home_map_block_comp.h"

namespace {

// A locked free list. Idle raw objects are owned here and freed at exit.
// Items are made in blocks and live as long as the pool, so items made
// together sit side by side (a search reads its nodes back soon after
// taking them) and the pool frees them all at once.
template <class T, size_t kBlock>
class RouteRawPool {
 public:
  T* Take() {
    std::lock_guard<std::mutex> lock(mLock);
    if (!mIdle.empty()) {
      T* item = mIdle.back();
      mIdle.pop_back();
      return item;
    }
    return Make();
  }
  void Give(T* item) {
    std::lock_guard<std::mutex> lock(mLock);
    mIdle.push_back(item);
  }
  // Up to `count` items into `out`, under one lock; new ones for the rest.
  // They come in the order they were given back.
  void TakeMany(std::vector<T*>& out, size_t count) {
    std::lock_guard<std::mutex> lock(mLock);
    const size_t taken = std::min(count, mIdle.size());
    out.insert(out.end(), mIdle.end() - static_cast<std::ptrdiff_t>(taken), mIdle.end());
    mIdle.resize(mIdle.size() - taken);
    for (count -= taken; count > 0; --count) out.push_back(Make());
  }
  void GiveMany(std::vector<T*>& items) {
    std::lock_guard<std::mutex> lock(mLock);
    mIdle.insert(mIdle.end(), items.begin(), items.end());
    items.clear();
  }
  int32_t Count() {
    std::lock_guard<std::mutex> lock(mLock);
    return static_cast<int32_t>(mIdle.size());
  }

 private:
  // REQUIRES: mLock held.
  T* Make() {
    if (mUsed == kBlock || mBlocks.empty()) {
      mBlocks.push_back(std::make_unique<T[]>(kBlock));
      mUsed = 0;
    }
    return &mBlocks.back()[mUsed++];
  }

  std::mutex mLock;
  std::vector<std::unique_ptr<T[]>> mBlocks;
  size_t mUsed = 0;
  std::vector<T*> mIdle;
};

template <class T>
class RouteSharedPool {
 public:
  std::shared_ptr<T> Take() {
    {
      std::lock_guard<std::mutex> lock(mLock);
      if (!mIdle.empty()) {
        std::shared_ptr<T> item = std::move(mIdle.back());
        mIdle.pop_back();
        return item;
      }
    }
    return std::make_shared<T>();
  }
  void Give(std::shared_ptr<T> item) {
    std::lock_guard<std::mutex> lock(mLock);
    mIdle.push_back(std::move(item));
  }
  int32_t Count() {
    std::lock_guard<std::mutex> lock(mLock);
    return static_cast<int32_t>(mIdle.size());
  }

 private:
  std::mutex mLock;
  std::vector<std::shared_ptr<T>> mIdle;
};

RouteRawPool<PathPoint, 256>& RoutePointPool() {
  static RouteRawPool<PathPoint, 256> pool;
  return pool;
}
RouteRawPool<PathPointSet, 4>& RouteSetPool() {
  static RouteRawPool<PathPointSet, 4> pool;
  return pool;
}
RouteRawPool<PathPointHeap, 4>& RouteHeapPool() {
  static RouteRawPool<PathPointHeap, 4> pool;
  return pool;
}
RouteSharedPool<TaskHomeMapFindRouteResult>& RouteResultPool() {
  static RouteSharedPool<TaskHomeMapFindRouteResult> pool;
  return pool;
}
RouteSharedPool<TaskHomeMapFindRoute>& RouteTaskPool() {
  static RouteSharedPool<TaskHomeMapFindRoute> pool;
  return pool;
}

// Nodes for one search, taken from the node pool in batches so the pool's
// lock is met once per batch rather than once per node.
// The spare list is kept per thread, so a warm search allocates nothing.
class RouteNodeSource {
 public:
  static constexpr size_t kBatch = 128;
  ~RouteNodeSource() { RoutePointPool().GiveMany(mSpare); }
  PathPoint* Take() {
    if (mSpare.empty()) {
      // Handed out (from the back) last given first: the end of a batch the
      // last search gave back, in the order it made them, reversed.
      RoutePointPool().TakeMany(mSpare, kBatch);
    }
    PathPoint* point = mSpare.back();
    mSpare.pop_back();
    return point;
  }

 private:
  static std::vector<PathPoint*>& Spare() {
    thread_local std::vector<PathPoint*> spare;
    return spare;
  }
  std::vector<PathPoint*>& mSpare = Spare();
};

// Scratch for handing a set's nodes back, kept per thread.
std::vector<PathPoint*>& RouteReturnScratch() {
  thread_local std::vector<PathPoint*> scratch;
  return scratch;
}

// Gives every node of the set back to the pool under one lock. A search's
// own teardown skips the reset (`reset` false): it sets every field of a
// node it takes, and touching each node again would cost a cache miss a
// node on a large grid.
void RouteReturnSet(PathPointSet* set, std::vector<PathPoint*>& scratch, bool reset = true) {
  set->ClearEach([&scratch, reset](PathPoint& p) {
    if (reset) p.Reset();
    scratch.push_back(&p);
  });
  RoutePointPool().GiveMany(scratch);
  RouteSetPool().Give(set);
}

}  // namespace

// ---- PathPointSet ----

void PathPointSet::Grow(size_t key) {
  const size_t grid = static_cast<size_t>(HomeMapBlockComp::LogicMaxCol) * static_cast<size_t>(HomeMapBlockComp::LogicMaxRow);
  const size_t size = std::max(key + 1, grid);
  mSlots.resize(size, 0);
}

void PathPointSet::Remove(int32_t key) noexcept {
  if (!ContainsKey(key)) return;
  mSlots[static_cast<size_t>(key)] = 0;
  --mCount;
}

void PathPointSet::Clear() noexcept {
  for (const int32_t key : mKeys) mSlots[static_cast<size_t>(key)] = 0;
  mKeys.clear();
  mCount = 0;
}

// ---- PathPointHeap ----

bool PathPointHeap::Remove(PathPoint* point) {
  bool found = false;
  for (int32_t i = 0; i < Count();) {
    if (mItems[static_cast<size_t>(i)].point != point) {
      ++i;
      continue;
    }
    found = true;
    // As MinHeap::Remove: the last entry fills the hole, then sifts.
    if (i == Count() - 1) {
      mItems.pop_back();
      continue;
    }
    mItems[static_cast<size_t>(i)] = mItems.back();
    mItems.pop_back();
    if (i > 0 && mItems[static_cast<size_t>(i)].g < mItems[static_cast<size_t>((i - 1) / 2)].g)
      HeapifyUp(i);
    else
      HeapifyDown(i);
    i = 0;  // the sift may have moved an entry of `point` behind us
  }
  return found;
}

// ---- pools ----

PathPoint* TaskHomeMapFindRoute::GetPathPoint() { return RoutePointPool().Take(); }
void TaskHomeMapFindRoute::PutPathPoint(PathPoint* point) {
  if (point == nullptr) return;
  point->Reset();
  RoutePointPool().Give(point);
}
PathPointSet* TaskHomeMapFindRoute::GetSet() { return RouteSetPool().Take(); }
void TaskHomeMapFindRoute::PutSet(PathPointSet* set) {
  if (set == nullptr) return;
  RouteReturnSet(set, RouteReturnScratch());
}
PathPointHeap* TaskHomeMapFindRoute::GetMinHeap() { return RouteHeapPool().Take(); }
void TaskHomeMapFindRoute::PutMinHeap(PathPointHeap* heap) {
  if (heap == nullptr) return;
  heap->Clear();
  RouteHeapPool().Give(heap);
}
std::shared_ptr<TaskHomeMapFindRouteResult> TaskHomeMapFindRoute::GetResult() { return RouteResultPool().Take(); }
void TaskHomeMapFindRoute::PutResult(std::shared_ptr<TaskHomeMapFindRouteResult> result) {
  if (result == nullptr) return;
  result->Reset();
  RouteResultPool().Give(std::move(result));
}
std::shared_ptr<TaskHomeMapFindRoute> TaskHomeMapFindRoute::Get() {
  std::shared_ptr<TaskHomeMapFindRoute> task = RouteTaskPool().Take();
  task->Clear();
  return task;
}
void TaskHomeMapFindRoute::Put(std::shared_ptr<TaskHomeMapFindRoute> task) {
  if (task == nullptr) return;
  task->Clear();
  RouteTaskPool().Give(std::move(task));
}

TaskHomeMapFindRoute::PoolCounts TaskHomeMapFindRoute::IdleCounts() {
  return {RoutePointPool().Count(), RouteSetPool().Count(), RouteHeapPool().Count(), RouteResultPool().Count(),
          RouteTaskPool().Count()};
}

void TaskHomeMapFindRoute::Clear() noexcept {
  id = 0;
  logicBits.reset();
  startLogicIndex = 0;
  finalLogicIndex = 0;
  moveSpeed = 0;
  ignoralBlock = false;
  tempIndex = 0;
  tempMapGridIndex = 0;
  tempG = 0;
  callback = nullptr;
}

// ---- the search ----

namespace {

// One set holds every node the search made, open or closed (the slot's
// mark, PathPointSet::MarkClosed): a neighbour costs one lookup, not one
// in each set.
struct RouteSearchScope {
  RouteNodeSource nodes;
  PathPointSet* known = TaskHomeMapFindRoute::GetSet();
  PathPointHeap* heap = TaskHomeMapFindRoute::GetMinHeap();
  std::vector<PathPoint*>& scratch = RouteReturnScratch();
  ~RouteSearchScope() {
    heap->Clear();
    RouteHeapPool().Give(heap);
    RouteReturnSet(known, scratch, false);
  }
};

}  // namespace

std::shared_ptr<TaskHomeMapFindRouteResult> TaskHomeMapFindRoute::Start() {
  std::shared_ptr<TaskHomeMapFindRouteResult> result = GetResult();
  result->startLogicIndex = startLogicIndex;
  result->finalLogicIndex = finalLogicIndex;
  if (startLogicIndex == finalLogicIndex) {
    result->resultEnum = HomeMapFindRouteResultEnum::Result_Success;
    result->routes.push_back(startLogicIndex);
    return result;
  }
  const int32_t L = HomeMapBlockComp::LogicMaxCol;
  if (startLogicIndex < 0 || startLogicIndex >= L * HomeMapBlockComp::LogicMaxRow) {
    result->resultEnum = HomeMapFindRouteResultEnum::Result_Failed;  // no cell to start from
    return result;
  }
  RouteSearchScope scope;
  // What every step reads, held in hand: the offsets, the final cell and
  // the bits (none when blocking is ignored).
  const int32_t total = L * HomeMapBlockComp::LogicMaxRow;
  const int32_t finalIndex = finalLogicIndex;
  const HomeLogicBits* const bits = ignoralBlock ? nullptr : logicBits.get();
  // Bits for the whole grid are read without their range test (a key is
  // in the grid by then); shorter ones read as blocked past their end.
  const bool bitsCoverGrid = bits == nullptr || bits->TotalCount() >= total;
  scope.known->Reserve(total);
  const std::array<HomeMapBlockComp::Offset, 8> steps = HomeMapBlockComp::OutSideGrids_8;
  const std::array<int32_t, 8> offsets = HomeMapBlockComp::OutSideLogicGrids_8;
  PathPoint* first = scope.nodes.Take();
  first->Index = startLogicIndex;
  first->G = 0;
  first->F = nullptr;
  first->Col = startLogicIndex % L;
  scope.known->Add(startLogicIndex, first);
  scope.heap->Add(first, 0);
  // The final cell's node once it is open; it is never expanded.
  PathPoint* reached = nullptr;
  for (;;) {
    if (scope.heap->Count() > 0) {
      if (PathPoint* last = reached) {
        // One walk down the parent links (final .. start), then reversed.
        for (const PathPoint* p = last; p != nullptr; p = p->F) result->routes.push_back(p->Index);
        std::reverse(result->routes.begin(), result->routes.end());
        result->resultEnum = HomeMapFindRouteResultEnum::Result_Success;
        return result;
      }
    } else {
      result->resultEnum = HomeMapFindRouteResultEnum::Result_Failed;
      return result;
    }
    PathPoint* node = scope.heap->Pop();
    // An older entry of a node re-pushed cheaper finds it expanded.
    if (PathPointSet::IsMarked(scope.known->SlotAt(node->Index))) continue;
    ++result->expandCount;
    scope.known->MarkClosed(node->Index);
    // Neighbour step: with the column in the grid, a key in the grid's
    // range is in a row of it, so no step wraps or leaves the grid.
    const int32_t col = node->Col;
    for (size_t i = 0; i < 8; ++i) {
      const int32_t nc = col + steps[i].first;
      if (nc < 0 || nc >= L) continue;
      const int32_t key = node->Index + offsets[i];
      if (key < 0 || key >= total) continue;
      if (key == finalIndex) {
        PathPoint* last = scope.nodes.Take();
        last->Index = key;
        last->G = 0;
        last->F = node;
        last->Col = nc;
        scope.known->Add(key, last);
        scope.heap->Add(last, 0);
        reached = last;
        break;
      }
      const int32_t g = node->G + ((i & 1) == 0 ? 10 : 14);
      // Either test skips the cell; the blocking bits are the cheaper read.
      if (bits != nullptr && (bitsCoverGrid ? bits->ItemInRange(key) : bits->Item(key))) continue;
      const uintptr_t slot = scope.known->SlotAt(key);
      if (PathPointSet::IsMarked(slot)) continue;  // expanded
      if (PathPoint* known = PathPointSet::Node(slot)) {
        if (g < known->G) {
          known->F = node;
          known->G = g;
          scope.heap->Add(known, g);
        }
        continue;
      }
      PathPoint* next = scope.nodes.Take();
      next->Index = key;
      next->F = node;
      next->G = g;
      next->Col = nc;
      scope.known->Add(key, next);
      scope.heap->Add(next, g);
    }
  }
}
