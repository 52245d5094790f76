// The view block: decoding (disk order, repeats, truncation), packed
// values, per-cell queries, geometry, the atlas list, the caller-sized
// block partition with its rounded-up block columns, and the 25 x 25
// partition's filing with its stop at a value it cannot place.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "map_data/map_basic_data.h"
#include "map_data/map_byte_reader.h"
#include "map_data/map_view_data.h"
#include "map_data/testing/view_block_builder.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace {

using MapTesting::MakeAtlasValue;
using MapTesting::MakeOccupyArea;
using MapTesting::ViewBlockBuilder;
using MapTesting::WithFootprint;

// Flags of a packed cell value, as the first test shows: bit 31 gives turn 1, bit 30 gives turn 2,
// and bit 16 changes neither the id nor the turn.
constexpr uint32_t kBit31 = 0x80000000u;
constexpr uint32_t kBit30 = 0x40000000u;
constexpr uint32_t kBit16 = 0x10000u;

// Sets the grid size alone and leaves the other fields at their defaults, which is enough for
// CreateAllBlocks.
std::shared_ptr<MapBasicData> PlainBasic(int32_t width, int32_t height) {
  auto basic = std::make_shared<MapBasicData>();
  basic->mapValue.width = width;
  basic->mapValue.height = height;
  return basic;
}

// Whether an error entry of the capture contains `text`.
bool LoggedError(const Platform::Engine::LogCapture& log, const std::string& text) {
  for (const std::string& line : log.Lines())
    if (line.starts_with("Error: ") && line.find(text) != std::string::npos) return true;
  return false;
}

// The id is the low 16 bits: 65535 is the largest that fits, and 65541 = 65536 + 5 gives id 5.
TEST(MapViewDataTest, PackedValuesGiveTheSpriteIdAndTheMirrorKind) {
  struct Case {
    uint32_t value;
    uint32_t id;
    int32_t turn;
  };
  const Case cases[] = {
      {0, 0, 0},
      {65535, 65535, 0},
      {65541, 5, 0},  // bit 16 and id 5
      {kBit31 | kBit16 | 5, 5, 1},
      {kBit31 | kBit30 | 5, 5, 1},  // bit 31 wins
      {kBit30 | 5, 5, 2},
      {kBit31 | 5, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Starts at a value that no case expects, so a call that left the output unwritten would fail.
    int32_t turn = -1;
    EXPECT_EQ(MapViewData::IsOverTurn(c.value, turn), c.id);
    EXPECT_EQ(turn, c.turn);
  }
}

TEST(MapViewDataTest, TheBlockDecodesInDiskOrderAndAnswersPerCell) {
  // 8 columns by 6 rows, with the tile size given in thousandths: 2000 and 1000 become 2.0 and 1.0
  // below.
  ViewBlockBuilder block(8, 6, 2000, 1000);
  // One cell per layer, the value telling the layer apart.
  for (const int32_t layer : {0, 1, 2, 3, 4, 5, 6, 8})
    block.Cell(layer, 10 + layer, 100 + static_cast<uint32_t>(layer));
  // The mirror bit is stored with the id, and GetTiledValue hands the whole packed value back;
  // splitting it is left to IsOverTurn.
  block.Cell(0, 3, kBit31 | 7);
  // Area 4 is written before area 2 so that file order can be told from sorted order.
  block.EffectArea(4, {{20, 1}, {21, 2}}).EffectArea(2, {{5, 9}});
  block.Entry(MakeAtlasValue("Ground_Atlas", "", 1, 50));
  std::vector<uint8_t> bytes = block.Build();
  bytes.insert(bytes.end(), {0xDE, 0xAD});  // trailing bytes are not read

  const std::shared_ptr<MapViewData> view = MapViewData::LoadSync(bytes);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->MaxCol, 8);
  EXPECT_EQ(view->MaxRow, 6);
  EXPECT_EQ(view->TotalCells(), 48);
  for (const int32_t layer : {0, 1, 2, 3, 4, 5, 6, 8}) {
    SCOPED_TRACE(layer);
    EXPECT_EQ(view->GetTiledValue(layer, 10 + layer), 100u + static_cast<uint32_t>(layer));
    // No layer has a cell 9, and a missing cell reads as 0 instead of failing.
    EXPECT_EQ(view->GetTiledValue(layer, 9), 0u);
  }
  EXPECT_EQ(view->AllTopCells.size(), 1u);
  // Layer 5 ends up in AllTopCells and layer 4 in AllSortSprites, so their cells are 10 + 5 and 10
  // + 4.
  EXPECT_NE(view->AllTopCells.Find(15), nullptr);
  EXPECT_NE(view->AllSortSprites.Find(14), nullptr);
  EXPECT_EQ(view->GetTiledValue(0, 3), kBit31 | 7);
  // Layer 7 holds no cells in the block. It and the layer numbers outside the range read as 0,
  // just like an empty cell.
  EXPECT_EQ(view->GetTiledValue(7, 17), 0u);
  EXPECT_EQ(view->GetTiledValue(9, 10), 0u);
  EXPECT_EQ(view->GetTiledValue(-1, 10), 0u);

  const auto* area4 = view->GetAreaAllEffectCells(4);
  ASSERT_NE(area4, nullptr);
  EXPECT_EQ(area4->size(), 2u);
  EXPECT_EQ(*area4->Find(21), 2);
  EXPECT_EQ(view->AllAreaEffectCells.At(1).first, 2);  // file order
  // An area that is not in the file gives null, not an empty set, so callers must check before
  // use.
  EXPECT_EQ(view->GetAreaAllEffectCells(3), nullptr);
  ASSERT_EQ(view->allAtlasValue._list.size(), 1u);
  EXPECT_EQ(view->atlasList, (std::vector<std::string>{"Ground_Atlas"}));

  EXPECT_FLOAT_EQ(view->viewTiledW, 2.0f);
  EXPECT_FLOAT_EQ(view->viewTiledH, 1.0f);
  EXPECT_FLOAT_EQ(view->viewTiledHW, 1.0f);
  EXPECT_FLOAT_EQ(view->viewTiledHH, 0.5f);
  EXPECT_FLOAT_EQ(view->viewMapW, 16.0f);
  EXPECT_FLOAT_EQ(view->viewMapH, 6.0f);
  // This is the longer side of the map, max(16, 6), and not the geometric diagonal, which would be
  // about 17.1.
  EXPECT_FLOAT_EQ(view->mapDiagonal, 16.0f);
  // The ratio of one tile, 2.0 / 1.0, and not that of the map, 16 / 6.
  EXPECT_FLOAT_EQ(view->viewRateWH, 2.0f);
  EXPECT_EQ(view->maxCameraMoveTime, 160);
  // The corners were taken while the grid still counted as staggered;
  // MaxCol 8 is even, so only the row shifts the far corners.
  EXPECT_TRUE(view->UseStaggered);
  // With half sizes 1 and 0.5, a point lies at x = col - row and y = -(col + row) / 2. The far
  // corner (8, 6) therefore gives (2, -7), and (0, 6) gives (-6, -3).
  EXPECT_EQ(view->mapVexPoints[0], (Platform::Engine::Vector2{0, 0}));
  EXPECT_EQ(view->mapVexPoints[1], (Platform::Engine::Vector2{8, -4}));
  EXPECT_EQ(view->mapVexPoints[2], (Platform::Engine::Vector2{2, -7}));
  EXPECT_EQ(view->mapVexPoints[3], (Platform::Engine::Vector2{-6, -3}));

  // Counts how many whole views fit into the basic map: 24 / 8 = 3, and 13 / 6 is cut down to 2.
  view->SetToBasicSize(24, 13);
  EXPECT_EQ(view->sizeBasicCol, 3);
  EXPECT_EQ(view->sizeBasicRow, 2);
}

// The shift is a quarter tile on each axis, 0.5 in x and 0.25 in y. Cell (3, 2) lies at (1, -2.5)
// on the plain grid and at (0.5, -2.75) on the staggered one; column -1 is odd but stays put.
TEST(MapViewDataTest, OnlyPositiveOddColumnsShiftOnAStaggeredGrid) {
  auto view = MapViewData::LoadSync(ViewBlockBuilder(10, 10, 2000, 1000).Build());
  struct Case {
    int32_t col, row;
    float staggeredX, plainX, staggeredY, plainY;
  };
  const Case cases[] = {
      {1, 0, 0.5f, 1.0f, -0.75f, -0.5f},
      {2, 0, 2.0f, 2.0f, -1.0f, -1.0f},
      {-1, 0, -1.0f, -1.0f, 0.5f, 0.5f},
      {3, 2, 0.5f, 1.0f, -2.75f, -2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
    // The same view answers for both grids, so positions follow the flag at the time of the call
    // and are not kept from the decode.
    view->UseStaggered = true;
    EXPECT_FLOAT_EQ(view->PosX(c.col, c.row), c.staggeredX);
    EXPECT_FLOAT_EQ(view->PosY(c.col, c.row), c.staggeredY);
    view->UseStaggered = false;
    EXPECT_FLOAT_EQ(view->PosX(c.col, c.row), c.plainX);
    EXPECT_FLOAT_EQ(view->PosY(c.col, c.row), c.plainY);
  }
  view->UseStaggered = false;
  // Index 23 is column 3 of row 2 in a grid of 10 columns, and its x is 3 - 2 = 1.
  EXPECT_FLOAT_EQ(view->PosX(view->ToIndex(3, 2)), 1.0f);
  EXPECT_EQ(view->Col(23), 3);
  EXPECT_EQ(view->Row(23), 2);
}

TEST(MapViewDataTest, TheAtlasListNamesEachAtlasOnceInFirstAppearanceOrder) {
  ViewBlockBuilder block(4, 4);
  // Tree and Bush are listed under their second name, Forest_T. Stone_Atlas_Ground has no second
  // name and is listed itself, while Plain adds nothing.
  block.Entry(MakeAtlasValue("Tree", "Forest_T", 1, 5))
      .Entry(MakeAtlasValue("Stone_Atlas_Ground", "", 6, 5))
      .Entry(MakeAtlasValue("Bush", "Forest_T", 11, 5))
      .Entry(MakeAtlasValue("Plain", "", 16, 5))
      .Entry(MakeAtlasValue("Stone_Atlas_Ground", "", 21, 5));
  const std::vector<uint8_t> bytes = block.Build();
  EXPECT_EQ(MapViewData::LoadSync(bytes)->atlasList,
            (std::vector<std::string>{"Forest_T", "Stone_Atlas_Ground"}));

  // The worker decode leaves the list to its caller.
  std::promise<std::shared_ptr<MapViewData>> done;
  MapViewData::Load(
      bytes, [&done](std::shared_ptr<MapViewData> data) { done.set_value(std::move(data)); });
  // Blocks until the callback has delivered the view, so nothing below reads it during the decode.
  const std::shared_ptr<MapViewData> view = done.get_future().get();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->atlasList.empty());
  // The geometry is already set by the worker decode; just the atlas list is left open.
  EXPECT_FLOAT_EQ(view->viewTiledW, 1.0f);
  view->SetAllAtlas();
  // The second call shows that the list can be rebuilt without doubling its names.
  view->SetAllAtlas();
  EXPECT_EQ(view->atlasList, (std::vector<std::string>{"Forest_T", "Stone_Atlas_Ground"}));
}

TEST(MapViewDataTest, MalformedBlocksFailTheDecode) {
  // Builds a fresh valid block on each call, so every case below differs from a good one by a
  // single change.
  const auto valid = [] {
    return ViewBlockBuilder(6, 6)
        .Cell(0, 7, 1)
        .Cell(1, 8, 2)
        .EffectArea(1, {{3, 1}})
        .Entry(MakeAtlasValue("Ground_Atlas", "", 1, 10));
  };
  const std::vector<uint8_t> full = valid().Build();
  // The control: if the untouched block failed too, the throws below would prove nothing.
  ASSERT_NO_THROW(MapViewData::LoadSync(full));
  // Tries each length from 0 to one byte short of the whole. No shorter prefix may pass as a
  // complete block, so a cut in any section has to throw.
  for (size_t size = 0; size < full.size(); ++size) {
    SCOPED_TRACE("truncated to " + std::to_string(size));
    EXPECT_THROW(MapViewData::LoadSync(std::span<const uint8_t>(full.data(), size)), MapDataError);
  }
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // A repeat is an error even when the value is the same, as with sort cell 9. The repeated area 1
  // brings a new cell, 4 instead of 3, and still fails, because area numbers themselves must be
  // unique.
  const std::vector<Case> cases = {
      {"repeated surface cell", valid().Cell(0, 7, 5).Build()},
      {"repeated sort cell", valid().Cell(4, 9, 1).Cell(4, 9, 1).Build()},
      {"repeated effect area", valid().EffectArea(1, {{4, 1}}).Build()},
      {"repeated effect cell", valid().EffectArea(2, {{4, 1}, {4, 2}}).Build()},
      {"negative grid size", ViewBlockBuilder(-1, 6).Build()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(MapViewData::LoadSync(c.bytes), MapDataError);
  }
  // One cell in two layers is no repeat.
  EXPECT_NO_THROW(MapViewData::LoadSync(valid().Cell(2, 7, 1).Build()));
}

TEST(MapViewDataTest, AFailedWorkerDecodeCallsBackOnceWithNullAndLogs) {
  // Declared before the engine, so the capture is in place before the decode starts and is still
  // there while the engine shuts down.
  const Platform::Engine::LogCapture log;
  Platform::Engine::Runtime engine;  // a pool to decode on
  // Cell 2 appears twice in layer 1, which makes the decode throw on the worker.
  std::vector<uint8_t> bytes = ViewBlockBuilder(4, 4).Cell(1, 2, 3).Cell(1, 2, 4).Build();
  std::promise<std::shared_ptr<MapViewData>> done;
  int calls = 0;
  // The counter is raised before the promise is set, so the test can read it once the future is
  // ready, with no lock.
  MapViewData::Load(std::move(bytes), [&](std::shared_ptr<MapViewData> data) {
    ++calls;
    done.set_value(std::move(data));
  });
  std::future<std::shared_ptr<MapViewData>> result = done.get_future();
  // The time limit turns a callback that never comes into a failed test instead of a hang.
  ASSERT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  // The exception does not reach the caller of Load; a null view and the log entry are the only
  // signs of failure.
  EXPECT_EQ(result.get(), nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(LoggedError(log, "MapViewData::Load"));
}

TEST(MapViewDataTest, BlockColumnsRoundUpSoAPartialColumnHasIndexesOfItsOwn) {
  // Blocks of 5 on a 12 x 10 grid give three block columns, the last covering just columns 10 and
  // 11, and two block rows.
  ViewBlockBuilder block(12, 10);
  block
      .Cell(1, 10, 1)  // (10, 0): block column 2
      .Cell(2, 11, 1)  // (11, 0)
      .Cell(3, 60, 1)  // (0, 5): block row 1
      .Cell(4, 4, 1)   // (4, 0): block 0
      .Cell(0, 11, 1)  // surface and top cells are not partitioned
      .Cell(5, 12, 1);
  const std::shared_ptr<MapViewData> view = MapViewData::LoadSync(block.Build());
  view->CreateAllBlocks(PlainBasic(12, 10), 5);
  EXPECT_EQ(view->BlockSize, 5);
  // 12 / 5 rounded down would give 2, and then block (2, 0) would share index 2 with block (0, 1).
  EXPECT_EQ(view->BlockMaxCols, 3);
  EXPECT_EQ(view->BlockIndex(10), 2);
  EXPECT_EQ(view->BlockIndex(0, 5), 3);
  // Column 11 and row 9 fall in block column 2 and block row 1: 2 + 1 * 3 = 5, the last index.
  EXPECT_EQ(view->BlockIndex(11, 9), 5);
  EXPECT_EQ(view->BlockCol(11), 2);
  EXPECT_EQ(view->BlockRow(9), 1);

  const std::shared_ptr<ViewBlockData> right = view->GetViewBlockDataByBlockIndex(2);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->BlockIndex, 2);
  ASSERT_NE(right->GetLayerViewPoints(1), nullptr);
  EXPECT_EQ(*right->GetLayerViewPoints(1), (std::set<int32_t>{10}));
  EXPECT_EQ(*right->GetLayerViewPoints(2), (std::set<int32_t>{11}));
  // Cell 11 is also set in layer 0 and lies in this block, yet it is not filed.
  EXPECT_EQ(right->GetLayerViewPoints(0), nullptr);
  EXPECT_EQ(right->GetLayerViewPoints(5), nullptr);
  // Looks the block up by cell index: 60 is (0, 5), which lies in block 3.
  const std::shared_ptr<ViewBlockData> below = view->GetViewBlockDataByMapPoint(60);
  ASSERT_NE(below, nullptr);
  EXPECT_EQ(below->BlockIndex, 3);
  EXPECT_EQ(*below->GetLayerViewPoints(3), (std::set<int32_t>{60}));
  EXPECT_EQ(below->GetLayerViewPoints(1), nullptr);
  EXPECT_EQ(*view->GetViewBlockDataByBlockIndex(0)->GetLayerViewPoints(4), (std::set<int32_t>{4}));
  // Blocks are made only for cells that need them. Nothing lies in columns 5 to 9, so block 1 does
  // not exist, and three of the six possible blocks are stored.
  EXPECT_EQ(view->GetViewBlockDataByBlockIndex(1), nullptr);
  EXPECT_EQ(view->allBlocks.size(), 3u);
}

TEST(MapViewDataTest, BlockRangesCoverAClampedRectangleWithPooledSets) {
  const std::shared_ptr<MapViewData> view = MapViewData::LoadSync(ViewBlockBuilder(12, 10).Build());
  EXPECT_EQ(view->BlockRanges(0, 0, 4, 4), nullptr);  // no partition yet
  view->CreateAllBlocks(PlainBasic(12, 10), 5);
  struct Case {
    int32_t ltCol, ltRow, rbCol, rbRow;
    bool isNull;
    std::set<int32_t> blocks;
  };
  // The corners (-1, 0) and (5, -1) give null, while (-3, -3) is clamped to the grid. The
  // rectangle from (4, 4) to (5, 5) crosses a border both ways and so takes four blocks, and (100,
  // 100) is cut to the last cell. Corners in reversed order give an empty set, not null.
  const Case cases[] = {
      {-1, 0, 5, 5, true, {}},    {0, 0, 5, -1, true, {}},
      {-3, -3, 4, 4, false, {0}}, {4, 4, 5, 5, false, {0, 1, 3, 4}},
      {10, 0, 11, 0, false, {2}}, {0, 0, 100, 100, false, {0, 1, 2, 3, 4, 5}},
      {6, 6, 2, 2, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ltCol) + "," + std::to_string(c.ltRow) + " " +
                 std::to_string(c.rbCol) + "," + std::to_string(c.rbRow));
    HashSetInt set = view->BlockRanges(c.ltCol, c.ltRow, c.rbCol, c.rbRow);
    // A null result took no set from the pool, so there is nothing to put back.
    if (c.isNull) {
      EXPECT_EQ(set, nullptr);
      continue;
    }
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(std::set<int32_t>(set->begin(), set->end()), c.blocks);
    // The caller owns the set until it is returned here, and moving it in gives up the handle so
    // that it cannot be used afterwards.
    HashSetIntPool::Instance().Put(std::move(set));
  }
}

// A 60 x 60 view grid: 25 x 25 blocks 0 1 2 / 3 4 5 / 6 7 8.
class ViewBlock2525Test : public ::testing::Test {
 protected:
  static constexpr int32_t kCols = 60;
  // Row-major, like the view's own index: Cell(24, 10) is 24 + 10 * 60 = 624.
  static int32_t Cell(int32_t col, int32_t row) { return col + row * kCols; }

  // The blocks holding `index` in the layer the getter picks.
  static std::set<int32_t> BlocksOf(const MapViewBlock2525& blocks, int32_t index,
                                    const std::unique_ptr<MapViewCells> BlockView::*layer) {
    // The member pointer picks the layer, so one helper serves all of them. A block whose layer is
    // null holds no cell there and is passed over.
    std::set<int32_t> found;
    for (const auto& [blockIndex, view] : blocks.AllBlockViews) {
      const std::unique_ptr<MapViewCells>& cells = (*view).*layer;
      if (cells != nullptr && cells->Find(index) != nullptr) found.insert(blockIndex);
    }
    return found;
  }

  static ViewBlockBuilder Grid() {
    ViewBlockBuilder block(kCols, kCols);
    // Ids 1 to 9: a footprint three columns wide; its mirrored one cell.
    block.Entry(WithFootprint(MakeAtlasValue("Wall", "Up_Atlas", 1, 9), MakeOccupyArea(0, 0, -3, 0),
                              MakeOccupyArea(0, 0, 0, 0)));
    // Takes ids 10 to 14, next to Wall's 1 to 9, so any id above 14 has no entry at all.
    block.Entry(MakeAtlasValue("Flat", "Up_Atlas", 10, 5));  // no footprint
    return block;
  }
};

TEST_F(ViewBlock2525Test, SurfaceTilesAreFiledInTheBlocksOfTheirDiagonalNeighbours) {
  ViewBlockBuilder block = Grid();
  // A surface tile is filed by the cells one step away on its diagonals. For (24, 10) these are in
  // columns 23 and 25, hence blocks 0 and 1; for (25, 49) they are in columns 24 and 26 and rows
  // 48 and 50, hence blocks 3, 4, 6 and 7.
  block.Cell(0, Cell(10, 10), 1)
      .Cell(0, Cell(24, 10), 2)
      .Cell(0, Cell(24, 24), 3)
      .Cell(0, Cell(25, 49), 4);
  const std::shared_ptr<MapViewData> view = MapViewData::LoadSync(block.Build());
  view->BuildViewBlock2525();
  ASSERT_NE(view->MapViewBlock2525, nullptr);
  const MapViewBlock2525& blocks = *view->MapViewBlock2525;
  // 60 / 25 rounded up, with the third block column only 10 cells wide.
  EXPECT_EQ(blocks.MapBlock2525.MapBlockCols, 3);
  EXPECT_EQ(blocks.ViewData, view.get());
  EXPECT_EQ(BlocksOf(blocks, Cell(10, 10), &BlockView::SufaceCells), (std::set<int32_t>{0}));
  EXPECT_EQ(BlocksOf(blocks, Cell(24, 10), &BlockView::SufaceCells), (std::set<int32_t>{0, 1}));
  EXPECT_EQ(BlocksOf(blocks, Cell(24, 24), &BlockView::SufaceCells),
            (std::set<int32_t>{0, 1, 3, 4}));
  // Corners reaching into the next block row file it there too.
  EXPECT_EQ(BlocksOf(blocks, Cell(25, 49), &BlockView::SufaceCells),
            (std::set<int32_t>{3, 4, 6, 7}));
  // Each block that holds the tile has its packed value as well, so one block can be read without
  // asking its neighbours.
  EXPECT_EQ(*blocks.FindBlockView(1)->SufaceCells->Find(Cell(24, 24)), 3u);
  // A layer's container stays null until a cell is filed in it, so it has to be checked before
  // use.
  EXPECT_EQ(blocks.FindBlockView(0)->Up1Cells, nullptr);
}

TEST_F(ViewBlock2525Test, ObjectsAreFiledInEveryBlockTheirFootprintTouches) {
  ViewBlockBuilder block = Grid();
  // The plain Wall footprint reaches three columns to the left of its cell. Unmirrored, the object
  // at (26, 30) would start at column 23 and lie in block 3 too; the mirrored footprint keeps it
  // in block 4 alone.
  block
      .Cell(1, Cell(26, 10), 1)           // columns 23 .. 26: blocks 0 and 1
      .Cell(2, Cell(26, 30), kBit31 | 2)  // mirrored: one cell, block 4
      .Cell(3, Cell(10, 10), 3)           // inside block 0
      .Cell(4, Cell(51, 25), 4);          // columns 48 .. 51, row 25: blocks 4 and 5
  const std::shared_ptr<MapViewData> view = MapViewData::LoadSync(block.Build());
  const Platform::Engine::LogCapture log;
  view->BuildViewBlock2525();
  const MapViewBlock2525& blocks = *view->MapViewBlock2525;
  EXPECT_EQ(BlocksOf(blocks, Cell(26, 10), &BlockView::Up1Cells), (std::set<int32_t>{0, 1}));
  EXPECT_EQ(BlocksOf(blocks, Cell(26, 30), &BlockView::Up2Cells), (std::set<int32_t>{4}));
  EXPECT_EQ(BlocksOf(blocks, Cell(10, 10), &BlockView::Up3Cells), (std::set<int32_t>{0}));
  EXPECT_EQ(BlocksOf(blocks, Cell(51, 25), &BlockView::SortCells), (std::set<int32_t>{4, 5}));
  // The mirror bit is kept in the filed value, as a reader of the block needs it to place the
  // sprite.
  EXPECT_EQ(*blocks.FindBlockView(4)->Up2Cells->Find(Cell(26, 30)), kBit31 | 2);
  // A build that places everything is silent, which is what makes the single entry in the next
  // test meaningful.
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ViewBlock2525Test, TheBuildStopsAtTheFirstValueItCannotPlaceAndLogsIt) {
  struct Case {
    const char* name;
    uint32_t badValue;
    const char* logged;
  };
  // Each value fails for one reason only: id 1 has a good footprint but turn 2, id 40 lies past
  // the last entry, and id 11 belongs to Flat, which has no footprint.
  const Case cases[] = {
      {"turn 2", kBit30 | 1, "turn 2"},
      {"no atlas entry", 40, "no atlas entry"},
      {"no footprint", 11, "has no footprint"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewBlockBuilder block = Grid();
    // The bad value sits between two good ones in layer 1, with a good cell in layer 0 before it
    // and one in layer 4 after it, so the checks can show exactly where the build stopped.
    block.Cell(0, Cell(10, 10), 1)
        .Cell(1, Cell(5, 5), 1)
        .Cell(1, Cell(30, 30), c.badValue)
        .Cell(1, Cell(55, 55), 1)
        .Cell(4, Cell(5, 5), 1);
    const std::shared_ptr<MapViewData> view = MapViewData::LoadSync(block.Build());
    const Platform::Engine::LogCapture log;
    view->BuildViewBlock2525();
    const MapViewBlock2525& blocks = *view->MapViewBlock2525;
    // What was filed before the stop stays; the partition is neither undone nor set to null.
    EXPECT_EQ(BlocksOf(blocks, Cell(10, 10), &BlockView::SufaceCells), (std::set<int32_t>{0}));
    EXPECT_EQ(BlocksOf(blocks, Cell(5, 5), &BlockView::Up1Cells), (std::set<int32_t>{0}));
    EXPECT_TRUE(BlocksOf(blocks, Cell(30, 30), &BlockView::Up1Cells).empty());
    // The rest of the layer is given up, not just the bad cell, and the sort layer after it is not
    // reached.
    EXPECT_TRUE(BlocksOf(blocks, Cell(55, 55), &BlockView::Up1Cells).empty());
    EXPECT_TRUE(BlocksOf(blocks, Cell(5, 5), &BlockView::SortCells).empty());
    // One entry for the whole build, since nothing after the stop is tried.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(LoggedError(log, "MapViewBlock2525")) << log.Lines()[0];
    EXPECT_TRUE(LoggedError(log, c.logged)) << log.Lines()[0];
  }
}

}  // namespace
