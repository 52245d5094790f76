/*
 * Checks how a grid pathfinder sees its terrain: the edge meshes of open cells beside walls, the
 * walks over cells under a shape, the fills that change cells, and the touch, slide and
 * nearest-free-cell queries. Maps are drawn as rows of text, a dot for an open cell and a hash for
 * a blocked one, and cell (x, y) spans ten units per axis from (10x, 10y), with rows growing
 * downwards. Visited cells and found nodes are compared as text, so the order of a scan is pinned
 * as strictly as its result. Each test builds its own finder or map.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/lang/list.h"
#include "base/lang/md_array.h"
#include "base/tests/support/scripted_random.h"
#include "zone/space/astar_manhattan.h"
#include "zone/space/zone_manhattan_map.h"
#include "zone/tests/ascii_finders.h"
#include "zone/tests/terrain_test_util.h"

namespace CommonAI::Zone::Helper {
namespace {

using CommonLang::New;
using CommonLang::Geometry::Line2;
using CommonLang::Geometry::Vector2;
using CommonLang::testing::RandomCall;
using CommonLang::testing::ScriptedRandom;
using testing::TerrainOf;
using Move = AstarManhattan::TryMoveToMapBorderResult;
using MMapNode = AstarManhattan::MMapNode;

// The distance GetLineTouchPoint reports when nothing is touched, so a caller that keeps the
// smallest distance needs no special case for a miss.
constexpr float kFloatMax = std::numeric_limits<float>::max();

using testing::FinderOf;

// A missing node becomes "none", so a search that finds nothing can be compared as text without
// dereferencing null.
std::string Name(const MMapNode* n) {
  return n == nullptr ? "none" : std::to_string(n->BX()) + "," + std::to_string(n->BY());
}

// Records the cells a walk visits, as "x,y" items.
struct Visits {
  std::string text;
  AstarManhattan::ForEachTerrainAction Action() {
    // The callback captures this object's address, so the Visits must stay alive and in place for
    // as long as the returned action is used.
    return [this](int32_t bx, int32_t by) { Add(bx, by); };
  }
  void Add(int32_t bx, int32_t by) {
    // The separator goes before every item but the first, which leaves an empty walk as the empty
    // string that the case tables expect.
    if (!text.empty()) text += ' ';
    text += std::to_string(bx) + "," + std::to_string(by);
  }
};

TEST(AstarManhattanTerrainTest, MeshesMarkTheEdgesFacingBlockedCells) {
  auto astar = FinderOf({
      ".....",  //
      ".#...",  //
      ".....",
  });
  // The wall at (1, 1) lies to the left of (2, 1), so only the left edge is marked.
  const auto& left = astar->GetMapNode(2, 1)->Mesh();
  ASSERT_NE(left, nullptr);
  EXPECT_TRUE(left->IsTestLeft());
  EXPECT_FALSE(left->IsTestTop() || left->IsTestRight() || left->IsTestBottom());
  EXPECT_EQ(left->c_block.Mask(), 0xF2);  // the four upper bits stay set
  // The corners are world positions: cell (2, 1) runs from 20 to 30 in x and from 10 to 20 in y.
  EXPECT_EQ(left->c_point_TL, Vector2(20, 10));
  EXPECT_EQ(left->c_point_TR, Vector2(30, 10));
  EXPECT_EQ(left->c_point_BR, Vector2(30, 20));
  EXPECT_EQ(left->c_point_BL, Vector2(20, 20));
  EXPECT_EQ(astar->GetMapNode(3, 1)->Mesh(), nullptr);      // no blocked 4-neighbour
  const auto& topBottom = astar->GetMapNode(1, 0)->Mesh();  // the map edge above, the wall below
  ASSERT_NE(topBottom, nullptr);
  EXPECT_TRUE(topBottom->c_block_T() && topBottom->c_block_B());
  EXPECT_FALSE(topBottom->c_block_L() || topBottom->c_block_R());

  // A lone cell has the map border on all four sides, yet it gets no mesh at all. A null mesh
  // therefore means either no blocked side or four of them, and callers can't tell the two apart
  // by it.
  EXPECT_EQ(FinderOf({"."})->GetMapNode(0, 0)->Mesh(), nullptr);  // all four blocked
}

TEST(AstarManhattanTerrainTest, MeshEdgesInTheirOrder) {
  auto astar = FinderOf({".."});
  // ToLines appends without clearing, so the edges of both cells collect here and the order inside
  // each mesh becomes visible: top, right, bottom, left, with unmarked edges left out.
  CommonLang::List<Line2> lines;
  astar->GetMapNode(0, 0)->Mesh()->ToLines(lines);  // T, B, L
  astar->GetMapNode(1, 0)->Mesh()->ToLines(lines);  // T, R, B
  const std::vector<std::pair<Vector2, Vector2>> expected = {
      {{0, 0}, {10, 0}},  {{0, 10}, {10, 10}}, {{0, 0}, {0, 10}},
      {{10, 0}, {20, 0}}, {{20, 0}, {20, 10}}, {{10, 10}, {20, 10}},
  };
  ASSERT_EQ(lines.Count(), static_cast<int32_t>(expected.size()));
  for (int32_t i = 0; i < lines.Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].P, expected[static_cast<size_t>(i)].first);
    EXPECT_EQ(lines[i].Q, expected[static_cast<size_t>(i)].second);
  }
}

TEST(AstarManhattanTerrainTest, MeshTouchTests) {
  auto astar = FinderOf({".."});
  // Spans 10 to 20 in x and 0 to 10 in y. Its left side faces the other open cell and so carries
  // no edge.
  const MMapNode& right = *astar->GetMapNode(1, 0);  // edges T, R, B
  EXPECT_TRUE(right.TouchLine(15, 5, 25, 5));
  EXPECT_FALSE(right.TouchLine(15, 5, 5, 5));  // through the open left edge
  // Lies wholly inside the cell. Only crossing a marked edge counts, not being in the cell.
  EXPECT_FALSE(right.TouchLine(12, 2, 18, 8));
  // Reaches from x 19 to 25 and so crosses the right edge at x 20. The next rectangle starts at
  // 25, past that edge, and misses.
  EXPECT_TRUE(right.TouchRect(19, 5, 25, 6));
  EXPECT_FALSE(right.TouchRect(25, 0, 30, 5));

  struct Case {
    float sx, sy, dx, dy;
    bool touched;
    float x, y, d;
  };
  // The distance is squared: from (15, 5) to (20, 5) gives 5 * 5 = 25, and to the corner (20, 10)
  // gives 25 + 25 = 50. On a miss the point is the start of the line, here (12, 5), with the
  // largest float as distance.
  const Case cases[] = {
      {15, 5, 25, 5, true, 20, 5, 25},    // right edge
      {15, 5, 15, -5, true, 15, 0, 25},   // top edge
      {15, 5, 25, 15, true, 20, 10, 50},  // through the corner: the first edge tried
      {12, 5, 18, 5, false, 12, 5, kFloatMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    // Values that no case expects, so an output left unwritten shows up as a failure.
    float x = -1, y = -1, d = -1;
    EXPECT_EQ(right.GetLineTouchPoint(c.sx, c.sy, c.dx, c.dy, x, y, d), c.touched);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(d, c.d);
  }

  // Without a mesh every test answers false and the touch point is zero.
  auto open = FinderOf({"...", "...", "..."});
  // The centre of an open 3 x 3 map is the one cell there with neither a wall nor the map border
  // beside it, and hence no mesh.
  const MMapNode& inner = *open->GetMapNode(1, 1);
  float x = -1, y = -1, d = -1;
  EXPECT_FALSE(inner.GetLineTouchPoint(0, 0, 30, 30, x, y, d));
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
  EXPECT_EQ(d, 0.0f);
  EXPECT_FALSE(inner.TouchLine(0, 0, 30, 30));
  EXPECT_FALSE(inner.TouchRect(0, 0, 30, 30));
}

TEST(AstarManhattanTerrainTest, ShapeWalksVisitTheirCells) {
  ZoneManhattanMap map(TerrainOf({".......", ".......", "......."}), nullptr);  // 7 x 3 cells of 10
  struct Case {
    const char* name;
    std::function<void(const AstarManhattan::ForEachTerrainAction&)> walk;
    const char* cells;
  };
  // Positions become cells by division that truncates towards zero, so -5 still falls in column 0
  // while -10 falls in column -1, off the map. The round at (15, 15) with radius 7 skips (0, 0),
  // whose nearest corner (10, 10) is 7.07 away. The ellipse is given by its box and reaches row 2
  // only at (30, 20), a point shared by columns 2 and 3. The strip's cells fit 6 units on each
  // side of the line: y from 9 to 21 enters rows 0 and 2.
  const Case cases[] = {
      {"point", [&](auto& cb) { AstarManhattan::ForEachTerrainPoint(map, 15, 25, cb); }, "1,2"},
      {"point just left of the map",
       [&](auto& cb) { AstarManhattan::ForEachTerrainPoint(map, -5, 5, cb); }, "0,0"},
      {"point off the map", [&](auto& cb) { AstarManhattan::ForEachTerrainPoint(map, 75, 5, cb); },
       ""},
      {"rect, columns outer",
       [&](auto& cb) { AstarManhattan::ForEachTerrainRect(map, 5, 5, 10, 10, cb); },
       "0,0 0,1 1,0 1,1"},
      {"empty rect", [&](auto& cb) { AstarManhattan::ForEachTerrainRect(map, 15, 15, 0, 0, cb); },
       "1,1"},
      {"rect ending at -CellW",
       [&](auto& cb) { AstarManhattan::ForEachTerrainRect(map, -30, 0, 20, 0, cb); }, ""},
      {"rect ending in (-CellW, 0)",
       [&](auto& cb) { AstarManhattan::ForEachTerrainRect(map, -30, 0, 25, 0, cb); }, "0,0"},
      {"rect clamped",
       [&](auto& cb) { AstarManhattan::ForEachTerrainRect(map, 55, 15, 100, 100, cb); },
       "5,1 5,2 6,1 6,2"},
      {"round", [&](auto& cb) { AstarManhattan::ForEachTerrainRound(map, 15, 15, 7, cb); },
       "0,1 1,0 1,1 1,2 2,1"},
      {"ellipse", [&](auto& cb) { AstarManhattan::ForEachTerrainEllipse(map, 0, 0, 60, 20, cb); },
       "0,0 0,1 1,0 1,1 2,0 2,1 2,2 3,0 3,1 3,2 4,0 4,1 5,0 5,1 6,0 6,1"},
      {"line, rows outer",
       [&](auto& cb) { AstarManhattan::ForEachTerrainLine(map, 5, 5, 25, 15, cb); },
       "0,0 1,0 1,1 2,1"},
      {"line reversed",
       [&](auto& cb) { AstarManhattan::ForEachTerrainLine(map, 25, 15, 5, 5, cb); },
       "0,0 1,0 1,1 2,1"},
      {"line inside one cell crosses no edge",
       [&](auto& cb) { AstarManhattan::ForEachTerrainLine(map, 1, 1, 8, 8, cb); }, ""},
      {"strip, rows outer",
       [&](auto& cb) { AstarManhattan::ForEachTerrainStripWidth(map, 5, 15, 35, 15, 6, cb); },
       "0,0 1,0 2,0 3,0 0,1 1,1 2,1 3,1 0,2 1,2 2,2 3,2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh recorder per case, since the text only grows. The reversed line yields the same text
    // as the forward one because the order comes from the scan, not from the direction of the
    // line.
    Visits v;
    c.walk(v.Action());
    EXPECT_EQ(v.text, c.cells);
  }
}

TEST(AstarManhattanTerrainTest, PredicateWalksStopAtTheFirstTrue) {
  ZoneManhattanMap map(TerrainOf({"....", "....", "...."}), nullptr);
  Visits v;
  // Builds a predicate that records each cell before it answers, so the cell that ends the walk is
  // part of the text. The explicit ForEachTerrainPredicate type selects the overloads that return
  // whether some cell answered true.
  const auto stopAt = [&](int32_t x, int32_t y) {
    return AstarManhattan::ForEachTerrainPredicate([&v, x, y](int32_t bx, int32_t by) {
      v.Add(bx, by);
      return bx == x && by == y;
    });
  };
  // Columns are the outer loop, so (1, 0) is third and (1, 1) is never reached.
  EXPECT_TRUE(AstarManhattan::ForEachTerrainRect(map, 5, 5, 10, 10, stopAt(1, 0)));
  EXPECT_EQ(v.text, "0,0 0,1 1,0");
  v.text.clear();
  // The target (3, 3) is not under the line, so the walk visits all its cells and returns false.
  // The text has to be cleared before each walk that is compared.
  EXPECT_FALSE(AstarManhattan::ForEachTerrainLine(map, 5, 5, 25, 15, stopAt(3, 3)));
  EXPECT_EQ(v.text, "0,0 1,0 1,1 2,1");
  v.text.clear();
  EXPECT_TRUE(AstarManhattan::ForEachTerrainPoint(map, 5, 5, stopAt(0, 0)));
  // x of -15 lies in column -1, so the predicate is not called and the answer is false.
  EXPECT_FALSE(AstarManhattan::ForEachTerrainPoint(map, -15, 5, stopAt(0, 0)));
  EXPECT_TRUE(AstarManhattan::ForEachTerrainRound(map, 15, 15, 3, stopAt(1, 1)));
  EXPECT_TRUE(AstarManhattan::ForEachTerrainEllipse(map, 10, 10, 10, 10, stopAt(1, 1)));
  EXPECT_TRUE(AstarManhattan::ForEachTerrainStripWidth(map, 5, 15, 35, 15, 2, stopAt(2, 1)));

  int32_t min_x = -3, min_y = -1, max_x = 10, max_y = 2;
  // The bounds are changed in place and both ends are inclusive: on this 4 x 3 map x is clamped
  // from -3..10 to 0..3 and y from -1..2 to 0..2.
  AstarManhattan::NormalizeTerrainRegionByBlock(map, min_x, min_y, max_x, max_y);
  EXPECT_EQ(min_x, 0);
  EXPECT_EQ(min_y, 0);
  EXPECT_EQ(max_x, 3);
  EXPECT_EQ(max_y, 2);
}

TEST(AstarManhattanTerrainTest, FillsWriteCellsAndRelink) {
  auto astar = FinderOf({"....", "....", "...."});
  IManhattanMap& map = *astar->MMap();
  astar->FillTerrain(15, 15, '#');
  EXPECT_EQ(map.GetValue(1, 1), '#');
  EXPECT_TRUE(astar->GetMapNode(1, 1)->Blocked());
  EXPECT_EQ(astar->DirtySet().Count(), 0);                 // applied at once
  // A corner cell starts with three links, right, down and diagonal. Blocking (1, 1) removes the
  // diagonal one.
  EXPECT_EQ(astar->GetMapNode(0, 0)->Nexts().size(), 2u);  // relinked
  // The rectangle is a position plus a size: 25 to 35 covers columns 2 and 3, and 5 to 15 covers
  // rows 0 and 1.
  astar->FillTerrain(25, 5, 10, 10, '#');                  // columns 2..3, rows 0..1
  std::string cells;
  for (int by = 0; by < 3; ++by)
    for (int bx = 0; bx < 4; ++bx) cells += map.GetValue(bx, by) == 0 ? '.' : '#';
  EXPECT_EQ(cells, "..##.###....");
  // Here the numbers are a first cell and a cell count: three columns from -1 are -1..1, of which
  // 0 and 1 exist, and two rows from -1 leave row 0.
  astar->FillTerrainByBlock(-1, -1, 3, 2, '#');  // columns 0..1, row 0
  astar->FillTerrainByBlock(3, 2, 5, 5, '#');    // clamped to the last cell
  astar->FillTerrainByBlock(9, 9, '#');          // outside: nothing
  cells.clear();
  for (int by = 0; by < 3; ++by)
    for (int bx = 0; bx < 4; ++bx) cells += map.GetValue(bx, by) == 0 ? '.' : '#';
  EXPECT_EQ(cells, "####.###...#");
  // Cells outside the map are refused by the return value, not by an exception.
  EXPECT_FALSE(astar->TryFillTerrain(4, 0, 0));
  EXPECT_FALSE(astar->TryFillTerrain(0, -1, 0));
}

TEST(AstarManhattanTerrainTest, MatrixFillsReadAbsolutePositions) {
  auto astar = FinderOf({"....", "...."});
  CommonLang::MdArray<int32_t, 2> matrix({4, 2});
  // Each value names its own cell, so a value read from the wrong place would show. An index
  // relative to the rectangle would put 0 and 10 into (1, 0) and (2, 0) instead of 10 and 20.
  for (int bx = 0; bx < 4; ++bx)
    for (int by = 0; by < 2; ++by) matrix.At(bx, by) = bx * 10 + by;
  astar->FillTerrain(15, 5, 10, 0, matrix);  // columns 1..2, row 0
  astar->FillTerrainByBlock(3, 1, 1, 1, matrix);
  IManhattanMap& map = *astar->MMap();
  EXPECT_EQ(map.GetValue(0, 0), 0);
  EXPECT_EQ(map.GetValue(1, 0), 10);
  EXPECT_EQ(map.GetValue(2, 0), 20);
  EXPECT_EQ(map.GetValue(3, 0), 0);
  EXPECT_EQ(map.GetValue(3, 1), 31);
  EXPECT_TRUE(astar->GetMapNode(3, 1)->Blocked());

  // A matrix that does not cover the map is refused before anything is
  // written.
  CommonLang::MdArray<int32_t, 2> small({3, 2});
  // A value that differs from the map's 0, so the last check of this test would notice a cell
  // written before the size was refused. The fill would touch only cell (0, 0), which the matrix
  // does hold; the size test is against the whole map.
  small.At(0, 0) = 7;
  EXPECT_THROW(astar->FillTerrain(0, 0, 5, 5, small), CommonLang::ArgumentException);
  EXPECT_THROW(astar->FillTerrainByBlock(0, 0, 1, 1, small), CommonLang::ArgumentException);
  // Enough columns but one row too few, so both dimensions have to be tested.
  CommonLang::MdArray<int32_t, 2> flat({4, 1});
  EXPECT_THROW(astar->FillTerrainByBlock(0, 0, 1, 1, flat), CommonLang::ArgumentException);
  EXPECT_EQ(map.GetValue(0, 0), 0);
}

TEST(AstarManhattanTerrainTest, FillsTellTheCoarseSearchThroughTheNode) {
  auto astar = FinderOf({"...", "..."});
  std::vector<std::string> calls;
  // The callback fires when a node flips between open and blocked, which is also when
  // TryFillTerrain returns true. Code that relies on it does not hear of one blocking value
  // replacing another.
  astar->GetMapNode(1, 0)->OnResetValue = [&](MMapNode& n) { calls.push_back(Name(&n)); };
  EXPECT_FALSE(astar->TryFillTerrain(1, 0, 0));    // unchanged value
  EXPECT_TRUE(astar->TryFillTerrain(1, 0, '#'));   // blocked now
  EXPECT_FALSE(astar->TryFillTerrain(1, 0, '%'));  // still blocked: no call
  EXPECT_TRUE(astar->TryFillTerrain(1, 0, 0));
  EXPECT_EQ(calls, (std::vector<std::string>{"1,0", "1,0"}));
  // Two flips of the same node leave one entry, since the dirty set holds a node once.
  EXPECT_EQ(astar->DirtySet().Count(), 1);
}

TEST(AstarManhattanTerrainTest, BlockingTests) {
  auto astar = FinderOf({
      "....",  //
      "....",  //
      "..#.",  //
      "....",
  });
  EXPECT_TRUE(astar->TouchMapBlock(2, 2));
  // Cells off the map count as blocked, in contrast to TouchMapRect, where a rectangle wholly
  // outside touches nothing.
  EXPECT_TRUE(astar->TouchMapBlock(-1, 0));
  EXPECT_TRUE(astar->TouchMapBlock(0, 4));
  EXPECT_FALSE(astar->TouchMapBlock(1, 2));
  struct Case {
    float x0, y0, x1, y1;
    bool touch;
  };
  // The rectangle reaches one cell past the cell of its maximum corner,
  // none before the minimum one.
  const Case rects[] = {
      {0, 0, 15, 15, true},   {0, 0, 5, 5, false},     {15, 15, 0, 0, true},
      {25, 25, 35, 35, true}, {31, 31, 39, 39, false}, {-50, -50, -20, -20, false},
  };
  for (const Case& c : rects) {
    SCOPED_TRACE(std::to_string(c.x0) + "," + std::to_string(c.y0));
    EXPECT_EQ(astar->TouchMapRect(c.x0, c.y0, c.x1, c.y1), c.touch);
  }
  astar->FillTerrainByBlock(3, 3, '#');
  EXPECT_TRUE(astar->TouchMapRect(31, 31, 39, 39));  // a node blocked by a fill
}

TEST(AstarManhattanTerrainTest, LineTests) {
  auto astar = FinderOf({
      ".....",  //
      ".#...",  //
      ".....",
  });
  EXPECT_FALSE(astar->TouchMapLine(31, 11, 39, 19));  // one open cell without mesh
  EXPECT_TRUE(astar->TouchMapLine(25, 15, 5, 15));    // into the wall
  EXPECT_TRUE(astar->TouchMapLine(5, 5, 25, 25));     // the box holds the cell without node
  // Passes through (40, 10) among open cells. The nearest marked edges are the map border at y 0
  // and x 50, which the segment does not reach.
  EXPECT_FALSE(astar->TouchMapLine(35, 5, 45, 15));

  struct Case {
    float x0, y0, x1, y1;
    bool touched;
    float x, y, d;
  };
  // In the second case (0, 1) reports x 10 at 35 * 35 = 1225 and (2, 1) reports x 20 at 25 * 25 =
  // 625, so stopping at the first report would return the wrong edge. A miss gives the point (0,
  // 0) here, unlike the single-node call, which leaves the start of the line.
  const Case cases[] = {
      // Starts in the cell without node (skipped): the wall's edge in the
      // next open cell.
      {15, 15, 35, 15, true, 20, 15, 25},
      // Two cells report; the nearer point wins though found later.
      {45, 15, 5, 15, true, 20, 15, 625},
      {31, 11, 39, 19, false, 0, 0, kFloatMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x0) + "," + std::to_string(c.y0));
    float x = -1, y = -1, d = -1;
    EXPECT_EQ(astar->GetLineTouchPoint(c.x0, c.y0, c.x1, c.y1, x, y, d), c.touched);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(d, c.d);
  }
}

TEST(AstarManhattanTerrainTest, TryMoveToMapBorderSlidesAxisByAxis) {
  auto astar = FinderOf({
      "...",  //
      ".#.",  //
      "...",
  });
  struct Case {
    const char* name;
    float x, y, dx, dy;
    Move result;
    float ex, ey;
  };
  // The diagonal target itself is not tried: from (5, 15) by (10, 10) the cell at (15, 25) is
  // open, but the x step lands in the wall, so only y is applied. A step of zero in both axes
  // counts as BLOCK even on open ground. TOUCH also covers leaving a blocked cell, although the
  // whole move succeeds.
  const Case cases[] = {
      {"no move on open ground", 5, 5, 0, 0, Move::BLOCK, 5, 5},
      {"free in x", 5, 5, 10, 0, Move::ARRIVE, 15, 5},
      {"free in both", 5, 5, 0, 10, Move::ARRIVE, 5, 15},
      {"blocked in x, free in y", 5, 15, 10, 10, Move::TOUCH, 5, 25},
      {"free in x, blocked in y", 5, 5, 10, 10, Move::TOUCH, 15, 5},
      {"standing in a blocked cell, moving into a free one", 15, 15, 0, 10, Move::TOUCH, 15, 25},
      {"blocked in x, no y move", 5, 15, 10, 0, Move::BLOCK, 5, 15},
      {"y into (-CellH, 0) is still the first row", 25, 5, 10, -10, Move::TOUCH, 25, -5},
      {"off the map", 25, 5, 10, -15, Move::BLOCK, 25, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float x = c.x, y = c.y;
    // x and y are both input and output, so each case works on copies of its start.
    EXPECT_EQ(astar->TryMoveToMapBorder(x, y, c.dx, c.dy), c.result);
    EXPECT_EQ(x, c.ex);
    EXPECT_EQ(y, c.ey);
  }
}

TEST(AstarManhattanTerrainTest, FindNearRandomMoveableNodeDrawsTwiceThenScans) {
  auto astar = FinderOf({
      "......",  //
      "...##.",  //
      "......",  //
      "......",  //
      "......",  //
      "......",
  });
  struct Case {
    const char* name;
    int32_t ox, oy;
    bool recommend;
    const char* node;
  };
  // Box columns and rows 0..4 around (25, 25) with distance 10.
  const Case cases[] = {
      {"first cell free", 0, 0, false, "0,0"},
      {"offset wraps in the row", 3, 1, false, "0,1"},
      {"recommend: an all-cross neighbour", 3, 1, true, "1,1"},
      {"inner cell is its own recommendation", 1, 3, true, "1,3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedRandom random;
    random.QueueInts({c.ox, c.oy});
    EXPECT_EQ(Name(astar->FindNearRandomMoveableNode(random, 25, 25, 10, c.recommend)), c.node);
    // Pins the number and the limits of the draws, because an additional draw would shift each
    // later value taken from the same random source.
    EXPECT_EQ(random.Calls(), (std::vector<RandomCall>{RandomCall::Max(5), RandomCall::Max(5)}));
  }
  ScriptedRandom none;
  EXPECT_EQ(astar->FindNearRandomMoveableNode(none, -100, 25, 10, false), nullptr);
  EXPECT_TRUE(none.Calls().empty());  // an empty box draws nothing

  auto walls = FinderOf({"###", "###"});
  ScriptedRandom random;
  random.QueueInts({0, 1});
  // Both draws happen before the scan, even when no cell turns out to be free.
  EXPECT_EQ(walls->FindNearRandomMoveableNode(random, 5, 5, 1, true), nullptr);
  EXPECT_EQ(random.Calls(), (std::vector<RandomCall>{RandomCall::Max(2), RandomCall::Max(2)}));
}

TEST(AstarManhattanTerrainTest, ToRecommendPrefersTheFirstAllCrossNeighbour) {
  auto astar = FinderOf({
      ".......",  //
      ".......",  //
      ".......",  //
      "...#...",  //
      ".......",  //
      ".......",  //
      ".......",
  });
  MMapNode& src = *astar->GetMapNode(2, 2);
  // The wall at (3, 3) is diagonal to (2, 2) and takes away one of its links.
  ASSERT_FALSE(src.IsAllCross());
  EXPECT_EQ(Name(astar->ToRecommend(src, 0, 0, 6, 6)), "2,1");  // up first
  EXPECT_EQ(Name(astar->ToRecommend(src, 0, 2, 6, 6)), "1,2");  // then left
  EXPECT_EQ(Name(astar->ToRecommend(src, 2, 2, 2, 2)), "2,2");  // none within the bounds
  // A node that already has all its links is returned as it is, even though (1, 1) lies outside
  // the given bounds.
  EXPECT_EQ(Name(astar->ToRecommend(*astar->GetMapNode(1, 1), 0, 0, 0, 0)), "1,1");
  // The 4-neighbour finder uses the same eight offsets.
  auto cross =
      FinderOf({".......", ".......", ".......", "...#...", ".......", ".......", "......."}, false);
  // Bounds of columns 4..6 and rows 0..1 leave (4, 1) as the only neighbour of (3, 2) inside them.
  EXPECT_EQ(Name(cross->ToRecommend(*cross->GetMapNode(3, 2), 4, 0, 6, 1)), "4,1");  // a diagonal
}

TEST(AstarManhattanTerrainTest, FindNearMoveableNodeByBlockWalksRings) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int32_t sx, sy, sw, sh;
    const char* node;
  };
  // With centre (2, 2), ring r spans columns 2-r..2+r but rows 2-r..1+r, columns outermost. In the
  // second case (1, 3) is open and would come before (2, 1) if ring 1 included row 3. In the third
  // (0, 4) is open but has to wait for ring 3, so (4, 3) wins.
  const Case cases[] = {
      {"ring 1 starts at its top-left, not the centre",
       {".....", ".....", ".....", ".....", "....."},
       0,
       0,
       5,
       5,
       "1,1"},
      {"next column of ring 1", {".....", ".#...", ".#...", ".....", "....."}, 0, 0, 5, 5, "2,1"},
      {"ring 2 stops one row short",
       {"#####", "#####", "#####", "####.", ".####"},
       0,
       0,
       5,
       5,
       "4,3"},
      {"the last row only in ring 3",
       {"#####", "#####", "#####", "#####", ".###."},
       0,
       0,
       5,
       5,
       "0,4"},
      {"single cell", {".....", ".....", "....."}, 2, 1, 1, 1, "2,1"},
      {"open cells only outside the block", {".....", ".###.", "....."}, 1, 1, 3, 1, "none"},
      {"block past the map", {"...", "...", "..."}, 2, 2, 4, 4, "2,2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto astar = FinderOf(c.rows);
    EXPECT_EQ(Name(astar->FindNearMoveableNodeByBlock(c.sx, c.sy, c.sw, c.sh, false)), c.node);
  }
  // Huge blocks: only the part inside the map is scanned, in the same
  // order.
  auto small = FinderOf({"#..", "..."});
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // The centre is far off to the lower right, so the rings grow towards the map and the first one
  // to meet it starts at (1, 1), not at the top-left cell.
  EXPECT_EQ(Name(small->FindNearMoveableNodeByBlock(0, 0, kMax, kMax, false)), "1,1");
  EXPECT_EQ(Name(small->FindNearMoveableNodeByBlock(-kMax, -kMax, kMax, kMax, true)), "none");
  // The centre is -1000 + 1001 = 1 on both axes, and ring 1 starts at the blocked (0, 0) and goes
  // on to (0, 1). With a size of 2001 the centre is 0, ring 1 ends at row 0, and (1, 0) comes
  // next.
  EXPECT_EQ(Name(small->FindNearMoveableNodeByBlock(-1000, -1000, 2002, 2002, true)), "0,1");
  EXPECT_EQ(Name(small->FindNearMoveableNodeByBlock(-1000, -1000, 2001, 2001, false)), "1,0");

  // With recommend the bounds are the block's own cells.
  auto astar =
      FinderOf({".......", ".......", ".......", ".......", ".......", ".......", "......."});
  EXPECT_EQ(Name(astar->FindNearMoveableNodeByBlock(0, 0, 3, 3, false)), "0,0");
  EXPECT_EQ(Name(astar->FindNearMoveableNodeByBlock(0, 0, 3, 3, true)), "1,1");
  // The block is one column wide, so (1, 1) is out of bounds and the found cell is kept.
  EXPECT_EQ(Name(astar->FindNearMoveableNodeByBlock(0, 0, 1, 3, true)), "0,0");
}

TEST(AstarManhattanTerrainTest, CheckCoversOneMoreColumnAndRowThanCount) {
  auto astar = FinderOf({
      "..##",  //
      "..##",  //
      "....",
  });
  struct Case {
    int32_t sx, sy, sw, sh;
    bool expect_block;
    bool check;
    int32_t count;
  };
  // CheckNearExpectByBlock asks whether all cells in sx..sx+sw and sy..sy+sh, both ends included,
  // are in the expected state, while the count leaves out the last column and row. A block of one
  // cell at (-1, -1) shows the gap: the check still sees the open (0, 0), but the count is 0.
  const Case cases[] = {
      {0, 0, 1, 1, false, true, 1}, {1, 0, 1, 1, false, false, 1},  // the check sees column 2
      {3, 0, 1, 1, true, true, 1},   // right edge: the extra column is clamped away
      {2, 0, 2, 2, true, false, 4},  // the check sees row 2
      {2, 0, 2, 1, true, true, 2},  {-1, -1, 1, 1, false, true, 0}, {0, 0, 10, 10, false, false, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sx) + "," + std::to_string(c.sy) + " " + std::to_string(c.sw) +
                 "x" + std::to_string(c.sh));
    EXPECT_EQ(astar->CheckNearExpectByBlock(c.sx, c.sy, c.sw, c.sh, c.expect_block), c.check);
    EXPECT_EQ(astar->GetNearExpectCountByBlock(c.sx, c.sy, c.sw, c.sh, c.expect_block), c.count);
  }
}

}  // namespace
}  // namespace CommonAI::Zone::Helper
