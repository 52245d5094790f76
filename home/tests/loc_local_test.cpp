// The home data's local operations and worker bindings over a live home,
// with a loopback game server connected: none of them sends anything.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/data_main.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_event_manager.h"
#include "home/building_location_comp.h"
#include "home/home_building_comps.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_block_comp.h"
#include "home/home_map_event.h"
#include "home/home_map_host.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_info.h"
#include "home/home_worker_unit.h"
#include "home/player_home_data.h"
#include "home/player_home_type.h"
#include "home/production_order.h"
#include "home/testing/home_fixtures.h"
#include "home/testing/worker_fixtures.h"
#include "home/tests/bld_home_fixture.h"
#include "home/tests/prod_fixture.h"
#include "home/worker_unit_location_comp.h"
#include "map_data/map_basic_data.h"
#include "net/tests/support/facade_test_world.h"
#include "protocol/gamepb/home_state.pb.h"

namespace {

using ProdTesting::kWorkshop;
using Force = MapBasicData::ForceEnum;

// Also the row stride of cell indexes: the cell at column 8, row 7 is 8 + 7 * 14 = 106.
constexpr int32_t kLocWidth = 14;
// The first shop's record has a product and the second's has none, which decides whether a worker
// sent there works or rests.
constexpr int64_t kLocShop = 21, kLocIdleShop = 22;
constexpr int64_t kLocWorker = 601;

// Leads the home data to the live home. It borrows the home, which must outlive it.
class LocHost final : public IHomeMapHost {
 public:
  explicit LocHost(PlayerHome* home) : home(home) {}
  PlayerHome* Home() const override { return home; }
  PlayerHome* home;
};

// Builds a building record alone, with no entity on the map. A product of 0 means that nothing is
// being produced.
std::shared_ptr<HomeBuildingInfo> LocBuilding(int64_t uid, int32_t cid, int32_t cell,
                                              int32_t product = 0) {
  auto info = std::make_shared<HomeBuildingInfo>();
  info->Uid = uid;
  info->UpgradeCid = cid;
  info->MapGridIndex = cell;
  info->ProductCid = product;
  return info;
}

// Builds a worker record alone, without a unit; a building id of 0 means the worker is not bound
// anywhere.
std::shared_ptr<HomeWorkerInfo> LocWorker(int64_t uid, int64_t buildingUid = 0) {
  auto info = std::make_shared<HomeWorkerInfo>();
  info->Uid = uid;
  info->ResidentCid = ProdTesting::kResident;
  info->WorkerSynsCid = 5;
  info->BindBuildingUid = buildingUid;
  return info;
}

// A connected client with an event bus, the process's store over a live
// 14 x 12 home with two workshops (one producing), each with its record.
class LocLocalTest : public ::testing::Test {
 public:
  // Order matters: the connection comes first, then the event bus and the configuration, then the
  // data's link to the home, and last the shops that need all of these.
  void SetUp() override {
    ASSERT_TRUE(world.Connect());
    world.runtime->CreateObject("EventBus")->AddComponent<GameEventManager>();
    ProdTesting::ProdInstallConfig();
    // The store is published through a static pointer, so TearDown has to take it back.
    DataMain::playerHomeData = store;
    data.SetPlayerHomeMap(&host);
    // A static callback that captures this fixture; it counts the notices about worker changes and
    // must be cleared before the fixture is gone.
    PlayerHomeData::HomeWorkerNumChange = [this] { ++numChanges; };
    shop = AddShop(kLocShop, 2, 2, 11);
    idleShop = AddShop(kLocIdleShop, 8, 2, 0);
    // Taken at the end of the set-up, so that messages sent while connecting are not held against
    // the test.
    sentBefore = world.loopback.Received().size();
  }
  void TearDown() override {
    // A few steps let anything still under way reach the loopback server before the counts are
    // compared.
    world.Step(4);
    EXPECT_EQ(world.loopback.Received().size(), sentBefore)
        << "a local operation reached the server";
    // Both statics outlive the test, and the callback would otherwise point to a destroyed
    // fixture.
    PlayerHomeData::HomeWorkerNumChange = nullptr;
    DataMain::playerHomeData = nullptr;
  }

  // Files a building on both sides: the entity in the construction component and a record with the
  // same id in the data. The cell is worked out from the same column and row, so (8, 2) becomes 8
  // + 2 * 14 = 36.
  HomeBuildingDE::Ref AddShop(int64_t uid, int32_t col, int32_t row, int32_t product) {
    auto entity = HomeBuildingDE::CreateExistBuilding(bld.home, uid, kWorkshop, col, row, false);
    bld.home.Constrcution()->AppendBuilding(entity, nullptr);
    data.AppendBuilding(LocBuilding(uid, kWorkshop, col + row * kLocWidth, product));
    return entity;
  }
  HomeWorkerComp::UnitRef Unit(int64_t uid) { return bld.home.Worker()->GetWorkerUnitByUid(uid); }
  // Gives -1 when the unit has no order, so a missing order fails a status check instead of
  // crashing it.
  static int32_t OrderStatus(const HomeWorkerComp::UnitRef& unit) {
    const auto order = ProdTesting::ProdHome::OrderOf(unit);
    return order != nullptr ? order->CurrentStatus() : -1;
  }
  // Registers for `key` and returns the argument pairs heard.
  std::shared_ptr<std::vector<std::pair<int64_t, int64_t>>> Listen(const char* key) {
    // The list is shared with the handler, so it stays alive for as long as either the test or the
    // registration holds it.
    auto heard = std::make_shared<std::vector<std::pair<int64_t, int64_t>>>();
    GameEventManager::RegistEvent(
        key, "LocTest", [heard](const std::string&, const GameEventManager::EventArgs& a) {
          // Read as signed 64-bit numbers, so that ids wider than 32 bits come through whole.
          heard->emplace_back((*a)[0].Signed(), (*a)[1].Signed());
        });
    return heard;
  }

  // The members below depend on this order: the clock uses the world and the home, the host points
  // to the home, and data is a reference into the store.
  FacadeTestWorld world;
  BldTesting::BldHome bld{BldTesting::BldLand(kLocWidth, 12)};
  // Each tick of the home's clock can also step the world, so timers and frames advance together.
  HomeTesting::WorkerHomeClock clock{[this] { world.Step(1); }, bld.home};
  LocHost host{&bld.home};
  std::shared_ptr<PlayerHomeData> store = std::make_shared<PlayerHomeData>();
  PlayerHomeData& data = *store;
  HomeBuildingDE::Ref shop, idleShop;
  int numChanges = 0;
  size_t sentBefore = 0;
};

// LocalAppendBuilding is run on no record, a known id, a new building to be created and a new
// record for an entity already standing. The callback, the record list, the event and the entity's
// status are checked for each.
TEST_F(LocLocalTest, AppendingABuildingFilesItOnceAndStartsItsProduct) {
  struct Case {
    const char* name;
    std::shared_ptr<HomeBuildingInfo> record;
    bool exist;
    bool expectAdded;    // a new record
    bool expectWorking;  // the entity got the product
  };
  // A building already filed in the construction component, without record.
  auto placed = HomeBuildingDE::CreateExistBuilding(bld.home, 31, kWorkshop, 2, 7, false);
  bld.home.Constrcution()->AppendBuilding(placed, nullptr);
  // Reuses the first shop's id with another type, cell and product, so that any overwriting of the
  // filed record would show.
  auto known = LocBuilding(kLocShop, kWorkshop + 1, 99, 12);
  auto fresh = LocBuilding(32, kWorkshop, 8 + 7 * kLocWidth, 0);
  // Its cell, 2 + 7 * 14 = 100, is where the entity above already stands.
  auto filed = LocBuilding(31, kWorkshop, 2 + 7 * kLocWidth, 13);
  filed->LastReceiveTime = 5000;
  filed->ProgressFinishTime = 9000;
  const Case cases[] = {
      {"none", nullptr, false, false, false},
      {"known id", known, false, false, false},
      {"new, created", fresh, false, true, false},
      {"new, already placed", filed, true, true, true},
  };
  for (const Case& c : cases) {
    // Events left from the set-up or the case before are delivered and dropped, so the list read
    // below belongs to this case alone.
    bld.Deliver();
    bld.events.clear();
    int calls = 0;
    const size_t before = data.AllBuildingList().size();
    data.LocalAppendBuilding(
        c.record, [&] { ++calls; }, c.exist);
    const auto appended = bld.EventsOf<HomeMapEvent::AppendBuildingEvent>();
    // A created building calls back once the view has put it in place.
    for (const auto& e : appended)
      if (e->FinishCallback) e->FinishCallback();
    // Each record given leads to exactly one callback: directly for a known or standing building,
    // through the event for a created one.
    EXPECT_EQ(calls, c.record != nullptr ? 1 : 0) << c.name;
    EXPECT_EQ(data.AllBuildingList().size(), before + (c.expectAdded ? 1 : 0)) << c.name;
    // An event is raised only when the view has something new to put in place.
    EXPECT_EQ(appended.size(), c.record == fresh ? 1u : 0u) << c.name;
    if (c.record == nullptr) continue;
    // Whichever way the record came in, an entity with its id has to be found afterwards.
    const auto entity = bld.home.Constrcution()->Get(c.record->Uid);
    ASSERT_NE(entity, nullptr) << c.name;
    EXPECT_EQ(entity->StatusComp()->Status() == BuildingStatusComp::StatusEnum::Working,
              c.expectWorking)
        << c.name;
  }
  // The known id kept its first record and its entity.
  EXPECT_EQ(data.GetBuildingInfo(kLocShop)->UpgradeCid, kWorkshop);
  EXPECT_EQ(bld.home.Constrcution()->Get(kLocShop), shop);
  const auto created = bld.home.Constrcution()->Get(32);
  // Column and row are recovered from the record's cell index: 106 = 8 + 7 * 14.
  EXPECT_EQ(created->Location()->PivotCol(), 8);
  EXPECT_EQ(created->Location()->PivotRow(), 7);
  // Finish time and product come from the record, though the entity was made earlier without
  // either.
  EXPECT_EQ(placed->CollectComp()->FinishTimeMS(), 9000);
  EXPECT_EQ(placed->CollectComp()->HomePlantationCid(), 13);

  // Removing takes away the record and the entity together.
  data.LocalRemoveBuilding(32);
  EXPECT_EQ(data.GetBuildingInfo(32), nullptr);
  EXPECT_EQ(bld.home.Constrcution()->Get(32), nullptr);
}

// View workers are figures without a worker record; the script shows, turns, moves and removes
// them by id.
TEST_F(LocLocalTest, ScriptedWorkersShowTurnAndStandWhereTold) {
  HomeMapBlockComp* grid = bld.home.HomeBlockComp();
  // Column 3, row 9: 3 + 9 * 14 = 129. The second figure, at cell + 4, stands in the same row at
  // column 7.
  const int32_t cell = 3 + 9 * kLocWidth;
  data.LocalAppendViewWorker(900, 7, cell);
  const auto figure = Unit(900);
  ASSERT_NE(figure, nullptr);
  // A map cell is divided into finer logic cells, and a figure is put on the middle one.
  EXPECT_EQ(figure->WorkerLocation()->LogicLocation(), grid->MapToMiddleLogic(cell));
  HomeTesting::PlaceWorkerOnMap(bld.home, 901, cell + 4);

  struct Case {
    const char* name;
    std::function<void(PlayerHomeData&)> turn;
    Force expected;
  };
  // The expected facing is worked out from the two standing places with the grid's own function.
  const Force towards = HomeMapBlockComp::LogicGridGetForce(grid->MapToMiddleLogic(cell),
                                                            grid->MapToMiddleLogic(cell + 4));
  const Case cases[] = {
      {"left", [](auto& d) { d.LocalWorkerFaceToForce(900, -1); }, Force::ForceLeft},
      {"0 keeps", [](auto& d) { d.LocalWorkerFaceToForce(900, 0); }, Force::ForceLeft},
      {"right", [](auto& d) { d.LocalWorkerFaceToForce(900, 1); }, Force::ForceRight},
      {"2 keeps", [](auto& d) { d.LocalWorkerFaceToForce(900, 2); }, Force::ForceRight},
      {"missing target keeps", [](auto& d) { d.LocalWorkerFaceTo(900, 999); }, Force::ForceRight},
      {"towards the other",
       [](auto& d) { d.LocalWorkerFaceToForce(900, -1), d.LocalWorkerFaceTo(900, 901); }, towards},
      {"after a move, the same",
       [](auto& d) { d.LocalWorkerFaceToForce(900, 1), d.LocalWorkerMoveFinishFaceTo(900, 901); },
       towards},
  };
  // The cases run in order on one figure, each starting from the facing the last one left; the
  // ones that keep the facing depend on this. The last two start from opposite sides, so a turn
  // that did nothing could not pass both.
  for (const Case& c : cases) {
    c.turn(data);
    EXPECT_EQ(figure->WorkerLocation()->Force(), c.expected) << c.name;
  }

  // Sets the place at once, without a walk, so no tick is needed before the check.
  data.LocalWorkerSetMapLocation(900, cell + 2);
  EXPECT_EQ(figure->WorkerLocation()->LogicLocation(), grid->MapToMiddleLogic(cell + 2));
  data.LocalWorkerSetMapLocation(999, cell);  // no such unit
  data.RemoveViewWorker(900);
  EXPECT_EQ(Unit(900), nullptr);
  EXPECT_NE(Unit(901), nullptr);
}

// A walk has three signals: the start action, the location's own finish event and the finish
// action, expected in that order.
TEST_F(LocLocalTest, AScriptedWalkReportsItsStartAndItsEnd) {
  HomeMapBlockComp* grid = bld.home.HomeBlockComp();
  // The walk goes along row 10 from column 1 to column 6, cells 141 to 146.
  const auto unit = HomeTesting::PlaceWorkerOnMap(bld.home, 910, 1 + 10 * kLocWidth);
  std::vector<std::string> heard;
  unit->WorkerLocation()->AddListener(MoveFinishedHandler{[&] { heard.push_back("location"); }});
  data.LocalWorkerMoveTo(
      910, 6 + 10 * kLocWidth, 100, [&] { heard.push_back("start"); },
      [&] { heard.push_back("finish"); });
  data.LocalWorkerMoveTo(
      999, 6, 100, [&] { heard.push_back("other"); }, nullptr);  // no such unit
  // Ends as soon as the three signals are in; the limit of 60 ticks makes a walk that never
  // arrives fail instead of hang.
  for (int i = 0; i < 60 && heard.size() < 3; ++i) clock.Tick(100);
  EXPECT_EQ(heard, (std::vector<std::string>{"start", "location", "finish"}));
  const int32_t goal = grid->MapToMiddleLogic(6 + 10 * kLocWidth);
  // The figure may end one logic cell from the middle of the goal cell.
  EXPECT_LE(std::abs(unit->WorkerLocation()->LogicLocation() - goal), 1);
  // Without actions the walk still goes.
  data.LocalWorkerMoveTo(910, 1 + 10 * kLocWidth, 100, nullptr, nullptr);
  // The listener added above is still registered, so the way back adds one more "location" as the
  // fourth entry, although no actions were passed.
  for (int i = 0; i < 60 && heard.size() < 4; ++i) clock.Tick(100);
  EXPECT_EQ(heard.size(), 4u);
  EXPECT_LE(std::abs(unit->WorkerLocation()->LogicLocation() -
                     grid->MapToMiddleLogic(1 + 10 * kLocWidth)),
            1);
}

// Covers three states of an area: not loaded, unknown and still to be explored. They differ in
// whether and when the callback runs.
TEST_F(LocLocalTest, UnlockingACloudAsksTheAreaComponent) {
  int calls = 0;
  data.LocalUnlockCloud(0, [&](const auto&) { ++calls; });  // areas not loaded yet
  // The areas are loaded by a coroutine, so the world is stepped until the area component exists.
  CoroutineMgr::Instance()->StarCor("LocLoadAreas", bld.home.LoadHomeAllAreaGrids());
  ASSERT_TRUE(world.StepUntil([&] { return bld.home.HomeAreaComp() != nullptr; }));
  world.Step(2);
  // This grid files every cell under area 0.
  ASSERT_TRUE(bld.home.HomeAreaComp()->UnExploreAreaDic().Contains(0));
  bld.events.clear();
  bool gotNone = false;
  data.LocalUnlockCloud(
      77, [&](const auto& grids) { ++calls, gotNone = grids == nullptr; });  // listed nowhere
  // Just one call so far: the unknown area answered at once with no grids, while the request made
  // before loading was dropped without an answer.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(gotNone);
  data.LocalUnlockCloud(0, [&](const auto&) { ++calls; });
  // For a listed area the component raises an event, and the callback waits for the exploring to
  // be done; the count therefore stays at 1.
  const auto asked = bld.EventsOf<HomeMapEvent::RequestExploreAreaEvent>();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]->areaId, 0);
  EXPECT_EQ(calls, 1) << "the area calls back once explored";
  const auto list = PlayerHomeData::CreatePBRewardInfoList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->empty());
  EXPECT_NE(PlayerHomeData::CreateHomeDispatchWorkerSpeedUpS2C(), nullptr);
  // Both results are alive during the comparison, so different pointers mean that each call makes
  // a new object.
  EXPECT_NE(PlayerHomeData::CreateHomeDispatchWorkerSpeedUpS2C(),
            PlayerHomeData::CreateHomeDispatchWorkerSpeedUpS2C());
}

// A dispatch binds the record, puts a unit on the map and gives it an order chosen by the
// building's product.
TEST_F(LocLocalTest, SendingAWorkerToAHomeBuildingWorksOrRestsByItsProduct) {
  struct Case {
    const char* name;
    int64_t worker;
    int64_t building;
    int32_t expectedStatus;
  };
  const Case cases[] = {
      {"producing", kLocWorker, kLocShop, PlayerHomeType::UnitStatus_Work},
      {"no product", kLocWorker + 1, kLocIdleShop, PlayerHomeType::UnitStatus_Sleep},
  };
  // The records go in first, because a dispatch for an id without a record does nothing, as the
  // last check shows.
  for (const Case& c : cases) data.AppendWorker(LocWorker(c.worker));
  for (const Case& c : cases) {
    data.BuildingDispatchWorkerSuccess(c.building, c.worker, gamepb::Dispatch_Home_Build, false);
    EXPECT_EQ(data.GetWorkerInfo(c.worker)->BindBuildingUid, c.building) << c.name;
    ASSERT_NE(Unit(c.worker), nullptr) << c.name;
    // Product 11 in the first shop's record leads to work; product 0 in the second's leads to
    // sleep.
    EXPECT_EQ(OrderStatus(Unit(c.worker)), c.expectedStatus) << c.name;
  }
  EXPECT_EQ(shop->WorkerNum(), 1);
  // A worker without a record goes nowhere.
  data.BuildingDispatchWorkerSuccess(kLocShop, 999, gamepb::Dispatch_Home_Build, false);
  EXPECT_EQ(Unit(999), nullptr);
}

// Stage buildings are not on the home map, so binding and unbinding change the record and raise an
// event, with no unit involved.
TEST_F(LocLocalTest, StageBuildingsHearBothIdsAndTheRecordFollows) {
  const auto synced = Listen("SyncStageBuildingDispatch");
  const auto removed = Listen("RemoveStageBuildingDispatch");
  // No worker records at all: nothing.
  data.BuildingDispatchWorkerSuccess(7001, kLocWorker, gamepb::Dispatch_Stage_Build, false);
  data.BuildingDischargeWorkerSuccess(7001, kLocWorker, gamepb::Dispatch_Stage_Build, false);
  // Events arrive on a later step, so some steps must pass before an empty list proves anything.
  world.Step(4);
  EXPECT_TRUE(synced->empty());
  EXPECT_TRUE(removed->empty());

  const auto record = LocWorker(kLocWorker);
  // Starts at a real position so that the reset to -1 on discharge can be seen.
  record->WorkingPosIndex = 3;
  data.AppendWorker(record);
  const int64_t stage = 7'000'000'000'001;  // wider than 32 bits
  data.BuildingDispatchWorkerSuccess(stage, kLocWorker, gamepb::Dispatch_Stage_Build, false);
  EXPECT_EQ(record->BindBuildingUid, stage);
  EXPECT_EQ(Unit(kLocWorker), nullptr);  // the home map has no stage buildings
  ASSERT_TRUE(world.StepUntil([&] { return !synced->empty(); }));
  // The building's id comes first and the worker's second.
  EXPECT_EQ(*synced, (std::vector<std::pair<int64_t, int64_t>>{{stage, kLocWorker}}));
  // Sending a worker to a stage building gives no notice of a worker change; taking it back gives
  // one.
  EXPECT_EQ(numChanges, 0);

  data.BuildingDischargeWorkerSuccess(stage, kLocWorker, gamepb::Dispatch_Stage_Build, false);
  EXPECT_EQ(record->BindBuildingUid, 0);
  EXPECT_EQ(record->WorkingPosIndex, -1);
  EXPECT_EQ(numChanges, 1);
  ASSERT_TRUE(world.StepUntil([&] { return !removed->empty(); }));
  EXPECT_EQ(*removed, (std::vector<std::pair<int64_t, int64_t>>{{stage, kLocWorker}}));
  // The registrations sit in the event manager and not in the fixture, so they are removed by the
  // tag Listen used.
  GameEventManager::UnRegistByTag("LocTest");
}

// A finished job frees the worker and the building's work point only if both records and the
// entity are found. The notice about the change needs just the two records.
TEST_F(LocLocalTest, AFinishedJobFreesTheBuildingOnlyWhileItStands) {
  struct Case {
    const char* name;
    bool knownWorker;
    bool knownBuilding;
    bool entityRemoved;
    bool expectFreed;
    int expectedCalls;
  };
  const Case cases[] = {
      {"standing building", true, true, false, true, 1},
      {"entity removed: record stays bound", true, true, true, false, 1},
      {"no worker record", false, true, false, false, 0},
      {"no building record", true, false, false, false, 0},
  };
  int32_t i = 0;
  for (const Case& c : cases) {
    // Each case has a building of its own; the worker holds its first work
    // point.
    const int64_t uid = kLocWorker + i, buildingUid = 40 + i;
    auto building =
        HomeBuildingDE::CreateExistBuilding(bld.home, buildingUid, kWorkshop, 2 + 3 * i, 6, false);
    bld.home.Constrcution()->AppendBuilding(building, nullptr);
    if (c.knownBuilding)
      data.AppendBuilding(LocBuilding(buildingUid, kWorkshop, 2 + 3 * i + 6 * kLocWidth));
    ++i;
    const auto record = LocWorker(uid, buildingUid);
    if (c.knownWorker) data.AppendWorker(record);
    BuildingConsoleComp* console = building->Console();
    // This names a free work point, or -1 if there is none, but does not take it; SetConsoleIndex
    // below does. The record keeps the point's value, not its index.
    const int32_t point = console->DistributeConsoleIndex();
    ASSERT_NE(point, -1) << c.name;
    console->SetConsoleIndex(point);
    record->WorkingPosIndex = console->GetConsoleIndexValue(point);
    building->SetWorkerNum(1);
    // Drops the entity from the component while its record stays in the data. The local reference
    // keeps the object itself alive.
    if (c.entityRemoved) bld.home.Constrcution()->SetBuilding(buildingUid, nullptr);
    numChanges = 0;

    data.BuildingWorkerJobFinish(uid);
    EXPECT_EQ(numChanges, c.expectedCalls) << c.name;
    EXPECT_EQ(record->BindBuildingUid, c.expectFreed ? 0 : buildingUid) << c.name;
    EXPECT_EQ(record->WorkingPosIndex == -1, c.expectFreed) << c.name;
    // With the entity gone from the component, its worker count and work points are not looked at.
    if (c.entityRemoved) continue;
    EXPECT_EQ(building->WorkerNum(), c.expectFreed ? 0 : 1) << c.name;
    // A freed point is offered again; one still taken is passed over.
    EXPECT_EQ(console->DistributeConsoleIndex() == point, c.expectFreed) << c.name;
  }
  // Never below none.
  shop->SetWorkerNum(0);
  data.AppendWorker(LocWorker(700, kLocShop));
  data.BuildingWorkerJobFinish(700);
  EXPECT_EQ(shop->WorkerNum(), 0);
}

// A discharge from a home building runs the job's end through the worker component, which then
// updates the record, the building's count and the notice.
TEST_F(LocLocalTest, TakingAWorkerOutEndsItsJobThroughTheWorkerComponent) {
  data.AppendWorker(LocWorker(kLocWorker));
  data.BuildingDispatchWorkerSuccess(kLocShop, kLocWorker, gamepb::Dispatch_Home_Build, false);
  ASSERT_NE(Unit(kLocWorker), nullptr);
  ASSERT_EQ(shop->WorkerNum(), 1);
  // The dispatch above is left out of the count, so the 1 expected below belongs to the discharge.
  numChanges = 0;
  data.BuildingDischargeWorkerSuccess(kLocShop, kLocWorker, gamepb::Dispatch_Home_Build, true);
  const auto record = data.GetWorkerInfo(kLocWorker);
  EXPECT_EQ(record->BindBuildingUid, 0);
  EXPECT_EQ(record->WorkingPosIndex, -1);
  EXPECT_EQ(shop->WorkerNum(), 0);
  EXPECT_EQ(numChanges, 1);
  // The unit's order ended; placeholders stand in at the work points.
  clock.Tick(100);
  EXPECT_EQ(Unit(kLocWorker), nullptr);
  ASSERT_NE(bld.home.Worker()->GetBuildingWorkerUnits(kLocShop), nullptr);

  // The worker component tells the record also when the unit is not listed.
  const auto unlisted = LocWorker(kLocWorker + 1);
  data.AppendWorker(unlisted);
  // Bound by hand after it was filed: the data shares this record, so it sees the change, while no
  // unit is made for the worker.
  unlisted->BindBuildingUid = kLocIdleShop;
  unlisted->WorkingPosIndex = 0;
  idleShop->SetWorkerNum(1);
  bld.home.Worker()->ProductionWorkerJobFinish(kLocWorker + 1, false);
  EXPECT_EQ(unlisted->BindBuildingUid, 0);
  EXPECT_EQ(idleShop->WorkerNum(), 0);
  // One notice from the discharge above and one from this call.
  EXPECT_EQ(numChanges, 2);
}

// AppendDataWorker files a record and, if it names a building, makes the unit too; a merge takes
// out both old workers and files the result.
TEST_F(LocLocalTest, ScriptRecordsJoinOnceAndMergesReplaceBoth) {
  data.AppendDataWorker(LocWorker(kLocWorker, kLocShop));
  EXPECT_EQ(numChanges, 1);
  ASSERT_NE(Unit(kLocWorker), nullptr);
  EXPECT_EQ(OrderStatus(Unit(kLocWorker)), PlayerHomeType::UnitStatus_Work);
  data.AppendDataWorker(LocWorker(kLocWorker + 1));  // no job: no unit
  EXPECT_EQ(Unit(kLocWorker + 1), nullptr);
  // Same id but another building, so a replaced record would show in the binding checked below.
  const auto again = LocWorker(kLocWorker, kLocIdleShop);
  data.AppendDataWorker(again);  // present: nothing
  // One notice for each of the two new workers and none for the repeated id.
  EXPECT_EQ(numChanges, 2);
  EXPECT_EQ(data.GetWorkerInfo(kLocWorker)->BindBuildingUid, kLocShop);

  std::vector<int64_t> merged;
  data.OnWorkerMergeSuccess(kLocWorker, kLocWorker + 1, LocWorker(650),
                            [&](int64_t id) { merged.push_back(id); });
  EXPECT_EQ(data.GetWorkerInfo(kLocWorker), nullptr);
  EXPECT_EQ(data.GetWorkerInfo(kLocWorker + 1), nullptr);
  EXPECT_NE(data.GetWorkerInfo(650), nullptr);
  EXPECT_EQ(merged, std::vector<int64_t>{650});
  // The whole merge, two records out and one in, gives a single notice.
  EXPECT_EQ(numChanges, 3);
  // Nothing is left to take out or add here, yet the notice still comes, and the missing callback
  // is skipped.
  data.OnWorkerMergeSuccess(1, 2, LocWorker(650), nullptr);  // present id, no callback
  EXPECT_EQ(numChanges, 4);
}

}  // namespace
