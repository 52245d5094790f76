/*
 * Checks the flood fill that starts at a seed cell and gathers the connected cells of equal value
 * inside a box around it. Maps are drawn as strings, where '.' is a cell of value 0 and a letter
 * is its character code, and results are drawn back the same way for comparison. The generator
 * tests cover cell and world coordinates, while the node tests drive the box and its member list
 * directly. Index equality and hashing come last, since cells serve as hash map keys.
 */
#include "zone/space/manhattan_map_area_generator.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/lang/exceptions.h"
#include "zone/tests/terrain_test_util.h"

namespace CommonAI::Zone::Helper {
namespace {

using CommonLang::New;
using testing::TerrainOf;
using Index = ManhattanMapAreaGenerator::MapNodeIndex;
using Rows = std::vector<std::string>;

// Draws the members of `fill` over the grid: '*' for a member, '.' else.
Rows Members(const ZoneInfo& map, const ManhattanMapAreaGenerator::ContinuousMapNode& fill) {
  Rows rows(static_cast<size_t>(map.mYCount), std::string(static_cast<size_t>(map.mXCount), '.'));
  // Row before column: BY picks the string and BX the character in it.
  for (const Index& at : fill) rows[static_cast<size_t>(at.BY)][static_cast<size_t>(at.BX)] = '*';
  return rows;
}

TEST(ManhattanMapAreaGeneratorTest, FillsTheConnectedCellsOfTheSeedValueInsideTheBox) {
  struct Case {
    const char* name;
    Rows map;
    int32_t bx, by, xr, yr;
    Rows members;
  };
  // Cells join through their four sides, not their corners. Half sizes of 5 reach past these small
  // maps, so there the values alone decide. In the last case the box ends still fit in int32_t,
  // but a width of 2 * INT_MAX + 1 would not.
  const Case cases[] = {
      {"corner touch does not join", {"a.", ".a"}, 0, 0, 5, 5, {"*.", ".."}},
      {"only the seed value", {"aab", "abb", "ccb"}, 2, 0, 5, 5, {"..*", ".**", "..*"}},
      {"zero cells fill too", {"a..", "a.a", "aa."}, 1, 0, 5, 5, {".**", ".*.", "..."}},
      {"zero half sizes keep the seed alone", {"aaa", "aaa"}, 1, 1, 0, 0, {"...", ".*."}},
      // (2,1) and (2,2) join the seed only through row 0, outside the box.
      {"cut at the box", {"aaa", "a.a", "a.a"}, 0, 2, 2, 1, {"...", "*..", "*.."}},
      {"box beyond the map", {"aa", "aa"}, 0, 0, INT_MAX, INT_MAX, {"**", "**"}},
  };
  for (const Case& c : cases) {
    auto info = TerrainOf(c.map);
    ManhattanMapAreaGenerator generator(info);
    auto fill = generator.GetContinuousMapNode(c.bx, c.by, c.xr, c.yr);
    ASSERT_NE(fill, nullptr) << c.name;
    EXPECT_EQ(Members(*info, *fill), c.members) << c.name;
    EXPECT_EQ(fill->Value(), info->mTerrainMatrix->At(c.bx, c.by)) << c.name;
    EXPECT_EQ(fill->Nodes().front(), (Index{c.bx, c.by})) << c.name;
  }
}

TEST(ManhattanMapAreaGeneratorTest, MembersFollowTheDepthFirstWalk) {
  ManhattanMapAreaGenerator generator(TerrainOf({"aaa", "aaa", "aaa"}));
  auto fill = generator.GetContinuousMapNode(1, 1, 1, 1);
  ASSERT_NE(fill, nullptr);
  // The order is that of a stack walk that adds cells when found, trying y - 1, x - 1, x + 1, then
  // y + 1. The seed adds four cells; (1,2) is taken up first and adds (0,2) and (2,2), then (2,1)
  // adds (2,0), and (0,1) adds (0,0) last.
  const std::vector<Index> expected = {{1, 1}, {1, 0}, {0, 1}, {2, 1}, {1, 2}, {0, 2}, {2, 2}, {2, 0}, {0, 0}};
  EXPECT_EQ(fill->Nodes(), expected);
}

TEST(ManhattanMapAreaGeneratorTest, SeedOutsideTheMapGivesNone) {
  ManhattanMapAreaGenerator generator(TerrainOf({"aa", "aa"}));
  EXPECT_EQ(generator.GetContinuousMapNode(-1, 0, 1, 1), nullptr);
  EXPECT_EQ(generator.GetContinuousMapNode(0, 2, 1, 1), nullptr);
  // INT_MIN minus a half size of 1 does not fit in int32_t, so the seed has to be rejected without
  // relying on that sum.
  EXPECT_EQ(generator.GetContinuousMapNode(INT_MIN, INT_MIN, 1, 1), nullptr);
}

TEST(ManhattanMapAreaGeneratorTest, RefusesNegativeHalfSizes) {
  ManhattanMapAreaGenerator generator(TerrainOf({"a"}));
  // A negative half size throws, whereas a seed off the map merely gives null.
  EXPECT_THROW(generator.GetContinuousMapNode(0, 0, -1, 0), CommonLang::ArgumentOutOfRangeException);
  EXPECT_THROW(generator.GetContinuousMapNode(0, 0, 0, -1), CommonLang::ArgumentOutOfRangeException);
  EXPECT_THROW(ManhattanMapAreaGenerator(nullptr), CommonLang::ArgumentNullException);
}

TEST(ManhattanMapAreaGeneratorTest, FillsAWholeLargeMapWithoutDeepRecursion) {
  constexpr int32_t kSide = 1000;
  auto info = New<ZoneInfo>(kSide, kSide, 1, 1);
  ManhattanMapAreaGenerator generator(info);
  // The box spans -500 to 1500 on both axes, so the fill must reach all 1,000,000 cells; one
  // nested call per cell could exhaust the stack.
  auto fill = generator.GetContinuousMapNode(kSide / 2, kSide / 2, kSide, kSide);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->Count(), kSide * kSide);
}

TEST(ManhattanMapAreaGeneratorTest, WorldPointsTruncateTowardZero) {
  // Cells of 10 × 20 over 3 × 2 cells.
  ManhattanMapAreaGenerator generator(TerrainOf({"abc", "def"}, 10, 20));
  struct Case {
    float x, y;
    bool inside;
    int32_t value;
  };
  const Case cases[] = {
      {0.0f, 0.0f, true, 'a'},    {-9.9f, -19.9f, true, 'a'},  // (-cell, 0) is still cell 0
      {-10.0f, 0.0f, false, 0},   {0.0f, -20.0f, false, 0},   {29.9f, 39.9f, true, 'f'},
      {30.0f, 0.0f, false, 0},    {15.0f, 20.0f, true, 'e'},
  };
  for (const Case& c : cases) {
    // Starting from -1 shows that a failed lookup writes 0 instead of leaving the caller's value
    // alone.
    int32_t value = -1;
    EXPECT_EQ(generator.TryGetValue(c.x, c.y, value), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(value, c.value) << c.x << "," << c.y;
  }
  Index index;
  EXPECT_TRUE(generator.TryGetIndex(15.0f, 39.0f, 'e', index));
  EXPECT_EQ(index, (Index{1, 1}));
  EXPECT_FALSE(generator.TryGetIndex(15.0f, 39.0f, 'a', index));
  EXPECT_EQ(index, (Index{-1, -1}));
  // An outside point fails even when asked for 0, the value TryGetValue reports there. A failure
  // also resets the index to (-1, -1), whatever it held before.
  EXPECT_FALSE(generator.TryGetIndex(-10.0f, 0.0f, 0, index));
  EXPECT_EQ(index, (Index{-1, -1}));
}

TEST(ManhattanMapAreaGeneratorTest, WorldFormConvertsHalfSizesByCell) {
  auto info = TerrainOf({"aaaaa", "aaaaa", "aaaaa", "aaaaa", "aaaaa"}, 10, 20);
  ManhattanMapAreaGenerator generator(info);
  // (25, 50) is cell (2, 2); half sizes 19 and 39 are one cell each.
  auto fill = generator.GetContinuousMapNode(25.0f, 50.0f, 19.0f, 39.0f);
  ASSERT_NE(fill, nullptr);
  // Half sizes truncate as points do: 19 / 10 and 39 / 20 both give 1. Rounding up would give 2
  // and fill the whole 5 × 5 map.
  EXPECT_EQ(Members(*info, *fill), (Rows{".....", ".***.", ".***.", ".***.", "....."}));
  EXPECT_EQ(generator.GetContinuousMapNode(-10.0f, 0.0f, 5.0f, 5.0f), nullptr);
}

TEST(ManhattanMapAreaGeneratorTest, SeesWritesToItsGrid) {
  auto info = TerrainOf({"aaa"});
  ManhattanMapAreaGenerator generator(info);
  // Written after the generator was built. A private copy of the grid would still give 3 cells;
  // here the 'b' cuts (2, 0) off and leaves the seed alone.
  info->mTerrainMatrix->At(1, 0) = 'b';
  auto fill = generator.GetContinuousMapNode(0, 0, 2, 0);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->Count(), 1);
}

TEST(ContinuousMapNodeTest, AddsEachCellOfTheBoxOnce) {
  // The box runs from 1 - 1 = 0 to 1 + 1 = 2 on both axes. Construction adds no member, not even
  // the centre, which is why Contains({1, 1}) is false below.
  ManhattanMapAreaGenerator::ContinuousMapNode fill(TerrainOf({"....", "....", "...."}), 1, 1, 1, 1, 0);
  EXPECT_EQ(fill.BSX(), 0);
  EXPECT_EQ(fill.BSY(), 0);
  EXPECT_EQ(fill.BDX(), 2);
  EXPECT_EQ(fill.BDY(), 2);
  EXPECT_TRUE(fill.IsInRect(2, 2));  // bounds inclusive
  EXPECT_FALSE(fill.IsInRect(3, 0));
  EXPECT_TRUE(fill.IsInRect(29.9f, 0.0f));
  EXPECT_FALSE(fill.IsInRect(30.0f, 0.0f));

  EXPECT_TRUE(fill.TryAdd({2, 2}));
  // (0, 1) does not touch (2, 2): TryAdd leaves connectedness to the walk that calls it.
  EXPECT_TRUE(fill.TryAdd({0, 1}));
  EXPECT_FALSE(fill.TryAdd({2, 2}));  // already a member
  EXPECT_FALSE(fill.TryAdd({3, 1}));  // outside the box, inside the map
  EXPECT_EQ(fill.Nodes(), (std::vector<Index>{{2, 2}, {0, 1}}));
  EXPECT_TRUE(fill.Contains({0, 1}));
  EXPECT_FALSE(fill.Contains({1, 1}));
  EXPECT_EQ(fill.GetIndex(2, 2), (Index{2, 2}));
  EXPECT_FALSE(fill.GetIndex(1, 1).has_value());
  EXPECT_FALSE(fill.GetIndex(-100, 5).has_value());
}

TEST(ContinuousMapNodeTest, CellsOffTheMapNeverJoin) {
  ManhattanMapAreaGenerator::ContinuousMapNode fill(TerrainOf({".."}), 0, 0, 2, 2, 0);
  // IsInRect looks at the box alone, here -2 to 2, so it accepts a cell off the map. TryAdd must
  // check the map as well.
  EXPECT_TRUE(fill.IsInRect(-1, -1));
  EXPECT_FALSE(fill.TryAdd({-1, -1}));
  EXPECT_FALSE(fill.TryAdd({0, 1}));
  EXPECT_TRUE(fill.TryAdd({1, 0}));
  EXPECT_EQ(fill.Count(), 1);
}

TEST(ContinuousMapNodeTest, CountsBeyondTheMatrixDoNotWidenTheMap) {
  auto info = TerrainOf({".."});
  // The count now claims more columns than the two the matrix holds. Limits have to come from the
  // matrix, or (2, 0) would be accepted and read past its row.
  info->mXCount = ZoneInfo::kMaxAxisCells;
  ManhattanMapAreaGenerator::ContinuousMapNode fill(info, 0, 0, INT_MAX, INT_MAX, 0);
  EXPECT_FALSE(fill.TryAdd({2, 0}));
  EXPECT_TRUE(fill.TryAdd({1, 0}));
  auto filled = ManhattanMapAreaGenerator(info).GetContinuousMapNode(0, 0, INT_MAX, INT_MAX);
  ASSERT_NE(filled, nullptr);
  EXPECT_EQ(filled->Count(), 2);
}

TEST(MapNodeIndexTest, EqualCellsAreOneKey) {
  CommonLang::HashMap<Index, int32_t> map;
  map.Put({3, 4}, 1);
  map.Put({4, 3}, 2);
  // An equal key built separately replaces the 1 with 5, so two entries remain. Swapped
  // coordinates form another key.
  map.Put(Index{3, 4}, 5);
  EXPECT_EQ(map.Count(), 2);
  EXPECT_EQ(map.Get({3, 4}), 5);
  EXPECT_EQ((Index{3, 4}).GetHashCode(), (Index{3, 4}).GetHashCode());
  EXPECT_NE((Index{3, 4}), (Index{4, 3}));
}

}  // namespace
}  // namespace CommonAI::Zone::Helper
