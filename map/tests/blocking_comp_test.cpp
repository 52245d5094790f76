// The blocking bits: the layer they start from, cell and rectangle marks
// (never wrapping at an edge), the nearest free cell in square rings, the
// blocking test and the small search's neighbour step.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "map/blocking_comp.h"
#include "map/element_area.h"
#include "map/tests/grid_test_map.h"

namespace {

using MapGridTesting::GridMap;
using MapGridTesting::MakeGrid;
using MapGridTesting::Rows;

TEST(BlockingCompTest, StartsFromBlockLayerOneAndTreatsOffMapAsOccupied) {
  GridMap map(MakeGrid({"#b.", "..#"}));
  BlockingComp* blocking = map.GetBlockingComp();
  ASSERT_NE(blocking, nullptr);
  EXPECT_EQ(map.GetBlockingComp(), blocking);
  EXPECT_EQ(blocking->GetMapCompType(), MapCompType::BlockingComp);
  // Cells are listed row by row, three to a row. The '#' cells, 0 and 5, are occupied, while the
  // 'b' at 1 is not.
  const bool want[] = {true, false, false, false, false, true};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(blocking->IsOccupied(i), want[i]) << i;
  EXPECT_TRUE(blocking->IsOccupied(-1));
  EXPECT_TRUE(blocking->IsOccupied(6));
  // Plain index arithmetic would give 0 * 3 + 3 = 3, the free cell (0, 1), so the column has to be
  // checked before the index is formed.
  EXPECT_TRUE(blocking->IsOccupied(3, 0));  // past the right edge, not (0, 1)
  blocking->AddOccupied(-1);
  // Unchecked, this would mark 1 * 3 - 1 = 2. Marks off the map are ignored.
  blocking->AddOccupied(-1, 1);  // not (2, 0)
  EXPECT_FALSE(blocking->IsOccupied(2));
  // Reset leaves the block layer's bits in place; ClearAllBlocking drops those too.
  blocking->Reset();
  EXPECT_TRUE(blocking->IsOccupied(0));
  blocking->ClearAllBlocking();
  EXPECT_FALSE(blocking->IsOccupied(0));
}

TEST(BlockingCompTest, RectangleMarksStopAtTheMapEdge) {
  GridMap map(MakeGrid({".....", ".....", "....."}));
  BlockingComp& blocking = *map.GetBlockingComp();
  ElementArea area(map.GetMapBasicData());
  // Covers columns 3 to 5 on a map five wide. No cell is marked yet, so the area counts as
  // occupied purely because part of it is off the map.
  area.SetAreaByPivot(3, 0, 3, 2);  // its third column lies past the edge
  EXPECT_TRUE(blocking.IsOccupied(area));
  area.SetAreaByPivot(2, 1, 2, 2);
  EXPECT_FALSE(blocking.IsOccupied(area));
  blocking.AddOccupied(area);
  std::vector<int32_t> set;
  for (int32_t i = 0; i < 15; ++i)
    if (blocking.IsOccupied(i)) set.push_back(i);
  EXPECT_EQ(set, (std::vector<int32_t>{7, 8, 12, 13}));

  // Column 5 is off the map. Unchecked, its two cells would become indexes 5 and 10, the starts of
  // the next rows, which must stay free.
  area.SetAreaByPivot(4, 0, 2, 2);
  blocking.AddOccupied(area);  // (4, 0) and (4, 1) only
  EXPECT_TRUE(blocking.IsOccupied(4));
  EXPECT_TRUE(blocking.IsOccupied(9));
  EXPECT_FALSE(blocking.IsOccupied(5));
  EXPECT_FALSE(blocking.IsOccupied(10));
  blocking.RemoveOccupied(area);
  // Clears one cell of the 2 by 2 block marked earlier; its neighbour 8 must keep its mark.
  blocking.RemoveOccupied(2, 1);
  EXPECT_FALSE(blocking.IsOccupied(4));
  EXPECT_FALSE(blocking.IsOccupied(7));
  EXPECT_TRUE(blocking.IsOccupied(8));
}

// A free target is returned as it is. Otherwise the square rings around it are searched outwards,
// and within the first ring that has free cells the one closest to the start wins, with ties going
// to the cell collected first. The expected cells fit a distance of column steps plus row steps:
// in the columns-before-side-rows case, (4, 5) and (5, 6) are both 8 from (0, 9), and (5, 6) wins
// by order.
TEST(BlockingCompTest, NearestFreeCellComesFromTheFirstRingThatHasOne) {
  struct Case {
    const char* what;
    Rows rows;
    int32_t start, startRow;  // start (col, row)
    int32_t final, finalRow;  // a 'T' there is blocked
    int32_t wantCol, wantRow;
  };
  // Most rows are built around ties: from (9, 9), cells (4, 6) and (6, 4) are both 8 away. In the
  // enclosed case free cells exist in row 0, but that is ring 6 and the search ends after ring 5,
  // so the start comes back. In the left edge case (-1, 1) would become index 4, the free start
  // itself, if columns were not checked; the right answer is (2, 0) in ring 2.
  const Case cases[] = {
      {"a free target stays, however far",
       {"........", "........", "........"}, 0, 0, 7, 2, 7, 2},
      {"ring 1 full, a ring 2 cell",
       {".......", ".#####.", ".##T##.", "..###..", "......."}, 0, 4, 3, 2, 1, 4},
      {"column by column, left to right: (4, 6) is collected before (6, 4)",
       {"...........", "...........", "...........", "...........", "....##.....", "....#T#....",
        ".....##....", "...........", "...........", "..........."},
       9, 9, 5, 5, 4, 6},
      {"within a column the top cell first",
       {"...........", "...........", "...........", "...........", ".....##....", "....#T#....",
        ".....##....", "...........", "...........", "..........."},
       0, 5, 5, 5, 4, 4},
      {"the columns before the side rows",
       {"...........", "...........", "...........", "...........", "....###....", ".....T#....",
        "....#.#....", "...........", "...........", "..........."},
       0, 9, 5, 5, 5, 6},
      {"side rows left before right",
       {"...........", "...........", "...........", "...........", "....###....", ".....T.....",
        "....###....", "...........", "...........", "..........."},
       5, 0, 5, 5, 4, 5},
      {"five enclosed rings keep the walker at its start",
       {"...........", "###########", "###########", "###########", "###########", "###########",
        "#####T#####", "###########", "###########", "###########", "###########", "###########"},
       0, 0, 5, 6, 0, 0},
      {"the ring stops at the left edge instead of the previous row's end",
       {"##...", "T#..#", "##..."}, 4, 0, 0, 1, 2, 0},
  };
  for (const Case& c : cases) {
    Rows rows = c.rows;
    const auto width = static_cast<int32_t>(rows.front().size());
    // A reference into the local copy, so replacing 'T' by '#' reaches the grid built below while
    // the case table stays unchanged. A target without a 'T' keeps its own marking.
    auto& target = rows[static_cast<size_t>(c.finalRow)][static_cast<size_t>(c.final)];
    const bool blockTarget = target == 'T';
    if (blockTarget) target = '#';
    GridMap map(MakeGrid(rows));
    const int32_t got =
        map.GetBlockingComp()->GetNearestReachableIndex(c.start + c.startRow * width, c.final + c.finalRow * width);
    EXPECT_EQ(got, c.wantCol + c.wantRow * width) << c.what;
    // GetFinalIndex has to agree with the nearest-cell search for the same start and target.
    EXPECT_EQ(map.GetBlockingComp()->GetFinalIndex(c.start + c.startRow * width, c.final + c.finalRow * width), got)
        << c.what;
  }
}

TEST(BlockingCompTest, BlockTestTakesBitsThenFogThenUnits) {
  GridMap map(MakeGrid({"#..", "..."}), /*withFog=*/true);
  // Units stand on cells 1 and 2, but 2 alone is explored, so the cases can tell a block by fog
  // from a block by unit.
  map.unitCells = {1, 2};
  map.GetExploreComp()->ViewSetExploreGrids({2});
  const BlockingComp& blocking = *map.GetBlockingComp();
  struct Case {
    int32_t index;
    bool exploreLimit, blockUnit, want;
  };
  // For a cell without a bit, exploreLimit makes the fog decide alone; blockUnit has a say only
  // when exploreLimit is off.
  const Case cases[] = {
      {0, false, false, true},  // the bit decides alone
      {1, true, false, true},   // free, unexplored, a unit: the fog blocks
      {1, false, false, false}, {1, false, true, true},
      {2, true, true, false},   // explored: the fog test decides, units are not asked
      {2, false, true, true},   {3, false, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(blocking.IsBlock(c.index, c.exploreLimit, c.blockUnit, true), c.want)
        << c.index << " " << c.exploreLimit << c.blockUnit;
}

// Drives the neighbour step the way a caller of the small search would:
// cheapest heap node to the close list, step, until the target is open.
std::vector<int32_t> BlockingSmallSearch(const BlockingComp& blocking, int32_t start, int32_t final) {
  // The lists own the points while the heap holds bare pointers to them. Moving a unique_ptr from
  // one list to the other leaves the point at its address, so heap entries and the parent links in
  // f stay valid.
  BlockingComp::RoutePointHeap heap;
  BlockingComp::RoutePointList openList, closeList;
  openList.push_back(std::make_unique<BlockingCompRoutePoint>(start, nullptr, 0, MapBasicData::ForceEnum::ForceNone));
  heap.Add(openList.back().get());
  const auto found = [&]() -> BlockingCompRoutePoint* {
    // Looking in the open list is enough, because the search stops as soon as the target is there
    // and so never pops it.
    for (const auto& node : openList)
      if (node->index == final) return node.get();
    return nullptr;
  };
  // An empty heap means there is nothing left to expand: found() stays null and the route comes
  // back empty.
  while (found() == nullptr && heap.Count() > 0) {
    BlockingCompRoutePoint* p = heap.Pop();
    auto it = std::find_if(openList.begin(), openList.end(), [&](const auto& n) { return n.get() == p; });
    // The point moves to the close list before CheckPoint sees the lists, and the erase removes
    // the emptied slot left behind. p stays usable because closeList now owns it.
    closeList.push_back(std::move(*it));
    openList.erase(it);
    blocking.CheckPoint(heap, openList, closeList, *p, final, false, false, false);
  }
  std::vector<int32_t> route;
  // The links run from the target back to the start, whose f is null; inserting at the front turns
  // the route to run from start to target.
  for (const BlockingCompRoutePoint* p = found(); p != nullptr; p = p->f) route.insert(route.begin(), p->index);
  return route;
}

TEST(BlockingCompTest, NeighbourStepLeadsASmallSearchAroundWalls) {
  GridMap map(MakeGrid({".....", ".###.", "....."}));
  // From (0, 1) to (4, 1): around the wall, six steps of 10 each way.
  const auto route = BlockingSmallSearch(*map.GetBlockingComp(), 5, 9);
  ASSERT_EQ(route.size(), 7u);
  EXPECT_EQ(route.front(), 5);
  EXPECT_EQ(route.back(), 9);

  // The target is reached even when it is blocked itself; off-map
  // neighbours are never taken (no step from (4, 1) into (0, 2)).
  GridMap walled(MakeGrid({"..#..", "..#..", "..#.."}));
  // Cells 9 and 10 are neighbours by number, yet 9 is (4, 1) and 10 is (0, 2), on opposite sides
  // of a full wall. A step that wrapped at the edge would find a route here.
  EXPECT_TRUE(BlockingSmallSearch(*walled.GetBlockingComp(), 9, 10).empty());
  EXPECT_EQ(BlockingSmallSearch(*walled.GetBlockingComp(), 0, 10), (std::vector<int32_t>{0, 5, 10}));

  // A step that keeps the point's own direction costs 10, while the same step from a default-built
  // point costs 15.
  EXPECT_EQ(BlockingComp::GetG(BlockingCompRoutePoint(0, nullptr, 0, MapBasicData::ForceEnum::ForceUp),
                               MapBasicData::ForceEnum::ForceUp),
            10);
  EXPECT_EQ(BlockingComp::GetG(BlockingCompRoutePoint(), MapBasicData::ForceEnum::ForceUp), 15);
}

}  // namespace
