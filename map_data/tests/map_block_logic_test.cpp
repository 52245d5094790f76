// Block partitions: counts round up, conversions between cells and blocks,
// and the cell and block walks that skip whatever lies outside the grid.

#include <gtest/gtest.h>

#include <vector>

#include "map_data/map_block_logic.h"

namespace {

// Counts are ceilings of grid size over block size: 10 x 8 cells in 3 x 3 blocks give 4 x 3, the
// last column and row being partial. An exact division adds no spare block (50 / 25 = 2), and an
// empty grid has none.
TEST(MapBlockLogicTest, BlockCountsRoundUp) {
  struct Case {
    int32_t blockCols, blockRows, mapCols, mapRows, blockColsOut, blockRowsOut;
  };
  const Case cases[] = {
      {25, 25, 30, 60, 2, 3}, {3, 3, 30, 30, 10, 10}, {25, 25, 25, 50, 1, 2}, {3, 3, 10, 8, 4, 3}, {3, 3, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mapCols << " x " << c.mapRows);
    const MapBlockLogic logic(c.blockCols, c.blockRows, c.mapCols, c.mapRows);
    EXPECT_EQ(logic.MapBlockCols, c.blockColsOut);
    EXPECT_EQ(logic.MapBlockRows, c.blockRowsOut);
  }
  // The object starts with 10 x 10 blocks, so a count left over from the constructor would show
  // after SetBlockLogic.
  MapBlockLogic reset(3, 3, 30, 30);
  reset.SetBlockLogic(25, 25, 30, 60);
  EXPECT_EQ(reset.MapBlockCols, 2);
  EXPECT_EQ(reset.MapBlockRows, 3);
  EXPECT_EQ(reset.MapCols, 30);
}

// Cell 29 + 26 x 30 = 809 lies in block column 29 / 25 = 1 and row 26 / 25 = 1, so in block 1 + 1
// x 2 = 3. Right-bottom corners are not clamped: block 3 ends at column 49, row 49, and 30 x 49 +
// 49 = 1519 read back as a cell index is column 19 of row 50. Column -1 lands in block column 0,
// so a conversion cannot serve as a range check.
TEST(MapBlockLogicTest, ConversionsOnA30By60Grid) {
  const MapBlockLogic logic(25, 25, 30, 60);
  struct Case {
    const char* name;
    int32_t got, want;
  };
  const Case cases[] = {
      {"MapPointToBlock(29 + 26 x 30)", logic.MapPointToBlock(29 + 26 * 30), 3},
      {"MapPointToBlock(29, 26)", logic.MapPointToBlock(29, 26), 3},
      {"MapPointToBlockCol", logic.MapPointToBlockCol(29 + 26 * 30), 1},
      {"MapPointToBlockRow", logic.MapPointToBlockRow(29 + 26 * 30), 1},
      {"BlockToLTMapPoint(3)", logic.BlockToLTMapPoint(3), 775},
      {"BlockToLTMapPoint(1, 1)", logic.BlockToLTMapPoint(1, 1), 775},
      {"BlockToRBMapPoint(0)", logic.BlockToRBMapPoint(0), 24 * 30 + 24},
      {"BlockToRBMapPoint(3): past the grid's last column", logic.BlockToRBMapPoint(3), 30 * 49 + 49},
      {"BlockColToLMapCol(1)", logic.BlockColToLMapCol(1), 25},
      {"BlockColToRMapCol(1)", logic.BlockColToRMapCol(1), 49},
      {"BlockRowToTMapRow(2)", logic.BlockRowToTMapRow(2), 50},
      {"BlockRowToBMapRow(2)", logic.BlockRowToBMapRow(2), 74},
      {"ToBlock(1, 2)", logic.ToBlock(1, 2), 5},
      {"BlockCol(5)", logic.BlockCol(5), 1},
      {"BlockRow(5)", logic.BlockRow(5), 2},
      {"MapColToBlockCol(24)", logic.MapColToBlockCol(24), 0},
      {"MapRowToBlockRow(25)", logic.MapRowToBlockRow(25), 1},
      {"MapColToBlockCol(-1) truncates toward zero", logic.MapColToBlockCol(-1), 0},
      {"BlockCol(-1) keeps the dividend's sign", logic.BlockCol(-1), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(MapBlockLogicTest, APartialBlockYieldsOnlyItsCellsInsideTheGrid) {
  const MapBlockLogic logic(25, 25, 30, 60);
  std::vector<int32_t> cells;
  // Block 1 spans columns 25..49 but the grid ends at 29, which leaves 5 columns by 25 rows, 125
  // cells, listed row by row.
  logic.GetBlockMapAllMapPoints(1, 0, cells);
  std::vector<int32_t> want;
  for (int32_t row = 0; row < 25; ++row)
    for (int32_t col = 25; col < 30; ++col) want.push_back(col + row * 30);
  EXPECT_EQ(cells, want);

  std::vector<int32_t> byIndex;
  logic.GetBlockMapAllMapPoints(1, byIndex);
  EXPECT_EQ(byIndex, want);

  // The last block row holds rows 50..59 only.
  std::vector<int32_t> bottom;
  logic.GetBlockMapAllMapPoints(0, 2, bottom);
  // Asserted, because front() and back() on an empty vector are undefined.
  ASSERT_EQ(bottom.size(), 25u * 10u);
  EXPECT_EQ(bottom.front(), 50 * 30);
  EXPECT_EQ(bottom.back(), 59 * 30 + 24);
}

TEST(MapBlockLogicTest, BlocksCoveringARectangleSkipThoseOutsideTheGrid) {
  const MapBlockLogic logic(25, 25, 30, 60);
  struct Case {
    int32_t ltCol, ltRow, rbCol, rbRow;
    std::vector<int32_t> blocks;
  };
  const Case cases[] = {
      {20, 0, 40, 30, {0, 1, 2, 3}},
      {0, 0, 80, 80, {0, 1, 2, 3, 4, 5}},
      {26, 51, 29, 59, {5}},
      {30, 30, 0, 0, {}},  // right-bottom before left-top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ltCol << "," << c.ltRow << " .. " << c.rbCol << "," << c.rbRow);
    std::vector<int32_t> byCols;
    logic.GetAllBlocks(c.ltCol, c.ltRow, c.rbCol, c.rbRow, byCols);
    EXPECT_EQ(byCols, c.blocks);
  }
  std::vector<int32_t> byPoints;
  logic.GetAllBlocks(20, 29 + 59 * 30, byPoints);
  EXPECT_EQ(byPoints, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  std::vector<int32_t> reversed;
  // Corners given in the wrong order yield nothing; they are not swapped.
  logic.GetAllBlocks(29 + 59 * 30, 0, reversed);
  EXPECT_TRUE(reversed.empty());
}

}  // namespace
