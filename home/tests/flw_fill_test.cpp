// The controller's fill routines: what they put in the model from the
// data store and in the view from the model, and how many frames each
// spreads its work over.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/data_main.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "frame/coroutine_mgr.h"
#include "game_utils/time_helper.h"
#include "home/home_building_comps.h"
#include "home/home_building_de.h"
#include "home/home_building_info.h"
#include "home/home_construction_comp.h"
#include "home/home_eventment_comp.h"
#include "home/home_map_block_comp.h"
#include "home/home_map_event.h"
#include "home/home_map_reward_box_comp.h"
#include "home/home_reward_box.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_info.h"
#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "home/player_home_data.h"
#include "home/player_home_map.h"
#include "home/player_home_type.h"
#include "home/production_order.h"
#include "home/testing/home_fixtures.h"
#include "home/testing/recording_home_view.h"
#include "home/tests/prod_fixture.h"
#include "map/base_map_event.h"
#include "map/map_event_dispatch.h"
#include "map_data/load_map_file.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_resource.h"
#include "platform/engine/engine_log.h"
#include "protocol/gamepb/home_state.pb.h"
#include "resources/resource_manager.h"
#include "tolvane_paths.h"

namespace {

using HomeTesting::RecordingHomeView;
using Platform::Engine::Routine;

// Puts records in the global home data store, runs one of the map controller's routines to its end
// and checks what came out: model contents, recorded events or the lines of a recording view. The
// `Load...` routines carry data from the store to the model, while the `CreateAll...` ones fill a
// view. `Run` steps the world one frame at a time and returns the count, so the small numbers in
// the checks are batch sizes made visible. `SetUp` leaves a loaded, initialised map whose clock
// stands at `kFlwFillNow`, the time that finish and expiry times are written against.
constexpr int64_t kFlwFillNow = 1'700'000'000'000;
constexpr int32_t kFlwFillOpenTime = 7000;

// Awaits the routine under test and then raises the flag, which is how `Run` tells a finished
// routine from a waiting one. The routine is taken by value so that it lives in this coroutine's
// frame across the waits.
Routine FlwFillRunToEnd(Routine inner, bool* done) {
  co_await std::move(inner);
  *done = true;
}

// A local controller whose model comes from the "Homeland" fixture map,
// its events recorded, over a fresh data store.
class FlwFillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProdTesting::ProdInstallConfig();
    // Comes back as `openUseMS` of the box in EntryChestsBecomeRewardBoxes.
    ConfigMain::constant->HomeMassOpenTime = kFlwFillOpenTime;
    // These four hold process-wide state that outlives a test, so they are reset here and again in
    // TearDown; otherwise a map or resource loaded by one test would still be there for the next.
    HomeMapBlockComp::ResetStaticsForTests();
    LoadMapFile::ClearForTests();
    MapResource::TEST_Reset();
    ResourceManager::TEST_Reset();
    ResourceManager::ResourceType = ::ResourceType::Local;
    ResourceManager::SetLocalFolder(std::string(TOLVANE_TESTDATA) + "/home/res");
    // The store is in place before the controller is made and loads its map file.
    DataMain::playerHomeData = std::make_shared<PlayerHomeData>();
    map = PlayerHomeMap::Create(true);
    // Rejects just the -1 of a routine that did not end; how many frames the file takes does not
    // matter here.
    ASSERT_GE(Run(map->LoadPlayerHomeMapFile()), 0);
    home = map->GetPlayerHome();
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->GetMapBasicData(), nullptr);
    // Stands in for a listening view: delivered events are kept in arrival order, and `EventsOf`
    // picks them out by type.
    home->SetMapEventDispatch(
        [this](const std::shared_ptr<BaseMapEvent>& e) { events.push_back(e); });
    home->ReStartDispatchMapEvent();
    home->InitMapComp();
    home->InitMap();
    // Fixes the home's clock. Building status is decided against this time, and fishing spot
    // events are stamped with it.
    home->InitCurrentTimeMS(kFlwFillNow);
  }
  // The map goes first, while the store it was filled from still exists; the static state is
  // cleared after both.
  void TearDown() override {
    map.reset();
    DataMain::playerHomeData = nullptr;
    HomeMapBlockComp::ResetStaticsForTests();
    LoadMapFile::ClearForTests();
    MapResource::TEST_Reset();
    ResourceManager::TEST_Reset();
  }

  // Runs the routine to its end; the frames it waited, -1 when it did not end.
  int32_t Run(Routine routine) {
    // Starting the routine may already run it to its end, which gives 0. After that one step is
    // one frame, and the limit of 500 turns a routine that hangs into -1 instead of a test that
    // never returns.
    bool done = false;
    world.Routines().StarCor("", FlwFillRunToEnd(std::move(routine), &done));
    int32_t frames = 0;
    while (!done && frames < 500) {
      world.Step(1);
      ++frames;
    }
    return done ? frames : -1;
  }
  PlayerHomeData& Store() { return *DataMain::playerHomeData; }
  // Row-major cell index: on a map 24 columns wide, Cell(5, 2) is 5 + 2 * 24 = 53.
  int32_t Cell(int32_t col, int32_t row) const {
    return col + row * home->GetMapBasicData()->MaxCols();
  }
  // Writes to the store alone; the model learns of the building when `LoadBuildings` runs. The
  // defaults describe a building with no product and no finish time.
  std::shared_ptr<HomeBuildingInfo> Record(int64_t uid, int32_t cell, int32_t productCid = 0,
                                           int64_t finish = 0) {
    auto info = std::make_shared<HomeBuildingInfo>();
    info->Uid = uid;
    info->UpgradeCid = ProdTesting::kWorkshop;
    info->MapGridIndex = cell;
    info->ProductCid = productCid;
    info->ProgressFinishTime = finish;
    Store().AppendBuilding(info);
    return info;
  }
  // Ids come out area by area, and in list order within an area.
  std::vector<int64_t> ModelBuildingOrder() const {
    std::vector<int64_t> ids;
    for (const auto& [area, list] : home->Constrcution()->AreaBuildingDic())
      for (const auto& building : list) ids.push_back(building->InstanceId());
    return ids;
  }
  template <class E>
  std::vector<std::shared_ptr<E>> EventsOf() {
    // The largest possible time makes every queued event due, whatever its stamp. `events` is not
    // cleared, so a later call returns the earlier finds again.
    home->GetMapEventDispatch()->DispatchEvents(std::numeric_limits<int64_t>::max());
    std::vector<std::shared_ptr<E>> found;
    for (const auto& e : events)
      if (auto typed = std::dynamic_pointer_cast<E>(e)) found.push_back(typed);
    return found;
  }

  // Declared first and so destroyed last, after the map and the events that were used with it.
  HomeTesting::HomeTestWorld world;
  std::shared_ptr<PlayerHomeMap> map;
  // Borrowed from `map`, which TearDown resets; a test must not keep it longer than that.
  PlayerHome* home = nullptr;
  std::vector<std::shared_ptr<BaseMapEvent>> events;
};

// The cell index decides the order, not the order of the records: uid 3 at column 3 of row 1 comes
// before uid 2 at column 9, and uid 1 in row 2 comes last.
TEST_F(FlwFillTest, BuildingsEnterRowByRowAndWaitEveryTenth) {
  Record(1, Cell(5, 2));
  Record(2, Cell(9, 1));
  Record(3, Cell(3, 1));
  // Items 0 and the end: two frames.
  EXPECT_EQ(Run(map->LoadBuildings()), 2);
  EXPECT_EQ(ModelBuildingOrder(), (std::vector<int64_t>{3, 2, 1}));
  ASSERT_EQ(EventsOf<HomeMapEvent::AppendBuildingEvent>().size(), 3u);
  EXPECT_EQ(EventsOf<HomeMapEvent::AppendBuildingEvent>()[0]->BuildingDE->InstanceId(), 3);
}

TEST_F(FlwFillTest, TwentyOneBuildingsTakeFourFrames) {
  // Gives each uid a cell of its own, three apart both ways: uid 1 lands on (3, 4), uid 7 on (0,
  // 7) and uid 21 on (0, 13).
  for (int64_t uid = 1; uid <= 21; ++uid)
    Record(uid, Cell(static_cast<int32_t>(uid % 7) * 3, 4 + static_cast<int32_t>(uid / 7) * 3));
  // After the 1st, 11th and 21st, and once at the end.
  EXPECT_EQ(Run(map->LoadBuildings()), 4);
  EXPECT_EQ(ModelBuildingOrder().size(), 21u);
}

TEST_F(FlwFillTest, ABuildingOffTheMapIsLoggedAndLeftOut) {
  const int32_t cells = home->GetMapBasicData()->MaxCols() * home->GetMapBasicData()->MaxRows();
  Record(1, Cell(3, 1));
  // One index past the last cell and one below zero, so both ends of the range are tried.
  Record(2, cells + 40);
  Record(3, -5);
  // Set up before the load so that the messages logged during it are captured.
  Platform::Engine::LogCapture log;
  // Rejected records cost no extra frame: the total is the same 2 as for three good buildings.
  EXPECT_EQ(Run(map->LoadBuildings()), 2);
  EXPECT_EQ(ModelBuildingOrder(), (std::vector<int64_t>{1}));
  int32_t offMap = 0;
  // The comparison gives a bool that adds 0 or 1, so a line counts once however often it holds the
  // text.
  for (const std::string& line : log.Lines()) offMap += line.find("is off the map") != std::string::npos;
  EXPECT_EQ(offMap, 2);
}

// A result of 0 means the routine ended while it was being started, so with nothing to do even the
// closing wait is skipped.
TEST_F(FlwFillTest, NothingToLoadEndsAtOnce) {
  EXPECT_EQ(Run(map->LoadBuildings()), 0);
  EXPECT_EQ(Run(map->LoadFishingSpots()), 0);
  // With no store at all, both loaders still have to end normally and at once.
  DataMain::playerHomeData = nullptr;
  EXPECT_EQ(Run(map->LoadWorkers()), 0);
  EXPECT_EQ(Run(map->LoadBuildings()), 0);
}

TEST_F(FlwFillTest, TheFinishTimeDecidesIdleOrWorking) {
  struct Case {
    int64_t uid;
    int64_t finish;
    BuildingStatusComp::StatusEnum want;
  };
  using S = BuildingStatusComp::StatusEnum;
  // The edge lies at the clock itself: a finish one millisecond ago is Idle, a finish exactly now
  // is still Working. Zero, meaning no finish time, falls on the Idle side.
  const std::vector<Case> cases = {
      {1, 0, S::Idle},
      {2, kFlwFillNow - 1, S::Idle},
      {3, kFlwFillNow, S::Working},
      {4, kFlwFillNow + 60'000, S::Working},
  };
  for (const auto& c : cases)
    Record(c.uid, Cell(4 + static_cast<int32_t>(c.uid) * 3, 6), ProdTesting::kPlant, c.finish);
  ASSERT_GE(Run(map->LoadBuildings()), 0);
  for (const auto& c : cases) {
    const auto building = home->Constrcution()->Get(c.uid);
    ASSERT_NE(building, nullptr) << c.uid;
    ASSERT_NE(building->StatusComp(), nullptr) << c.uid;
    EXPECT_EQ(building->StatusComp()->Status(), c.want) << c.uid;
    ASSERT_NE(building->CollectComp(), nullptr);
    // The finish time is carried over as stored, even when it is zero or past; the clock affects
    // the status alone.
    EXPECT_EQ(building->CollectComp()->FinishTimeMS(), c.finish) << c.uid;
  }
}

TEST_F(FlwFillTest, WorkersWorkOrSleepByTheirBuildingsProduct) {
  // Building 70 has a product that finishes in a minute, building 71 has none; that difference is
  // what sends worker 701 to work and worker 711 to sleep.
  Record(70, Cell(6, 6), ProdTesting::kPlant, kFlwFillNow + 60'000);
  Record(71, Cell(12, 6), 0);
  ASSERT_GE(Run(map->LoadBuildings()), 0);
  const auto worker = [this](int64_t uid, int64_t building) {
    auto info = std::make_shared<HomeWorkerInfo>();
    info->Uid = uid;
    info->ResidentCid = ProdTesting::kResident;
    info->WorkerSynsCid = 5;
    info->BindBuildingUid = building;
    Store().AppendWorker(info);
  };
  worker(701, 70);
  worker(711, 71);
  worker(799, 999);  // bound to no known building
  // Items 0 and the end.
  EXPECT_EQ(Run(map->LoadWorkers()), 2);
  HomeWorkerComp* workers = home->Worker();
  ASSERT_NE(workers, nullptr);
  // A worker whose building is unknown is left out altogether; it does not get an idle or sleeping
  // unit.
  EXPECT_EQ(workers->GetWorkerUnitByUid(799), nullptr);
  const std::vector<std::pair<int64_t, int32_t>> want = {{701, PlayerHomeType::UnitStatus_Work},
                                                         {711, PlayerHomeType::UnitStatus_Sleep}};
  for (const auto& [uid, status] : want) {
    const auto order = ProdTesting::ProdHome::OrderOf(workers->GetWorkerUnitByUid(uid));
    ASSERT_NE(order, nullptr) << uid;
    EXPECT_EQ(order->CurrentStatus(), status) << uid;
  }
}

TEST_F(FlwFillTest, ExpiredEventsAreSkippedWithoutAFrame) {
  // Expiry is judged by the server time, so it is set to the same instant as the home's clock.
  TimeHelper::SetServerTime(kFlwFillNow);
  auto info = std::make_shared<gamepb::HomeInfo>();
  const auto add = [&](int64_t uid, int64_t expire) {
    gamepb::HomeEvent* event = info->add_events();
    event->set_uid(uid);
    event->set_cfgid(1);
    event->set_accepttime(kFlwFillNow - 60'000);
    event->set_expiretime(expire);
  };
  // The one valid event, uid 2 with an hour left, sits between two expired ones, so the loop has
  // to pass over an expired event and carry on.
  add(1, kFlwFillNow - 10'000);
  add(2, kFlwFillNow + 3'600'000);
  add(3, kFlwFillNow - 20'000);
  Store().SetHomelandInfo(info);
  // One frame for the valid event, one at the end.
  EXPECT_EQ(Run(map->LoadHomeEvents()), 2);
  HomeEventmentComp* comp = home->HomeEventment();
  EXPECT_EQ(comp->AllRewardEvents().Count(), 1);
  EXPECT_NE(comp->GetRewardEventment(2), nullptr);
  EXPECT_EQ(comp->GetRewardEventment(1), nullptr);
  // Later pushes reach the model through the store.
  ASSERT_TRUE(static_cast<bool>(Store().OnEventStatusChanged));
  gamepb::HomeEvent pushed;
  pushed.set_uid(4);
  pushed.set_cfgid(1);
  pushed.set_expiretime(kFlwFillNow + 3'600'000);
  // Calls the handler that `LoadHomeEvents` left in the store's slot, the way a status push would;
  // no further load runs before event 4 is looked up.
  Store().OnEventStatusChanged(pushed);
  EXPECT_NE(comp->GetRewardEventment(4), nullptr);
  // The server time is global and TearDown does not touch it, so the test clears it itself.
  TimeHelper::ClearServerTime();
}

TEST_F(FlwFillTest, AFisheryAtZeroGetsAViewSpotButNoModelEvent) {
  auto fisheries = std::make_shared<gamepb::FisheryInfo>();
  auto* atZero = fisheries->add_fisheries();
  // Position 0 is the case that splits the two paths: the model load drops it, the view fill shows
  // it.
  atZero->set_fisherypos(0);
  atZero->set_quality(2);
  auto* placed = fisheries->add_fisheries();
  placed->set_fisherypos(30);
  placed->set_quality(3);
  Store().SetFisheryInfo(fisheries);

  EXPECT_EQ(Run(map->LoadFishingSpots()), 0);
  const auto spots = EventsOf<HomeMapEvent::FishingSpotAppendEvent>();
  ASSERT_EQ(spots.size(), 1u);
  EXPECT_EQ(spots[0]->MapLocation, 30);
  EXPECT_EQ(spots[0]->Quality, 3);
  EXPECT_EQ(spots[0]->TimeMS(), kFlwFillNow);

  auto view = std::make_shared<RecordingHomeView>();
  EXPECT_EQ(Run(map->CreateAllFishingSpots(view)), 1);
  EXPECT_EQ(view->lines,
            (std::vector<std::string>{"OnAppendFishingSpot 0 2", "OnAppendFishingSpot 30 3"}));
  // Replacing the store's list is enough to make the next view fill end without a wait, so that
  // fill reads the store and not the model.
  Store().SetFisheryInfo(std::make_shared<gamepb::FisheryInfo>());
  EXPECT_EQ(Run(map->CreateAllFishingSpots(view)), 0);
}

TEST_F(FlwFillTest, EntryChestsBecomeRewardBoxes) {
  auto chests = std::make_shared<PlayerHomeData::ChestList>();
  gamepb::HomeCleanEventChest unlock;
  unlock.set_uid(501);
  unlock.set_cid(9);
  unlock.set_pos(Cell(8, 8));
  unlock.set_chesttype(gamepb::ChestType_UnlockArea);
  chests->push_back(unlock);
  // Neither position nor type is set on this one, so both stay at their protobuf defaults; it must
  // become a box all the same.
  gamepb::HomeCleanEventChest offline;
  offline.set_uid(502);
  offline.set_cid(10);
  chests->push_back(offline);
  Store().SetEnterHomeChests(chests);

  EXPECT_EQ(Run(map->LoadEventChests()), 1);
  // Loading uses the list up, so a second load cannot add the same chests twice.
  EXPECT_EQ(Store().EnterHomeChests(), nullptr);
  HomeMapRewardBoxComp* boxes = home->RewardBoxComp();
  const auto first = boxes->GetNotOpenBoxById(501);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->mapGridPos, Cell(8, 8));
  EXPECT_EQ(first->boxConfigId, 9);
  EXPECT_EQ(first->openUseMS, kFlwFillOpenTime);
  const auto second = boxes->GetNotOpenBoxById(502);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->boxConfigId, 10);
  // An empty list still clears and waits.
  EXPECT_EQ(Run(map->LoadEventChests()), 1);
}

TEST_F(FlwFillTest, TheViewFillsInBatches) {
  // Boxes: a wait after the 1st, 5th, 9th, ...; no final wait.
  struct Case {
    int32_t boxes;
    int32_t frames;
  };
  // Waits fall after items 0, 4, 8 and so on: 4 boxes still fit in the first batch, the 5th starts
  // a second frame and the 9th a third.
  for (const Case c : {Case{1, 1}, Case{4, 1}, Case{5, 2}, Case{9, 3}}) {
    SCOPED_TRACE(c.boxes);
    HomeMapRewardBoxComp* comp = home->RewardBoxComp();
    for (int32_t i = 0; i < c.boxes; ++i) {
      // The ids start at 1000 times the box count, for example 5000 to 5004 for five boxes, so
      // they do not repeat between cases.
      auto box = std::make_shared<HomeRewardBox>(home, 1000 * c.boxes + i, 100);
      box->SetMapGrid(Cell(4 + i, 10 + c.boxes % 5));
      comp->AppendRewardBox(box);
    }
    auto view = std::make_shared<RecordingHomeView>();
    EXPECT_EQ(Run(map->CreateAllCleanChest(view)), c.frames);
    EXPECT_EQ(static_cast<int32_t>(view->Lines("OnAppendRewardBox").size()),
              comp->AllRewardBoxs().Count());
    // Fresh boxes for the next case.
    std::vector<int64_t> ids;
    // The ids are copied first because opening a box takes it out of the collection this loop
    // walks.
    for (const auto& entry : comp->AllRewardBoxs()) ids.push_back(entry.Key);
    for (int64_t id : ids) comp->OpenRewardBox(id, {});
  }
}

TEST_F(FlwFillTest, BuildingsAndWorkersReachTheView) {
  for (int64_t uid = 1; uid <= 12; ++uid)
    Record(uid, Cell(static_cast<int32_t>(uid % 6) * 3 + 2, 4 + static_cast<int32_t>(uid / 6) * 3));
  ASSERT_GE(Run(map->LoadBuildings()), 0);
  const int32_t placed = static_cast<int32_t>(ModelBuildingOrder().size());
  // The frame count below is derived from `placed`, so all twelve have to be in the model for it
  // to test a full batch.
  ASSERT_EQ(placed, 12);
  auto view = std::make_shared<RecordingHomeView>();
  // A wait after every 10th building, none at the end.
  EXPECT_EQ(Run(map->CreateAllBuildings(view)), placed / 10);
  EXPECT_EQ(static_cast<int32_t>(view->Lines("OnAppendBuilding").size()), placed);

  HomeWorkerComp* workers = home->Worker();
  for (int64_t uid = 1; uid <= 6; ++uid) {
    // Made directly, with no store record behind them: the view fill works from the units in the
    // model.
    auto unit = BaseMapUnit::Create<HomeWorkerUnit>(900 + uid, *home);
    workers->AppendHomeWorkerUnit(unit);
  }
  auto workerView = std::make_shared<RecordingHomeView>();
  const int32_t count = static_cast<int32_t>(workers->AllWorkers().size());
  ASSERT_EQ(count, 6);
  // Workers go in batches of five with no wait at the end, so six of them take 6 / 5 = 1 frame.
  EXPECT_EQ(Run(map->CreateAllWorkers(workerView)), count / 5);
  ASSERT_EQ(static_cast<int32_t>(workerView->Lines("OnAppendUnit").size()), count);
  EXPECT_EQ(workerView->lines.front(),
            "OnAppendUnit " + std::to_string(workers->AllWorkers()[0]->ID()));
}

}  // namespace
