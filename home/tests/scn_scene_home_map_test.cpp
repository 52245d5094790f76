// The older home scene: its logic grid (geometry, blocking, exploration,
// free-cell draws, masks), the tick, the bounded enter and the leave
// routines on the map driver, and the route queue run one at a time.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "frame/coroutine_mgr.h"
#include "game_utils/long_bit_array.h"
#include "home/scene_home_map.h"
#include "home/testing/home_fixtures.h"
#include "map/frame/map_ctrl.h"
#include "map/home_base_logic.h"
#include "map_data/home_expand_data.h"
#include "map_data/load_map_file.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_resource.h"
#include "map_data/map_value_res.h"
#include "platform/engine/engine_log.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/resource_manager.h"
#include "tolvane_paths.h"

namespace {

using HomeTesting::Rows;

// Builds a scene straight from text rows, bypassing the map loader, so the block array must be
// filled here by hand. SetLogicSize runs before the scene is handed out, so each test starts on a
// grid that already has its logic dimensions.
std::shared_ptr<SceneHomeMap> ScnMakeScene(const Rows& rows) {
  auto res = std::make_shared<MapValueRes>();
  res->basicData = HomeTesting::MakeAsciiData(rows);
  res->basicData->allMapCells.SetBlockArray(*res->basicData);  // as the loader does
  auto scene = std::make_shared<SceneHomeMap>(res, [] { return 7; });
  scene->SetLogicSize();
  return scene;
}

// The text without the separator Fun puts after each value.
std::string ScnTrimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // The empty check stands first because back() on an empty string is undefined; a text of nothing
  // but spaces comes back empty.
  return text;
}

// Walks map cells, not logic cells: 12 x 6 = 72 calls for kScnRows. The rock is marked too, yet
// stays closed to movement, since being explored does not lift a block.
void ScnExploreAll(SceneHomeMap& scene) {
  for (int32_t cell = 0; cell < scene.BasicData()->TotalCells(); ++cell)
    scene.SetMapPointExplore(cell);
}

// 12 x 6 map cells (36 x 18 logic cells), one rock at (4, 2).
const Rows kScnRows = {"............", "............", "....#.......",
                       "............", "............", "............"};

// GoogleTest builds a new fixture for each test, so occupation and exploration set by one test do
// not reach the next.
class ScnGridTest : public ::testing::Test {
 protected:
  std::shared_ptr<SceneHomeMap> scene = ScnMakeScene(kScnRows);
  // Bound through scene, so scene has to be declared above it: members are initialised in
  // declaration order.
  const MapBasicData& data = *scene->BasicData();
  // The row stride of a logic index, 12 * 3 = 36 here. One step down adds W(), one step right adds
  // 1.
  int32_t W() const { return scene->LogicMaxCol; }
};

TEST_F(ScnGridTest, ConversionTable) {
  EXPECT_EQ(W(), 36);
  EXPECT_EQ(scene->LogicMaxRow, 18);
  // Cell (5, 3) starts at logic column 15 and row 9, so its first logic index is 9 * 36 + 15 =
  // 339.
  const int32_t cell = data.ToIndex(5, 3);
  EXPECT_EQ(scene->MapToLTLogic(cell), 3 * 3 * 36 + 5 * 3);
  EXPECT_EQ(scene->MapToLogic(cell, 4), scene->MapToMiddleLogic(cell));
  // Round trip over the nine sub-cells: each logic index must lead back to the same map cell and
  // the same sub index.
  for (int32_t sub = 0; sub < 9; ++sub) {
    const int32_t p = scene->MapToLogic(cell, sub);
    EXPECT_EQ(scene->LogicToMap(p), cell) << sub;
    EXPECT_EQ(scene->IndexOfInMapPoint(p), sub);
  }
  {
    // The capture lives in its own block, so it covers just the two failing conversions. A sub
    // index outside 0..8 gives -1 and one log line.
    Platform::Engine::LogCapture log;
    EXPECT_EQ(scene->MapToLogic(cell, 9), -1);
    EXPECT_EQ(scene->MapToLogic(cell, -1), -1);
    const auto lines = log.Entries();
    // A fatal check, because the lines below index entries 0 and 1.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(ScnTrimmed(lines[0].text), "MapPointToLogicPoint out of range subGrid = 9");
    EXPECT_EQ(ScnTrimmed(lines[1].text), "MapPointToLogicPoint out of range subGrid = -1");
  }
  struct GCase {
    int32_t index, g;
  };
  // Within 0..7 the even indexes give 10 and the odd ones 14. Index 100 is even and still gives
  // 14, so parity alone does not decide: outside the range the answer is 14.
  for (const GCase c : {GCase{0, 10},
                        {1, 14},
                        {2, 10},
                        {3, 14},
                        {4, 10},
                        {5, 14},
                        {6, 10},
                        {7, 14},
                        {100, 14},
                        {-1, 14}})
    EXPECT_EQ(scene->GetOutsideG(c.index), c.g) << c.index;
  using F = SceneHomeMap::ForceEnum;
  struct ForceCase {
    int32_t delta;
    F force;
  };
  // A direction is read from the difference of two logic indexes. With a stride of 36, right-down
  // is 37, left-down 35, right-up -35 and left-up -37. Differences that name no neighbour, such as
  // 2 or 0, give ForceNone.
  const int32_t w = W();
  for (const ForceCase c : {ForceCase{-1, F::ForceLeft},
                            {1, F::ForceRight},
                            {w, F::ForceDown},
                            {-w, F::ForceUp},
                            {w + 1, F::ForceRightDown},
                            {w - 1, F::ForceLeftDown},
                            {1 - w, F::ForceRightUp},
                            {-w - 1, F::ForceLeftUp},
                            {2, F::ForceNone},
                            {0, F::ForceNone}})
    EXPECT_EQ(scene->GetForce(c.delta), c.force) << c.delta;
  // (10, 10) lies well inside the grid, so its eight neighbour offsets stay inside and cross no
  // row end.
  const int32_t p = scene->ToLogicIndex(10, 10);
  for (const int32_t offset : scene->OutsideLogicPoint_8())
    EXPECT_TRUE(scene->IsAroundLogicPoint(p, p + offset));
  EXPECT_FALSE(scene->IsAroundLogicPoint(p, p + 2));
  // Columns differ by 3 and rows by 2, and the length is their sum, 5.
  EXPECT_EQ(scene->ManhatonLengthLogicPoint(scene->ToLogicIndex(1, 2), scene->ToLogicIndex(4, 0)),
            5);
}

TEST_F(ScnGridTest, PositionsSitOnTheMapCell) {
  const int32_t cell = data.ToIndex(5, 3);
  const float x = data.PosX(cell), y = data.PosY(cell);
  // The middle logic cell shares the map cell's own position. The corner sits straight above it:
  // same x, with y larger by two LogicGridHH.
  const int32_t middle = scene->MapToMiddleLogic(cell), corner = scene->MapToLogic(cell, 0);
  EXPECT_FLOAT_EQ(scene->LogicPosX(middle), x);
  EXPECT_FLOAT_EQ(scene->LogicPosY(middle), y);
  EXPECT_FLOAT_EQ(scene->LogicPosX(corner), x);
  EXPECT_FLOAT_EQ(scene->LogicPosY(corner), y + 2 * scene->LogicGridHH);
  // An invalid index makes the single-value getters return the marker -999.
  EXPECT_EQ(scene->LogicPosX(-1), -999);
  EXPECT_EQ(scene->LogicPosY(-1), -999);
  EXPECT_EQ(scene->LogicPosZ(-1), -999);
  // Filled with known values first, because LogicPos on an invalid index leaves its output
  // untouched instead of writing -999; x must still be 1 afterwards.
  SceneHomeMap::Vector3 v{1, 2, 3};
  scene->LogicPos(-1, v);
  EXPECT_EQ(v.x, 1);
  scene->LogicPos(middle, v);
  EXPECT_FLOAT_EQ(v.x, x);
  EXPECT_FLOAT_EQ(v.z, -(4.0f / 1000000.0f + static_cast<float>(data.ZV1_1(cell)) / 100000.0f));
  // The logic-grid placement and its inverse.
  ASSERT_GT(scene->LogicGridW, 0);
  // The samples include the first cell (0, 0) and the last one (35, 17), so the inverse is also
  // checked where a rounding error would leave the grid.
  for (const auto& [c, r] :
       std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {7, 3}, {35, 17}, {2, 16}}) {
    // Column and row go to a position and back; PositionToLogic must return the very index the
    // position came from.
    const float px = scene->LogicGridToPosX(c, r), py = scene->LogicGridToPosY(c, r);
    EXPECT_EQ(scene->PositionToLogic(px, py), scene->ToLogicIndex(c, r)) << c << "," << r;
  }
}

TEST_F(ScnGridTest, BlockingFollowsTheMapBit) {
  const int32_t rock = data.ToIndex(4, 2), land = data.ToIndex(5, 2);
  EXPECT_TRUE(scene->IsMapBlock(rock));
  EXPECT_FALSE(scene->IsMapBlock(land));
  // Valid map cells are 0..71, so -1 and 72 are the nearest bad indexes on each side. Outside the
  // map a cell reads as blocked and, just below, as explored.
  EXPECT_TRUE(scene->IsMapBlock(-1));
  EXPECT_TRUE(scene->IsMapBlock(data.TotalCells()));
  EXPECT_TRUE(scene->IsMapPointExplore(-1));
  EXPECT_TRUE(scene->IsMapPointExplore(data.TotalCells()));
  // The rock has no logic entries: it reads blocked; land has free entries.
  EXPECT_TRUE(scene->IsLogicBlock(scene->MapToMiddleLogic(rock)));
  EXPECT_TRUE(scene->IsLogicPointBlocked(scene->MapToMiddleLogic(rock)));
  EXPECT_FALSE(scene->IsLogicBlock(scene->MapToMiddleLogic(land)));
  EXPECT_TRUE(scene->IsConfigBlock(scene->MapToLogic(land, 8)));
  EXPECT_FALSE(scene->IsConfigBlock(scene->MapToLogic(rock, 8)));
  EXPECT_TRUE(scene->IsEmptyPoint(rock));
  EXPECT_FALSE(scene->IsEmptyPoint(land));
  // Starts as true so that the false expected below can only come from HasHoleEntry writing it.
  bool hole = true;
  ASSERT_TRUE(scene->HasHoleEntry(land, hole));
  EXPECT_FALSE(hole);
  EXPECT_FALSE(scene->HasHoleEntry(rock, hole));

  // A 2 x 1 building passing its last logic column.
  const int32_t lt = data.ToIndex(6, 4);
  // Map cells (6, 4) and (7, 4) cover logic columns 18..23. Passing one column leaves column 23
  // open: sub-cell 7 of the second cell (column 22) is blocked while sub-cell 8 (column 23) is
  // not. Both map cells still count as occupied.
  scene->SetOccupation(lt, 2, 1, 1, 0, true);
  EXPECT_TRUE(scene->IsOccupation(lt));
  EXPECT_TRUE(scene->IsOccupation(lt + 1));
  EXPECT_TRUE(scene->IsLogicBlock(scene->MapToLogic(lt, 0)));
  EXPECT_TRUE(scene->IsLogicBlock(scene->MapToLogic(lt + 1, 7)));
  EXPECT_FALSE(scene->IsLogicBlock(scene->MapToLogic(lt + 1, 8)));  // the passed column
  EXPECT_FALSE(scene->IsEmptyPoint(lt));
  // Freed with the same size and pass arguments as it was set, so the same logic cells are
  // released.
  scene->SetOccupation(lt, 2, 1, 1, 0, false);
  EXPECT_FALSE(scene->IsOccupation(lt));
  EXPECT_FALSE(scene->IsLogicBlock(scene->MapToLogic(lt, 0)));
  EXPECT_TRUE(scene->IsEmptyPoint(lt));
}

TEST_F(ScnGridTest, TheRingTableHoldsEveryOffsetWithinSixteen) {
  const auto found = scene->AllOutsideLogicPoints.find(16);
  ASSERT_NE(found, scene->AllOutsideLogicPoints.end());
  const std::vector<int32_t>& ring = found->second;
  // The count of offsets up to Manhattan distance 16: one centre plus 4 * d for each ring d, so 1
  // + 4 * (1 + ... + 16) = 1 + 4 * 136 = 545.
  ASSERT_EQ(ring.size(), 545u);
  const int32_t w = W();
  // Fixes the start of the order as well: the centre, then right, left, down, up.
  EXPECT_EQ((std::vector<int32_t>(ring.begin(), ring.begin() + 5)),
            (std::vector<int32_t>{0, 1, -1, w, -w}));
  // The grid is wider than 33, so each offset names one (dcol, drow).
  std::set<std::pair<int32_t, int32_t>> seen;
  int32_t lastDistance = 0;
  for (const int32_t offset : ring) {
    // The distance starts at 99, so an offset that no row difference can explain fails the limit
    // of 16 below.
    int32_t col = 0, drow = 0, distance = 99;
    // Splits an offset back into column and row steps. Offset 35 is too far as 35 columns in row
    // 0, but as row +1 and column -1 it has distance 2. Changing the row by one moves the column
    // by 36, more than the 32 between -16 and 16, so at most one row fits.
    for (int32_t r = -16; r <= 16; ++r)
      if (std::abs(offset - r * w) + std::abs(r) <= 16) {
        col = offset - r * w;
        drow = r;
        distance = std::abs(col) + std::abs(r);
      }
    ASSERT_LE(distance, 16) << offset;
    // Distances may repeat but must not fall, so a reader walking the table meets nearer cells
    // first.
    EXPECT_GE(distance, lastDistance) << "ring by ring";
    lastDistance = distance;
    // insert reports false for a pair already seen, which would mean a duplicate offset.
    EXPECT_TRUE(seen.insert({col, drow}).second) << offset;
  }
}

TEST_F(ScnGridTest, NothingIsExploredAfterCreation) {
  for (int32_t p = 0; p < scene->LogicMaxCol * scene->LogicMaxRow; ++p)
    ASSERT_FALSE(scene->IsMoveablePoint(p)) << p;
  const int32_t p = scene->ToLogicIndex(10, 10);
  // With no candidate the list search returns a null pointer, not an empty list, so callers must
  // test it before use. The single-point searches return -1 instead.
  EXPECT_EQ(scene->FindMoveableRandomLogicPointsInRangeByLogicPoint(p, 3, -1), nullptr);
  EXPECT_EQ(scene->FindMoveableRandomLogicPointInRangeByLogicPoint(p, 3, 0), -1);
  EXPECT_EQ(scene->FindMoveableRandomLogicPointInRangeByLogicPoint(p, 0, 0), -1);
  EXPECT_EQ(scene->FindMoveableRandomLogicPointInRange(data.ToIndex(3, 3), 2, 0), -1);
  // Explored: moveable, but not under a building unless block-ignoring.
  ScnExploreAll(*scene);
  EXPECT_TRUE(scene->IsMoveablePoint(p));
  // Exploring is needed but not enough: the rock was explored along with the rest and still cannot
  // be walked on.
  EXPECT_FALSE(scene->IsMoveablePoint(scene->MapToMiddleLogic(data.ToIndex(4, 2))));
  EXPECT_FALSE(scene->IsMoveablePoint(-1));
  // 36 * 18 = 648 is one past the last logic index; like -1 it is simply not moveable.
  EXPECT_FALSE(scene->IsMoveablePoint(scene->LogicMaxCol * scene->LogicMaxRow));
  // Size is in logic cells here, unlike SetOccupation, which takes map cells. The area covers (10,
  // 10) to (11, 11), so p + W() + 1 is its last cell and p + 2 the first free one to the right.
  scene->SetBuildingOccupyArea(p, 2, 2, 0, true);
  EXPECT_FALSE(scene->IsMoveablePoint(p));
  EXPECT_FALSE(scene->IsMoveablePoint(p + W() + 1));
  EXPECT_TRUE(scene->IsMoveablePoint(p + 2));
  // Leaving clears the per-visit state.
  scene->OuterMapLogic();
  EXPECT_FALSE(scene->IsBuildingSelfOccupy(p));
  EXPECT_FALSE(scene->IsMapPointExplore(0));
  EXPECT_TRUE(scene->BaseLogic().IsOuterMap());
}

TEST_F(ScnGridTest, FreeCellWindows) {
  ScnExploreAll(*scene);
  struct WindowCase {
    int32_t col, row, range, cols, rows;
  };
  // limitLength -1 counts every cell of the window; an edge shifts it
  // inside and widens it by one.
  for (const WindowCase c : {WindowCase{20, 12, 2, 5, 5},
                             {0, 10, 2, 6, 5},
                             {1, 10, 2, 6, 5},
                             {35, 10, 2, 6, 5},
                             {10, 17, 3, 7, 8},
                             {0, 0, 1, 4, 4}}) {
    ListInt list = scene->FindMoveableRandomLogicPointsInRangeByLogicPoint(
        scene->ToLogicIndex(c.col, c.row), c.range, -1);
    ASSERT_NE(list, nullptr);
    std::set<int32_t> cols, rows;
    // Distinct columns and rows are collected in sets; together with the total count below this
    // shows a full rectangle without holes.
    for (int32_t i = 0; i < list->Count(); ++i) {
      cols.insert(scene->LogicCol((*list)[i]));
      rows.insert(scene->LogicRow((*list)[i]));
    }
    EXPECT_EQ(static_cast<int32_t>(cols.size()), c.cols) << c.col << "," << c.row;
    EXPECT_EQ(static_cast<int32_t>(rows.size()), c.rows) << c.col << "," << c.row;
    EXPECT_EQ(list->Count(), c.cols * c.rows);
    // The list goes back to the pool by move, so it must not be read after this line.
    ListIntPool::Instance().Put(std::move(list));
  }
  const int32_t p = scene->ToLogicIndex(10, 10);
  // Range 0 differs between the two searches: the list form gives null, while the single form
  // returns the point itself as long as it is free.
  EXPECT_EQ(scene->FindMoveableRandomLogicPointsInRangeByLogicPoint(p, 0, -1), nullptr);
  EXPECT_EQ(scene->FindMoveableRandomLogicPointInRangeByLogicPoint(p, 0, 0), p);
  // A unit standing on the point is enough to make the range 0 draw fail with -1.
  scene->AppendUnitOccupyPoint(p);
  EXPECT_EQ(scene->FindMoveableRandomLogicPointInRangeByLogicPoint(p, 0, 0), -1);
  scene->RemoveUnitOccupyPoint(p);
  // The draw is random, so it is repeated. With range 1 the centre is left out, and the farthest
  // result is a diagonal neighbour at distance 2.
  for (int32_t i = 0; i < 200; ++i) {
    const int32_t picked = scene->FindMoveableRandomLogicPointInRangeByLogicPoint(p, 1, 0);
    ASSERT_NE(picked, p);
    ASSERT_NE(picked, -1);
    EXPECT_EQ(scene->ManhatonLengthLogicPoint(p, picked) <= 2, true);
  }
  // Map-cell draws give logic cells of one free map cell.
  for (int32_t i = 0; i < 50; ++i) {
    // The centre (4, 3) lies directly below the rock, so the rock falls within range 1 and has to
    // be passed over. The result is a logic index and is turned back into its map cell for the
    // checks.
    const int32_t picked = scene->FindMoveableRandomLogicPointInRange(data.ToIndex(4, 3), 1, 0);
    ASSERT_NE(picked, -1);
    const int32_t cell = scene->LogicToMap(picked);
    EXPECT_NE(cell, data.ToIndex(4, 3));
    EXPECT_NE(cell, data.ToIndex(4, 2)) << "the rock has no free entries";
    EXPECT_LE(data.GetManhatonLength(cell, data.ToIndex(4, 3)), 2);
  }
}

TEST_F(ScnGridTest, OccupiedAreaPaintsItsMaskAndRedrawsSharedLines) {
  const int32_t maxCols = scene->MapColorMaxCols;
  // Each logic cell is drawn as 9 x 9 mask pixels, so a row holds 36 * 9 = 324 of them.
  ASSERT_EQ(maxCols, W() * 9);
  // Starts as plain grey, so pixels that were painted can be told from pixels that were left
  // alone.
  std::vector<SceneHomeMap::Color> self(static_cast<size_t>(maxCols * scene->LogicMaxRow * 9),
                                        SceneHomeMap::Color{0.5f, 0.5f, 0.5f, 1});
  scene->SetMapConstructionAreaColors({}, self);
  // Reads the scene's own mask row by row, not the local vector that was passed in.
  const auto pixel = [&](int32_t x, int32_t y) {
    return scene->MapConstructionAreaColors_self[static_cast<size_t>(x + maxCols * y)];
  };
  // Two cells from (3, 3) cover pixels x 27..44 and y 27..35. The second check below, (44, 35), is
  // the last pixel of that area. The top row y = 27 and left column x = 27 turn white because they
  // are the lines shared with the neighbours.
  const int32_t lt = scene->ToLogicIndex(3, 3);
  scene->SetBuildingOccupyArea(lt, 2, 1, 0, true);
  EXPECT_EQ(pixel(3 * 9 + 4, 3 * 9 + 4), SceneHomeMap::InvalidColor);
  EXPECT_EQ(pixel(4 * 9 + 8, 3 * 9 + 8), SceneHomeMap::InvalidColor);
  EXPECT_EQ(pixel(3 * 9 + 4, 3 * 9), SceneHomeMap::WhiteColor) << "the line above, redrawn";
  EXPECT_EQ(pixel(3 * 9, 3 * 9 + 4), SceneHomeMap::WhiteColor) << "the line left, redrawn";
  // Freeing draws the cells' upper and left lines only.
  scene->SetBuildingOccupyArea(lt, 2, 1, 0, false);
  EXPECT_EQ(pixel(3 * 9 + 4, 3 * 9 + 4), SceneHomeMap::InvalidColor);
  // x = 36 is the left line of the second cell, inside the former building, so freeing draws lines
  // between its cells too. The cell interiors keep InvalidColor.
  EXPECT_EQ(pixel(4 * 9, 3 * 9 + 4), SceneHomeMap::WhiteColor);
  EXPECT_EQ(pixel(3 * 9 + 4, 3 * 9), SceneHomeMap::WhiteColor);
  EXPECT_FALSE(scene->IsBuildingSelfOccupy(lt));
  // At the grid's corner there is no neighbour line to redraw.
  scene->SetBuildingOccupyArea(scene->ToLogicIndex(0, 0), 1, 1, 0, true);
  EXPECT_EQ(pixel(4, 0), SceneHomeMap::InvalidColor);
  EXPECT_EQ(pixel(0, 4), SceneHomeMap::InvalidColor);
  // A blocked cell keeps its pixels.
  const int32_t rock = scene->MapToLTLogic(data.ToIndex(4, 2));
  scene->SetBuildingOccupyArea(rock, 1, 1, 0, true);
  EXPECT_EQ(pixel(scene->LogicCol(rock) * 9 + 4, scene->LogicRow(rock) * 9 + 4),
            (SceneHomeMap::Color{0.5f, 0.5f, 0.5f, 1}));
}

// ---- the scene on the map driver ----

class ScnRecordingView final : public IMapHomeObject {
 public:
  // These three record nothing, so the compared lines hold just the frame, leave and colour calls.
  void UpdateAways(float) override {}
  void EnterMapSuccess(bool) override {}
  void EnterLocalMapSuccess(bool) override {}
  void HomeObjectFrameUpdate(int64_t currentTime, int64_t intervalMS) override {
    lines.push_back("frame " + std::to_string(currentTime) + " " + std::to_string(intervalMS));
  }
  void HandlerOuterMap() override { lines.push_back("view outer"); }
  // Gives the two vectors different sizes, 4 and 2, so a test can tell which one the scene stored
  // where.
  void SetInitMapContructionAreaColors(std::vector<Color>& expand,
                                       std::vector<Color>& self) override {
    expand.assign(4, Color{1, 0, 0, 1});
    self.assign(2, Color{0, 1, 0, 1});
    lines.push_back("colors");
  }
  // A reference, so the vector must outlive the view.
  std::vector<std::string>& lines;
  explicit ScnRecordingView(std::vector<std::string>& out) : lines(out) {}
};

class ScnSceneTest : public ::testing::Test {
 protected:
  ScnSceneTest() {
    MapCtrl::RegisterType(world.engine.Registry());
    world.engine.CreateObject("MapRoot")->AddComponent<MapCtrl>();
    scene = ScnMakeScene(kScnRows);
    view = std::make_shared<ScnRecordingView>(lines);
    scene->SetMapObject(view);
    // The hooks write to the same vector as the view, so one comparison checks the order between
    // hook calls and view calls.
    scene->EnterServerMapHandler = [this] { lines.push_back("enter server"); };
    scene->EnterLocalMapHandler = [this] { lines.push_back("enter local"); };
    scene->OuterMapHandler = [this] { lines.push_back("outer hook"); };
    scene->EnterMapFailHandler = [this] { lines.push_back("enter failed"); };
  }
  IHomeSceneMap::Progress Progress() {
    return [this](int32_t p) { progress.push_back(p); };
  }
  // The text is captured by value, because the callback runs frames after this function has
  // returned.
  IHomeSceneMap::Action Done(std::string what) {
    return [this, what] { lines.push_back(what); };
  }

  // Declared first and so destroyed last: the scene and the view go before the world that runs
  // their routines, and the view goes before the lines it refers to.
  HomeTesting::HomeTestWorld world;
  std::vector<std::string> lines;
  std::vector<int32_t> progress;
  std::shared_ptr<SceneHomeMap> scene;
  std::shared_ptr<ScnRecordingView> view;
};

TEST_F(ScnSceneTest, TheFirstUpdateReportsNoInterval) {
  // The first call only stores its time, as there is no earlier one to subtract. The later
  // intervals are 1050 - 1000 = 50 and 1150 - 1050 = 100.
  scene->UpdateLogic(1000);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(scene->LastUpdateTime(), 1000);
  scene->UpdateLogic(1050);
  scene->UpdateLogic(1150);
  EXPECT_EQ(lines, (std::vector<std::string>{"frame 1050 50", "frame 1150 100"}));
  EXPECT_EQ(scene->IntervalTime(), 100);
}

TEST_F(ScnSceneTest, EnteringTwiceResetsProgressAndCallsTheHookAgain) {
  scene->StartEnterServerMap(Done("done 1"), Progress());
  EXPECT_FALSE(scene->IsLocal);
  EXPECT_FALSE(scene->BaseLogic().IsOuterMap());
  // Progress 1 is reported inside StartEnterServerMap itself; the four frames add 2 to 5.
  world.Step(4);
  EXPECT_EQ(progress, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(scene->MapConstructionAreaColors_expand.size(), 4u);
  progress.clear();
  // The second enter starts while the first is still waiting. Progress falls back to 1 and the
  // colours are asked for again.
  scene->StartEnterLocalMap(Done("done 2"), Progress());
  EXPECT_TRUE(scene->IsLocal);
  EXPECT_EQ(scene->EnterProgress(), 1);
  EXPECT_EQ(progress, (std::vector<int32_t>{1}));
  EXPECT_EQ(lines, (std::vector<std::string>{"colors", "enter server", "colors", "enter local"}));
  // One success serves both waiting enters: progress reaches 100 on the next frame and each
  // completion callback runs once, the first enter's included.
  scene->SetSuccess();
  world.Step(1);
  EXPECT_EQ(scene->EnterProgress(), 100);
  world.Step(1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "done 1"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "done 2"), 1);
}

TEST_F(ScnSceneTest, SuccessBeforeTheRoutineFinishesOnTheNextFrameAt100) {
  // The flag is set before the enter starts and is not cleared by it. The hook still runs,
  // progress goes straight to 100, and completion waits for the next frame.
  scene->SetSuccess();
  scene->StartEnterServerMap(Done("done"), Progress());
  EXPECT_EQ(lines, (std::vector<std::string>{"colors", "enter server"}));
  EXPECT_EQ(progress, (std::vector<int32_t>{100}));
  EXPECT_EQ(scene->EnterProgress(), 100);
  world.Step(1);
  EXPECT_EQ(lines.back(), "done");
  world.Step(3);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "done"), 1);
}

TEST_F(ScnSceneTest, AnEnterWithoutSuccessGivesUpWithAFailure) {
  // Lowered so that the 150 frames below go past the limit.
  scene->EnterWaitMaxFrames = 120;
  Platform::Engine::LogCapture log;
  scene->StartEnterServerMap(Done("done"), Progress());
  world.Step(150);
  EXPECT_EQ(lines, (std::vector<std::string>{"colors", "enter server", "enter failed"}));
  // One report comes from the start and 119 from the frames. Entry 98 holds 99, but the 120th
  // holds 100, so the value is not simply the frame count.
  ASSERT_EQ(progress.size(), 120u);
  EXPECT_EQ(progress[98], 99);
  EXPECT_EQ(progress.back(), 100);
  const auto entries = log.Entries();
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& e) {
    return ScnTrimmed(e.text) == "SceneHomeMap enter gave up after 120 frames without SetSuccess";
  }));
  // A late success finds no routine left.
  scene->SetSuccess();
  world.Step(3);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "done"), 0);
}

TEST_F(ScnSceneTest, ADroppedSceneEndsItsRoutines) {
  // Both routines are already begun when the scene is released. Progress 1 was reported during the
  // start; after the release neither routine reaches its callback.
  scene->StartEnterServerMap(Done("done"), Progress());
  scene->StartOuterHomeMap(Done("left"));
  scene.reset();
  view.reset();
  world.Step(5);
  EXPECT_EQ(progress, (std::vector<int32_t>{1}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "done"), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "left"), 0);
}

TEST_F(ScnSceneTest, LeavingRunsItsStepsFrameByFrame) {
  // Success is set first so that a single frame completes the enter. The empty progress callback
  // on the next line is accepted.
  scene->SetSuccess();
  scene->StartEnterServerMap(Done("entered"), {});
  world.Step(1);
  ScnExploreAll(*scene);
  scene->AppendUnitOccupyPoint(5);
  const int32_t lt = scene->BasicData()->ToIndex(6, 4);
  scene->SetOccupation(lt, 1, 1, 0, 0, true);
  // Drops the lines written by the enter, so the comparisons below see only the leave.
  lines.clear();
  scene->StartOuterHomeMap(Done("left"));
  // This much happens inside the call, before any frame: the success flag, exploration and unit
  // occupation are cleared, while no hook or view has been called yet.
  EXPECT_FALSE(scene->EnterSuccess);
  EXPECT_TRUE(scene->BaseLogic().IsOuterMap());
  EXPECT_FALSE(scene->IsMapPointExplore(0));
  EXPECT_FALSE(scene->IsUnitOccupy(5));
  EXPECT_TRUE(scene->IsOccupation(lt)) << "building occupation stays";
  EXPECT_TRUE(lines.empty());
  // The scene's hook gets the first frame; the view and the completion callback follow together on
  // the second, in that order.
  world.Step(1);
  EXPECT_EQ(lines, (std::vector<std::string>{"outer hook"}));
  world.Step(1);
  EXPECT_EQ(lines, (std::vector<std::string>{"outer hook", "view outer", "left"}));
  EXPECT_FALSE(scene->IsLocal);
}

struct ScnRouteAnswer {
  // A count rather than a flag, so a request answered twice would show.
  int32_t calls = 0;
  bool found = false;
  std::vector<int32_t> route;
};

TEST_F(ScnSceneTest, RouteRequestsRunOneAtATime) {
  // Sized once and not resized, because the callbacks keep a reference to it across frames.
  std::vector<ScnRouteAnswer> answers(3);
  const auto ask = [&](size_t i, int32_t from, int32_t to) {
    scene->UnitFindRoute(static_cast<int64_t>(i), from, to,
                         [&answers, i](bool found, ListInt route) {
                           ++answers[i].calls;
                           answers[i].found = found;
                           // The route may be null, so it is tested before its points are copied
                           // out.
                           if (route != nullptr)
                             for (int32_t k = 0; k < route->Count(); ++k)
                               answers[i].route.push_back((*route)[k]);
                         });
  };
  const int32_t a = scene->ToLogicIndex(2, 2), b = scene->ToLogicIndex(6, 2),
                c = scene->ToLogicIndex(2, 9);
  // Nothing explored yet: the first search fails, and still frees the queue.
  ask(0, a, b);
  // Takes one request off the queue and starts its search. The answer comes only with a later
  // frame, so the task is still running on the next line.
  scene->LateUpdateLogic(100);
  ASSERT_NE(scene->RunningTask(), nullptr);
  // Exploring now comes too late for the first search, which still answers that it found no route.
  ScnExploreAll(*scene);
  ask(1, a, b);
  ask(2, b, c);
  scene->LateUpdateLogic(150);
  EXPECT_EQ(scene->QueuedRouteCount(), 2) << "a search is running";
  // The frame delivers the answer and frees the running slot, but does not start the next request;
  // that waits for another LateUpdateLogic.
  world.Step(1);
  EXPECT_EQ(answers[0].calls, 1);
  EXPECT_FALSE(answers[0].found);
  EXPECT_EQ(scene->RunningTask(), nullptr);
  EXPECT_EQ(answers[1].calls, 0);

  scene->LateUpdateLogic(200);
  EXPECT_EQ(scene->QueuedRouteCount(), 1);
  // Leaving while the search runs: it still answers; the queue stays.
  scene->StartOuterHomeMap({});
  world.Step(2);
  EXPECT_EQ(answers[1].calls, 1);
  EXPECT_TRUE(answers[1].found);
  ASSERT_FALSE(answers[1].route.empty());
  EXPECT_EQ(answers[1].route.front(), a);
  EXPECT_EQ(answers[1].route.back(), b);
  EXPECT_EQ(scene->QueuedRouteCount(), 1);
  EXPECT_EQ(answers[2].calls, 0);
  // Leaving did not empty the queue, so the waiting request has to be dropped by this separate
  // call.
  scene->OuterMapClearAllFindRouteTask();
  EXPECT_EQ(scene->QueuedRouteCount(), 0);
  scene->LateUpdateLogic(250);
  world.Step(1);
  EXPECT_EQ(answers[2].calls, 0) << "cleared requests are never called";
}

TEST_F(ScnSceneTest, HooksRunWhenSetAndEventsReachTheReceiver) {
  // Called before a handler is set: it must do nothing, which is why "front" appears once and not
  // twice below.
  scene->ToForeGround();
  scene->HomeMapToForeGroundHandler = [this] { lines.push_back("front"); };
  scene->HomeMapToBackGroundHandler = [this] { lines.push_back("back"); };
  scene->ConfigLoadedSuccessHandler = [this] { lines.push_back("config"); };
  scene->ToForeGround();
  scene->ToBackGround();
  scene->ConfigLoadSuccess();
  EXPECT_EQ(lines, (std::vector<std::string>{"front", "back", "config"}));
  EXPECT_EQ(scene->Logic(), &scene->BaseLogic());
  EXPECT_EQ(scene->MapObject(), view.get());
}

TEST_F(ScnSceneTest, AScriptEnterHandlerCompletesTheEnter) {
  Platform::Lua::LuaTypeRegistry registry;
  // The scene's types are registered before a scene is pushed into the state as a global further
  // down.
  RegisterSceneHomeMapLuaTypes(registry);
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());
  lua.SetField(lua.Globals(), "scene", [&](lua_State* L) {
    Platform::Lua::Marshal<std::shared_ptr<SceneHomeMap>>::Push(L, scene);
  });
  // The script completes the enter from inside its own hook. The leave hook stores EnterSuccess,
  // which is expected to be false because leaving clears the flag before the hook runs.
  lua.DoString(R"(
    entered = 0
    scene.EnterLocalMapHandler = function()
      entered = entered + 1
      assert(scene.IsLocal and not scene.EnterSuccess)
      scene:SetSuccess()
    end
    scene.OuterMapHandler = function() left = scene.EnterSuccess end
  )",
               "scene lua test");
  // The hook runs within this call, so success is already set on return and the first progress
  // reported is 100 instead of 1.
  scene->StartEnterLocalMap(Done("done"), Progress());
  EXPECT_TRUE(scene->EnterSuccess);
  EXPECT_EQ(progress, (std::vector<int32_t>{100}));
  world.Step(1);
  EXPECT_EQ(lines.back(), "done");
  scene->StartOuterHomeMap({});
  world.Step(2);
  const auto left = lua.DoString("return entered, left", "scene lua check");
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(lua.ToText(left[0]), "1");
  EXPECT_EQ(lua.ToText(left[1]), "false");
}

// The scene over the map loader's "Homeland" entry, with a view that
// arrives two frames after it is asked for.
class ScnLoadTest : public ::testing::Test {
 protected:
  ScnLoadTest() {
    // The map cache, resources and resource settings are static and outlive a test, so they are
    // cleared before use as well as after it.
    LoadMapFile::ClearForTests();
    MapResource::TEST_Reset();
    ResourceManager::TEST_Reset();
    ResourceManager::ResourceType = ::ResourceType::Local;
    ResourceManager::SetLocalFolder(std::string(TOLVANE_TESTDATA) + "/home/res");
  }
  ~ScnLoadTest() override {
    // The loader is static and holds a lambda that refers to locals of the test body, so it must
    // not stay behind once the test has ended.
    SceneHomeMap::MapObjectLoader = {};
    LoadMapFile::ClearForTests();
    MapResource::TEST_Reset();
    ResourceManager::TEST_Reset();
  }
  HomeTesting::HomeTestWorld world;
};

// The callback is taken by value and so lives in the coroutine's frame across both waits. The
// vector is only pointed to and must outlive the routine and the view.
Platform::Engine::Routine ScnViewArrives(std::function<void(std::shared_ptr<IMapHomeObject>)> give,
                                         std::vector<std::string>* out) {
  co_await Platform::Engine::NextFrame{};
  co_await Platform::Engine::NextFrame{};
  give(std::make_shared<ScnRecordingView>(*out));
}

TEST_F(ScnLoadTest, TheSceneTakesTheCachedHomeMapAndItsView) {
  // Declared before the scene, so it is destroyed after the scene and the view that writes into
  // it.
  std::vector<std::string> lines;
  int32_t asked = 0;
  SceneHomeMap::MapObjectLoader =
      [&](SceneHomeMap&, std::function<void(std::shared_ptr<IMapHomeObject>)> arrived) {
        ++asked;
        world.Routines().StarCor("ScnViewArrives", ScnViewArrives(std::move(arrived), &lines));
      };
  std::shared_ptr<SceneHomeMap> scene;
  // Atomic, so the progress callback may write it from another thread while the test reads it.
  std::atomic<int32_t> lastProgress{-1};
  SceneHomeMap::LoadSceneHomeMap(
      [&lastProgress](int32_t p) { lastProgress = p; },
      [&scene](std::shared_ptr<SceneHomeMap> made) { scene = std::move(made); });
  // Stops at the first frame that delivers the scene. The limit of 200 turns a load that does not
  // finish into a failed check below instead of an endless loop.
  for (int32_t frame = 0; frame < 200 && scene == nullptr; ++frame) world.Step(1);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(lastProgress.load(), 100);
  ASSERT_NE(scene->HomeObject(), nullptr);
  EXPECT_FALSE(world.Routines().HasKey(SceneHomeMap::kLoadObjectRoutine));
  const auto cached = LoadMapFile::GetMapValueRes(std::string(SceneHomeMap::TAG));
  ASSERT_NE(cached, nullptr);
  // Compares pointers, not contents, so an equal copy would fail too.
  EXPECT_EQ(scene->BasicData(), cached->basicData) << "one shared map, never copied";
  ASSERT_NE(scene->ExpandData(), nullptr);
  EXPECT_EQ(scene->LogicMaxCol, cached->basicData->MaxCols() * 3);
  // An unlock area explores its cells.
  ASSERT_FALSE(scene->ExpandData()->allDeblockCells.empty());
  // An entry pairs the area's index, passed to SetExploreByBlockIndex, with the list of map cells
  // it should open.
  const auto& area = scene->ExpandData()->allDeblockCells.At(0);
  scene->SetExploreByBlockIndex(area.first);
  for (const int32_t cell : area.second) EXPECT_TRUE(scene->IsMapPointExplore(cell)) << cell;
  scene->SetExploreByBlockIndex(-12345);  // no such area: nothing
}

}  // namespace
