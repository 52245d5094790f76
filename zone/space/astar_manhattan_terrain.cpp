// The path finder's geometric services: cell meshes, shape walks, fills,
// blocking and line tests, the slide, and the free-cell searches.

#include <algorithm>
#include <limits>

#include "base/lang/array.h"
#include "base/lang/exceptions.h"
#include "base/lang/list.h"
#include "base/lang/md_array.h"
#include "base/lang/numeric.h"
#include "base/math/c_math.h"
#include "base/math/collision_math.h"
#include "base/math/random.h"
#include "zone/space/astar_manhattan.h"

namespace CommonAI::Zone::Helper {

using CommonLang::CMath;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::TruncToS32;
using CommonLang::Geometry::Line2;
using CommonLang::Geometry::Vector2;
using BlockMesh = AstarManhattanMMapNode::BlockMesh;

namespace {

// Starting value for nearest-hit searches: a real squared distance compares below it, and it is
// handed back unchanged as the distance when nothing was hit.
constexpr float kFloatMax = std::numeric_limits<float>::max();

// An inclusive range of cells on one axis, already clamped to the map.
struct Span {
  int32_t lo;
  int32_t hi;
};

// Takes 64 bits so callers can pass sums without wrapping. It expects count > 0, which both span
// builders check first; with count = 0 a value of 0 would come out as -1.
int32_t Clamp(int64_t v, int32_t count) {
  if (v < 0) return 0;
  if (v > count - 1) return count - 1;
  return static_cast<int32_t>(v);
}

// Cells trunc(a / cell) .. trunc(b / cell) clamped to 0 .. count - 1; empty
// (lo > hi) when the range misses the map.
Span CellSpan(float a, float b, float cell, int32_t count) {
  // Truncation goes toward zero, so a start less than one cell before the map still lands in cell
  // 0. With cell = 8, a = -3, b = 20 and count = 10 the span is 0 .. 2.
  const int64_t lo = TruncToS32(a / cell);
  const int64_t hi = TruncToS32(b / cell);
  // The miss test must come before clamping: with count = 10, cells 12 .. 14 would otherwise clamp
  // to 9 .. 9 and the edge cell would be visited. {0, -1} makes a walk's loop run zero times.
  if (count <= 0 || hi < 0 || lo > count - 1 || lo > hi) return {0, -1};
  return {Clamp(lo, count), Clamp(hi, count)};
}

// The same with the two ends sorted first.
Span SortedCellSpan(float a, float b, float cell, int32_t count) {
  int64_t lo = TruncToS32(a / cell);
  int64_t hi = TruncToS32(b / cell);
  // A line may run right to left or upward, so its ends arrive in either order. After the swap lo
  // > hi cannot occur, and the miss test below leaves that case out.
  if (lo > hi) std::swap(lo, hi);
  if (count <= 0 || hi < 0 || lo > count - 1) return {0, -1};
  return {Clamp(lo, count), Clamp(hi, count)};
}

struct CellRect {
  float x1, y1, x2, y2;
};

// World rectangle of one cell. Neighbouring cells share an edge, so a shape lying on that edge may
// pass the test for both.
CellRect RectOf(const IManhattanMap& tmap, int32_t bx, int32_t by) {
  const float w = tmap.CellW();
  const float h = tmap.CellH();
  const float x = w * static_cast<float>(bx);
  const float y = h * static_cast<float>(by);
  return {x, y, x + w, y + h};
}

// Visits the cells of two spans, columns outer (or rows outer), calling
// `visit` for each cell that passes `test`; stops at the first cell whose
// visit answers true.
template <class Test, class Visit>
bool WalkColumnsOuter(Span xs, Span ys, const Test& test, const Visit& visit) {
  // The order is part of the contract: a predicate that stops the walk sees the lowest column
  // first and, within it, the lowest row. An empty span on either axis visits nothing and answers
  // false.
  for (int32_t bx = xs.lo; bx <= xs.hi; ++bx)
    for (int32_t by = ys.lo; by <= ys.hi; ++by)
      if (test(bx, by) && visit(bx, by)) return true;
  return false;
}

template <class Test, class Visit>
bool WalkRowsOuter(Span xs, Span ys, const Test& test, const Visit& visit) {
  for (int32_t by = ys.lo; by <= ys.hi; ++by)
    for (int32_t bx = xs.lo; bx <= xs.hi; ++bx)
      if (test(bx, by) && visit(bx, by)) return true;
  return false;
}

const auto kNoTest = [](int32_t, int32_t) { return true; };

// Adapts an action to the walks' visit form. It holds a reference to the callback, so it must not
// outlive the call that built it.
struct ActionVisit {
  const AstarManhattan::ForEachTerrainAction& cb;
  bool operator()(int32_t bx, int32_t by) const {
    cb(bx, by);
    // False means "go on", so an action sees the shape's whole cell set.
    return false;
  }
};

// The shapes' cell sets, shared by the action and predicate forms.
template <class Visit>
bool RectWalk(const IManhattanMap& tmap, float sx, float sy, float w, float h, const Visit& visit) {
  // The far edge is inclusive. With cells 8 wide, sx = 0 and w = 16 give columns 0 .. 2, three and
  // not two, because 16 / 8 is itself a cell index.
  const Span xs = CellSpan(sx, sx + w, tmap.CellW(), tmap.XCount());
  const Span ys = CellSpan(sy, sy + h, tmap.CellH(), tmap.YCount());
  return WalkColumnsOuter(xs, ys, kNoTest, visit);
}

template <class Visit>
bool RoundWalk(const IManhattanMap& tmap, float sx, float sy, float r, const Visit& visit) {
  const Span xs = CellSpan(sx - r, sx + r, tmap.CellW(), tmap.XCount());
  const Span ys = CellSpan(sy - r, sy + r, tmap.CellH(), tmap.YCount());
  // The spans only cover the circle's bounding box; this test drops the corner cells the circle
  // does not reach.
  const auto test = [&](int32_t bx, int32_t by) {
    const CellRect c = RectOf(tmap, bx, by);
    return CMath::intersectRectRound(c.x1, c.y1, c.x2, c.y2, sx, sy, r);
  };
  return WalkColumnsOuter(xs, ys, test, visit);
}

template <class Visit>
bool EllipseWalk(const IManhattanMap& tmap, float sx, float sy, float w, float h,
                 const Visit& visit) {
  const Span xs = CellSpan(sx, sx + w, tmap.CellW(), tmap.XCount());
  const Span ys = CellSpan(sy, sy + h, tmap.CellH(), tmap.YCount());
  // Here sx, sy is the corner of the bounding box and w, h its full size, unlike RoundWalk, which
  // takes the centre. The centre and radii are derived for the exact test.
  const float rx = w / 2;
  const float ry = h / 2;
  const float cx = sx + rx;
  const float cy = sy + ry;
  const auto test = [&](int32_t bx, int32_t by) {
    const CellRect c = RectOf(tmap, bx, by);
    return CMath::intersectRectEllipse(c.x1, c.y1, c.x2, c.y2, cx, cy, rx, ry);
  };
  return WalkColumnsOuter(xs, ys, test, visit);
}

template <class Visit>
bool LineWalk(const IManhattanMap& tmap, float x0, float y0, float x1, float y1,
              const Visit& visit) {
  // The ends are sorted only to get the spans; the cell test below uses the line as given. Rows
  // are the outer loop here, so a stopping predicate sees cells in a different order than with the
  // rectangle, round and ellipse walks.
  const Span xs = SortedCellSpan(x0, x1, tmap.CellW(), tmap.XCount());
  const Span ys = SortedCellSpan(y0, y1, tmap.CellH(), tmap.YCount());
  const auto test = [&](int32_t bx, int32_t by) {
    const CellRect c = RectOf(tmap, bx, by);
    return CMath::intersectRectLine(c.x1, c.y1, c.x2, c.y2, x0, y0, x1, y1);
  };
  return WalkRowsOuter(xs, ys, test, visit);
}

template <class Visit>
bool StripWalk(const IManhattanMap& tmap, float x0, float y0, float x1, float y1, float line_r,
               const Visit& visit) {
  // This reference must stay alive for the whole walk, since points is only a view into its array.
  const Ref<CommonLang::Array<Vector2>> polygon =
      CMath::toStripWidthPolygon(x0, y0, x1, y1, line_r);
  const std::span<const Vector2> points = polygon->Span();
  Vector2 min, max;
  CMath::toBoundingBox(points, min, max);
  // The box already gives minimum and maximum in order, so the unsorted span is enough even when
  // the line runs backwards.
  const Span xs = CellSpan(min.X, max.X, tmap.CellW(), tmap.XCount());
  const Span ys = CellSpan(min.Y, max.Y, tmap.CellH(), tmap.YCount());
  const auto test = [&](int32_t bx, int32_t by) {
    const CellRect c = RectOf(tmap, bx, by);
    return CMath::intersectRectPolygon(c.x1, c.y1, c.x2, c.y2, points);
  };
  return WalkRowsOuter(xs, ys, test, visit);
}

}  // namespace

// ---- BlockMesh ----

Ref<BlockMesh> BlockMesh::CreateMesh(int32_t bx, int32_t by, const AstarManhattan& mmap) {
  // Builds the edges a line can hit in this cell: one for each side whose neighbour is blocked.
  // The cell's own state is not looked at.
  const AstarManhattan::MTerrain* terrain = mmap.TerrainMap();
  if (terrain == nullptr) return nullptr;
  const bool a = terrain->touchMapBlock(bx - 1, by);
  const bool b = terrain->touchMapBlock(bx + 1, by);
  const bool c = terrain->touchMapBlock(bx, by - 1);
  const bool d = terrain->touchMapBlock(bx, by + 1);
  // No mesh when the four neighbours agree. With none blocked there is no edge to hit, and a cell
  // closed on all sides gets none either. TouchMapLine repeats this rule on the packed bits, so
  // both must change together.
  if ((a && b && c && d) || (!a && !b && !c && !d)) return nullptr;
  auto mesh = New<BlockMesh>();
  mesh->Set(bx, by, mmap.CellW(), mmap.CellH(), a, b, c, d);
  return mesh;
}

// The parameters come as left, right, top, bottom, but the flags are stored as top, left, right,
// bottom. Top is the side toward by - 1, at the smaller y.
void BlockMesh::Set(int32_t bx, int32_t by, float w, float h, bool a, bool b, bool c, bool d) {
  c_point_TL = Vector2(w * static_cast<float>(bx), h * static_cast<float>(by));
  c_point_TR = c_point_TL + Vector2(w, 0);
  c_point_BR = c_point_TL + Vector2(w, h);
  c_point_BL = c_point_TL + Vector2(0, h);
  c_block.Set(0, c);
  c_block.Set(1, a);
  c_block.Set(2, b);
  c_block.Set(3, d);
}

// Tests the full cell rectangle, whichever sides are set.
bool BlockMesh::TouchRect(float x1, float y1, float x2, float y2) const {
  return CMath::intersectRect(c_point_TL.X, c_point_TL.Y, c_point_BR.X, c_point_BR.Y, x1, y1, x2,
                              y2);
}

// Only sides marked as blocked count, so a line may leave through an open side without a touch.
bool BlockMesh::TouchLine(float x1, float y1, float x2, float y2) const {
  const auto crosses = [&](Vector2 p, Vector2 q) {
    return CMath::intersectLine(x1, y1, x2, y2, p.X, p.Y, q.X, q.Y);
  };
  if (c_block_T() && crosses(c_point_TL, c_point_TR)) return true;
  if (c_block_L() && crosses(c_point_TL, c_point_BL)) return true;
  if (c_block_R() && crosses(c_point_TR, c_point_BR)) return true;
  if (c_block_B() && crosses(c_point_BL, c_point_BR)) return true;
  return false;
}

// Finds the set side whose crossing lies nearest the start. The distance is squared: for a line
// from (0, 4) to (20, 4) with set sides at x = 8 and x = 16 the candidates are 64 and 256, and 64
// wins. Without a hit the point is the start itself and d is kFloatMax.
bool BlockMesh::GetLineTouchPoint(float sx, float sy, float dx, float dy, float& x, float& y,
                                  float& d) const {
  float best = kFloatMax;
  Vector2 point(sx, sy);
  bool touched = false;
  const Vector2 s(sx, sy);
  const Vector2 e(dx, dy);
  const auto test = [&](bool set, Vector2 p, Vector2 q) {
    if (!set) return;
    Vector2 hit;
    if (!CommonLang::CollisionMath::LineLineIntersect(s, e, p, q, hit)) return;
    const float dist = CMath::getDistanceSquare(sx, sy, hit.X, hit.Y);
    // The strict comparison keeps the earlier side on a tie, for example when the line passes
    // exactly through a corner.
    if (dist < best) {
      best = dist;
      point = hit;
      touched = true;
    }
  };
  test(c_block_T(), c_point_TL, c_point_TR);
  test(c_block_R(), c_point_TR, c_point_BR);
  test(c_block_B(), c_point_BL, c_point_BR);
  test(c_block_L(), c_point_TL, c_point_BL);
  x = point.X;
  y = point.Y;
  d = best;
  return touched;
}

// Appends to the list without clearing it, so a caller can gather the edges of several cells in
// one list.
void BlockMesh::ToLines(CommonLang::List<Line2>& list) const {
  if (c_block_T()) list.Add(Line2(c_point_TL, c_point_TR));
  if (c_block_R()) list.Add(Line2(c_point_TR, c_point_BR));
  if (c_block_B()) list.Add(Line2(c_point_BL, c_point_BR));
  if (c_block_L()) list.Add(Line2(c_point_TL, c_point_BL));
}

// ---- MMapNode forwarding ----

bool AstarManhattanMMapNode::TouchRect(float x1, float y1, float x2, float y2) const {
  const Ref<BlockMesh>& m = Mesh();
  // A node without a mesh touches nothing, even if the rectangle covers its cell.
  return m != nullptr && m->TouchRect(x1, y1, x2, y2);
}

bool AstarManhattanMMapNode::TouchLine(float x1, float y1, float x2, float y2) const {
  const Ref<BlockMesh>& m = Mesh();
  return m != nullptr && m->TouchLine(x1, y1, x2, y2);
}

bool AstarManhattanMMapNode::GetLineTouchPoint(float sx, float sy, float dx, float dy,
                                               float& touch_x, float& touch_y,
                                               float& touch_distance) const {
  const Ref<BlockMesh>& m = Mesh();
  if (m == nullptr) {
    // These zeros do not mean a touch at distance 0, and they differ from the mesh's own no-hit
    // values (start point and kFloatMax). Callers must go by the return value.
    touch_x = 0;
    touch_y = 0;
    touch_distance = 0;
    return false;
  }
  return m->GetLineTouchPoint(sx, sy, dx, dy, touch_x, touch_y, touch_distance);
}

// ---- Shape walks ----

void AstarManhattan::ForEachTerrainPoint(const IManhattanMap& tmap, float sx, float sy,
                                         const ForEachTerrainAction& cb) {
  // Naming ForEachTerrainPredicate selects the bool overload, so both forms share one range check.
  ForEachTerrainPoint(tmap, sx, sy, ForEachTerrainPredicate([&cb](int32_t bx, int32_t by) {
                        cb(bx, by);
                        return false;
                      }));
}

bool AstarManhattan::ForEachTerrainPoint(const IManhattanMap& tmap, float sx, float sy,
                                         const ForEachTerrainPredicate& cb) {
  const int32_t bx = TruncToS32(sx / tmap.CellW());
  const int32_t by = TruncToS32(sy / tmap.CellH());
  // Outside the map the callback is not called. False therefore means either no cell or a
  // predicate that declined.
  if (bx < 0 || by < 0 || bx >= tmap.XCount() || by >= tmap.YCount()) return false;
  return cb(bx, by);
}

void AstarManhattan::ForEachTerrainRect(const IManhattanMap& tmap, float sx, float sy, float w,
                                        float h, const ForEachTerrainAction& cb) {
  // The walk's answer is dropped, since ActionVisit returns false for each cell.
  RectWalk(tmap, sx, sy, w, h, ActionVisit{cb});
}

bool AstarManhattan::ForEachTerrainRect(const IManhattanMap& tmap, float sx, float sy, float w,
                                        float h, const ForEachTerrainPredicate& cb) {
  // True means the predicate stopped the walk at some cell; false covers both "no cell matched"
  // and "the shape misses the map".
  return RectWalk(tmap, sx, sy, w, h, cb);
}

void AstarManhattan::ForEachTerrainRound(const IManhattanMap& tmap, float sx, float sy, float r,
                                         const ForEachTerrainAction& cb) {
  RoundWalk(tmap, sx, sy, r, ActionVisit{cb});
}

bool AstarManhattan::ForEachTerrainRound(const IManhattanMap& tmap, float sx, float sy, float r,
                                         const ForEachTerrainPredicate& cb) {
  return RoundWalk(tmap, sx, sy, r, cb);
}

void AstarManhattan::ForEachTerrainEllipse(const IManhattanMap& tmap, float sx, float sy, float w,
                                           float h, const ForEachTerrainAction& cb) {
  EllipseWalk(tmap, sx, sy, w, h, ActionVisit{cb});
}

bool AstarManhattan::ForEachTerrainEllipse(const IManhattanMap& tmap, float sx, float sy, float w,
                                           float h, const ForEachTerrainPredicate& cb) {
  return EllipseWalk(tmap, sx, sy, w, h, cb);
}

void AstarManhattan::ForEachTerrainLine(const IManhattanMap& tmap, float x0, float y0, float x1,
                                        float y1, const ForEachTerrainAction& cb) {
  LineWalk(tmap, x0, y0, x1, y1, ActionVisit{cb});
}

bool AstarManhattan::ForEachTerrainLine(const IManhattanMap& tmap, float x0, float y0, float x1,
                                        float y1, const ForEachTerrainPredicate& cb) {
  return LineWalk(tmap, x0, y0, x1, y1, cb);
}

void AstarManhattan::ForEachTerrainStripWidth(const IManhattanMap& tmap, float x0, float y0,
                                              float x1, float y1, float line_r,
                                              const ForEachTerrainAction& cb) {
  StripWalk(tmap, x0, y0, x1, y1, line_r, ActionVisit{cb});
}

bool AstarManhattan::ForEachTerrainStripWidth(const IManhattanMap& tmap, float x0, float y0,
                                              float x1, float y1, float line_r,
                                              const ForEachTerrainPredicate& cb) {
  return StripWalk(tmap, x0, y0, x1, y1, line_r, cb);
}

void AstarManhattan::NormalizeTerrainRegionByBlock(const IManhattanMap& tmap, int32_t& min_x,
                                                   int32_t& min_y, int32_t& max_x, int32_t& max_y) {
  // Clamps each bound on one side only, so a region outside the map comes out reversed: 12 .. 14
  // with 10 columns becomes 12 .. 9. A caller looping min to max then visits nothing.
  min_x = std::max(min_x, 0);
  min_y = std::max(min_y, 0);
  max_x = std::min(max_x, tmap.XCount() - 1);
  max_y = std::min(max_y, tmap.YCount() - 1);
}

// ---- Fills ----

bool AstarManhattan::TryFillTerrain(int32_t bx, int32_t by, int32_t value) {
  // Returns true only when the cell's blocked state flips. Writing a different value that leaves
  // the cell as blocked or as free as before updates the map and the cached value but answers
  // false.
  if (!InRangeByBlock(bx, by)) return false;
  if (!manhattan_map->SetValue(bx, by, value)) return false;
  const int32_t i = IndexOf(bx, by);
  if (!HasNode(i)) return false;  // blocked for good: the value is written all the same
  // Read back from the map rather than copied from the argument, so the cache mirrors what the map
  // holds.
  cell_value[static_cast<size_t>(i)] = manhattan_map->GetValue(bx, by);
  const bool blocked = manhattan_map->TestBlock(bx, by);
  if (blocked == CellBlocked(i)) return false;
  // Toggling is right only because the line above has shown that the old and new states differ.
  cell_bits[static_cast<size_t>(i)] ^= kBlocked;
  // The bit is already flipped here, so whatever the reset and the node's callback read from
  // cell_bits is the new state.
  if (space_div != nullptr) SpaceNodeValueReset(*space_div, bx, by);
  if (MMapNode* node = MadeNode(i); node != nullptr && node->OnResetValue) node->OnResetValue(*node);
  dirty_nodes.AddDirty(i);
  return true;
}

void AstarManhattan::FillTerrain(float sx, float sy, int32_t value) {
  if (manhattan_map == nullptr) return;
  ForEachTerrainPoint(*manhattan_map, sx, sy, ForEachTerrainAction([&](int32_t bx, int32_t by) {
    TryFillTerrain(bx, by, value);
  }));
  // Runs once after the whole fill, not per cell, and also when no cell changed. Without a map the
  // method has already returned and this is skipped.
  BeginFindPath();
}

void AstarManhattan::FillTerrain(float sx, float sy, float w, float h, int32_t value) {
  if (manhattan_map == nullptr) return;
  ForEachTerrainRect(
      *manhattan_map, sx, sy, w, h,
      ForEachTerrainAction([&](int32_t bx, int32_t by) { TryFillTerrain(bx, by, value); }));
  BeginFindPath();
}

// The matrix is indexed by map cell, not relative to the filled area, so it must span the whole
// map even for a small fill. Callers check before the walk, so a matrix that is too small throws
// with no cell written.
void AstarManhattan::CheckCoversMap(const CommonLang::MdArray<int32_t, 2>& matrix) const {
  if (matrix.GetLength(0) < xcount || matrix.GetLength(1) < ycount)
    throw CommonLang::ArgumentException("The matrix does not cover the terrain", "matrix");
}

void AstarManhattan::FillTerrain(float sx, float sy, float w, float h,
                                 const CommonLang::MdArray<int32_t, 2>& matrix) {
  if (manhattan_map == nullptr) return;
  CheckCoversMap(matrix);
  ForEachTerrainRect(*manhattan_map, sx, sy, w, h,
                     ForEachTerrainAction([&](int32_t bx, int32_t by) {
                       TryFillTerrain(bx, by, matrix.At(bx, by));
                     }));
  BeginFindPath();
}

void AstarManhattan::FillTerrainByBlock(int32_t bx, int32_t by, int32_t value) {
  // A cell outside the map writes nothing, yet BeginFindPath still runs.
  if (InRangeByBlock(bx, by)) TryFillTerrain(bx, by, value);
  BeginFindPath();
}

namespace {

// Cells max(b, 0) .. min(b + n, count) - 1.
Span BlockSpan(int32_t b, int32_t n, int32_t count) {
  // Widened to 64 bits so b + n cannot overflow. With count = 10, b = 8 and n = 5 give 8 .. 9, and
  // b = -2 and n = 5 give 0 .. 2: the part before the map is cut off, not shifted in. A size of
  // zero or less gives an empty span.
  const int64_t lo = std::max<int64_t>(b, 0);
  const int64_t hi = std::min<int64_t>(static_cast<int64_t>(b) + n, count) - 1;
  if (lo > hi) return {0, -1};
  return {static_cast<int32_t>(lo), static_cast<int32_t>(hi)};
}

// Cells max(b, 0) .. min(b + n, count - 1).
Span BlockSpanInclusive(int32_t b, int32_t n, int32_t count) {
  // One cell longer than BlockSpan while inside the map: b = 2 and n = 3 with count = 10 give 2 ..
  // 5, four cells where BlockSpan gives three.
  const int64_t lo = std::max<int64_t>(b, 0);
  const int64_t hi =
      std::min<int64_t>(static_cast<int64_t>(b) + n, static_cast<int64_t>(count) - 1);
  if (lo > hi) return {0, -1};
  return {static_cast<int32_t>(lo), static_cast<int32_t>(hi)};
}

}  // namespace

void AstarManhattan::FillTerrainByBlock(int32_t bx, int32_t by, int32_t bw, int32_t bh,
                                        int32_t value) {
  if (terrain_map == nullptr) return;
  WalkColumnsOuter(BlockSpan(bx, bw, xcount), BlockSpan(by, bh, ycount), kNoTest,
                   [&](int32_t x, int32_t y) {
                     TryFillTerrain(x, y, value);
                     return false;
                   });
  BeginFindPath();
}

void AstarManhattan::FillTerrainByBlock(int32_t bx, int32_t by, int32_t bw, int32_t bh,
                                        const CommonLang::MdArray<int32_t, 2>& matrix) {
  if (terrain_map == nullptr) return;
  CheckCoversMap(matrix);
  WalkColumnsOuter(BlockSpan(bx, bw, xcount), BlockSpan(by, bh, ycount), kNoTest,
                   [&](int32_t x, int32_t y) {
                     TryFillTerrain(x, y, matrix.At(x, y));
                     return false;
                   });
  BeginFindPath();
}

// ---- Blocking tests ----

bool AstarManhattan::TouchMapBlock(int32_t bx, int32_t by) const {
  // Without terrain everything counts as blocked; TouchMapRect and TouchMapLine answer the same
  // way.
  return terrain_map == nullptr || terrain_map->touchMapBlock(bx, by);
}

bool AstarManhattan::TouchMapRect(float x0, float y0, float x1, float y1) const {
  if (terrain_map == nullptr) return true;
  // The corners may come in any order; the loops below need minimum before maximum.
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  // One cell past the maximum corner, none before the minimum.
  const int64_t ylo = std::max<int64_t>(TruncToS32(y0 / cellh), 0);
  // With cells 10 high, y from 12 to 18 lies in row 1, and rows 1 and 2 are tested. A rectangle
  // well outside the map leaves the low bound above the high one, so no cell is tested and the
  // answer is false.
  const int64_t yhi =
      std::min<int64_t>(static_cast<int64_t>(TruncToS32(y1 / cellh)) + 1, ycount - 1);
  const int64_t xlo = std::max<int64_t>(TruncToS32(x0 / cellw), 0);
  const int64_t xhi =
      std::min<int64_t>(static_cast<int64_t>(TruncToS32(x1 / cellw)) + 1, xcount - 1);
  for (int64_t by = ylo; by <= yhi; ++by)
    for (int64_t bx = xlo; bx <= xhi; ++bx)
      if (BlocksAt(static_cast<int32_t>(bx), static_cast<int32_t>(by))) return true;
  return false;
}

bool AstarManhattan::TouchMapLine(float x0, float y0, float x1, float y1) const {
  if (terrain_map == nullptr) return true;
  const Span xs = SortedCellSpan(x0, x1, cellw, xcount);
  const Span ys = SortedCellSpan(y0, y1, cellh, ycount);
  const auto crosses = [&](float px, float py, float qx, float qy) {
    return CMath::intersectLine(x0, y0, x1, y1, px, py, qx, qy);
  };
  for (int32_t by = ys.lo; by <= ys.hi; ++by) {
    // Cells of one row lie next to each other in cell_bits, so one index per row is enough and bx
    // steps from there.
    const uint8_t* row = cell_bits.data() + static_cast<size_t>(IndexOf(0, by));
    for (int32_t bx = xs.lo; bx <= xs.hi; ++bx) {
      const uint8_t bits = row[bx];
      // A cell without node blocks as soon as it is in the line's bounding box, with no crossing
      // test. A diagonal from cell (0, 0) to (5, 5) is stopped by such a cell at (5, 0).
      if ((bits & kHasNode) == 0) return true;
      const uint8_t sides = bits & kMeshAll;
      if (sides == 0 || sides == kMeshAll) continue;  // no mesh (see MeshOf)
      // The mesh's edges, laid and tested as BlockMesh::Set and TouchLine do.
      const float l = cellw * static_cast<float>(bx);
      const float t = cellh * static_cast<float>(by);
      const float r = l + cellw;
      const float b = t + cellh;
      if ((bits & kMeshT) != 0 && crosses(l, t, r, t)) return true;
      if ((bits & kMeshL) != 0 && crosses(l, t, l, b)) return true;
      if ((bits & kMeshR) != 0 && crosses(r, t, r, b)) return true;
      if ((bits & kMeshB) != 0 && crosses(l, b, r, b)) return true;
    }
  }
  return false;
}

bool AstarManhattan::GetLineTouchPoint(float x0, float y0, float x1, float y1, float& touch_x,
                                       float& touch_y, float& touch_distance) const {
  // Set before the terrain check so the outputs are defined on every return. The distance is
  // squared and stays at kFloatMax when nothing is hit.
  touch_x = 0;
  touch_y = 0;
  touch_distance = kFloatMax;
  if (terrain_map == nullptr) return false;
  bool touched = false;
  const Span xs = SortedCellSpan(x0, x1, cellw, xcount);
  const Span ys = SortedCellSpan(y0, y1, cellh, ycount);
  // One scratch mesh, refilled by MeshOf for each cell, so the scan needs no mesh object per cell.
  BlockMesh mesh;
  WalkRowsOuter(xs, ys, kNoTest, [&](int32_t bx, int32_t by) {
    const int32_t i = IndexOf(bx, by);
    if (!HasNode(i) || !MeshOf(i, mesh)) return false;  // cells without node are skipped
    float x, y, d;
    if (mesh.GetLineTouchPoint(x0, y0, x1, y1, x, y, d) && d < touch_distance) {
      touch_x = x;
      touch_y = y;
      touch_distance = d;
      touched = true;
    }
    // Goes on after a hit: cells come in row order, not in order along the line, so a later cell
    // may hold a nearer touch.
    return false;
  });
  return touched;
}

// ---- Slide ----

AstarManhattan::TryMoveToMapBorderResult AstarManhattan::TryMoveToMapBorder(float& x, float& y,
                                                                            float dx,
                                                                            float dy) const {
  const float ox = x;
  const float oy = y;
  // Cleared when the x step succeeds and set again when the y step fails, so ARRIVE needs both
  // steps to succeed.
  bool touched = true;
  if (!TouchMapBlock(ToBlockX(x + dx), ToBlockY(y))) {
    x = x + dx;
    touched = false;
  }
  // The y step is tested from the x already reached, which makes the mover slide. With cells of
  // 10, a move of (10, 10) from (5, 5) with cell (1, 0) free and (1, 1) blocked ends at (15, 5)
  // with TOUCH.
  if (TouchMapBlock(ToBlockX(x), ToBlockY(y + dy))) {
    touched = true;
  } else {
    y = y + dy;
  }
  // Compares positions, not the flag, so a zero move answers BLOCK even on free ground.
  if (x == ox && y == oy) return TryMoveToMapBorderResult::BLOCK;
  return touched ? TryMoveToMapBorderResult::TOUCH : TryMoveToMapBorderResult::ARRIVE;
}

// ---- Free-cell searches ----

AstarManhattan::MMapNode* AstarManhattan::FindNearRandomMoveableNode(CommonLang::Random& random,
                                                                     float x, float y,
                                                                     float distance,
                                                                     bool recommend) const {
  if (terrain_map == nullptr) return nullptr;
  // The window reaches one cell beyond the distance on each side: x = 50, distance = 20 and cellw
  // = 10 give columns 2 .. 8, if the map is that wide. The 64-bit terms keep the extra 1 from
  // overflowing.
  const int32_t min_x =
      static_cast<int32_t>(std::max<int64_t>(TruncToS32((x - distance) / cellw) - int64_t{1}, 0));
  const int32_t min_y =
      static_cast<int32_t>(std::max<int64_t>(TruncToS32((y - distance) / cellh) - int64_t{1}, 0));
  const int32_t max_x = static_cast<int32_t>(
      std::min<int64_t>(TruncToS32((x + distance) / cellw) + int64_t{1}, xcount - 1));
  const int32_t max_y = static_cast<int32_t>(
      std::min<int64_t>(TruncToS32((y + distance) / cellh) + int64_t{1}, ycount - 1));
  const int64_t w64 = static_cast<int64_t>(max_x) - min_x + 1;
  const int64_t h64 = static_cast<int64_t>(max_y) - min_y + 1;
  // Must precede the draws, which need a positive range; a window off the map ends here.
  if (w64 <= 0 || h64 <= 0) return nullptr;
  const auto w = static_cast<int32_t>(w64);
  const auto h = static_cast<int32_t>(h64);
  const int32_t ox = random.Next(w);  // both draws come before any cell is looked at
  const int32_t oy = random.Next(h);
  for (int32_t i = 0; i < h; ++i)
    for (int32_t j = 0; j < w; ++j) {
      // Starts at the random cell and wraps around within the window, so the search can reach free
      // cells before the start as well as after it.
      const int32_t bx = min_x + CMath::cycNum(ox, j, w);
      const int32_t by = min_y + CMath::cycNum(oy, i, h);
      if (BlocksAt(bx, by)) continue;
      MMapNode* node = NodeAt(bx, by);
      return recommend ? ToRecommend(*node, min_x, min_y, max_x, max_y) : node;
    }
  return nullptr;
}

AstarManhattan::MMapNode* AstarManhattan::ToRecommend(MMapNode& src, int32_t min_x, int32_t min_y,
                                                      int32_t max_x, int32_t max_y) const {
  // Prefers a node with the all-cross property: src itself, else the first neighbour in table
  // order that has it within the given bounds. Otherwise src comes back, so the result is not
  // null.
  if (src.IsAllCross()) return &src;
  for (const NearOffset& o : near_table_inclined) {
    const int32_t bx = src.bx + o.dx;
    const int32_t by = src.by + o.dy;
    if (bx < min_x || bx > max_x || by < min_y || by > max_y) continue;
    // Needed besides the window test, because FindNearMoveableNodeByBlock passes its block uncut
    // and that can extend past the map. IndexOf must only see cells inside.
    if (!InRangeByBlock(bx, by)) continue;
    const int32_t i = IndexOf(bx, by);
    if (HasNode(i) && (cell_bits[static_cast<size_t>(i)] & kAllCross) != 0) return NodeOf(i);
  }
  return &src;
}

AstarManhattan::MMapNode* AstarManhattan::FindNearMoveableNodeByBlock(int32_t sx, int32_t sy,
                                                                      int32_t sw, int32_t sh,
                                                                      bool recommend) const {
  if (terrain_map == nullptr) return nullptr;
  // The search grows from the block's middle cell: sx = 4 and sw = 5 give cx = 6 and xend = 8.
  const int64_t cx = static_cast<int64_t>(sx) + sw / 2;
  const int64_t cy = static_cast<int64_t>(sy) + sh / 2;
  const int64_t xend = static_cast<int64_t>(sx) + sw - 1;
  const int64_t yend = static_cast<int64_t>(sy) + sh - 1;
  // Cells outside the map have no node, so each ring is cut to the part of
  // the block inside the map; once a ring covers all of it, later rings
  // would only rescan the same cells.
  const int64_t xlo = std::max<int64_t>(sx, 0);
  const int64_t xhi = std::min<int64_t>(xend, xcount - 1);
  const int64_t ylo = std::max<int64_t>(sy, 0);
  const int64_t yhi = std::min<int64_t>(yend, ycount - 1);
  // Also catches a width or height of zero or less, where the end lies before the start.
  if (xlo > xhi || ylo > yhi) return nullptr;
  const int64_t rings = std::max<int64_t>(sw / 2 + 1, sh / 2 + 1);
  // Rings before this one miss that part entirely.
  const int64_t first = std::max({int64_t{0}, xlo - cx, cx - xhi, ylo - cy + 1, cy - yhi});
  for (int64_t i = first; i <= rings; ++i) {
    // A ring is a full square scanned from its low corner, not an outline. Around (6, 6) ring 0
    // has no rows, and ring 1 covers columns 5 .. 7 and rows 5 .. 6, starting at (5, 5). Cells
    // seen in earlier rings were blocked and are passed over again.
    for (int64_t bx = std::max(cx - i, xlo); bx <= std::min(cx + i, xhi); ++bx)
      for (int64_t by = std::max(cy - i, ylo); by <= std::min(cy + i - 1, yhi);
           ++by) {  // one row short of cy + i
        if (BlocksAt(static_cast<int32_t>(bx), static_cast<int32_t>(by))) continue;
        MMapNode* node = NodeAt(static_cast<int32_t>(bx), static_cast<int32_t>(by));
        if (!recommend) return node;
        // The block's ends are 64-bit and may exceed the int32_t bounds ToRecommend takes, so they
        // are capped first.
        constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
        return ToRecommend(*node, sx, sy, static_cast<int32_t>(std::min(xend, kMax)),
                           static_cast<int32_t>(std::min(yend, kMax)));
      }
    if (cx - i <= xlo && cx + i >= xhi && cy - i <= ylo && cy + i - 1 >= yhi) break;
  }
  return nullptr;
}

bool AstarManhattan::CheckNearExpectByBlock(int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                                            bool expect_block) const {
  // No terrain acts as all blocked: true when blocked cells are expected, false when free ones
  // are.
  if (terrain_map == nullptr) return expect_block;
  // True when no cell in the other state is found, so a block wholly off the map also answers
  // true. The inclusive span looks at one more column and row than GetNearExpectCountByBlock does
  // for the same arguments.
  return !WalkColumnsOuter(BlockSpanInclusive(sx, sw, xcount), BlockSpanInclusive(sy, sh, ycount),
                           kNoTest, [&](int32_t bx, int32_t by) {
                             const bool blocked = BlocksAt(bx, by);
                             return blocked !=
                                    expect_block;  // stop at the first cell in the other state
                           });
}

int32_t AstarManhattan::GetNearExpectCountByBlock(int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                                                  bool expect_block) const {
  // Zero even when blocked cells are expected, unlike the check above. Cells outside the map are
  // not counted either.
  if (terrain_map == nullptr) return 0;
  int32_t count = 0;
  WalkColumnsOuter(BlockSpan(sx, sw, xcount), BlockSpan(sy, sh, ycount), kNoTest,
                   [&](int32_t bx, int32_t by) {
                     const bool blocked = BlocksAt(bx, by);
                     if (blocked == expect_block) ++count;
                     return false;
                   });
  return count;
}

}  // namespace CommonAI::Zone::Helper
