// The home's pushes against the loopback game server: what is dropped
// before the home info, what is held during an entry and replayed in
// arrival order, which store holds the connection's handlers, the entry
// chest pages, and the store-side level and production updates.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/data_main.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_all_to_oneself_manager.h"
#include "home/home_building_comps.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_host.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_info.h"
#include "home/player_home_data.h"
#include "home/testing/home_loopback_script.h"
#include "home/tests/bld_home_fixture.h"
#include "net/tests/support/facade_test_world.h"
#include "protocol/gamepb/home_state.pb.h"
#include "protocol/gamepb/player_base_info.pb.h"
#include "ui/manager/ui_manager.h"

namespace {

constexpr int64_t kPushNow = 1'700'000'000'000;
constexpr int64_t kPushFarm = 21;

// The loaded flag can be switched by a test and decides what happens to the gathered chests once
// the last page is in.
class PushHost final : public IHomeMapHost {
 public:
  explicit PushHost(PlayerHome* home) : home(home) {}
  PlayerHome* Home() const override { return home; }
  bool IsLoaded() const override { return loaded; }
  PlayerHome* home;
  bool loaded = true;
};

// The second value is the prosperity point, which the store later reports as HomelandBoom().
gamepb::PlayerHomeLevelS2C PushLevel(int32_t level, int64_t boom) {
  gamepb::PlayerHomeLevelS2C m;
  m.set_homelevel(level);
  m.set_homeprosperitypoint(boom);
  return m;
}

gamepb::HomeEventS2C PushEvent(int64_t id) {
  gamepb::HomeEventS2C m;
  m.mutable_info()->set_uid(id);
  return m;
}

// Pages count from 0, so (0, 2) is the first of two, (1, 2) the last, and (0, 1) a single page
// that is also the last.
gamepb::HomeCleanEventChestInfoS2C PushPage(int32_t cur, int32_t total,
                                            const std::vector<int64_t>& uids) {
  gamepb::HomeCleanEventChestInfoS2C m;
  m.set_curpage(cur);
  m.set_totalpage(total);
  for (int64_t uid : uids) m.add_unlockareachest()->set_uid(uid);
  return m;
}

struct PushBuilding {
  HomeBuildingDE::Ref entity;
  std::shared_ptr<HomeBuildingInfo> record;
};

// A live building with its record, producing `productCid`.
PushBuilding PushAddBuilding(PlayerHome& home, PlayerHomeData& store, int64_t uid, int32_t cid,
                             int32_t col, int32_t row, int32_t productCid) {
  PushBuilding made;
  made.entity = HomeBuildingDE::CreateExistBuilding(home, uid, cid, col, row, false);
  home.Constrcution()->AppendBuilding(made.entity, nullptr);
  made.record = std::make_shared<HomeBuildingInfo>();
  // The record and the live entity carry the same uid, so a message naming that id can be applied
  // to both.
  made.record->Uid = uid;
  made.record->UpgradeCid = cid;
  made.record->ProductCid = productCid;
  // Without a record in the store, a production update for this id would have nothing to change,
  // as the speed-up test shows for id 99.
  store.AppendBuilding(made.record);
  return made;
}

// A connected world whose store is made after the connection (a new
// connection empties the connection's handlers). `seen` records what
// reaches the controller's handlers, in order.
class PushPushesTest : public ::testing::Test {
 public:
  void SetUp() override {
    UIManager::TEST_Reset();
    // The basic replies have to be in place before the connection is made.
    script.Basic();
    ASSERT_TRUE(world.Connect());
    // After the connection: the manager's periodic pass sets its time from
    // the clock, and a slow connect may take the frames of its interval.
    UIManager::Instance()->CurrentTime = kPushNow;
    data = MakeStore("a");
  }
  void TearDown() override {
    GameAllToOneselfManager::Instance()->Stop();
    // This static action may hold a lambda over a finished test's locals, so it is cleared between
    // tests.
    PlayerHomeData::HomelandBoomChangeAction = nullptr;
    UIManager::TEST_Reset();
  }

  std::unique_ptr<PlayerHomeData> MakeStore(const std::string& tag) {
    // Making a store registers its handlers on the connection, in place of those of an earlier
    // store. The tag in the level and event lines tells which store acted; the chest lines carry
    // none.
    auto store = std::make_unique<PlayerHomeData>();
    store->SetPlayerHomeMap(&host);
    store->OnPlayerHomeLevel = [this, tag](const gamepb::PlayerHomeLevelS2C& m) {
      seen.push_back(tag + " level " + std::to_string(m.homelevel()));
    };
    store->OnHomeEvent = [this, tag](const gamepb::HomeEventS2C& m) {
      seen.push_back(tag + " event " + std::to_string(m.info().uid()));
    };
    store->OnAppendEventChest = [this](const std::shared_ptr<PlayerHomeData::ChestList>& chests) {
      std::string line = "chests";
      for (const auto& chest : *chests) line += " " + std::to_string(chest.uid());
      seen.push_back(line);
    };
    return store;
  }
  // Lets the pushes sent so far be dispatched: a last chest page, which is
  // never held, marks the end.
  bool Deliver(PlayerHomeData& store) {
    // Works because pushes are dispatched in the order they were sent: once the marker page has
    // set this flag, everything sent before it has been handled. The flag is lowered first so that
    // an earlier page cannot end the wait.
    store.receiveEventChestComplete = false;
    const auto keepHost = store.HomeMap();
    // With a loaded home the last page would go to OnAppendEventChest and leave the flag down, so
    // the host is taken away for the marker. It is put back afterwards, and the gathered chests
    // are cleared so the marker leaves no trace.
    store.SetPlayerHomeMap(nullptr);
    const bool pushed = world.loopback.Push(PushPage(0, 1, {}));
    const bool done = pushed && world.StepUntil([&] { return store.receiveEventChestComplete; });
    store.SetPlayerHomeMap(keepHost);
    store.ClearEnterHomeChests();
    return done;
  }
  // Answers a home info request; holding starts.
  bool Enter(PlayerHomeData& store) {
    bool answered = false;
    // The wait below ends with the reply's callback, so on success the store is already holding
    // pushes when this returns.
    store.RequestAllBuildingList([&] { answered = true; });
    return world.StepUntil([&] { return answered; });
  }
  void Replay(PlayerHomeData& store) {
    // The tests read the results right after this call without stepping, so they count on the
    // replay running to its end inside it.
    CoroutineMgr::Instance()->StarCor("", store.TodoCacheS2C());
  }

  FacadeTestWorld world;
  HomeTesting::HomeLoopbackScript script{world.loopback};
  BldTesting::BldHome bld{BldTesting::BldLand(12, 12)};
  PushHost host{&bld.home};
  std::vector<std::string> seen;
  // Declared last and so destroyed first, while the list, the host and the connection it works
  // with still exist.
  std::unique_ptr<PlayerHomeData> data;
};

TEST_F(PushPushesTest, PushesBeforeTheHomeInfoAreDroppedAndDuringEntryWaitForTheReplay) {
  world.loopback.Push(PushLevel(3, 10));
  ASSERT_TRUE(Deliver(*data));
  EXPECT_TRUE(seen.empty());
  // A null list means that nothing is being held, which differs from an empty list, where holding
  // has started but no push has come yet.
  EXPECT_EQ(data->LoadingCacheS2CList(), nullptr);

  ASSERT_TRUE(Enter(*data));
  ASSERT_NE(data->LoadingCacheS2CList(), nullptr);
  world.loopback.Push(PushLevel(4, 20));
  world.loopback.Push(PushEvent(77));
  ASSERT_TRUE(Deliver(*data));
  EXPECT_TRUE(seen.empty());
  // Two and not three: the chest page used as a marker by Deliver is never put in the list.
  EXPECT_EQ(data->LoadingCacheS2CList()->size(), 2u);

  // A second home info reply keeps what is held.
  ASSERT_TRUE(Enter(*data));
  EXPECT_EQ(data->LoadingCacheS2CList()->size(), 2u);

  Replay(*data);
  // Level 4 comes before event 77, as sent. The level 3 push from before the home info does not
  // turn up, so it was dropped and not kept for later.
  EXPECT_EQ(seen, (std::vector<std::string>{"a level 4", "a event 77"}));
  EXPECT_EQ(data->LoadingCacheS2CList(), nullptr);

  // After the replay pushes go straight through.
  world.loopback.Push(PushEvent(78));
  ASSERT_TRUE(world.StepUntil([&] { return seen.size() == 3; }));
  EXPECT_EQ(seen.back(), "a event 78");
}

TEST_F(PushPushesTest, TheNewestStoreHoldsTheHandlersUntilItIsDropped) {
  ASSERT_TRUE(Enter(*data));
  Replay(*data);
  // The count is waited for and not compared at once, because it may take some frames after an
  // entry to settle at the store's own 11 handlers.
  ASSERT_TRUE(world.StepUntil([&] { return world.server->Game().CallCount() == 11; }));

  auto second = MakeStore("b");
  ASSERT_TRUE(Enter(*second));
  Replay(*second);
  // One handler per type, the second store's.
  ASSERT_TRUE(world.StepUntil([&] { return world.server->Game().CallCount() == 11; }));
  // Both stores are alive here and both have finished their entry, so only the handler
  // registration decides who hears the push.
  world.loopback.Push(PushLevel(5, 1));
  ASSERT_TRUE(world.StepUntil([&] { return !seen.empty(); }));
  ASSERT_TRUE(Deliver(*second));
  EXPECT_EQ(seen, (std::vector<std::string>{"b level 5"}));

  // Dropping the newest releases every type; the older store stays silent.
  second.reset();
  EXPECT_EQ(world.server->Game().CallCount(), 0u);
  bool marker = false;
  // Deliver needs a store that receives pages, and none holds the handlers now. A handler set by
  // hand on the chest page takes over the marker's part and shows when the level push before it
  // has passed.
  ServerMain::Catch<gamepb::HomeCleanEventChestInfoS2C>(
      [&](const gamepb::HomeCleanEventChestInfoS2C&) { marker = true; });
  world.loopback.Push(PushLevel(6, 1));
  world.loopback.Push(PushPage(0, 1, {}));
  ASSERT_TRUE(world.StepUntil([&] { return marker; }));
  EXPECT_EQ(seen.size(), 1u);
  // Still down, so the older store got neither the level nor the page: it does not win its
  // handlers back when the newer store goes.
  EXPECT_FALSE(data->receiveEventChestComplete);
  // Dropping the older one leaves a newer registration alone.
  auto third = MakeStore("c");
  // A store may release only registrations that are still its own. If it released by message type
  // alone, the count would fall below the 11 that now belong to the third store.
  data.reset();
  EXPECT_EQ(world.server->Game().CallCount(), 11u);
}

TEST_F(PushPushesTest, ChestPagesAreGatheredAtOnceAndHandedOverAfterTheLast) {
  struct Case {
    const char* name;
    bool loaded;
    std::vector<std::string> seen;
    bool complete;
  };
  const Case cases[] = {
      {"home loaded", true, {"chests 1 2 3"}, false},
      {"home not loaded", false, {}, true},
  };
  for (const Case& c : cases) {
    seen.clear();
    // The new store is built before the assignment destroys the old one, so each round also
    // depends on an old store leaving newer handlers alone.
    data = MakeStore("a");
    // With a loaded home the last page hands the chests over and the flag stays down; otherwise
    // nothing is handed over and the flag records that the list is complete.
    host.loaded = c.loaded;
    ASSERT_TRUE(Enter(*data)) << c.name;
    world.loopback.Push(PushPage(0, 2, {1, 2}));
    ASSERT_TRUE(world.StepUntil([&] {
      // The null check comes first because there may be no list at all until a page has arrived.
      return data->EnterHomeChests() != nullptr && data->EnterHomeChests()->size() == 2;
    })) << c.name;
    EXPECT_TRUE(seen.empty()) << c.name;
    world.loopback.Push(PushPage(1, 2, {3}));
    // All three chests remain in the store after the last page, in the loaded case as well;
    // handing them over does not empty the list.
    ASSERT_TRUE(world.StepUntil([&] { return data->EnterHomeChests()->size() == 3; })) << c.name;
    EXPECT_EQ(seen, c.seen) << c.name;
    EXPECT_EQ(data->receiveEventChestComplete, c.complete) << c.name;
    // Pages are never held.
    EXPECT_TRUE(data->LoadingCacheS2CList()->empty()) << c.name;
  }
}

TEST_F(PushPushesTest, ALevelPushUpdatesTheHomeAndOnlyANewLevelIsAnnounced) {
  struct Case {
    const char* name;
    int32_t level;
    std::vector<int32_t> heard;
    size_t popUps;
  };
  const Case cases[] = {
      {"same level", 3, {}, 0},
      {"new level", 4, {4}, 1},
  };
  for (const Case& c : cases) {
    // Made anew for each round, because the level push writes the level through to this shared
    // user info.
    DataMain::userInfo = std::make_shared<gamepb::PersonalBaseInfo>();
    PlayerHomeData store;
    auto info = std::make_shared<gamepb::HomeInfo>();
    info->set_level(3);
    // Level 3 is set both in the home info and as the store's own level, so that a push of 3
    // really counts as no change.
    store.SetHomelandInfo(info);
    store.SetHomelandLv(3);
    std::vector<int32_t> heard;
    store.HomeLvChangeAddListener([&](int32_t level) { heard.push_back(level); });
    int booms = 0;
    // Counts calls for this round only; the next round replaces the lambda along with the local it
    // captures.
    PlayerHomeData::HomelandBoomChangeAction = [&] { ++booms; };
    GameAllToOneselfManager::Instance()->Stop();
    // Only the difference to this size is compared, so tasks already in the list do not matter.
    const size_t before = GameAllToOneselfManager::Instance()->AllTask().size();

    // Called directly, without the connection. The boom of 900 is taken over and announced once in
    // both rounds; the listener and the pop-up are reached only when the level goes from 3 to 4.
    store.InvokePlayerHomeLevelS2C(PushLevel(c.level, 900));
    EXPECT_EQ(store.HomelandBoom(), 900) << c.name;
    EXPECT_EQ(store.HomelandLevel(), c.level) << c.name;
    EXPECT_EQ(DataMain::PlayerHomeLv(), c.level) << c.name;
    EXPECT_EQ(info->level(), c.level) << c.name;
    EXPECT_EQ(booms, 1) << c.name;
    EXPECT_EQ(heard, c.heard) << c.name;
    EXPECT_EQ(GameAllToOneselfManager::Instance()->AllTask().size() - before, c.popUps) << c.name;
  }
  DataMain::userInfo = nullptr;
}

TEST_F(PushPushesTest, AProductionRefreshKeepsWorkingUntilNowAndThenSendsTheWorkersToRest) {
  struct Case {
    const char* name;
    int64_t finish;
    BuildingStatusComp::StatusEnum status;
    int32_t productCid;
    bool workerSent;
  };
  // The border is inclusive: a finish equal to the current time still counts as working, and one
  // millisecond earlier makes the building idle, clears the record's product and sends the worker
  // out.
  const Case cases[] = {
      {"finish now", kPushNow, BuildingStatusComp::StatusEnum::Working, 12, false},
      {"finish 1 ms ago", kPushNow - 1, BuildingStatusComp::StatusEnum::Idle, 0, true},
  };
  for (const Case& c : cases) {
    BldTesting::BldHome home{BldTesting::BldLand(12, 12)};
    PushHost live{&home.home};
    PlayerHomeData store;
    store.SetPlayerHomeMap(&live);
    const auto [farm, record] =
        PushAddBuilding(home.home, store, kPushFarm, BldTesting::kFarm, 5, 1, 12);
    auto worker = std::make_shared<HomeWorkerInfo>();
    worker->Uid = 901;
    worker->ResidentCid = 1;
    // At first the worker exists only as a record tied to the farm. No unit stands in the home
    // yet, so finding unit 901 later means that the refresh put it there.
    worker->BindBuildingUid = kPushFarm;
    store.AppendWorker(worker);

    gamepb::HomeBuildReward reward;
    reward.set_buildid(kPushFarm);
    // The last receive time lies before now in both rounds and is stored unchanged; only the
    // finish time decides the status.
    reward.set_rewardtime(kPushNow - 500);
    reward.set_finishtime(c.finish);
    UIManager::Instance()->CurrentTime = kPushNow;  // as above, whatever ran since
    store.RefreshBuildingRewardTime(reward);

    EXPECT_EQ(record->LastReceiveTime, kPushNow - 500) << c.name;
    EXPECT_EQ(record->ProgressFinishTime, c.finish) << c.name;
    EXPECT_EQ(record->ProductCid, c.productCid) << c.name;
    EXPECT_EQ(farm->CollectComp()->FinishTimeMS(), c.finish) << c.name;
    // The live building keeps product 12 even when the record's product has gone to 0, so the two
    // must not be expected to agree after a finish.
    EXPECT_EQ(farm->CollectComp()->HomePlantationCid(), 12) << c.name;
    EXPECT_EQ(farm->StatusComp()->Status(), c.status) << c.name;
    EXPECT_EQ(home.home.Worker()->GetWorkerUnitByUid(901) != nullptr, c.workerSent) << c.name;
  }
}

TEST_F(PushPushesTest, PushedWorkersBecomeRecords) {
  ASSERT_TRUE(Enter(*data));
  Replay(*data);
  auto existing = std::make_shared<HomeWorkerInfo>();
  // The new ids carry on from this one: a push for two workers gives 41 and 42.
  existing->Uid = 40;
  data->AppendWorker(existing);
  int changes = 0;
  PlayerHomeData::HomeWorkerNumChange = [&] { ++changes; };
  gamepb::PlayerWorkerRewardS2C m;
  auto* entry = m.add_workerlist();
  entry->set_cfgid(3);
  entry->set_residentcfgid(7);
  // One entry can stand for several workers; each becomes a record of its own with the same two
  // config ids.
  entry->set_num(2);
  world.loopback.Push(m);
  // The change is announced once for the whole push and not once per worker. The entry has been
  // replayed by now, so the push is handled without being held.
  ASSERT_TRUE(world.StepUntil([&] { return changes == 1; }));
  // TearDown does not clear this static hook, and the lambda refers to a local counter.
  PlayerHomeData::HomeWorkerNumChange = nullptr;
  for (int64_t uid : {41, 42}) {
    const auto worker = data->GetWorkerInfo(uid);
    ASSERT_NE(worker, nullptr) << uid;
    EXPECT_EQ(worker->WorkerSynsCid, 3) << uid;
    EXPECT_EQ(worker->ResidentCid, 7) << uid;
  }
}

}  // namespace

namespace {

// Records each kitchen menu refresh as a row of uid, finish, make time and item, widened to 64
// bits so that whole rows can be compared.
class PushMenuHost final : public IHomeMapHost {
 public:
  explicit PushMenuHost(PlayerHome* home) : home(home) {}
  PlayerHome* Home() const override { return home; }
  void RefreshKitchenFunMenu(int64_t uid, int64_t finish, int32_t makeTime, int32_t item) override {
    menus.push_back({uid, finish, makeTime, item});
  }
  PlayerHome* home;
  std::vector<std::vector<int64_t>> menus;
};

constexpr int64_t kPushKitchen = 31;
// Far smaller than kPushNow. The home is built with this time, and the kitchen's finish is
// measured against it, so a finish of 1'000'000 can still count as current.
constexpr int64_t kPushHomeNow = 1'000'000;

TEST(PushKitchenTest, TheKitchenWorksOnlyWhileItsFinishIsAheadOfTheHomeClock) {
  struct Case {
    const char* name;
    int64_t finish;
    BuildingStatusComp::StatusEnum status;
    int32_t productCid;
  };
  // A finish equal to the clock still means working, in spite of the word "ahead" in the test's
  // name. Zero and one millisecond behind both end up idle with the product cleared.
  const Case cases[] = {
      {"no finish", 0, BuildingStatusComp::StatusEnum::Idle, 0},
      {"finish behind the home clock", kPushHomeNow - 1, BuildingStatusComp::StatusEnum::Idle, 0},
      {"finish at the home clock", kPushHomeNow, BuildingStatusComp::StatusEnum::Working, 55},
  };
  for (const Case& c : cases) {
    BldTesting::BldHome home{BldTesting::BldLand(12, 12), kPushHomeNow};
    PushMenuHost live{&home.home};
    PlayerHomeData store;
    store.SetPlayerHomeMap(&live);
    // Starts with product 9, so both outcomes, 0 and 55, are real changes to the record.
    const auto [kitchen, record] =
        PushAddBuilding(home.home, store, kPushKitchen, BldTesting::kKitchen, 1, 5, 9);

    store.ChangeNextKitchenProgress(kPushHomeNow - 100, c.finish, 30, true, true, 600, 55);
    EXPECT_EQ(record->LastReceiveTime, kPushHomeNow - 100) << c.name;
    EXPECT_EQ(record->ProgressFinishTime, c.finish) << c.name;
    EXPECT_EQ(record->ProductCid, c.productCid) << c.name;
    EXPECT_EQ(kitchen->StatusComp()->Status(), c.status) << c.name;
    // The menu is refreshed exactly once in every case, and it gets item 55 even when the kitchen
    // goes idle and the record's product becomes 0.
    EXPECT_EQ(live.menus, (std::vector<std::vector<int64_t>>{{kPushKitchen, c.finish, 600, 55}}))
        << c.name;
    // The interval and the waiting reward reach the live kitchen whatever the status turns out to
    // be.
    EXPECT_EQ(kitchen->CollectComp()->IntervalTime(), 30) << c.name;
    EXPECT_TRUE(kitchen->CollectComp()->HasReward()) << c.name;
    EXPECT_EQ(kitchen->CollectComp()->FinishTimeMS(), c.finish) << c.name;
  }
}

}  // namespace

TEST_F(PushPushesTest, ASpeedUpReplyRefreshesEachEntryWithARecordThenCallsBack) {
  const auto [farm, record] =
      PushAddBuilding(bld.home, *data, kPushFarm, BldTesting::kFarm, 5, 1, 12);
  gamepb::HomeBuildingSpeedProductRep rep;
  // The reply names the farm and an id that has no record. The second entry must be passed over
  // without stopping the work on the reply and without creating a record.
  for (int64_t uid : {kPushFarm, int64_t{99}}) {
    auto* entry = rep.add_buildproductlist();
    entry->set_buildid(uid);
    entry->set_rewardtime(kPushNow - 5);
    // One millisecond before the UI time set in SetUp, so the farm counts as finished: its product
    // goes to 0 and its status to idle.
    entry->set_finishtime(kPushNow - 1);
  }
  // The reply is scripted before the request goes out, so that the loopback has an answer ready.
  script.Reply(gamepb::HomeBuildingSpeedProductReq(), rep);
  int calls = 0;
  data->RequestBuildingSpeedup(kPushFarm, 3001, 1, false, [&] { ++calls; });
  // The checks below run as soon as the callback has been counted, so the entries must have been
  // applied before it was called.
  ASSERT_TRUE(world.StepUntil([&] { return calls == 1; }));
  EXPECT_EQ(record->ProgressFinishTime, kPushNow - 1);
  EXPECT_EQ(record->LastReceiveTime, kPushNow - 5);
  EXPECT_EQ(record->ProductCid, 0);
  EXPECT_EQ(farm->StatusComp()->Status(), BuildingStatusComp::StatusEnum::Idle);
  EXPECT_EQ(data->GetBuildingInfo(99), nullptr);
}
