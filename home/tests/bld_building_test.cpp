/*
 * Tests buildings as data, without any view: which components a building gets, where it stands and
 * which cells it blocks, where its doors and work points are, and how production reports progress.
 * Most tests build a small home from text rows, create a building through one of the
 * HomeBuildingDE factories and then query it or its components. Positions appear in two grids: a
 * map cell index is column + row * map width, and each map cell holds 3 x 3 finer logic cells.
 * Listener tests collect the calls in a local vector and compare it afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "home/building_location_comp.h"
#include "home/building_opening_comp.h"
#include "home/home_building_comps.h"
#include "home/home_building_de.h"
#include "home/home_building_worker_comp.h"
#include "home/home_construction_comp.h"
#include "home/home_map_block_comp.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_unit.h"
#include "home/worker_unit_location_comp.h"
#include "home/tests/bld_home_fixture.h"
#include "platform/engine/engine_log.h"

namespace {

using BldTesting::BldHome;
using BldTesting::BldLand;
using Status = BuildingStatusComp::StatusEnum;

using namespace BldTesting;

// Names the components in the order they were attached, so a comparison checks order as well as
// presence. A type not listed here adds no entry.
std::vector<std::string> BldKinds(const HomeBuildingDE& building) {
  std::vector<std::string> kinds;
  for (const auto& comp : building.AllComps()) {
    const HomeBuildingComp* c = comp.get();
    if (dynamic_cast<const BuildingLocationComp*>(c)) kinds.push_back("location");
    else if (dynamic_cast<const BuildingOpeningComp*>(c)) kinds.push_back("opening");
    else if (dynamic_cast<const BuildingAvatarComp*>(c)) kinds.push_back("avatar");
    else if (dynamic_cast<const BuildingStatusComp*>(c)) kinds.push_back("status");
    else if (dynamic_cast<const BuildingCollectComp*>(c)) kinds.push_back("collect");
    else if (dynamic_cast<const BuildingConsoleComp*>(c)) kinds.push_back("console");
    else if (dynamic_cast<const HomeBuildingWorkerComp*>(c)) kinds.push_back("worker");
  }
  return kinds;
}

// The config row decides the components: of these three only the gold building has a console, and
// the smithy has no collect component either.
TEST(HomeBuildingDETest, ComponentsFollowTheBuildingsKind) {
  BldHome h(BldLand(12, 12));
  struct Case {
    int32_t upgrade;
    std::vector<std::string> kinds;
  };
  const Case cases[] = {
      {kGoldLv1, {"location", "opening", "avatar", "status", "collect", "console", "worker"}},
      {kKitchen, {"location", "opening", "avatar", "status", "collect", "worker"}},
      {kSmithy, {"location", "opening", "avatar", "status", "worker"}},
  };
  for (const Case& c : cases) {
    const auto building = HomeBuildingDE::CreateExistBuilding(h.home, 5, c.upgrade, 1, 1, false);
    EXPECT_EQ(BldKinds(*building), c.kinds) << c.upgrade;
    EXPECT_TRUE(building->IsValid());
    EXPECT_EQ(building->BuildingStatus(), BuildingStatusEnum::Exist);
    // The next case uses the same id and the same cell, so this building has to give up its marks
    // first.
    building->OnDispose();
  }
  // A temporary building carries no components but still answers from its config row.
  const auto temp = HomeBuildingDE::CreateTempBuilding(h.home, kGoldLv2);
  EXPECT_TRUE(temp->AllComps().empty());
  EXPECT_EQ(temp->BuildingBaseCid(), 1);
  EXPECT_TRUE(temp->IsValid());
  const auto placing = HomeBuildingDE::CreateNotExistBuilding(h.home, kGoldLv1, 3, 3, true);
  // No id is passed for a building that is still being placed, and it reads -1.
  EXPECT_EQ(placing->InstanceId(), -1);
  EXPECT_EQ(placing->BuildingStatus(), BuildingStatusEnum::NotExist);
  EXPECT_TRUE(placing->IsLocal());
}

// Creation still returns an object when the row is missing, so callers have to ask IsValid; the
// component accessors may be null.
TEST(HomeBuildingDETest, AMissingRowLogsAndAttachesNothing) {
  BldHome h(BldLand(8, 8));
  // Set up before the building is created, because the error is logged during creation.
  Platform::Engine::LogCapture capture;
  const auto building = HomeBuildingDE::CreateExistBuilding(h.home, 5, kNoBaseRow, 1, 1, false);
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"Error: 建筑数据无效 upgradeConfigId = 999"}));
  EXPECT_TRUE(building->AllComps().empty());
  EXPECT_FALSE(building->IsValid());
  EXPECT_FALSE(building->IsMaxLv());
  EXPECT_EQ(building->Location(), nullptr);
}

TEST(HomeBuildingDETest, LevelsAndTheirNextRow) {
  BldHome h(BldLand(12, 12));
  struct Case {
    int32_t upgrade;
    bool isMax;
    int32_t next;
    int32_t lv;
  };
  // The top level has no next row and answers -1.
  const Case cases[] = {{kGoldLv1, false, 102, 1}, {kGoldLv2, false, 103, 2}, {kGoldTop, true, -1, 3}};
  for (const Case& c : cases) {
    const auto b = HomeBuildingDE::CreateExistBuilding(h.home, 1, c.upgrade, 1, 1, false);
    EXPECT_EQ(b->IsMaxLv(), c.isMax) << c.upgrade;
    EXPECT_EQ(b->NextUpgradeConfigId(), c.next) << c.upgrade;
    EXPECT_EQ(b->Lv(), c.lv) << c.upgrade;
    EXPECT_TRUE(b->IsProduction());
    b->OnDispose();
  }
  const auto b = HomeBuildingDE::CreateExistBuilding(h.home, 1, kGoldLv1, 1, 1, false);
  std::vector<int32_t> looks;
  b->AvatarComp()->AddListener([&](int32_t id) { looks.push_back(id); });
  // Changing the look also moves the building to that row: Lv becomes 2 while the base id stays
  // the same, and the listener hears the new row's id once.
  b->SetBuildingAvatar(kGoldLv2);
  EXPECT_EQ(looks, (std::vector<int32_t>{kGoldLv2}));
  EXPECT_EQ(b->Lv(), 2);
  EXPECT_EQ(b->BuildingBaseCid(), 1);
}

TEST(HomeBuildingDETest, ASecondAddComponentReturnsTheFirst) {
  BldHome h(BldLand(8, 8));
  const auto b = HomeBuildingDE::CreateExistBuilding(h.home, 1, kSmithy, 1, 1, false);
  const size_t before = b->AllComps().size();
  // A type is attached at most once; asking again gives the existing instance and leaves the list
  // as it was.
  EXPECT_EQ(b->AddComponent<BuildingStatusComp>(), b->StatusComp());
  EXPECT_EQ(b->AllComps().size(), before);
  // Removal has to reach the StatusComp accessor as well as the list, otherwise the accessor would
  // keep pointing at a removed component.
  b->RemoveComponent<BuildingStatusComp>();
  EXPECT_EQ(b->GetComponent<BuildingStatusComp>(), nullptr);
  EXPECT_EQ(b->StatusComp(), nullptr);
  EXPECT_EQ(b->AllComps().size(), before - 1);
}

// A wall entry is a pair of cell index inside the building and sub-cell index inside that cell's 3
// x 3 logic cells.
TEST(HomeBuildingDETest, DoorsAndAreaCells) {
  // 40 cells wide: a 2 x 2 at (10, 6) has WallPos (0, 4) and (2, 0).
  BldHome h(BldLand(40, 12));
  const auto gold = HomeBuildingDE::CreateExistBuilding(h.home, 1, kGoldLv1, 10, 6, false);
  const int32_t W = HomeMapBlockComp::LogicMaxCol;
  ASSERT_EQ(W, 120);
  struct Case {
    int32_t door, mapCell, logicCell;
  };
  // Entry (0, 4) is the building's first cell, 6 * 40 + 10 = 250, and its middle logic cell: from
  // the corner at row 18, column 30, one row down and one column right, 18 * 120 + 30 + 121 =
  // 2311. Entry (2, 0) is the first cell of the second row, 7 * 40 + 10 = 290, and its corner
  // logic cell, 21 * 120 + 30 = 2550.
  const Case doors[] = {{0, 250, 18 * W + 30 + W + 1}, {1, 290, 21 * W + 30}};
  for (const Case& c : doors) {
    DoorPos door;
    door.doorConfigIndex = c.door;
    gold->RefreshDoor(door);
    EXPECT_EQ(door.mapGridIndex, c.mapCell) << c.door;
    EXPECT_EQ(door.logicGridIndex, c.logicCell) << c.door;
    EXPECT_EQ(gold->GetDoorLogicGridByWallConfigIndex(c.door), c.logicCell);
  }
  // Starts at a value no door has, so the check below proves that the call wrote the index.
  int32_t configIndex = 7;
  const int32_t cell = gold->GetRandomDoorLogicIndex(configIndex);
  ASSERT_TRUE(configIndex == 0 || configIndex == 1);
  // The draw is random, so the expected cell is looked up by the index it reported.
  EXPECT_EQ(cell, doors[configIndex].logicCell);
  const auto door = gold->GetRandomDoor();
  EXPECT_EQ(door->mapGridIndex, doors[door->doorConfigIndex].mapCell);

  // A 3 x 2 divides the area index by its 2 rows: index 4 lands a row
  // below the building.
  const auto fish = HomeBuildingDE::CreateExistBuilding(h.home, 2, kFishGround, 5, 2, false);
  // Case is reused with other meanings: door holds the area index, and logicCell is not checked.
  const Case areaCells[] = {{0, 85, 0}, {1, 86, 0}, {2, 127, 0}, {3, 125, 0}, {4, 166, 0}, {5, 167, 0}};
  for (const Case& c : areaCells) EXPECT_EQ(fish->Location()->GetMapGridByAreaIndex(c.door), c.mapCell) << c.door;

  // No wall entries: the draw keeps a zero door, the index is -1.
  const auto smithyLess = HomeBuildingDE::CreateExistBuilding(h.home, 3, kFarm, 20, 2, false);
  const auto pond = HomeBuildingDE::CreateExistBuilding(h.home, 4, 501, 30, 2, false);
  // Set back to 7, so that the -1 below must come from this call.
  configIndex = 7;
  EXPECT_EQ(pond->GetRandomDoorLogicIndex(configIndex), -1);
  EXPECT_EQ(configIndex, -1);
  EXPECT_EQ(pond->GetRandomDoor()->mapGridIndex, 0);
  EXPECT_EQ(smithyLess->GetBuildingLayerIndex(), 1);
}

// The depth is (column + row) * 10000 + 11000 of one cell of the 2 x 2. Index 0 is cell (10, 7),
// giving 181000; the index goes through the lower then the upper cell of the left column, then the
// same in the right one.
TEST(HomeBuildingDETest, FarmerDepthByCorner) {
  BldHome h(BldLand(40, 12));
  const auto gold = HomeBuildingDE::CreateExistBuilding(h.home, 1, kGoldLv1, 10, 6, false);
  const int32_t expected[] = {(10 + 7) * 10000 + 11000, (10 + 6) * 10000 + 11000, (11 + 7) * 10000 + 11000,
                              (11 + 6) * 10000 + 11000, 0};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(gold->GetFarmerInGridZOrder(i), expected[i]) << i;
  // An index outside 0 to 3 gives 0 at either end.
  EXPECT_EQ(gold->GetFarmerInGridZOrder(-1), 0);
}

// A work point is taken when a worker of the home stands on its logic cell.
TEST(HomeBuildingDETest, RandomWorkPointSkipsTakenCells) {
  BldHome h(BldLand(12, 12));
  const auto gold = HomeBuildingDE::CreateExistBuilding(h.home, 1, kGoldLv1, 2, 2, false);
  std::vector<int32_t> points;
  for (int32_t i = 0; i < 3; ++i) points.push_back(gold->GetConsolePos(i));
  EXPECT_EQ(gold->GetBuildingWorkPointLogicIndex(1), points[1]);
  // Past the last point the two lookups differ: this one answers 0, GetConsolePos answers -1.
  EXPECT_EQ(gold->GetBuildingWorkPointLogicIndex(3), 0);
  EXPECT_EQ(gold->GetConsolePos(3), -1);
  HomeWorkerComp* workers = h.home.Worker();
  for (int64_t id : {1, 2}) {
    auto unit = BaseMapUnit::Create<HomeWorkerUnit>(id, h.home);
    // Worker 1 takes point 0 and worker 2 takes point 2, so only point 1 is left to draw.
    unit->WorkerLocation()->SetLocation(points[static_cast<size_t>(id == 1 ? 0 : 2)]);
    workers->AppendHomeWorkerUnit(unit);
  }
  // Drawn several times, because a single random draw could hit the free point by chance.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(gold->GetRandomWorkPointLogicIndex(), points[1]);
  auto third = BaseMapUnit::Create<HomeWorkerUnit>(3, h.home);
  third->WorkerLocation()->SetLocation(points[1]);
  workers->AppendHomeWorkerUnit(third);
  // With all three points taken there is nothing to draw, and the answer is -1.
  EXPECT_EQ(gold->GetRandomWorkPointLogicIndex(), -1);
}

TEST(HomeBuildingDETest, EnableAndDisposeReachEveryComponent) {
  BldHome h(BldLand(8, 8));
  const auto b = HomeBuildingDE::CreateExistBuilding(h.home, 1, kSmithy, 2, 2, false);
  HomeConstructionComp* construction = HomeConstructionComp::Of(h.home);
  EXPECT_TRUE(construction->HasBuilding(2, 2));
  int statusCalls = 0;
  b->StatusComp()->AddListener([&](Status) { ++statusCalls; });
  b->SetEnable(false);
  EXPECT_FALSE(b->Enable());
  b->OnDispose();
  EXPECT_FALSE(construction->HasBuilding(2, 2));  // the location cleared its marks
  // The block map uses the plain cell index here: column 2, row 2 on an 8-wide map is 18.
  EXPECT_FALSE(h.home.HomeBlockComp()->IsMapBlockByMapGrid(2 + 2 * 8));
  // Status changes after disposal must not reach old listeners, which may refer to objects that
  // are gone.
  b->StatusComp()->ChangeStatus(Status::Working);
  EXPECT_EQ(statusCalls, 0);  // listeners dropped
  EXPECT_TRUE(b->AllComps().empty());
}

// ---- place and openings

TEST(BuildingLocationCompTest, PlacingMarksExistingBuildingsOnly) {
  BldHome h(BldLand(10, 10));
  HomeConstructionComp* construction = HomeConstructionComp::Of(h.home);
  const auto b = HomeBuildingDE::CreateExistBuilding(h.home, 1, kGoldLv1, 2, 2, false);
  int synced = 0;
  b->Location()->SyncAction = [&] { ++synced; };
  b->Location()->SetLocation(2, 2);
  EXPECT_EQ(synced, 0);  // same pivot: nothing
  b->Location()->SetLocation(3, 2);
  EXPECT_EQ(synced, 1);
  // Cell (2, 2) is outside the new footprint, columns 3 to 4 and rows 2 to 3, so a mark left there
  // would be stale.
  EXPECT_FALSE(construction->HasBuilding(2, 2));
  // The far corner of the 2 x 2 at (3, 2), which shows that the whole footprint is marked.
  EXPECT_TRUE(construction->HasBuilding(4, 3));
  EXPECT_TRUE(h.home.HomeBlockComp()->IsMapBlockByMapGrid(4, 3));
  // 3 + 2 * 10: the pivot is the cell with the lowest column and row.
  EXPECT_EQ(b->Location()->PivotGridIndex(), 23);

  const auto placing = HomeBuildingDE::CreateNotExistBuilding(h.home, kGoldLv1, 6, 6, false);
  EXPECT_FALSE(construction->HasBuilding(6, 6));
  EXPECT_FALSE(h.home.HomeBlockComp()->IsMapBlockByMapGrid(6, 6));
  placing->Location()->SetLocation(7, 6);
  EXPECT_FALSE(construction->HasBuilding(7, 6));
  // The area follows the move even though nothing is marked: (8, 7) is the far corner of the 2 x 2
  // at (7, 6).
  EXPECT_TRUE(placing->Location()->IsInArea(8, 7));
}

// A 2 x 2 building covers 6 x 6 = 36 logic cells, and map cell (5, 5) begins at logic cell (15,
// 15). Entries 0 to 5 go down column 15, and entry 6 starts again at the top of column 16.
TEST(BuildingLocationCompTest, LogicModelRunsColumnByColumn) {
  BldHome h(BldLand(10, 10));
  const auto b = HomeBuildingDE::CreateExistBuilding(h.home, 1, kGoldLv1, 5, 5, false);
  const int32_t W = HomeMapBlockComp::LogicMaxCol;
  const auto& model = b->Location()->LogicGridModel();
  ASSERT_EQ(model.size(), 36u);
  for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(model[static_cast<size_t>(k)], (15 + k) * W + 15) << k;
  EXPECT_EQ(model[6], 15 * W + 16);
  EXPECT_EQ(b->Location()->GetIndexOfInBuildingLogicGridModel(15 * W + 16), 6);
  // A cell outside the building also gives 0, the index of the first cell, so the result does not
  // tell the two apart.
  EXPECT_EQ(b->Location()->GetIndexOfInBuildingLogicGridModel(-5), 0);
}

// Farmland keeps depth 11000 wherever it stands, while other buildings take theirs from position
// and size.
TEST(BuildingLocationCompTest, FarmlandSortsAtAFixedDepth) {
  BldHome h(BldLand(10, 10));
  const auto farm = HomeBuildingDE::CreateExistBuilding(h.home, 1, kFarm, 5, 5, false);
  const auto gold = HomeBuildingDE::CreateExistBuilding(h.home, 2, kGoldLv1, 1, 1, false);
  EXPECT_EQ(farm->Location()->ZOrder(), 11000);
  farm->Location()->SetLocation(1, 6);
  EXPECT_EQ(farm->Location()->ZOrder(), 11000);
  EXPECT_EQ(gold->Location()->ZOrder(), MapBasicData::ZV(1, 1, 2, 2));
}

// A side is open when there is land next to the building. The Check calls then look along that
// side for a place where a block of the given width and height fits, and answer its upper left
// cell or -1.
TEST(BuildingOpeningCompTest, SidesAndSpotsNextToTheBuilding) {
  // Column 0 has no left neighbour; the sea under row 3 closes the bottom.
  const BldTesting::Rows rows{
      "........", "........", "........", "~~~~~~~~", "~~~~~~~~",
  };
  BldHome h(rows);
  // Covers columns 0 to 1 and rows 1 to 2, so its lower edge touches the sea row.
  const auto edge = HomeBuildingDE::CreateExistBuilding(h.home, 1, kGoldLv1, 0, 1, false);
  BuildingOpeningComp* opening = edge->Opening();
  EXPECT_FALSE(opening->OutSideLeft());
  EXPECT_TRUE(opening->OutSideTop());
  EXPECT_TRUE(opening->OutSideRight());
  EXPECT_FALSE(opening->OutSideBottom());
  EXPECT_EQ(opening->CheckLeftSide(1, 1), -1);
  // Right of a 2 x 2 at (0, 1): column 2, the first fitting row from the top.
  EXPECT_EQ(opening->CheckRightSide(1, 1), 2 + 1 * 8);
  EXPECT_EQ(opening->CheckCanConstrunction(1, 1), 0 + 0 * 8);  // top before right
  EXPECT_EQ(opening->CheckTopSide(1, 2), -1);                   // row -1 would be needed

  // Bottom and left both open and fitting: the bottom spot wins.
  BldHome open(BldLand(10, 10));
  const auto mid = HomeBuildingDE::CreateExistBuilding(open.home, 1, kGoldLv1, 4, 4, false);
  // All four sides are open around (4, 4), which OutSide reports as 15.
  EXPECT_EQ(mid->Opening()->OutSide(), 15);
  EXPECT_EQ(mid->Opening()->CheckCanConstrunction(2, 2), 4 + 6 * 10);
  // A 2 x 2 block to the left needs columns 2 and 3, so its upper left cell is (2, 4).
  EXPECT_EQ(mid->Opening()->CheckLeftSide(2, 2), 2 + 4 * 10);
  EXPECT_EQ(mid->Opening()->CheckTopSide(2, 2), 4 + 2 * 10);
  EXPECT_TRUE(mid->Opening()->CanConstrunction_LT(0, 0, 0, 5));  // an empty block always fits
  // A 2 x 2 at (3, 3) would cover (4, 4), the building's pivot.
  EXPECT_FALSE(mid->Opening()->CanConstrunction_LT(3, 3, 2, 2));  // overlaps the building
}

// ---- work components

TEST(BuildingStatusCompTest, ChangingTwiceNotifiesOnce) {
  BldHome h(BldLand(8, 8));
  const auto b = HomeBuildingDE::CreateExistBuilding(h.home, 1, kSmithy, 1, 1, false);
  std::vector<Status> heard;
  const int32_t id = b->StatusComp()->AddListener([&](Status s) { heard.push_back(s); });
  b->StatusComp()->ChangeStatus(Status::Working);
  b->StatusComp()->ChangeStatus(Status::Working);
  b->StatusComp()->RemoveListener(id);
  b->StatusComp()->ChangeStatus(Status::Idle);
  EXPECT_EQ(heard, (std::vector<Status>{Status::Working}));
}

// Gives the home a fixed clock value, while Tick passes its own time, so a test decides exactly
// which moment a building is updated for.
class BuildingCollectCompTest : public ::testing::Test {
 protected:
  static constexpr int64_t kNow = 1'000'000'000;
  BldHome h{BldLand(10, 10), kNow};

  // Puts the building to work right away, the state in which the tests then set a product and
  // tick.
  HomeBuildingDE::Ref Working(int32_t upgrade) {
    auto b = HomeBuildingDE::CreateExistBuilding(h.home, 1, upgrade, 1, 1, false);
    b->StatusComp()->ChangeStatus(Status::Working);
    return b;
  }
  static void Tick(HomeBuildingDE& b, int64_t now) { b.Update(now, 0); }
};

TEST_F(BuildingCollectCompTest, FarmlandReportsItsCycleProgress) {
  const auto farm = Working(kFarm);
  std::vector<std::pair<int32_t, int64_t>> progress;
  farm->CollectComp()->AddListener(BuildingCollectComp::OnProgressHandler(
      [&](int32_t s, int64_t p) { progress.emplace_back(s, p); }));
  // 5400 s are left at kNow, which is one and a half cycles of 3600 s. The running cycle is
  // therefore at its half, reported as 5000 of 10000 together with the full 5400 s.
  farm->CollectComp()->SetProductInfo(kNow - 1000, kNow + 5'400'000, 11, -1);
  EXPECT_EQ(farm->CollectComp()->ProductTimeS(), 3600);
  Tick(*farm, kNow);
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_EQ(progress[0], (std::pair<int32_t, int64_t>{5400, 5000}));
  // One millisecond past the finish time is enough for the tick itself to end the work.
  Tick(*farm, kNow + 5'400'001);  // over: the status goes Idle
  EXPECT_EQ(farm->StatusComp()->Status(), Status::Idle);
}

// The reward depends on the time from the last collect to the finish: from kNow - 4000 to kNow -
// 1000 are 3000 ms. An interval of 1000 fits into that and 5000 does not; an interval of 0 means
// no reward.
TEST_F(BuildingCollectCompTest, KitchenRewardNeedsAWholeInterval) {
  struct Case {
    int32_t interval;
    bool reward;
  };
  const Case cases[] = {{0, false}, {1000, true}, {5000, false}};
  for (const Case& c : cases) {
    const auto kitchen = Working(kKitchen);
    std::vector<std::pair<int32_t, bool>> heard;
    kitchen->CollectComp()->AddListener(BuildingCollectComp::OnKitchenProgressHandler(
        [&](int32_t s, bool r) { heard.emplace_back(s, r); }));
    kitchen->CollectComp()->SetRewardInfo(c.interval, false);
    kitchen->CollectComp()->SetProductInfo(kNow - 4000, kNow - 1000, 0, 0);  // ended 3 s after the last collect
    // Drops anything reported by the setters, so that the count below covers the single tick.
    heard.clear();
    Tick(*kitchen, kNow);
    ASSERT_EQ(heard.size(), 1u) << c.interval;
    // The finish time has passed, so no seconds are left in any of the cases.
    EXPECT_EQ(heard[0], (std::pair<int32_t, bool>{0, c.reward})) << c.interval;
    kitchen->OnDispose();
  }
}

// A finish time of 0 means that nothing is being produced. Listeners are told at once by
// SetProductInfo, without waiting for a tick, so displays fed by them can reset.
TEST_F(BuildingCollectCompTest, AFinishTimeOfZeroCallsBothListenersAtOnce) {
  const auto gold = Working(kGoldLv1);
  std::vector<std::string> heard;
  BuildingCollectComp* collect = gold->CollectComp();
  collect->AddListener(BuildingCollectComp::OnProgressHandler(
      [&](int32_t s, int64_t p) { heard.push_back("progress " + std::to_string(s) + " " + std::to_string(p)); }));
  collect->AddListener(BuildingCollectComp::OnKitchenProgressHandler(
      [&](int32_t s, bool r) { heard.push_back("kitchen " + std::to_string(s) + " " + std::to_string(r)); }));
  collect->SetProductInfo(kNow, kNow + 10'000, 11, -1);
  EXPECT_TRUE(heard.empty());  // still running
  collect->SetProductInfo(kNow, 0, 11, -1);
  EXPECT_EQ(heard, (std::vector<std::string>{"progress 0 0", "kitchen 0 0"}));
  collect->RemoveAllListener();
  // The same call as before, now without listeners: the count has to stay at 2.
  collect->SetProductInfo(kNow, 0, 11, -1);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(BuildingCollectCompTest, BubbleFiresOnceAfterTheLastTickOfAZeroSecond) {
  const auto gold = Working(kGoldLv1);
  std::vector<int64_t> fired;
  // Captured by reference, so the handler records the time of the tick that fired it.
  int64_t now = kNow;
  gold->CollectComp()->AddListener(BuildingCollectComp::OnIntervalRewardHandler([&] { fired.push_back(now); }));
  gold->CollectComp()->SetProductInfo(kNow, kNow + 3'600'000, 11, -1);  // ShowTime 10 s
  // Goes on well past the expected moment, so that a second firing would be caught as well.
  for (; now < kNow + 4000; now += 100) Tick(*gold, now);
  ASSERT_EQ(fired.size(), 1u);
  // With steps of 100 ms the last tick of the first second is at kNow + 900. The bubble follows
  // after 500 to 1000 ms, rounded up to the next tick, so it fires from kNow + 1400 up to but not
  // including kNow + 2000.
  EXPECT_GE(fired[0], kNow + 900 + 500);
  EXPECT_LT(fired[0], kNow + 900 + 1000 + 100);
}

// GetConsoleIndexKey turns a point index into its logic cell and GetConsoleIndexValue does the
// reverse; both answer -1 when there is no match. The logic grid is 12 wide here, so cell 40 is
// row 3, column 4.
TEST(BuildingConsoleCompTest, WorkPointsByCellAndDrawOrder) {
  // On a 4-wide map the points of base 8 at (0, 0) are logic cells 40, 12
  // and 25.
  BldHome h(BldLand(4, 4));
  const auto b = HomeBuildingDE::CreateExistBuilding(h.home, 1, kConsoleOrder, 0, 0, false);
  BuildingConsoleComp* console = b->Console();
  EXPECT_EQ(console->GetConsoleIndexKey(0), 40);
  EXPECT_EQ(console->GetConsoleIndexKey(1), 12);
  EXPECT_EQ(console->GetConsoleIndexKey(2), 25);
  EXPECT_EQ(console->GetConsoleIndexKey(3), -1);
  EXPECT_EQ(console->GetConsoleIndexValue(25), 2);
  EXPECT_EQ(console->GetConsoleIndexValue(26), -1);
  // The list holds point indexes, here for cells 12, 25 and 40. GetZOrder is a point's place in
  // that list: point 0 comes last and gets 2, point 1 comes first and gets 0.
  EXPECT_EQ(console->ConsoleOrderList(), (std::vector<int32_t>{1, 2, 0}));
  EXPECT_EQ(console->GetZOrder(0), 2);
  EXPECT_EQ(b->GetConsolePosZOrder(1), 0);
  EXPECT_EQ(console->GetZOrder(9), -1);

  // Offers the first free point in index order, not in draw order.
  EXPECT_EQ(console->DistributeConsoleIndex(), 40);
  // Points are taken by logic cell but released by point index: CancelConsoleIndex(1) frees cell
  // 12.
  for (int32_t key : {40, 12, 25}) console->SetConsoleIndex(key);
  EXPECT_EQ(console->DistributeConsoleIndex(), -1);
  console->CancelConsoleIndex(1);
  EXPECT_EQ(console->DistributeConsoleIndex(), 12);
}

}  // namespace

namespace {

TEST(BuildingLocationCompTest, BlockedCellsAroundPreferTheBuildingsOwn) {
  // Counts cells whose logic bit is set, despite the search's name; those
  // of the building come first.
  BldTesting::BldHome h(BldTesting::BldLand(10, 10));
  const auto gold = HomeBuildingDE::CreateExistBuilding(h.home, 1, BldTesting::kGoldLv1, 4, 4, false);
  HomeMapBlockComp* block = h.home.HomeBlockComp();
  // 3 + 4 * 10 is map cell (3, 4), and the search starts from its middle logic cell.
  const int32_t start = block->MapToMiddleLogic(3 + 4 * 10);  // the cell left of the building
  const auto inBuilding = [&](int32_t mapGrid) { return gold->Location()->IsInArea(mapGrid); };
  // Repeated, so that the preference for the building's own cells has to hold on every search and
  // not just once.
  for (int i = 0; i < 5; ++i) {
    const int32_t found = block->FindAroundLogicGridCanMoveLogicGrid(start, 2, inBuilding);
    ASSERT_NE(found, -1);
    EXPECT_TRUE(block->IsLogicBlockByLogicGrid(found));
    EXPECT_TRUE(gold->Location()->IsInArea(block->LogicToMap(found)));
  }
  // Open land far from any building has no set bit around.
  EXPECT_EQ(block->FindAroundLogicGridCanMoveLogicGrid(block->MapToMiddleLogic(0), 1, inBuilding), -1);
  // A door cell of a random building, then a free map cell around it.
  HomeConstructionComp::Of(h.home)->AppendBuilding(gold, nullptr);
  // gold is the one building appended, so the random pick has a single candidate; the cell found
  // must lie outside it and be unblocked.
  const int32_t around = HomeConstructionComp::Of(h.home)->GetRandomBuildingAroundCanMoveAndNoUserMapGrid(1, 2);
  ASSERT_NE(around, -1);
  EXPECT_FALSE(gold->Location()->IsInArea(around));
  EXPECT_FALSE(block->IsMapBlockByMapGrid(around));
}

}  // namespace
