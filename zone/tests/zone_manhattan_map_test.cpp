/*
 * Checks how a grid map answers which cells block, how it stores cell values and what it refuses.
 * A map is built over a shared ZoneInfo, whose matrix holds cell values, and an optional
 * TerrainDefinitionMap, whose brushes turn a value into blocked or open. The helper BrushTable
 * fills such a definition, and TerrainOf turns text rows into a grid: the first row is y = 0, '.'
 * gives 0 and a letter or digit gives its character code. The last test covers the nodes the map
 * creates, which hold one server area and one client area.
 */
#include "zone/space/zone_manhattan_map.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "base/lang/exceptions.h"
#include "zone/tests/terrain_test_util.h"

namespace CommonAI::Zone::Helper {
namespace {

using CommonLang::New;
using Brush = TerrainDefinitionMap::MapBlockBrush;
using testing::TerrainOf;

// The Clear is needed because a new definition may bring brushes of its own, which would mix with
// those under test. Brushes go in as listed, with duplicates kept, since their order decides the
// result.
Ref<TerrainDefinitionMap> BrushTable(std::initializer_list<std::pair<int32_t, bool>> brushes) {
  auto define = New<TerrainDefinitionMap>();
  define->Brushes->Clear();
  for (const auto& [value, block] : brushes) define->Brushes->Add(New<Brush>(value, block, Str("b")));
  return define;
}

TEST(ZoneManhattanMapTest, BlockingFollowsTheBrushTable) {
  // 0 has a blocking brush, 7 and 8 have two brushes each.
  auto define =
      BrushTable({{0, true}, {'5', true}, {'6', false}, {'7', true}, {'7', false}, {'8', false}, {'8', true}});
  ZoneManhattanMap map(TerrainOf({".5678", "9...."}), define);
  struct Case {
    int32_t value;
    bool block;
  };
  const Case cases[] = {
      {0, false},  // never blocks, whatever the brushes say
      {'5', true}, {'6', false},
      {'7', false},  // the later brush of a value decides
      {'8', true}, {'9', true},  // no brush
      {-1, true},
  };
  for (const Case& c : cases) EXPECT_EQ(map.TestBlockValue(c.value), c.block) << c.value;

  // Here the value field of Case holds a column of row 0. Column 3 holds '7', whose later brush is
  // open, and column 4 holds '8', whose later brush blocks.
  const Case cells[] = {{0, false}, {1, true}, {2, false}, {3, false}, {4, true}};
  for (const Case& c : cells) EXPECT_EQ(map.TestBlock(c.value, 0), c.block) << "bx " << c.value;
  EXPECT_TRUE(map.TestBlock(0, 1));
  // Seven brushes go in, but they cover five distinct values, so the map keeps one entry per
  // value.
  EXPECT_EQ(map.Brushes->Count(), 5);
}

TEST(ZoneManhattanMapTest, WithoutDefinitionEveryNonZeroValueBlocks) {
  ZoneManhattanMap map(TerrainOf({".a"}), nullptr);
  EXPECT_EQ(map.Brushes->Count(), 0);
  EXPECT_FALSE(map.TestBlock(0, 0));
  EXPECT_TRUE(map.TestBlock(1, 0));
}

TEST(ZoneManhattanMapTest, DefaultBrushesLetSafeCellsPass) {
  ZoneManhattanMap map(TerrainOf({"."}), New<TerrainDefinitionMap>());
  EXPECT_TRUE(map.TestBlockValue(static_cast<int32_t>(0xFF00FF00u)));
  EXPECT_FALSE(map.TestBlockValue(static_cast<int32_t>(0xFF404040u)));
}

TEST(ZoneManhattanMapTest, SizesComeFromTheGrid) {
  auto info = TerrainOf({"...", "..."}, 16, 8);
  ZoneManhattanMap map(info, nullptr);
  EXPECT_EQ(map.XCount(), 3);
  EXPECT_EQ(map.YCount(), 2);
  EXPECT_EQ(map.CellW(), 16.0f);
  EXPECT_EQ(map.CellH(), 8.0f);
  EXPECT_EQ(map.TotalWidth(), 48.0f);
  EXPECT_EQ(map.TotalHeight(), 16.0f);
  EXPECT_EQ(map.Data(), info);
  EXPECT_EQ(map.Terrain(), info->mTerrainMatrix);

  // Counts and cell sizes are read on every call; the totals were taken once.
  info->mGridCellW = 4;
  EXPECT_EQ(map.CellW(), 4.0f);
  // 3 columns x 4 would now be 12, but the total stays at the 3 x 16 taken at construction.
  EXPECT_EQ(map.TotalWidth(), 48.0f);
}

TEST(ZoneManhattanMapTest, SetValueWritesThroughToTheGrid) {
  auto info = TerrainOf({"ab"});
  ZoneManhattanMap map(info, nullptr);
  // The result tells whether the cell changed: writing 'b' over 'b' gives false, writing 0 over it
  // gives true.
  EXPECT_FALSE(map.SetValue(1, 0, 'b'));
  EXPECT_EQ(map.GetValue(1, 0), 'b');
  EXPECT_TRUE(map.SetValue(1, 0, 0));
  EXPECT_EQ(map.GetValue(1, 0), 0);
  EXPECT_EQ(info->mTerrainMatrix->At(1, 0), 0);
  EXPECT_FALSE(map.TestBlock(1, 0));
}

TEST(ZoneManhattanMapTest, RefusesCellsOutsideTheMatrix) {
  ZoneManhattanMap map(TerrainOf({"...", "..."}), nullptr);
  // Valid cells are 0..2 by 0..1. The first four pairs lie one step past each edge; the last would
  // expose index arithmetic that overflows before the range check.
  const std::pair<int32_t, int32_t> outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {INT32_MIN, INT32_MAX}};
  for (const auto& [bx, by] : outside) {
    EXPECT_THROW(map.GetValue(bx, by), CommonLang::ArgumentOutOfRangeException) << bx << "," << by;
    EXPECT_THROW(map.SetValue(bx, by, 1), CommonLang::ArgumentOutOfRangeException);
    EXPECT_THROW(map.TestBlock(bx, by), CommonLang::ArgumentOutOfRangeException);
  }
  try {
    map.GetValue(3, 1);
    FAIL();
  } catch (const CommonLang::ArgumentOutOfRangeException& e) {
    EXPECT_STREQ(e.what(), "Cell (3, 1) is outside the terrain of 3 x 2 cells");
  }
}

TEST(ZoneManhattanMapTest, RefusesAGridWhoseMatrixDoesNotMatchItsCounts) {
  EXPECT_THROW(ZoneManhattanMap(nullptr, nullptr), CommonLang::ArgumentNullException);
  EXPECT_THROW(ZoneManhattanMap(New<ZoneInfo>(), nullptr), CommonLang::ArgumentException);
  auto info = TerrainOf({"..", ".."});
  // The matrix still has 2 columns. Had the constructor accepted a count of 5, a check against the
  // count would let column 4 through.
  info->mXCount = 5;
  EXPECT_THROW(ZoneManhattanMap(info, nullptr), CommonLang::ArgumentException);
}

TEST(ZoneManhattanMapTest, DisposeDropsTheGridAndBrushes) {
  auto map = New<ZoneManhattanMap>(TerrainOf({"a"}), BrushTable({{'a', false}}));
  IManhattanMap& terrain = *map;
  terrain.Dispose();
  EXPECT_TRUE(map->IsDesposed());
  EXPECT_EQ(map->Brushes->Count(), 0);
  EXPECT_EQ(map->Data(), nullptr);
  EXPECT_EQ(map->Terrain(), nullptr);
  EXPECT_EQ(map->XCount(), 0);
  // A disposed map reports its state, not a range error, although its counts are now 0.
  EXPECT_THROW(map->GetValue(0, 0), CommonLang::InvalidOperationException);
  terrain.Dispose();
}

// The area classes belong to the zone and the client mirror; a node only
// keeps the references, so identity is all these tests look at.
template <class T>
Ref<T> Handle() {
  // The handle shares ownership of a plain aligned block and only views it as T. No T is ever
  // constructed or destroyed, so the pointer may be compared but not dereferenced. Two live
  // handles have different addresses.
  auto owner = std::make_shared<std::max_align_t>();
  return Ref<T>(owner, reinterpret_cast<T*>(owner.get()));
}

TEST(ZoneMapNodeTest, StoresTheLastBoundAreas) {
  ZoneManhattanMap map(TerrainOf({"."}), nullptr);
  auto node = std::dynamic_pointer_cast<ZoneMapNode>(map.CreateMapNode());
  ASSERT_NE(node, nullptr);
  EXPECT_NE(node, map.CreateMapNode());
  EXPECT_EQ(node->ServerArea(), nullptr);
  EXPECT_EQ(node->ClientArea(), nullptr);

  auto first = Handle<Instance::ZoneArea>();
  auto second = Handle<Instance::ZoneArea>();
  auto client = Handle<CommonAIClient::ZoneEditorArea>();
  node->SetServerArea(first);
  EXPECT_EQ(node->ServerArea(), first);
  EXPECT_EQ(node->ClientArea(), nullptr);
  node->SetServerArea(second);
  node->SetClientArea(client);
  EXPECT_EQ(node->ServerArea(), second);
  EXPECT_EQ(node->ClientArea(), client);
  // Setting null clears one side and must leave the client area as it was.
  node->SetServerArea(nullptr);
  EXPECT_EQ(node->ServerArea(), nullptr);
  EXPECT_EQ(node->ClientArea(), client);
}

}  // namespace
}  // namespace CommonAI::Zone::Helper
