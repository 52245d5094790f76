// Element rectangles: corners and indexes, moves, overlap, the cell walk
// and the ring window around an element.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "map/element_area.h"
#include "map/tests/grid_test_map.h"

namespace {

using Cells = std::vector<std::pair<int32_t, int32_t>>;

// A row is one string, so width is the string length and height the number of strings. The callers
// all pass equal values, so a mix-up of the two would not show in these tests.
std::shared_ptr<MapBasicData> ElementAreaGrid(int32_t width, int32_t height) {
  return MapGridTesting::MakeGrid(MapGridTesting::Rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.')));
}

TEST(ElementAreaTest, CornersIndexesAndWalkFollowThePivotAndSize) {
  ElementArea area(ElementAreaGrid(20, 20));
  area.SetAreaByPivot(3, 4, 2, 3);
  EXPECT_TRUE(area.IsValid());
  const int32_t got[] = {area.LTCol(), area.LTRow(), area.RTCol(), area.RTRow(), area.LBCol(),
                         area.LBRow(), area.RBCol(), area.RBRow(), area.SizeCols(), area.SizeRows()};
  // Corners are inclusive and listed as column, row: left-top, right-top, left-bottom,
  // right-bottom, then the size. From pivot (3, 4) with size 2 x 3 the right column is 3 + 2 - 1 =
  // 4 and the bottom row 4 + 3 - 1 = 6.
  const int32_t want[] = {3, 4, 4, 4, 3, 6, 4, 6, 2, 3};
  EXPECT_TRUE(std::equal(std::begin(got), std::end(got), std::begin(want)));
  EXPECT_EQ(area.PivotGridIndex(), 3 + 4 * 20);
  EXPECT_EQ(area.RBGridIndex(), 4 + 6 * 20);

  Cells walked;
  area.ForEach([&](int32_t c, int32_t r) { walked.emplace_back(c, r); });
  EXPECT_EQ(walked, (Cells{{3, 4}, {4, 4}, {3, 5}, {4, 5}, {3, 6}, {4, 6}}));
  Cells untilTrue;
  // A visitor that returns bool ends the walk with its first true. That call still counts: (3, 5)
  // is recorded, (4, 5) is not reached.
  area.ForEach([&](int32_t c, int32_t r) {
    untilTrue.emplace_back(c, r);
    return r == 5;
  });
  EXPECT_EQ(untilTrue, (Cells{{3, 4}, {4, 4}, {3, 5}}));

  // False means the right-bottom cell was already there and nothing moved. The next call keeps the
  // 2 x 3 size, so the pivot becomes (5 - 2 + 1, 6 - 3 + 1) = (4, 4).
  EXPECT_FALSE(area.ChangePosByRB(4, 6));
  EXPECT_TRUE(area.ChangePosByRB(5, 6));
  EXPECT_TRUE(area.EqualsPivot(4, 4));
  area.SetAreaByRB(9, 9, 3, 2);
  EXPECT_TRUE(area.EqualsPivot(7, 8));
  area.SetSize(5, 5);  // the right-bottom cell stays
  EXPECT_EQ(area.RBCol(), 9);
  EXPECT_EQ(area.RTCol(), 11);
}

TEST(ElementAreaTest, InvalidAreasHaveNoIndexesNoOverlapAndNoRing) {
  // Two separate ways to be invalid: a good size without a grid, and a grid with zero columns.
  ElementArea noGrid(nullptr);
  noGrid.SetAreaByPivot(1, 1, 2, 2);
  ElementArea empty(ElementAreaGrid(5, 5));
  empty.SetAreaByPivot(1, 1, 0, 2);
  ElementArea fresh(ElementAreaGrid(5, 5));
  for (const ElementArea* area : {&noGrid, &empty}) {
    EXPECT_FALSE(area->IsValid());
    EXPECT_EQ(area->PivotGridIndex(), -1);
    EXPECT_EQ(area->RBGridIndex(), -1);
    EXPECT_FALSE(area->GetOutSizeGrids().has_value());
  }
  // The cell (-1, -1) is off the 5 x 5 grid, so IsValid does not tell whether an area lies on the
  // map.
  EXPECT_TRUE(fresh.IsValid());  // 1 x 1 at (-1, -1)
  EXPECT_TRUE(fresh.EqualsPivot(-1, -1));
  EXPECT_FALSE(noGrid.IsInArea(noGrid));
}

TEST(ElementAreaTest, OverlapIsJudgedFromPivotsAndSizes) {
  const auto grid = ElementAreaGrid(10, 10);
  struct Case {
    int32_t col1, row1, cols1, rows1, col2, row2, cols2, rows2;
    bool overlap;
  };
  // The first area covers columns 0 and 1 and its neighbour starts at column 2, so touching edges
  // do not count as overlap. In the second case the cell (1, 1) is shared.
  const Case cases[] = {
      {0, 0, 2, 2, 2, 0, 2, 2, false},  // side by side
      {0, 0, 2, 2, 1, 1, 2, 2, true},
      {0, 0, 2, 2, 0, 2, 2, 2, false},  // one above the other
      {2, 2, 1, 1, 0, 0, 5, 5, true},   // inside
  };
  for (const Case& c : cases) {
    ElementArea a(grid), b(grid);
    a.SetAreaByPivot(c.col1, c.row1, c.cols1, c.rows1);
    b.SetAreaByPivot(c.col2, c.row2, c.cols2, c.rows2);
    EXPECT_EQ(a.IsInArea(b), c.overlap) << c.col2 << "," << c.row2;
    // Asked from both sides, since the answer must not depend on which area is the receiver; for
    // the last case this also covers the larger area asking about the one inside it.
    EXPECT_EQ(b.IsInArea(a), c.overlap) << c.col2 << "," << c.row2;
  }
}

TEST(ElementAreaTest, RingWindowLeavesTheAreaAndTheOffMapCellsOut) {
  ElementArea single(ElementAreaGrid(20, 20));
  single.SetAreaByPivot(7, 7, 1, 1);
  const auto ring = single.GetOutSizeGrids();
  ASSERT_TRUE(ring.has_value());
  // The window reaches 7 cells out on each side of the single cell, which gives 15 x 15 = 225
  // cells, less the element's own.
  ASSERT_EQ(ring->size(), 224u);
  EXPECT_EQ(ring->front(), 0);                // window from (0, 0) ...
  EXPECT_EQ(ring->back(), 14 + 14 * 20);      // ... to (14, 14), in row order
  // Entry 7 * 15 + 6 is the last one before the gap. From the next entry on, the list runs one
  // place ahead of the window's own numbering.
  EXPECT_EQ((*ring)[7 * 15 + 6], 6 + 7 * 20);
  EXPECT_EQ((*ring)[7 * 15 + 7], 8 + 7 * 20);  // the element's cell (7, 7) is skipped

  // A 2 x 3 element at (1, 1) on a 10 x 10 map: the window would start at
  // (-5, -5); only the 10 x 10 map minus the element is left.
  ElementArea corner(ElementAreaGrid(10, 10));
  corner.SetAreaByPivot(1, 1, 2, 3);
  const auto clipped = corner.GetOutSizeGrids();
  ASSERT_TRUE(clipped.has_value());
  EXPECT_EQ(clipped->size(), 100u - 6u);
  EXPECT_EQ(clipped->front(), 0);
}

}  // namespace
