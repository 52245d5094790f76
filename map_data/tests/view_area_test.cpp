// View areas: placement and clamping on the map, the corner blocks, the
// tests on cells, windows and other areas, the pooled vertex areas, and
// the frame-stepped listing of the cells outside another area.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "map_data/map_basic_data.h"
#include "map_data/view_area.h"
#include "platform/engine/runtime.h"

namespace {

// Only the width and height are set, with no decoded block behind them, so tests on this map can
// rely on column, row and index arithmetic alone (index = col + row * width).
std::shared_ptr<MapBasicData> ViewAreaMap(int32_t width, int32_t height) {
  auto basic = std::make_shared<MapBasicData>();
  basic->mapValue.width = width;
  basic->mapValue.height = height;
  return basic;
}

TEST(ViewAreaTest, AreasAreCentredAndKeptOnTheMapAtTheFarEdges) {
  struct Case {
    int32_t mCol, mRow, cols, rows;
    int32_t col, row, endCol, endRow, total;
  };
  // Both edges belong to the area, so a view of 20 x 10 spans 21 x 11 = 231 cells. The far edge
  // wins over the near one: 95 - 10 = 85 would end at 105, so the area slides back to end at 99
  // and starts at 79. A view wider than the map therefore starts at a negative column, 99 - 120 =
  // -21, and still counts all 121 columns.
  const Case cases[] = {
      {50, 50, 20, 10, 40, 45, 60, 55, 231},
      {95, 2, 20, 10, 79, 0, 99, 10, 231},
      {50, 50, 120, 10, -21, 45, 99, 55, 121 * 11},
      {0, 99, 4, 4, 0, 95, 4, 99, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mCol) + "," + std::to_string(c.mRow));
    const std::shared_ptr<ViewArea> area =
        ViewArea::CreateArea(c.mCol, c.mRow, c.cols, c.rows, 100, 100);
    EXPECT_EQ(area->Col, c.col);
    EXPECT_EQ(area->Row, c.row);
    EXPECT_EQ(area->EndCol(), c.endCol);
    EXPECT_EQ(area->EndRow(), c.endRow);
    EXPECT_EQ(area->TotalGridCount(), c.total);
    EXPECT_TRUE(area->IsValid());
    EXPECT_TRUE(area->IsActive);
    EXPECT_EQ(area->LeftTop(), (Platform::Engine::Vector2Int{c.col, c.row}));
    EXPECT_EQ(area->RightBottom(), (Platform::Engine::Vector2Int{c.endCol, c.endRow}));
  }
}

TEST(ViewAreaTest, CornerBlocksComeFromTheCellAskedForAndTheClampedEnd) {
  ViewArea area;
  area.SetAreaByVex(90, 30, 20, 10, 110, 60);  // 5 x 3 blocks of 25
  EXPECT_EQ(area.MapBlockCols, 5);
  EXPECT_EQ(area.MapBlockRows, 3);
  EXPECT_EQ(area.EndCol(), 109);
  EXPECT_EQ(area.Col, 89);
  EXPECT_EQ(area.LTBlockCol, 3);  // from column 90, not 89
  EXPECT_EQ(area.LTBlockRow, 1);
  EXPECT_EQ(area.LTBlockIndex, 3 + 1 * 5);
  // Block bounds are whole multiples of 25 and are not cut to the map: left is 3 * 25 = 75, while
  // the right bound 5 * 25 - 1 = 124 lies past the map's last column, 109.
  EXPECT_EQ(area.LTBlockMapCol, 75);
  EXPECT_EQ(area.LTBlockMapRow, 25);
  EXPECT_EQ(area.RBBlockCol, 4);
  EXPECT_EQ(area.RBBlockRow, 1);
  EXPECT_EQ(area.RBBlockIndex, 9);
  EXPECT_EQ(area.RBBlockMapCol, 124);
  EXPECT_EQ(area.RBBlockMapRow, 49);
  EXPECT_TRUE(area.IsInBlockArea(8));
  EXPECT_TRUE(area.IsInBlockArea(4, 1));
  // Block 13 is column 3, row 2 (3 + 2 * 5); its column fits, but the area's blocks are all in row
  // 1.
  EXPECT_FALSE(area.IsInBlockArea(13));
  EXPECT_TRUE(area.IsInBlockAreaByMapGrid(75, 49));
  EXPECT_FALSE(area.IsInBlockAreaByMapGrid(74, 30));
  EXPECT_EQ(area.ToBlockIndexByMapGrid(60, 55), 2 + 2 * 5);
  EXPECT_EQ(area.ToBlockIndex(2, 2), 12);
  EXPECT_EQ(area.ToBlockCol(12), 2);
  EXPECT_EQ(area.ToBlockRow(12), 2);
  // The centre follows the clamped position: 89 + 20 / 2 = 99, not the 100 that the requested
  // column 90 would give.
  EXPECT_EQ(area.CenterCol(), 99);
  EXPECT_EQ(area.CenterRow(), 35);
  EXPECT_TRUE(area.SameCenterPoint(99, 35));
  EXPECT_TRUE(area.SameViewSize(20, 10));

  ViewArea copy;
  copy.Copy(area);
  EXPECT_TRUE(copy.Equals(area));
  EXPECT_TRUE(copy.IsSameSize(area));
  EXPECT_EQ(copy.MapBlockCols, 5);
  EXPECT_EQ(copy.ToString(), area.ToString());
}

TEST(ViewAreaTest, ToStringNamesTheCornersAndAResetAreaHoldsNothing) {
  ViewArea area;
  area.SetAreaByVex(0, 0, 1, 1, 100, 100);
  area.Set(3, 4, 10, 6);
  EXPECT_EQ(area.ToString(), "Col = 3,Row = 4,EndCol = 13,EndRow = 10");

  ViewArea other;
  other.SetAreaByMid(5, 5, 10, 10, 100, 100);
  // Proves that the two areas cross beforehand, so the false answers further down come from the
  // reset and not from where the areas lie.
  ASSERT_TRUE(area.IsCross(other));
  area.Reset();
  EXPECT_FALSE(area.IsValid());
  EXPECT_EQ(area.TotalGridCount(), 0);
  EXPECT_FALSE(area.IsInside(0, 0));
  EXPECT_FALSE(area.IsInside(0));
  EXPECT_FALSE(area.IsCross(other));
  EXPECT_FALSE(other.IsCross(area));
  EXPECT_FALSE(area.IsActive);
  EXPECT_EQ(area.LTBlockIndex, -1);
  EXPECT_EQ(area.RBBlockMapRow, -1);

  // Unlike a reset, this clears just the active flag; the rectangle stays valid.
  other.SetNoActive();
  EXPECT_FALSE(other.IsActive);
  EXPECT_TRUE(other.IsValid());
}

// Edges are inclusive, yet one shared column is not a crossing: 0 to 10 and 10 to 20 share column
// 10 and fail, while 0 to 10 and 9 to 20 share two and pass. Each pair is asked both ways because
// the answer must not depend on which area is asked.
TEST(ViewAreaTest, AreasCrossOnlyWhenTheyShareMoreThanAnEdge) {
  struct Case {
    int32_t colA, colsA, colB, colsB;
    bool cross;
  };
  const Case cases[] = {
      {0, 10, 10, 10, false},
      {0, 10, 9, 11, true},
      {0, 10, 30, 10, false},
      {5, 4, 0, 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.colA) + " vs " + std::to_string(c.colB));
    ViewArea a;
    ViewArea b;
    a.SetAreaByVex(c.colA, 0, c.colsA, 10, 100, 100);
    b.SetAreaByVex(c.colB, 0, c.colsB, 10, 100, 100);
    EXPECT_EQ(a.IsCross(b), c.cross);
    EXPECT_EQ(b.IsCross(a), c.cross);
  }
}

TEST(ViewAreaTest, CellsWindowsAndRectanglesInsideAnArea) {
  ViewArea area;
  area.SetAreaByVex(0, 0, 10, 10, 100, 100);
  struct Case {
    int32_t col, row;
    bool inside;
    bool insideWindow4;
  };
  // The area covers 0 to 10. A 4 x 4 window reaches 2 cells either side of its centre and may not
  // touch the edge: centres 3 and 7 reach 1 and 9 and pass, centres 2 and 8 reach 0 and 10 and
  // fail.
  const Case cases[] = {
      {3, 3, true, true},    {7, 7, true, true},    {2, 5, true, false},   {8, 5, true, false},
      {10, 10, true, false}, {11, 0, false, false}, {-1, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
    EXPECT_EQ(area.IsInside(c.col, c.row), c.inside);
    EXPECT_EQ(area.IsInside(c.col, c.row, 4, 4), c.insideWindow4);
    EXPECT_EQ(area.IsInside(c.col, c.row, 12, 12), c.inside);  // a larger view: the plain test
  }
  EXPECT_TRUE(area.IsInside(5 + 5 * 100));
  EXPECT_FALSE(area.IsInside(11 + 5 * 100));
  // The rectangle's size counts cells, so 4 columns from -3 end on column 0 and meet the area,
  // while 3 columns end on -1 and miss it.
  EXPECT_TRUE(area.IsInsideRect(-3, -3, 4, 4));
  EXPECT_FALSE(area.IsInsideRect(-3, -3, 3, 3));
  EXPECT_TRUE(area.IsInsideRect(10, 10, 5, 5));
  EXPECT_FALSE(area.IsInsideRect(11, 0, 5, 5));
}

TEST(ViewAreaTest, VertexAreasComeFromThePoolUnsetAndGoBackReset) {
  const std::shared_ptr<MapBasicData> map = ViewAreaMap(20, 20);
  std::shared_ptr<ViewVertexArea> area = ViewVertexArea::Get(map);
  EXPECT_FALSE(area->IsValid());
  EXPECT_EQ(area->ltCol, -1);
  EXPECT_EQ(area->rbRow, -1);
  // The last two arguments are half extents: 10 - 2 to 10 + 2 columns and 10 - 3 to 10 + 3 rows.
  area->SetByCenter(10, 10, 2, 3);
  EXPECT_EQ(area->ltCol, 8);
  EXPECT_EQ(area->ltRow, 7);
  EXPECT_EQ(area->rbCol, 12);
  EXPECT_EQ(area->rbRow, 13);
  EXPECT_TRUE(area->IsValid());
  EXPECT_TRUE(area->IsInside(12, 13, 20, 20));  // touching corners overlap
  EXPECT_FALSE(area->IsInside(13, 13, 20, 20));
  EXPECT_TRUE(area->IsInside(0, 0, 8, 7));
  EXPECT_TRUE(area->IsInside(8, 13));
  EXPECT_FALSE(area->IsInside(7, 13));
  EXPECT_TRUE(area->IsInside(12 + 13 * 20));
  // Takes the two corners as cell indices and splits them by the map's width of 20, so the area
  // needs its map for this.
  area->Set(1 + 2 * 20, 5 + 6 * 20);
  EXPECT_EQ(area->ltCol, 1);
  EXPECT_EQ(area->ltRow, 2);
  EXPECT_EQ(area->rbCol, 5);
  EXPECT_EQ(area->rbRow, 6);

  // Ownership moves into the pool on the next line; the bare pointer is kept to recognise the
  // object later, and reading through it relies on the pool keeping the object alive.
  ViewVertexArea* const lent = area.get();
  ViewVertexArea::Put(std::move(area));
  ViewVertexArea::Put(nullptr);
  EXPECT_EQ(lent->ltCol, -1);
  EXPECT_EQ(lent->basicData, nullptr);
  bool cameBack = false;
  std::vector<std::shared_ptr<ViewVertexArea>> taken;
  // The pool may hand out other spares first. Each one is held in the list so it cannot be handed
  // out twice, and the loop stops on a match, which makes the last entry the returned object.
  for (int i = 0; i < 64 && !cameBack; ++i) {
    taken.push_back(ViewVertexArea::Get(map));
    cameBack = taken.back().get() == lent;
  }
  EXPECT_TRUE(cameBack);
  EXPECT_FALSE(taken.back()->IsValid());
  EXPECT_EQ(taken.back()->basicData, map);
  for (auto& spare : taken) ViewVertexArea::Put(std::move(spare));
}

class ViewAreaRoutineHost : public Platform::Engine::Behaviour {};

class ViewAreaOutsideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mEngine.Registry().Register<ViewAreaRoutineHost, Platform::Engine::Behaviour>(
        "ViewAreaRoutineHost", "Tests.MapData.ViewAreaRoutineHost");
    mHost = mEngine.CreateObject("host")->AddComponent<ViewAreaRoutineHost>();
  }

  Platform::Engine::Runtime mEngine;
  // Declared after the engine, so the handle is destroyed before the runtime it came from.
  Platform::Engine::Handle<ViewAreaRoutineHost> mHost;
};

TEST_F(ViewAreaOutsideTest, TheListingGivesTheFrameBackAfterEvery4001Cells) {
  const std::shared_ptr<MapBasicData> map = ViewAreaMap(100, 100);
  ViewArea area;
  area.SetAreaByVex(0, 0, 99, 99, 100, 100);
  ViewArea none;
  none.Reset();
  std::vector<int32_t> grids;
  // The routine runs up to its first pause inside this call, so 4001 cells are there before any
  // step. Later steps add 4001 and then the remaining 1998 of the 10000. The list is filled across
  // frames and must outlive the routine.
  mHost->StartRoutine(area.OutsideAreaGrids(*map, none, grids), "Outside");
  EXPECT_EQ(grids.size(), 4001u);
  mEngine.Step(1.0f / 32);
  EXPECT_EQ(grids.size(), 8002u);
  mEngine.Step(1.0f / 32);
  ASSERT_EQ(grids.size(), 10000u);
  for (int32_t i = 0; i < 10000; ++i) ASSERT_EQ(grids[static_cast<size_t>(i)], i);
  mEngine.Step(1.0f / 32);
  EXPECT_EQ(grids.size(), 10000u);
}

TEST_F(ViewAreaOutsideTest, OnlyCellsTheOtherAreaLacksAreListedRowByRow) {
  const std::shared_ptr<MapBasicData> map = ViewAreaMap(10, 10);
  ViewArea area;
  area.SetAreaByVex(0, 0, 2, 2, 10, 10);
  ViewArea other;
  other.SetAreaByVex(1, 1, 4, 4, 10, 10);
  std::vector<int32_t> grids;
  mHost->StartRoutine(area.OutsideAreaGrids(*map, other, grids));
  // The area holds columns and rows 0 to 2, the other starts at 1,1, so cells 11, 12, 21 and 22
  // are shared and drop out. So few cells finish without a single engine step.
  EXPECT_EQ(grids, (std::vector<int32_t>{0, 1, 2, 10, 20}));

  // An invalid area next to a valid one lists nothing.
  ViewArea empty;
  empty.Reset();
  grids.clear();
  mHost->StartRoutine(empty.OutsideAreaGrids(*map, other, grids));
  EXPECT_TRUE(grids.empty());
}

}  // namespace
