#pragma once

// TaskHomeMapFindRoute: one home route request, run on the route loop's
// thread as its mission. The search is uniform cost (no estimate of the
// remaining distance) over the eight neighbours of a logic cell, 10 a
// straight and 14 a diagonal step. The final cell is taken as a step
// whether blocked or not; no step leaves the grid or crosses a row end,
// also when blocking is ignored.
//
// Pools: nodes, node sets, heaps, results and tasks come from static
// locked pools and go back to them, so steady use allocates nothing but the
// route copy handed to the requester. A search owns its nodes, sets and
// heap until it returns them; a task and its result belong to the route
// loop from queueing until the hand-back returns them.
//
// Threading: the pools may be used from any thread. Start reads the
// component's logic bits (atomic words) and the grid's statics.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "home/home_logic_bits.h"
#include "map_data/ports/i_home_route_host.h"


enum class HomeMapFindRouteResultEnum : int32_t {
  Result_None = 0,
  Result_Success = 1,
  Result_Failed = 2,
};

// A search node: its cell, its cost from the start and the node it was
// reached from. Nodes order by G alone.
class PathPoint {
 public:
  int32_t Index = -1;
  int32_t G = 0;
  PathPoint* F = nullptr;
  // The cell's logic column, so a step needs no division (set by the
  // search; it fills what was padding).
  int32_t Col = 0;

  int32_t CompareTo(const PathPoint& other) const noexcept { return G < other.G ? -1 : G > other.G ? 1 : 0; }
  void Reset() noexcept {
    Index = -1;
    G = 0;
    F = nullptr;
    Col = 0;
  }
};

// A node set keyed by logic cell ("map int -> PathPoint"): dense slots over
// the grid plus the list of keys in use, so clearing costs what was used.
// A slot can carry a mark beside its node (MarkClosed, the pointer's low
// bit: nodes are aligned), so the search tells an expanded cell without
// reading its node.
class PathPointSet {
 public:
  bool ContainsKey(int32_t key) const noexcept {
    return key >= 0 && key < static_cast<int32_t>(mSlots.size()) && mSlots[static_cast<size_t>(key)] != 0;
  }
  PathPoint* Get(int32_t key) const noexcept {
    return key >= 0 && key < static_cast<int32_t>(mSlots.size()) ? Node(mSlots[static_cast<size_t>(key)]) : nullptr;
  }
  // The slot with its mark (Node and IsMarked read it).
  // REQUIRES: 0 <= key < the size Reserve made sure of.
  uintptr_t SlotAt(int32_t key) const noexcept { return mSlots[static_cast<size_t>(key)]; }
  static PathPoint* Node(uintptr_t slot) noexcept { return reinterpret_cast<PathPoint*>(slot & ~kMark); }
  static bool IsMarked(uintptr_t slot) noexcept { return (slot & kMark) != 0; }
  // REQUIRES: the key holds a node.
  void MarkClosed(int32_t key) noexcept { mSlots[static_cast<size_t>(key)] |= kMark; }
  // Slots for keys 0 .. count - 1 at least.
  void Reserve(int32_t count) {
    if (count > 0 && static_cast<size_t>(count) > mSlots.size()) Grow(static_cast<size_t>(count) - 1);
  }
  // REQUIRES: 0 <= key.
  void Add(int32_t key, PathPoint* point) {
    const auto k = static_cast<size_t>(key);
    if (k >= mSlots.size()) Grow(k);
    if (mSlots[k] == 0) {
      ++mCount;
      mKeys.push_back(key);  // a key added again after a removal is listed twice; ClearEach skips the empty slot
    }
    mSlots[k] = reinterpret_cast<uintptr_t>(point);
  }
  // Forgets the key (the node stays with its owner); nothing when not held.
  void Remove(int32_t key) noexcept;
  int32_t Count() const noexcept { return mCount; }
  // Every held node, in no fixed order.
  template <class Fn>
  void ForEach(Fn&& fn) const {
    for (const int32_t key : mKeys)
      if (PathPoint* p = Node(mSlots[static_cast<size_t>(key)])) fn(*p);
  }
  void Clear() noexcept;
  // Sizes the slots to the grid (and past `key`).
  void Grow(size_t key);
  // Clear, handing each held node to `give` on the way (one pass).
  template <class Fn>
  void ClearEach(Fn&& give) {
    for (const int32_t key : mKeys) {
      const auto k = static_cast<size_t>(key);
      if (PathPoint* p = Node(mSlots[k])) give(*p);
      mSlots[k] = 0;
    }
    mKeys.clear();
    mCount = 0;
  }

 private:
  static constexpr uintptr_t kMark = 1;
  std::vector<uintptr_t> mSlots;  // a node's address, or 0; with its mark
  std::vector<int32_t> mKeys;     // keys added since the last Clear
  int32_t mCount = 0;
};

// The binary min-heap of the search, by G, with the shared MinHeap's sift
// and tie rules (sift-up stops at a parent not greater; sift-down moves only
// to a strictly smaller child, the left winning ties). Each entry keeps the
// G it was pushed with, so comparisons stay in the array. A node whose cost
// drops is pushed again rather than moved; its older entry pops later,
// after the node was closed, and the search passes over it.
class PathPointHeap {
 public:
  struct Item {
    int32_t g;
    PathPoint* point;
  };
  int32_t Count() const noexcept { return static_cast<int32_t>(mItems.size()); }
  void Add(PathPoint* point) { Add(point, point->G); }
  // As Add, with the node's G given (a node just filled need not be read back).
  // Kept inline: the search adds a node for nearly every cell it opens.
  [[gnu::always_inline]] void Add(PathPoint* point, int32_t g) {
    // Sifted up from the end without reading the new entry back.
    size_t i = mItems.size();
    mItems.emplace_back();
    while (i > 0) {
      const size_t p = (i - 1) / 2;
      if (!(g < mItems[p].g)) break;  // equal to the parent stays below it
      mItems[i] = mItems[p];
      i = p;
    }
    mItems[i] = {g, point};
  }
  // The least-G entry's node, or null when empty.
  [[gnu::always_inline]] PathPoint* Pop() {
    if (mItems.empty()) return nullptr;
    PathPoint* top = mItems[0].point;
    if (mItems.size() > 1) mItems[0] = mItems.back();
    mItems.pop_back();
    if (!mItems.empty()) HeapifyDown(0);
    return top;
  }
  // Takes out every entry of `point`; whether there was one.
  bool Remove(PathPoint* point);
  void Clear() noexcept { mItems.clear(); }
  const std::vector<Item>& Items() const noexcept { return mItems; }

 private:
  void HeapifyUp(int32_t i) noexcept {
    const Item item = mItems[static_cast<size_t>(i)];
    while (i > 0) {
      const int32_t p = (i - 1) / 2;
      if (!(item.g < mItems[static_cast<size_t>(p)].g)) break;  // equal to the parent stays below it
      mItems[static_cast<size_t>(i)] = mItems[static_cast<size_t>(p)];
      i = p;
    }
    mItems[static_cast<size_t>(i)] = item;
  }
  void HeapifyDown(int32_t i) noexcept {
    const int32_t n = Count();
    const Item item = mItems[static_cast<size_t>(i)];
    for (;;) {
      const int32_t l = 2 * i + 1;
      if (l >= n) break;
      // The lesser child; the right one only when strictly less.
      int32_t s = l;
      if (l + 1 < n && mItems[static_cast<size_t>(l + 1)].g < mItems[static_cast<size_t>(l)].g) s = l + 1;
      if (!(mItems[static_cast<size_t>(s)].g < item.g)) break;
      mItems[static_cast<size_t>(i)] = mItems[static_cast<size_t>(s)];
      i = s;
    }
    mItems[static_cast<size_t>(i)] = item;
  }
  std::vector<Item> mItems;
};

class TaskHomeMapFindRouteResult : public IHomeRouteMissionResult {
 public:
  HomeMapFindRouteResultEnum resultEnum = HomeMapFindRouteResultEnum::Result_None;
  std::vector<int32_t> routes;  // start .. final, both included
  int32_t startLogicIndex = -1;
  int32_t finalLogicIndex = -1;
  int32_t expandCount = 0;  // cells the search expanded

  void Reset() noexcept {
    expandCount = 0;
    resultEnum = HomeMapFindRouteResultEnum::Result_None;
    routes.clear();
    startLogicIndex = -1;
    finalLogicIndex = -1;
  }
};

class TaskHomeMapFindRoute : public IHomeRouteMission {
 public:
  using Callback = std::function<void(CommonLang::Ref<CommonLang::List<int32_t>> route, int32_t moveSpeed)>;

  int64_t id = 0;
  std::shared_ptr<const HomeLogicBits> logicBits;  // the home's logic bits, as the search reads them
  int32_t startLogicIndex = 0;
  int32_t finalLogicIndex = 0;
  int32_t moveSpeed = 0;
  bool ignoralBlock = false;
  int32_t tempIndex = 0;
  int32_t tempMapGridIndex = 0;
  int32_t tempG = 0;
  Callback callback;

  // A pooled task (or a new one), every field cleared.
  static std::shared_ptr<TaskHomeMapFindRoute> Get();
  // Clears every field and pools the task; nothing for null.
  static void Put(std::shared_ptr<TaskHomeMapFindRoute> task);

  // Runs the search; the result carries the task's start and final cells.
  std::shared_ptr<TaskHomeMapFindRouteResult> Start();
  std::shared_ptr<IHomeRouteMissionResult> FindRoute() override { return Start(); }

  // ---- pools (any thread) ----
  static PathPoint* GetPathPoint();
  static void PutPathPoint(PathPoint* point);
  static PathPointSet* GetSet();
  // Gives every node of the set back, clears the set and pools it.
  static void PutSet(PathPointSet* set);
  static PathPointHeap* GetMinHeap();
  static void PutMinHeap(PathPointHeap* heap);
  static std::shared_ptr<TaskHomeMapFindRouteResult> GetResult();
  static void PutResult(std::shared_ptr<TaskHomeMapFindRouteResult> result);

  // Idle objects in each pool.
  struct PoolCounts {
    int32_t points = 0, sets = 0, heaps = 0, results = 0, tasks = 0;
    friend bool operator==(const PoolCounts&, const PoolCounts&) = default;
  };
  static PoolCounts IdleCounts();

 private:
  void Clear() noexcept;
};
