#pragma once

// Yardsticks of the zone grid path finder (AstarManhattan::findPath), over
// plain cell numbers on flat arrays, for bench/zone_astar_bench.cpp:
// - ZonePathReplica follows the finder's own rules exactly on a terrain
//   that does not change after it is built: the cell-to-cell costs (the
//   straight distance to the goal plus the cell's complexity, a step of 1
//   or sqrt 2 plus the father's complexity), the near table opened last to
//   first, the open list by smallest F with the earlier opening winning a
//   tie and nothing at or above the largest float taken, no re-scoring,
//   the end points on the exact positions, the simplification passes with
//   their line test, and the coarse block search with its anchors, cached
//   links and joins. It finds the very same way points: the cost of the
//   rules themselves.
// - TextbookAStar is the search a textbook gives on the same cells: a
//   binary heap, 8 neighbours (corner cutting allowed, as in the finder),
//   steps of 1 and sqrt 2, the octile distance as heuristic, stale heap
//   entries skipped, cheaper ways re-scored.
// A cell is open iff its character is '.'.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/numeric.h"
#include "base/math/c_math.h"
#include "base/math/math_wrapper.h"

namespace bench {

struct PathGrid {
  std::vector<std::string> rows;
  int32_t w = 0, h = 0;
  bool Open(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < w && y < h &&
           rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '.';
  }
};

// The finder's near table: four straight steps, then four diagonal ones.
inline constexpr std::array<std::array<int32_t, 2>, 8> kZoneNear{
    {{0, -1}, {-1, 0}, {1, 0}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};

class ZonePathReplica {
 public:
  // The finder's result codes, in its order.
  enum class Result : uint8_t { Cross = 0, NoWay = 1, Destination = 2, OutOfMap = 3 };
  struct Point {
    int32_t bx, by;
    float x, y;
    bool centre;  // the position is exactly the cell centre
  };

  // `space` >= 1 adds the coarse search with blocks of `space` cells.
  ZonePathReplica(const PathGrid& grid, float cellW, float cellH, bool inclined, int32_t space)
      : mW(grid.w),
        mH(grid.h),
        mCellW(cellW),
        mCellH(cellH),
        mTable(inclined ? 8 : 4),
        mInclined(inclined),
        mCellSqrt(static_cast<float>(CommonLang::MathSqrt(cellW * cellW + cellH * cellH))) {
    const auto cells = static_cast<size_t>(mW) * static_cast<size_t>(mH);
    mCell.assign(cells, Cell{});
    mLine.assign(cells, kClosedCell);
    for (int32_t by = 0; by < mH; ++by)
      for (int32_t bx = 0; bx < mW; ++bx) {
        mCell[static_cast<size_t>(Index(bx, by))].open = grid.Open(bx, by);
        mOpenCells += grid.Open(bx, by) ? 1 : 0;
      }
    for (int32_t i = 0; i < static_cast<int32_t>(cells); ++i) {
      Cell& c = mCell[static_cast<size_t>(i)];
      if (!c.open) continue;
      const int32_t bx = i % mW, by = i / mW;
      for (int32_t k = 0; k < mTable; ++k)
        if (!BlocksAt(bx + kZoneNear[k][0], by + kZoneNear[k][1]))
          c.links |= static_cast<uint8_t>(1u << k);
      c.allCross = std::popcount(c.links) == mTable;
      c.complexity = mCellSqrt * static_cast<float>(mTable - std::popcount(c.links));
      uint8_t& line = mLine[static_cast<size_t>(i)];
      line =
          static_cast<uint8_t>((BlocksAt(bx, by - 1) ? kT : 0) | (BlocksAt(bx - 1, by) ? kL : 0) |
                               (BlocksAt(bx + 1, by) ? kR : 0) | (BlocksAt(bx, by + 1) ? kB : 0));
      if (line == kAllSides) line = 0;  // no edges to test, as without blocked sides
    }
    for (size_t k = 0; k < 8; ++k) mOffset[k] = kZoneNear[k][1] * mW + kZoneNear[k][0];
    NumberAreas();
    mSearch.assign(cells, SearchCell{});
    if (space >= 1) BuildBlocks(space);
  }

  // Fills `points` with the way points the finder returns (the start
  // itself not included), empty for no path.
  Result FindPath(float sx, float sy, float dx, float dy, bool optimize,
                  std::vector<Point>& points) {
    points.clear();
    mPoints.clear();
    const int32_t sbx = ToBlockX(sx), sby = ToBlockY(sy), dbx = ToBlockX(dx), dby = ToBlockY(dy);
    if (!InMap(sbx, sby) || !InMap(dbx, dby)) return Result::OutOfMap;
    const int32_t s = Index(sbx, sby), d = Index(dbx, dby);
    if (s == d) {
      if (!mCell[static_cast<size_t>(s)].open) return Result::NoWay;
      Collect(NewPoint(sbx, sby, dx, dy), points);
      return Result::Destination;
    }
    const Cell& cs = mCell[static_cast<size_t>(s)];
    const Cell& cd = mCell[static_cast<size_t>(d)];
    if (!cs.open || !cd.open || cs.area != cd.area) return Result::NoWay;
    int32_t head = -1;
    Result result = Result::NoWay;
    if (!mBlocks.empty() && TryBlocks(sx, sy, dx, dy, s, d, optimize, result, head)) {
      if (result == Result::Cross) Collect(mPoints[static_cast<size_t>(head)].next, points);
      return result;
    }
    head = FineChain(sx, sy, dx, dy, s, d, optimize);
    if (head < 0) return Result::NoWay;
    Collect(mPoints[static_cast<size_t>(head)].next, points);
    return Result::Cross;
  }

 private:
  enum : uint8_t { kT = 1, kL = 2, kR = 4, kB = 8, kAllSides = 15, kClosedCell = 16 };
  static constexpr uint32_t kOpen = 1, kClosed = 2;

  struct Cell {
    bool open = false;
    bool allCross = false;
    uint8_t links = 0;  // bit k: kZoneNear[k] is open
    uint8_t area = 0;
    float complexity = 0;
  };
  struct SearchCell {
    float g = 0;
    int32_t father = 0;
    uint32_t mark = 0;  // search number << 2 | open or closed
  };
  struct Entry {
    float f;
    uint32_t seq;
    int32_t item;
  };
  struct ChainPoint {
    int32_t bx, by;
    float x, y;
    bool centre;
    int32_t next;  // in mPoints, -1 at the end
  };
  struct Link {
    int32_t to;
    float distance;
    int32_t first, count;  // its points in mLinkPoints
  };
  struct Block {
    int32_t cx, cy;
    int32_t anchor = -1;  // the anchor cell
    bool noBlocks = false, noCross = false;
    float complexity = 0;
    int32_t firstLink = 0, linkCount = 0;
  };
  struct BlockSearch {
    float g = 0;
    int32_t father = 0;
    uint32_t mark = 0;
  };

  int32_t Index(int32_t bx, int32_t by) const { return by * mW + bx; }
  bool InMap(int32_t bx, int32_t by) const { return bx >= 0 && by >= 0 && bx < mW && by < mH; }
  bool BlocksAt(int32_t bx, int32_t by) const {
    return !InMap(bx, by) || !mCell[static_cast<size_t>(Index(bx, by))].open;
  }
  int32_t ToBlockX(float x) const { return CommonLang::TruncToS32(x / mCellW); }
  int32_t ToBlockY(float y) const { return CommonLang::TruncToS32(y / mCellH); }
  float CentreX(int32_t bx) const { return mCellW * static_cast<float>(bx) + mCellW * 0.5f; }
  float CentreY(int32_t by) const { return mCellH * static_cast<float>(by) + mCellH * 0.5f; }

  // Components of the links, numbered by their first cell in row order,
  // 255 wrapping to 0.
  void NumberAreas() {
    uint8_t counter = 0;
    std::vector<uint8_t> done(mCell.size(), 0);
    std::vector<int32_t> stack;
    for (int32_t first = 0; first < static_cast<int32_t>(mCell.size()); ++first) {
      if (!mCell[static_cast<size_t>(first)].open || done[static_cast<size_t>(first)]) continue;
      counter = static_cast<uint8_t>(counter + 1);
      done[static_cast<size_t>(first)] = 1;
      stack.push_back(first);
      while (!stack.empty()) {
        const int32_t c = stack.back();
        stack.pop_back();
        mCell[static_cast<size_t>(c)].area = counter;
        for (int32_t k = 0; k < 8; ++k) {
          if ((mCell[static_cast<size_t>(c)].links & (1u << k)) == 0) continue;
          const int32_t n = Index(c % mW + kZoneNear[k][0], c / mW + kZoneNear[k][1]);
          if (!done[static_cast<size_t>(n)]) {
            done[static_cast<size_t>(n)] = 1;
            stack.push_back(n);
          }
        }
      }
    }
  }

  // ---- The open lists: smaller F (-0 equals 0), NaN after every number,
  // then the earlier opening ----

  static bool Before(const Entry& a, const Entry& b) {
    const bool an = std::isnan(a.f), bn = std::isnan(b.f);
    if (an != bn) return bn;
    if (!an) {
      if (a.f < b.f) return true;
      if (b.f < a.f) return false;
    }
    return a.seq < b.seq;
  }
  static void Push(std::vector<Entry>& heap, const Entry& e) {
    heap.push_back(e);
    size_t i = heap.size() - 1;
    while (i > 0) {
      const size_t parent = (i - 1) / 2;
      if (!Before(heap[i], heap[parent])) break;
      std::swap(heap[i], heap[parent]);
      i = parent;
    }
  }
  static void Pop(std::vector<Entry>& heap) {
    heap.front() = heap.back();
    heap.pop_back();
    const size_t n = heap.size();
    size_t i = 0;
    for (;;) {
      const size_t l = 2 * i + 1, r = l + 1;
      size_t m = i;
      if (l < n && Before(heap[l], heap[m])) m = l;
      if (r < n && Before(heap[r], heap[m])) m = r;
      if (m == i) return;
      std::swap(heap[i], heap[m]);
      i = m;
    }
  }
  static bool Takeable(const std::vector<Entry>& heap) {
    return !heap.empty() && heap.front().f < std::numeric_limits<float>::max();
  }

  // ---- The fine search ----

  // The cost to the goal: the straight distance of cell (bx, by) to it
  // plus the cell's complexity.
  float ToGoal(int32_t cell, int32_t bx, int32_t by) const {
    const float dx = static_cast<float>(bx - mGoalX);
    const float dy = static_cast<float>(by - mGoalY);
    return static_cast<float>(CommonLang::MathSqrt(dx * dx + dy * dy)) +
           mCell[static_cast<size_t>(cell)].complexity;
  }
  void OpenCell(int32_t cell, float g, float h, int32_t father) {
    SearchCell& sc = mSearch[static_cast<size_t>(cell)];
    sc.g = g;
    sc.father = father;
    sc.mark = mNumber << 2 | kOpen;
    Push(mHeap, Entry{g + h, mSeq++, cell});
  }

  // Fills mPath with the cells src .. dst; false for none (or src == dst).
  bool Search(int32_t src, int32_t dst) {
    mPath.clear();
    if (src == dst) return false;
    if (++mNumber >= (1u << 30)) {
      mNumber = 1;
      for (SearchCell& s : mSearch) s.mark = 0;
    }
    const uint32_t mark = mNumber << 2;
    mHeap.clear();
    mSeq = 0;
    mGoalX = dst % mW;
    mGoalY = dst / mW;
    OpenCell(src, ToGoal(src, src % mW, src / mW), 0, src);
    int32_t node = -1;
    for (;;) {
      if (!Takeable(mHeap)) return false;
      node = mHeap.front().item;
      Pop(mHeap);
      SearchCell& ns = mSearch[static_cast<size_t>(node)];
      ns.mark = mark | kClosed;
      const Cell& nc = mCell[static_cast<size_t>(node)];
      const int32_t bx = node % mW, by = node / mW;
      for (int32_t k = 8; k-- > 0;) {
        if ((nc.links & (1u << k)) == 0) continue;
        const int32_t next = node + mOffset[static_cast<size_t>(k)];
        if ((mSearch[static_cast<size_t>(next)].mark & ~3u) == mark) continue;
        const float g = ns.g + ToGoal(next, bx + kZoneNear[k][0], by + kZoneNear[k][1]);
        const float step = k < 4 ? 1.0f : 1.41421354f;  // the straight steps come first
        OpenCell(next, g, step + nc.complexity, node);
      }
      if (node == dst) break;
      if (mHeap.empty()) return false;
    }
    for (int32_t i = 0; i < mOpenCells; ++i) {
      const int32_t father = mSearch[static_cast<size_t>(node)].father;
      if (node == src || father == node) {
        mPath.push_back(src);
        std::reverse(mPath.begin(), mPath.end());
        return true;
      }
      mPath.push_back(node);
      node = father;
    }
    mPath.clear();
    return false;
  }

  int32_t NewPoint(int32_t bx, int32_t by) {
    mPoints.push_back({bx, by, CentreX(bx), CentreY(by), true, -1});
    return static_cast<int32_t>(mPoints.size()) - 1;
  }
  int32_t NewPoint(int32_t bx, int32_t by, float x, float y) {
    const int32_t p = NewPoint(bx, by);
    SetPos(p, x, y);
    return p;
  }
  void SetPos(int32_t p, float x, float y) {
    ChainPoint& c = mPoints[static_cast<size_t>(p)];
    c.centre = x == CentreX(c.bx) && y == CentreY(c.by);
    c.x = x;
    c.y = y;
  }
  int32_t Tail(int32_t p) const {
    while (mPoints[static_cast<size_t>(p)].next >= 0) p = mPoints[static_cast<size_t>(p)].next;
    return p;
  }
  void Collect(int32_t p, std::vector<Point>& out) const {
    for (; p >= 0; p = mPoints[static_cast<size_t>(p)].next) {
      const ChainPoint& c = mPoints[static_cast<size_t>(p)];
      out.push_back({c.bx, c.by, c.x, c.y, c.centre});
    }
  }

  // The chain of mPath's cell centres; its first point.
  int32_t CentreChain() {
    int32_t head = -1, last = -1;
    for (int32_t cell : mPath) {
      const int32_t p = NewPoint(cell % mW, cell / mW);
      (last < 0 ? head : mPoints[static_cast<size_t>(last)].next) = p;
      last = p;
    }
    return head;
  }

  // Exact start, cells, exact end (4 neighbours: the end cells moved);
  // -1 for no path.
  int32_t FineChain(float sx, float sy, float dx, float dy, int32_t s, int32_t d, bool optimize) {
    if (!Search(s, d)) return -1;
    int32_t head = CentreChain();
    if (mInclined) {
      const int32_t start = NewPoint(s % mW, s / mW, sx, sy);
      const int32_t end = NewPoint(d % mW, d / mW, dx, dy);
      mPoints[static_cast<size_t>(Tail(head))].next = end;
      mPoints[static_cast<size_t>(start)].next = head;
      head = start;
    } else {
      SetPos(head, sx, sy);
      SetPos(Tail(head), dx, dy);
    }
    if (optimize) Simplify(head);
    return head;
  }

  // Passes until one drops nothing: duplicates, the middle of three centres
  // in a row, column or (8 neighbours) on a diagonal by their ends, and a
  // point whose neighbours see each other.
  void Simplify(int32_t root) {
    bool changed = true;
    while (changed) {
      changed = false;
      int32_t p = root;
      for (int32_t n; (n = mPoints[static_cast<size_t>(p)].next) >= 0;) {
        const ChainPoint& a = mPoints[static_cast<size_t>(p)];
        const ChainPoint& b = mPoints[static_cast<size_t>(n)];
        const int32_t nn = b.next;
        bool drop;
        if (a.x == b.x && a.y == b.y) {
          drop = true;
        } else if (nn < 0) {
          p = n;
          continue;
        } else {
          const ChainPoint& c = mPoints[static_cast<size_t>(nn)];
          if (a.centre && b.centre && c.centre &&
              ((a.bx == b.bx && b.bx == c.bx) || (a.by == b.by && b.by == c.by) ||
               (mInclined && std::abs(a.bx - c.bx) == std::abs(a.by - c.by)))) {
            drop = true;
          } else {
            drop = !TouchLine(a.x, a.y, c.x, c.y);
          }
        }
        if (!drop) {
          p = n;
          continue;
        }
        mPoints[static_cast<size_t>(p)].next = mPoints[static_cast<size_t>(n)].next;
        changed = true;
      }
    }
  }

  struct Span {
    int32_t lo, hi;
  };
  static Span SortedSpan(float a, float b, float cell, int32_t count) {
    int64_t lo = CommonLang::TruncToS32(a / cell);
    int64_t hi = CommonLang::TruncToS32(b / cell);
    if (lo > hi) std::swap(lo, hi);
    if (count <= 0 || hi < 0 || lo > count - 1) return {0, -1};
    return {static_cast<int32_t>(std::clamp<int64_t>(lo, 0, count - 1)),
            static_cast<int32_t>(std::clamp<int64_t>(hi, 0, count - 1))};
  }

  // Every cell of the segment's box, rows outer: a closed cell touches, an
  // open one when the segment crosses an edge it has toward a closed side
  // (tested top, left, right, bottom).
  bool TouchLine(float x0, float y0, float x1, float y1) const {
    const Span xs = SortedSpan(x0, x1, mCellW, mW);
    const Span ys = SortedSpan(y0, y1, mCellH, mH);
    for (int32_t by = ys.lo; by <= ys.hi; ++by)
      for (int32_t bx = xs.lo; bx <= xs.hi; ++bx) {
        const uint8_t line = mLine[static_cast<size_t>(Index(bx, by))];
        if (line == 0) continue;
        if (line == kClosedCell) return true;
        const float l = mCellW * static_cast<float>(bx), t = mCellH * static_cast<float>(by);
        const float r = l + mCellW, b = t + mCellH;
        const auto crosses = [&](float px, float py, float qx, float qy) {
          return CommonLang::CMath::intersectLine(x0, y0, x1, y1, px, py, qx, qy);
        };
        if ((line & kT) != 0 && crosses(l, t, r, t)) return true;
        if ((line & kL) != 0 && crosses(l, t, l, b)) return true;
        if ((line & kR) != 0 && crosses(r, t, r, b)) return true;
        if ((line & kB) != 0 && crosses(l, b, r, b)) return true;
      }
    return false;
  }

  // ---- The coarse search ----

  void BuildBlocks(int32_t div) {
    mDiv = div;
    mBlocksX = (mW + div - 1) / div;
    mBlocksY = (mH + div - 1) / div;
    for (int32_t cx = 0; cx < mBlocksX; ++cx)
      for (int32_t cy = 0; cy < mBlocksY; ++cy) mBlocks.push_back(Block{cx, cy});
    for (Block& b : mBlocks) Anchor(b);
    for (Block& b : mBlocks) LinkBlock(b);
    mBlockSearch.assign(mBlocks.size(), BlockSearch{});
  }
  int32_t BlockAt(int32_t cx, int32_t cy) const {
    if (cx < 0 || cy < 0 || cx >= mBlocksX || cy >= mBlocksY) return -1;
    return cx * mBlocksY + cy;
  }

  // Columns max(b, 0) .. min(b + n, count - 1), or .. min(b + n, count) - 1.
  static Span BlockSpan(int32_t b, int32_t n, int32_t count, bool reachNext) {
    const int64_t lo = std::max<int64_t>(b, 0);
    const int64_t hi = reachNext ? std::min<int64_t>(int64_t{b} + n, count - 1)
                                 : std::min<int64_t>(int64_t{b} + n, count) - 1;
    if (lo > hi) return {0, -1};
    return {static_cast<int32_t>(lo), static_cast<int32_t>(hi)};
  }
  bool AllInState(int32_t sx, int32_t sy, int32_t sw, int32_t sh, bool blocked) const {
    const Span xs = BlockSpan(sx, sw, mW, true), ys = BlockSpan(sy, sh, mH, true);
    for (int32_t bx = xs.lo; bx <= xs.hi; ++bx)
      for (int32_t by = ys.lo; by <= ys.hi; ++by)
        if (BlocksAt(bx, by) != blocked) return false;
    return true;
  }
  int32_t CountBlocked(int32_t sx, int32_t sy, int32_t sw, int32_t sh) const {
    const Span xs = BlockSpan(sx, sw, mW, false), ys = BlockSpan(sy, sh, mH, false);
    int32_t count = 0;
    for (int32_t bx = xs.lo; bx <= xs.hi; ++bx)
      for (int32_t by = ys.lo; by <= ys.hi; ++by) count += BlocksAt(bx, by) ? 1 : 0;
    return count;
  }
  // `cell` when all its near cells are open, else its first such near cell
  // within the bounds, else `cell`.
  int32_t Recommend(int32_t cell, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) const {
    if (mCell[static_cast<size_t>(cell)].allCross) return cell;
    for (const auto& o : kZoneNear) {
      const int32_t bx = cell % mW + o[0], by = cell / mW + o[1];
      if (bx < minX || bx > maxX || by < minY || by > maxY || !InMap(bx, by)) continue;
      const Cell& c = mCell[static_cast<size_t>(Index(bx, by))];
      if (c.open && c.allCross) return Index(bx, by);
    }
    return cell;
  }
  // The open cell nearest the block's centre, ring by ring (each ring one
  // row short at the bottom), recommended; -1 for none.
  int32_t NearOpenCell(int32_t sx, int32_t sy, int32_t sw, int32_t sh) const {
    const int64_t cx = int64_t{sx} + sw / 2, cy = int64_t{sy} + sh / 2;
    const int64_t xend = int64_t{sx} + sw - 1, yend = int64_t{sy} + sh - 1;
    const int64_t xlo = std::max<int64_t>(sx, 0), xhi = std::min<int64_t>(xend, mW - 1);
    const int64_t ylo = std::max<int64_t>(sy, 0), yhi = std::min<int64_t>(yend, mH - 1);
    if (xlo > xhi || ylo > yhi) return -1;
    const int64_t rings = std::max<int64_t>(sw / 2 + 1, sh / 2 + 1);
    const int64_t first = std::max({int64_t{0}, xlo - cx, cx - xhi, ylo - cy + 1, cy - yhi});
    for (int64_t i = first; i <= rings; ++i) {
      for (int64_t bx = std::max(cx - i, xlo); bx <= std::min(cx + i, xhi); ++bx)
        for (int64_t by = std::max(cy - i, ylo); by <= std::min(cy + i - 1, yhi); ++by) {
          if (BlocksAt(static_cast<int32_t>(bx), static_cast<int32_t>(by))) continue;
          constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
          return Recommend(Index(static_cast<int32_t>(bx), static_cast<int32_t>(by)), sx, sy,
                           static_cast<int32_t>(std::min(xend, kMax)),
                           static_cast<int32_t>(std::min(yend, kMax)));
        }
      if (cx - i <= xlo && cx + i >= xhi && cy - i <= ylo && cy + i - 1 >= yhi) break;
    }
    return -1;
  }

  void Anchor(Block& b) {
    const float size = static_cast<float>(mDiv);
    const int32_t sx = CommonLang::TruncToS32(size * static_cast<float>(b.cx));
    const int32_t sy = CommonLang::TruncToS32(size * static_cast<float>(b.cy));
    const int32_t sw = CommonLang::TruncToS32(size), sh = sw;
    b.noCross = AllInState(sx, sy, sw, sh, true);
    if (b.noCross) return;
    b.anchor = NearOpenCell(sx, sy, sw, sh);
    b.noBlocks = AllInState(sx, sy, sw, sh, false);
    b.complexity = mCellSqrt * static_cast<float>(CountBlocked(sx, sy, sw, sh));
  }

  // Links toward the near blocks whose anchors share the area: straight
  // when both blocks are open or the anchors see each other, else the
  // simplified fine path unless it is longer than a block's width plus
  // height.
  void LinkBlock(Block& b) {
    b.firstLink = static_cast<int32_t>(mLinks.size());
    if (b.anchor >= 0) {
      const float limit = static_cast<float>(mDiv) * mCellW + static_cast<float>(mDiv) * mCellH;
      const int32_t from = b.anchor;
      const float fx = CentreX(from % mW), fy = CentreY(from / mW);
      for (int32_t k = 0; k < mTable; ++k) {
        const int32_t o = BlockAt(b.cx + kZoneNear[k][0], b.cy + kZoneNear[k][1]);
        if (o < 0 || mBlocks[static_cast<size_t>(o)].anchor < 0) continue;
        const Block& other = mBlocks[static_cast<size_t>(o)];
        const int32_t to = other.anchor;
        if (mCell[static_cast<size_t>(to)].area != mCell[static_cast<size_t>(from)].area) continue;
        mPoints.clear();
        int32_t head;
        bool straight = (b.noBlocks && other.noBlocks) ||
                        !TouchLine(fx, fy, CentreX(to % mW), CentreY(to / mW));
        if (straight) {
          head = NewPoint(from % mW, from / mW);
          mPoints[static_cast<size_t>(head)].next = NewPoint(to % mW, to / mW);
        } else {
          if (!Search(from, to)) continue;
          head = CentreChain();
          Simplify(head);
        }
        float distance = 0;
        for (int32_t p = head, q; (q = mPoints[static_cast<size_t>(p)].next) >= 0; p = q) {
          const ChainPoint& a = mPoints[static_cast<size_t>(p)];
          const ChainPoint& c = mPoints[static_cast<size_t>(q)];
          distance += CommonLang::CMath::getDistance(a.x, a.y, c.x, c.y);
        }
        if (!straight && distance > limit) continue;
        const auto first = static_cast<int32_t>(mLinkPoints.size());
        for (int32_t p = head; p >= 0; p = mPoints[static_cast<size_t>(p)].next) {
          const ChainPoint& c = mPoints[static_cast<size_t>(p)];
          mLinkPoints.push_back({c.bx, c.by, c.x, c.y, true});
        }
        mLinks.push_back({o, distance, first, static_cast<int32_t>(mLinkPoints.size()) - first});
      }
    }
    b.linkCount = static_cast<int32_t>(mLinks.size()) - b.firstLink;
    mPoints.clear();
  }

  const Link* FindLink(int32_t from, int32_t to) const {
    const Block& b = mBlocks[static_cast<size_t>(from)];
    for (int32_t i = 0; i < b.linkCount; ++i) {
      const Link& l = mLinks[static_cast<size_t>(b.firstLink + i)];
      if (l.to == to) return &l;
    }
    return nullptr;
  }
  // The link length toward `target`, else the anchors' straight distance,
  // plus the block's complexity.
  float BlockG(int32_t block, int32_t target) const {
    const Block& b = mBlocks[static_cast<size_t>(block)];
    if (const Link* l = FindLink(block, target)) return l->distance + b.complexity;
    const Block& t = mBlocks[static_cast<size_t>(target)];
    float distance = 0;
    if (b.anchor >= 0 && t.anchor >= 0) {
      const float w = mCellW * static_cast<float>(b.anchor % mW - t.anchor % mW);
      const float h = mCellH * static_cast<float>(b.anchor / mW - t.anchor / mW);
      distance = static_cast<float>(CommonLang::MathSqrt(static_cast<double>(w * w + h * h)));
    }
    return distance + b.complexity;
  }
  float BlockH(int32_t block, int32_t father) const {
    if (block == father) return 0;
    const Link* l = FindLink(block, father);
    return l == nullptr ? 0 : l->distance + mBlocks[static_cast<size_t>(father)].complexity;
  }
  void OpenBlock(int32_t block, int32_t father, int32_t dst) {
    BlockSearch& s = mBlockSearch[static_cast<size_t>(block)];
    const float g = mBlockSearch[static_cast<size_t>(father)].g + BlockG(block, dst);
    const float h = BlockH(block, father);
    s.g = g;
    s.father = father;
    s.mark = mBlockNumber << 2 | kOpen;
    Push(mBlockHeap, Entry{g + h, mBlockSeq++, block});
  }
  // Fills mBlockPath with the blocks src .. dst; false for none.
  bool SearchBlocks(int32_t src, int32_t dst) {
    mBlockPath.clear();
    if (++mBlockNumber >= (1u << 30)) {
      mBlockNumber = 1;
      for (BlockSearch& s : mBlockSearch) s.mark = 0;
    }
    const uint32_t mark = mBlockNumber << 2;
    mBlockHeap.clear();
    mBlockSeq = 0;
    mBlockSearch[static_cast<size_t>(src)].g = 0;
    OpenBlock(src, src, dst);
    int32_t node = -1;
    for (;;) {
      if (!Takeable(mBlockHeap)) return false;
      node = mBlockHeap.front().item;
      Pop(mBlockHeap);
      mBlockSearch[static_cast<size_t>(node)].mark = mark | kClosed;
      const Block& b = mBlocks[static_cast<size_t>(node)];
      for (int32_t i = b.linkCount; i-- > 0;) {
        const int32_t next = mLinks[static_cast<size_t>(b.firstLink + i)].to;
        if (FindLink(next, node) == nullptr ||
            (mBlockSearch[static_cast<size_t>(next)].mark & ~3u) == mark)
          continue;
        OpenBlock(next, node, dst);
      }
      if (node == dst) break;
      if (mBlockHeap.empty()) return false;
    }
    for (size_t i = 0; i < mBlocks.size(); ++i) {
      const int32_t father = mBlockSearch[static_cast<size_t>(node)].father;
      if (node == src || father == node) {
        mBlockPath.push_back(src);
        std::reverse(mBlockPath.begin(), mBlockPath.end());
        return true;
      }
      mBlockPath.push_back(node);
      node = father;
    }
    mBlockPath.clear();
    return false;
  }

  // The long search: blocks first, then fine paths to the second block's
  // anchor and from the second-last block's, joined by the cached links
  // between. False when the blocks do not qualify.
  bool TryBlocks(float sx, float sy, float dx, float dy, int32_t s, int32_t d, bool optimize,
                 Result& result, int32_t& head) {
    const float size = static_cast<float>(mDiv);
    const int32_t from = BlockAt(CommonLang::TruncToS32(static_cast<float>(s % mW) / size),
                                 CommonLang::TruncToS32(static_cast<float>(s / mW) / size));
    const int32_t to = BlockAt(CommonLang::TruncToS32(static_cast<float>(d % mW) / size),
                               CommonLang::TruncToS32(static_cast<float>(d / mW) / size));
    if (from < 0 || to < 0 || from == to) return false;
    const Block& bf = mBlocks[static_cast<size_t>(from)];
    const Block& bt = mBlocks[static_cast<size_t>(to)];
    if (bf.anchor < 0 || bt.anchor < 0) return false;
    const int32_t dcx = std::abs(bf.cx - bt.cx), dcy = std::abs(bf.cy - bt.cy);
    if (dcx < kSpaceEnable && dcy < kSpaceEnable) return false;
    result = Result::NoWay;
    if (!SearchBlocks(from, to)) return true;
    // The middle runs from the second block to the second-last one (the
    // last itself when there are only two).
    const size_t n = mBlockPath.size();
    const size_t lastAt = n == 2 ? 1 : n - 2;
    const int32_t a1 = mBlocks[static_cast<size_t>(mBlockPath[1])].anchor;
    const int32_t a2 = mBlocks[static_cast<size_t>(mBlockPath[lastAt])].anchor;
    if (a1 < 0 || a2 < 0) return true;
    head = FineChain(sx, sy, CentreX(a1 % mW), CentreY(a1 / mW), s, a1, optimize);
    if (head < 0) return true;
    const int32_t tail = FineChain(CentreX(a2 % mW), CentreY(a2 / mW), dx, dy, a2, d, optimize);
    if (tail < 0) return true;
    int32_t last = Tail(head);
    bool joined = false;
    for (size_t i = 1; i < lastAt; ++i) {
      const Link* l = FindLink(mBlockPath[i], mBlockPath[i + 1]);
      if (l == nullptr) break;
      for (int32_t k = 0; k < l->count; ++k) {
        const Point& c = mLinkPoints[static_cast<size_t>(l->first + k)];
        mPoints.push_back({c.bx, c.by, c.x, c.y, true, -1});
        const int32_t p = static_cast<int32_t>(mPoints.size()) - 1;
        mPoints[static_cast<size_t>(last)].next = p;
        last = p;
      }
      joined = true;
    }
    mPoints[static_cast<size_t>(last)].next = tail;
    if (optimize && (!joined || (dcx <= kSpaceOptimize && dcy <= kSpaceOptimize))) Simplify(head);
    result = Result::Cross;
    return true;
  }

  // The finder's defaults.
  static constexpr int32_t kSpaceEnable = 4;
  static constexpr int32_t kSpaceOptimize = 4;

  int32_t mW, mH;
  float mCellW, mCellH;
  int32_t mTable;
  bool mInclined;
  float mCellSqrt;
  int32_t mOpenCells = 0;            // the bound of a path's length
  std::array<int32_t, 8> mOffset{};  // of kZoneNear in cell numbers
  int32_t mGoalX = 0, mGoalY = 0;
  std::vector<Cell> mCell;
  std::vector<uint8_t> mLine;  // what the line test sees: closed, or the edges toward closed sides
  std::vector<SearchCell> mSearch;
  std::vector<Entry> mHeap;
  uint32_t mNumber = 0;
  uint32_t mSeq = 0;
  std::vector<int32_t> mPath;
  std::vector<ChainPoint> mPoints;

  int32_t mDiv = 0, mBlocksX = 0, mBlocksY = 0;
  std::vector<Block> mBlocks;  // [cx * mBlocksY + cy]
  std::vector<Link> mLinks;
  std::vector<Point> mLinkPoints;
  std::vector<BlockSearch> mBlockSearch;
  std::vector<Entry> mBlockHeap;
  uint32_t mBlockNumber = 0;
  uint32_t mBlockSeq = 0;
  std::vector<int32_t> mBlockPath;
};

class TextbookAStar {
 public:
  explicit TextbookAStar(const PathGrid& g)
      : mGrid(g), mG(Size()), mParent(Size()), mClosed(Size()) {}

  // Returns the number of cells on the path from (sx, sy) to (dx, dy), 0
  // when there is none.
  int32_t Find(int32_t sx, int32_t sy, int32_t dx, int32_t dy) {
    std::fill(mG.begin(), mG.end(), INFINITY);
    std::fill(mClosed.begin(), mClosed.end(), 0);
    struct Entry {
      float f;
      int32_t cell;
      bool operator>(const Entry& o) const { return f > o.f; }
    };
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const int32_t w = mGrid.w;
    const int32_t start = sy * w + sx, goal = dy * w + dx;
    const auto heuristic = [&](int32_t c) {
      const float ax = std::fabs(static_cast<float>(c % w - dx));
      const float ay = std::fabs(static_cast<float>(c / w - dy));
      return std::max(ax, ay) + (kSqrt2 - 1.0f) * std::min(ax, ay);
    };
    mG[static_cast<size_t>(start)] = 0;
    mParent[static_cast<size_t>(start)] = start;
    open.push({heuristic(start), start});
    while (!open.empty()) {
      const int32_t c = open.top().cell;
      open.pop();
      if (mClosed[static_cast<size_t>(c)]) continue;
      mClosed[static_cast<size_t>(c)] = 1;
      if (c == goal) {
        int32_t n = 1;
        for (int32_t p = c; p != start; p = mParent[static_cast<size_t>(p)]) ++n;
        return n;
      }
      const int32_t cx = c % w, cy = c / w;
      for (const auto& o : kZoneNear) {
        const int32_t nx = cx + o[0], ny = cy + o[1];
        if (!mGrid.Open(nx, ny)) continue;
        const int32_t n = ny * w + nx;
        const float g = mG[static_cast<size_t>(c)] + (o[0] != 0 && o[1] != 0 ? kSqrt2 : 1.0f);
        if (g < mG[static_cast<size_t>(n)]) {
          mG[static_cast<size_t>(n)] = g;
          mParent[static_cast<size_t>(n)] = c;
          open.push({g + heuristic(n), n});
        }
      }
    }
    return 0;
  }

 private:
  static constexpr float kSqrt2 = 1.41421354f;
  size_t Size() const { return static_cast<size_t>(mGrid.w) * static_cast<size_t>(mGrid.h); }

  const PathGrid& mGrid;
  std::vector<float> mG;
  std::vector<int32_t> mParent;
  std::vector<uint8_t> mClosed;
};

}  // namespace bench
