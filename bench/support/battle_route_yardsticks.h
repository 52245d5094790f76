#pragma once

// Yardsticks of the battle map route searches, over plain cell numbers
// on flat arrays, for bench/battle_map_route_bench.cpp:
// - RouteRulesReplica follows the searches' own rules exactly (the
//   neighbour table with its edge removals, 10 for a straight step and 14
//   otherwise, the first expanded neighbour as the final's father, open
//   cells never re-scored but taken out of the heap and put back, the
//   heap's sift rules), so it finds the very same routes: the cost of the
//   rules themselves.
// - TextbookUniformCost is the search a textbook gives on the same
//   neighbours and step costs: a binary heap of (cost, cell) with stale
//   entries skipped, cheaper ways re-scored, done when the final is popped.
// Both cover the cells of the grid and two rows under it (where the
// searches' open right edge lets them step); a search that leaves them
// fails.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

namespace bench {

// The neighbours of a cell: the offset table (0,-1) (+1,-1) (+1,0) (+1,+1)
// (0,+1) (-1,+1) (-1,0) (-1,-1) less the entries its edge removes, each
// removal taking the first equal entry. The last column and row stand one
// past the grid, as in the searches.
class RouteNeighbours {
 public:
  struct Step {
    int32_t offset;
    int32_t cost;
  };

  // `straightCols` sets which offsets cost 10: +-1 and +-straightCols.
  RouteNeighbours(int32_t cols, int32_t rows, int32_t straightCols) : mCols(cols), mRows(rows) {
    const int32_t c = cols;
    const std::array<int32_t, 8> table{-c, 1 - c, 1, c + 1, c, c - 1, -1, -c - 1};
    enum { N, NE, E, SE, S, SW, W, NW };
    for (int32_t colKind = 0; colKind < 3; ++colKind) {
      for (int32_t rowKind = 0; rowKind < 3; ++rowKind) {
        std::vector<int32_t> list(table.begin(), table.end());
        const auto drop = [&](int32_t value) {
          for (auto it = list.begin(); it != list.end(); ++it) {
            if (*it == value) {
              list.erase(it);
              return;
            }
          }
        };
        if (colKind == 1) {
          drop(table[SW]);
          drop(table[W]);
          drop(table[NW]);
        } else if (colKind == 2) {
          drop(table[NE]);
          drop(table[E]);
          drop(table[SE]);
        }
        if (rowKind == 1) {
          drop(table[N]);
          drop(table[NE]);
          drop(table[NW]);
        } else if (rowKind == 2) {
          drop(table[SE]);
          drop(table[S]);
          drop(table[SW]);
        }
        auto& steps = mSteps[static_cast<size_t>(colKind * 3 + rowKind)];
        for (int32_t offset : list) {
          const bool straight = offset == 1 || offset == -1 || offset == straightCols || offset == -straightCols;
          steps.push_back({offset, straight ? 10 : 14});
        }
      }
    }
  }

  // REQUIRES: cell >= 0.
  const std::vector<Step>& Of(int32_t cell) const {
    const int32_t col = cell % mCols, row = cell / mCols;
    const int32_t colKind = col == 0 ? 1 : (col == mCols ? 2 : 0);
    const int32_t rowKind = row == 0 ? 1 : (row == mRows ? 2 : 0);
    return mSteps[static_cast<size_t>(colKind * 3 + rowKind)];
  }

  int32_t Band() const { return mCols * (mRows + 2); }

 private:
  int32_t mCols, mRows;
  std::array<std::vector<Step>, 9> mSteps;
};

class RouteRulesReplica {
 public:
  RouteRulesReplica(int32_t cols, int32_t rows, int32_t straightCols)
      : mNeighbours(cols, rows, straightCols),
        mOpen(static_cast<size_t>(mNeighbours.Band()), -1),
        mClosed(static_cast<size_t>(mNeighbours.Band()), 0) {}

  // Fills `cells` with the route from `start` to `final`, both included;
  // false when there is none. REQUIRES: both inside the grid.
  bool Find(int32_t start, int32_t final, std::vector<int32_t>& cells) {
    cells.clear();
    const int32_t last = Search(start, final);
    for (int32_t k = last; k >= 0; k = mNodes[static_cast<size_t>(k)].father)
      cells.push_back(mNodes[static_cast<size_t>(k)].cell);
    std::reverse(cells.begin(), cells.end());
    for (const Node& n : mNodes) {
      if (n.cell >= 0 && n.cell < mNeighbours.Band()) {
        mOpen[static_cast<size_t>(n.cell)] = -1;
        mClosed[static_cast<size_t>(n.cell)] = 0;
      }
    }
    mNodes.clear();
    mHeap.clear();
    return last >= 0;
  }

 private:
  struct Node {
    int32_t cell, cost, father, slot;
  };
  struct Entry {
    int32_t cost, node;
  };

  // The final's node, or -1.
  int32_t Search(int32_t start, int32_t final) {
    if (start == final) return Keep(start, -1);
    Open(start, 0, -1);
    const int32_t band = mNeighbours.Band();
    while (!mHeap.empty()) {
      const int32_t k = Pop();
      const Node p = mNodes[static_cast<size_t>(k)];
      mOpen[static_cast<size_t>(p.cell)] = -1;
      mClosed[static_cast<size_t>(p.cell)] = 1;
      for (const auto& step : mNeighbours.Of(p.cell)) {
        const int32_t n = p.cell + step.offset;
        if (n == final) return Keep(n, k);
        if (n < 0 || n >= band) return -1;  // beyond what the replica covers
        if (mClosed[static_cast<size_t>(n)]) continue;
        const int32_t known = mOpen[static_cast<size_t>(n)];
        if (known >= 0) {
          if (mNodes[static_cast<size_t>(known)].cost < p.cost + step.cost) RemoveAndAdd(known);
        } else {
          Open(n, p.cost + step.cost, k);
        }
      }
    }
    return -1;
  }

  int32_t Keep(int32_t cell, int32_t father) {
    mNodes.push_back({cell, 0, father, -1});
    return static_cast<int32_t>(mNodes.size()) - 1;
  }
  void Open(int32_t cell, int32_t cost, int32_t father) {
    const auto k = static_cast<int32_t>(mNodes.size());
    mNodes.push_back({cell, cost, father, -1});
    mOpen[static_cast<size_t>(cell)] = k;
    mHeap.push_back({cost, k});
    Up(static_cast<int32_t>(mHeap.size()) - 1);
  }
  void Put(int32_t slot, Entry e) {
    mHeap[static_cast<size_t>(slot)] = e;
    mNodes[static_cast<size_t>(e.node)].slot = slot;
  }
  void Up(int32_t i) {
    const Entry e = mHeap[static_cast<size_t>(i)];
    while (i > 0) {
      const int32_t p = (i - 1) / 2;
      if (!(e.cost < mHeap[static_cast<size_t>(p)].cost)) break;  // equal stays below
      Put(i, mHeap[static_cast<size_t>(p)]);
      i = p;
    }
    Put(i, e);
  }
  void Down(int32_t i) {
    const auto n = static_cast<int32_t>(mHeap.size());
    const Entry e = mHeap[static_cast<size_t>(i)];
    for (;;) {
      const int32_t l = 2 * i + 1, r = l + 1;
      int32_t s = i, best = e.cost;
      if (l < n && mHeap[static_cast<size_t>(l)].cost < best) s = l, best = mHeap[static_cast<size_t>(l)].cost;
      if (r < n && mHeap[static_cast<size_t>(r)].cost < best) s = r;  // strictly smaller: left wins ties
      if (s == i) break;
      Put(i, mHeap[static_cast<size_t>(s)]);
      i = s;
    }
    Put(i, e);
  }
  int32_t Pop() {
    const int32_t top = mHeap[0].node;
    if (mHeap.size() > 1) Put(0, mHeap.back());
    mHeap.pop_back();
    if (!mHeap.empty()) Down(0);
    return top;
  }
  // Out of the heap (the last entry moved into the hole and sifted) and
  // back in at the end, sifted up.
  void RemoveAndAdd(int32_t k) {
    const int32_t i = mNodes[static_cast<size_t>(k)].slot;
    const auto n = static_cast<int32_t>(mHeap.size());
    if (i == n - 1) return;  // back where it was, under a parent not greater
    const Entry e = mHeap[static_cast<size_t>(i)];
    Put(i, mHeap.back());
    mHeap.pop_back();
    if (i > 0 && mHeap[static_cast<size_t>(i)].cost < mHeap[static_cast<size_t>((i - 1) / 2)].cost) {
      Up(i);
    } else {
      Down(i);
    }
    mHeap.push_back(e);
    Up(n - 1);
  }

  RouteNeighbours mNeighbours;
  std::vector<int32_t> mOpen;  // the open node of a cell, or -1
  std::vector<uint8_t> mClosed;
  std::vector<Node> mNodes;
  std::vector<Entry> mHeap;
};

class TextbookUniformCost {
 public:
  TextbookUniformCost(int32_t cols, int32_t rows, int32_t straightCols)
      : mNeighbours(cols, rows, straightCols),
        mCost(static_cast<size_t>(mNeighbours.Band())),
        mFather(static_cast<size_t>(mNeighbours.Band())),
        mDone(static_cast<size_t>(mNeighbours.Band())) {}

  // Fills `cells` with a cheapest route; false when there is none.
  bool Find(int32_t start, int32_t final, std::vector<int32_t>& cells) {
    cells.clear();
    std::fill(mCost.begin(), mCost.end(), INT32_MAX);
    std::fill(mDone.begin(), mDone.end(), 0);
    using Entry = std::pair<int32_t, int32_t>;  // cost, cell
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const int32_t band = mNeighbours.Band();
    mCost[static_cast<size_t>(start)] = 0;
    mFather[static_cast<size_t>(start)] = -1;
    open.push({0, start});
    while (!open.empty()) {
      const auto [cost, c] = open.top();
      open.pop();
      if (mDone[static_cast<size_t>(c)]) continue;
      mDone[static_cast<size_t>(c)] = 1;
      if (c == final) {
        for (int32_t k = c; k >= 0; k = mFather[static_cast<size_t>(k)]) cells.push_back(k);
        std::reverse(cells.begin(), cells.end());
        return true;
      }
      for (const auto& step : mNeighbours.Of(c)) {
        const int32_t n = c + step.offset;
        if (n < 0 || n >= band) continue;
        const int32_t g = cost + step.cost;
        if (g < mCost[static_cast<size_t>(n)]) {
          mCost[static_cast<size_t>(n)] = g;
          mFather[static_cast<size_t>(n)] = c;
          open.push({g, n});
        }
      }
    }
    return false;
  }

 private:
  RouteNeighbours mNeighbours;
  std::vector<int32_t> mCost;
  std::vector<int32_t> mFather;
  std::vector<uint8_t> mDone;
};

}  // namespace bench
