/*
 * Tests the battle map in two halves. The decoding tests feed fixture files and hand-made bytes to
 * BattleMapData::Create, which answers null for data it refuses, then read cells and layers back.
 * The geometry tests build maps with GridMap and check index and position conversions against
 * worked numbers. Two grids are involved: map cells, and logic cells that split each map cell
 * three by three.
 */
#include "battle_rules/maps/battle_map_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/io/memory_stream.h"
#include "base/lang/exceptions.h"
#include "battle_rules/tests/kit/battle_map_kit.h"

namespace HalvoMapBattle {
namespace {

using testkit::GridMap;
using testkit::ReadMapFixture;

TEST(BattleMapDecodeTest, FixtureFilesDecodeOnlyWhenWholeAndHonest) {
  struct Case {
    const char* file;
    bool decodes;
  };
  // Extra bytes at the end or a missing block layer do not stop a map from decoding; the other
  // kinds of damage do.
  const Case cases[] = {
      {"tiny.map", true},          {"trailing.map", true},      {"no_block_layer.map", true},
      {"short_block.map", false},  {"lying_cells.map", false},  {"lying_layers.map", false},
      {"lying_name.map", false},   {"negative_name.map", false}, {"duplicate_layer.map", false},
      {"few_cells.map", false},    {"lying_grid.map", false},   {"zero_tile.map", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto bytes = ReadMapFixture(c.file);
    // An empty buffer is refused too, so without this check a fixture that could not be read would
    // pass as a map that rightly fails.
    ASSERT_FALSE(bytes.empty());
    CommonLang::MemoryStream stream(bytes);
    const auto map = BattleMapData::Create(stream);
    EXPECT_EQ(map != nullptr, c.decodes);
    EXPECT_FALSE(stream.CanRead());  // closed on either outcome
  }
}

TEST(BattleMapDecodeTest, TooShortForTheLengthOrANegativeLengthIsNull) {
  // In turn: no bytes, three bytes where the length needs four, a length with all bits set, which
  // is -1 when signed, and a length of zero with nothing after it.
  const std::vector<std::vector<uint8_t>> inputs = {
      {}, {4, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3}, {0, 0, 0, 0}};
  for (const auto& bytes : inputs) EXPECT_EQ(BattleMapData::Create(bytes), nullptr);
}

TEST(BattleMapDecodeTest, TinyMapHeaderLayersAndCells) {
  const auto map = BattleMapData::Create(ReadMapFixture("tiny.map"));
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->mapValue.width, 6);
  EXPECT_EQ(map->mapValue.height, 4);
  EXPECT_EQ(map->mapValue.tiledWidth, 1000);
  EXPECT_EQ(map->mapValue.tiledHeight, 500);
  EXPECT_FALSE(map->mapValue.useStraggered);
  EXPECT_EQ(map->allMapCells->allLayers.Count(), 3);
  // 6 columns by 4 rows, so valid cell indices run from 0 to 23.
  EXPECT_EQ(map->TotalCells(), 24);

  for (int32_t i = 0; i < 24; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(map->GetLayerValue("BlockLayer", i), (i == 7 || i == 8 || i == 15) ? 1 : 0);
    EXPECT_EQ(map->GetLayerValue("HeightLayer", i), i % 5);
  }
  // Bit 31 set and a shift of 31: the arithmetic shift gives -1 & referNum.
  EXPECT_EQ(map->GetLayerValue("FlagLayer", 23), 5);
  EXPECT_EQ(map->GetLayerValue("FlagLayer", 22), 0);
  // An unknown layer and a cell on either side of the range give 0 as well, so a caller cannot
  // tell them from a stored 0.
  EXPECT_EQ(map->GetLayerValue("NoSuchLayer", 7), 0);
  EXPECT_EQ(map->GetLayerValue("BlockLayer", -1), 0);
  EXPECT_EQ(map->GetLayerValue("BlockLayer", 24), 0);

  // Decoding alone is not enough: this call looks up the block layer and sets blockLayerData.
  map->InitView();
  ASSERT_NE(map->blockLayerData, nullptr);
  EXPECT_EQ(map->blockLayerData->name.view(), "BlockLayer");
  // Cell 7 holds 1 in the block layer, as the loop above checked, and still does not count as
  // blocked.
  EXPECT_FALSE(map->IsMapBlock(7));  // the block layer is never consulted
}

TEST(BattleMapDecodeTest, BytesAfterTheFirstBlockAreIgnored) {
  const auto tiny = BattleMapData::Create(ReadMapFixture("tiny.map"));
  const auto trailing = BattleMapData::Create(ReadMapFixture("trailing.map"));
  ASSERT_NE(tiny, nullptr);
  ASSERT_NE(trailing, nullptr);
  EXPECT_EQ(trailing->mapValue.width, 6);
  EXPECT_EQ(trailing->allMapCells->allValues, tiny->allMapCells->allValues);
}

TEST(BattleMapDecodeTest, AMapWithoutBlockLayerDecodesButCannotInitView) {
  const auto map = BattleMapData::Create(ReadMapFixture("no_block_layer.map"));
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->mapValue.useStraggered);
  EXPECT_EQ(map->GetLayerValue("HeightLayer", 3), 4);
  // The missing layer shows up at this point, as an exception, and not as a null map from Create.
  EXPECT_THROW(map->InitView(), CommonLang::KeyNotFoundException);
}

TEST(BattleMapGeometryTest, ViewSizesAndMapCellPositions) {
  const auto map = GridMap(10, 8);
  EXPECT_EQ(map->viewTiledW, 3.5f);
  EXPECT_EQ(map->viewTiledH, 1.75f);
  EXPECT_EQ(map->viewTiledHW, 1.75f);
  EXPECT_EQ(map->viewTiledHH, 0.875f);

  // An index is column + row × columns: 1 + 1 × 10 = 11.
  const int32_t cell11 = map->ToMapGridIndex(1, 1);
  EXPECT_EQ(cell11, 11);
  // A column step moves by (+1.75, -0.875) and a row step by (-1.75, -0.875). For cell (1, 1) the
  // x parts cancel and the y parts add up to -1.75.
  EXPECT_EQ(map->MapPosX(cell11), 0.0f);
  EXPECT_EQ(map->MapPosY(cell11), -1.75f);
  EXPECT_EQ(map->ToMapPosStruct(0), CommonLang::TVector2(0.0f, 0.0f));
  EXPECT_EQ(map->PosToMapCol(0.0f, -1.75f), 1);
  EXPECT_EQ(map->PosToMapRow(0.0f, -1.75f), 1);
  EXPECT_EQ(map->ToMapGridIndex(0.0f, -1.75f), 11);

  // Midpoint of cell 0 and the last cell (9, 7).
  EXPECT_EQ(map->CenterPos()->x, (0.0f + map->MapPosX(79)) * 0.5f);
  EXPECT_EQ(map->CenterPos()->y, (map->MapPosY(79) + 0.0f) * 0.5f);
  EXPECT_EQ(map->TotalCells(), 80);
  // The last cell is 9 + 7 × 10 = 79, one below the total of 80.
  EXPECT_TRUE(map->InMap(79));
  EXPECT_FALSE(map->InMap(80));
  EXPECT_FALSE(map->InMap(-1));
  // A cell outside the map reports not blocked, so callers that care must ask InMap first.
  EXPECT_FALSE(map->IsMapBlock(-5));
  EXPECT_FALSE(map->IsMapBlock(3, 3));
  EXPECT_FALSE(map->IsLogicBlock(12));
}

TEST(BattleMapGeometryTest, ToMapPositionCutsEachTermToThousandths) {
  const auto map = GridMap(4, 4, 1234, 500);  // half width 2.1595
  const auto exact = map->ToMapPosStruct(1);
  const auto cut = map->ToMapPosition(1);
  EXPECT_NE(exact.x, cut->x);
  // 2.1595 is 2159.5 thousandths, and the half is cut off, not rounded up. The y term, 0.875, is
  // already whole thousandths and stays the same.
  EXPECT_EQ(cut->x, 2159.0f / 1000.0f);
  EXPECT_EQ(cut->y, -(875.0f / 1000.0f));
}

TEST(BattleMapGeometryTest, LogicCellsOfAMapCell) {
  const auto map = GridMap(10, 8);
  EXPECT_EQ(map->logicMaxCols, 30);
  EXPECT_EQ(map->logicMaxRows, 24);
  // Map cell (1, 1) starts at logic cell (3, 3), and a logic row has 10 × 3 = 30 cells, giving 93.
  // The centre is one further each way, 4 + 4 × 30 = 124.
  EXPECT_EQ(map->LTLogicInMapGrid(11), 3 + 3 * 30);
  EXPECT_EQ(map->CenterLogicMapGrid(11), 4 + 4 * 30);
  // Logic column 5 and row 4 both give 1 when divided by 3, so the map cell is (1, 1), index 11.
  EXPECT_EQ(map->LogicToMap(map->LogicIndex(5, 4)), 11);
  // Offsets from the left-top logic cell, row by row; the place in this list is the number that
  // IndexOfInMapGrid must return.
  const std::array<int32_t, 9> model = {0, 1, 2, 30, 31, 32, 60, 61, 62};
  EXPECT_EQ(map->LogicGridModel, model);
  for (int32_t k = 0; k < 9; ++k) {
    EXPECT_EQ(map->IndexOfInMapGrid(map->LTLogicInMapGrid(11) + model[static_cast<size_t>(k)]), k);
  }
  EXPECT_EQ(map->IndexOfInMapGrid(-1), -1);
  // Columns and rows are added: |7 - 2| + |3 - 5| = 7. Counting diagonal steps as one would give
  // 5.
  EXPECT_EQ(map->LogicDistance(map->LogicIndex(2, 5), map->LogicIndex(7, 3)), 7);

  // The ring of neighbours starts with the previous row and the same column, then goes round. Both
  // lists share the pattern; just the row width differs, 10 or 30.
  const std::array<int32_t, 8> mapOffsets = {-10, -9, 1, 11, 10, 9, -1, -11};
  const std::array<int32_t, 8> logicOffsets = {-30, -29, 1, 31, 30, 29, -1, -31};
  EXPECT_EQ(map->outsideMap_8, mapOffsets);
  EXPECT_EQ(map->outsideLogic_8, logicOffsets);
  // True for the four straight neighbours of a 30-wide row. Diagonals such as 31 and 29 are
  // refused, and so is 10, which is a row step in the map grid only.
  for (int32_t offset : {-1, 1, 30, -30}) EXPECT_TRUE(map->IsCrossOutsideLogicGrid(offset));
  for (int32_t offset : {10, -10, 31, 29}) EXPECT_FALSE(map->IsCrossOutsideLogicGrid(offset));
  for (int32_t offset : {-1, 1, 10, -10}) EXPECT_TRUE(map->IsCrossOutsideMapGrid(offset));
  EXPECT_FALSE(map->IsCrossOutsideMapGrid(30));
}

TEST(BattleMapGeometryTest, LogicCellPositionsAndTheCellUnderThem) {
  const auto map = GridMap(10, 8);
  const int32_t l44 = map->LogicIndex(4, 4);
  // Logic cell (4, 4) is the middle of map cell (1, 1), so the two share the position (0, -1.75).
  EXPECT_EQ(map->ToLogicPosStruct(l44), CommonLang::TVector2(0.0f, -1.75f));
  const auto pos44 = map->ToLogicPosition(4, 4);
  ASSERT_NE(pos44, nullptr);
  EXPECT_EQ(pos44->x, 0.0f);
  EXPECT_EQ(pos44->y, -1.75f);
  // The logic search formula ignores the grid's offset: up and to the left.
  const int32_t found = map->ToLogicGridIndex(*pos44);
  EXPECT_EQ(map->LogicCol(found), 3);
  EXPECT_EQ(map->LogicRow(found), 3);

  const auto pos00 = map->ToLogicPosStruct(0);
  EXPECT_EQ(pos00.x, 0.0f);
  EXPECT_FLOAT_EQ(pos00.y, 0.5833333f);
  // Logic cell (0, 0) lies one logic height, 1.75 / 3, above the centre of map cell 0.
  EXPECT_EQ(pos00.y, map->logicGridH);
  EXPECT_EQ(map->ToLogicGridIndex(pos00), 0);

  EXPECT_EQ(map->ToLogicPosition(-1), nullptr);
  // The struct form cannot return null and gives (0, 0), which is also the real position of map
  // cell 0; the pointer form above is the one that shows a bad index.
  EXPECT_EQ(map->ToLogicPosStruct(-1), CommonLang::TVector2(0.0f, 0.0f));
}

TEST(BattleMapGeometryTest, SegmentsAgainstACellDiamond) {
  const auto map = GridMap(10, 8);
  const auto p = map->ToMapPosStruct(11);  // (0, -1.75), half sizes 1.75 x 0.875
  // Start values that no result here equals, so the checks prove that both outputs were written.
  float ox = 9.0f;
  float oy = 9.0f;
  // Straight down through the cell: the first edge tested is the lower left.
  EXPECT_TRUE(map->LineMapGridIntersect(p.x - 0.5f, p.y + 5.0f, p.x - 0.5f, p.y - 5.0f, 11, ox, oy));
  EXPECT_FLOAT_EQ(ox, -0.5f);
  // Half a unit from the centre the edge has narrowed to 0.875 × (1 - 0.5 / 1.75) = 0.625, so the
  // crossing is at y = -2.375. The segment also cuts the upper edge, but that point is not
  // reported.
  EXPECT_FLOAT_EQ(oy, p.y - 0.875f * (1.0f - 0.5f / 1.75f));
  // Inside the diamond without reaching its outline.
  EXPECT_FALSE(map->LineMapGridIntersect(p.x - 0.1f, p.y, p.x + 0.1f, p.y, 11, ox, oy));
  // A miss sets both outputs to 0 instead of keeping the previous hit, so the return value must be
  // checked before they are used.
  EXPECT_EQ(ox, 0.0f);
  EXPECT_EQ(oy, 0.0f);
}

}  // namespace
}  // namespace HalvoMapBattle
