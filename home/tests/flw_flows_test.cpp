// The controller's enter, show and leave flows against the loopback game
// server: the server enter timeline and its replay, the bounded waits, the
// local enter without traffic, the view shows and the leave.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/data_main.h"
#include "config/config_tools.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_all_to_oneself_manager.h"
#include "home/home_map_block_comp.h"
#include "home/home_map_reward_box_comp.h"
#include "home/player_home.h"
#include "home/player_home_data.h"
#include "home/player_home_map.h"
#include "home/testing/home_loopback_script.h"
#include "home/testing/recording_home_view.h"
#include "home/tests/bld_fake_home_config.h"
#include "map_data/load_map_file.h"
#include "map_data/map_resource.h"
#include "net/tests/support/facade_test_world.h"
#include "protocol/gamepb/home_state.pb.h"
#include "resources/resource_manager.h"
#include "tolvane_paths.h"
#include "ui/manager/ui_manager.h"

namespace {

using HomeTesting::RecordingHomeView;
using Platform::Engine::Routine;
using Ms = NetTesting::LoopbackGameServer::Ms;

// Runs the map controller's long flows (loading, server and local enter, show, reload, leave) as
// coroutines against a scripted loopback server. `script` holds the replies, `world` steps frames
// until a callback or counter changes, and the checks then read the map, the store, the recording
// view and the requests the server received. Failures are counted in `failed` and handovers of the
// map in `handed`. A running flow holds a key in the coroutine manager, so several tests end by
// checking that its key was released. `LoadServerHome` is the common start for tests that need a
// loaded server home.
constexpr int64_t kFlwFlowsNow = 1'700'000'000'000;

// Raises the flag once the inner routine has ended; `Run` polls it between frames.
Routine FlwFlowsRunToEnd(Routine inner, bool* done) {
  co_await std::move(inner);
  *done = true;
}

gamepb::PlayerHomeLevelS2C FlwFlowsLevel(int32_t level) {
  gamepb::PlayerHomeLevelS2C m;
  m.set_homelevel(level);
  return m;
}

// A connected world with a store made after the connection, the
// "Homeland" fixture map as the map file, and a controller made by the test.
class FlwFlowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeHomeConfig::Install();
    HomeMapBlockComp::ResetStaticsForTests();
    UIManager::TEST_Reset();
    UIManager::Instance()->CurrentTime = kFlwFlowsNow;
    LoadMapFile::ClearForTests();
    MapResource::TEST_Reset();
    ResourceManager::TEST_Reset();
    ResourceManager::ResourceType = ::ResourceType::Local;
    ResourceManager::SetLocalFolder(std::string(TOLVANE_TESTDATA) + "/home/res");
    ASSERT_TRUE(world.Connect());
    DataMain::playerHomeData = std::make_shared<PlayerHomeData>();
    // Counts handovers of a real map; a null one leaves the count alone.
    ConfigTools::SetHomelandHandlerPlayerHomeMap = [this](CommonLang::Ref<PlayerHomeMap> m) {
      if (m != nullptr) ++handed;
    };
  }
  void TearDown() override {
    GameAllToOneselfManager::Instance()->Stop();
    // This handler captures the fixture, and so do the loaders that tests install. Both are
    // global, so they are cleared here before a later test could call into a fixture that is gone.
    ConfigTools::SetHomelandHandlerPlayerHomeMap = nullptr;
    PlayerHomeMap::ObjectLoader = {};
    map.reset();
    DataMain::playerHomeData = nullptr;
    HomeMapBlockComp::ResetStaticsForTests();
    LoadMapFile::ClearForTests();
    MapResource::TEST_Reset();
    ResourceManager::TEST_Reset();
    UIManager::TEST_Reset();
  }

  void Make(bool local) {
    map = PlayerHomeMap::Create(local);
    // Every controller a test makes reports to the same counter, so a test that loops over cases
    // has to reset it or expect the running total.
    map->EnterMapFailHandler = [this] { ++failed; };
  }
  // Runs a routine to its end (bounded).
  bool Run(Routine routine) {
    // The result says whether the routine ended within the step limit, so callers assert on it
    // before they look at its effects.
    bool done = false;
    CoroutineMgr::Instance()->StarCor("", FlwFlowsRunToEnd(std::move(routine), &done));
    return world.StepUntil([&] { return done; });
  }
  // A server home loaded from the map file and the server's plain replies.
  void LoadServerHome() {
    // The replies are scripted before the load starts asking for them.
    script.Basic();
    Make(false);
    bool loaded = false;
    // The callback needs the server's replies as well as the map file;
    // ALostReplyEndsTheWaitWithoutTheFinish shows that it stays away when one is missing.
    map->StartLoadMapFile([&] { loaded = true; });
    ASSERT_TRUE(world.StepUntil([&] { return loaded; }));
    ASSERT_TRUE(map->IsLoaded());
    map->SetPlayerHomeObject(view);
  }
  PlayerHomeData& Store() { return *DataMain::playerHomeData; }
  bool Held(std::string_view key) const { return CoroutineMgr::Instance()->HasKey(key); }
  size_t HomeFramesSent() const {
    size_t count = 0;
    for (const auto& frame : world.loopback.Received())
      if (frame.type.rfind("gamepb.Home", 0) == 0) ++count;
    return count;
  }

  FacadeTestWorld world;
  // Bound to the loopback server inside `world`, so `world` has to be declared before it.
  HomeTesting::HomeLoopbackScript script{world.loopback};
  std::shared_ptr<PlayerHomeMap> map;
  std::shared_ptr<RecordingHomeView> view = std::make_shared<RecordingHomeView>();
  int32_t failed = 0;
  int32_t handed = 0;
};

TEST_F(FlwFlowsTest, TheServerEnterClimbsWhileWaitingAndReplaysBeforeTheFill) {
  LoadServerHome();
  // This late reply keeps the download open long enough for the progress to reach 30 and stay
  // there.
  script.Reply(gamepb::HomeBuildingInfoReq(), gamepb::HomeBuildingInfoRep(), Ms{300});
  std::vector<std::string> seen;
  int32_t atmosphere = 0;
  // Loading may already have handed the map over, so the check counts from here.
  const int32_t handedBefore = handed;
  map->Delegate_OpenAtmosphere = [&] { ++atmosphere; };
  bool finished = false;
  map->StartEnterServerHomeMap([&] { finished = true; },
                               [&](int32_t p) { seen.push_back(std::to_string(p)); });
  // No frame has been stepped yet: opening the atmosphere and handing the map over happen inside
  // the start call itself.
  EXPECT_EQ(atmosphere, 1);
  EXPECT_EQ(handed, handedBefore + 1);
  // The flow has filled the store's handler slots by now; the level slot
  // is watched on top of what the controller put there.
  auto level = Store().OnPlayerHomeLevel;
  // Notes the level in the same list as the progress, so that its place in the timeline can be
  // checked, and then passes it on to the handler it wraps.
  Store().OnPlayerHomeLevel = [&seen, level](const gamepb::PlayerHomeLevelS2C& m) {
    seen.push_back("level " + std::to_string(m.homelevel()));
    if (level) level(m);
  };
  // Held from the home info reply on, handed over at the replay.
  ASSERT_TRUE(world.StepUntil([&] { return Store().LoadingCacheS2CList() != nullptr; }));
  // The cache list exists, so pushes are being held: this one must not reach the level handler
  // until the replay.
  ASSERT_TRUE(world.loopback.Push(FlwFlowsLevel(7)));
  ASSERT_TRUE(world.StepUntil([&] { return finished; }));

  std::vector<std::string> climb;
  for (int32_t p = 3; p <= 30; p += 3) climb.push_back(std::to_string(p));
  // The climb has ten entries and the closing part nine, 19 together; more than 20 means that 30
  // was repeated. It also keeps the iterator arithmetic below within the list.
  ASSERT_GT(seen.size(), climb.size() + 10);
  EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 10), climb);
  // Skips however many repeats of 30 there were, since their number depends on timing.
  size_t at = 10;
  while (at < seen.size() && seen[at] == "30") ++at;
  EXPECT_GT(at, 10u) << "30 repeats while the replies are delayed";
  // The level stands before 32, the first step after the wait, so the held pushes are replayed
  // before the model is filled.
  EXPECT_EQ(std::vector<std::string>(seen.begin() + static_cast<std::ptrdiff_t>(at), seen.end()),
            (std::vector<std::string>{"level 7", "32", "42", "58", "68", "78", "88", "98", "100"}));
  EXPECT_EQ(map->EnterProgress(), 100);
  EXPECT_TRUE(map->IsLoaded());
  EXPECT_TRUE(map->GetPlayerHome()->IsActive());
  EXPECT_EQ(view->Lines("OnEnterMapSuccess"), (std::vector<std::string>{"OnEnterMapSuccess"}));
  EXPECT_FALSE(Held(PlayerHomeMap::kEnterServerKey));
  EXPECT_EQ(failed, 0);
}

// Entered straight after its map file load, the model gets its grid and
// other components first, as the data load would have given them.
TEST_F(FlwFlowsTest, AServerEnterRightAfterTheMapFileReadiesTheModel) {
  script.Basic();
  Make(false);
  ASSERT_TRUE(Run(map->LoadPlayerHomeMapFile()));
  ASSERT_NE(map->GetPlayerHome(), nullptr);
  // Checks the starting point: the bare file load makes no grid, so the grid found at the end must
  // come from the enter.
  EXPECT_EQ(map->HomeBlockComp(), nullptr);
  bool finished = false;
  map->StartEnterServerHomeMap([&] { finished = true; }, nullptr);
  ASSERT_TRUE(world.StepUntil([&] { return finished; }));
  EXPECT_NE(map->HomeBlockComp(), nullptr);
  EXPECT_EQ(failed, 0);
}

TEST_F(FlwFlowsTest, ASecondServerEnterWhileRunningStartsNoSecondFlow) {
  LoadServerHome();
  // The home load has already sent one such request, so the check below is made relative to this
  // count.
  const size_t asked = script.Requests<gamepb::HomeInfoReq>().size();
  int32_t finished = 0;
  int32_t atmosphere = 0;
  const int32_t handedBefore = handed;
  map->Delegate_OpenAtmosphere = [&] { ++atmosphere; };
  map->StartEnterServerHomeMap([&] { ++finished; }, nullptr);
  // Adding 10 instead of 1 shows which callback ran: 1 is the first alone, 10 the second alone and
  // 11 both.
  map->StartEnterServerHomeMap([&] { finished += 10; }, nullptr);
  // The second call still opens the atmosphere and hands the map over; what it does not do is
  // start another flow.
  EXPECT_EQ(atmosphere, 2);
  EXPECT_EQ(handed, handedBefore + 2);
  ASSERT_TRUE(world.StepUntil([&] { return finished != 0; }));
  // A few more frames, so that a second flow would have time to show itself.
  world.Step(5);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(script.Requests<gamepb::HomeInfoReq>().size(), asked + 1);
}

TEST_F(FlwFlowsTest, ChestsLoadOnlyOnceTheirInfoIsComplete) {
  for (const bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    LoadServerHome();
    auto chests = std::make_shared<PlayerHomeData::ChestList>();
    gamepb::HomeCleanEventChest& chest = chests->emplace_back();
    chest.set_uid(802);
    // Column 8 of row 8 on a grid 24 columns wide, cell 200.
    chest.set_pos(8 + 8 * 24);
    chest.set_chesttype(gamepb::ChestType_UnlockArea);
    Store().SetEnterHomeChests(chests);
    // The flag is the one thing that differs between the two rounds.
    Store().receiveEventChestComplete = complete;
    std::vector<int32_t> progress;
    bool finished = false;
    map->StartEnterServerHomeMap([&] { finished = true; },
                                 [&](int32_t p) { progress.push_back(p); });
    ASSERT_TRUE(world.StepUntil([&] { return finished; }));
    ASSERT_GE(progress.size(), 2u);
    // Skipping the chests does not change the reported steps: 98 and then 100 come in both rounds.
    EXPECT_EQ(progress[progress.size() - 2], 98);
    EXPECT_EQ(progress.back(), 100);
    const auto& boxes = map->GetPlayerHome()->RewardBoxComp()->AllRewardBoxs();
    if (complete) {
      EXPECT_EQ(Store().EnterHomeChests(), nullptr);
      EXPECT_EQ(boxes.Count(), 1);
    } else {
      EXPECT_EQ(boxes.Count(), 0);
      ASSERT_NE(Store().EnterHomeChests(), nullptr) << "left for a later load";
    }
    map.reset();
  }
}

TEST_F(FlwFlowsTest, ALostReplyEndsTheWaitWithoutTheFinish) {
  // No worker list reply: the download never completes.
  gamepb::HomeInfoRep info;
  info.mutable_info()->set_level(1);
  script.Reply(gamepb::HomeInfoReq(), info);
  script.Reply(gamepb::HomeBuildingInfoReq(), gamepb::HomeBuildingInfoRep());
  script.Reply(gamepb::HomeCleanEventInfoReq(), gamepb::HomeCleanEventInfoRep());
  Make(false);
  // Shortens the wait for both flows of this test; each gives up by calling the fail handler.
  map->EnterWaitMaxFrames = 20;
  bool loaded = false;
  map->StartLoadMapFile([&] { loaded = true; });
  ASSERT_TRUE(world.StepUntil([&] { return failed == 1; }));
  // Steps past the failure to catch a finish callback that comes late.
  world.Step(3);
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(map->IsLoaded());
  EXPECT_FALSE(Held(PlayerHomeMap::kLoadMapFileKey));

  bool entered = false;
  int32_t last = 0;
  map->StartEnterServerHomeMap([&] { entered = true; }, [&](int32_t p) { last = p; });
  // The counter was not reset, so 2 means that the enter added its own failure to that of the
  // load.
  ASSERT_TRUE(world.StepUntil([&] { return failed == 2; }));
  world.Step(3);
  EXPECT_FALSE(entered);
  // The progress climbs to 30 while waiting and gets no further, because the steps from 32 on need
  // the download.
  EXPECT_EQ(last, 30);
  EXPECT_FALSE(Held(PlayerHomeMap::kEnterServerKey));
}

TEST_F(FlwFlowsTest, TheLocalEnterSendsNothingAndScalesTheCamera) {
  struct Case {
    float scale;
    std::string line;
  };
  // A scale of zero or below falls back to 1.2; a positive one is passed on as given.
  for (const Case& c : {Case{0, "SetCameraScale 1.2"}, Case{-1, "SetCameraScale 1.2"},
                        Case{2.5f, "SetCameraScale 2.5"}}) {
    SCOPED_TRACE(c.scale);
    view = std::make_shared<RecordingHomeView>();
    PlayerHomeMap::ObjectLoader = [this](PlayerHomeMap&) { return view; };
    Make(true);
    bool shown = false;
    map->LocalShow(0, [&] { shown = true; });
    ASSERT_TRUE(world.StepUntil([&] { return shown; }));
    // Taken after the show, so that the comparison covers the enter alone.
    const size_t sent = HomeFramesSent();

    std::vector<int32_t> progress;
    GameBaseMap* handedBack = nullptr;
    map->StartEnterLocalHomeMap(
        40, [&](GameBaseMap& m) { handedBack = &m; }, [&](int32_t p) { progress.push_back(p); },
        c.scale);
    // Waits for the key to be released, not for a callback, so the whole flow is over before the
    // progress is compared.
    ASSERT_TRUE(world.StepUntil([&] { return !Held(PlayerHomeMap::kEnterLocalKey); }));
    EXPECT_EQ(progress, (std::vector<int32_t>{42, 58, 68, 100}));
    // The closing 100 goes to the callback alone; the stored progress stays at 68, while after a
    // server enter it reads 100.
    EXPECT_EQ(map->EnterProgress(), 68);
    EXPECT_EQ(handedBack, map.get());
    EXPECT_TRUE(map->IsLocal());
    EXPECT_TRUE(map->IsLoaded());
    EXPECT_EQ(map->CenterPos(), 40);
    EXPECT_EQ(Store().HomelandLevel(), 1);
    EXPECT_EQ(view->Lines("SetCameraScale"), (std::vector<std::string>{c.line}));
    EXPECT_EQ(view->Lines("OnEnterMapSuccess"),
              (std::vector<std::string>{"OnEnterMapSuccess local"}));
    EXPECT_EQ(HomeFramesSent(), sent);
    map.reset();
  }
}

TEST_F(FlwFlowsTest, LocalShowLoadsTheViewOrShowsTheOneThereIs) {
  PlayerHomeMap::ObjectLoader = [this](PlayerHomeMap&) { return view; };
  Make(true);
  int32_t shown = 0;
  map->LocalShow(3, [&] { ++shown; });
  ASSERT_TRUE(world.StepUntil([&] { return shown == 1; }));
  // The camera layer is set up on this first show; the later shows in this test do not repeat it.
  EXPECT_EQ(view->lines, (std::vector<std::string>{"InitCameraLayer", "Dispose", "Load",
                                                   "SetPlayerHomeMap", "HomeObjShow"}));
  EXPECT_EQ(view->boundMap, map.get());
  EXPECT_EQ(map->ObjectRef(), view);
  EXPECT_TRUE(map->GetPlayerHome()->IsActive());
  EXPECT_EQ(map->CenterPos(), 3);

  // A filled view is only shown again; an emptied one is rebuilt.
  struct Case {
    bool empty;
    std::vector<std::string> lines;
  };
  for (const Case& c : {Case{false, {"HomeObjShow"}},
                        Case{true, {"Dispose", "Load", "SetPlayerHomeMap", "HomeObjShow"}}}) {
    SCOPED_TRACE(c.empty);
    view->lines.clear();
    // With a view already present, this decides between showing it again and rebuilding it.
    view->empty = c.empty;
    const int32_t before = shown;
    map->LocalShow(5, [&] { ++shown; });
    ASSERT_TRUE(world.StepUntil([&] { return shown == before + 1; }));
    EXPECT_EQ(view->lines, c.lines);
  }
  // A rebuild empties the view, refills it and shows it.
  view->lines.clear();
  // The view counts as filled here, yet the reload still disposes and loads it: unlike
  // `LocalShow`, it does not depend on the view being empty.
  view->empty = false;
  bool rebuilt = false;
  ASSERT_TRUE(Run(map->ReloadHomeMapObject([&] { rebuilt = true; })));
  EXPECT_TRUE(rebuilt);
  EXPECT_EQ(view->lines,
            (std::vector<std::string>{"Dispose", "Load", "SetPlayerHomeMap", "HomeObjShow"}));
  EXPECT_EQ(HomeFramesSent(), 0u);
  EXPECT_EQ(failed, 0);
}

TEST_F(FlwFlowsTest, AViewThatDoesNotLoadEndsTheShowBounded) {
  struct Case {
    bool loader;
    bool ready;
  };
  // Two ways to get no usable view: the loader returns null, or it returns a view whose layer
  // never becomes ready.
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.loader);
    // Reset for each round, because the wait below looks for exactly one failure.
    failed = 0;
    view = std::make_shared<RecordingHomeView>();
    view->layerReady = c.ready;
    // Both arms of the conditional must have one type, and two different lambdas do not, hence the
    // explicit `ViewLoader`.
    PlayerHomeMap::ObjectLoader =
        c.loader ? PlayerHomeMap::ViewLoader([this](PlayerHomeMap&) { return view; })
                 : PlayerHomeMap::ViewLoader([](PlayerHomeMap&) { return nullptr; });
    Make(true);
    map->EnterWaitMaxFrames = 10;
    bool shown = false;
    map->LocalShow(0, [&] { shown = true; });
    ASSERT_TRUE(world.StepUntil([&] { return failed == 1; }));
    // The show callback must stay silent after the failure too, not just up to it.
    world.Step(3);
    EXPECT_FALSE(shown);
    EXPECT_EQ(view->Lines("HomeObjShow").size(), 0u);
    EXPECT_FALSE(Held(PlayerHomeMap::kLoadLocalFileKey));
    map.reset();
  }
}

TEST_F(FlwFlowsTest, StartLoadObjectLoadsAViewOnlyWhenThereIsNone) {
  PlayerHomeMap::ObjectLoader = [this](PlayerHomeMap&) { return view; };
  Make(true);
  ASSERT_TRUE(Run(map->LoadPlayerHomeMapFile()));
  int32_t finished = 0;
  map->StartLoadObject([&] { ++finished; });
  ASSERT_TRUE(world.StepUntil([&] { return finished == 1; }));
  EXPECT_EQ(view->lines, (std::vector<std::string>{"InitCameraLayer", "Load", "SetPlayerHomeMap"}));
  EXPECT_FALSE(Held(PlayerHomeMap::kLoadHomeMapObjectKey));

  view->lines.clear();
  // With a view in place the call does nothing at all and does not even call back, so a caller
  // must not wait for its callback.
  map->StartLoadObject([&] { ++finished; });
  world.Step(5);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(view->lines.empty());
  EXPECT_FALSE(Held(PlayerHomeMap::kLoadHomeMapObjectKey));
}

TEST_F(FlwFlowsTest, LeavingClearsTheGuideBlocksAndDropsTheStore) {
  for (const bool withView : {false, true}) {
    SCOPED_TRACE(withView);
    // Leaving drops the global store, so each round needs a new one.
    DataMain::playerHomeData = std::make_shared<PlayerHomeData>();
    view = std::make_shared<RecordingHomeView>();
    Make(true);
    ASSERT_TRUE(Run(map->LoadPlayerHomeMapFile()));
    if (withView) map->SetPlayerHomeObject(view);
    map->GetPlayerHome()->SetActive(true);
    // All seven flags are raised first, so that the check after the leave shows each of them being
    // cleared.
    map->GuideBlockTouch = map->GuideBlockClick = map->GuideBlockDrag = map->GuideBlockScale = true;
    map->GuideBlockDragBuilding = map->GuideBlockDragWorker = map->GuideBlockDragMap = true;
    bool left = false;
    map->StartOuterHomeMap([&] { left = true; });
    ASSERT_TRUE(world.StepUntil([&] { return left; }));
    EXPECT_FALSE(map->GuideBlockTouch || map->GuideBlockClick || map->GuideBlockDrag ||
                 map->GuideBlockScale || map->GuideBlockDragBuilding || map->GuideBlockDragWorker ||
                 map->GuideBlockDragMap);
    EXPECT_EQ(DataMain::playerHomeData, nullptr);
    EXPECT_FALSE(map->IsLoaded());
    // The model object is still there after the leave, but it is inactive and the map no longer
    // counts as loaded.
    EXPECT_FALSE(map->GetPlayerHome()->IsActive());
    EXPECT_FALSE(Held(PlayerHomeMap::kOuterKey));
    if (withView) {
      // Order matters here: the area is reset and the objects are disposed before the view is
      // bound to the base map.
      EXPECT_EQ(view->Lines(""), (std::vector<std::string>{"SetPlayerHomeMap", "ResetCurrentArea",
                                                           "DisposeObj", "SetBaseMap"}));
      EXPECT_EQ(view->baseMap, map->GetPlayerHome());
    }
    map.reset();
  }
}

TEST_F(FlwFlowsTest, AReloadDownloadsAgainAndRefills) {
  LoadServerHome();
  const size_t asked = script.Requests<gamepb::HomeInfoReq>().size();
  bool reloaded = false;
  ASSERT_TRUE(Run(map->ReloadHomeMapData([&] { reloaded = true; })));
  EXPECT_TRUE(reloaded);
  EXPECT_TRUE(map->IsLoaded());
  // One more request shows that the reload asks the server again and does not reuse what the store
  // already holds.
  EXPECT_EQ(script.Requests<gamepb::HomeInfoReq>().size(), asked + 1);
}

}  // namespace
