#pragma once

// The search state of the battle map route searches (battle_map_route.cpp)
// and how a search borrows it.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/containers/hash_map.h"

namespace HalvoMapBattle {

// The state of one search: pooled nodes, the open node of each cell, the
// closed cells and the heap of open nodes, each node knowing its slot.
// Cells below `flatCells` are looked up in flat arrays, other cells (and
// all cells of grids too large for the arrays) in a map. Begin and End
// bracket each search; End leaves the arrays as Begin found them, so a
// state is reused by the next search and a search costs what it touches,
// not the grid. Not thread-safe: one search at a time.
class RouteSearchState {
 public:
  static constexpr int32_t kNone = -1;
  static constexpr int32_t kClosed = -2;

  struct Node {
    int32_t cell;
    int32_t cost;  // from the start; an open cell keeps the cost it was first opened with
    int32_t father;
    int32_t slot;  // in the heap, kNone once popped
  };

  // Sizes the flat arrays for a grid of `flatCells` cells (0 for none).
  void Begin(int32_t flatCells) {
    mFlat = flatCells;
    if (mOpen.size() < static_cast<size_t>(flatCells)) {
      mOpen.resize(static_cast<size_t>(flatCells), kNone);
      mClosed.resize((static_cast<size_t>(flatCells) + 63) / 64, 0);
    }
  }

  // Leaves every touched cell as it was.
  void End() {
    for (const Node& n : mNodes) {
      if (InFlat(n.cell)) {
        mOpen[static_cast<size_t>(n.cell)] = kNone;
        mClosed[static_cast<size_t>(n.cell) / 64] = 0;
      }
    }
    mFar.Clear();
    mNodes.clear();
    mHeap.clear();
  }

  const Node& NodeAt(int32_t k) const { return mNodes[static_cast<size_t>(k)]; }
  bool Empty() const { return mHeap.empty(); }

  // The open node of `cell`, kClosed or kNone.
  int32_t Lookup(int32_t cell) const {
    if (InFlat(cell)) {
      const auto c = static_cast<uint32_t>(cell);
      if ((mClosed[c / 64] >> (c % 64) & 1) != 0) return kClosed;
      return mOpen[c];
    }
    const int32_t* k = mFar.Find(cell);
    if (k == nullptr) return kNone;
    return NodeAt(*k).slot != kNone ? *k : kClosed;
  }

  // Opens `cell` and puts it into the heap.
  void Open(int32_t cell, int32_t cost, int32_t father) {
    const auto k = static_cast<int32_t>(mNodes.size());
    mNodes.push_back({cell, cost, father, kNone});
    if (InFlat(cell)) {
      mOpen[static_cast<size_t>(cell)] = k;
    } else {
      mFar.Put(cell, k);
    }
    Add(k);
  }

  // A node outside the heap and the cell index (the final's).
  int32_t Keep(int32_t cell, int32_t father) {
    mNodes.push_back({cell, 0, father, kNone});
    return static_cast<int32_t>(mNodes.size()) - 1;
  }

  // Takes the cheapest node out of the heap and closes its cell.
  int32_t PopAndClose() {
    const int32_t k = mHeap[0].node;
    if (mHeap.size() > 1) Put(0, mHeap.back());
    mHeap.pop_back();
    if (!mHeap.empty()) Down(0);
    Node& n = mNodes[static_cast<size_t>(k)];
    n.slot = kNone;
    if (InFlat(n.cell)) {
      mOpen[static_cast<size_t>(n.cell)] = kNone;
      mClosed[static_cast<size_t>(n.cell) / 64] |= uint64_t{1} << (static_cast<uint32_t>(n.cell) % 64);
    }
    return k;
  }

  // Takes node `k` out of the heap and puts it back, at the end and
  // sifted up, as the heap's remove and add do.
  void RemoveAndAdd(int32_t k) {
    const int32_t i = NodeAt(k).slot;
    const auto n = static_cast<int32_t>(mHeap.size());
    const Entry entry = mHeap[static_cast<size_t>(i)];
    if (i != n - 1) {
      Put(i, mHeap.back());
      mHeap.pop_back();
      if (i > 0 && Less(i, (i - 1) / 2)) {
        Up(i);
      } else {
        Down(i);
      }
      mHeap.push_back(entry);
      Put(n - 1, entry);
      Up(n - 1);
    }
    // Else the node goes back to the slot it left, where its parent is
    // not greater: nothing moves.
  }

 private:
  struct Entry {
    int32_t cost;
    int32_t node;
  };

  bool InFlat(int32_t cell) const { return static_cast<uint32_t>(cell) < static_cast<uint32_t>(mFlat); }

  // The sift rules of the heap the searches were written with: sift-up
  // stops at a parent that is not greater; sift-down moves only to a
  // strictly smaller child, the left one winning ties.
  bool Less(int32_t a, int32_t b) const {
    return mHeap[static_cast<size_t>(a)].cost < mHeap[static_cast<size_t>(b)].cost;
  }
  void Put(int32_t slot, Entry e) {
    mHeap[static_cast<size_t>(slot)] = e;
    mNodes[static_cast<size_t>(e.node)].slot = slot;
  }
  void Add(int32_t k) {
    const auto slot = static_cast<int32_t>(mHeap.size());
    mHeap.push_back({NodeAt(k).cost, k});
    mNodes[static_cast<size_t>(k)].slot = slot;
    Up(slot);
  }
  void Up(int32_t i) {
    const Entry e = mHeap[static_cast<size_t>(i)];
    while (i > 0) {
      const int32_t p = (i - 1) / 2;
      if (!(e.cost < mHeap[static_cast<size_t>(p)].cost)) break;
      Put(i, mHeap[static_cast<size_t>(p)]);
      i = p;
    }
    Put(i, e);
  }
  void Down(int32_t i) {
    const auto n = static_cast<int32_t>(mHeap.size());
    const Entry e = mHeap[static_cast<size_t>(i)];
    for (;;) {
      const int32_t l = 2 * i + 1;
      const int32_t r = l + 1;
      int32_t s = i;
      int32_t best = e.cost;
      if (l < n && mHeap[static_cast<size_t>(l)].cost < best) s = l, best = mHeap[static_cast<size_t>(l)].cost;
      if (r < n && mHeap[static_cast<size_t>(r)].cost < best) s = r;
      if (s == i) break;
      Put(i, mHeap[static_cast<size_t>(s)]);
      i = s;
    }
    Put(i, e);
  }

  int32_t mFlat = 0;
  std::vector<int32_t> mOpen;     // by flat cell: its open node or kNone
  std::vector<uint64_t> mClosed;  // by flat cell: one bit
  CommonLang::HashMap<int32_t, int32_t> mFar;  // other cells: their node
  std::vector<Node> mNodes;
  std::vector<Entry> mHeap;
};

// Lends the calling thread's search state for one search, sized for a grid
// of `flatCells` cells; a nested borrow (no search makes one today) gets a
// state of its own. Grids past 2^21 cells (8 MiB of index) search through
// the map alone.
class BorrowedRouteState {
 public:
  explicit BorrowedRouteState(int64_t flatCells);
  ~BorrowedRouteState();
  BorrowedRouteState(const BorrowedRouteState&) = delete;
  BorrowedRouteState& operator=(const BorrowedRouteState&) = delete;

  RouteSearchState& operator*() const { return *mState; }

 private:
  RouteSearchState* mState = nullptr;
  bool* mBusy = nullptr;
  std::unique_ptr<RouteSearchState> mOwn;
};

}  // namespace HalvoMapBattle
