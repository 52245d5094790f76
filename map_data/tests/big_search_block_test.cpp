/*
 * Checks which map cells a search block covers, which blocks are reported for a cell, and how
 * border flags of a grid cell add up. The shape test takes a block's base cell, a cell and a
 * staggered flag, and its answer depends on whether the base column is even or odd. The world
 * lookup builds on that shape: it starts with the block whose tile holds the cell and then adds
 * neighbours whose shapes reach it. The border flags are independent of both and use bit masks for
 * sides and corner points.
 */
#include <gtest/gtest.h>

#include "map_data/big_search_block.h"
#include "map_data/building_territory.h"
#include "map_data/map_basic_data.h"
#include "map_data/world_map_expand_data.h"

namespace {

TEST(BigSearchBlockTest, ShapeReachesFourteenColumnsAcross) {
  // Called first because the area lists are static data shared by all blocks; the end of this test
  // expects them to be filled.
  BigSearchBlock::SetBlockArea();
  // Offsets count from the base cell, whose row is always 20. The reach changes with the row: from
  // column 30, an offset of 14 columns is inside three rows away but outside two rows away. The
  // plain shape is a different one: it holds the cell one column over, but not the base cell.
  struct Case {
    int32_t baseCol, dCol, dRow;
    bool staggered, in;
  } cases[] = {
      {30, 0, 0, true, true},     // an even base holds its own cell
      {31, 0, 0, true, false},    // an odd one does not
      {30, 14, 3, true, true},    {30, 15, 3, true, false}, {30, -14, 3, true, true},
      {30, 14, 2, true, false},   {31, 14, 3, true, true},  {31, -15, 3, true, false},
      {30, 0, 7, true, true},     {30, 0, -7, true, true},  {30, 0, 8, true, false},
      {31, 0, 7, true, true},     {31, 0, -8, true, false},
      {30, 0, 0, false, false},   {30, 1, 0, false, true},  {30, 4, 0, false, false},
  };
  for (const Case& c : cases) {
    const BigSearchBlock block{c.baseCol, 20};
    EXPECT_EQ(BigSearchBlock::IsInSearchBlock(block, c.baseCol + c.dCol, 20 + c.dRow, c.staggered), c.in)
        << c.baseCol << " " << c.dCol << "," << c.dRow << (c.staggered ? " staggered" : " plain");
  }
  EXPECT_FALSE(BigSearchBlock::BlockArea_6_Even().empty());
  EXPECT_FALSE(BigSearchBlock::BlockArea_6_Odd().empty());
  EXPECT_FALSE(BigSearchBlock::BlockArea_4().empty());
  const BigSearchBlock block{10, 4};
  // The distance is |10 - 7| + |4 - 9| = 3 + 5 = 8.
  EXPECT_EQ(block.GetManhattonLength(7, 9), 8);
  EXPECT_EQ(block.Clone().basePointRow, 4);
}

TEST(BigSearchBlockTest, BlocksHoldingACellStartWithTheCellsOwnBlock) {
  auto map = std::make_shared<MapBasicData>();
  map->mapValue = {45, 45, 1000, 500, true};
  WorldMapExpandData world;
  world.BasicData = map;
  // Cell (14, 7) lies in block 0's tile but inside block 1's shape.
  const BigSearchBlock right{22, 7};
  ASSERT_TRUE(BigSearchBlock::IsInSearchBlock(right, 14, 7, true));
  world.allBigSearchBlock.TryAdd(1, right);
  // Block 0, whose tile holds the cell, is not in the table yet. That gives no list at all, even
  // though block 1 is present and its shape covers the cell.
  EXPECT_EQ(world.GetAllInSearchBlocks(14, 7), std::nullopt);

  world.allBigSearchBlock.TryAdd(0, BigSearchBlock{8, 7});
  EXPECT_EQ(world.GetAllInSearchBlocks(14, 7), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(world.GetAllInSearchBlocks(map->ToIndex(14, 7)), (std::vector<int32_t>{0, 1}));
  // Cell (16, 7) is block 1's own tile and inside block 0's shape too.
  ASSERT_TRUE(BigSearchBlock::IsInSearchBlock(BigSearchBlock{8, 7}, 16, 7, true));
  EXPECT_EQ(world.GetAllInSearchBlocks(16, 7), (std::vector<int32_t>{1, 0}));
  // Block 0's own tile, outside its shape and beyond block 1's.
  ASSERT_FALSE(BigSearchBlock::IsInSearchBlock(BigSearchBlock{8, 7}, 0, 0, true));
  // The cell's own block is known here, so the answer is an empty list and not nullopt; callers
  // have to treat the two apart.
  EXPECT_EQ(world.GetAllInSearchBlocks(0, 0), std::vector<int32_t>{});
}

TEST(BigSearchBlockTest, OutsideSettersAddTheEdgeAndItsCorners) {
  struct Case {
    void (Outside::*add)();
    uint8_t side, points;
  } cases[] = {
      {&Outside::AddTopSide, Outside::SIDE_TOP, Outside::POINT_LEFT_TOP | Outside::POINT_RIGHT_TOP},
      {&Outside::AddRightSideTopToBottom, Outside::SIDE_RIGHT, Outside::POINT_RIGHT_TOP | Outside::POINT_RIGHT_BOTTOM},
      {&Outside::AddRightSideTopToHalf, Outside::SIDE_RIGHT_TOP_HALF,
       Outside::POINT_RIGHT_TOP | Outside::POINT_RIGHT_HALF},
      {&Outside::AddRightSideHalfToBottom, Outside::SIDE_RIGHT_HALF_BOTTOM,
       Outside::POINT_RIGHT_HALF | Outside::POINT_RIGHT_BOTTOM},
      {&Outside::AddBottomSide, Outside::SIDE_BOTTOM, Outside::POINT_RIGHT_BOTTOM | Outside::POINT_LEFT_BOTTOM},
      {&Outside::AddLeftSide, Outside::SIDE_LEFT, Outside::POINT_LEFT_BOTTOM | Outside::POINT_LEFT_TOP},
      {&Outside::AddLeftSideBottomToHalf, Outside::SIDE_LEFT_BOTTOM_HALF,
       Outside::POINT_LEFT_BOTTOM | Outside::POINT_LEFT_HALF},
      {&Outside::AddLeftSideHalfToTop, Outside::SIDE_LEFT_HALF_TOP, Outside::POINT_LEFT_HALF | Outside::POINT_LEFT_TOP},
  };
  // A fresh object is used for each setter and the flags are compared exactly, so a setter that
  // touches a further side or point fails. It also means both masks start at zero.
  for (const Case& c : cases) {
    Outside outside(9);
    (outside.*c.add)();
    EXPECT_EQ(outside.side, c.side);
    EXPECT_EQ(outside.points, c.points);
  }
  // The top and left sides share the left top corner. Flags are merged, so two sides give three
  // points, not four.
  Outside both(9);
  both.AddTopSide();
  both.AddLeftSide();
  const Outside copy = both.Clone();
  EXPECT_EQ(copy.gridIndex, 9);
  EXPECT_EQ(copy.side, Outside::SIDE_TOP | Outside::SIDE_LEFT);
  EXPECT_EQ(copy.points, Outside::POINT_LEFT_TOP | Outside::POINT_RIGHT_TOP | Outside::POINT_LEFT_BOTTOM);
}

}  // namespace
