#pragma once

// The yardstick of the map route benchmark: the A* a textbook gives. A
// binary heap of (f, cell) entries (std::push_heap / std::pop_heap),
// stale entries skipped when popped, a cheaper way re-scored by a new
// entry, the goal done when it is popped. The caller gives the heuristic
// and the neighbour step, so each search is measured against the same
// neighbours and step costs; a step cost may depend on the direction the
// cell was reached by (the stage cell search's turns).
//
// The per-cell arrays and the heap are kept between runs and a run starts
// by a new stamp, as the searches measured do, so the time per expanded
// cell holds no clearing of the whole grid.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace bench {

class MapRouteAStar {
 public:
  struct Result {
    bool found = false;
    int32_t expansions = 0;
    int32_t cost = 0;    // of the route found
    int32_t length = 0;  // cells on it, start and goal included
  };

  // `heuristic(cell)` is admissible for the step costs; `neighbours(cell,
  // dir, relax)` calls relax(next, stepCost, nextDir) for every usable
  // step of `cell`, reached by `dir` (0 at the start).
  template <class Heuristic, class Neighbours>
  Result Run(int32_t cells, int32_t start, int32_t goal, const Heuristic& heuristic, const Neighbours& neighbours) {
    Begin(cells);
    Result r;
    Touch(start, 0, -1, 0);
    Push(heuristic(start), start);
    while (!mHeap.empty()) {
      std::pop_heap(mHeap.begin(), mHeap.end(), Later);
      const Entry top = mHeap.back();
      mHeap.pop_back();
      Cell& c = mCells[static_cast<size_t>(top.cell)];
      if (c.closed) continue;  // a stale entry of a re-scored cell
      c.closed = true;
      ++r.expansions;
      if (top.cell == goal) {
        r.found = true;
        r.cost = c.g;
        for (int32_t p = goal; p >= 0; p = mCells[static_cast<size_t>(p)].parent) ++r.length;
        return r;
      }
      const int32_t g = c.g;
      const int32_t from = top.cell;
      neighbours(from, c.dir, [&](int32_t next, int32_t step, int32_t dir) {
        Cell& n = mCells[static_cast<size_t>(next)];
        const int32_t ng = g + step;
        if (n.stamp == mStamp) {
          if (n.closed || ng >= n.g) return;
        }
        Touch(next, ng, from, dir);
        Push(ng + heuristic(next), next);
      });
    }
    return r;
  }

 private:
  struct Cell {
    uint32_t stamp = 0;
    bool closed = false;
    int32_t g = 0;
    int32_t parent = -1;
    int32_t dir = 0;
  };
  struct Entry {
    int32_t f;
    int32_t cell;
  };
  static bool Later(const Entry& a, const Entry& b) { return a.f > b.f; }

  void Begin(int32_t cells) {
    if (mCells.size() < static_cast<size_t>(cells)) mCells.resize(static_cast<size_t>(cells));
    if (++mStamp == 0) {
      for (Cell& c : mCells) c.stamp = 0;
      mStamp = 1;
    }
    mHeap.clear();
  }
  void Touch(int32_t cell, int32_t g, int32_t parent, int32_t dir) {
    Cell& c = mCells[static_cast<size_t>(cell)];
    c.stamp = mStamp;
    c.closed = false;
    c.g = g;
    c.parent = parent;
    c.dir = dir;
  }
  void Push(int32_t f, int32_t cell) {
    mHeap.push_back({f, cell});
    std::push_heap(mHeap.begin(), mHeap.end(), Later);
  }

  std::vector<Cell> mCells;
  std::vector<Entry> mHeap;
  uint32_t mStamp = 0;
};

}  // namespace bench
