// The home requests against the loopback game server: what each one puts on
// the wire, what its reply changes in the records, the live buildings and
// the controller, what a refusal leaves, and the local home's answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/all_to_oneself_tasks.h"
#include "frame/game_all_to_oneself_manager.h"
#include "game_utils/fun.h"
#include "home/building_location_comp.h"
#include "home/home_building_comps.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_host.h"
#include "home/home_selected_building_comp.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_info.h"
#include "home/player_home_data.h"
#include "home/testing/home_loopback_script.h"
#include "home/tests/bld_home_fixture.h"
#include "net/tests/support/facade_test_world.h"
#include "platform/engine/engine_log.h"
#include "protocol/gamepb/home_state.pb.h"
#include "ui/manager/ui_manager.h"

namespace {

using BldTesting::kFarm;
using BldTesting::kGoldLv1;
using BldTesting::kGoldLv2;
using BldTesting::kKitchen;

// Runs PlayerHomeData against a scripted loopback server and checks both ends of an exchange: the
// frames the server received, and the records, entities and host calls left once the reply is
// handled. Most networked tests script a reply, send, then step frames until a callback fires or
// no call is outstanding, because replies are handled while stepping and not inside the request.
// The local-home tests switch the store with SetIsLocal and assert straight after the call, since
// the hooks answer synchronously. The UI clock, the task manager and the kitchen action are
// process-wide, so the fixture resets them around each test.
constexpr int64_t kReqNow = 1'700'000'000'000;
constexpr int64_t kReqGold = 11, kReqFarm = 12, kReqKitchen = 13;

// Keeps what the store tells the map side, so that a test can compare both the arguments and how
// often a call came. The lists only grow, so a test that loops over cases has to clear them
// itself.
class ReqHost final : public IHomeMapHost {
 public:
  explicit ReqHost(PlayerHome* home) : home(home) {}
  PlayerHome* Home() const override { return home; }
  void OnBuildingLvUpSuccess(int64_t uid, int32_t cid) override { levelUps.emplace_back(uid, cid); }
  void RefreshKitchenFunMenu(int64_t uid, int64_t finish, int32_t makeTime, int32_t item) override {
    // The four arguments are widened into one row in the order uid, finish, make time, item, so a
    // single vector comparison covers the whole call.
    kitchenMenus.push_back({uid, finish, makeTime, item});
  }

  // Borrowed, not owned: the home has to outlive this host.
  PlayerHome* home;
  std::vector<std::pair<int64_t, int32_t>> levelUps;
  std::vector<std::vector<int64_t>> kitchenMenus;
};

// Sets just these three fields. The others keep their defaults, which the refusal test relies on
// when it expects a grid index and a product of 0. A finish time of 0 stands for a building that
// is not producing.
std::shared_ptr<HomeBuildingInfo> ReqRecord(int64_t uid, int32_t cid, int64_t finish = 0) {
  auto info = std::make_shared<HomeBuildingInfo>();
  info->Uid = uid;
  info->UpgradeCid = cid;
  info->ProgressFinishTime = finish;
  return info;
}

bool ReqLogged(const Platform::Engine::LogCapture& logs, const std::string& part) {
  // One line has to hold the whole part; text spread over two lines does not match.
  for (const std::string& line : logs.Lines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// A connected store over a live 12 x 12 home with a gold mine, a farm and a
// kitchen, each with its record; every home request answered successfully
// unless a test says otherwise.
class ReqRequestsTest : public ::testing::Test {
 public:
  void SetUp() override {
    UIManager::TEST_Reset();
    // Written after the reset, so that the reset cannot undo the fixed time against which the
    // tests build their reward and finish times.
    UIManager::Instance()->CurrentTime = kReqNow;
    // Joined before any request is sent, because the reply handlers reach the live buildings and
    // report level-ups through this host.
    data.SetPlayerHomeMap(&host);
    // Default replies are in place before the connection opens; a test later overrides single ones
    // with script.Reply.
    script.Basic();
    ASSERT_TRUE(world.Connect());
    // The three anchors lie four cells apart on the 12 x 12 land, at (1,1), (5,1) and (1,5).
    gold = AddBuilding(kReqGold, kGoldLv1, 1, 1);
    farm = AddBuilding(kReqFarm, kFarm, 5, 1);
    kitchen = AddBuilding(kReqKitchen, kKitchen, 1, 5);
    PlayerHomeData::KitchenCollectSuccessAction = nullptr;
  }
  void TearDown() override {
    GameAllToOneselfManager::Instance()->Stop();
    // This action is static, and the kitchen test stores a lambda that refers to its own locals.
    // Left set, it would outlive them and a collect in a later test would call into dead
    // variables.
    PlayerHomeData::KitchenCollectSuccessAction = nullptr;
    UIManager::TEST_Reset();
  }

  // Builds both halves under one uid: the entity goes to the construction component and the record
  // to the store. The column and row reach only the entity, so the record's MapGridIndex stays 0
  // until a move succeeds.
  HomeBuildingDE::Ref AddBuilding(int64_t uid, int32_t cid, int32_t col, int32_t row) {
    auto entity = HomeBuildingDE::CreateExistBuilding(bld.home, uid, cid, col, row, false);
    bld.home.Constrcution()->AppendBuilding(entity, nullptr);
    data.AppendBuilding(ReqRecord(uid, cid));
    return entity;
  }
  // Steps frames until the reply handlers have all run (bounded).
  bool Settle() {
    // True at once when nothing is outstanding, so it says nothing about a request that was never
    // sent. It also shows only that replies were consumed, not that a callback ran; tests check
    // their counters for that.
    return world.StepUntil([&] { return world.server->Game().CallCount() == 0; });
  }
  std::vector<std::string> SentTypes() const {
    std::vector<std::string> types;
    for (const auto& frame : world.loopback.Received()) types.push_back(frame.type);
    return types;
  }
  // Looks at the newest task only and gives -1 when there is none, when it is of another kind, or
  // when its parameter is not a building level. A different task added after the upgrade would
  // therefore hide it.
  int32_t LastUpgradeTaskCid() const {
    const auto& tasks = GameAllToOneselfManager::Instance()->AllTask();
    if (tasks.empty()) return -1;
    auto task = std::dynamic_pointer_cast<AllToOneselfTaskGameUpgrade>(tasks.back());
    auto param = task != nullptr
                     ? std::dynamic_pointer_cast<GameUpgradeParam_BuildingLv>(task->UpgradeParam)
                     : nullptr;
    return param != nullptr ? param->buildingUpgradeCfgId : -1;
  }

  // Declaration order matters here. The script refers to the loopback inside world, the host
  // points at the home inside bld, and the store is handed the host. Members are destroyed in
  // reverse, so each user goes before what it uses.
  FacadeTestWorld world;
  HomeTesting::HomeLoopbackScript script{world.loopback};
  BldTesting::BldHome bld{BldTesting::BldLand(12, 12)};
  ReqHost host{&bld.home};
  PlayerHomeData data;
  HomeBuildingDE::Ref gold, farm, kitchen;
};

// Compares the full type name and the exact body bytes with an expected message, so a wrong,
// absent or additional field fails alike. Requests without fields are compared with an empty body.
TEST_F(ReqRequestsTest, EachRequestPutsItsOwnFieldsOnTheWire) {
  struct Case {
    const char* name;
    // Takes the fixture as well, because move, level-up, plant and one recycle case pass a live
    // entity while the others need ids at most.
    std::function<void(PlayerHomeData&, ReqRequestsTest&)> send;
    std::shared_ptr<google::protobuf::Message> expected;
  };
  auto move = std::make_shared<gamepb::HomeBuildingMoveReq>();
  move->set_id(kReqGold);
  move->set_pos(37);
  auto levelUp = std::make_shared<gamepb::HomeBuildingLevelUpReq>();
  levelUp->set_buildid(kReqGold);
  auto plant = std::make_shared<gamepb::HomeBuildingFarmSetPlantReq>();
  plant->set_buildid(kReqFarm);
  plant->set_plantid(12);
  auto collect = std::make_shared<gamepb::HomeBuildingOutputRewardReq>();
  collect->set_buildid(kReqFarm);
  auto speed = std::make_shared<gamepb::HomeBuildingSpeedProductReq>();
  speed->set_buildid(kReqGold);
  speed->set_itemid(3001);
  speed->set_itemnum(2);
  speed->set_isall(true);
  // Shared by three cases: recycling by entity, deleting and recycling by id all put the same
  // resolve request on the wire.
  auto resolve = std::make_shared<gamepb::HomeBuildingResolveReq>();
  resolve->set_id(kReqGold);
  auto merge = std::make_shared<gamepb::HomeNewBuildingMergeReq>();
  merge->set_src(kReqGold);
  auto unlock = std::make_shared<gamepb::HomeUnlockBlockReq>();
  unlock->set_blockid(7);
  // The boolean argument of RequestReceiveRewardEventment picks the message: false sends this one,
  // true sends the worker variant below.
  auto event = std::make_shared<gamepb::HomeEventRewardReq>();
  event->add_eventids(5001);
  auto workerEvent = std::make_shared<gamepb::HomeWorkerEventRewardReq>();
  workerEvent->add_eventids(5002);
  auto chest = std::make_shared<gamepb::HomeCleanEventRevReq>();
  // The largest int32 value, and so the highest uid that still goes out; one more is refused
  // before sending, as a later test shows.
  chest->set_chestuid(2147483647);
  const Case cases[] = {
      {"list", [](auto& d, auto&) { d.RequestAllBuildingList(nullptr); },
       std::make_shared<gamepb::HomeInfoReq>()},
      {"buildings", [](auto& d, auto&) { d.StartRequestBuildingList(nullptr); },
       std::make_shared<gamepb::HomeBuildingInfoReq>()},
      {"workers", [](auto& d, auto&) { d.StartRequestWorkerList(nullptr); },
       std::make_shared<gamepb::HomeWorkerInfoReq>()},
      {"chests", [](auto& d, auto&) { d.RequestPageForCleanEventChest(); },
       std::make_shared<gamepb::HomeCleanEventInfoReq>()},
      {"move", [](auto& d, auto& t) { d.RequestBuildingMovePos(t.gold, 37, nullptr); }, move},
      {"level-up", [](auto& d, auto& t) { d.RequestBuildingLevelUp(t.gold, nullptr); }, levelUp},
      {"plant", [](auto& d, auto& t) { d.RequestBuildingSetProduct(t.farm, 12, nullptr); }, plant},
      {"collect", [](auto& d, auto&) { d.RequestBuildingCollect(kReqFarm, nullptr); }, collect},
      {"speed-up",
       [](auto& d, auto&) { d.RequestBuildingSpeedup(kReqGold, 3001, 2, true, nullptr); }, speed},
      {"recycle", [](auto& d, auto& t) { d.RequestBuildingRecycle(t.gold, nullptr); }, resolve},
      {"delete", [](auto& d, auto&) { d.RequestDelectBuilding(kReqGold, nullptr); }, resolve},
      {"recycle by id", [](auto& d, auto&) { d.RequestRecycleBuilding(kReqGold, nullptr); },
       resolve},
      // The dragged building is not sent.
      {"merge", [](auto& d, auto&) { d.RequestSynthesiseBuilding(kReqGold, 99, nullptr); }, merge},
      {"unlock", [](auto& d, auto&) { d.RequestUnlockArea(7, nullptr); }, unlock},
      {"event", [](auto& d, auto&) { d.RequestReceiveRewardEventment(5001, false, nullptr); },
       event},
      {"worker event", [](auto& d, auto&) { d.RequestReceiveRewardEventment(5002, true, nullptr); },
       workerEvent},
      {"chest", [](auto& d, auto&) { d.RequestOpenHomeRewardBox(2147483647, nullptr); }, chest},
  };
  // The cases share one store and run in order, so replies to earlier ones have already changed
  // it. Only the outgoing frame is judged here, not the state.
  for (const Case& c : cases) {
    // The frame is picked by its index from this count rather than as the last one received,
    // because a reply can trigger a further request: the home list asks for the chests as well.
    const size_t before = world.loopback.Received().size();
    c.send(data, *this);
    ASSERT_TRUE(world.loopback.WaitReceived(before + 1)) << c.name;
    const auto frames = world.loopback.Received();
    ASSERT_GT(frames.size(), before) << c.name;
    EXPECT_EQ(frames[before].type, c.expected->GetDescriptor()->full_name()) << c.name;
    EXPECT_EQ(frames[before].body, c.expected->SerializeAsString()) << c.name;
    // Waits for follow-up requests too, so that their frames are counted before the next case
    // takes its starting index.
    ASSERT_TRUE(Settle()) << c.name;
  }
}

// Each refusal is followed by the same set of state checks, whichever request was refused, so a
// handler that applies part of its change despite the error code fails under its own request name.
TEST_F(ReqRequestsTest, ARefusedReplyShowsItsTipAndChangesNothing) {
  struct Case {
    const char* request;
    std::function<void(PlayerHomeData&, ReqRequestsTest&, int&)> send;
    int expectedCalls;  // only the unlock and the merge still call back
  };
  const Case cases[] = {
      {"gamepb.HomeBuildingMoveReq",
       [](auto& d, auto& t, int& calls) {
         d.RequestBuildingMovePos(t.gold, 40, [&](auto&) { ++calls; });
       },
       0},
      {"gamepb.HomeBuildingLevelUpReq",
       [](auto& d, auto& t, int& calls) { d.RequestBuildingLevelUp(t.gold, [&] { ++calls; }); }, 0},
      {"gamepb.HomeBuildingFarmSetPlantReq",
       [](auto& d, auto& t, int& calls) {
         d.RequestBuildingSetProduct(t.farm, 12, [&] { ++calls; });
       },
       0},
      {"gamepb.HomeBuildingOutputRewardReq",
       [](auto& d, auto&, int& calls) { d.RequestBuildingCollect(kReqKitchen, [&] { ++calls; }); },
       0},
      {"gamepb.HomeBuildingSpeedProductReq",
       [](auto& d, auto&, int& calls) {
         d.RequestBuildingSpeedup(kReqGold, 1, 1, false, [&] { ++calls; });
       },
       0},
      {"gamepb.HomeBuildingResolveReq",
       [](auto& d, auto& t, int& calls) { d.RequestBuildingRecycle(t.gold, [&] { ++calls; }); }, 0},
      {"gamepb.HomeNewBuildingMergeReq",
       [](auto& d, auto&, int& calls) {
         // The sum encodes both the count and the argument: a null list adds 1 and a real list
         // 100. The expected 1 thus means exactly one call, with null.
         d.RequestSynthesiseBuilding(kReqGold, kReqFarm,
                                     [&](const auto& list) { calls += list == nullptr ? 1 : 100; });
       },
       1},
      {"gamepb.HomeUnlockBlockReq",
       [](auto& d, auto&, int& calls) {
         // The same encoding: false adds 1 and true adds 100, so only a single false gives the
         // expected 1.
         d.RequestUnlockArea(3, [&](bool ok) { calls += ok ? 100 : 1; });
       },
       1},
  };
  // The level is static and affects more than this test, so it is set to 4 again after the loop.
  // The loop reads the error tip from the log.
  Fun::NoticeLv = 2;
  for (const Case& c : cases) {
    // ReplyError gives false for a request whose reply has no code field. Without this check such
    // a case would quietly run against the default success reply.
    ASSERT_TRUE(script.ReplyError(c.request, gamepb::ResourceNotEnough)) << c.request;
    // Opened anew for each case, so that a tip logged for an earlier request cannot satisfy the
    // check for this one.
    Platform::Engine::LogCapture logs;
    int calls = 0;
    c.send(data, *this, calls);
    // Proves that the request is really under way. If nothing had been sent, Settle would return
    // true at once and every unchanged-state check below would pass without testing anything.
    ASSERT_EQ(world.server->Game().CallCount(), 1u) << c.request;
    ASSERT_TRUE(Settle()) << c.request;
    EXPECT_TRUE(ReqLogged(logs, " >>> ErrorCode : " + std::to_string(gamepb::ResourceNotEnough)))
        << c.request;
    EXPECT_EQ(calls, c.expectedCalls) << c.request;
    // Records, entities and the stock as they were.
    ASSERT_EQ(data.AllBuildingList().size(), 3u) << c.request;
    EXPECT_EQ(data.GetBuildingInfo(kReqGold)->UpgradeCid, kGoldLv1) << c.request;
    // Still the default 0, although the move asked for 40.
    EXPECT_EQ(data.GetBuildingInfo(kReqGold)->MapGridIndex, 0) << c.request;
    EXPECT_EQ(data.GetBuildingInfo(kReqFarm)->ProductCid, 0) << c.request;
    EXPECT_EQ(gold->BuildingUpgradeCid(), kGoldLv1) << c.request;
    // Guards against the recycle and the merge: the same entity must still be registered, not
    // merely some entity with that uid.
    EXPECT_EQ(bld.home.Constrcution()->Get(kReqGold), gold) << c.request;
    EXPECT_EQ(farm->StatusComp()->Status(), BuildingStatusComp::StatusEnum::Idle) << c.request;
    // 9001 is the id under which a successful recycle is counted in the recycling test below.
    EXPECT_EQ(data.GetBackpacksDecorateBuildingCount(9001), 0) << c.request;
    EXPECT_TRUE(host.levelUps.empty()) << c.request;
  }
  Fun::NoticeLv = 4;
}

TEST_F(ReqRequestsTest, LevelUpTakesTheRepliedIdAndASecondReplyReachesNothing) {
  gamepb::HomeBuildingLevelUpRep rep;
  rep.set_buildcfgid(kGoldLv2);
  // The first argument only names the request type by example; its fields play no part in these
  // tests. The reply replaces the default one for that type.
  script.Reply(gamepb::HomeBuildingLevelUpReq(), rep);
  int calls = 0;
  data.RequestBuildingLevelUp(gold, [&] { ++calls; });
  ASSERT_TRUE(world.StepUntil([&] { return calls == 1; }));
  EXPECT_EQ(data.GetBuildingInfo(kReqGold)->UpgradeCid, kGoldLv2);
  EXPECT_EQ(gold->BuildingUpgradeCid(), kGoldLv2);
  EXPECT_EQ(host.levelUps, (std::vector<std::pair<int64_t, int32_t>>{{kReqGold, kGoldLv2}}));

  // A stray reply of the same type, then a move whose reply comes after it.
  gamepb::HomeBuildingLevelUpRep stray;
  // Carries a third id, so that if the store wrongly took it, the record and the entity would
  // visibly differ from kGoldLv2.
  stray.set_buildcfgid(BldTesting::kGoldTop);
  ASSERT_TRUE(world.loopback.Push(stray));
  bool moved = false;
  // Serves as a fence. The move is sent after the stray reply was pushed, so once its callback has
  // run the stray one has been handled too. Without it, the checks below could pass merely because
  // the stray had not arrived yet. The callback also sees the record already moved to 50.
  data.RequestBuildingMovePos(gold, 50,
                              [&](const auto& record) { moved = record->MapGridIndex == 50; });
  ASSERT_TRUE(world.StepUntil([&] { return moved; }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(data.GetBuildingInfo(kReqGold)->UpgradeCid, kGoldLv2);
  EXPECT_EQ(gold->BuildingUpgradeCid(), kGoldLv2);
  EXPECT_EQ(host.levelUps.size(), 1u);
}

TEST_F(ReqRequestsTest, TheHomeInfoReplacesTheRecordsOnlyWhenItArrives) {
  // The info submessage is never touched, so it counts as absent: no callback runs, the three
  // records stay and HomelandInfo remains null.
  gamepb::HomeInfoRep empty;
  script.Reply(gamepb::HomeInfoReq(), empty);
  int calls = 0;
  data.RequestAllBuildingList([&] { ++calls; });
  ASSERT_TRUE(Settle());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(data.AllBuildingList().size(), 3u);
  EXPECT_EQ(data.HomelandInfo(), nullptr);

  gamepb::HomeInfoRep full;
  // Calling mutable_info makes the submessage present. It lists no buildings, so the store goes
  // from three records to none: the reply replaces the list and does not merge into it.
  full.mutable_info()->set_level(4);
  full.mutable_info()->set_prosperitypoint(250);
  full.mutable_info()->mutable_fisheryinfo()->set_fisheryrefreshtime(77);
  script.Reply(gamepb::HomeInfoReq(), full);
  data.RequestAllBuildingList([&] { ++calls; });
  ASSERT_TRUE(world.StepUntil([&] { return calls == 1; }));
  EXPECT_TRUE(data.AllBuildingList().empty());
  EXPECT_EQ(data.HomelandLevel(), 4);
  EXPECT_EQ(data.HomelandBoom(), 250);
  ASSERT_NE(data.FisheryInfo(), nullptr);
  EXPECT_EQ(data.FisheryInfo()->fisheryrefreshtime(), 77);
  // The entry chests are asked for before the callback.
  EXPECT_TRUE(world.loopback.WaitReceivedType("gamepb.HomeCleanEventInfoReq"));
}

// No reply is scripted here, so the recovery item comes from the default script. Its count going
// from 0 to 1 shows that the reply was booked exactly once.
TEST_F(ReqRequestsTest, RecyclingCountsTheRecoveryItemAndTakesTheBuildingOffTheMap) {
  int reloads = 0, calls = 0;
  bld.home.Selected()->Delegate_ReloadBuildingList = [&] { ++reloads; };
  ASSERT_EQ(data.GetBackpacksDecorateBuildingCount(9001), 0);
  data.RequestBuildingRecycle(gold, [&] { ++calls; });
  ASSERT_TRUE(world.StepUntil([&] { return calls == 1; }));
  EXPECT_EQ(data.GetBackpacksDecorateBuildingCount(9001), 1);
  EXPECT_EQ(data.GetBuildingInfo(kReqGold), nullptr);
  EXPECT_EQ(bld.home.Constrcution()->Get(kReqGold), nullptr);
  EXPECT_EQ(reloads, 1);
  // Without a record nothing runs, not even the callback.
  data.OnBuildingRecycleSuccess(kReqGold, [&] { ++calls; });
  // Both counters stand where the first recycle left them, so a repeated success for the same uid
  // cannot book the recovery item twice.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(data.GetBackpacksDecorateBuildingCount(9001), 1);
}

TEST_F(ReqRequestsTest, SettingAProductStartsTheFarm) {
  gamepb::HomeBuildingFarmSetPlantRep rep;
  rep.mutable_building()->set_id(kReqFarm);
  rep.mutable_building()->set_plantid(12);
  // Ten milliseconds behind the fixed clock, with the finish 60,000 ahead of it, so the farm is in
  // the middle of a run and its status has to be Working.
  rep.mutable_building()->set_rewardtime(kReqNow - 10);
  rep.mutable_building()->set_finishtime(kReqNow + 60'000);
  script.Reply(gamepb::HomeBuildingFarmSetPlantReq(), rep);
  // Added to the store before the request, bound to the farm by uid but without a unit on the map.
  // Handling the reply is what brings the unit into being.
  auto worker = std::make_shared<HomeWorkerInfo>();
  worker->Uid = 901;
  worker->ResidentCid = 1;
  worker->BindBuildingUid = kReqFarm;
  data.AppendWorker(worker);
  int calls = 0;
  data.RequestBuildingSetProduct(farm, 12, [&] { ++calls; });
  ASSERT_TRUE(world.StepUntil([&] { return calls == 1; }));
  const auto record = data.GetBuildingInfo(kReqFarm);
  EXPECT_EQ(record->ProductCid, 12);
  EXPECT_EQ(record->LastReceiveTime, kReqNow - 10);
  EXPECT_EQ(record->ProgressFinishTime, kReqNow + 60'000);
  // The entity is checked beside the record, because the two hold separate copies of product and
  // finish time and the handler has to update both.
  EXPECT_EQ(farm->CollectComp()->HomePlantationCid(), 12);
  EXPECT_EQ(farm->CollectComp()->FinishTimeMS(), kReqNow + 60'000);
  EXPECT_EQ(farm->StatusComp()->Status(), BuildingStatusComp::StatusEnum::Working);
  // The bound worker goes to work at the farm.
  EXPECT_NE(bld.home.Worker()->GetWorkerUnitByUid(901), nullptr);
  EXPECT_EQ(farm->WorkerNum(), 1);
}

// The default reply is a success, so the silence is not a refusal: the call is consumed, yet the
// callback is withheld because there is nothing for the farm in it.
TEST_F(ReqRequestsTest, CollectingAFarmWithoutProductionEntriesCallsNothing) {
  int calls = 0;
  data.RequestBuildingCollect(kReqFarm, [&] { ++calls; });
  ASSERT_TRUE(Settle());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(data.GetBuildingInfo(kReqFarm)->ProgressFinishTime, 0);
}

// Runs a finished and a still cooking kitchen through the same path. A finish of 0 leaves it Idle
// and refreshes the menu once; a finish 5,000 ms ahead leaves it Working with no refresh.
TEST_F(ReqRequestsTest, AKitchenCollectUpdatesTheKitchenAndCallsBack) {
  struct Case {
    int64_t finish;
    BuildingStatusComp::StatusEnum status;
    size_t menuRefreshes;
  };
  const Case cases[] = {
      {0, BuildingStatusComp::StatusEnum::Idle, 1},
      {kReqNow + 5'000, BuildingStatusComp::StatusEnum::Working, 0},
  };
  for (const Case& c : cases) {
    // The host keeps its rows from round to round, and without this the second round would still
    // see the first one's refresh.
    host.kitchenMenus.clear();
    gamepb::HomeBuildingOutputRewardRep rep;
    auto* food = rep.add_foodlist();
    food->set_cid(4);
    food->set_rewardtime(kReqNow - 100);
    food->set_finishtime(c.finish);
    // This entry has no times. In the second round the kitchen still ends at kReqNow + 5,000, so a
    // zero here does not wipe the first entry's finish, while the static action receives both
    // entries in order.
    rep.add_foodlist()->set_cid(5);
    script.Reply(gamepb::HomeBuildingOutputRewardReq(), rep);
    std::vector<int32_t> foods;
    PlayerHomeData::KitchenCollectSuccessAction = [&](const auto& list) {
      for (const auto& f : list) foods.push_back(f.cid());
    };
    int calls = 0;
    data.RequestBuildingCollect(kReqKitchen, [&] { ++calls; });
    ASSERT_TRUE(world.StepUntil([&] { return calls == 1; })) << c.finish;
    EXPECT_EQ(foods, (std::vector<int32_t>{4, 5})) << c.finish;
    EXPECT_EQ(kitchen->StatusComp()->Status(), c.status) << c.finish;
    EXPECT_EQ(kitchen->CollectComp()->FinishTimeMS(), c.finish) << c.finish;
    ASSERT_EQ(host.kitchenMenus.size(), c.menuRefreshes) << c.finish;
    if (c.menuRefreshes == 1) {
      // Reads as uid 13, finish 0, make time -1 and item 0: the menu is told that nothing is
      // cooking.
      EXPECT_EQ(host.kitchenMenus[0], (std::vector<int64_t>{kReqKitchen, 0, -1, 0}));
    }
  }
}

TEST_F(ReqRequestsTest, SpeedUpAndUnlockCallBackOnSuccess) {
  gamepb::HomeBuildingSpeedProductRep speed;
  // The list needs an entry for the callback to be expected; with an empty result the local home
  // calls nothing back.
  speed.add_buildproductlist()->set_buildid(kReqGold);
  script.Reply(gamepb::HomeBuildingSpeedProductReq(), speed);
  int sped = 0;
  data.RequestBuildingSpeedup(kReqGold, 1, 1, false, [&] { ++sped; });
  std::vector<bool> unlocked;
  // Sent while the speed-up is still unanswered, so each reply has to find its own callback.
  data.RequestUnlockArea(2, [&](bool ok) { unlocked.push_back(ok); });
  ASSERT_TRUE(world.StepUntil([&] { return sped == 1 && unlocked.size() == 1; }));
  EXPECT_EQ(unlocked, std::vector<bool>{true});
}

TEST_F(ReqRequestsTest, AMergeReplaysTheRepliedBuildingsAsNewRecords) {
  // Below the one-key level: exactly the two merged records go.
  data.AppendBuilding(ReqRecord(21, kGoldLv1));
  // Has the same level as the merged pair 11 and 21 but is not named in the request, so its
  // survival shows that only the pair was removed.
  data.AppendBuilding(ReqRecord(22, kGoldLv1));
  gamepb::HomeNewBuildingMergeRep rep;
  auto* b = rep.add_buildings();
  b->set_id(30);
  b->set_cfgid(kGoldLv2);
  b->set_pos(14);
  b->set_plantid(0);
  b->set_rewardtime(kReqNow);
  b->set_finishtime(kReqNow + 1);
  rep.add_buildings()->set_id(kReqFarm);  // already known: not added again
  script.Reply(gamepb::HomeNewBuildingMergeReq(), rep);
  PlayerHomeData::BuildingListRef added;
  data.RequestSynthesiseBuilding(kReqGold, 21, [&](const auto& list) { added = list; });
  ASSERT_TRUE(world.StepUntil([&] { return added != nullptr; }));
  // The reply named two buildings, 30 and the farm. The callback gets only the one that was new to
  // the store.
  ASSERT_EQ(added->size(), 1u);
  EXPECT_EQ((*added)[0]->Uid, 30);
  EXPECT_EQ(data.GetBuildingInfo(kReqGold), nullptr);
  EXPECT_EQ(data.GetBuildingInfo(21), nullptr);
  EXPECT_NE(data.GetBuildingInfo(22), nullptr);
  const auto record = data.GetBuildingInfo(30);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->UpgradeCid, kGoldLv2);
  EXPECT_EQ(record->MapGridIndex, 14);
  EXPECT_EQ(record->LastReceiveTime, kReqNow);
  EXPECT_EQ(record->ProgressFinishTime, kReqNow + 1);
  // A merge also counts as an upgrade: the newest task carries the level id of the building that
  // came out of it.
  EXPECT_EQ(LastUpgradeTaskCid(), kGoldLv2);
}

TEST_F(ReqRequestsTest, EventRewardsKeepOnlyTheGrantedEntries) {
  gamepb::HomeEventRewardRep rep;
  auto* granted = rep.add_rewards();
  granted->set_eventid(5001);
  auto* item = granted->add_rewards();
  item->set_id(7);
  item->set_num(3);
  auto* refused = rep.add_rewards();
  refused->set_eventid(5002);
  // An entry is judged by its own code, not by the reply as a whole. 5001 leaves its code unset
  // and is kept, 5002 is dropped, so two entries become one.
  refused->set_code(gamepb::ResourceNotEnough);
  script.Reply(gamepb::HomeEventRewardReq(), rep);
  std::shared_ptr<PlayerHomeData::EventRewardList> got;
  data.RequestReceiveRewardEventment(5001, false, [&](const auto& list) { got = list; });
  ASSERT_TRUE(world.StepUntil([&] { return got != nullptr; }));
  ASSERT_EQ(got->size(), 1u);
  EXPECT_EQ((*got)[0].EventId, 5001);
  ASSERT_EQ((*got)[0].RewardList->Count(), 1);
  EXPECT_EQ((*(*got)[0].RewardList)[0]->ID, 7);
  EXPECT_EQ((*(*got)[0].RewardList)[0]->Num, 3);
}

// The optional fourth argument runs in place of the success callback. Requests that leave it out,
// as in the refusal table above, get no call at all on an error.
TEST_F(ReqRequestsTest, ARefusedMoveRunsTheRefusedActionOnly) {
  gamepb::HomeBuildingMoveRep rep;
  rep.set_code(gamepb::ResourceNotEnough);
  script.Reply(gamepb::HomeBuildingMoveReq(), rep);
  const int32_t before = data.GetBuildingInfo(kReqGold)->MapGridIndex;
  int32_t moved = 0;
  int32_t refused = 0;
  data.RequestBuildingMovePos(gold, 60, [&](const auto&) { ++moved; }, [&] { ++refused; });
  ASSERT_TRUE(world.StepUntil([&] { return refused == 1; }));
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(data.GetBuildingInfo(kReqGold)->MapGridIndex, before);
}

TEST_F(ReqRequestsTest, AChestUidBeyondTheFieldIsRefusedWithALog) {
  Platform::Engine::LogCapture logs;
  // 1 << 31 is 2147483648, one above the int32 maximum. The store has to stop before sending, so
  // no call is outstanding and the callback would fail the test if it ran.
  data.RequestOpenHomeRewardBox(int64_t{1} << 31, [](int64_t, const auto&) { FAIL(); });
  EXPECT_EQ(world.server->Game().CallCount(), 0u);
  EXPECT_TRUE(ReqLogged(logs, "chest uid does not fit the request  2147483648"));
  // One that fits goes out and comes back with its rewards.
  gamepb::HomeCleanEventRevRep rep;
  auto* item = rep.add_rewards();
  item->set_id(9);
  item->set_num(2);
  script.Reply(gamepb::HomeCleanEventRevReq(), rep);
  int64_t opened = 0;
  int32_t count = 0;
  data.RequestOpenHomeRewardBox(77, [&](int64_t uid, const RewardData::RewardList& rewards) {
    // The scripted reply holds rewards only, so the 77 seen here was remembered from the request.
    opened = uid;
    count = rewards->Count();
  });
  ASSERT_TRUE(world.StepUntil([&] { return opened != 0; }));
  EXPECT_EQ(opened, 77);
  EXPECT_EQ(count, 1);
  // A single request in total confirms that the oversized uid left nothing on the wire.
  EXPECT_EQ(script.Requests<gamepb::HomeCleanEventRevReq>().size(), 1u);
}

TEST_F(ReqRequestsTest, AReplyForADroppedStoreIsConsumedUnseen) {
  gamepb::HomeBuildingLevelUpRep rep;
  rep.set_buildcfgid(kGoldLv2);
  script.Reply(gamepb::HomeBuildingLevelUpReq(), rep);
  // Held on the heap so that the test can destroy it while its call is outstanding. It shares the
  // host and the gold mine with the fixture, where a handler that still ran would leave a trace.
  auto other = std::make_unique<PlayerHomeData>();
  other->SetPlayerHomeMap(&host);
  other->AppendBuilding(ReqRecord(kReqGold, kGoldLv1));
  int calls = 0;
  other->RequestBuildingLevelUp(gold, [&] { ++calls; });
  // Happens before any frame is stepped, so the reply is sure to find the store gone. Settling
  // afterwards shows that the call is still cleared from the table.
  other.reset();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(gold->BuildingUpgradeCid(), kGoldLv1);
  EXPECT_TRUE(host.levelUps.empty());
}

// ---- The local home: the hooks answer and nothing leaves the client.

TEST_F(ReqRequestsTest, TheLocalHomeAnswersThroughItsHooks) {
  data.SetIsLocal(true);
  // Baseline for the last check: whatever the local home does, this number must not grow.
  const size_t sent = world.loopback.Received().size();

  // Level-up needs no hook: the next id.
  auto skin = HomeBuildingDE::CreateExistBuilding(bld.home, 40, 1203, 8, 8, false);
  data.AppendBuilding(ReqRecord(40, 1203));
  int calls = 0;
  data.RequestBuildingLevelUp(skin, [&] { ++calls; });
  // Checked without stepping a frame: 1203 becomes 1204 within the call, on the entity and on the
  // record alike.
  EXPECT_EQ(skin->BuildingUpgradeCid(), 1204);
  EXPECT_EQ(data.GetBuildingInfo(40)->UpgradeCid, 1204);

  std::vector<std::pair<int64_t, int32_t>> moves;
  // Returns null on purpose. A move is not refused by that: the record still takes position 33 and
  // the callback runs.
  data.OnLocalMoveBuilding = [&](int64_t uid, int32_t pos) {
    moves.emplace_back(uid, pos);
    return nullptr;
  };
  data.RequestBuildingMovePos(gold, 33, [&](const auto&) { ++calls; });
  EXPECT_EQ(moves, (std::vector<std::pair<int64_t, int32_t>>{{kReqGold, 33}}));
  EXPECT_EQ(data.GetBuildingInfo(kReqGold)->MapGridIndex, 33);

  std::vector<int64_t> deleted;
  data.OnLocalDelectBuilding = [&](int64_t uid) { deleted.push_back(uid); };
  data.RequestDelectBuilding(40, [&] { ++calls; });
  EXPECT_EQ(deleted, std::vector<int64_t>{40});
  EXPECT_EQ(data.GetBuildingInfo(40), nullptr);

  // Missing hooks: logged and answered as a refusal.
  Platform::Engine::LogCapture logs;
  std::vector<bool> unlocked;
  // Asked once before the hook is set and once after, which gives false and then true in the same
  // list.
  data.RequestUnlockArea(4, [&](bool ok) { unlocked.push_back(ok); });
  data.OnLocalUnlockArea = [](int32_t) {};
  data.RequestUnlockArea(4, [&](bool ok) { unlocked.push_back(ok); });
  EXPECT_EQ(unlocked, (std::vector<bool>{false, true}));
  EXPECT_TRUE(ReqLogged(logs, "RequestUnlockArea  local home without OnLocalUnlockArea"));
  data.RequestBuildingSpeedup(kReqGold, 1, 1, true,
                              [&] { calls += 100; });  // no hook: empty result

  // Level-up, move and delete account for one call each; a callback from the speed-up without a
  // hook would have made it 103.
  EXPECT_EQ(calls, 3);
  // A few frames give anything queued for sending the time to leave before the frames are counted.
  world.Step(4);
  EXPECT_EQ(world.loopback.Received().size(), sent);
}

TEST_F(ReqRequestsTest, TheLocalHomeProducesThroughItsHooks) {
  data.SetIsLocal(true);
  const size_t sent = world.loopback.Received().size();
  int calls = 0;
  // Without both production hooks nothing starts.
  data.RequestBuildingSetProduct(farm, 11, [&] { ++calls; });
  EXPECT_EQ(farm->StatusComp()->Status(), BuildingStatusComp::StatusEnum::Idle);

  data.OnLocalSetProduct = [](int32_t plant) {
    // Plays the part of the server's reply: the store takes product and times from this message
    // just as in the networked case.
    auto b = std::make_shared<gamepb::HomeBuilding>();
    b->set_plantid(plant);
    b->set_rewardtime(kReqNow);
    b->set_finishtime(kReqNow + 90'000);
    return b;
  };
  // In seconds, and chosen to differ from the 90,000 ms span between reward and finish time above,
  // so that the 45 read back can only come from this hook.
  data.OnLocalGetProductTime = [] { return 45; };
  data.RequestBuildingSetProduct(farm, 11, [&] { ++calls; });
  // One and not two: the attempt made before the hooks were set did not call back.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(farm->StatusComp()->Status(), BuildingStatusComp::StatusEnum::Working);
  EXPECT_EQ(farm->CollectComp()->ProductTimeS(), 45);
  EXPECT_EQ(data.GetBuildingInfo(kReqFarm)->ProductCid, 11);

  // A collect the hook answers with nothing stops there.
  std::vector<int64_t> collected;
  data.OnLocalCollectReward = [&](int64_t uid) {
    collected.push_back(uid);
    // A null reply ends the collect, so the hook is asked but the callback, which would add 100,
    // does not run.
    return std::shared_ptr<gamepb::HomeBuildingOutputRewardRep>();
  };
  data.RequestBuildingCollect(kReqFarm, [&] { calls += 100; });
  // A speed-up the hook answers with an entry calls back.
  std::vector<std::vector<int64_t>> sped;
  data.OnLocalBuildingSpeedUp = [&](int64_t uid, int32_t item, int32_t num, bool isAll) {
    sped.push_back({uid, item, num, isAll ? 1 : 0});
    // One default entry, which then gets the building's uid: enough to make the result non-empty,
    // which is what lets the callback run.
    auto list = std::make_shared<PlayerHomeData::RewardInfoList>(1);
    list->front().set_buildid(uid);
    return list;
  };
  data.RequestBuildingSpeedup(kReqFarm, 3001, 2, true, [&] { ++calls; });
  EXPECT_EQ(collected, std::vector<int64_t>{kReqFarm});
  EXPECT_EQ(sped, (std::vector<std::vector<int64_t>>{{kReqFarm, 3001, 2, 1}}));
  // The second product request and the speed-up; the collect that stopped at its hook adds
  // nothing.
  EXPECT_EQ(calls, 2);
  world.Step(4);
  EXPECT_EQ(world.loopback.Received().size(), sent);
}

TEST_F(ReqRequestsTest, ListRequestsKeepTheirCallbacksAndCallBackOnTheReply) {
  int buildings = 0, workers = 0;
  data.StartRequestBuildingList([&] { ++buildings; });
  data.StartRequestWorkerList([&] { ++workers; });
  ASSERT_TRUE(data.BuildingReceiveFinishAction);
  ASSERT_TRUE(data.WorkerReceiveFinishAction);
  ASSERT_TRUE(world.StepUntil([&] { return buildings == 1 && workers == 1; }));
  // Called by hand after the reply was handled. The count of 2 shows that the stored callback is
  // kept rather than used up, so whatever it captures must stay alive as long as it is set.
  data.BuildingReceiveFinishAction();
  EXPECT_EQ(buildings, 2);
}

// Tests the script helper on its own, without the fixture and without a connection, because the
// tables above depend on its pairing of types and on its result for refusals.
TEST(ReqLoopbackScriptTest, EveryHomeRequestHasItsReplyAndTheRefusalsCarryTheirCode) {
  NetTesting::LoopbackGameServer server;
  HomeTesting::HomeLoopbackScript script(server);
  // The replies without a code field cannot be refused.
  const std::vector<std::string> noCode = {"gamepb.HomeInfoReq", "gamepb.HomeWorkerInfoReq",
                                           "gamepb.HomeEventRewardReq",
                                           "gamepb.HomeWorkerEventRewardReq"};
  for (const std::string& type : HomeTesting::HomeLoopbackScript::RequestTypes()) {
    const std::string reply = HomeTesting::HomeLoopbackScript::ReplyTypeOf(type);
    // Both names must agree up to their last three letters, so HomeInfoReq pairs with HomeInfoRep.
    // A request without a reply gives an empty name, which fails the comparison under that type.
    EXPECT_EQ(reply.substr(0, reply.size() - 3), type.substr(0, type.size() - 3)) << type;
    const bool refusable = std::find(noCode.begin(), noCode.end(), type) == noCode.end();
    EXPECT_EQ(script.ReplyError(type, gamepb::ResourceNotEnough), refusable) << type;
  }
  // A type outside the home set gives an empty name and cannot be refused, rather than being
  // matched to something close.
  EXPECT_EQ(HomeTesting::HomeLoopbackScript::ReplyTypeOf("gamepb.PingReq"), "");
  EXPECT_FALSE(script.ReplyError("gamepb.PingReq", gamepb::ResourceNotEnough));
}

TEST_F(ReqRequestsTest, ALocalOneKeyMergeTakesEveryIdleBuildingOfTheDraggedLevel) {
  data.SetIsLocal(true);
  // Together with the fixture's gold mine this makes four idle buildings of the dragged level, of
  // which the request names only 21 and 11.
  for (int64_t uid : {21, 22, 23}) data.AppendBuilding(ReqRecord(uid, kGoldLv1));
  data.AppendBuilding(ReqRecord(24, kGoldLv1, kReqNow + 1000));  // still producing
  data.AppendBuilding(ReqRecord(25, kGoldLv2));
  auto merged = std::make_shared<PlayerHomeData::BuildingList>();
  // The result is a new uid at kGoldTop. In the server merge above the result was kGoldLv2 and
  // only the named pair was removed.
  merged->push_back(ReqRecord(30, BldTesting::kGoldTop));
  std::vector<std::pair<int64_t, int64_t>> asked;
  data.OnLocalNewBuildingMerge = [&](int64_t target, int64_t drag) {
    asked.emplace_back(target, drag);
    return merged;
  };
  PlayerHomeData::BuildingListRef got;
  data.RequestSynthesiseBuilding(21, kReqGold, [&](const auto& list) { got = list; });
  EXPECT_EQ(asked, (std::vector<std::pair<int64_t, int64_t>>{{21, kReqGold}}));
  // Compares pointers: the callback receives the very list the hook returned.
  EXPECT_EQ(got, merged);
  // The literals are written as int64_t because all elements of a braced range must have one type,
  // and kReqGold is already 64 bits wide.
  for (int64_t uid : {kReqGold, int64_t{21}, int64_t{22}, int64_t{23}})
    EXPECT_EQ(data.GetBuildingInfo(uid), nullptr) << uid;
  // What stays is the producing building, the one of another level, the farm and the newly added
  // result.
  for (int64_t uid : {int64_t{24}, int64_t{25}, kReqFarm, int64_t{30}})
    EXPECT_NE(data.GetBuildingInfo(uid), nullptr) << uid;
  EXPECT_EQ(LastUpgradeTaskCid(), BldTesting::kGoldTop);
}

}  // namespace
