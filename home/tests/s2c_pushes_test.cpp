// The home controller as the receiver of the store's pushes and as the
// carrier of the home requests: what each push changes in the store, the
// model and the view, the chest and reward-event requests on the loopback
// server, and the script-layer selection by function.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/data_main.h"
#include "account/reward_data.h"
#include "config/config_main.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "frame/function_enum.h"
#include "frame/game_all_to_oneself_manager.h"
#include "frame/game_event_manager.h"
#include "game_utils/fun.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_block_comp.h"
#include "home/home_map_event.h"
#include "home/home_map_reward_box_comp.h"
#include "home/home_opening_buildings_comp.h"
#include "home/home_reward_box.h"
#include "home/home_selected_building_comp.h"
#include "home/player_home_data.h"
#include "home/player_home_map.h"
#include "home/testing/home_fixtures.h"
#include "home/testing/home_loopback_script.h"
#include "home/testing/recording_home_view.h"
#include "home/tests/bld_fake_home_config.h"
#include "home/tests/bld_home_fixture.h"
#include "net/tests/support/facade_test_world.h"
#include "platform/engine/engine_log.h"
#include "protocol/gamepb/home_facilities.pb.h"
#include "protocol/gamepb/home_state.pb.h"
#include "ui/manager/ui_manager.h"

namespace {

using BoxRef = std::shared_ptr<HomeRewardBox>;

// Cells are numbered col + row * 12, so (11, 11) is 143, the last cell of the 12 x 12 land.
constexpr int32_t kS2cWidth = 12;
// Uids of the three buildings; their config ids come from BldTesting and are a separate set of
// numbers.
constexpr int64_t kS2cSmithy = 11, kS2cGold = 12, kS2cKitchen = 13;
// Function values the fixture's config hook maps to building rows.
constexpr int32_t kS2cFuncGold = 901, kS2cFuncKitchen = 902, kS2cFuncNone = 903;

// One call of ShowRewardFly. The target handle and the finish callback are reduced to whether they
// were set, so calls can be compared as a whole with ==.
struct S2cFly {
  int32_t itemId;
  int64_t itemNum;
  bool hasTarget;
  bool showUIEffect;
  bool hasFinish;
  bool showBg;
  bool showFloatText;
  bool operator==(const S2cFly&) const = default;
};

gamepb::HomeCleanEventChest S2cChest(int64_t uid, int32_t cid, int32_t pos,
                                     gamepb::HomeCleanEventChestType type) {
  gamepb::HomeCleanEventChest chest;
  chest.set_uid(uid);
  chest.set_cid(cid);
  chest.set_pos(pos);
  chest.set_chesttype(type);
  return chest;
}

// True if a captured line contains the text anywhere, so callers need not know what the log puts
// around it.
bool S2cLogged(const Platform::Engine::LogCapture& logs, const std::string& text) {
  for (const std::string& line : logs.Lines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// A connected client with an event bus, the process's store, and a server
// controller over a live 12 x 12 home (a smithy, a gold mine and a
// kitchen) with a recording view; its listeners are registered.
class S2cPushesTest : public ::testing::Test {
 public:
  void SetUp() override {
    UIManager::TEST_Reset();
    // A fatal failure here keeps the test body from running, while TearDown still runs.
    ASSERT_TRUE(world.Connect());
    script.Basic();
    world.runtime->CreateObject("EventBus")->AddComponent<GameEventManager>();
    // The building configs have to be in place before the buildings are created below.
    FakeHomeConfig::Install();
    HomeMapBlockComp::ResetStaticsForTests();
    auto made = HomeTesting::MakeAsciiHome(BldTesting::BldLand(kS2cWidth, 12));
    // The raw pointer is taken before ownership moves into home. It gives access to the recorded
    // events and is valid as long as home is.
    recording = made.get();
    home = std::shared_ptr<PlayerHome>(std::move(made));
    boxes = home->RewardBoxComp();
    smithy = Build(kS2cSmithy, BldTesting::kSmithy, 2, 2);
    gold = Build(kS2cGold, BldTesting::kGoldLv1, 7, 2);
    kitchen = Build(kS2cKitchen, BldTesting::kKitchen, 2, 7);
    // The store must be set before RegistS2CListener, which ties the controller to it.
    DataMain::playerHomeData = store;
    // false makes the controller of the server's home; a local one, made with true, sends no
    // requests.
    ctl = PlayerHomeMap::Create(false);
    ctl->TEST_SetModel(home);
    ctl->TEST_SetObject(view);
    ctl->RegistS2CListener();
    // Maps the gold function to row 1 and the kitchen function to row 3; everything else gets 0,
    // which the tests use as having no building.
    ConfigTools::GetBuildingIDByFunction = [](int32_t function) {
      return function == kS2cFuncGold ? 1 : function == kS2cFuncKitchen ? 3 : 0;
    };
    // Records the call instead of showing anything. The position is not stored, but its z has to
    // be 0 in every call.
    ConfigTools::ShowRewardFly =
        [this](Platform::Engine::Vector3 pos, int32_t itemId, int64_t itemNum,
               Platform::Engine::Handle<Platform::Engine::Transform> target, bool showUIEffect,
               std::function<void()> finish, bool showBg, bool showFloatText) {
          EXPECT_EQ(pos.z, 0.0f);
          flies.push_back({itemId, itemNum, static_cast<bool>(target), showUIEffect,
                           static_cast<bool>(finish), showBg, showFloatText});
        };
    ConfigTools::InitAllHeroAddBuff = [this] { order.push_back("InitAllHeroAddBuff"); };
  }
  // The hooks are static and their lambdas capture this, so they are cleared before the fixture
  // goes. The store pointer and the other process-wide state are reset for the next test.
  void TearDown() override {
    ConfigTools::GetBuildingIDByFunction = nullptr;
    ConfigTools::ShowRewardFly = nullptr;
    ConfigTools::InitAllHeroAddBuff = nullptr;
    GameEventManager::UnRegistByTag("S2cTest");
    GameAllToOneselfManager::Instance()->Stop();
    ctl.reset();
    DataMain::playerHomeData = nullptr;
    HomeMapBlockComp::ResetStaticsForTests();
    UIManager::TEST_Reset();
  }

  // Puts a finished building into the home model only. A test that needs a record in the store
  // appends one itself.
  HomeBuildingDE::Ref Build(int64_t uid, int32_t cid, int32_t col, int32_t row) {
    auto entity = HomeBuildingDE::CreateExistBuilding(*home, uid, cid, col, row, false);
    home->Constrcution()->AppendBuilding(entity, nullptr);
    return entity;
  }
  // A home info, so the store applies pushes at once.
  void Entered() { store->SetHomelandInfo(std::make_shared<gamepb::HomeInfo>()); }
  // Steps frames until the server has no call left to answer. The result is false if StepUntil
  // gave up, so callers assert it.
  bool Settle() {
    return world.StepUntil([&] { return world.server->Game().CallCount() == 0; });
  }
  // Makes a new object on each call and returns a handle to its transform, for use as the view's
  // reward anchor.
  Platform::Engine::Handle<Platform::Engine::Transform> Anchor() {
    anchorObject = world.runtime->CreateObject("RewardAnchor");
    return Platform::Engine::HandleOf(&anchorObject->GetTransform());
  }

  // Declared before script, which is built on its loopback and so must be destroyed before it.
  FacadeTestWorld world;
  HomeTesting::HomeLoopbackScript script{world.loopback};
  std::shared_ptr<PlayerHome> home;
  // Borrowed from home, like boxes below; neither is owned here.
  HomeTesting::RecordingHome* recording = nullptr;
  HomeMapRewardBoxComp* boxes = nullptr;
  HomeBuildingDE::Ref smithy, gold, kitchen;
  std::shared_ptr<PlayerHomeData> store = std::make_shared<PlayerHomeData>();
  std::shared_ptr<HomeTesting::RecordingHomeView> view =
      std::make_shared<HomeTesting::RecordingHomeView>();
  std::shared_ptr<PlayerHomeMap> ctl;
  Platform::Engine::Handle<Platform::Engine::SceneObject> anchorObject;
  std::vector<S2cFly> flies;
  std::vector<std::string> order;
};

TEST_F(S2cPushesTest, BuildingPagesEndTheDownloadOnceOnTheLastPage) {
  struct Page {
    int32_t total, cur;
    std::vector<int64_t> uids;
  };
  const struct {
    const char* name;
    std::vector<Page> pages;
    // Lines of `order` after each page.
    std::vector<size_t> linesAfter;
    std::vector<int64_t> records;
  } cases[] = {
      {"two pages", {{2, 0, {1, 2}}, {2, 1, {3}}}, {0, 2}, {1, 2, 3}},
      {"page 0 of 1 is the last", {{1, 0, {5}}}, {2}, {5}},
      {"a later last page finds the action gone", {{1, 0, {6}}, {1, 0, {7}}}, {2, 2}, {6, 7}},
      {"an empty page is ignored, numbers included", {{1, 0, {}}}, {0}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store->ClearRecords();
    order.clear();
    // Armed anew for each case, because a finished download removes it.
    store->BuildingReceiveFinishAction = [this] { order.push_back("finish"); };
    for (size_t i = 0; i < c.pages.size(); ++i) {
      gamepb::HomeBuildingInfoS2C page;
      page.set_totalpage(c.pages[i].total);
      page.set_curpage(c.pages[i].cur);
      for (const int64_t uid : c.pages[i].uids) page.add_buildinglist()->set_id(uid);
      ctl->OnHomeBuildingInfoS2C(page);
      EXPECT_EQ(order.size(), c.linesAfter[i]) << "after page " << i;
    }
    if (!order.empty()) {
      EXPECT_EQ(order, (std::vector<std::string>{"finish", "InitAllHeroAddBuff"}));
    }
    std::vector<int64_t> records;
    for (const auto& record : store->AllBuildingList()) records.push_back(record->Uid);
    EXPECT_EQ(records, c.records);
  }
}

TEST_F(S2cPushesTest, ABuildingRecordTakesItsFieldsAndAUidKeepsItsFirstRecord) {
  gamepb::HomeBuildingInfoS2C page;
  page.set_totalpage(1);
  auto* b = page.add_buildinglist();
  b->set_id(40);
  b->set_cfgid(BldTesting::kGoldLv1);
  b->set_pos(17);
  b->set_plantid(5);
  b->set_rewardtime(1000);
  b->set_finishtime(2000);
  b->set_isexistreward(true);
  // The same uid with another config id: the first record wins, so UpgradeCid stays kGoldLv1 and
  // the list keeps one entry.
  auto* again = page.add_buildinglist();
  again->set_id(40);
  again->set_cfgid(BldTesting::kGoldLv2);
  ctl->OnHomeBuildingInfoS2C(page);
  const auto record = store->GetBuildingInfo(40);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->UpgradeCid, BldTesting::kGoldLv1);
  EXPECT_EQ(record->MapGridIndex, 17);
  EXPECT_EQ(record->ProductCid, 5);
  EXPECT_EQ(record->LastReceiveTime, 1000);
  EXPECT_EQ(record->ProgressFinishTime, 2000);
  EXPECT_EQ(store->AllBuildingList().size(), 1u);
  // Without a store the page goes nowhere (and no store is made).
  DataMain::playerHomeData = nullptr;
  // A new uid, so a page that was stored after all would show up as record 41. The fixture's own
  // pointer keeps the store alive for that check.
  page.mutable_buildinglist(0)->set_id(41);
  ctl->OnHomeBuildingInfoS2C(page);
  EXPECT_EQ(DataMain::playerHomeData, nullptr);
  EXPECT_EQ(store->GetBuildingInfo(41), nullptr);
}

TEST_F(S2cPushesTest, AutomaticRewardsRoundHalvesToEvenAndNeedAView) {
  // The record is added by hand, because Build puts the gold mine into the model but not into the
  // store.
  auto record = std::make_shared<HomeBuildingInfo>();
  record->Uid = kS2cGold;
  record->UpgradeCid = BldTesting::kGoldLv1;
  store->AppendBuilding(record);
  const struct {
    int32_t itemNum;
    float addition;
    // The number that the view is told to show: item count plus addition, rounded with halves
    // going to the even neighbour. 2 + 0.5 gives 2 and 2 + 1.5 gives 4; rounding halves up would
    // turn the first into 3.
    int32_t shown;
  } cases[] = {{2, 0.5f, 2}, {2, 1.5f, 4}, {3, 0.4f, 3}, {3, 0.6f, 4}, {0, 0.0f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.itemNum) + " + " + std::to_string(c.addition));
    view->lines.clear();
    gamepb::HomeBuildRewardAutoS2C push;
    auto* entry = push.add_list();
    entry->set_buildid(kS2cGold);
    entry->set_itemid(9);
    entry->set_itemnum(c.itemNum);
    entry->set_addition(c.addition);
    entry->set_rewardtime(500 + c.itemNum);
    entry->set_finishtime(900);
    ctl->OnHomeBuildRewardAutoS2C(push);
    EXPECT_EQ(view->Lines("OnShowBuildingRewardElement"),
              (std::vector<std::string>{"OnShowBuildingRewardElement 12 3 9 " +
                                        std::to_string(c.shown)}));
    // The push also moves the record's receive time, even when the amount shown is 0.
    EXPECT_EQ(record->LastReceiveTime, 500 + c.itemNum);
  }
  // A destroyed view: dropped, the record left as it was.
  view->destroyed = true;
  view->lines.clear();
  gamepb::HomeBuildRewardAutoS2C late;
  late.add_list()->set_buildid(kS2cGold);
  // 7 differs from the times used above, so an applied push could not go unnoticed.
  late.mutable_list(0)->set_rewardtime(7);
  ctl->OnHomeBuildRewardAutoS2C(late);
  EXPECT_TRUE(view->lines.empty());
  EXPECT_NE(record->LastReceiveTime, 7);
}

TEST_F(S2cPushesTest, SpeedUpRewardsFlyOnlyPositiveItemsFromAnAnchor) {
  const struct {
    const char* name;
    bool anchor;
    std::vector<std::pair<int32_t, int32_t>> items;
    // Expected calls in order. For these rewards there is no target, no finish callback, no
    // background and no float text, just the UI effect.
    std::vector<S2cFly> flown;
  } cases[] = {
      {"two items",
       true,
       {{4, 3}, {5, 1}},
       {{4, 3, false, true, false, false, false}, {5, 1, false, true, false, false, false}}},
      {"an item of count 0 flies nothing",
       true,
       {{4, 0}, {5, 2}},
       {{5, 2, false, true, false, false, false}}},
      {"no items", true, {}, {}},
      {"no anchor flies nothing", false, {{4, 3}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    flies.clear();
    // An empty handle stands for a view that has no place to start the rewards from.
    view->rewardsTrans =
        c.anchor ? Anchor() : Platform::Engine::Handle<Platform::Engine::Transform>{};
    gamepb::HomeDispatchWorkerSpeedUpS2C push;
    auto* entry = push.add_buildrewardlist();
    entry->set_buildid(kS2cGold);
    for (const auto& [id, num] : c.items) {
      auto* item = entry->add_rewarditem();
      item->set_itemid(id);
      item->set_itemnum(num);
    }
    ctl->OnHomeDispatchWorkerSpeedUpS2C(push);
    EXPECT_EQ(flies, c.flown);
  }
  // Without a live view the push is dropped.
  flies.clear();
  // The anchor is valid here, so the destroyed view is the only reason left for nothing to fly.
  view->rewardsTrans = Anchor();
  view->destroyed = true;
  gamepb::HomeDispatchWorkerSpeedUpS2C push;
  auto* item = push.add_buildrewardlist()->add_rewarditem();
  item->set_itemid(4);
  item->set_itemnum(1);
  ctl->OnHomeDispatchWorkerSpeedUpS2C(push);
  EXPECT_TRUE(flies.empty());
}

TEST_F(S2cPushesTest, AFisheryRefreshRedrawsTheSpotsOnlyWithAView) {
  // Two spots, at 0 and 14; position 0 is a real spot and must be drawn as well.
  gamepb::HomeFisheryRefreshS2C push;
  auto* first = push.mutable_info()->add_fisheries();
  first->set_fisherypos(0);
  first->set_quality(2);
  auto* second = push.mutable_info()->add_fisheries();
  second->set_fisherypos(14);
  second->set_quality(3);
  const struct {
    const char* name;
    bool destroyed;
    bool emptyList;
    std::vector<std::string> lines;
    // Whether the store takes the info over. It does so only together with the redraw: without a
    // view or with an empty list, neither the picture nor the store changes.
    bool stored;
  } cases[] = {
      {"with a view",
       false,
       false,
       {"OnRemoveAllFishingSpots", "OnAppendFishingSpot 0 2", "OnAppendFishingSpot 14 3"},
       true},
      {"without a view", true, false, {}, false},
      {"an empty list", false, true, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that info kept from the first one cannot pass for a new one.
    store->SetFisheryInfo(nullptr);
    view->lines.clear();
    view->destroyed = c.destroyed;
    ctl->OnHomeFisheryRefreshS2C(c.emptyList ? gamepb::HomeFisheryRefreshS2C() : push);
    // The full list is compared, so the order counts too: the old spots are removed before the
    // first new one is added.
    EXPECT_EQ(view->lines, c.lines);
    ASSERT_EQ(store->FisheryInfo() != nullptr, c.stored);
    if (c.stored) {
      EXPECT_EQ(store->FisheryInfo()->fisheries_size(), 2);
    }
  }
}

TEST_F(S2cPushesTest, ChestsArePlacedAtTheirCellOrAtRandom) {
  // The last cell, 11 + 11 * 12 = 143.
  const int32_t far = 11 + 11 * kS2cWidth;
  // An offline chest of type 1 still goes to a random cell, after its own.
  gamepb::HomeCleanEventOfflineChestS2C offline;
  *offline.add_chestlist() = S2cChest(21, 77, far, gamepb::ChestType_UnlockArea);
  ctl->OnHomeCleanEventOfflineChestS2C(offline);
  // Looked up by uid, since the cell is not known in advance. The lookup by the box's own cell
  // further down then shows that it is registered where it says it stands.
  const BoxRef box = boxes->GetNotOpenBoxById(21);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(boxes->OfflineConfigIndex(), 1);
  EXPECT_EQ(boxes->GetNotOpenBoxByMapGrid(box->mapGridPos), box);
  EXPECT_EQ(box->boxConfigId, 77);
  EXPECT_EQ(box->openUseMS, ConfigMain::constant->HomeMassOpenTime);

  // Entry chests: type 1 at its cell, the others at random; the entry list
  // is emptied afterwards.
  auto entry = std::make_shared<std::vector<gamepb::HomeCleanEventChest>>();
  // The same type and cell as in the offline push, but here the cell is honoured: the kind of push
  // matters as well as the chest type.
  entry->push_back(S2cChest(31, 78, far, gamepb::ChestType_UnlockArea));
  entry->push_back(S2cChest(32, 79, far - 1, gamepb::ChestType_Offline));
  // The store and the argument share one list. Afterwards the store's pointer is null, so the
  // chests are not placed again from there.
  store->SetEnterHomeChests(entry);
  ctl->OnAppendEventChestS2C(entry);
  ASSERT_NE(boxes->GetNotOpenBoxById(31), nullptr);
  EXPECT_EQ(boxes->GetNotOpenBoxById(31)->mapGridPos, far);
  const BoxRef random = boxes->GetNotOpenBoxById(32);
  ASSERT_NE(random, nullptr);
  EXPECT_NE(random->mapGridPos, far - 1);
  // Chest 21 left the index at 1, and placing chest 32 at random moves it on. Only a lower bound
  // is checked.
  EXPECT_GT(boxes->OfflineConfigIndex(), 1);
  EXPECT_EQ(store->EnterHomeChests(), nullptr);
}

TEST_F(S2cPushesTest, AutoSelectPicksOnlyTheOutputBuildingKinds) {
  const struct {
    const char* name;
    int32_t function;
    HomeBuildingDE::Ref selected;
  } cases[] = {
      {"gold", kS2cFuncGold, gold},
      {"kitchen", kS2cFuncKitchen, nullptr},
      {"no config", kS2cFuncNone, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Dropped before each case, or the gold mine chosen in the first would still be selected in
    // the next.
    home->Selected()->CancelSelected();
    ctl->AutoSelectBuildingByFunction(static_cast<FunctionEnum>(c.function));
    EXPECT_EQ(home->Selected()->SelectedBuildingDE(), c.selected);
  }
}

TEST_F(S2cPushesTest, PlacingContinuingAndCancellingANewBuilding) {
  HomeSelectedBuildingComp* selected = home->Selected();
  // Nowhere to continue: nothing is asked for.
  ctl->ConstructionNewBuilding(BldTesting::kSmithy, 8 + 8 * kS2cWidth, false);
  ASSERT_TRUE(selected->IsConstruction());
  // No cell has been recommended yet, so there is neither a temporary building nor a create
  // request, and the call ends quietly.
  ctl->ContinueConstrcutionBuilding(0);
  EXPECT_TRUE(home->Constrcution()->TempBuildingDic().empty());
  EXPECT_TRUE(recording->EventsOf<HomeMapEvent::RequestCreateBuildingEvent>().empty());

  // Offers one cell, 9 + 9 * 12 = 117, as the place for the next building, which lets the continue
  // go ahead.
  home->OpeningBuildings()->OnFindRecommendGridByCameraCenter =
      [](int32_t, std::vector<int32_t>& out) { out = {9 + 9 * kS2cWidth}; };
  ctl->ConstructionNewBuilding(BldTesting::kSmithy, 8 + 8 * kS2cWidth, false);
  ASSERT_TRUE(selected->IsConstruction());
  // Kept to show that the continue does not swap the building being placed for another one.
  const auto placing = selected->ConstructionBuildingDE();
  // The cell given to the continue is not used; the held building is asked for.
  ctl->ContinueConstrcutionBuilding(-7);
  EXPECT_EQ(home->Constrcution()->TempBuildingDic().size(), 1u);
  EXPECT_EQ(recording->EventsOf<HomeMapEvent::RequestCreateBuildingEvent>().size(), 1u);
  EXPECT_EQ(selected->ConstructionBuildingDE(), placing);
  ctl->CancelConstructionBuilding();
  EXPECT_FALSE(selected->IsConstruction());
}

TEST_F(S2cPushesTest, OpeningAChestGoesOverTheWireAndOpensTheBox) {
  // The box has to exist before it can be opened, so it is placed by an unlock push first.
  gamepb::HomeCleanEventUnlockAreaChestS2C placed;
  *placed.add_chestlist() = S2cChest(77, 5, 10 + 10 * kS2cWidth, gamepb::ChestType_UnlockArea);
  ctl->OnCleanUnlockAreaChestS2C(placed);
  ASSERT_NE(boxes->GetNotOpenBoxById(77), nullptr);
  gamepb::HomeCleanEventRevRep rep;
  auto* item = rep.add_rewards();
  item->set_id(9);
  item->set_num(2);
  // The answer is set up before the request goes out, since the server replies from this script.
  script.Reply(gamepb::HomeCleanEventRevReq(), rep);

  ctl->OpenHomeRewardBox(77);
  // The box moves to the opening list only once the reply has arrived, which takes some frames.
  ASSERT_TRUE(world.StepUntil([&] { return boxes->AllOpeningBoxs().ContainsKey(77); }));
  const auto sent = script.Requests<gamepb::HomeCleanEventRevReq>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].chestuid(), 77);
  const BoxRef box = *boxes->AllOpeningBoxs().Find(77);
  ASSERT_EQ(box->allRewards.size(), 1u);
  EXPECT_EQ(box->allRewards[0]->ID, 9);
  EXPECT_EQ(box->allRewards[0]->Num, 2);
  // An unknown box sends nothing.
  ctl->OpenHomeRewardBox(78);
  // Gives a request that was sent by mistake time to arrive; the count of 1 below is still the one
  // for chest 77.
  ASSERT_TRUE(Settle());
  EXPECT_EQ(script.Requests<gamepb::HomeCleanEventRevReq>().size(), 1u);
}

TEST_F(S2cPushesTest, ARefusedOrLocalChestRequestNeverCallsBack) {
  auto box = std::make_shared<HomeRewardBox>(home.get(), 55, 3000);
  int calls = 0;
  // The error is tied to the request's full message name.
  ASSERT_TRUE(script.ReplyError("gamepb.HomeCleanEventRevReq", gamepb::ResourceNotEnough));
  ctl->RequestOpenHomeRewardBox(box, [&](int64_t, const auto&) { ++calls; });
  // Makes sure that the request really reached the server, so that zero calls cannot simply mean
  // that it was never sent.
  ASSERT_TRUE(script.WaitRequest<gamepb::HomeCleanEventRevReq>().has_value());
  ASSERT_TRUE(Settle());
  // Two more frames give a late callback the chance to show itself.
  world.Step(2);
  EXPECT_EQ(calls, 0);

  // A uid beyond the 32-bit field is refused with a log, unsent.
  Platform::Engine::LogCapture logs;
  const size_t sentBefore = world.loopback.Received().size();
  // 1 << 31 is 2147483648, one more than a signed 32-bit field can hold. The box is made on the
  // spot, as the refusal depends on the uid alone.
  ctl->RequestOpenHomeRewardBox(std::make_shared<HomeRewardBox>(home.get(), int64_t{1} << 31, 3000),
                                [&](int64_t, const auto&) { ++calls; });
  world.Step(4);
  EXPECT_TRUE(S2cLogged(logs, "chest uid does not fit the request  2147483648"));
  EXPECT_EQ(world.loopback.Received().size(), sentBefore);

  // The local home sends nothing at all.
  auto local = PlayerHomeMap::Create(true);
  // Registered like the server controller, so its silence comes from being local and not from
  // missing listeners.
  local->RegistS2CListener();
  const size_t before = world.loopback.Received().size();
  local->RequestOpenHomeRewardBox(box, [&](int64_t, const auto&) { ++calls; });
  world.Step(4);
  EXPECT_EQ(world.loopback.Received().size(), before);
  EXPECT_EQ(calls, 0);
}

TEST_F(S2cPushesTest, RewardEventCompletionShowsTheCombinedRewardsOrLogs) {
  // Shared, because the event manager keeps the handler, which stays registered until TearDown
  // drops the tag.
  auto heard = std::make_shared<std::vector<std::vector<std::pair<int32_t, int32_t>>>>();
  GameEventManager::RegistEvent(
      "Rewards_ShowCommonList", "S2cTest",
      [heard](const std::string&, const GameEventManager::EventArgs& a) {
        ASSERT_EQ(a->Length(), 1);
        // The argument arrives without its type and the cast is not checked, so the list type here
        // must be the one that the sender put in.
        auto list = std::static_pointer_cast<CommonLang::List<CommonLang::Ref<RewardData>>>(
            (*a)[0].ObjectRef());
        std::vector<std::pair<int32_t, int32_t>> got;
        for (int32_t i = 0; i < list->Count(); ++i)
          got.emplace_back((*list)[i]->ID, (*list)[i]->Num);
        heard->push_back(std::move(got));
      });
  // The reply carries two events although only 5001 was asked for. Their rewards are joined into
  // one list in reply order, {7, 3} and {8, 1}, and announced by a single event.
  gamepb::HomeEventRewardRep rep;
  auto* first = rep.add_rewards();
  first->set_eventid(5001);
  auto* a = first->add_rewards();
  a->set_id(7);
  a->set_num(3);
  auto* second = rep.add_rewards();
  second->set_eventid(5002);
  auto* b = second->add_rewards();
  b->set_id(8);
  b->set_num(1);
  script.Reply(gamepb::HomeEventRewardReq(), rep);
  ctl->CompleteRewardEventment(5001, false);
  ASSERT_TRUE(world.StepUntil([&] { return !heard->empty(); }));
  EXPECT_EQ(*heard, (std::vector<std::vector<std::pair<int32_t, int32_t>>>{{{7, 3}, {8, 1}}}));

  // Nothing granted: the level-2 line and no event.
  const int32_t noticeLv = Fun::NoticeLv.load();
  // The notice level is process-wide, so it is raised for this part and put back further down.
  Fun::NoticeLv = 2;
  Platform::Engine::LogCapture logs;
  script.Reply(gamepb::HomeEventRewardReq(), gamepb::HomeEventRewardRep());
  ctl->CompleteRewardEventment(5003, false);
  ASSERT_TRUE(world.StepUntil([&] {
    return S2cLogged(logs,
                     "RequestCompleteRewardEventmentEvent    rewardList.Count <= 0          5003");
  }));
  // A few more frames, so an event sent after the log line would still be counted.
  world.Step(3);
  Fun::NoticeLv = noticeLv;
  EXPECT_EQ(heard->size(), 1u);
}

TEST_F(S2cPushesTest, HomeEventsGoToTheHookOrLeaveTheInfoWhenExpired) {
  // The test reads and edits the home info directly, so one has to be there.
  Entered();
  const auto add = [&](int64_t uid, int64_t expire) {
    auto* e = store->HomelandInfo()->add_events();
    e->set_uid(uid);
    e->set_expiretime(expire);
  };
  // An expiry time of 0 is long past, while INT64_MAX never comes, so the result does not depend
  // on the clock.
  add(1, 0);
  add(2, INT64_MAX);
  const auto uids = [&] {
    std::vector<int64_t> found;
    for (const auto& e : store->HomelandInfo()->events()) found.push_back(e.uid());
    return found;
  };
  gamepb::HomeEventS2C push;
  push.mutable_info()->set_uid(2);
  push.mutable_info()->set_expiretime(INT64_MAX);
  ctl->OnHomeEventS2C(push);  // still valid: stays
  push.mutable_info()->set_uid(1);
  push.mutable_info()->set_expiretime(0);
  ctl->OnHomeEventS2C(push);  // expired: removed
  EXPECT_EQ(uids(), (std::vector<int64_t>{2}));
  std::vector<int64_t> hooked;
  // Once this hook is set it gets the event instead. Event 2 is now pushed as expired and still
  // stays in the info, so removing it is left to the hook.
  store->OnEventStatusChanged = [&](const gamepb::HomeEvent& e) { hooked.push_back(e.uid()); };
  push.mutable_info()->set_uid(2);
  push.mutable_info()->set_expiretime(0);
  ctl->OnHomeEventS2C(push);
  EXPECT_EQ(hooked, (std::vector<int64_t>{2}));
  EXPECT_EQ(uids(), (std::vector<int64_t>{2}));
}

TEST_F(S2cPushesTest, PushesThroughTheStoreReachTheControllerUntilReleased) {
  Entered();
  // Registering made this controller the store's home map.
  EXPECT_EQ(store->HomeMap(), ctl.get());
  EXPECT_FALSE(store->IsLocal());
  gamepb::PlayerHomeLevelS2C level;
  level.set_homelevel(5);
  level.set_homeprosperitypoint(40);
  // Pushes enter through the store in this test, since its links to the controller are what is
  // being checked; the other tests mostly call the controller directly.
  store->OnPlayerHomeLevelS2C(level);
  EXPECT_EQ(store->HomelandLevel(), 5);
  EXPECT_EQ(store->HomelandBoom(), 40);

  ctl->ReleaseS2CListener();
  // The five cleared slots: building pages, home events, worker rewards,
  // speed-up rewards and offline chests reach nothing.
  store->BuildingReceiveFinishAction = [this] { order.push_back("finish"); };
  gamepb::HomeBuildingInfoS2C page;
  page.set_totalpage(1);
  page.add_buildinglist()->set_id(90);
  // A last page, so with the slot still in place it would have stored record 90 and run the finish
  // action.
  store->OnBuildingInfoS2C(page);
  EXPECT_EQ(store->GetBuildingInfo(90), nullptr);
  EXPECT_TRUE(order.empty());
  // Neither the stored event nor the push sets an expiry time, so it is 0 and counts as expired. A
  // connected slot would have removed the event.
  store->HomelandInfo()->add_events()->set_uid(3);
  gamepb::HomeEventS2C expired;
  expired.mutable_info()->set_uid(3);
  store->OnHomeEventS2C(expired);
  EXPECT_EQ(store->HomelandInfo()->events_size(), 1);
  // The anchor and a positive count are both given, so only the cleared slot can keep the reward
  // from flying.
  view->rewardsTrans = Anchor();
  gamepb::HomeDispatchWorkerSpeedUpS2C speedUp;
  auto* item = speedUp.add_buildrewardlist()->add_rewarditem();
  item->set_itemid(4);
  item->set_itemnum(1);
  store->OnHomeDispatchWorkerSpeedUpS2C(speedUp);
  EXPECT_TRUE(flies.empty());
  gamepb::HomeCleanEventOfflineChestS2C offline;
  *offline.add_chestlist() = S2cChest(61, 1, 0, gamepb::ChestType_Offline);
  store->OnCleanOfflineChestS2C(offline);
  EXPECT_EQ(boxes->GetNotOpenBoxById(61), nullptr);
  EXPECT_FALSE(static_cast<bool>(store->OnPlayerWorkerReward));

  // The others still act.
  level.set_homelevel(6);
  store->OnPlayerHomeLevelS2C(level);
  EXPECT_EQ(store->HomelandLevel(), 6);
  gamepb::HomeCleanEventUnlockAreaChestS2C unlock;
  *unlock.add_chestlist() = S2cChest(62, 1, 9 + 9 * kS2cWidth, gamepb::ChestType_UnlockArea);
  store->OnCleanUnlockAreaChestS2C(unlock);
  ASSERT_NE(boxes->GetNotOpenBoxById(62), nullptr);
  view->lines.clear();
  gamepb::HomeFisheryRefreshS2C fishery;
  fishery.mutable_info()->add_fisheries()->set_fisherypos(3);
  store->OnHomeFisheryRefreshS2C(fishery);
  // The quality was never set and is therefore drawn as 0.
  EXPECT_EQ(view->Lines("OnAppendFishingSpot"),
            (std::vector<std::string>{"OnAppendFishingSpot 3 0"}));
}

TEST_F(S2cPushesTest, ADroppedControllerIsNeverCalled) {
  Entered();
  // Dropped without ReleaseS2CListener, so the store has not been told. The slots must neither
  // keep the controller alive nor call into it.
  ctl.reset();
  gamepb::PlayerHomeLevelS2C level;
  level.set_homelevel(8);
  store->OnPlayerHomeLevelS2C(level);
  EXPECT_NE(store->HomelandLevel(), 8);
  gamepb::HomeCleanEventUnlockAreaChestS2C unlock;
  *unlock.add_chestlist() = S2cChest(63, 1, 9, gamepb::ChestType_UnlockArea);
  store->OnCleanUnlockAreaChestS2C(unlock);
  // boxes still points at a live component here, because the fixture holds the home itself.
  EXPECT_EQ(boxes->GetNotOpenBoxById(63), nullptr);
}

TEST_F(S2cPushesTest, FunctionPanelNoticesReachTheGuideHooksForTheHomeOnly) {
  std::vector<std::string> heard;
  ctl->OnGuideCheckFuncUIOpened = [&](FunctionEnum f) {
    heard.push_back("open " + std::to_string(static_cast<int32_t>(f)));
  };
  ctl->OnGuideCheckFuncUIClosed = [&](FunctionEnum f) {
    heard.push_back("close " + std::to_string(static_cast<int32_t>(f)));
  };
  // The function numbers are arbitrary and differ between targets, so a notice let through for
  // another target would show up under 36 or 37.
  ctl->OnFuncUIOpened(FunctionTagertEnum::FTag_Home, static_cast<FunctionEnum>(35));
  ctl->OnFuncUIOpened(FunctionTagertEnum::FTag_System, static_cast<FunctionEnum>(36));
  ctl->OnFuncUIClosed(FunctionTagertEnum::FTag_Home, static_cast<FunctionEnum>(35));
  ctl->OnFuncUIClosed(FunctionTagertEnum::FTag_PersonStage, static_cast<FunctionEnum>(37));
  EXPECT_EQ(heard, (std::vector<std::string>{"open 35", "close 35"}));
  // Calling an empty std::function throws, so the next call passes only if the hook is tested
  // first.
  ctl->OnGuideCheckFuncUIOpened = nullptr;
  ctl->OnFuncUIOpened(FunctionTagertEnum::FTag_Home,
                      static_cast<FunctionEnum>(35));  // unset: skipped
}

}  // namespace
