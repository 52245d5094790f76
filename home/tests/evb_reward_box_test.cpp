// Reward boxes: filing and blocking, the opening timeline on the home's
// tick, placement of boxes without a cell by the kind cycle (and the drop
// when no kind yields a cell), reset, and the chest effect of a box.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "account/reward_data.h"
#include "config/config_main.h"
#include "config/config_records.h"
#include "config/constant_config.h"
#include "game_utils/fun.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_block_comp.h"
#include "home/home_map_reward_box_comp.h"
#include "home/home_reward_box.h"
#include "home/testing/home_fixtures.h"
#include "home/tests/bld_fake_home_config.h"
#include "home/tests/bld_home_fixture.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/engine_log.h"

namespace {

using HomeTesting::MakeAsciiHome;
using HomeTesting::RecordingHome;
using HomeTesting::Rows;
using BoxRef = std::shared_ptr<HomeRewardBox>;

constexpr int32_t kEvbAreaTwoBuilding = 1101;  // area kind 2, one door

class EvbRewardBoxTest : public ::testing::Test {
 protected:
  EvbRewardBoxTest() {
    FakeHomeConfig::Install();
    HomeMapBlockComp::ResetStaticsForTests();
  }
  ~EvbRewardBoxTest() override { HomeMapBlockComp::ResetStaticsForTests(); }

  // The two raw pointers belong to the home and are fetched again with each new one. Boxes made
  // earlier hold a pointer to the old home, so they must not be used after a second call.
  void Make(const Rows& rows) {
    home = MakeAsciiHome(rows);
    boxes = home->RewardBoxComp();
    grid = home->HomeBlockComp();
  }
  // Cells are numbered row by row. With a MaxCol of 6, column 2 of row 3 is 2 + 3 * 6 = 20.
  int32_t Cell(int32_t col, int32_t row) const { return col + row * home->MaxCol(); }
  // The box gets an opening time of 3000 ms and no cell yet. BoxAt adds the cell, while the random
  // placement tests pass the box as it is.
  BoxRef Box(int64_t id) { return std::make_shared<HomeRewardBox>(home.get(), id, 3000); }
  BoxRef BoxAt(int64_t id, int32_t cell) {
    BoxRef box = Box(id);
    box->SetMapGrid(cell);
    return box;
  }
  std::shared_ptr<HomeBuildingDE> Build(int64_t id, int32_t upgrade, int32_t col, int32_t row) {
    auto building = HomeBuildingDE::CreateExistBuilding(*home, id, upgrade, col, row, false);
    HomeConstructionComp::Of(*home)->AppendBuilding(building, nullptr);
    return building;
  }
  // The blocked logic cells of a map cell, 0..8 row by row.
  std::set<int32_t> BlockedInside(int32_t cell) const {
    std::set<int32_t> blocked;
    // A map cell covers 3 x 3 logic cells. Index 4 is the middle one, and 2, 5 and 8 form the
    // right column.
    for (int32_t i = 0; i < 9; ++i)
      if (grid->IsLogicBlockByLogicGrid(grid->MapToLogic(cell, i))) blocked.insert(i);
    return blocked;
  }
  // Registers with the current component, so it has to follow Make. The wrapper type tells which
  // of the three moments a listener is for, and the lists keep the ids in the order reported.
  void Listen() {
    boxes->AddListener(HomeMapRewardBoxComp::OnAppendRewardBox{[this](const BoxRef& b) { appended.push_back(b->boxId); }});
    boxes->AddListener(HomeMapRewardBoxComp::OnStartOpenRewardBox{[this](const BoxRef& b) { started.push_back(b->boxId); }});
    boxes->AddListener(
        HomeMapRewardBoxComp::OnFinishedOpenRewardBox{[this](const BoxRef& b) { finished.push_back(b->boxId); }});
  }

  std::unique_ptr<RecordingHome> home;
  HomeMapRewardBoxComp* boxes = nullptr;
  HomeMapBlockComp* grid = nullptr;
  std::vector<int64_t> appended, started, finished;
};

TEST_F(EvbRewardBoxTest, TheHomeAddsTheComponentAtSetUp) {
  Make(BldTesting::BldLand(4, 4));
  ASSERT_NE(boxes, nullptr);
  EXPECT_EQ(boxes->GetMapCompType(), MapCompType::HomeRewardBoxComp);
  EXPECT_EQ(home->GetComponent<HomeMapRewardBoxComp>(MapCompType::HomeRewardBoxComp), boxes);
  EXPECT_TRUE(boxes->NeedUpdate());
  // A second InitMap must not replace the component, or the raw pointers held by callers would
  // dangle.
  home->InitMap();  // again: the same component
  EXPECT_EQ(home->RewardBoxComp(), boxes);
}

// Two boxes may share a cell. Both are filed and found by id, but a lookup by cell answers with
// the one that came first.
TEST_F(EvbRewardBoxTest, FilingBlocksTheCellAndTheFirstBoxKeepsIt) {
  Make(BldTesting::BldLand(6, 6));
  Listen();
  const int32_t cell = Cell(2, 3);
  const BoxRef first = BoxAt(11, cell);
  EXPECT_EQ(first->mapPos.x, home->GetMapBasicData()->PosX(cell));
  EXPECT_EQ(first->mapPos.y, home->GetMapBasicData()->PosY(cell));
  EXPECT_EQ(first->mapPos.z, home->GetMapBasicData()->PosZ1_1(cell));
  EXPECT_EQ(first->PosX(), first->mapPos.x);
  boxes->AppendRewardBox(first);
  // The repeated id is dropped as a whole: no listener hears of it, and the other cell it names
  // stays free, as the checks below show.
  boxes->AppendRewardBox(BoxAt(11, Cell(4, 4)));  // known id: ignored
  const BoxRef second = BoxAt(12, cell);
  boxes->AppendRewardBox(second);

  EXPECT_EQ(appended, (std::vector<int64_t>{11, 12}));
  EXPECT_TRUE(grid->IsMapBlockByMapGrid(cell));
  EXPECT_EQ(BlockedInside(cell), (std::set<int32_t>{0, 1, 3, 4}));  // the left-top 2 x 2
  EXPECT_FALSE(grid->IsMapBlockByMapGrid(Cell(4, 4)));
  EXPECT_EQ(boxes->GetNotOpenBoxById(12), second);
  EXPECT_EQ(boxes->GetNotOpenBoxByMapGrid(cell), first);
  EXPECT_EQ(boxes->GetNotOpenBoxIdInMapGrid(cell), 11);
  // An id of 0 stands for "no box here", and the lookup that returns a box gives null for the same
  // cell.
  EXPECT_EQ(boxes->GetNotOpenBoxIdInMapGrid(Cell(4, 4)), 0);
  EXPECT_EQ(boxes->GetNotOpenBoxByMapGrid(Cell(4, 4)), nullptr);

  boxes->OpenRewardBox(99, {});  // not a box: nothing
  EXPECT_TRUE(started.empty());
}

TEST_F(EvbRewardBoxTest, ABoxOpensAtTheFirstTickPastItsOpeningTime) {
  Make(BldTesting::BldLand(6, 6));
  Listen();
  home->SetActive(true);
  const int32_t cell = Cell(1, 1);
  const BoxRef box = BoxAt(7, cell);
  int32_t openedCalls = 0;
  box->openedAction = [&] { ++openedCalls; };
  boxes->AppendRewardBox(box);

  // Opening takes its start from the home's clock, so the clock is set first: 10000 plus the box's
  // 3000 ms gives an end at 13000.
  home->InitCurrentTimeMS(10000);
  auto reward = std::make_shared<RewardData>();
  reward->ID = 5001;
  boxes->OpenRewardBox(7, {reward});
  // The empty reward list of this second call must not replace the first one, and the start must
  // not be reported again. The checks below cover both.
  boxes->OpenRewardBox(7, {});  // no longer unopened: nothing
  EXPECT_EQ(started, std::vector<int64_t>{7});
  EXPECT_EQ(box->startOpeningMS, 10000);
  EXPECT_EQ(box->finalOpeningMS, 13000);
  EXPECT_EQ(box->TotalMS(), 3000);
  ASSERT_EQ(box->allRewards.size(), 1u);
  EXPECT_EQ(box->allRewards[0]->ID, 5001);
  // Opening: no longer an unopened box, but the cell still holds it.
  EXPECT_EQ(boxes->GetNotOpenBoxByMapGrid(cell), nullptr);
  EXPECT_EQ(boxes->GetNotOpenBoxById(7), nullptr);
  EXPECT_TRUE(boxes->NotOpenBoxInMapGrid(cell));
  EXPECT_EQ(boxes->GetNotOpenBoxIdInMapGrid(cell), 7);

  // At 12999 the box is still 1 ms short. At 13000 the end is reached exactly, and that is enough
  // to finish. At 14000 the passed time stays at 3000 and no second finish is reported, because
  // the box has left the opening list.
  const struct {
    int64_t time;
    int64_t passMS;
    bool blocked;
    size_t finishedCalls;
  } ticks[] = {{10100, 100, true, 0}, {12999, 2999, true, 0}, {13000, 3000, false, 1}, {14000, 3000, false, 1}};
  for (const auto& t : ticks) {
    SCOPED_TRACE(t.time);
    home->Update(t.time);
    EXPECT_EQ(box->passMS, t.passMS);
    EXPECT_EQ(grid->IsMapBlockByMapGrid(cell), t.blocked);
    // The block is lifted on both levels, the map cell and the logic cells inside it. One of them
    // left behind would still keep the place occupied.
    EXPECT_EQ(BlockedInside(cell).empty(), !t.blocked);
    EXPECT_EQ(finished.size(), t.finishedCalls);
    EXPECT_EQ(boxes->NotOpenBoxInMapGrid(cell), t.blocked);
  }
  EXPECT_EQ(openedCalls, 1);
  EXPECT_EQ(boxes->AllOpeningBoxs().Count(), 0);
  // The action is dropped after its single run, which also lets go of what it captured.
  EXPECT_FALSE(box->openedAction);
}

// Reset treats the two states differently. The closed box is forgotten, while the opening one
// loses its hold on the cell but stays in the opening list until its time is up.
TEST_F(EvbRewardBoxTest, ResetFreesTheCellsAndAnOpeningBoxStillFinishes) {
  Make(BldTesting::BldLand(10, 6));
  Listen();
  home->SetActive(true);
  const int32_t closed = Cell(1, 1), opening = Cell(3, 3);
  boxes->AppendRewardBox(BoxAt(1, closed));
  boxes->AppendRewardBox(BoxAt(2, opening));
  home->InitCurrentTimeMS(5000);
  // Opened at 5000 with 3000 ms to run, so it ends at 8000. The ticks at 7999 and 8000 stand on
  // either side of that.
  boxes->OpenRewardBox(2, {});

  boxes->Reset();
  for (const int32_t cell : {closed, opening}) {
    EXPECT_FALSE(grid->IsMapBlockByMapGrid(cell)) << cell;
    EXPECT_TRUE(BlockedInside(cell).empty()) << cell;
    EXPECT_FALSE(boxes->NotOpenBoxInMapGrid(cell)) << cell;
  }
  EXPECT_EQ(boxes->GetNotOpenBoxById(1), nullptr);
  EXPECT_EQ(boxes->AllOpeningBoxs().Count(), 1);

  home->Update(7999);
  EXPECT_TRUE(finished.empty());
  home->Update(8000);
  EXPECT_EQ(finished, std::vector<int64_t>{2});
  EXPECT_EQ(boxes->AllOpeningBoxs().Count(), 0);

  // Boxes ending on one tick finish in the order they began opening.
  for (const int64_t id : {9, 4}) boxes->AppendRewardBox(BoxAt(id, Cell(static_cast<int32_t>(id), 5)));
  // The clock stands at 8000 from the last tick, so both boxes end at 11000. Opening 9 before 4
  // tells the order of opening apart from the order of ids.
  for (const int64_t id : {9, 4}) boxes->OpenRewardBox(id, {});
  home->Update(11000);
  EXPECT_EQ(finished, (std::vector<int64_t>{2, 9, 4}));

  boxes->ClearAllListeners();
  // Filed after the listeners are gone, so id 3 must be missing from the list checked next.
  boxes->AppendRewardBox(BoxAt(3, closed));
  EXPECT_EQ(appended, (std::vector<int64_t>{1, 2, 9, 4}));
}

// Building A (area kind 1) on the left, building B (area kind 2) on the
// right, a fishing point with three shore cells in the middle: a box's cell
// tells which kind placed it.
const Rows kEvbKindRows = {
    "..............................", "..............................", "..............................",
    "..............................", "..............................", "..............................",
    "..............................", "..............................", ".............sss..............",
    "..............F...............",
};

// Boxes are appended without a cell, and the cell chosen for each tells which kind of placement
// was used. The map keeps the zones far apart so that the answer is clear.
TEST_F(EvbRewardBoxTest, BoxesWithoutACellCycleThroughThePlacementKinds) {
  Make(kEvbKindRows);
  Build(1, BldTesting::kSmithy, 2, 2);
  // Column 27 lies well inside the right zone, which starts at column 20, as the smithy at column
  // 2 lies inside the left one, which ends before column 10.
  Build(2, kEvbAreaTwoBuilding, 27, 2);
  const std::set<int32_t> shores = {Cell(13, 8), Cell(14, 8), Cell(15, 8)};
  const auto kindOf = [&](int32_t cell) {
    // The shore test comes first, because columns 13 to 15 would otherwise count as the empty
    // middle. A result of 0 means a cell outside all three zones and fails the comparison.
    if (shores.count(cell) != 0) return 3;
    const int32_t col = cell % home->MaxCol();
    return col < 10 ? 1 : col >= 20 ? 2 : 0;
  };
  std::vector<int32_t> kinds;
  for (int64_t id = 1; id <= 4; ++id) {
    const BoxRef box = Box(id);
    boxes->AppendRandomPosRewardBox(box);
    ASSERT_EQ(boxes->GetNotOpenBoxById(id), box) << id;
    // A box placed at random blocks its cell like one filed with a cell, so the next box can't be
    // given the same place.
    EXPECT_TRUE(grid->IsMapBlockByMapGrid(box->mapGridPos)) << id;
    EXPECT_EQ(box->mapPos.x, home->GetMapBasicData()->PosX(box->mapGridPos)) << id;
    kinds.push_back(kindOf(box->mapGridPos));
  }
  // The kinds follow in the order 1, 2, 3 and then 1 again. All four boxes found a cell at the
  // first try, so the index moved by one for each and stands at 4.
  EXPECT_EQ(kinds, (std::vector<int32_t>{1, 2, 3, 1}));
  EXPECT_EQ(boxes->OfflineConfigIndex(), 4);
}

TEST_F(EvbRewardBoxTest, ABoxNoKindCanPlaceIsDroppedAfterOneCycle) {
  // Plain land; or a kind-1 building walled in, with its shore-less fishing
  // point: no kind yields a cell.
  const struct {
    const char* name;
    Rows rows;
    bool walledBuilding;
  } cases[] = {
      {"bare land", BldTesting::BldLand(8, 8), false},
      {"walled building", {"~~~~~~~~~~~~~", "~~~~~~~~~~~~~", "~~~~~~~~~~~~~", "~~~~~~~~~~~~~", "~~~~~~~~~~~~~",
                           "~~~~~~~~~~~~~", "~~~~~~.~~~~~~", "~~~~~~~~~~~~~", "~~~~~~~~~~~~~", "~~~~~~~~~~~~~",
                           "~~~~~~~~~~~~~", "~~~~~~~~~~~~~", "F~~~~~~~~~~~~"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.rows);
    // The building takes the single '.' cell, column 6 of row 6, in the middle of a 13 x 13 map,
    // so it has no free land around it.
    if (c.walledBuilding) Build(1, BldTesting::kSmithy, 6, 6);
    const BoxRef box = Box(40);
    // Capturing starts just before the append and anew for each case, so the line found below
    // belongs to this box.
    Platform::Engine::LogCapture capture;
    boxes->AppendRandomPosRewardBox(box);
    EXPECT_EQ(boxes->GetNotOpenBoxById(40), nullptr);
    EXPECT_EQ(boxes->AllRewardBoxs().Count(), 0);
    // The index moves on for failed attempts too. Eight steps from 0 bring it back to 0, so the
    // next box would start with the same kind.
    EXPECT_EQ(boxes->OfflineConfigIndex(), 0);  // eight attempts: one full cycle
    bool logged = false;
    for (const auto& line : capture.Lines())
      logged = logged || line.find("no free cell for reward box  40  after  8  tries, the box is dropped") !=
                             std::string::npos;
    EXPECT_TRUE(logged);
  }
}

TEST_F(EvbRewardBoxTest, TheEffectKeyIsTheChestOfTheCellsAreaKept) {
  // Land cells have area value 1, beach cells 3. The chest lists are built
  // once per process from the first Constant table that GetChestRes reads.
  auto constant = std::make_shared<ConstantConfig>();
  // The table gets one chest for each area value, so whichever entry is drawn, the expected key is
  // certain.
  constant->HomeEventsMessRes = std::make_shared<CommonLang::List<CommonLang::Ref<IdNumStruct>>>();
  for (const auto& [num, str] : std::vector<std::pair<int32_t, const char*>>{{1, "Chest_Land"}, {3, "Chest_Beach"}}) {
    auto row = std::make_shared<IdNumStruct>();
    row->Num = num;
    row->Str = str;
    constant->HomeEventsMessRes->Add(row);
  }
  ConfigMain::constant = constant;
  // One row of four cells: column 1 is land and column 3 is beach, the two columns used by the
  // cases.
  Make({"..bb"});
  const struct {
    int32_t col;
    const char* key;
  } cases[] = {{1, "Chest_Land"}, {3, "Chest_Beach"}};
  for (const auto& c : cases) {
    const BoxRef box = BoxAt(c.col, Cell(c.col, 0));
    EXPECT_EQ(box->GetEffectKey(), c.key) << c.col;
    // Taken after the first call. A further random draw would change the seed, so an equal seed
    // after the second call shows that the key was stored in the box.
    const int32_t seed = home->GetRandomSeed();
    EXPECT_EQ(box->GetEffectKey(), c.key) << c.col;  // kept: no second draw
    EXPECT_EQ(home->GetRandomSeed(), seed);
  }
  // ConfigMain::constant is shared by the whole process, so the fake config is put back for the
  // tests that follow.
  FakeHomeConfig::Install();
}

}  // namespace
