// ConfigTools' home helpers against a small fake home: the logic-grid
// conversions, and the exact draws each random helper makes on the home's
// random, which replays of the home depend on.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "config/config_enums.h"
#include "config/config_main.h"
#include "config/config_records.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "config/ports/home_grid.h"
#include "platform/engine/engine_log.h"

// The home model's classes come later; the helpers only pass them on.
class HomeBuildingDE {
 public:
  int32_t id = 0;
};
class DoorPos {
 public:
  int32_t grid = 0;
};
class FishingAroundPoint {
 public:
  int32_t grid = 0;
};

namespace {

using CommonLang::Ref;
using Platform::Engine::LogCapture;
using Platform::Engine::LogType;
using T = ConfigTools;
using Call = std::pair<int32_t, int32_t>;

// Counts only the entries of type Error, so ordinary log lines raised by a helper do not disturb a
// test that pins the number of errors.
int32_t CthErrors(const LogCapture& log) {
  int32_t errors = 0;
  for (const auto& e : log.Entries()) errors += e.type == LogType::Error ? 1 : 0;
  return errors;
}

// A home map of kCthCols columns whose map cells are LogicSize x LogicSize
// logic cells. Draws come from `draws` in order; every RandomRange call is
// recorded, and an empty range answers its minimum without drawing. The
// other calls that draw on the home's random are noted in `trace`.
class CthHome : public IHomeGrid {
 public:
  // Shared by ToIndex and MapToLTLogic, so a cell number built from a column and row splits back
  // into the same column and row.
  static constexpr int32_t kCthCols = 4;

  // The call is recorded before the range is looked at, so an empty range still shows up in
  // `calls`. For a one-point list the record is {0, 0} and then {0, 1}, yet only the second takes
  // a value from `draws`.
  int32_t RandomRange(int32_t min, int32_t max) override {
    calls.emplace_back(min, max);
    if (min >= max) return min;
    // Running out of scripted draws fails the test but does not stop it; the minimum is returned
    // so that the helper goes on with a value inside its range.
    if (draws.empty()) {
      ADD_FAILURE() << "unexpected draw in [" << min << ", " << max << ")";
      return min;
    }
    // The scripted value is handed out as it is, without a check against [min, max), so a test
    // must list values that fit the ranges it expects.
    const int32_t value = draws.front();
    draws.pop_front();
    return value;
  }
  int32_t ToIndex(int32_t col, int32_t row) const override { return row * kCthCols + col; }
  int32_t LogicSize() const override { return logicSize; }
  int32_t LogicMaxCol() const override { return logicMaxCol; }
  // Top-left logic cell of a map cell. Cell 5 is row 1, column 1, so with 3 x 3 logic cells and 12
  // logic columns it is 1 * 3 * 12 + 1 * 3 = 39; cell 10 gives 72 + 6 = 78. A zero or positive
  // ltOverride replaces the sum for all cells.
  int32_t MapToLTLogic(int32_t mapGrid) const override {
    if (ltOverride >= 0) return ltOverride;
    return (mapGrid / kCthCols) * logicSize * logicMaxCol + (mapGrid % kCthCols) * logicSize;
  }
  // Steps half a cell down and half a cell right from the top-left, with integer halves: for size
  // 3 and 12 columns that adds 12 + 1, so cell 1 has its middle at 3 + 13 = 16.
  int32_t MapToMiddleLogic(int32_t mapGrid) const override {
    return MapToLTLogic(mapGrid) + (logicSize / 2) * logicMaxCol + logicSize / 2;
  }
  bool IsLogicBlockByMapGrid(int32_t mapGrid) const override { return blocked.count(mapGrid) != 0; }
  // Answers -1 both for a cell that is not in `blocked` and for one stored with -1, so the result
  // alone does not tell whether the cell is blocked; IsLogicBlockByMapGrid does.
  int32_t FindMapGridNotLogicBlockPoint(int32_t mapGrid) const override {
    const auto it = blocked.find(mapGrid);
    return it != blocked.end() ? it->second : -1;
  }
  // Cells count as explored unless a test lists them, so the default home hides nothing.
  bool IsExploredGrid(int32_t mapGrid) const override { return unexplored.count(mapGrid) == 0; }
  // The fixed answer is larger than the logic cells the point lists in these tests lead to, which
  // makes a result that came through this call easy to recognise.
  int32_t GetRandomBeachLogicGrid() override {
    trace.push_back("beach");
    return 4242;
  }
  // Only a building with id 1 has an area here. The index goes straight into kCthArea, so it must
  // be 0 to 3.
  int32_t GetMapGridByAreaIndex(const HomeBuildingDE& building, int32_t areaIndex) const override {
    return building.id == 1 ? kCthArea[areaIndex] : -1;
  }
  // The request is traced before the answer is chosen, so a test also sees a lookup that found
  // nothing. Subtypes other than BS_Gold get null.
  Ref<HomeBuildingDE> GetRandomBuildingBySubType(int32_t buildingSub) override {
    trace.push_back("building " + std::to_string(buildingSub));
    return buildingSub == static_cast<int32_t>(BuildingSubEnum::BS_Gold) ? building : nullptr;
  }
  Ref<DoorPos> GetRandomDoor(HomeBuildingDE& b) override {
    trace.push_back("door of " + std::to_string(b.id));
    return door;
  }
  Ref<FishingAroundPoint> GetRandomAroundFishingPoint() override {
    trace.push_back("fishing");
    return fishing;
  }

  // A 2 x 2 building at columns 1-2, rows 1-2.
  static constexpr int32_t kCthArea[] = {5, 6, 9, 10};

  int32_t logicSize = 3;
  // Four map columns of three logic cells each, 12 in all. It does not follow logicSize, so a test
  // that changes one sets the other as well.
  int32_t logicMaxCol = kCthCols * 3;
  int32_t ltOverride = -1;
  std::deque<int32_t> draws;
  std::vector<Call> calls;
  std::vector<std::string> trace;
  std::map<int32_t, int32_t> blocked;  // map cell -> its first free logic cell, or -1
  std::set<int32_t> unexplored;
  // Id 7 is what appears in the trace as "door of 7", which shows that the building found is the
  // one whose door was asked for.
  Ref<HomeBuildingDE> building = std::make_shared<HomeBuildingDE>(HomeBuildingDE{7});
  Ref<DoorPos> door = std::make_shared<DoorPos>(DoorPos{31});
  Ref<FishingAroundPoint> fishing = std::make_shared<FishingAroundPoint>(FishingAroundPoint{17});
};

Ref<PositionStruct> CthPos(int32_t x, int32_t y) {
  auto pos = std::make_shared<PositionStruct>();
  pos->Pos_X = x;
  pos->Pos_Y = y;
  return pos;
}

Ref<CommonLang::List<Ref<PositionStruct>>> CthPoints(const std::vector<std::pair<int32_t, int32_t>>& points) {
  auto list = std::make_shared<CommonLang::List<Ref<PositionStruct>>>();
  for (const auto& [x, y] : points) list->Add(CthPos(x, y));
  return list;
}

// Num decides which chest list the row belongs to and Str is the text a draw from that list
// returns; the remaining fields keep their defaults.
Ref<IdNumStruct> CthChest(int32_t num, const char* str) {
  auto row = std::make_shared<IdNumStruct>();
  row->Num = num;
  row->Str = str;
  return row;
}

// Puts a Constant table in place for one test and restores the old one.
class CthConstantScope {
 public:
  // The old table is moved into mOld by the initialiser, before the body overwrites the static
  // pointer; the other way round the old table would be lost. Nested scopes unwind in reverse
  // order, so the outer table comes back first and the original last.
  explicit CthConstantScope(Ref<ConstantConfig> constant) : mOld(std::move(ConfigMain::constant)) {
    ConfigMain::constant = std::move(constant);
  }
  ~CthConstantScope() { ConfigMain::constant = std::move(mOld); }
  // A copy would hold the old table too and put it back a second time when it ends, possibly while
  // another scope's table is in place.
  CthConstantScope(const CthConstantScope&) = delete;
  CthConstantScope& operator=(const CthConstantScope&) = delete;

 private:
  Ref<ConstantConfig> mOld;
};

// Pos_X picks the area cell of the building and Pos_Y counts logic cells inside it, row by row.
// For {0, 4}: area cell 0 is map cell 5 with top-left 39; 4 / 3 = 1 row and 4 % 3 = 1 column, so
// 39 + 12 + 1 = 52. For -4 both quotient and remainder are -1, giving 1000 - 90 - 1 = 909. A size
// of 0 cannot be divided by, so the top-left comes back with one error.
TEST(ConfigToolsHomeTest, BuildingPositionsToLogicCells) {
  const struct {
    const char* name;
    int32_t posX, posY;
    int32_t logicSize, logicMaxCol, ltOverride;
    int32_t mapCell, lt, expected;
    int32_t errors;
  } cases[] = {
      {"first area cell, its top-left", 0, 0, 3, 12, -1, 5, 39, 39, 0},
      {"second row, second column", 0, 4, 3, 12, -1, 5, 39, 52, 0},
      {"last cell of the last area cell", 3, 8, 3, 12, -1, 10, 78, 104, 0},
      {"a wide logic grid", 1, 4, 3, 90, 1000, 6, 1000, 1091, 0},
      {"negative sub cell truncates toward zero", 1, -4, 3, 90, 1000, 6, 1000, 909, 0},
      {"no logic cells per side", 1, 4, 0, 90, 1000, 6, 1000, 1000, 1},
  };
  using Convert = int32_t (*)(IHomeGrid&, const HomeBuildingDE&, const PositionStruct&);
  // The three entry points must agree on all the cases, so they share one signature and one table.
  const Convert converters[] = {&T::BuildingConfigPositionStructToLogicGrid, &T::GetBuildingConfigWallPosLogicGrid,
                                &T::GetBuildingConfigWorkPosLogicGrid};
  const HomeBuildingDE building{1};
  for (const auto& c : cases) {
    for (const Convert convert : converters) {
      SCOPED_TRACE(c.name);
      CthHome home;
      home.logicSize = c.logicSize;
      home.logicMaxCol = c.logicMaxCol;
      home.ltOverride = c.ltOverride;
      LogCapture log;
      EXPECT_EQ(convert(home, building, *CthPos(c.posX, c.posY)), c.expected);
      // A conversion leaves its map cell and top-left logic cell in these static members, where
      // the next conversion overwrites them; they are read right after the call for that reason.
      EXPECT_EQ(T::tempIndex, c.mapCell);
      EXPECT_EQ(T::ltLogicIndex, c.lt);
      EXPECT_EQ(CthErrors(log), c.errors);
      EXPECT_TRUE(home.calls.empty());
    }
  }
}

TEST(ConfigToolsHomeTest, RandomCellOfAPointListDrawsInItsOrder) {
  // Points (col, row) of the 4-column map: (1,0) is cell 1, (2,0) cell 2,
  // (3,0) cell 3. A cell's middle logic cell is its top-left + 12 + 1.
  const auto mid = [](int32_t cell) { return cell * 3 + 13; };
  // In "three points" draw 1 takes cell 2 from {1, 2, 3}, draw 0 takes cell 1 from {1, 3}, and
  // cell 3 remains without a draw. The results are now {2, 1, 3} and the last draw, 2, picks cell
  // 3. In the skipping case cell 1 is unexplored and cell 3 has no free logic cell, so 777 is the
  // sole result and the final range is {0, 1}. With no result there is no final pick.
  const struct {
    const char* name;
    Ref<CommonLang::List<Ref<PositionStruct>>> points;
    std::set<int32_t> unexplored;
    std::map<int32_t, int32_t> blocked;
    std::vector<int32_t> draws;
    int32_t expected;
    std::vector<Call> calls;
  } cases[] = {
      {"no points", CthPoints({}), {}, {}, {}, -1, {}},
      {"no list", nullptr, {}, {}, {}, -1, {}},
      // One candidate needs no draw; the pick among one result still does.
      {"one point", CthPoints({{1, 0}}), {}, {}, {0}, mid(1), {{0, 0}, {0, 1}}},
      // The bound is one below the count: [0, 2) over three candidates.
      {"three points", CthPoints({{1, 0}, {2, 0}, {3, 0}}), {}, {}, {1, 0, 2}, mid(3),
       {{0, 2}, {0, 1}, {0, 0}, {0, 3}}},
      {"skips unexplored and fully blocked cells, takes a free cell of a blocked one",
       CthPoints({{1, 0}, {2, 0}, {3, 0}}), {1}, {{2, 777}, {3, -1}}, {0, 0, 0}, 777,
       {{0, 2}, {0, 1}, {0, 0}, {0, 1}}},
      {"nothing usable", CthPoints({{1, 0}, {2, 0}}), {1, 2}, {}, {0}, -1, {{0, 1}, {0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CthHome home;
    home.unexplored = c.unexplored;
    home.blocked = c.blocked;
    home.draws.assign(c.draws.begin(), c.draws.end());
    EXPECT_EQ(T::GetRandomLogicGridByPositionList(home, c.points), c.expected);
    EXPECT_EQ(home.calls, c.calls);
    // Together with the failure on a missing draw, this pins the number of draws exactly: one too
    // few leaves a value behind, one too many finds none.
    EXPECT_TRUE(home.draws.empty());
  }
}

TEST(ConfigToolsHomeTest, RandomCellStopsAtMaxRandomCountResults) {
  // 25 cells on rows 0 to 6, each drawn at index 0.
  std::vector<std::pair<int32_t, int32_t>> points;
  // Column i % 4 and row i / 4 turn back into index i, so the point added at position i is map
  // cell i; the last one, 24, is column 0 of row 6.
  for (int32_t i = 0; i < 25; ++i) points.emplace_back(i % CthHome::kCthCols, i / CthHome::kCthCols);
  CthHome home;
  std::vector<Call> expected;
  // Collects 20 ranges, from {0, 24} down to {0, 5}: the candidates shrink by one with each draw,
  // and the loop ends at 20 results although 5 cells are left.
  for (int32_t count = 25; count > 25 - T::MaxRandomCount; --count) {
    expected.emplace_back(0, count - 1);
    home.draws.push_back(0);
  }
  expected.emplace_back(0, T::MaxRandomCount);
  home.draws.push_back(T::MaxRandomCount - 1);  // the 20th result: cell 19

  // Drawing index 0 each time takes the cells in ascending order only if removal keeps the order
  // of the others, so this also pins how a drawn candidate is removed.
  EXPECT_EQ(T::GetRandomLogicGridByPositionList(home, CthPoints(points)), home.MapToMiddleLogic(19));
  EXPECT_EQ(home.calls, expected);
}

TEST(ConfigToolsHomeTest, BirthPointsByBirthType) {
  auto constant = std::make_shared<ConstantConfig>();
  constant->HomeVillageEntrance = CthPoints({{1, 0}});
  constant->HomeWaterfallNearby = CthPoints({{2, 0}});
  constant->HomeShipNearby = CthPoints({{3, 0}});
  const CthConstantScope scope(constant);
  // What a one-point list costs: an empty range for the only candidate, then the pick among one
  // result.
  const std::vector<Call> onePoint = {{0, 0}, {0, 1}};
  const struct {
    int32_t type;
    int32_t expected;
    std::vector<Call> calls;
    std::vector<std::string> trace;
  } cases[] = {
      {1, -1, {}, {}},               // building gate
      {2, 1 * 3 + 13, onePoint, {}},  // village entrance
      {3, 2 * 3 + 13, onePoint, {}},  // waterfall
      {4, 4242, {}, {"beach"}},       // forest
      {5, 4242, {}, {"beach"}},       // beach
      {6, -1, {}, {}},                // fishing spot
      {7, 3 * 3 + 13, onePoint, {}},  // ship
      {0, -1, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    CthHome home;
    // Loaded for all types, including those that draw nothing, so leftover draws are not checked
    // here; the recorded calls tell the two apart. The points lie on row 0, where cell c has its
    // top-left at 3 * c, which gives 16, 19 and 22 as the expected middles.
    home.draws = {0};
    HomeEventBirthStruct birth;
    birth.HomeEventBirth_Type = static_cast<HomeEventBirthTypeEnum>(c.type);
    EXPECT_EQ(T::GetAtmosphereWorkerBirthLogicGridByPoint(home, birth), c.expected);
    EXPECT_EQ(home.calls, c.calls);
    EXPECT_EQ(home.trace, c.trace);
  }
}

// Without the table the three births report one error and answer -1 before they reach the home's
// random, so a replay sees no extra draw.
TEST(ConfigToolsHomeTest, PointListBirthsWithoutTheConstantTable) {
  const CthConstantScope scope(nullptr);
  using Birth = int32_t (*)(IHomeGrid&);
  for (const Birth birth : {&T::GetVillageEnterLogicPoint, &T::GetWaterfalNearByLogicPoint,
                            &T::GetWharfNearByLogicPoint}) {
    CthHome home;
    LogCapture log;
    EXPECT_EQ(birth(home), -1);
    EXPECT_EQ(CthErrors(log), 1);
    EXPECT_TRUE(home.calls.empty());
  }
}

TEST(ConfigToolsHomeTest, BuildingDoorAndFishingPointComeFromTheHome) {
  const struct {
    BuildingSubEnum sub;
    bool found;
    std::vector<std::string> trace;
  } cases[] = {{BuildingSubEnum::BS_Gold, true, {"building 2", "door of 7"}},
               {BuildingSubEnum::BS_Farmland, false, {"building 3"}}};
  // The trace shows the order: the building is looked up first and the door is asked for only when
  // one was found. The number in the trace is the subtype's value, and the door must be the home's
  // own object, not a copy.
  for (const auto& c : cases) {
    CthHome home;
    HomeEventBirthStruct birth;
    birth.HomeEventBirth_BuildingSub = c.sub;
    EXPECT_EQ(T::GetBirthFormHomeBuildingDoor(home, birth), c.found ? home.door : nullptr);
    EXPECT_EQ(home.trace, c.trace);
  }
  CthHome home;
  EXPECT_EQ(T::GetRandomAroundFishingPoint(home), home.fishing);
  EXPECT_EQ(home.trace, std::vector<std::string>{"fishing"});
}

// Null rows are added as they are, which lets a test check that they are passed over when the
// lists are built.
Ref<ConstantConfig> CthChestConstant(std::vector<Ref<IdNumStruct>> rows) {
  auto constant = std::make_shared<ConstantConfig>();
  constant->HomeEventsMessRes = std::make_shared<CommonLang::List<Ref<IdNumStruct>>>();
  for (auto& row : rows) constant->HomeEventsMessRes->Add(std::move(row));
  return constant;
}

// The chest lists are built once per process, so this whole sequence is one
// test.
TEST(ConfigToolsHomeTest, ChestResourcesByLayerFromListsBuiltOnce) {
  {
    // A call without the table reports an error and must leave the lists unbuilt; had it marked
    // them as built, the draws further down would find them empty.
    const CthConstantScope scope(nullptr);
    CthHome home;
    LogCapture log;
    EXPECT_TRUE(T::GetChestRes(home, 1).IsNull());
    EXPECT_EQ(CthErrors(log), 1);
    EXPECT_TRUE(home.calls.empty());
  }
  const CthConstantScope scope(CthChestConstant({CthChest(1, "land_a"), CthChest(2, "sea_a"), CthChest(1, "land_b"),
                                                 nullptr, CthChest(3, "beach_a"), CthChest(4, "other")}));
  // The table gives land {land_a, land_b}, sea {sea_a} and beach {beach_a}; the null row and the
  // row with Num 4 join no list. Layers 0 and 4 draw from the land list, so draw 1 for layer 4
  // gives land_b.
  const struct {
    int32_t layer;
    int32_t draw;
    const char* expected;
    Call call;
  } cases[] = {
      {1, 1, "land_b", {0, 2}}, {0, 0, "land_a", {0, 2}},  {4, 1, "land_b", {0, 2}},
      {2, 0, "sea_a", {0, 1}},  {3, 0, "beach_a", {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layer);
    CthHome home;
    home.draws = {c.draw};
    EXPECT_EQ(T::GetChestRes(home, c.layer), c.expected);
    // The range is the whole list, [0, size), and a list of one still takes a draw, unlike the
    // candidates of a point list.
    EXPECT_EQ(home.calls, std::vector<Call>{c.call});
  }

  // Layer 2 still answers from the lists built under the first table, so replacing the constant
  // table has no effect on chests once a list was built.
  const CthConstantScope later(CthChestConstant({CthChest(2, "sea_new")}));
  CthHome home;
  home.draws = {0};
  EXPECT_EQ(T::GetChestRes(home, 2), "sea_a");
}

// Runs in a child process, where the chest lists are not built yet.
TEST(ConfigToolsHomeDeathTest, AnEmptyChestListGivesNoTextWithoutDrawing) {
  // Googletest runs suites whose names end in DeathTest ahead of the others, which is why the
  // lists are still unbuilt here. Checks made in the child do not reach the parent's report, so
  // the verdict travels as the exit code: 0 only if the text is null, one error was logged and
  // RandomRange was not called at all.
  EXPECT_EXIT(
      {
        const CthConstantScope scope(CthChestConstant({CthChest(1, "land_a")}));
        CthHome home;
        LogCapture log;
        const bool ok = T::GetChestRes(home, 2).IsNull() && CthErrors(log) == 1 && home.calls.empty();
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
