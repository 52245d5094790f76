/*
 * Checks a grid pathfinder from construction to disposal: the limits on map size, the nodes with
 * their links, costs and area numbers, the searches with their exact waypoint chains, and changes
 * to the terrain between searches. A search first maps both positions to cells and compares their
 * area numbers, and only then applies pending changes and looks for a path. Area numbers can
 * therefore lag behind the terrain, and several tests pin what happens in that window. Chains are
 * compared as text, so a change in cost or in link order shows up as a different path.
 */
#include "zone/space/astar_manhattan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "zone/space/zone_manhattan_map.h"
#include "zone/space/zone_map_node.h"
#include "zone/tests/ascii_finders.h"
#include "zone/tests/support/open_sized_map.h"
#include "zone/tests/terrain_test_util.h"

namespace CommonAI::Zone::Helper {
namespace {

using CommonLang::New;
using testing::TerrainOf;
using Result = AstarManhattan::FindPathResult;
using MWayPoint = AstarManhattan::MWayPoint;

using testing::FinderOf;

// The cells of a chain as "x,y" items; a point off its cell centre is
// followed by its position in brackets.
std::string Cells(MWayPoint* p) {
  std::string text;
  if (p == nullptr) return text;
  // Walks the chain through its own iterator, which visits each point once even when the chain
  // loops.
  for (MWayPoint& w : *p) {
    if (!text.empty()) text += ' ';
    text += std::to_string(w.BX()) + "," + std::to_string(w.BY());
    // The brackets depend on the centre flag and not on the coordinates, so a point can lie off
    // its centre and still print without them.
    if (!w.IsCenter()) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "[%g %g]", w.PosX(), w.PosY());
      text += buf;
    }
  }
  return text;
}

const std::vector<std::string> kWallWithGap = {
    ".....",  //
    ".....",  //
    "###.#",  //
    ".....",  //
    ".....",
};

TEST(AstarManhattanTest, FindsTheExactChainThroughAGap) {
  struct Case {
    bool inclined;
    const char* cells;
  };
  // With diagonals the chain keeps the centres of the first and last cell and adds the exact end
  // as one more point, hence (0, 4) twice. Without them the end replaces the last centre.
  const Case cases[] = {
      // Steps to (3, 2) diagonally past the blocked corner of (2, 2).
      {true, "0,0 1,1 2,1 3,2 2,3 1,3 0,4 0,4[7 46]"},
      // 4-neighbour: the first point moves to the start (not returned), the
      // last one to the end.
      {false, "1,0 1,1 2,1 3,1 3,2 3,3 2,3 1,3 1,4 0,4[7 46]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inclined);
    auto astar = FinderOf(kWallWithGap, c.inclined);
    Ref<MWayPoint> ret;
    EXPECT_EQ(astar->findPath(3, 4, 7, 46, ret, false), Result::Cross);
    EXPECT_EQ(Cells(ret.get()), c.cells);
  }
}

TEST(AstarManhattanTest, RootStartsAtTheExactStart) {
  auto astar = FinderOf(kWallWithGap);
  // Returns the chain with its root at the exact start. What findPath hands out for the same
  // points begins one point later, at the centre of the first cell.
  Ref<MWayPoint> root = astar->findPathInternal(3, 4, 7, 46, *astar->GetMapNode(0, 0),
                                                *astar->GetMapNode(0, 4), false);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Cells(root.get()), "0,0[3 4] 0,0 1,1 2,1 3,2 2,3 1,3 0,4 0,4[7 46]");
  EXPECT_EQ(root->prev(), nullptr);
  EXPECT_EQ(root->Next()->prev(), root.get());
}

TEST(AstarManhattanTest, CutsABlockedCornerDiagonally) {
  auto astar = FinderOf({
      ".#.",  //
      "#..",  //
      "...",
  });
  // Reused by the second search below, which has to reset it to null when it finds no way.
  Ref<MWayPoint> ret;
  // Both (1, 0) and (0, 1) are blocked, so the step from (0, 0) to (1, 1) squeezes between two
  // walls that meet at a corner.
  EXPECT_EQ(astar->findPath(5, 5, 26, 4, ret, false), Result::Cross);
  EXPECT_EQ(Cells(ret.get()), "0,0 1,1 2,0 2,0[26 4]");
  // 4-neighbour the corner is closed.
  auto cross = FinderOf({".#.", "#..", "..."}, false);
  EXPECT_EQ(cross->findPath(5, 5, 25, 5, ret, false), Result::NoWay);
  EXPECT_EQ(ret, nullptr);
}

TEST(AstarManhattanTest, PrefersCellsAwayFromWalls) {
  // The open middle row has no complexity; the edge rows pay for the
  // missing links.
  auto astar = FinderOf({"......", "......", "......"});
  Ref<MWayPoint> ret;
  EXPECT_EQ(astar->findPath(5, 5, 56, 24, ret, false), Result::Cross);
  // The straight run along row 0 would be no longer, but each of its cells lacks three links. The
  // path drops to row 1 at the first step and leaves it at the last.
  EXPECT_EQ(Cells(ret.get()), "0,0 1,1 2,1 3,1 4,1 5,2 5,2[56 24]");
  auto cross = FinderOf({"......", "......", "......"}, false);
  EXPECT_EQ(cross->findPath(5, 5, 56, 24, ret, false), Result::Cross);
  EXPECT_EQ(Cells(ret.get()), "1,0 1,1 2,1 3,1 4,1 4,2 5,2[56 24]");
}

TEST(AstarManhattanTest, ResultCodes) {
  const std::vector<std::string> rows = {
      "..#.",  //
      "..#.",  //
      "..#.",
  };
  struct Case {
    const char* name;
    float sx, sy, dx, dy;
    Result result;
    const char* cells;
  };
  // Cells decide the result: -10 is column -1 and off the map, while -5 truncates to column 0. The
  // check for a node comes before the one for equal cells, so a start and end in the same blocked
  // cell give NoWay and not Destination. The end is appended even when it is a cell centre, which
  // is why (1, 1) appears twice.
  const Case cases[] = {
      {"start left of the map", -10, 5, 15, 5, Result::OutOfMap, ""},
      {"end below the map", 5, 5, 5, 30, Result::OutOfMap, ""},
      {"end right of the map", 5, 5, 40, 5, Result::OutOfMap, ""},
      {"negative inside the first cell truncates to column 0", -5, -5, 15, 15, Result::Cross,
       "0,0 1,1 1,1"},
      {"same cell", 2, 3, 7, 8, Result::Destination, "0,0[7 8]"},
      {"same cell, at its centre", 2, 3, 5, 5, Result::Destination, "0,0"},
      {"same cell without node", 21, 1, 29, 9, Result::NoWay, ""},
      {"start without node", 25, 5, 5, 5, Result::NoWay, ""},
      {"end without node", 5, 5, 25, 25, Result::NoWay, ""},
      {"different areas", 5, 5, 35, 5, Result::NoWay, ""},
  };
  auto astar = FinderOf(rows);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled with a point beforehand, so the failing cases prove that findPath empties its output
    // and does not merely leave it alone.
    Ref<MWayPoint> ret = New<MWayPoint>(RefOf(astar->GetMapNode(0, 0)));  // cleared first
    EXPECT_EQ(astar->findPath(c.sx, c.sy, c.dx, c.dy, ret, false), c.result);
    EXPECT_EQ(Cells(ret.get()), c.cells);
  }
}

TEST(AstarManhattanTest, RefusesTerrainLargerThan65535) {
  struct Case {
    int32_t xcount, ycount, cellw, cellh;
    bool ok;
  };
  // The limit applies to the whole extent, cell count times cell size: 2 columns of 32768 units
  // make 65536 and are refused, although each factor alone is small enough. Exactly 65535 is
  // accepted.
  const Case cases[] = {
      {1, 1, 65535, 65535, true}, {65535, 1, 1, 1, true},   {1, 1, 65536, 10, false},
      {1, 1, 10, 65536, false},   {2, 1, 32768, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.xcount * c.cellw) + " x " + std::to_string(c.ycount * c.cellh));
    auto info = New<ZoneInfo>(c.xcount, c.ycount, c.cellw, c.cellh);
    auto map = New<ZoneManhattanMap>(info, nullptr);
    if (c.ok) {
      EXPECT_NE(AstarManhattan::Create(map, true, 0), nullptr);
    } else {
      try {
        AstarManhattan::Create(map, true, 0);
        // Reached only when Create returns normally. It records the failure and lets the remaining
        // cases run.
        ADD_FAILURE() << "accepted";
      } catch (const CommonLang::Exception& e) {
        // The wording is matched character by character, so any edit to the message needs the same
        // edit here and in the next test.
        EXPECT_EQ(e.Message(), "Terrain Size must in (0~65535");
      }
    }
  }
  // A null map has its own exception type, separate from the size errors.
  EXPECT_THROW(AstarManhattan::Create(nullptr, true, 0), CommonLang::ArgumentNullException);
}

using SizedMap = testing::OpenSizedMap;

TEST(AstarManhattanTest, RefusesNegativeAndUndefinedSizes) {
  const float nan = std::nanf("");
  // The third map pairs -5 columns with a cell width of 0, so the product is not below zero and
  // the count has to be judged by itself. NaN compares false with every number, so a test of the
  // form "larger than the limit" alone would let it through.
  const SizedMap maps[] = {{-1, 1, 10, 10}, {1, -1, 10, 10}, {-5, 1, 0, 10}, {1, 1, nan, 10}};
  for (const SizedMap& m : maps) {
    try {
      AstarManhattan::Create(std::make_shared<SizedMap>(m), true, 0);
      ADD_FAILURE() << "accepted";
    } catch (const CommonLang::Exception& e) {
      EXPECT_EQ(e.Message(), "Terrain Size must in (0~65535");
    }
  }
}

TEST(AstarManhattanTest, RefusesMoreCellsThanNodesCanAddress) {
  // Narrow cells: within 65535 world units, but columns past 65535.
  EXPECT_THROW(AstarManhattan::Create(std::make_shared<SizedMap>(65537, 1, 0.5f, 10), true, 0),
               CommonLang::ArgumentException);
  auto widest = AstarManhattan::Create(std::make_shared<SizedMap>(65536, 1, 0.5f, 10), false, 0);
  // The last of 65536 columns has index 65535, which the node must return without wrapping.
  EXPECT_EQ(widest->GetMapNode(65535, 0)->BX(), 65535);
}

TEST(AstarManhattanTest, NodesCarryCellDataComplexityAndLinks) {
  auto astar = FinderOf({
      "....",  //
      "....",  //
      "...#",  //
      "....",
  });
  // The diagonal of a 10 x 10 cell, about 14.14. It is the price of one missing link, in both the
  // 8- and the 4-neighbour finder.
  const float diag = std::sqrt(200.0f);
  EXPECT_FLOAT_EQ(astar->CellSqrt(), diag);
  // Cells that are blocked when the finder is built get no node.
  EXPECT_EQ(astar->GetMapNode(3, 2), nullptr);
  AstarManhattan::MMapNode& inner = *astar->GetMapNode(1, 1);
  EXPECT_TRUE(inner.IsAllCross());
  EXPECT_EQ(inner.Complexity(), 0.0f);
  EXPECT_EQ(inner.Nexts().size(), 8u);
  EXPECT_EQ(inner.PosX(), 15.0f);
  EXPECT_EQ(inner.PosY(), 15.0f);

  struct Case {
    int32_t bx, by;
    int missing;
  };
  // A corner lacks 5 of 8 links, and a cell on one side lacks 3. (2, 1) and (2, 2) lose one each
  // to the wall at (3, 2), diagonally and straight. (3, 3) is a corner with that wall above it, so
  // 5 + 1 = 6.
  const Case cases[] = {{0, 0, 5}, {1, 0, 3}, {2, 1, 1}, {2, 2, 1}, {3, 3, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bx) + "," + std::to_string(c.by));
    AstarManhattan::MMapNode& n = *astar->GetMapNode(c.bx, c.by);
    EXPECT_FALSE(n.IsAllCross());
    EXPECT_EQ(n.Nexts().size(), static_cast<size_t>(8 - c.missing));
    EXPECT_EQ(n.Complexity(), diag * static_cast<float>(c.missing));
  }
  // Links follow the near table: up, left, right, down, then diagonals.
  std::string order;
  for (MapNode* m : astar->GetMapNode(2, 1)->Nexts()) {
    auto* n = static_cast<AstarManhattan::MMapNode*>(m);
    order += std::to_string(n->BX()) + std::to_string(n->BY()) + " ";
  }
  // The neighbour (3, 2) would come last but is blocked. It is left out of the list and leaves no
  // empty slot behind.
  EXPECT_EQ(order, "20 11 31 22 10 30 12 ");

  auto cross = FinderOf({"...", "...", "..."}, false);
  // All-cross means every link the finder's mode allows, so four are enough here.
  EXPECT_TRUE(cross->GetMapNode(1, 1)->IsAllCross());
  EXPECT_EQ(cross->GetMapNode(0, 0)->Complexity(), diag * 2);
}

TEST(AstarManhattanTest, CostsAreDistanceToGoalAndStep) {
  auto astar = FinderOf({"....", "....", "...."});
  AstarManhattan::MMapNode& a = *astar->GetMapNode(0, 0);
  AstarManhattan::MMapNode& b = *astar->GetMapNode(1, 1);
  AstarManhattan::MMapNode& c = *astar->GetMapNode(3, 1);
  // GetG measures in cells, not in world units: from (1, 1) to (3, 1) is 2. It adds the complexity
  // of the node it is called on, as the next line shows for the corner.
  EXPECT_EQ(b.GetG(c), 2.0f);  // inner cell: distance alone
  EXPECT_EQ(a.GetG(c), std::sqrt(10.0f) + a.Complexity());
  EXPECT_EQ(b.GetH(b), 0.0f);
  // GetH adds the complexity of its argument, not of the node it is called on. With 14.14 per
  // missing link against 1 or 1.41 for the step itself, cells near walls are by far the dearer
  // ones.
  EXPECT_EQ(b.GetH(a), AstarManhattan::MMapNode::SQRT_TOW + a.Complexity());
  // c lies at the map border and has complexity of its own, which is not counted. The two cells
  // are two columns apart, yet the result is 1: only straight or diagonal matters, not how far.
  EXPECT_EQ(c.GetH(b), 1.0f);  // a straight step from a cell without complexity
  EXPECT_EQ(AstarManhattan::MMapNode::SQRT_TOW, 1.41421354f);
}

// Cells of a checker pattern: region k sits at (2 * (k % 30), 2 * (k / 30)).
std::vector<std::string> Islands(int count) {
  const int cols = 30;
  // Rounds up, so 300 regions need 10 rows of 30 and a map of 60 x 20 cells. One blocked cell
  // between neighbouring regions keeps them apart even where diagonal links are allowed.
  const int rows = (count + cols - 1) / cols;
  std::vector<std::string> map(static_cast<size_t>(rows * 2), std::string(cols * 2, '#'));
  for (int k = 0; k < count; ++k)
    map[static_cast<size_t>(2 * (k / cols))][static_cast<size_t>(2 * (k % cols))] = '.';
  return map;
}

TEST(AstarManhattanTest, AreaNumbersWrapAfter255) {
  auto astar = FinderOf(Islands(300));
  // The counter wraps together with the numbers: 300 regions leave 300 - 256 = 44.
  EXPECT_EQ(astar->AreaCount(), 300 % 256);
  const auto areaOf = [&](int k) {
    return astar->GetMapNode(2 * (k % 30), 2 * (k / 30))->AreaValue();
  };
  EXPECT_EQ(areaOf(0), 1);
  EXPECT_EQ(areaOf(254), 255);
  // Number 0 is handed out on wrapping like any other, so it can't serve as a mark for "no area".
  EXPECT_EQ(areaOf(255), 0);
  EXPECT_EQ(areaOf(256), 1);
  EXPECT_EQ(areaOf(299), 44);

  // Regions 1 and 257 share area 1: the search runs (and applies the
  // pending change first) and finds nothing. Between different areas it
  // stops at once.
  ASSERT_TRUE(astar->TryFillTerrain(2, 0, '#'));
  Ref<MWayPoint> ret;
  // Areas 1 and 2 differ, so the search ends before the pending change is applied and the dirty
  // set keeps its entry.
  EXPECT_EQ(astar->findPath(5, 5, 25, 5, ret, false), Result::NoWay);
  EXPECT_EQ(astar->DirtySet().Count(), 1);
  // Region 256 sits at cell (32, 16), since 256 % 30 = 16 and 256 / 30 = 8, and it shares area 1
  // with region 0. Equal numbers therefore don't prove that a path exists, only different ones
  // rule it out.
  EXPECT_EQ(astar->findPath(5, 5, 2 * 16 * 10 + 5, 2 * 8 * 10 + 5, ret, false), Result::NoWay);
  EXPECT_EQ(astar->DirtySet().Count(), 0);
  EXPECT_EQ(ret, nullptr);
}

TEST(AstarManhattanTest, AreasFollowTheLinks) {
  const std::vector<std::string> rows = {
      ".#..",  //
      "#.##",  //
      "..#.",
  };
  auto inclined = FinderOf(rows);
  auto cross = FinderOf(rows, false);
  const auto areas = [](AstarManhattan& a) {
    std::string text;
    for (int by = 0; by < 3; ++by)
      for (int bx = 0; bx < 4; ++bx) {
        auto* n = a.GetMapNode(bx, by);
        // One digit per cell, which holds as long as area numbers stay below 10.
        text += n == nullptr ? '#' : static_cast<char>('0' + n->AreaValue());
      }
    return text;
  };
  // The cell (1, 1) joins the upper left, the upper right and the lower left through its
  // diagonals. Only (3, 2) is cut off. Without diagonals the same rows fall into four areas,
  // numbered in the order a row-by-row scan meets them.
  EXPECT_EQ(areas(*inclined), "1#11#1##11#2");
  EXPECT_EQ(inclined->AreaCount(), 2);
  EXPECT_EQ(areas(*cross), "1#22#3##33#4");
  EXPECT_EQ(cross->AreaCount(), 4);
}

TEST(AstarManhattanTest, AppliesTerrainChangesAtTheNextSearch) {
  auto astar = FinderOf({
      ".....",  //
      ".....",  //
      ".....",
  });
  Ref<MWayPoint> ret;
  // A wall written without BeginFindPath: the node is blocked at once, the
  // links and areas wait.
  ASSERT_TRUE(astar->TryFillTerrain(2, 0, '#'));
  ASSERT_TRUE(astar->TryFillTerrain(2, 1, '#'));
  ASSERT_TRUE(astar->TryFillTerrain(2, 2, '#'));
  EXPECT_FALSE(astar->TryFillTerrain(2, 2, '#'));  // same value
  EXPECT_FALSE(astar->TryFillTerrain(2, 2, '%'));  // still blocked
  EXPECT_EQ(astar->DirtySet().Count(), 3);
  EXPECT_TRUE(astar->GetMapNode(2, 1)->Blocked());
  EXPECT_EQ(astar->GetMapNode(2, 1)->Value(), '#');
  // (1, 1) still links to the three cells of column 2 that are now blocked, so links can't be
  // trusted before BeginFindPath has run.
  EXPECT_EQ(astar->GetMapNode(1, 1)->Nexts().size(), 8u);
  EXPECT_EQ(astar->AreaCount(), 1);
  // The area test still sees one area, so the search runs, applies the
  // changes and finds no way.
  EXPECT_EQ(astar->findPath(5, 15, 45, 15, ret, false), Result::NoWay);
  EXPECT_EQ(astar->DirtySet().Count(), 0);
  EXPECT_EQ(astar->AreaCount(), 2);
  // The three links into column 2 are gone, 8 - 3 = 5. The blocked node itself ends up with no
  // links and no complexity.
  EXPECT_EQ(astar->GetMapNode(1, 1)->Nexts().size(), 5u);
  EXPECT_TRUE(astar->GetMapNode(2, 1)->Nexts().empty());
  EXPECT_EQ(astar->GetMapNode(2, 1)->Complexity(), 0.0f);
  EXPECT_NE(astar->GetMapNode(1, 1)->Mesh(), nullptr);

  // Opening a gap through a fill relinks at once (fills call BeginFindPath).
  astar->FillTerrainByBlock(2, 1, 0);
  EXPECT_EQ(astar->AreaCount(), 1);
  EXPECT_EQ(astar->findPath(5, 15, 45, 15, ret, false), Result::Cross);
  EXPECT_EQ(Cells(ret.get()), "0,1 1,1 2,1 3,1 4,1 4,1");
}

TEST(AstarManhattanTest, PendingChangesReachDiagonalNeighbours) {
  const std::vector<std::string> rows = {".....", ".....", ".....", ".....", "....."};
  auto inclined = FinderOf(rows);
  auto cross = FinderOf(rows, false);
  for (AstarManhattan* a : {inclined.get(), cross.get()}) {
    SCOPED_TRACE(a->IsInclined());
    // With this single change the relinking has to cover the neighbours of the changed cell as
    // well as the cell itself.
    ASSERT_TRUE(a->TryFillTerrain(2, 2, '#'));
    a->BeginFindPath();
    AstarManhattan::MMapNode& diagonal = *a->GetMapNode(1, 1);
    AstarManhattan::MMapNode& beside = *a->GetMapNode(2, 1);
    if (a->IsInclined()) {
      EXPECT_EQ(diagonal.Nexts().size(), 7u);
      EXPECT_FALSE(diagonal.IsAllCross());
      EXPECT_EQ(diagonal.Complexity(), a->CellSqrt());
    } else {
      EXPECT_TRUE(diagonal.IsAllCross());  // not a 4-neighbour of the change
    }
    EXPECT_EQ(beside.Nexts().size(), a->IsInclined() ? 7u : 3u);
    EXPECT_TRUE(beside.Mesh() != nullptr && beside.Mesh()->IsTestBottom());
    // A mesh comes from the four straight neighbours in either mode, so a wall at a diagonal adds
    // no edge even where it removes a link.
    EXPECT_EQ(diagonal.Mesh(), nullptr);
  }
}

TEST(AstarManhattanTest, TerrainVisitsNodesRowByRow) {
  auto astar = FinderOf({"..#", "#..", "..."});
  std::string order;
  astar->TerrainMap()->ForEachNodes([&](AstarManhattan::MMapNode& n) {
    order += std::to_string(n.BX()) + std::to_string(n.BY()) + " ";
  });
  EXPECT_EQ(order, "00 10 11 21 02 12 22 ");
  // Counts nodes and not cells: nine cells minus the two that were blocked from the start.
  EXPECT_EQ(astar->TerrainMap()->TotalNodeCount(), 7);
  EXPECT_TRUE(astar->TerrainMap()->touchMapBlock(2, 0));
  EXPECT_TRUE(astar->TerrainMap()->touchMapBlock(3, 0));
  EXPECT_FALSE(astar->TerrainMap()->touchMapBlock(1, 1));
}

TEST(AstarManhattanTest, TheAreaTestUsesTheAreasBeforePendingChanges) {
  auto astar = FinderOf({".#."});
  // The value reaches the map, but the call returns false and the cell remains blocked for the
  // finder, so the map and the finder disagree about it from here on.
  EXPECT_FALSE(astar->TryFillTerrain(1, 0, 0));  // no node: written, blocked for good
  EXPECT_EQ(astar->MMap()->GetValue(1, 0), 0);
  EXPECT_TRUE(astar->TouchMapBlock(1, 0));
  auto open = FinderOf({"...", "###"});
  ASSERT_TRUE(open->TryFillTerrain(1, 0, '#'));
  ASSERT_TRUE(open->TryFillTerrain(1, 0, 0));  // back to open, still pending
  Ref<MWayPoint> ret;
  // Blocked and reopened before the search, so the areas still match and relinking finds the row
  // open again.
  EXPECT_EQ(open->findPath(5, 5, 25, 5, ret, false), Result::Cross);

  auto split = FinderOf({"..#..", "..#..", "....."});
  ASSERT_TRUE(split->TryFillTerrain(0, 2, '#'));
  ASSERT_TRUE(split->TryFillTerrain(1, 2, '#'));
  ASSERT_TRUE(split->TryFillTerrain(2, 2, '#'));
  // Split now, but the areas are the old ones: searched, no way.
  EXPECT_EQ(split->findPath(5, 5, 45, 5, ret, false), Result::NoWay);
  EXPECT_EQ(split->AreaCount(), 2);
}

TEST(AstarManhattanTest, LookupsAreRangeChecked) {
  auto astar = FinderOf({"..", ".#"});
  EXPECT_EQ(astar->GetMapNode(-1, 0), nullptr);
  EXPECT_EQ(astar->GetMapNode(2, 0), nullptr);
  EXPECT_EQ(astar->GetMapNode(0, 2), nullptr);
  EXPECT_EQ(astar->GetMapNode(1, 1), nullptr);  // blocked at construction
  // Truncation towards zero puts everything above -10 into cell 0, so a strip one cell wide
  // outside the left and top borders still finds the first node.
  EXPECT_EQ(astar->GetMapNodeByPos(-9.5f, -0.5f), astar->GetMapNode(0, 0));
  EXPECT_EQ(astar->GetMapNodeByPos(-10, 5), nullptr);
  EXPECT_EQ(astar->GetMapNodeByPos(19.9f, 0), astar->GetMapNode(1, 0));
  // The quotient is far beyond int32_t, and converting such a float to an integer is undefined in
  // C++, so the range has to be checked on the float.
  EXPECT_EQ(astar->GetMapNodeByPos(1e30f, 0), nullptr);
  EXPECT_TRUE(astar->InRangeByBlock(1, 1));
  EXPECT_FALSE(astar->InRangeByBlock(1, -1));
  int32_t bx = 0, by = 0;
  astar->PosToBlock(15, -5, bx, by);
  EXPECT_EQ(bx, 1);
  EXPECT_EQ(by, 0);
  EXPECT_EQ(astar->GetSpaceMapNode(0, 0), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<ZoneMapNode>(RefOf(astar->GetMapNode(0, 0))), nullptr);
  EXPECT_EQ(astar->TotalNodeCount(), 3);
}

TEST(AstarManhattanTest, DistanceSettersIgnoreValuesBelowTwo) {
  auto astar = FinderOf({".."});
  EXPECT_EQ(astar->SpaceDivEnableDistance(), 4);
  EXPECT_EQ(astar->SpaceOptimizePathLimitDistance(), 4);
  // The same name reads and writes. A value below 2 leaves the old one in place without any
  // report, so a caller has to read back to see whether it was taken.
  astar->SpaceDivEnableDistance(1);
  astar->SpaceOptimizePathLimitDistance(-3);
  EXPECT_EQ(astar->SpaceDivEnableDistance(), 4);
  EXPECT_EQ(astar->SpaceOptimizePathLimitDistance(), 4);
  astar->SpaceDivEnableDistance(2);
  astar->SpaceOptimizePathLimitDistance(7);
  EXPECT_EQ(astar->SpaceDivEnableDistance(), 2);
  EXPECT_EQ(astar->SpaceOptimizePathLimitDistance(), 7);
}

TEST(AstarManhattanTest, DirtyNodesKeepFirstInsertionOrder) {
  auto astar = FinderOf({"...."});
  AstarManhattan::DirtyNodes<AstarManhattan::MMapNode> dirty;
  auto* a = astar->GetMapNode(2, 0);
  auto* b = astar->GetMapNode(0, 0);
  auto* c = astar->GetMapNode(3, 0);
  dirty.AddDirty(a);
  dirty.AddDirty(b);
  // A repeated node keeps its first place and null is ignored, so five calls leave three entries.
  dirty.AddDirty(a);
  dirty.AddDirty(nullptr);
  dirty.AddDirty(c);
  EXPECT_EQ(dirty.Count(), 3);
  EXPECT_EQ(dirty.Values(), (std::vector<AstarManhattan::MMapNode*>{a, b, c}));
  dirty.Clear();
  EXPECT_EQ(dirty.Count(), 0);
  // Adding c again after Clear shows that Clear also forgets which nodes were seen, not just the
  // list.
  dirty.AddDirty(c);
  EXPECT_EQ(dirty.Values(), (std::vector<AstarManhattan::MMapNode*>{c}));
}

TEST(AstarManhattanTest, WayPointsKeepPositionCentreAndDistance) {
  auto astar = FinderOf({"....", "...."});
  auto node = RefOf(astar->GetMapNode(1, 1));
  auto p = New<MWayPoint>(node);
  EXPECT_TRUE(p->IsCenter());
  EXPECT_EQ(p->BX(), 1);
  EXPECT_EQ(p->BY(), 1);
  // The centre flag is an exact comparison, so even a deviation of 0.0001 turns it off.
  p->SetPos(15, 15.0001f);
  EXPECT_FALSE(p->IsCenter());
  p->SetPos(15, 15);
  EXPECT_TRUE(p->IsCenter());
  p->SetPos(12, 11);

  auto q = New<MWayPoint>(RefOf(astar->GetMapNode(3, 1)));
  auto r = New<MWayPoint>(RefOf(astar->GetMapNode(3, 0)));
  r->SetPos(35, 0);
  p->LinkNext(q);
  q->LinkNext(r);
  EXPECT_EQ(p->Next(), q.get());
  EXPECT_EQ(p->Tail(), r.get());
  EXPECT_EQ(r->Next(), nullptr);
  // (12, 11) -> (35, 15) -> (35, 0)
  EXPECT_EQ(p->GetTotalDistance(), std::sqrt(23.0f * 23.0f + 4.0f * 4.0f) + 15.0f);
  EXPECT_EQ(r->GetTotalDistance(), 0.0f);

  Ref<MWayPoint> copy = std::static_pointer_cast<MWayPoint>(p->Clone());
  EXPECT_EQ(Cells(copy.get()), "1,1 3,1 3,0");  // positions kept, every copy a centre point
  EXPECT_EQ(copy->PosX(), 12.0f);
  EXPECT_EQ(copy->Tail()->PosY(), 0.0f);
  // The copy owns new points all along the chain, with previous links that lead to copies as well.
  // Changing one chain does not touch the other.
  EXPECT_NE(copy->Next(), q.get());
  EXPECT_EQ(copy->Next()->prev(), copy.get());
  EXPECT_EQ(copy->GetTotalDistance(), p->GetTotalDistance());

  int seen = 0;
  for (MWayPoint& w : *q) {
    (void)w;
    ++seen;
  }
  // Iteration begins at the point it is asked on, not at the head of the chain: q and r, without
  // p.
  EXPECT_EQ(seen, 2);
  // A looping chain is walked once.
  r->LinkNext(p);
  seen = 0;
  for (MWayPoint& w : *p) {
    (void)w;
    ++seen;
  }
  EXPECT_EQ(seen, 3);
  // Opens the loop again. Points that hold each other in a circle would otherwise never be
  // released.
  r->LinkNext(nullptr);
}

TEST(AstarManhattanTest, LargeMapsNeedNoDeepRecursion) {
  std::vector<std::string> rows(300, std::string(300, '.'));
  // Walls on the odd rows with one gap, alternating between the two ends.
  for (int by = 1; by < 299; by += 2) {
    rows[static_cast<size_t>(by)] = std::string(300, '#');
    // The gap lies at the right end on rows 1, 5, 9 and so on, and at the left end on rows 3, 7,
    // 11, so each open row must be crossed in full.
    rows[static_cast<size_t>(by)][static_cast<size_t>(by % 4 == 1 ? 299 : 0)] = '.';
  }
  // 4-neighbour mode on cells one unit wide.
  auto astar = FinderOf(rows, false, 1);
  EXPECT_EQ(astar->AreaCount(), 1);  // one long serpentine area
  Ref<MWayPoint> ret;
  EXPECT_EQ(astar->findPath(0.5f, 0.5f, 0.5f, 298.5f, ret, false), Result::Cross);
  ASSERT_NE(ret, nullptr);
  // The path crosses the 150 even rows 0 to 298 at 300 cells each and passes 149 gaps, which makes
  // 45149 cells against the bound of 45000.
  EXPECT_GT(ret->count(), 300 * 150);
  ret = nullptr;  // a long chain is released without deep recursion
}

TEST(AstarManhattanTest, DisposeReleasesTheMatrixAndTheMap) {
  auto map = New<ZoneManhattanMap>(TerrainOf({"..", ".."}), nullptr);
  auto astar = AstarManhattan::Create(map, true, 0);
  astar->Dispose();
  // The finder disposes the map it was given, so a map must not be shared with code that outlives
  // the finder. This test keeps its own reference only to look at the flag.
  EXPECT_TRUE(map->IsDesposed());
  EXPECT_EQ(astar->MMap(), nullptr);
  EXPECT_EQ(astar->GetMapNode(0, 0), nullptr);
  Ref<MWayPoint> ret;
  // After disposal the finder answers as if it had no cells: positions are off the map, every
  // lookup is null, a cell counts as blocked and a fill is refused. None of these calls throws.
  EXPECT_EQ(astar->findPath(5, 5, 15, 15, ret, false), Result::OutOfMap);
  EXPECT_TRUE(astar->TouchMapBlock(0, 0));
  EXPECT_FALSE(astar->TryFillTerrain(0, 0, 1));
}

}  // namespace
}  // namespace CommonAI::Zone::Helper
