/*
 * Tests the registry that files a home's buildings, the smaller unit component that does a similar
 * job, and the worker counts a data store reads through a live home. Buildings are first created
 * on a small map, which already occupies their cells, and are then filed by area, or by cell while
 * they await confirmation. The checks go through lookups, the order of stored lists, recorded
 * events and the components left on a building after disposal. Filing order matters throughout,
 * since it settles ties, the order of lists and which building a random index picks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_utils/fun.h"
#include "home/building_location_comp.h"
#include "home/home_building_comps.h"
#include "home/home_building_de.h"
#include "home/home_building_info.h"
#include "home/home_construction_comp.h"
#include "base/lang/exceptions.h"
#include "home/home_map_block_comp.h"
#include "home/home_map_building_unit_comp.h"
#include "home/home_map_event.h"
#include "home/home_map_host.h"
#include "home/player_home_data.h"
#include "home/tests/bld_home_fixture.h"
#include "platform/engine/engine_log.h"

namespace {

using BldTesting::BldHome;
using BldTesting::BldLand;
using Status = BuildingStatusComp::StatusEnum;
using Ref = HomeBuildingDE::Ref;

using namespace BldTesting;
constexpr int32_t kGold = kGoldLv1;

class HomeConstructionCompTest : public ::testing::Test {
 protected:
  // The map is 10 columns by 8 rows, so a cell's grid index is col + row * 10. Rows 0 to 4 are
  // free land, row 5 is beach, row 6 is sea, and row 7 is land apart from the two special cells at
  // columns 4 and 5.
  BldHome h{BldTesting::Rows{
      "..........", "..........", "..........", "..........", "..........",
      ",,,,,,,,,,", "~~~~~~~~~~", "....x#....",
  }};
  // Must stay declared after h: members are initialised in declaration order, and this reference
  // is taken from h.home.
  HomeConstructionComp& reg = *HomeConstructionComp::Of(h.home);

  // Creates the building on the map without filing it. A test must still append it before lookups
  // by id can find it.
  Ref Exist(int64_t id, int32_t upgrade, int32_t col, int32_t row) {
    return HomeBuildingDE::CreateExistBuilding(h.home, id, upgrade, col, row, false);
  }
  // Keeps the stored order, so comparing the result with a vector checks filing order as well as
  // membership.
  std::vector<int64_t> Ids(const HomeConstructionComp::BuildingList& list) {
    std::vector<int64_t> ids;
    for (const auto& b : list) ids.push_back(b->InstanceId());
    return ids;
  }
};

TEST_F(HomeConstructionCompTest, TheHomeHoldsOneRegistry) {
  EXPECT_EQ(h.home.Constrcution(), &reg);
  EXPECT_EQ(HomeConstructionComp::Of(h.home), &reg);
  EXPECT_EQ(reg.GetMapCompType(), MapCompType::HomeConstructionComp);
}

// Five filing calls give four events: AppendAreaBuilding files the fish ground silently, while
// AppendBuilding announces even a repeat or a skin it does not file. Areas appear in the order
// they were first used, here 1 and then 3.
TEST_F(HomeConstructionCompTest, FilingByTypeAndArea) {
  const Ref gold = Exist(1, kGold, 0, 0);
  const Ref decor = Exist(2, kDecor, 3, 0);
  const Ref skin = Exist(3, kSkin, 5, 0);
  const Ref fish = Exist(4, kFishGround, 0, 4);
  int finished = 0;
  reg.AppendBuilding(gold, [&] { ++finished; });
  reg.AppendBuilding(gold, nullptr);  // filed once, announced twice
  reg.AppendBuilding(decor, nullptr);
  reg.AppendBuilding(skin, nullptr);  // never filed, still announced
  reg.AppendAreaBuilding(fish);
  EXPECT_TRUE(gold->Enable());
  EXPECT_FALSE(skin->Enable());
  ASSERT_EQ(reg.AreaBuildingDic().size(), 2u);
  EXPECT_EQ(reg.AreaBuildingDic()[0].first, 1);
  EXPECT_EQ(Ids(reg.AreaBuildingDic()[0].second), (std::vector<int64_t>{1}));
  EXPECT_EQ(reg.AreaBuildingDic()[1].first, 3);
  EXPECT_EQ(Ids(reg.DecorateBuildingDic()[0].second), (std::vector<int64_t>{2}));
  const auto appends = h.EventsOf<HomeMapEvent::AppendBuildingEvent>();
  ASSERT_EQ(appends.size(), 4u);
  EXPECT_EQ(appends[0]->BuildingDE, gold);
  // Runs the callback handed to the first append. It has to travel inside the event, because
  // filing alone leaves the counter at 0.
  appends[0]->FinishCallback();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(appends[3]->BuildingDE, skin);
  // The combined list puts the area's buildings before its decorations, although the two are kept
  // in separate dictionaries. An area without entries gives an empty list.
  EXPECT_EQ(Ids(reg.GetConstructionAreaBuildingList(1)), (std::vector<int64_t>{1, 2}));
  EXPECT_TRUE(reg.GetConstructionAreaBuildingList(2).empty());
}

TEST_F(HomeConstructionCompTest, LookupsByIdCellAndKindChangeNothing) {
  const Ref gold = Exist(1, kGold, 0, 0);
  const Ref gold2 = Exist(5, kGold, 6, 0);
  const Ref decor = Exist(2, kDecor, 3, 0);
  const Ref kitchen = Exist(3, kKitchen, 0, 2);
  for (const Ref& b : {gold, decor, kitchen, gold2}) reg.AppendBuilding(b, nullptr);
  // Holds counts for present and absent kinds. Taking it again at the end shows that the lookups
  // in between, including those that miss, left the counts as they were.
  const auto snapshot = [&] {
    return std::vector<int32_t>{reg.GetSameUpgradeIDBuildingsCount(kGold), reg.GetSameUpgradeIDBuildingsCount(kDecor),
                                reg.GetBuildingSubCount(1), reg.GetBuildingSubCount(7), reg.GetBuildingSubCount(9)};
  };
  const auto before = snapshot();
  EXPECT_EQ(before, (std::vector<int32_t>{2, 1, 2, 1, 0}));

  // The int64_t braces select the lookup by uid. Two plain integers select the lookup by column
  // and row.
  EXPECT_EQ(reg.Get(int64_t{1}), gold);
  EXPECT_EQ(reg.GetAreaBuilding(2), decor);
  EXPECT_EQ(reg.Get(int64_t{42}), nullptr);
  EXPECT_EQ(reg.Get(1, 1), gold);
  EXPECT_EQ(reg.Get(3, 0), decor);
  // Index 31 is cell (1, 3). The kitchen's pivot is (0, 2), so any covered cell finds the
  // building, not just its pivot.
  EXPECT_EQ(reg.GetByGridIndex(1 + 3 * 10), kitchen);
  EXPECT_EQ(reg.Get(-1, 0), nullptr);
  // The column has to be checked before an index is formed: 10 + 0 * 10 is 10, which is cell (0,
  // 1) and belongs to the gold mine.
  EXPECT_EQ(reg.Get(10, 0), nullptr);
  EXPECT_TRUE(reg.HasBuilding(1 + 1 * 10));
  EXPECT_FALSE(reg.HasBuilding(9 + 4 * 10));
  EXPECT_EQ(reg.GetBuildingByGridIndex(6), gold2);
  ElementArea probe(h.home.GetMapBasicData());
  // Two cells wide and one high, so it covers (2, 0) and (3, 0). The gold mine ends at column 1
  // and the decoration starts at column 3.
  probe.SetAreaByPivot(2, 0, 2, 1);  // touches the decoration only
  EXPECT_EQ(reg.Get(probe), decor);
  EXPECT_EQ(Ids(*reg.GetBySub(2)), (std::vector<int64_t>{1, 5}));
  EXPECT_EQ(Ids(*reg.GetBySub(30)), (std::vector<int64_t>{2}));  // decorations when no building has it
  // A kind with no entries gives a null pointer, not an empty list, so callers must test the
  // result before dereferencing it.
  EXPECT_EQ(reg.GetBySub(19), nullptr);
  EXPECT_TRUE(reg.HasBuildingBySubTypeValue(4));
  EXPECT_FALSE(reg.HasBuildingBySubTypeValue(30));
  EXPECT_EQ(reg.FindMaxLvByBuildingSub(2), gold);  // a tie keeps the first
  // Follows filing order, which was 1, 2, 3, 5, with the decoration left out.
  EXPECT_EQ(Ids(*reg.GetAllCollectBuilding()), (std::vector<int64_t>{1, 3, 5}));
  std::vector<int64_t> walked;
  reg.ForEach(std::function<bool(const Ref&)>([&](const Ref& b) {
    walked.push_back(b->InstanceId());
    return true;  // skips the rest of the area
  }));
  EXPECT_EQ(walked, (std::vector<int64_t>{1}));
  EXPECT_EQ(snapshot(), before);
}

// SetCurrent(0) centres on the first cattery filed; buildings of other
// kinds do not count.
TEST_F(HomeConstructionCompTest, CurrentCellZeroCentresOnTheFirstCattery) {
  constexpr int32_t kCattery = 1001;
  const Ref gold = Exist(1, kGold, 0, 0);
  const Ref cattery = Exist(2, kCattery, 6, 1);
  const Ref cattery2 = Exist(3, kCattery, 3, 3);
  // The gold mine goes in first, at (0, 0). Picking the first building of any kind would therefore
  // centre on the wrong cell.
  for (const Ref& b : {gold, cattery, cattery2}) reg.AppendBuilding(b, nullptr);
  h.home.SetCurrent(0);
  EXPECT_EQ(h.home.BasicCurrentCol(), 6);
  EXPECT_EQ(h.home.BasicCurrentRow(), 1);
}

TEST_F(HomeConstructionCompTest, OccupiedCellsAndRefusal) {
  std::vector<std::pair<std::vector<int32_t>, bool>> changed;
  // Set before the building is created, because creation itself reports the occupied cells and
  // nothing is filed in this test.
  h.home.onAreaChanged = [&](const std::vector<int32_t>& grids, bool occupy) { changed.emplace_back(grids, occupy); };
  const Ref gold = Exist(1, kGold, 2, 1);
  EXPECT_EQ(changed.size(), 1u);
  // Pivot (2, 1) with a 2 by 2 footprint gives 12 and 13 in row 1, then 22 and 23 in row 2.
  EXPECT_EQ(changed[0], (std::pair<std::vector<int32_t>, bool>{{12, 13, 22, 23}, true}));

  struct Case {
    int32_t areaType, col, row;
    bool refused;
  };
  // Area type -1 skips the terrain question but not occupancy or the map's bounds. That is why sea
  // at (0, 6) passes with -1 and is refused for type 1.
  const Case cases[] = {
      {1, 0, 0, false},   // free land
      {1, 2, 1, true},    // the building
      {-1, 3, 2, true},   // the building, whatever the area
      {1, 0, 5, true},    // beach for land
      {3, 0, 5, false},   // beach for beach
      {1, 0, 6, true},    // sea
      {-1, 0, 6, false},  // sea, layers not asked
      {1, 4, 7, true},    // land outside the building layer
      {1, 5, 7, true},    // blocked
      {-1, -1, 0, true},  // outside the map
      {-1, 10, 0, true},
      {-1, 0, 8, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(reg.RefuseConstruction(c.areaType, c.col, c.row), c.refused) << c.col << "," << c.row << " " << c.areaType;
  // Cells outside the map count as occupied here, whereas Get returns null for them. A true result
  // therefore does not promise that a building can be fetched.
  EXPECT_TRUE(reg.HasBuilding(-1, 0));
  EXPECT_TRUE(reg.HasBuilding(10, 0));
  EXPECT_TRUE(reg.HasBuilding(0, 8));
  EXPECT_TRUE(reg.GetBuildingArea(-1));
  EXPECT_TRUE(reg.GetBuildingArea(12));

  ElementArea area(h.home.GetMapBasicData());
  // Covers columns 0 to 1 and rows 0 to 1, just left of the building. Moving the pivot to column 1
  // adds cell (2, 1), and that one taken cell is enough to refuse the whole area.
  area.SetAreaByPivot(0, 0, 2, 2);
  EXPECT_FALSE(reg.RefuseConstruction(1, area));
  area.SetAreaByPivot(1, 0, 2, 2);
  EXPECT_TRUE(reg.RefuseConstruction(1, area));

  // The script's check replaces every other one.
  std::vector<std::pair<int32_t, int32_t>> asked;
  // The handler's return value is the refusal itself: true refuses, false allows. With col == 0
  // the occupied cell (2, 1) is allowed and (0, 6) is refused.
  reg.RegistBuildingDragConstructionCheckGridHandler([&](int32_t col, int32_t row) {
    asked.emplace_back(col, row);
    return col == 0;
  });
  EXPECT_FALSE(reg.RefuseConstruction(1, 2, 1));
  EXPECT_FALSE(reg.RefuseConstruction(1, -3, 0));  // outside, but the hook lets it
  EXPECT_TRUE(reg.RefuseConstruction(1, 0, 6));
  EXPECT_EQ(asked.size(), 3u);
  reg.ClearBuildingDragConstructionCheckGridHandler();
  // Clearing the handler brings the built-in checks back, so the occupied cell is refused again.
  EXPECT_TRUE(reg.RefuseConstruction(1, 2, 1));
}

TEST_F(HomeConstructionCompTest, RemovalByUidAndByCell) {
  const Ref gold = Exist(1, kGold, 0, 0);
  const Ref farm = Exist(2, kFarm, 4, 0);
  reg.AppendBuilding(gold, nullptr);
  reg.AppendBuilding(farm, nullptr);
  // A null building means removal: the entry goes, the building is disposed and its cells become
  // free.
  reg.SetBuilding(int64_t{1}, nullptr);
  EXPECT_EQ(reg.Get(int64_t{1}), nullptr);
  EXPECT_TRUE(gold->AllComps().empty());  // disposed
  EXPECT_FALSE(reg.HasBuilding(0, 0));
  reg.SetBuilding(int64_t{77}, nullptr);  // unknown: nothing

  Platform::Engine::LogCapture capture;
  const int32_t noticeLv = Fun::NoticeLv.load();
  // The notice level is shared global state, so it is saved, lowered just for the call expected to
  // log, and put back at once.
  Fun::NoticeLv = 0;
  // Setting by cell accepts only null. A real building is turned down with a log message, and the
  // farm already filed there stays.
  reg.SetBuilding(4, 0, farm);
  Fun::NoticeLv = noticeLv;
  bool logged = false;
  for (const auto& line : capture.Lines()) logged = logged || line.find("只支持删除建筑") != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_EQ(reg.Get(int64_t{2}), farm);
  // The farm's pivot is (4, 0), so removal by cell works from any cell it covers.
  reg.SetBuilding(5, 1, nullptr);
  EXPECT_EQ(reg.Get(int64_t{2}), nullptr);
  reg.SetBuilding(9, 9, nullptr);  // nothing there

  const auto removes = h.EventsOf<HomeMapEvent::RemoveBuildingEvent>();
  // Just the two real removals are announced. The unknown uid and the empty cell raise no event.
  ASSERT_EQ(removes.size(), 2u);
  EXPECT_EQ(removes[0]->BuildingId, 1);
  EXPECT_TRUE(removes[0]->ShowEffect);
  EXPECT_EQ(removes[1]->BuildingId, 2);
}

TEST_F(HomeConstructionCompTest, UidSetFilesUpdatesInPlaceOrKeeps) {
  const Ref gold = Exist(1, kGold, 0, 0);
  // Starts from Working so that the change to Idle made by filing can be seen.
  gold->StatusComp()->ChangeStatus(Status::Working);
  reg.SetBuilding(int64_t{1}, gold);  // not filed: filed, Idle, announced
  EXPECT_EQ(reg.Get(int64_t{1}), gold);
  EXPECT_EQ(gold->StatusComp()->Status(), Status::Idle);
  reg.SetBuilding(int64_t{1}, gold);  // the same object: nothing
  // This object only carries the new level and position. The registry copies them onto the filed
  // building, so references to gold held elsewhere stay valid, and no second append event is
  // raised.
  const Ref moved = HomeBuildingDE::CreateNotExistBuilding(h.home, 102, 6, 2, false);
  reg.SetBuilding(int64_t{1}, moved);  // another object: the filed one takes its level and place
  EXPECT_EQ(reg.Get(int64_t{1}), gold);
  EXPECT_EQ(gold->BuildingUpgradeCid(), 102);
  EXPECT_EQ(gold->Location()->PivotCol(), 6);
  EXPECT_EQ(h.EventsOf<HomeMapEvent::AppendBuildingEvent>().size(), 1u);
}

TEST_F(HomeConstructionCompTest, TemporaryBuildingsLiveUntilConfirmed) {
  // Temporary ids start at -100000 and go up by one per call. Being negative, they stay apart from
  // the positive uids used for confirmed buildings.
  EXPECT_EQ(reg.GetTempConstructionID(), -100000);
  const int64_t tempId = reg.GetTempConstructionID();
  EXPECT_EQ(tempId, -99999);
  const Ref smithy = HomeBuildingDE::CreateNotExistBuilding(h.home, kSmithy, 3, 3, true);
  smithy->SetInstanceId(tempId);
  const Ref other = HomeBuildingDE::CreateNotExistBuilding(h.home, kFarm, 3, 3, true);
  other->SetInstanceId(reg.GetTempConstructionID());
  // The key 33 is the grid index of pivot (3, 3). Confirmation later looks the building up by this
  // key, not by its temporary id.
  reg.AppendTempBuilding(33, smithy);
  reg.AppendTempBuilding(33, other);  // the cell is taken: ignored
  EXPECT_EQ(reg.Get(tempId), smithy);
  EXPECT_EQ(reg.Get(other->InstanceId()), nullptr);
  EXPECT_EQ(reg.GetAreaBuilding(tempId), smithy);  // also filed in its area
  EXPECT_EQ(reg.Get(3, 3), smithy);
  std::vector<int64_t> all;
  reg.ForEachAllBuildings([&](const Ref& b) { all.push_back(b->InstanceId()); });
  // The id comes twice because a temporary building is held both by cell and in its area, and this
  // walk visits both without removing duplicates.
  EXPECT_EQ(all, (std::vector<int64_t>{tempId, tempId}));

  HomeBuildingInfo info;
  info.Uid = 555;
  info.MapGridIndex = 34;  // no temporary there: nothing
  reg.ChangeTempBuilding(info);
  EXPECT_EQ(reg.Get(tempId), smithy);
  // Clearing on both sides of Deliver drops events from the earlier appends, so the later count of
  // two covers the confirmation alone.
  h.events.clear();
  h.Deliver();
  h.events.clear();
  info.MapGridIndex = 33;
  reg.ChangeTempBuilding(info);
  EXPECT_EQ(reg.Get(int64_t{555}), smithy);  // the same object under the server's uid
  EXPECT_EQ(reg.Get(tempId), nullptr);
  EXPECT_EQ(smithy->StatusComp()->Status(), Status::Working);
  EXPECT_FALSE(smithy->IsLocal());
  h.Deliver();
  // The append event comes first and the valid event second. The second carries both ids, which
  // lets a listener replace the temporary id with 555.
  ASSERT_EQ(h.events.size(), 2u);
  const auto append = std::dynamic_pointer_cast<HomeMapEvent::AppendBuildingEvent>(h.events[0]);
  const auto valid = std::dynamic_pointer_cast<HomeMapEvent::BuildingValidEvent>(h.events[1]);
  ASSERT_NE(append, nullptr);
  ASSERT_NE(valid, nullptr);
  EXPECT_EQ(append->BuildingDE, smithy);
  EXPECT_EQ(valid->tempInstanceId, tempId);
  EXPECT_EQ(valid->validInstanceId, 555);

  const Ref cancelled = HomeBuildingDE::CreateNotExistBuilding(h.home, kFarm, 6, 3, true);
  cancelled->SetInstanceId(reg.GetTempConstructionID());
  reg.AppendTempBuilding(36, cancelled);
  // Cancelling takes the building out of both places that hold it and disposes it.
  reg.RemoveTempBuilding(cancelled->InstanceId());
  EXPECT_EQ(reg.Get(cancelled->InstanceId()), nullptr);
  EXPECT_EQ(reg.GetAreaBuilding(cancelled->InstanceId()), nullptr);
  EXPECT_TRUE(cancelled->AllComps().empty());

  const Ref kept = HomeBuildingDE::CreateNotExistBuilding(h.home, kFarm, 6, 0, true);
  kept->SetInstanceId(reg.GetTempConstructionID());
  reg.AppendTempBuilding(6, kept);
  // Unlike RemoveTempBuilding, this empties only the dictionary keyed by cell. The building keeps
  // its area entry and its components.
  reg.ClearTempConstruction();
  EXPECT_TRUE(reg.TempBuildingDic().empty());
  EXPECT_EQ(reg.GetAreaBuilding(kept->InstanceId()), kept);  // still filed, not disposed
  EXPECT_FALSE(kept->AllComps().empty());
}

TEST_F(HomeConstructionCompTest, RandomPicksDrawFromTheHomesRandom) {
  // A second home whose random sequence matches the first. Repeating the expected draws on it
  // predicts the registry's picks; its different terrain plays no part.
  BldHome twin{BldTesting::Rows(8, std::string(10, '.'))};
  EXPECT_EQ(reg.RandomBuilding(-1), nullptr);
  EXPECT_EQ(reg.GetRandomBuildingBySubType(2), nullptr);
  // Starts at a nonzero value so that the reset to 0 on failure is visible.
  int32_t configIndex = 5;
  EXPECT_EQ(reg.GetRandomBuildingDoorLogicIndexByBuildingSub(2, configIndex), -1);
  EXPECT_EQ(configIndex, 0);
  EXPECT_EQ(reg.GetRandomBuildingAroundCanMoveAndNoUserMapGrid(-1, 2), -1);
  // Picks from an empty registry must not consume a draw, or the two homes would already be out of
  // step.
  EXPECT_EQ(h.home.GetRandomStep(), twin.home.GetRandomStep());  // nothing drawn so far

  std::vector<Ref> golds;
  for (int32_t i = 0; i < 4; ++i) {
    // The mines are two cells wide, so pivots at columns 0, 2, 4 and 6 keep them from overlapping.
    golds.push_back(Exist(10 + i, kGold, 2 * i, 0));
    reg.AppendBuilding(golds.back(), nullptr);
  }
  const Ref fish = Exist(20, kFishGround, 0, 4);
  reg.AppendBuilding(fish, nullptr);
  const std::vector<Ref> all{golds[0], golds[1], golds[2], golds[3], fish};
  for (int round = 0; round < 6; ++round) {
    // One draw over [0, 5) indexes the buildings of all areas in filing order. The upper bound is
    // exclusive, since 5 would run past the end.
    EXPECT_EQ(reg.RandomBuilding(-1), all[static_cast<size_t>(twin.home.RandomRange(0, 5))]) << round;
    EXPECT_EQ(reg.RandomBuilding(1), golds[static_cast<size_t>(twin.home.RandomRange(0, 4))]) << round;
    EXPECT_EQ(reg.RandomBuilding(3), fish);
    // Choosing from a single building still costs one draw. Without this matching call, the twin
    // would lag behind from here on.
    twin.home.RandomRange(0, 1);
    EXPECT_EQ(reg.GetRandomBuildingBySubType(2), golds[static_cast<size_t>(twin.home.RandomRange(0, 4))]) << round;
  }
  // With no decorations filed this must draw nothing, because the twin is not advanced for it.
  EXPECT_EQ(reg.RandomDecorate(-1), nullptr);
  // A door of a random gold mine: the building's draw, then the door's.
  const int32_t pick = twin.home.RandomRange(0, 4);
  const int32_t door = twin.home.RandomRange(0, 2);
  EXPECT_EQ(reg.GetRandomBuildingDoorLogicIndexByBuildingSub(2, configIndex),
            golds[static_cast<size_t>(pick)]->GetDoorLogicGridByWallConfigIndex(door));
  EXPECT_EQ(configIndex, door);
}

// Reset disposes temporary buildings too, which ClearTempConstruction does not. One id was taken
// before it, so the next is -99999 and does not start over at -100000, which keeps old ids from
// being handed out again.
TEST_F(HomeConstructionCompTest, ResetDisposesEverythingButKeepsTheCounter) {
  const Ref gold = Exist(1, kGold, 0, 0);
  reg.AppendBuilding(gold, nullptr);
  const Ref temp = HomeBuildingDE::CreateNotExistBuilding(h.home, kFarm, 6, 0, true);
  temp->SetInstanceId(reg.GetTempConstructionID());
  reg.AppendTempBuilding(6, temp);
  reg.Reset();
  EXPECT_TRUE(reg.AreaBuildingDic().empty());
  EXPECT_TRUE(reg.TempBuildingDic().empty());
  EXPECT_TRUE(gold->AllComps().empty());
  EXPECT_TRUE(temp->AllComps().empty());
  EXPECT_EQ(reg.GetTempConstructionID(), -99999);
}

TEST_F(HomeConstructionCompTest, TicksReachBuildingsOnly) {
  const Ref gold = Exist(1, kGold, 0, 0);
  const Ref decor = Exist(2, kDecor, 3, 0);
  reg.AppendBuilding(gold, nullptr);
  reg.AppendBuilding(decor, nullptr);
  gold->StatusComp()->ChangeStatus(Status::Working);
  gold->CollectComp()->SetProductInfo(0, 5000, 12, -1);
  // 5000 less 2000 leaves 3000 milliseconds, read back as 3 seconds.
  reg.Update(2000, 1);
  EXPECT_EQ(gold->CollectComp()->RemainingTimeS(), 3);
}

// A controller that hands the store the live home.
class BldHost : public IHomeMapHost {
 public:
  explicit BldHost(PlayerHome* home) : mHome(home) {}
  PlayerHome* Home() const override { return mHome; }

 private:
  // Not owned. The home belongs to the fixture and outlives the host, which is local to a test
  // body.
  PlayerHome* mHome;
};

// A count needs two things at once: a record in the store, and a live building with the same uid
// reached through the host. If either is missing the answer is 0. The number comes from the live
// building, not from the record.
TEST_F(HomeConstructionCompTest, TheStoreReadsWorkerCountsOfLiveBuildings) {
  const Ref gold = Exist(7, kGold, 0, 0);
  gold->SetWorkerNum(2);
  reg.AppendBuilding(gold, nullptr);
  PlayerHomeData data;
  auto info = std::make_shared<HomeBuildingInfo>();
  info->Uid = 7;
  info->UpgradeCid = kGold;
  EXPECT_EQ(data.GetWorkerNumByBuildingUid(7), 0);  // no record
  data.AppendBuilding(info);
  EXPECT_EQ(data.GetWorkerNumByBuildingUid(7), 0);  // no live home
  BldHost host(&h.home);
  data.SetPlayerHomeMap(&host);
  EXPECT_EQ(data.GetWorkerNumByBuildingUid(7), 2);
  gold->SetWorkerNum(-3);
  EXPECT_EQ(data.GetWorkerNumByBuildingUid(7), 0);  // clamped
}

}  // namespace

namespace {

using BldTesting::BldHome;
using BldTesting::BldLand;

TEST(HomeMapBuildingUnitCompTest, FindsByUidCellAndKindInFilingOrder) {
  BldHome h(BldLand(10, 10));
  // Creating without a home still returns an object, so callers must ask IsValid and not compare
  // with null.
  EXPECT_FALSE(HomeMapBuildingUnitComp::Create(nullptr)->IsValid());
  const auto reg = HomeMapBuildingUnitComp::Create(&h.home);
  ASSERT_TRUE(reg->IsValid());
  EXPECT_EQ(reg->AllBuildingAreaArray()->TotalCount(), 100);
  // Two buildings over cell (3, 3): the first filed answers.
  const auto gold = HomeBuildingDE::CreateExistBuilding(h.home, 1, BldTesting::kGoldLv1, 2, 2, false);
  const auto farm = HomeBuildingDE::CreateExistBuilding(h.home, 2, BldTesting::kFarm, 3, 3, false);
  const auto decor = HomeBuildingDE::CreateExistBuilding(h.home, 3, BldTesting::kDecor, 8, 8, false);
  // The decoration goes in first but stands at (8, 8), so the answer for (3, 3) depends only on
  // gold being filed before farm.
  reg->TEST_File(1, 2, decor, false);
  reg->TEST_File(1, 1, gold, true);
  reg->TEST_File(1, 1, farm, false);
  EXPECT_EQ(reg->FindBuildingDEByUid(2), farm);
  EXPECT_EQ(reg->FindBuildingDEByUid(9), nullptr);
  EXPECT_EQ(reg->FindBuildingDEByColRow(3, 3), gold);
  EXPECT_EQ(reg->FindBuildingByGridIndex(8 + 8 * 10), decor);
  EXPECT_EQ(reg->FindBuildingDEByColRow(-1, 3), nullptr);
  EXPECT_EQ(reg->FindBuildingDEByColRow(10, 3), nullptr);
  EXPECT_EQ(reg->FindBuildingDEByBuildingSubEnum(3), (std::vector<HomeBuildingDE::Ref>{farm}));
  // An unknown kind gives an empty vector here, whereas the registry's GetBySub gives null.
  EXPECT_TRUE(reg->FindBuildingDEByBuildingSubEnum(77).empty());

  std::vector<std::string> heard;
  reg->onRemoveMapBuildingHandler = [&](int64_t uid) { heard.push_back("remove " + std::to_string(uid)); };
  reg->onAppendMapBuildingHandler = [&](int64_t uid) { heard.push_back("append " + std::to_string(uid)); };
  reg->onDragMapBuildingHandler = [&](int64_t uid) { heard.push_back("drag " + std::to_string(uid)); };
  reg->AppendMapBuilding();
  reg->DragMapBuilding(3);
  reg->StartDragMapBuilding(3);  // no handler: nothing
  reg->RemoveMapBuilding(2);
  reg->RemoveMapBuilding(9);
  // Appending without an argument reports uid 0. Removing uid 9, which is not filed, stays silent.
  EXPECT_EQ(heard, (std::vector<std::string>{"append 0", "drag 3", "remove 2"}));
  EXPECT_TRUE(farm->AllComps().empty());
  EXPECT_EQ(reg->FindBuildingDEByUid(2), farm);  // disposed, still filed

  gold->StatusComp()->ChangeStatus(BuildingStatusComp::StatusEnum::Working);
  gold->CollectComp()->SetProductInfo(0, 9000, 12, -1);
  // The disposed farm is still filed during this tick, so the update has to cope with a building
  // that has no components left. The mine goes from 9000 to 5000 milliseconds, or 5 seconds.
  reg->OnUpdate(4000, 1);
  EXPECT_EQ(gold->CollectComp()->RemainingTimeS(), 5);
  reg->OnDispose();
  EXPECT_EQ(reg->FindBuildingDEByUid(1), nullptr);
}

// Asking this component for its kind throws, so code that queries components by kind cannot treat
// it like the registry.
TEST(HomeMapBuildingUnitCompTest, TheWorkerUnitComponentHasNoKind) {
  BldHome h(BldLand(4, 4));
  HomeMapWorkerUnitComp comp(h.home);
  EXPECT_THROW(comp.GetMapCompType(), CommonLang::NotImplementedException);
}

}  // namespace
