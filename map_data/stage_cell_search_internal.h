#pragma once

// StageCellSearch: the working state of one stage cell search (nodes,
// open and closed cells, the open heap), kept by its search and reused
// run after run, so a warm search allocates nothing.
//
// Open and closed cells are one byte a cell, tagged per run, so a run
// starts in constant time and the marks of a whole 256 x 256 grid stay in
// the second-level cache. The heap (CellNodeHeap) keeps the exact
// moves of CommonLang::MinHeap and knows where each node sits.
//
// Threading: one search, one thread at a time.

#include <cstdint>
#include <memory>
#include <vector>

#include "map_data/map_basic_data.h"
#include "map_data/stage_map_point.h"

// A min-heap of search nodes by G whose entries carry the node's G and
// cell, so sifting reads no node. Its moves are exactly those of
// CommonLang::MinHeap (sift-up stops at a parent that is not greater,
// sift-down takes a strictly smaller child, the left one on ties, removal
// fills the hole with the last entry), which decide among equal-cost
// routes. `SetPos(cell, pos)` hears every entry's new position, so a node
// can be removed without a scan.
template <class Node, class SetPos>
class CellNodeHeap {
 public:
  struct Entry {
    int32_t g;
    int32_t index;
    Node* node;
  };

  explicit CellNodeHeap(SetPos setPos) : mSetPos(setPos) {}

  int32_t Count() const noexcept { return static_cast<int32_t>(mHeap.size()); }
  bool Empty() const noexcept { return mHeap.empty(); }
  const std::vector<Entry>& Entries() const noexcept { return mHeap; }
  const Entry& Top() const noexcept { return mHeap[0]; }
  void Clear() noexcept { mHeap.clear(); }

  void Add(int32_t g, int32_t index, Node* node) {
    mHeap.push_back({g, index, node});
    HeapifyUp(mHeap.size() - 1, {g, index, node});
  }

  void RemoveAt(size_t pos) noexcept {
    const size_t last = mHeap.size() - 1;
    const Entry e = mHeap[last];
    mHeap.pop_back();
    if (pos == last) return;
    if (pos > 0 && e.g < mHeap[(pos - 1) / 2].g) {
      HeapifyUp(pos, e);
    } else {
      HeapifyDown(pos, e);
    }
  }

  // RemoveAt(pos), then Add with the new G.
  void Readd(size_t pos, int32_t g) {
    Entry e = mHeap[pos];
    e.g = g;
    RemoveAt(pos);
    mHeap.push_back(e);
    HeapifyUp(mHeap.size() - 1, e);
  }

 private:
  void Place(size_t pos, const Entry& entry) noexcept {
    mHeap[pos] = entry;
    mSetPos(entry.index, static_cast<int32_t>(pos));
  }
  // Both sifts carry the moving entry `e` in hand and fill the hole at `i`
  // with it at the end; swapping through memory would reread each write.
  void HeapifyUp(size_t i, const Entry e) noexcept {
    while (i > 0) {
      const size_t p = (i - 1) / 2;
      if (!(e.g < mHeap[p].g)) break;  // an equal parent stays above
      Place(i, mHeap[p]);
      i = p;
    }
    Place(i, e);
  }
  void HeapifyDown(size_t i, const Entry e) noexcept {
    const size_t n = mHeap.size();
    for (;;) {
      const size_t l = 2 * i + 1;
      if (l >= n) break;
      const size_t r = l + 1;
      size_t s = i;
      int32_t sg = e.g;
      if (mHeap[l].g < sg) {
        s = l;
        sg = mHeap[l].g;
      }
      if (r < n && mHeap[r].g < sg) s = r;
      if (s == i) break;
      Place(i, mHeap[s]);
      i = s;
    }
    Place(i, e);
  }

  std::vector<Entry> mHeap;
  [[no_unique_address]] SetPos mSetPos;
};

class StageCellSearch {
 public:
  StageCellSearch() = default;
  // The heap writes into this search's own slots.
  StageCellSearch(const StageCellSearch&) = delete;
  StageCellSearch& operator=(const StageCellSearch&) = delete;

  // Starts a run over a grid of `cells` cells: nothing open or closed.
  void Begin(int32_t cells);
  // Forgets the run (the storage is kept).
  void Clear() noexcept;

  bool IsOpen(int32_t cell) const noexcept { return mMarks[static_cast<size_t>(cell)] == OpenMark(); }
  bool IsClosed(int32_t cell) const noexcept { return mMarks[static_cast<size_t>(cell)] == ClosedMark(); }
  // The marks with this run's tags in hand, for a loop that calls out
  // between its reads (each call would make every read load the tag
  // again). Valid for the run: the marks never move during one.
  struct MarkView {
    const uint8_t* marks;
    uint8_t open;
    uint8_t closed;
    bool IsOpen(int32_t cell) const noexcept { return marks[static_cast<size_t>(cell)] == open; }
    bool IsClosed(int32_t cell) const noexcept { return marks[static_cast<size_t>(cell)] == closed; }
  };
  MarkView Marks() const noexcept { return {mMarks.data(), OpenMark(), ClosedMark()}; }
  // The open node of `cell`. REQUIRES: IsOpen(cell).
  StageMapPoint* OpenNode(int32_t cell) const noexcept { return mSlotNodes[static_cast<size_t>(cell)]; }
  int32_t HeapCount() const noexcept { return mHeap.Count(); }

  // Makes a node, opens its cell and adds it to the heap.
  // REQUIRES: 0 <= index < the run's cells; `col` is index's column.
  StageMapPoint* AddOpen(int32_t index, int32_t col, int32_t g, int32_t d, StageMapPoint* father);
  // Takes the cheapest open node out of the heap and closes its cell; null
  // when the heap is empty.
  StageMapPoint* PopAndClose();
  // Gives an open node a cheaper way in: father and G, then out of the
  // heap and in again.
  void Relax(StageMapPoint* node, StageMapPoint* father, int32_t g);

  // How Expand stopped.
  enum class ExpandEnd { Found, Exhausted, Paused };
  // Opens `start` (when it is in the map) for a new run of Expand.
  void Start(const MapBasicData& basic, int32_t start);
  // Expands the cheapest node, one after another, with CheckMapPoint6:
  // Found once the final cell is open (its route is then in `route`),
  // Exhausted when nothing is left to expand (or the final cell is off
  // the map), Paused when `count`, which counts the expansions, reaches a
  // multiple of `pauseEvery` (0 never pauses); a later call goes on.
  // One loop for the frame-stepped search and the worker legs, kept out of
  // the routine so its state lives in registers.
  template <class Usable>
  ExpandEnd Expand(const MapBasicData& basic, int32_t finalIndex, const Usable& usable, int32_t pauseEvery,
                   int32_t& count, std::vector<int32_t>& route);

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
    return Step(basic.MaxCols(), basic.TotalCells(), point, col, offset, dCol);
  }
  // Step with the grid's columns and cells in hand: a loop that calls the
  // host between steps would reread them from the grid each time.
  static int32_t Step(int32_t maxCols, int32_t cells, int32_t point, int32_t col, int32_t offset,
                      int32_t dCol) noexcept {
    const int32_t toCol = col + dCol;
    const int32_t n = point + offset;
    return toCol >= 0 && toCol < maxCols && n >= 0 && n < cells ? n : -1;
  }

 private:
  // A cell's mark is 2 * tag while open and 2 * tag + 1 once closed, the
  // tag (1 to 127) new each run; anything else is untouched this run.
  uint8_t OpenMark() const noexcept { return static_cast<uint8_t>(mTag * 2); }
  uint8_t ClosedMark() const noexcept { return static_cast<uint8_t>(mTag * 2 + 1); }
  void NextTag() noexcept;
  // Out of line: a run needs a new block once a thousand nodes.
  void AddNodeBlock();

  struct SlotHeapPos {
    std::vector<int32_t>* positions;
    void operator()(int32_t cell, int32_t pos) const noexcept { (*positions)[static_cast<size_t>(cell)] = pos; }
  };

  // The marks every step reads, apart from what only a relaxation needs.
  std::vector<uint8_t> mMarks;
  std::vector<int32_t> mHeapPos;
  std::vector<StageMapPoint*> mSlotNodes;
  uint32_t mTag = 0;
  CellNodeHeap<StageMapPoint, SlotHeapPos> mHeap{SlotHeapPos{&mHeapPos}};
  // Nodes in fixed blocks: stable addresses, reused from the front, and
  // the next one found by a shift and a mask.
  static constexpr size_t kNodeBlockBits = 10;
  static constexpr size_t kNodeBlock = size_t{1} << kNodeBlockBits;
  std::vector<std::unique_ptr<StageMapPoint[]>> mNodeBlocks;
  size_t mUsed = 0;
};

inline StageMapPoint* StageCellSearch::AddOpen(int32_t index, int32_t col, int32_t g, int32_t d,
                                               StageMapPoint* father) {
  const size_t block = mUsed >> kNodeBlockBits;
  if (block == mNodeBlocks.size()) AddNodeBlock();
  StageMapPoint* node = &mNodeBlocks[block][mUsed & (kNodeBlock - 1)];
  ++mUsed;
  node->index = index;
  node->G = g;
  node->D = d;
  node->col = col;
  node->father = father;
  mMarks[static_cast<size_t>(index)] = OpenMark();
  mSlotNodes[static_cast<size_t>(index)] = node;
  mHeap.Add(g, index, node);
  return node;
}

inline StageMapPoint* StageCellSearch::PopAndClose() {
  if (mHeap.Empty()) return nullptr;
  // The entry's own cell: reading the node's would wait on the node.
  const auto& top = mHeap.Top();
  StageMapPoint* node = top.node;
  mMarks[static_cast<size_t>(top.index)] = ClosedMark();
  mHeap.RemoveAt(0);
  return node;
}

template <class Usable>
void StageCellSearch::CheckMapPoint6(const MapBasicData& basic, StageMapPoint* p, int32_t finalIndex,
                                     const Usable& usable) {
  const int32_t col = p->col;
  const bool odd = col % 2 == 1;
  const std::array<int32_t, 6>& offsets = odd ? basic.OutsideGridIndex_6_Odd : basic.OutsideGridIndex_6_Even;
  const std::array<int32_t, 12>& cols = MapBasicData::OutsideGridCol_12(!odd);
  const int32_t maxCols = basic.MaxCols();
  const int32_t cells = basic.TotalCells();
  const MarkView marks = Marks();
  for (int32_t i = 0; i < 6; ++i) {
    const auto k = static_cast<size_t>(i);
    const int32_t n = Step(maxCols, cells, p->index, col, offsets[k], cols[k]);
    if (n < 0) continue;
    if (n == finalIndex) {
      AddOpen(finalIndex, col + cols[k], 0, 0, p);
      return;
    }
    // The marks first: the host is asked only about a step that would
    // open or improve a node, and a refused step is skipped either way.
    if (marks.IsClosed(n)) continue;
    const int32_t g = p->G + (i == p->D ? 10 : 15);
    if (marks.IsOpen(n)) {
      StageMapPoint* node = OpenNode(n);
      if (g < node->G && usable(n)) Relax(node, p, g);
    } else if (usable(n)) {
      AddOpen(n, col + cols[k], g, i, p);
    }
  }
}

template <class Usable>
StageCellSearch::ExpandEnd StageCellSearch::Expand(const MapBasicData& basic, int32_t finalIndex,
                                                   const Usable& usable, int32_t pauseEvery, int32_t& count,
                                                   std::vector<int32_t>& route) {
  const bool finalInMap = basic.IsInMap(finalIndex);
  for (;;) {
    if (finalInMap && IsOpen(finalIndex) && HeapCount() > 0) {
      CollectRoute(OpenNode(finalIndex), route);
      return ExpandEnd::Found;
    }
    StageMapPoint* p = PopAndClose();
    if (p == nullptr) return ExpandEnd::Exhausted;
    CheckMapPoint6(basic, p, finalIndex, usable);
    ++count;
    if (pauseEvery > 0 && count % pauseEvery == 0) return ExpandEnd::Paused;
  }
}
