// The home map model: set-up twice, the owner, areas and exploration,
// beach and fishing draws, the home's map events and the worker registry.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "config/config_tools.h"
#include "frame/coroutine_mgr.h"
#include "home/fishing_around_point.h"
#include "home/home_area_comp.h"
#include "home/home_map_block_comp.h"
#include "home/home_map_event.h"
#include "home/home_map_find_route_comp.h"
#include "home/home_owner_comp.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_unit.h"
#include "home/worker_unit_location_comp.h"
#include "home/player_home_grid.h"
#include "home/testing/home_fixtures.h"
#include "map/blocking_comp.h"
#include "map/explore_comp.h"
#include "map_data/map_basic_data.h"

namespace {

using HomeTesting::DrawTwin;
using HomeTesting::HomeTestWorld;
using HomeTesting::RecordingHome;
using HomeTesting::Rows;
using Ev = HomeMapEvent;

// Counts by dynamic_cast, so a component of a class derived from T counts as well. The set-up test
// uses it to show that a repeated set-up leaves one component of a type and not two.
template <class T>
int32_t GridHomeCountOf(const BaseMap& map) {
  return static_cast<int32_t>(std::count_if(map.AllComps().begin(), map.AllComps().end(),
                                            [](const auto& c) { return dynamic_cast<const T*>(c.get()) != nullptr; }));
}

// Shared base of the home tests: it gives each test a new world and a new 24 by 24 home. The areas
// are not loaded by construction, so a test that reads HomeAreaComp calls LoadAreas first.
class GridHomeTest : public ::testing::Test {
 protected:
  // Loads the areas, as the controller's load does.
  void LoadAreas(RecordingHome& h) {
    // The load runs as a routine, so its result is there only after the world has been stepped.
    // The counter gives every load its own name (LoadHome1, LoadHome2), because a test may load
    // two homes in the same world.
    world.Routines().StarCor("LoadHome" + std::to_string(++loads), h.LoadHomeAllAreaGrids());
    world.Step(2);
    ASSERT_NE(h.HomeAreaComp(), nullptr);
  }
  // Row-major index on a map 24 cells wide: Cell(5, 7) is 5 + 7 * 24 = 173. It does not fit the
  // small ASCII homes, whose rows are shorter; those tests write plain indices.
  int32_t Cell(int32_t col, int32_t row) const { return col + row * 24; }
  // Middle logic cell of a map cell of the 24-wide home. A map cell is 3 logic cells on a side, so
  // the middle one has neighbours on every side within the same map cell.
  int32_t Mid(int32_t col, int32_t row) const { return home->HomeBlockComp()->MapToMiddleLogic(Cell(col, row)); }

  // Declared before home on purpose: members are destroyed in reverse order, so the home goes
  // first and the world is still alive while it does.
  HomeTestWorld world;
  std::unique_ptr<RecordingHome> home = HomeTesting::MakeHome24();
  int32_t loads = 0;
};

// ---- set-up ----

TEST_F(GridHomeTest, InitTwiceReusesComponentsAndRestartsTheRandom) {
  EXPECT_EQ(home->GetMapType(), MapTypeEnum::PlayerHome);
  std::vector<int32_t> first;
  // Five draws use up part of the random sequence. If the second set-up did not restart the
  // random, the later five would continue the sequence and differ from these.
  for (int i = 0; i < 5; ++i) first.push_back(home->RandomRange(0, 1000));
  HomeMapBlockComp* grid = home->HomeBlockComp();
  // Marks a fisher before the second set-up so that a rebuilt table can be told from a kept one.
  home->SetFisher(Cell(1, 10));
  home->InitMap();
  home->InitMapComp();
  std::vector<int32_t> again;
  for (int i = 0; i < 5; ++i) again.push_back(home->RandomRange(0, 1000));
  EXPECT_EQ(again, first);
  EXPECT_EQ(GridHomeCountOf<BlockingComp>(*home), 1);
  EXPECT_EQ(GridHomeCountOf<HomeMapBlockComp>(*home), 1);
  EXPECT_EQ(GridHomeCountOf<HomeMapFindRouteComp>(*home), 1);
  EXPECT_EQ(GridHomeCountOf<ExploreComp>(*home), 1);
  // The component object itself is kept, so pointers to the grid taken before a second set-up
  // still point at the live component afterwards.
  EXPECT_EQ(home->HomeBlockComp(), grid);
  EXPECT_FALSE(home->HasFisher(Cell(1, 10))) << "the fishing table is rebuilt";
  EXPECT_EQ(home->Worker(), home->Worker());
  EXPECT_EQ(home->GetExploreComp(), home->GetComponent<ExploreComp>());
  EXPECT_EQ(home->GetUnitByPos(0), nullptr);
  EXPECT_EQ(home->HomeAreaComp(), nullptr) << "until the areas are loaded";
}

TEST_F(GridHomeTest, OwnerSurvivesAResetAndConfigGivesTheFunction) {
  home->Owner()->Set(42);
  home->Owner()->playerName = "Ann";
  home->Reset();
  EXPECT_EQ(home->PlayerID(), 42);
  EXPECT_EQ(home->Owner()->playerName, "Ann");
  EXPECT_EQ(home->GetComponent<HomeOwnerComp>(), nullptr) << "outside the component list";
  ConfigTools::GetEnumValue = [](CommonLang::Str key, CommonLang::Str title) {
    return key == CommonLang::Str("F_Home") && title == CommonLang::Str("Function") ? 31 : -1;
  };
  home->SetConfigValue();
  ConfigTools::GetEnumValue = nullptr;
  EXPECT_EQ(home->FuncID(), 31);
  // Index 173 is split back into column 173 % 24 = 5 and row 173 / 24 = 7.
  home->SetCurrent(Cell(5, 7));
  EXPECT_EQ(home->GetMapBasicData()->CurrentCol(), 5);
  EXPECT_EQ(home->GetMapBasicData()->CurrentRow(), 7);
  home->SetCurrent(0);  // no cattery building: nothing changes
  home->SetCurrent(24 * 24);  // off the map: skipped
  home->SetCurrent(-3);
  // One check covers the three calls above: index 0, index 576 (one past the last cell, 575) and a
  // negative index each leave the current cell at 173.
  EXPECT_EQ(home->GetMapBasicData()->CurrentIndex(), Cell(5, 7));
}

// The smallest concrete map that is not a player home. It exists to show how the home components
// behave when they are added to the wrong kind of map.
class GridOtherMap : public BaseMap {
 public:
  ExploreComp* GetExploreComp() override { return nullptr; }
  BaseMapUnit* GetUnitByPos(int32_t) override { return nullptr; }
};

TEST_F(GridHomeTest, HomeComponentsRefuseOtherMaps) {
  GridOtherMap other;
  // Lends the home's map data to the other map, so that the grid component added below has a map
  // to work on.
  other.SetMapBasicData(home->GetMapBasicData());
  // A refused component comes back as null from AddComponent, so code that adds one to a map of
  // unknown type has to test the result.
  EXPECT_EQ(other.AddComponent<HomeWorkerComp>(), nullptr);
  EXPECT_EQ(other.AddComponent<HomeAreaComp>(), nullptr);
  EXPECT_EQ(other.AddComponent<HomeOwnerComp>(), nullptr);
  HomeMapBlockComp* grid = other.AddComponent<HomeMapBlockComp>();
  ASSERT_NE(grid, nullptr) << "the grid stays valid on any map";
  // The grid works on a map that is not a home, but then it has no home to give. Callers that go
  // through GetPlayerHome must expect null.
  EXPECT_EQ(grid->GetPlayerHome(), nullptr);
}

// ---- areas ----

TEST_F(GridHomeTest, AreasLoadFromTheLayers) {
  LoadAreas(*home);
  HomeAreaComp& areas = *home->HomeAreaComp();
  std::vector<int32_t> ids;
  // Walks the dictionary in its own order, which the next check fixes: area 4 comes before 2 and 3
  // because its first cell has a lower index. Sorting by id would break this expectation.
  for (const auto& [id, cells] : areas.UnExploreAreaDic()) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 4, 2, 3})) << "in order of first cell";
  EXPECT_EQ(areas.AreaGrids(1)->size(), 12u);
  EXPECT_EQ(areas.AreaGrids(4)->size(), 5u);
  EXPECT_EQ(areas.BeachList().size(), 76u);
  EXPECT_EQ(areas.GetHomeAreaID(Cell(15, 15)), 2);
  EXPECT_EQ(areas.GetHomeAreaID(Cell(10, 10)), 0);
  // An index off the map gives -1, which is distinct from 0, a real area id on this map.
  EXPECT_EQ(areas.GetHomeAreaID(-1), -1);
  EXPECT_TRUE(areas.IsSeaArea(Cell(0, 0)));
  EXPECT_EQ(areas.GetAreaLayer(Cell(2, 5)), 3);
  EXPECT_EQ(areas.GetAreaLayer(Cell(9, 9)), 1);
  // This cell counts as explored straight after the load, although no area has been explored yet.
  EXPECT_TRUE(areas.IsExploredGrid(Cell(0, 0)));
  EXPECT_EQ(areas.AreaGrids(9), nullptr);
}

TEST_F(GridHomeTest, SyncExploresInAscendingOrderEachAfterTheLast) {
  // Each digit puts its cell into the area of that number. With cells numbered 0 to 8 by row, area
  // 3 is cells 2 and 6, area 5 is cells 3 and 8, and area 7 is cells 0 and 5.
  auto ascii = HomeTesting::MakeAsciiHome({"7.3", "5.7", "3.5"});
  LoadAreas(*ascii);
  std::vector<std::string> heard;
  // Logs the frame number with the cells, so one comparison checks the order of the areas and also
  // the frame in which each was explored.
  ascii->GetExploreComp()->exploreListHandler = [&](MapTypeEnum, const std::vector<int32_t>& cells, ExploreStateEnum) {
    std::string line = std::to_string(world.engine.FrameCount()) + ":";
    for (const int32_t c : cells) line += " " + std::to_string(c);
    heard.push_back(line);
  };
  auto list = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{7, 3, 5});
  const int64_t at = world.engine.FrameCount();
  world.Routines().StarCor("Sync", ascii->SyncHomeAllExploreAreas(list));
  world.Step(4);
  const auto f = [at](int64_t d) { return std::to_string(at + d); };
  // The input 7, 3, 5 is worked off as 3, 5, 7, one area a frame: the first in the frame the
  // routine starts in, the next two one and two frames later.
  EXPECT_EQ(heard, (std::vector<std::string>{f(0) + ": 2 6", f(1) + ": 3 8", f(2) + ": 0 5"}));
  EXPECT_EQ(*list, (std::vector<int32_t>{3, 5, 7})) << "sorted in place";
  EXPECT_EQ(ascii->HomeAreaComp()->ExploreAreaCount(), 3);
  heard.clear();
  // The overload that takes a plain vector. An empty list explores nothing, so the handler is not
  // called.
  world.Routines().StarCor("Sync2", ascii->SyncHomeAllExploreAreas(std::vector<int32_t>{}));
  world.Step();
  EXPECT_TRUE(heard.empty());
}

TEST_F(GridHomeTest, ExploringAnAreaTwiceAsksOnce) {
  LoadAreas(*home);
  HomeAreaComp& areas = *home->HomeAreaComp();
  std::vector<std::string> calls;
  // Builds a callback that logs its tag and the number of cells it received, or null. The cell
  // list may be null, which is how a request that explores nothing is answered.
  const auto record = [&calls](const char* tag) {
    return [&calls, tag](const HomeAreaComp::Cells& cells) {
      calls.push_back(std::string(tag) + (cells == nullptr ? " null" : " " + std::to_string(cells->size())));
    };
  };
  // With true as first argument, an unexplored area only raises a request event. The area is
  // explored once the event's callback is run, which the test does below in the controller's
  // place.
  home->InvokeExploreArea(true, 1, record("first"));
  auto asks = home->EventsOf<Ev::RequestExploreAreaEvent>();
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0]->areaId, 1);
  EXPECT_TRUE(calls.empty()) << "the controller answers first";
  asks[0]->callback();
  // The answer starts the exploring routine, so the caller's own callback comes after the world
  // has been stepped, not from inside the answer.
  world.Step(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 12"}));
  EXPECT_TRUE(areas.IsExploredArea(1));
  EXPECT_FALSE(areas.UnExploreAreaDic().Contains(1));

  // Three ways to be turned down: the area is already explored, the id is unknown, or the first
  // argument is false. Each calls back with null before InvokeExploreArea returns and raises no
  // new request.
  home->InvokeExploreArea(true, 1, record("again"));
  home->InvokeExploreArea(true, 99, record("nowhere"));
  home->InvokeExploreArea(false, 2, record("unsupplied"));
  EXPECT_EQ(home->EventsOf<Ev::RequestExploreAreaEvent>().size(), 1u);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 12", "again null", "nowhere null", "unsupplied null"}));
  EXPECT_FALSE(areas.IsExploredArea(2));

  // Exploring an explored area again calls nothing back.
  world.Routines().StarCor("x", areas.SetExploreArea(1, record("routine")));
  areas.SetExploreAreaSync(1, record("sync"));
  world.Step(2);
  // The count stays at 4, so neither the routine nor the sync form called back for area 1. A
  // caller must not wait for a callback when the area may already be explored.
  EXPECT_EQ(calls.size(), 4u);
  // For an unexplored area the sync form calls back before it returns, with no step of the world
  // between.
  areas.SetExploreAreaSync(2, record("sync"));
  EXPECT_EQ(calls.back(), "sync 12");
  EXPECT_EQ(areas.ExploreAreaCount(), 2);
}

TEST_F(GridHomeTest, AreaCentres) {
  LoadAreas(*home);
  HomeAreaComp& areas = *home->HomeAreaComp();
  const MapBasicData& basic = *home->GetMapBasicData();
  EXPECT_EQ(areas.GetExploreAreaCenterPos(1).x, 0) << "not explored";
  // The callback is optional here: null is accepted and the area is still explored.
  areas.SetExploreAreaSync(1, nullptr);
  areas.SetExploreAreaSync(4, nullptr);
  // The centre is the midpoint of two sample cells, not the mean of the whole area. Places count
  // from 0 in the sorted list, so an area needs at least 11 cells for place 10 to exist.
  const auto centre = areas.GetExploreAreaCenterPos(1);  // sorted places 5 and 10: (5, 5), (6, 6)
  EXPECT_FLOAT_EQ(centre.x, (basic.PosX(Cell(5, 5)) + basic.PosX(Cell(6, 6))) / 2);
  EXPECT_FLOAT_EQ(centre.y, (basic.PosY(Cell(5, 5)) + basic.PosY(Cell(6, 6))) / 2);
  // With 5 cells the last place is 4, so places 5 and 10 both become 4 and the midpoint is that
  // cell's own position.
  const auto small = areas.GetExploreAreaCenterPos(4);  // 5 cells: both places clamp to the last
  EXPECT_FLOAT_EQ(small.x, basic.PosX(Cell(16, 7)));
  EXPECT_FLOAT_EQ(small.y, basic.PosY(Cell(16, 7)));
}

// Checks which cell is drawn and also how many random numbers are spent. Other draws share the
// home's random, so a changed number of draws would shift everything drawn after it.
TEST_F(GridHomeTest, BeachDraws) {
  auto ascii = HomeTesting::MakeAsciiHome({"bbb", "b#b", "~~~"});
  LoadAreas(*ascii);
  HomeMapBlockComp& grid = *ascii->HomeBlockComp();
  const std::vector<int32_t> beach{0, 1, 2, 3, 5};
  EXPECT_EQ(ascii->HomeAreaComp()->BeachList(), beach);
  // Blocks map cell 1 as a whole, while the next line blocks a single logic cell and leaves its
  // map cell free. The two cases take different branches in the expected value below.
  grid.SetMapBlock(1, true);
  grid.SetLogicBlock(grid.MapToLogic(0, 0), true);
  for (int i = 0; i < 6; ++i) {
    // The twin starts from the home's random state at this moment, so it has to be made anew
    // before each draw it is meant to predict.
    DrawTwin twin(*ascii);
    const int32_t cell = beach[static_cast<size_t>(twin.Next(5))];
    // A blocked cell gives its middle logic cell, a free one its first free one.
    const int32_t want = cell == 1 ? grid.MapToMiddleLogic(1) : grid.FindMapGridNotLogicBlockPoint(cell);
    EXPECT_EQ(ascii->HomeAreaComp()->GetRandomBeachLogicGrid(), want);
  }
  // No free logic cell anywhere on a free beach cell: twenty draws, then -1.
  for (const int32_t cell : beach) grid.SetMapBlock(cell, true);
  // Clears the block of the map cell but leaves its logic cells blocked. That gives a beach cell
  // that looks free and yet has no free logic cell, the one case that makes the draw try again.
  for (const int32_t cell : beach) grid.OnlySetMapBlock(cell, false);
  DrawTwin twin(*ascii);
  for (int i = 0; i < 20; ++i) twin.Next(5);
  EXPECT_EQ(ascii->HomeAreaComp()->GetRandomBeachLogicGrid(), -1);
  // Home and twin agree on the next number only if the failed search spent exactly twenty draws.
  EXPECT_EQ(ascii->RandomRange(0, 1000), twin.Next(1000));
  auto bare = HomeTesting::MakeAsciiHome({"...", "..."});
  LoadAreas(*bare);
  EXPECT_EQ(bare->HomeAreaComp()->GetRandomBeachLogicGrid(), -1);
}

// ---- fishing points ----

TEST_F(GridHomeTest, FishingTable) {
  EXPECT_EQ(home->AllFishingPoints(), (std::vector<int32_t>{Cell(1, 10), Cell(12, 22), Cell(22, 5), Cell(0, 16)}));
  EXPECT_EQ(home->AllAroundFishPoints().size(), 8u);
  EXPECT_TRUE(home->HasExploredFishingPoints());
  for (const int32_t p : home->AllFishingPoints()) {
    // Asked before each fisher is set: with none, one, two and three of the four points taken
    // there is still an empty one. After the fourth the answer turns to false.
    EXPECT_TRUE(home->HasExploredAndEmptyFishingPoint());
    home->SetFisher(p);
    EXPECT_TRUE(home->HasFisher(p));
  }
  EXPECT_FALSE(home->HasExploredAndEmptyFishingPoint());
  home->SetFisher(Cell(2, 10));  // a shore cell, not a fishing point
  EXPECT_FALSE(home->HasFisher(Cell(2, 10)));
  home->CancelFisher(Cell(12, 22));
  EXPECT_FALSE(home->HasFisher(Cell(12, 22)));
  // Setting up the components again drops the three fishers still present, so fishers have to be
  // set anew after it.
  home->InitMapComp();
  for (const int32_t p : home->AllFishingPoints()) EXPECT_FALSE(home->HasFisher(p));
  DrawTwin twin(*home);
  EXPECT_EQ(home->GetRandomFishingPoint(), home->AllFishingPoints()[static_cast<size_t>(twin.Next(4))]);

  // A home without fishing points: the questions answer false, the draw that returns an object
  // gives null, and the draws that return a cell give -1.
  auto none = HomeTesting::MakeAsciiHome({"bbb", "..."});
  EXPECT_FALSE(none->HasExploredFishingPoints());
  EXPECT_FALSE(none->HasExploredAndEmptyFishingPoint());
  EXPECT_EQ(none->GetRandomAroundFishingPoint(), nullptr);
  EXPECT_EQ(none->GetRandomFishingPoint(), -1);
  EXPECT_EQ(none->GetRandomAroundFishingPointMapGrid(), -1);
}

TEST_F(GridHomeTest, AFishingPointWithAStandIsDrawnPastOnesWithout) {
  // Stand cells by fishing point, in neighbour order.
  const std::vector<std::pair<int32_t, std::vector<int32_t>>> stands{
      {Cell(1, 10), {Mid(2, 9), Mid(2, 10), Mid(2, 11)}},
      {Cell(12, 22), {Mid(12, 21), Mid(11, 21)}},
      {Cell(22, 5), {Mid(21, 6), Mid(21, 5), Mid(21, 4)}},
      {Cell(0, 16), {}},
  };
  for (int round = 0; round < 8; ++round) {
    DrawTwin twin(*home);
    // A fresh copy for each round, since the loop below removes the points it has tried.
    auto left = stands;
    std::pair<int32_t, int32_t> want{-1, -1};
    while (!left.empty()) {
      const auto at = static_cast<size_t>(twin.Next(static_cast<int32_t>(left.size())));
      // Copied before the erase, which shifts the later entries down. Erasing keeps their order,
      // so the next draw indexes the remaining points in their first order.
      const auto picked = left[at];
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
      // Cell(0, 16) has no stand. Drawing it costs one number and drops it, so a first draw of 3
      // is followed by a draw among three points and then one among that point's stands.
      if (picked.second.empty()) continue;
      want = {picked.first, picked.second[static_cast<size_t>(twin.Next(static_cast<int32_t>(picked.second.size())))]};
      break;
    }
    const auto got = home->GetRandomAroundFishingPoint();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->fishingMapGrid, want.first);
    EXPECT_EQ(got->targetLogicGrid, want.second);
    EXPECT_EQ(got->fishingLogicGrid, 0);
  }
}

TEST_F(GridHomeTest, ShoreDraws) {
  HomeMapBlockComp& grid = *home->HomeBlockComp();
  const std::vector<int32_t>& shores = home->AllAroundFishPoints();
  // The worker occupies one of the eight shore cells, so a draw that hits this cell is rejected
  // and repeated.
  HomeTesting::PlaceWorkerOnMap(*home, 1, Cell(2, 10));
  for (int i = 0; i < 5; ++i) {
    DrawTwin twin(*home);
    int32_t want = -1;
    // Stops at the first cell without a worker and gives up after ten draws. If the first draw
    // hits Cell(2, 10) and the second does not, two numbers are spent and the second cell is the
    // result.
    for (int d = 0; d < 10 && want == -1; ++d) {
      const int32_t c = shores[static_cast<size_t>(twin.Next(8))];
      if (c != Cell(2, 10)) want = c;
    }
    EXPECT_EQ(home->GetRandomAroundFishingPointMapGrid(), want);
  }
  // The stand of a fisherman already at the point: a shore cell with a worker.
  EXPECT_EQ(home->GetRandomAroundFishPointLogicLocation(Cell(1, 10)), Mid(2, 10));
  // No worker stands on a shore cell of this point, so there is no stand to report.
  EXPECT_EQ(home->GetRandomAroundFishPointLogicLocation(Cell(22, 5)), -1);
  // Every shore cell blocked: ten draws, then -1.
  for (const int32_t c : shores) grid.SetMapBlock(c, true);
  DrawTwin twin(*home);
  for (int d = 0; d < 10; ++d) twin.Next(8);
  EXPECT_EQ(home->GetRandomAroundFishingPointMapGrid(), -1);
  // Shows that the failed search spent ten numbers, no more and no fewer.
  EXPECT_EQ(home->RandomRange(0, 1000), twin.Next(1000));
}

TEST_F(GridHomeTest, ConfigHelpersReadTheHomeThroughItsGrid) {
  LoadAreas(*home);
  PlayerHomeGrid port(*home);
  EXPECT_EQ(port.LogicSize(), 3);
  // 24 map columns of 3 logic cells each give 72.
  EXPECT_EQ(port.LogicMaxCol(), 72);
  EXPECT_EQ(port.ToIndex(5, 7), Cell(5, 7));
  EXPECT_EQ(port.MapToMiddleLogic(Cell(1, 1)), Mid(1, 1));
  EXPECT_TRUE(port.IsLogicBlockByMapGrid(Cell(0, 0)));
  EXPECT_EQ(port.FindMapGridNotLogicBlockPoint(Cell(0, 0)), -1);
  EXPECT_TRUE(port.IsExploredGrid(Cell(0, 0)));
  // The config helpers draw on the home's random, as the home does.
  DrawTwin twin(*home);
  const int32_t beach = ConfigTools::GetBirthHomeBeachLogicPoint(port);
  // The draw runs over the 76 beach cells. No beach cell is blocked here, so the result is the
  // first free logic cell of the drawn one.
  const int32_t cell = home->HomeAreaComp()->BeachList()[static_cast<size_t>(twin.Next(76))];
  EXPECT_EQ(beach, home->HomeBlockComp()->FindMapGridNotLogicBlockPoint(cell));
  ASSERT_NE(ConfigTools::GetRandomAroundFishingPoint(port), nullptr);
}

// ---- map events ----

TEST_F(GridHomeTest, EventDefaultsAndRequests) {
  EXPECT_TRUE(Ev::RemoveBuildingEvent(0).ShowEffect);
  EXPECT_TRUE(Ev::ConstructionBuildingEvent(0).IsJumpToBuilding);
  EXPECT_EQ(Ev::SelectBuildingEvent(0).Status, Ev::SelectStatusEnum::Cancal);
  EXPECT_TRUE(Ev::WorkerUnitAppendEvent(0).IsValid);
  const Ev::RequestCreateBuildingEvent::CreateFinishParam param;
  EXPECT_EQ(param.homeBuildingInfo, nullptr);
  EXPECT_EQ(param.homeWorkerInfo, nullptr);
  // The default is -1 and not 0, as 0 would be a valid grid index for the field checked next.
  EXPECT_EQ(param.continueUpgradeCid, -1);
  EXPECT_EQ(param.continueGridIndex, -1);
  EXPECT_FALSE(param.isJump);
  EXPECT_TRUE(param.isSelect);
  // The last argument is the event's time and the third the item's cid; both are plain integers,
  // so a swapped order would still compile.
  const Ev::CreateBuildingRewardElementEvent reward(7, 2, 1901, 3, 55);
  EXPECT_EQ(reward.TimeMS(), 55);
  EXPECT_EQ(reward.ItemCid, 1901);

  home->InitCurrentTimeMS(0);
  home->CompleteRewardEventment(88, true);
  const auto asks = home->EventsOf<Ev::RequestCompleteRewardEventmentEvent>();
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0]->homeRndEventUid, 88);
  EXPECT_TRUE(asks[0]->isWorker);
}

TEST_F(GridHomeTest, WorkerEventsWaitForTheLateStepOfTheirTime) {
  home->SetActive(true);
  // With the home's time at 500 the worker's event is held back. The registry test sets no time
  // and finds its events recorded at once.
  home->InitCurrentTimeMS(500);
  HomeTesting::PlaceWorkerOnMap(*home, 3, Cell(9, 9));
  EXPECT_TRUE(home->events.empty()) << "queued with the home's time";
  // One millisecond early, the event stays queued. The bound is inclusive: it goes out when the
  // late step's time equals the event's.
  home->LateUpdate(499);
  EXPECT_TRUE(home->events.empty());
  home->LateUpdate(500);
  const auto appended = home->EventsOf<Ev::WorkerUnitAppendEvent>();
  ASSERT_EQ(appended.size(), 1u);
  EXPECT_EQ(appended[0]->WorkerUnit->ID(), 3);
  EXPECT_EQ(appended[0]->TimeMS(), 500);
}

// ---- worker registry ----

TEST_F(GridHomeTest, WorkerRegistry) {
  HomeWorkerComp& workers = *home->Worker();
  auto a = HomeTesting::PlaceWorkerOnMap(*home, 1, Cell(9, 9));
  auto b = HomeTesting::PlaceWorkerOnLogic(*home, 2, Mid(9, 9) + 1);  // the same map cell
  auto c = HomeTesting::PlaceWorkerOnMap(*home, 3, Cell(10, 9));
  // Has the id of a but is another object. It serves twice: its append is ignored because the id
  // is taken, and its removal below is ignored because this object is not in the list.
  auto twin = BaseMapUnit::Create<HomeWorkerUnit>(1, *home);
  workers.AppendHomeWorkerUnit(twin);  // id taken: ignored
  EXPECT_EQ(workers.AllWorkers().size(), 3u);
  EXPECT_EQ(home->EventsOf<Ev::WorkerUnitAppendEvent>().size(), 3u);
  EXPECT_EQ(workers.GetWorkerByMapGrid(Cell(9, 9)), a) << "the first in list order";
  EXPECT_EQ(workers.GetWorkerByLogicGridIndex(Mid(9, 9) + 1), b);
  EXPECT_EQ(workers.GetWorkerUnitByUid(3), c);
  EXPECT_EQ(workers.GetWorkerUnitByUid(4), nullptr);
  EXPECT_TRUE(workers.CheckWorkerPos(Cell(10, 9)));
  EXPECT_EQ(workers.GetWorkerByMapGrid(-1), nullptr);
  // Lookups read the cell the unit's location holds now.
  c->WorkerLocation()->SetLocation(Mid(11, 9));
  // The registry was not told about the move, so it keeps no index by cell that would have to be
  // updated when a worker walks.
  EXPECT_EQ(workers.GetWorkerByMapGrid(Cell(11, 9)), c);
  EXPECT_EQ(workers.GetWorkerByLogicGridIndex(Mid(11, 9)), c);
  EXPECT_FALSE(workers.CheckWorkerPos(Cell(10, 9)));

  home->events.clear();
  workers.RemoveWorkerUnit(twin);  // not listed
  // The explicit int64_t picks the overload that removes by id. An unknown id raises no event.
  workers.RemoveWorkerUnit(int64_t{9});
  EXPECT_TRUE(home->events.empty());
  workers.RemoveWorkerUnit(a);
  ASSERT_EQ(home->EventsOf<Ev::WorkerUnitRemoveEvent>().size(), 1u);
  EXPECT_EQ(home->EventsOf<Ev::WorkerUnitRemoveEvent>()[0]->WorkerUnitUid, 1);
  // With a gone, b is the first worker in the list on that map cell and is now found.
  EXPECT_EQ(workers.GetWorkerByMapGrid(Cell(9, 9)), b);

  home->events.clear();
  workers.RemoveWorkerUnitList({3, 77});
  ASSERT_EQ(home->events.size(), 1u) << "one event for the list";
  // The event carries the ids as they were passed, 77 included, although no worker has that id.
  // Listeners must cope with ids they do not know.
  EXPECT_EQ(home->EventsOf<Ev::WorkerUnitRemoveListEvent>()[0]->WorkerUnitUidList, (std::vector<int64_t>{3, 77}));
  EXPECT_EQ(workers.AllWorkers().size(), 1u);

  home->events.clear();
  workers.Reset();
  EXPECT_EQ(home->EventsOf<Ev::WorkerUnitRemoveAllEvent>().size(), 1u);
  EXPECT_TRUE(workers.AllWorkers().empty());
}

TEST_F(GridHomeTest, ClientIdsStartAtTheTimeSinceStart) {
  HomeWorkerComp::RealTimeSinceStartupMs = [] { return int64_t{123456}; };
  auto fresh = HomeTesting::MakeHome24();
  // The start time is read when the component is made, so this call has to come before the hook is
  // cleared on the next line.
  fresh->Worker();  // made on first read
  HomeWorkerComp::RealTimeSinceStartupMs = nullptr;
  EXPECT_EQ(fresh->Worker()->GetClientWorkerUnitUid(), 123456);
  EXPECT_EQ(fresh->Worker()->GetClientWorkerUnitUid(), 123457);
  fresh->Worker()->Reset();
  EXPECT_EQ(fresh->Worker()->GetClientWorkerUnitUid(), 123458) << "a reset keeps the counter";
}

}  // namespace
