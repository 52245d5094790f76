// The grid model: decoding a basic block (and refusing malformed ones),
// the view geometry, projection and its inverse, depth values, the current
// cell, segment tests and the index-offset tables.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game_utils/c_vector.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_byte_reader.h"
#include "map_data/testing/basic_block_builder.h"
#include "map_data/tests/support/basic_map_fixture.h"

namespace {

using MapDataTestSupport::MakeBasicMap;
using MapTesting::BasicBlockBuilder;

// A 4 x 3 block with every section filled.
BasicBlockBuilder FullBasicBlock() {
  // Layers are given as name, shift and mask. Word 7 is 0x31, so its BlockLayer value is 0x31 & 1
  // = 1 and its AreaLayer value is (0x31 >> 4) & 15 = 3. Events and areas are added with the
  // higher id first, so that file order differs from sorted order, and cell 2 lies in both areas.
  return BasicBlockBuilder(4, 3)
      .Tiles(2000, 1000)
      .Staggered()
      .Layer("BlockLayer", 0, 1)
      .Layer("AreaLayer", 4, 15)
      .Word(0, 1)
      .Word(7, 0x31)
      .Event(2, {4, 5})
      .Event(1, {9})
      .Area(5, {1, 2})
      .Area(3, {2, 7});
}

TEST(MapBasicDataTest, DecodesEverySectionOfTheBasicBlock) {
  const auto map = MapBasicData::LoadSync(FullBasicBlock().Build(), "PlayerStage");
  EXPECT_EQ(map->MaxCols(), 4);
  EXPECT_EQ(map->MaxRows(), 3);
  EXPECT_EQ(map->TotalCells(), 12);
  EXPECT_TRUE(map->UseStaggered());
  EXPECT_EQ(map->mapValue.tiledWidth, 2000);
  EXPECT_EQ(map->mapValue.tiledHeight, 1000);
  EXPECT_EQ(map->GetLayerValue("BlockLayer", 0), 1);
  // Column 3, row 1 in a grid 4 wide is index 1 * 4 + 3 = 7, the cell whose word is 0x31.
  EXPECT_EQ(map->GetLayerValue("AreaLayer", 3, 1), 3);
  // Asking for -1 succeeds although the cell holds 3, while asking for the wrong value 2 fails.
  EXPECT_TRUE(map->EqualsLayerValue("AreaLayer", 7, -1));
  EXPECT_FALSE(map->EqualsLayerValue("AreaLayer", 7, 2));
  map->ClearLayerValue("AreaLayer", 7);
  // Clearing AreaLayer removes its four bits alone: 0x31 becomes 0x01, and the BlockLayer bit
  // stays.
  EXPECT_EQ(map->allMapCells.allValues[7], 1);

  ASSERT_NE(map->eventLayer, nullptr);
  ASSERT_EQ(map->eventLayer->allEvents.size(), 2u);
  // Event type 2 was written before type 1 and stays first.
  EXPECT_EQ(map->eventLayer->allEvents.At(0).first, 2);
  EXPECT_EQ(*map->eventLayer->GetEvents(1), std::vector<int32_t>{9});

  // The stage map reads its areas and draws ten times larger.
  EXPECT_EQ(map->zoomFactor, 10);
  EXPECT_EQ(map->viewTiledW, 70);
  ASSERT_EQ(map->allAreaGrids.size(), 2u);
  EXPECT_EQ(map->GetPointInArea(2), 5);  // in both; the first in file order wins
  EXPECT_EQ(map->GetPointInArea(7), 3);
  EXPECT_EQ(map->GetPointInArea(0), -1);

  // Blocks of 3 x 3 over 4 x 3 cells: 4 columns need 2 blocks, the second partly filled, and 3
  // rows need 1.
  EXPECT_EQ(map->MapBlock33.MapBlockCols, 2);
  EXPECT_EQ(map->MapBlock33.MapBlockRows, 1);
  EXPECT_EQ(map->MapBlock2525.MapBlockCols, 1);
  EXPECT_EQ(map->MapBlock2525.MapCols, 4);
  EXPECT_EQ(map->CurrentIndex(), 0);
  EXPECT_EQ(map->mapDiagonal, 0);
  // Even under the stage key this loader attaches no expand data.
  EXPECT_EQ(map->ExpandData, nullptr);
}

TEST(MapBasicDataTest, OtherKeysSkipTheAreasAndKeepZoomOne) {
  // The same bytes as in the test before, so the differences come from the key alone: zoom 1 gives
  // a tile width of 2 * 3.5 = 7 instead of 70, and the areas in the block are passed over.
  const auto map = MapBasicData::LoadSync(FullBasicBlock().Build(), "Homeland");
  EXPECT_EQ(map->zoomFactor, 1);
  EXPECT_EQ(map->viewTiledW, 7);
  EXPECT_TRUE(map->allAreaGrids.empty());
  EXPECT_EQ(map->GetPointInArea(2), -1);

  const auto noEvents = MapBasicData::LoadSync(BasicBlockBuilder(2, 2).Build());
  EXPECT_EQ(noEvents->eventLayer, nullptr);
  // A section that is present but has no entries gives an empty event layer, whereas a block
  // without the section gives a null one. Callers have to expect both.
  const auto emptyEvents = MapBasicData::LoadSync(BasicBlockBuilder(2, 2).EmptyEvents().Build());
  ASSERT_NE(emptyEvents->eventLayer, nullptr);
  EXPECT_TRUE(emptyEvents->eventLayer->allEvents.empty());
}

// Create decodes the cells and stops: the events in the block are not read, and the geometry
// fields and block partitions keep their zero defaults.
TEST(MapBasicDataTest, CreateReadsCellsOnlyAndComputesNoGeometry) {
  const auto map = MapBasicData::Create(FullBasicBlock().Build());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->allMapCells.Count(), 12);
  EXPECT_EQ(map->eventLayer, nullptr);
  EXPECT_EQ(map->viewTiledW, 0);
  EXPECT_EQ(map->MapBlock33.MapCols, 0);
}

std::vector<uint8_t> BasicWithLayerCount(int32_t count) {
  std::vector<uint8_t> bytes = BasicBlockBuilder(2, 2).Layer("A", 0, 1).Build();
  MapByteWriter patch;
  patch.WriteI32(count);
  // Overwrites the four bytes of the layer count in place, leaving the rest of the block intact.
  // The offset is fixed, so it has to move if the fields written before the count change.
  std::copy(patch.Bytes().begin(), patch.Bytes().end(), bytes.begin() + 21);
  return bytes;
}

TEST(MapBasicDataTest, MalformedBlocksFailTheLoad) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    // Tells the two entry points apart. LoadSync throws on each of these blocks, while Create
    // returns null just when the fault lies in the cells; a repeated event type or area id comes
    // in a part it does not read.
    bool cellsPartFails;  // Create stops after the cells
  };
  const Case cases[] = {
      {"repeated layer name", BasicBlockBuilder(2, 2).Layer("A", 0, 1).Layer("A", 4, 1).Build(), true},
      {"fewer cells than width x height", BasicBlockBuilder(4, 3).Words(std::vector<int32_t>(11)).Build(), true},
      {"more cells than width x height", BasicBlockBuilder(4, 3).Words(std::vector<int32_t>(13)).Build(), true},
      {"layer count beyond the block", BasicWithLayerCount(0x7FFFFFFF), true},
      {"negative layer count", BasicWithLayerCount(-1), true},
      {"repeated event type", BasicBlockBuilder(2, 2).Event(1, {0}).Event(1, {3}).Build(), false},
      {"repeated area id", BasicBlockBuilder(2, 2).Area(4, {0}).Area(4, {1}).Build(), false},
      {"empty block", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stage key is needed here, since under another key the areas are skipped and a repeated
    // area id would go unnoticed.
    EXPECT_THROW(MapBasicData::LoadSync(c.bytes, "PlayerStage"), MapDataError);
    EXPECT_EQ(MapBasicData::Create(c.bytes) == nullptr, c.cellsPartFails);
  }
}

TEST(MapBasicDataTest, EveryTruncationOfABlockFails) {
  const std::vector<uint8_t> bytes = FullBasicBlock().Build();
  // Shows first that the whole block loads, so that each failure below comes from the cut alone.
  // The stage key makes the areas be decoded as well.
  ASSERT_NO_THROW(MapBasicData::LoadSync(bytes, "PlayerStage"));
  // Runs from the empty prefix to one byte short of the whole block.
  for (size_t n = 0; n < bytes.size(); ++n) {
    const std::span<const uint8_t> prefix(bytes.data(), n);
    EXPECT_THROW(MapBasicData::LoadSync(prefix, "PlayerStage"), MapDataError) << n << " of " << bytes.size();
  }
}

TEST(MapBasicDataTest, LoadCallsBackOnceWithTheModelOrNull) {
  // No engine runs, so the decode happens on this thread.
  std::vector<std::shared_ptr<MapBasicData>> results;
  // Because the callback runs within the call, the results arrive in call order and both are there
  // when the size is checked. The second block repeats a layer name; that error reaches the caller
  // as null and not as an exception.
  MapBasicData::Load("PlayerStage", FullBasicBlock().Build(), [&](auto data) { results.push_back(data); });
  MapBasicData::Load("PlayerStage", BasicBlockBuilder(2, 2).Layer("A", 0, 1).Layer("A", 0, 1).Build(),
                     [&](auto data) { results.push_back(data); });
  ASSERT_EQ(results.size(), 2u);
  ASSERT_NE(results[0], nullptr);
  EXPECT_EQ(results[0]->zoomFactor, 10);
  EXPECT_EQ(results[0]->allAreaGrids.size(), 2u);
  EXPECT_EQ(results[1], nullptr);
}

// The corners are the projected corner cells. RT is column 9, row 0: x = 9 * 1.75 = 15.75 and y =
// -9 * 0.875 = -7.875. In the staggered map column 9 is odd and shifts by a quarter tile to
// (14.875, -8.3125). The centre is halfway between LT and RB. All the values are exact binary
// fractions, so plain equality works.
TEST(MapBasicDataTest, ViewGeometryOfThe10By8Map) {
  struct Case {
    bool staggered;
    const char* key;
    float tileW, tileH;
    MapBasicData::Vector2 rt, rb, lb, centre;
  };
  const Case cases[] = {
      {false, "", 3.5f, 1.75f, {15.75f, -7.875f}, {3.5f, -14}, {-12.25f, -6.125f}, {1.75f, -7}},
      {true, "", 3.5f, 1.75f, {14.875f, -8.3125f}, {2.625f, -14.4375f}, {-12.25f, -6.125f}, {1.3125f, -7.21875f}},
      {false, "PlayerStage", 35, 17.5f, {157.5f, -78.75f}, {35, -140}, {-122.5f, -61.25f}, {17.5f, -70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "staggered " << c.staggered << " key '" << c.key << "'");
    const auto map = MakeBasicMap(10, 8, c.staggered, c.key);
    EXPECT_EQ(map->viewTiledW, c.tileW);
    EXPECT_EQ(map->viewTiledH, c.tileH);
    EXPECT_EQ(map->viewTiledHW, c.tileW / 2);
    EXPECT_EQ(map->viewTiledHH, c.tileH / 2);
    EXPECT_EQ(map->viewMapW, c.tileW * 10);
    EXPECT_EQ(map->viewMapH, c.tileH * 8);
    EXPECT_EQ(map->viewRateWH, 2);
    EXPECT_EQ(map->LTPos, (MapBasicData::Vector2{0, 0}));
    EXPECT_EQ(map->RTPos, c.rt);
    EXPECT_EQ(map->RBPos, c.rb);
    EXPECT_EQ(map->LBPos, c.lb);
    EXPECT_EQ(map->CenterPos, c.centre);
  }
}

// Without stagger x = (col - row) * 1.75 and y = -(col + row) * 0.875, so (2, 3) lands at (-1.75,
// -4.375). Staggering moves odd columns by a further (-0.875, -0.4375), which takes (3, 3) from
// (0, -5.25) to (-0.875, -5.6875). The stage key multiplies everything by ten.
TEST(MapBasicDataTest, ProjectionTable) {
  struct Case {
    bool staggered;
    const char* key;
    int32_t col, row;
    bool ignoreStagger;
    float x, y;
  };
  const Case cases[] = {
      {false, "", 0, 0, false, 0, 0},
      {false, "", 2, 3, false, -1.75f, -4.375f},
      {false, "", 3, 3, false, 0, -5.25f},
      {true, "", 2, 3, false, -1.75f, -4.375f},  // even columns stay
      {true, "", 3, 3, false, -0.875f, -5.6875f},
      {true, "", 3, 3, true, 0, -5.25f},
      {true, "", -1, 0, false, -1.75f, 0.875f},  // negative columns are never shifted
      {false, "PlayerStage", 2, 3, false, -17.5f, -43.75f},
      {true, "PlayerStage", 3, 3, false, -8.75f, -56.875f},
      {true, "PlayerStage", 3, 3, true, 0, -52.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "staggered " << c.staggered << " key '" << c.key << "' (" << c.col << ", "
                                      << c.row << ") ignore " << c.ignoreStagger);
    const auto map = MakeBasicMap(10, 8, c.staggered, c.key);
    EXPECT_EQ(map->PosX(c.col, c.row, c.ignoreStagger), c.x);
    EXPECT_EQ(map->PosY(c.col, c.row, c.ignoreStagger), c.y);
    EXPECT_EQ(map->Pos(c.col, c.row, c.ignoreStagger), (MapBasicData::Vector2{c.x, c.y}));
    MapBasicData::Vector3 v3;
    map->ToPos(c.col, c.row, v3, c.ignoreStagger);
    EXPECT_EQ(v3, (MapBasicData::Vector3{c.x, c.y, 0}));
    // A negative column has no cell index, so the overloads that take an index are skipped for it.
    if (c.col >= 0) {
      const int32_t index = map->ToIndex(c.col, c.row);
      EXPECT_EQ(map->Pos(index, c.ignoreStagger), (MapBasicData::Vector2{c.x, c.y}));
      EXPECT_EQ(map->PosByVector3(index, c.ignoreStagger), (MapBasicData::Vector3{c.x, c.y, 0}));
      // These conversions have no argument to ignore the stagger; they give the shifted position.
      if (!c.ignoreStagger) {
        CVector4 v4;
        map->PosToCVector4(index, v4);
        EXPECT_EQ(v4.x, c.x);
        EXPECT_EQ(v4.y, c.y);
        // Beyond the position, z carries the cell's depth and w its index as a float.
        EXPECT_EQ(v4.Z(), map->PosZ1_1(index));
        EXPECT_EQ(v4.W(), static_cast<float>(index));
        CVector2 v2;
        map->PosToCVector2(index, v2);
        EXPECT_EQ(v2.x, c.x);
        CVector3 v3c;
        map->PosToCVector3(c.col, c.row, v3c);
        EXPECT_EQ(v3c.y, c.y);
        EXPECT_EQ(v3c.Z(), map->PosZ1_1(index));
      }
    }
  }
}

// Projects each cell and converts the point back. The 13 x 9 grid adds odd dimensions, where the
// last column is an even one.
TEST(MapBasicDataTest, InverseProjectionFindsEveryCell) {
  for (const auto& [width, height] : {std::pair{10, 8}, std::pair{13, 9}}) {
    for (const bool staggered : {false, true}) {
      for (const char* key : {"", "PlayerStage"}) {
        SCOPED_TRACE(::testing::Message() << width << " x " << height << " staggered " << staggered << " key '"
                                          << key << "'");
        const auto map = MakeBasicMap(width, height, staggered, key);
        int32_t misses = 0;
        for (int32_t c = 0; c < map->TotalCells(); ++c) {
          const MapBasicData::Vector2 p = map->Pos(c);
          // PosToGridIndex and Grid undo the staggered projection, while the PosToMap functions
          // undo the plain one, so each group gets the matching point.
          const MapBasicData::Vector2 plain = map->Pos(c, true);
          const bool ok = map->PosToGridIndex(p.x, p.y) == c &&
                          map->Grid(p.x, p.y) == MapBasicData::Vector2Int{map->Col(c), map->Row(c)} &&
                          map->PosToMapPoint(plain.x, plain.y) == c && map->PosToMapCol(plain.x, plain.y) == map->Col(c) &&
                          map->PosToMapRow(plain.x, plain.y) == map->Row(c);
          // Counts every miss but names just the first three, so a broken formula does not flood
          // the output.
          if (!ok && ++misses <= 3) ADD_FAILURE() << "cell " << c;
        }
        EXPECT_EQ(misses, 0);
      }
    }
  }
}

TEST(MapBasicDataTest, IndexesDepthAndSortValues) {
  const auto map = MakeBasicMap(10, 8, false);
  const int32_t c34 = map->ToIndex(3, 4);
  // Depth grows with column plus row, 10000 for each step: (3 + 4) * 10000 = 70000. The position's
  // z is that value divided by -100000, so -0.7.
  EXPECT_EQ(map->ZV1_1(c34), 70000);
  EXPECT_EQ(map->PosZ1_1(c34), -0.7f);
  // For a pair of corner cells the four coordinates are summed and multiplied by 5000: (1 + 1 + 2
  // + 3) * 5000 = 35000. With both corners on one cell this equals the single-cell value.
  EXPECT_EQ(map->ZV(map->ToIndex(1, 1), map->ToIndex(2, 3)), 35000);
  EXPECT_EQ(MapBasicData::ZV(1, 1, 2, 2), 30000);
  EXPECT_EQ(MapBasicData::ZV(0, 0, 0, 1), 5000);
  EXPECT_EQ(map->PosZ(map->ToIndex(1, 1), map->ToIndex(2, 3)), -0.35f);
  EXPECT_EQ(MapBasicData::PosZ(1, 1, 2, 3), -0.35f);
  EXPECT_EQ(map->GetPosZ(map->PosX(3, 4), map->PosY(3, 4)), -0.7f);
  EXPECT_EQ(map->Z(map->ToIndex(2, 7), map->ToIndex(9, 5)), 70000);
  EXPECT_EQ(MapBasicData::GetBaseSortingOrder(3, 6), 90000);
  EXPECT_EQ(map->GetBaseSortingOrder(c34), 70000);

  // Integer division truncates toward zero, so -1 in a grid 10 wide gives column -1 and row 0. The
  // column is what shows that the index was negative.
  EXPECT_EQ(map->Col(-1), -1);
  EXPECT_EQ(map->Row(-1), 0);
  EXPECT_EQ(map->Col(23), 3);
  EXPECT_EQ(map->Row(23), 2);
  EXPECT_TRUE(map->IsInMap(79));
  EXPECT_FALSE(map->IsInMap(80));
  EXPECT_FALSE(map->IsInMap(-1));
  EXPECT_TRUE(map->IsInMap(9, 7));
  // Column 10 of row 0 would compute to index 10, a real cell in the next row, so the column has
  // to be checked by itself.
  EXPECT_FALSE(map->IsInMap(10, 0));
  EXPECT_FALSE(map->IsInMap(0, -1));
}

TEST(MapBasicDataTest, CurrentCell) {
  const auto map = MakeBasicMap(10, 8, false);
  // The overload with column and row returns whether the cell changed: true for the move to 2 * 10
  // + 4 = 24, false when repeated.
  EXPECT_TRUE(map->SetCurrent(4, 2));
  EXPECT_FALSE(map->SetCurrent(4, 2));
  EXPECT_EQ(map->CurrentIndex(), 24);
  map->SetCurrent(57);
  EXPECT_EQ(map->CurrentCol(), 7);
  EXPECT_EQ(map->CurrentRow(), 5);
  map->SetCurrent(57);  // no comparison here
  EXPECT_EQ(map->CurrentIndex(), 57);
}

// End points belong to the segments, so touching counts as a hit. Parallel segments never hit, not
// even collinear ones that overlap.
TEST(MapBasicDataTest, SegmentIntersectionTable) {
  struct Case {
    const char* name;
    float a[4], b[4];
    bool hit;
    float x, y;
  };
  const Case cases[] = {
      {"crossing", {0, 0, 2, 2}, {0, 2, 2, 0}, true, 1, 1},
      {"meeting at an end point", {0, 0, 1, 0}, {1, 0, 1, 5}, true, 1, 0},
      {"touching the other's start", {3, -1, 3, 1}, {3, 0, 5, 0}, true, 3, 0},
      {"parallel", {0, 0, 1, 1}, {0, 1, 1, 2}, false, 0, 0},
      {"collinear and overlapping", {0, 0, 2, 0}, {1, 0, 3, 0}, false, 0, 0},
      {"short of the other", {0, 0, 1, 0}, {2, -1, 2, 1}, false, 0, 0},
      {"beside the other", {0, 0, 4, 0}, {2, 1, 2, 3}, false, 0, 0},
  };
  for (const Case& c : cases) {
    // Starts from a value that no case expects, so the outputs must be written on a miss as well,
    // as zeros.
    float ox = 9, oy = 9;
    EXPECT_EQ(MapBasicData::LineLineIntersect(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3], ox, oy),
              c.hit)
        << c.name;
    EXPECT_EQ(ox, c.x) << c.name;
    EXPECT_EQ(oy, c.y) << c.name;
  }
}

// Sides run round the map from LT: 0 is LT to RT, 1 RT to RB, 2 RB to LB and 3 LB to LT. The
// middle of side 0 is half of (15.75, -7.875), which is (7.875, -3.9375). Numbers outside 0 to 3
// name no side and give no hit.
TEST(MapBasicDataTest, RaysFromTheCentreMeetEachMapSideAtItsMiddle) {
  const auto map = MakeBasicMap(10, 8, false);
  const MapBasicData::Vector2 centre = map->CenterPos;
  struct Case {
    int32_t side;
    std::optional<MapBasicData::Vector2> hit;
  };
  const Case cases[] = {
      {0, MapBasicData::Vector2{7.875f, -3.9375f}},   {1, MapBasicData::Vector2{9.625f, -10.9375f}},
      {2, MapBasicData::Vector2{-4.375f, -10.0625f}}, {3, MapBasicData::Vector2{-6.125f, -3.0625f}},
      {4, std::nullopt},                              {-1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    float ox = 9, oy = 9;
    EXPECT_EQ(map->LineMapSideIntersect(c.side, centre.x, centre.y, ox, oy), c.hit.has_value());
    EXPECT_NEAR(ox, c.hit ? c.hit->x : 0, 1e-3);
    EXPECT_NEAR(oy, c.hit ? c.hit->y : 0, 1e-3);
  }
  // A ray that starts beyond the top side runs away from it.
  float ox = 9, oy = 9;
  EXPECT_FALSE(map->LineMapSideIntersect(0, 20, 10, ox, oy));
  EXPECT_EQ(ox, 0);
  EXPECT_EQ(oy, 0);
}

// Offsets are added to a cell index in a grid 10 wide, so -10 is the row above. Odd columns sit
// lower in the staggered layout: an even column has its side neighbours in its own row and the row
// above (-11, -9, 1, -1), an odd one in its own and the row below (-1, 1, 11, 9).
TEST(MapBasicDataTest, IndexOffsetTablesFollowTheLayout) {
  const auto staggered = MakeBasicMap(10, 8, true);
  using A6 = std::array<int32_t, 6>;
  using A12 = std::array<int32_t, 12>;
  EXPECT_EQ(staggered->OutsideGridIndex_6_Even, (A6{-10, 10, -11, -9, 1, -1}));
  EXPECT_EQ(staggered->OutsideGridIndex_6_Odd, (A6{-10, 10, -1, 1, 11, 9}));
  EXPECT_EQ(staggered->OutsideGridIndex_12_Even, (A12{-10, 10, -11, -9, 1, -1, -19, 2, 11, 9, -2, -21}));
  EXPECT_EQ(staggered->OutsideGridIndex_12_Odd, (A12{-10, 10, -1, 1, 11, 9, -9, 2, 21, 19, -2, -11}));
  // Tables that belong to the other layout stay zeroed.
  EXPECT_EQ(staggered->OutsideGridIndex_4, (std::array<int32_t, 4>{}));
  EXPECT_EQ(staggered->OutsideGridIndex_16, (std::array<int32_t, 16>{}));
  ASSERT_EQ(staggered->Outside12_CheckPoint.size(), 6u);
  // Each outer entry, 6 to 11, names two of the inner six that lie next to it. In the even table
  // entry 6 is -19 and names entries 0 and 3, which are -10 and -9.
  const MapBasicData::Vector2Int pairs[6] = {{0, 3}, {3, 4}, {1, 4}, {1, 5}, {2, 5}, {0, 2}};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(*staggered->Outside12_CheckPoint.Find(6 + i), pairs[i]) << 6 + i;
  ASSERT_EQ(staggered->Outside12_G.size(), 12u);
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(*staggered->Outside12_G.Find(i), i < 6 ? 100 : 150) << i;
  EXPECT_TRUE(staggered->Outside16_G.empty());

  const auto plain = MakeBasicMap(10, 8, false);
  EXPECT_EQ(plain->OutsideGridIndex_4, (std::array<int32_t, 4>{-10, 1, 10, -1}));
  EXPECT_EQ(plain->OutsideGridIndex_8, (std::array<int32_t, 8>{-10, -9, 1, 11, 10, 9, -1, -11}));
  EXPECT_EQ(plain->OutsideGridIndex_16, (std::array<int32_t, 16>{-10, -9, 1, 11, 10, 9, -1, -11, -19, -8, 12, 21, 19,
                                                                  8, -12, -21}));
  EXPECT_EQ(plain->OutsideGridIndex_6_Even, (A6{}));
  // Straight neighbours have 100, diagonal ones 144, and the outer eight, two cells one way and
  // one the other, 224.
  const int32_t g16[16] = {100, 144, 100, 144, 100, 144, 100, 144, 224, 224, 224, 224, 224, 224, 224, 224};
  // Inner entries name themselves twice. Outer ones name the two they lie between: entry 8 is -19
  // and names 0 and 1, -10 and -9.
  const MapBasicData::Vector2Int check16[16] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7},
                                                {0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 0}};
  for (int32_t i = 0; i < 16; ++i) {
    EXPECT_EQ(*plain->Outside16_G.Find(i), g16[i]) << i;
    EXPECT_EQ(*plain->Outside16_CheckPoint.Find(i), check16[i]) << i;
  }
  EXPECT_TRUE(plain->Outside12_G.empty());

  // Filling again after the layout changed leaves only the new layout's.
  plain->mapValue.useStraggered = true;
  // InitOutside can run again on a filled map, so it must empty the tables of the earlier layout;
  // leftovers would offer neighbours that do not fit the new one.
  plain->InitOutside();
  EXPECT_EQ(plain->OutsideGridIndex_4, (std::array<int32_t, 4>{}));
  EXPECT_TRUE(plain->Outside16_G.empty());
  EXPECT_EQ(plain->OutsideGridIndex_6_Even, (A6{-10, 10, -11, -9, 1, -1}));
}

}  // namespace
