#pragma once

// StageCellSearch: the working state of one stage cell search (nodes,
// open and closed cells, the open heap), kept by its search and reused
// run after run, so a warm search allocates nothing.
//
// Open and closed cells are flat arrays by cell, stamped per run, so a
// run starts in constant time. The heap keeps the exact moves of
// CommonLang::MinHeap (sift-up stops at a parent that is not greater,
// sift-down takes a strictly smaller child, the left one on ties, removal
// fills the hole with the last item), which decide among equal-cost
// routes; it only also knows where each node sits, so removing one is not
// a scan.
//
// Threading: one search, one thread at a time.

#include <cstdint>
#include <deque>
#include <vector>

#include "map_data/map_basic_data.h"
#include "map_data/stage_map_point.h"

class StageCellSearch {
 public:
  // Starts a run over a grid of `cells` cells: nothing open or closed.
  void Begin(int32_t cells);
  // Forgets the run (the storage is kept).
  void Clear() noexcept;

  bool IsOpen(int32_t cell) const noexcept {
    const Slot& s = mSlots[static_cast<size_t>(cell)];
    return s.stamp == mStamp && s.heapPos >= 0;
  }
  bool IsClosed(int32_t cell) const noexcept {
    const Slot& s = mSlots[static_cast<size_t>(cell)];
    return s.stamp == mStamp && s.heapPos < 0;
  }
  // The open node of `cell`. REQUIRES: IsOpen(cell).
  StageMapPoint* OpenNode(int32_t cell) const noexcept { return mSlotNodes[static_cast<size_t>(cell)]; }
  int32_t HeapCount() const noexcept { return static_cast<int32_t>(mHeap.size()); }

  // Makes a node, opens its cell and adds it to the heap.
  // REQUIRES: 0 <= index < the run's cells.
  StageMapPoint* AddOpen(int32_t index, int32_t g, int32_t d, StageMapPoint* father);
  // Takes the cheapest open node out of the heap and closes its cell; null
  // when the heap is empty.
  StageMapPoint* PopAndClose();
  // Gives an open node a cheaper way in: father and G, then out of the
  // heap and in again.
  void Relax(StageMapPoint* node, StageMapPoint* father, int32_t g);

  // Replaces `out` by the cells from the start to `last`, through the
  // fathers, in order.
  static void CollectRoute(const StageMapPoint* last, std::vector<int32_t>& out);

  // The six-neighbour step of node p: table order of p's column parity, a
  // neighbour off the map (or across its left or right edge) is no
  // neighbour; the final cell is opened at cost 0 and ends the step;
  // closed cells and cells `usable` refuses are skipped; 10 straight on,
  // 15 on a turn.
  template <class Usable>
  void CheckMapPoint6(const MapBasicData& basic, StageMapPoint* p, int32_t finalIndex, const Usable& usable);

  // MapBasicData::OffsetStep for a cell in the map whose column `col` is
  // known: a table entry moves `dCol` columns and whole rows, so the step
  // is sound iff the column lands in the map. Saves two divisions a step.
  static int32_t Step(const MapBasicData& basic, int32_t point, int32_t col, int32_t offset, int32_t dCol) noexcept {
    const int32_t toCol = col + dCol;
    const int32_t n = point + offset;
    return toCol >= 0 && toCol < basic.MaxCols() && n >= 0 && n < basic.TotalCells() ? n : -1;
  }

 private:
  // The marks every step reads, kept apart from the node pointers so more
  // of them stay in cache.
  struct Slot {
    uint32_t stamp = 0;
    int32_t heapPos = -1;  // -1 once closed
  };
  // The node's G and cell ride along, so sifting reads no node.
  struct HeapEntry {
    int32_t g;
    int32_t index;
    StageMapPoint* node;
  };

  bool Less(size_t a, size_t b) const noexcept { return mHeap[a].g < mHeap[b].g; }
  void Place(size_t pos, HeapEntry entry) noexcept {
    mHeap[pos] = entry;
    mSlots[static_cast<size_t>(entry.index)].heapPos = static_cast<int32_t>(pos);
  }
  void Swap(size_t a, size_t b) noexcept {
    const HeapEntry ea = mHeap[a];
    Place(a, mHeap[b]);
    Place(b, ea);
  }
  void HeapAdd(StageMapPoint* node);
  void HeapRemoveAt(size_t pos);
  void HeapifyUp(size_t i) noexcept;
  void HeapifyDown(size_t i) noexcept;

  std::vector<Slot> mSlots;
  std::vector<StageMapPoint*> mSlotNodes;
  uint32_t mStamp = 0;
  std::vector<HeapEntry> mHeap;
  std::deque<StageMapPoint> mNodes;  // stable addresses; reused from the front
  size_t mUsed = 0;
};

template <class Usable>
void StageCellSearch::CheckMapPoint6(const MapBasicData& basic, StageMapPoint* p, int32_t finalIndex,
                                     const Usable& usable) {
  const int32_t col = basic.Col(p->index);
  const bool odd = col % 2 == 1;
  const std::array<int32_t, 6>& offsets = odd ? basic.OutsideGridIndex_6_Odd : basic.OutsideGridIndex_6_Even;
  const std::array<int32_t, 12>& cols = MapBasicData::OutsideGridCol_12(!odd);
  for (int32_t i = 0; i < 6; ++i) {
    const int32_t n = Step(basic, p->index, col, offsets[static_cast<size_t>(i)], cols[static_cast<size_t>(i)]);
    if (n < 0) continue;
    if (n == finalIndex) {
      AddOpen(finalIndex, 0, 0, p);
      return;
    }
    if (!usable(n) || IsClosed(n)) continue;
    const int32_t g = p->G + (i == p->D ? 10 : 15);
    if (IsOpen(n)) {
      StageMapPoint* node = OpenNode(n);
      if (g < node->G) Relax(node, p, g);
    } else {
      AddOpen(n, g, i, p);
    }
  }
}
