// The home map controller on its own: the zoom layer, sounds, per-frame
// steps, lifecycle, the view-forwarding family and the merchant messages,
// with a recording view put in place directly.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "account/game_account.h"
#include "config/config_main.h"
#include "config/config_records.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_event_manager.h"
#include "game_utils/lifecycle_comp.h"
#include "home/home_eventment_comp.h"
#include "home/home_map_find_route_comp.h"
#include "home/player_home.h"
#include "home/player_home_map.h"
#include "home/home_owner_comp.h"
#include "home/testing/home_fixtures.h"
#include "home/testing/recording_home_view.h"
#include "home/tests/bld_fake_home_config.h"
#include "map/frame/map_main.h"
#include "map/testing/map_frame_world.h"
#include "map_data/map_find_route_thread.h"
#include "map_data/map_value_res.h"
#include "platform/device/preferences.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "ui/audio/audio_manager.h"
#include "ui/manager/ui_tools.h"

namespace {

using HomeTesting::RecordingHomeView;

// Only basicData is filled: open ground of four rows by six columns.
std::shared_ptr<MapValueRes> CtlValue() {
  auto res = std::make_shared<MapValueRes>();
  res->basicData = HomeTesting::MakeAsciiData({"......", "......", "......", "......"});
  return res;
}

// A controller with its model and a recording view, inside its own world. The world is declared
// first, so it outlives the controller and the view when the members are destroyed. The view's
// default initialiser runs before the constructor body, which is why the body can already hand it
// over although it is declared last.
struct CtlHome {
  CtlHome() {
    FakeHomeConfig::Install();
    map = PlayerHomeMap::Create(CtlValue());
    map->TEST_SetObject(view);
  }
  HomeTesting::HomeTestWorld world;
  std::shared_ptr<PlayerHomeMap> map;
  std::shared_ptr<RecordingHomeView> view = std::make_shared<RecordingHomeView>();
};

TEST(CtlControllerTest, CheckLayerReportsOnlyChangedLayers) {
  CtlHome h;
  std::vector<int32_t> reported;
  h.map->OnCameraLayerChanged = [&](int32_t layer) { reported.push_back(layer); };
  struct Case {
    float distance;
    int32_t layer;
    bool reports;
  };
  // The borders are 1, 1.6, 2.3 and 4, and a distance equal to a border belongs to the higher
  // layer: 1.59 is still layer 1, while 1.6 is layer 2. The very first call reports layer 0, so a
  // new controller does not start out in layer 0.
  const Case cases[] = {{0.999f, 0, true}, {0.5f, 0, false}, {1.0f, 1, true}, {1.59f, 1, false},
                        {1.6f, 2, true}, {2.3f, 3, true},    {3.99f, 3, false}, {4.0f, 4, true},
                        {9.0f, 4, false}};
  for (const Case& c : cases) {
    const size_t before = reported.size();
    h.map->CheckLayer(c.distance);
    EXPECT_EQ(h.map->CameraLayer, c.layer) << c.distance;
    EXPECT_EQ(reported.size(), before + (c.reports ? 1 : 0)) << c.distance;
    // The second condition keeps back() off an empty vector when the size check above has already
    // failed, as EXPECT does not stop the test.
    if (c.reports && !reported.empty()) {
      EXPECT_EQ(reported.back(), c.layer) << c.distance;
    }
  }
  h.map->Reset();
  // -1 matches no real layer, so the next CheckLayer is bound to see a change.
  EXPECT_EQ(h.map->CameraLayer, -1);
  h.map->CheckLayer(9.0f);
  EXPECT_EQ(reported.back(), 4) << "after Reset the same layer is reported again";
  // Five reports from the table and one after Reset.
  EXPECT_EQ(reported.size(), 6u);
}

TEST(CtlControllerTest, AreaSoundPlaysTheLastMatchingEntry) {
  HomeTesting::HomeTestWorld world;
  // Preferences and the Constant table are process-wide, so both old values are kept and put back
  // at the end for the tests that follow.
  const auto oldPreferences = Platform::Device::InstallPreferences(Platform::Device::NewMemoryPreferences());
  const auto oldConstant = ConfigMain::constant;
  auto constant = std::make_shared<ConstantConfig>();
  constant->HomeLandCIickSound = CommonLang::New<CommonLang::List<CommonLang::Ref<IdNumStruct>>>();
  // Id 1 appears twice with different names, so the lookup for area type 1 shows which of two
  // matching entries is used.
  for (const auto& [id, str] : std::vector<std::pair<int32_t, std::string>>{{1, "tap_a"}, {2, "tap_b"}, {1, "tap_c"}}) {
    auto entry = CommonLang::New<IdNumStruct>();
    entry->ID = id;
    entry->Str = str;
    constant->HomeLandCIickSound->Add(entry);
  }
  ConfigMain::constant = constant;
  GameUtils::RegisterGameUtilsComponents(world.engine.Registry());
  RegisterAudioComponents(world.engine.Registry());
  Platform::Engine::SceneObject* host = world.engine.CreateObject("AudioManager").Get();
  host->AddComponent<AudioManager>();
  std::vector<std::string> asked;
  // Records the requested name and returns null, so the test sees what would be played without
  // loading a sound.
  AudioManager::SetSoundResHandler = [&asked](std::string name) -> std::shared_ptr<AudioManager::AudioInfo> {
    asked.push_back(name);
    return nullptr;
  };

  // Made by the constructor and not by Create, so there is no model; the sound methods work
  // without one.
  PlayerHomeMap map(false);
  struct Case {
    int32_t areaType;
    std::vector<std::string> asked;
  };
  // Area type 1 matches tap_a and tap_c, and only the later one is requested. Type 7 matches
  // nothing and makes no request.
  const Case cases[] = {{1, {"tap_c"}}, {2, {"tap_b"}}, {7, {}}};
  for (const Case& c : cases) {
    asked.clear();
    map.PlayBuildingAreaSound(c.areaType);
    EXPECT_EQ(asked, c.asked) << c.areaType;
  }
  asked.clear();
  map.PlayBGM();
  EXPECT_EQ(asked, (std::vector<std::string>{"Amd_Home"}));

  // The handler refers to the local list of names and must be gone before that list is.
  AudioManager::SetSoundResHandler = nullptr;
  ConfigMain::constant = oldConstant;
  Platform::Device::InstallPreferences(oldPreferences);
}

TEST(CtlControllerTest, LateUpdateSkipsTheViewOnlyForAnInactiveModel) {
  CtlHome h;
  ASSERT_NE(h.map->GetPlayerHome(), nullptr);
  h.map->LateUpdate(1000);
  EXPECT_TRUE(h.view->Lines("OnLateUpdate").empty()) << "inactive model";
  // A newly created model is inactive, so the first LateUpdate did not reach the view; activating
  // it is the only change before the second.
  h.map->GetPlayerHome()->SetActive(true);
  h.map->LateUpdate(1000);
  EXPECT_EQ(h.view->Lines("OnLateUpdate").size(), 1u);

  // With no model there is no inactive state to check, and LateUpdate goes through to the view.
  // PerUpdate and Update leave no line there.
  PlayerHomeMap bare(true);
  auto view = std::make_shared<RecordingHomeView>();
  bare.TEST_SetObject(view);
  bare.PerUpdate(1000);
  bare.Update(1000);
  bare.LateUpdate(1000);
  EXPECT_EQ(view->lines, (std::vector<std::string>{"OnLateUpdate"})) << "no model";
}

TEST(CtlControllerTest, IsMyHomeByKindAndOwner) {
  CtlHome h;
  // A static shared by all tests, so it is put back at the end. The checks in between use EXPECT,
  // which does not leave the test early.
  const int64_t oldPlayer = GameAccount::PlayerID;
  GameAccount::PlayerID = 77;
  PlayerHomeMap local(true);
  EXPECT_TRUE(local.IsMyHome()) << "a local home without a model";
  // An owner that was never set is 0 and does not match player 77.
  EXPECT_FALSE(h.map->IsMyHome()) << "owner 0";
  h.map->GetPlayerHome()->Owner()->Set(77);
  EXPECT_TRUE(h.map->IsMyHome());
  EXPECT_EQ(h.map->PlayerID(), 77);
  h.map->SetIsLocal(true);
  // Owner 5 is not the player, so only the local flag can make the last check true.
  h.map->GetPlayerHome()->Owner()->Set(5);
  EXPECT_TRUE(h.map->IsMyHome()) << "local whatever the owner";
  GameAccount::PlayerID = oldPlayer;
}

TEST(CtlControllerTest, ClearAllEventListenersClearsNineHooksAndTheTag) {
  CtlHome h;
  PlayerHomeMap& m = *h.map;
  // Counts calls of the hooks that stay. Its final 0 shows that clearing does not fire them on the
  // way.
  int32_t kept = 0;
  m.OnFocusGridEvent = [](int32_t, int32_t) {};
  m.OnWorkerUnitAppendEvent = [](HomeWorkerUnit*, bool) {};
  m.OnWorkerUnitRemoveEvent = [](int64_t) {};
  m.OnWorkerUnitRemoveAllEvent = [] {};
  m.OnAppendBuildingEvent = [](const std::shared_ptr<HomeBuildingDE>&, PlayerHomeMap::Action) {};
  m.OnRemoveBuildingEvent = [](int64_t, bool) {};
  m.OnRemoveAllBuildingsEvent = [] {};
  m.OnCancelConstructionBuilding = [] {};
  m.OnShowConstructionBuilding = [](const std::shared_ptr<HomeBuildingDE>&, bool) {};
  m.OnSelectBuildingEvent = [&](const std::shared_ptr<HomeBuildingDE>&, bool, PlayerHomeMap::Action) { ++kept; };
  m.OnCancelSelectBuildingEvent = [&](const std::shared_ptr<HomeBuildingDE>&, bool, bool) { ++kept; };
  m.OnBuildingValidEvent = [&](int64_t, int64_t) { ++kept; };
  m.OnAppendFishingSpotEvent = [&](int32_t, int32_t) { ++kept; };
  m.OnRemoveFishingSpotEvent = [&](int32_t) { ++kept; };
  m.OnRemoveAllFishingSpotEvent = [&] { ++kept; };
  m.OnCreateBuildingRewardElementEvent = [&](int64_t, int32_t, int32_t, int32_t) { ++kept; };
  m.OnRemoveWorkerUnitListEvent = [&](const std::vector<int64_t>&) { ++kept; };
  m.OnCameraLayerChanged = [&](int32_t) { ++kept; };

  m.ClearAllEventListeners();

  // Joined with "or", so a single hook left set makes the check fail; the check for the surviving
  // hooks below uses "and" for the same reason.
  EXPECT_FALSE(m.OnFocusGridEvent || m.OnWorkerUnitAppendEvent || m.OnWorkerUnitRemoveEvent ||
               m.OnWorkerUnitRemoveAllEvent || m.OnAppendBuildingEvent || m.OnRemoveBuildingEvent ||
               m.OnRemoveAllBuildingsEvent || m.OnCancelConstructionBuilding || m.OnShowConstructionBuilding);
  EXPECT_TRUE(m.OnSelectBuildingEvent && m.OnCancelSelectBuildingEvent && m.OnBuildingValidEvent &&
              m.OnAppendFishingSpotEvent && m.OnRemoveFishingSpotEvent && m.OnRemoveAllFishingSpotEvent &&
              m.OnCreateBuildingRewardElementEvent && m.OnRemoveWorkerUnitListEvent && m.OnCameraLayerChanged);
  EXPECT_EQ(kept, 0);
}

// Runs until stopped, counting its frames.
Platform::Engine::Routine CtlCountFrames(std::shared_ptr<int32_t> frames) {
  // Has no end of its own: the number grows by one per frame until the routine is stopped, which
  // makes a stopped routine visible as a number that no longer moves.
  for (;;) {
    ++*frames;
    co_await Platform::Engine::NextFrame{};
  }
}

TEST(CtlControllerTest, DisposeStopsTheKeyedLoadsAndDropsModelAndView) {
  CtlHome h;
  const std::string_view stopped[] = {PlayerHomeMap::kLoadMapFileKey, PlayerHomeMap::kShowObjectKey,
                                      PlayerHomeMap::kLoadObjectKey};
  std::vector<std::shared_ptr<int32_t>> counters;
  for (std::string_view key : stopped) {
    counters.push_back(std::make_shared<int32_t>(0));
    h.world.Routines().StarCor(key, CtlCountFrames(counters.back()));
  }
  auto other = std::make_shared<int32_t>(0);
  // Started under a key that Dispose must leave alone, as a contrast to the three above.
  h.world.Routines().StarCor(PlayerHomeMap::kEnterServerKey, CtlCountFrames(other));
  h.world.Step(2);
  h.map->Dispose();
  for (std::string_view key : stopped) EXPECT_FALSE(h.world.Routines().HasKey(key)) << key;
  EXPECT_TRUE(h.world.Routines().HasKey(PlayerHomeMap::kEnterServerKey)) << "only the three loads stop";
  std::vector<int32_t> before;
  // Taken after Dispose; three more steps must not change the numbers. This shows the routines
  // really ended, while the key check alone only shows they are no longer listed.
  for (const auto& c : counters) before.push_back(*c);
  h.world.Step(3);
  for (size_t i = 0; i < counters.size(); ++i) EXPECT_EQ(*counters[i], before[i]) << stopped[i];
  EXPECT_EQ(h.map->GetPlayerHome(), nullptr);
  EXPECT_EQ(h.map->ObjectRef(), nullptr);
  // The order counts: the view is disposed and hidden with its contents cleared before its object
  // is destroyed.
  EXPECT_EQ(h.view->lines, (std::vector<std::string>{"Dispose", "Hide clear", "DestroyObject"}));
  // This routine never ends by itself and Dispose left it running, so the test has to stop it.
  h.world.Routines().StopKeyCor(PlayerHomeMap::kEnterServerKey);

  // A disposed controller's steps are harmless.
  h.map->PerUpdate(1);
  h.map->Update(1);
  h.map->LateUpdate(1);
  h.map->Reset();
}

TEST(CtlControllerTest, DisposeObjectDropsOnlyTheView) {
  CtlHome h;
  h.map->DisposeObject();
  // Starts with RemoveAllListeners where the full Dispose has Dispose; the two steps after it are
  // the same. The model survives, so a new view could be attached to it.
  EXPECT_EQ(h.view->lines, (std::vector<std::string>{"RemoveAllListeners", "Hide clear", "DestroyObject"}));
  EXPECT_EQ(h.map->ObjectRef(), nullptr);
  EXPECT_NE(h.map->GetPlayerHome(), nullptr);
}

// Calls every forwarding operation once.
void CtlForwardAll(PlayerHomeMap& m) {
  (void)m.GetConstructionRightBtn();
  // The numbers passed in this list differ from call to call, so a line in the recording can be
  // traced to the call that caused it.
  m.ResetBuildingEffect();
  (void)m.GetBuildingFunMenusUI(1);
  (void)m.GetBuildingRewardsTrans(2);
  m.CancelChoice(3);
  m.CameraMoveToBuilding(4, true);
  m.OnBuildingLvUpSuccess(5, 501);
  m.ShowBuildingUpgradeEffect(6);
  (void)m.GetHomeBuildingObj(7);
  (void)m.GetWorkUnitObj(8);
  m.ShowBuildingSelectEffect(9);
  m.HideBuildingSelectEffect();
  m.OnChangeSelectBubbleShow(10, true);
  (void)m.GetBuildingMenusBtnByFunctionStr(11, "F_Collect");
  m.CancelSelectBuilding(true);
  m.CancelBuilding(true);
  m.CancelConstruction();
  m.CameraMoveToTravelMerchant();
  m.RefreshKitchenFunMenu(12, 9000, 30, 4001);
  m.ConfigLoadSuccess();
  m.Hide();
  m.ToBackGround();
}

TEST(CtlControllerTest, ViewForwardingReachesOnlyALiveView) {
  CtlHome h;
  CtlForwardAll(*h.map);
  // Some calls do not show under their own name: HideBuildingSelectEffect arrives as
  // HideMapEffectBuildingSelect and ConfigLoadSuccess as OnConfigLoaded. Several getters, such as
  // GetHomeBuildingObj and GetWorkUnitObj, leave no line. Hide and ToBackGround together give four
  // lines, since both selections are cancelled with 0 in between.
  EXPECT_EQ(h.view->lines,
            (std::vector<std::string>{"ResetBuildingEffect", "GetBuildingRewardsTrans 2", "CancelChoice 3",
                                      "CameraMoveToBuilding 4 1", "OnBuildingLvUpSuccess 5 501",
                                      "ShowBuildingUpgradeEffect 6", "ShowBuildingSelectEffect 9",
                                      "HideMapEffectBuildingSelect", "OnChangeSelectBubbleShow 10 1",
                                      "CancelSelectBuilding 1", "CancelBuilding 1", "CancelConstruction 0",
                                      "CameraMoveToTravelMerchant", "RefreshKitchenFunMenu 12 9000 30 4001",
                                      "OnConfigLoaded", "Hide", "CancelBuilding 0", "CancelSelectBuilding 0",
                                      "ToBackGround"}));

  h.view->lines.clear();
  h.view->destroyed = true;
  // The controller was given this view and the test still holds it, yet Object answers null once
  // the view counts as destroyed. Forwarding depends on that answer and not on the pointer being
  // set.
  EXPECT_EQ(h.map->Object(), nullptr);
  CtlForwardAll(*h.map);
  h.map->LateUpdate(1);
  h.map->Reset();
  h.map->Dispose();
  // gtest evaluates the streamed message only on failure, so front() is never called on an empty
  // vector.
  EXPECT_TRUE(h.view->lines.empty()) << h.view->lines.front();
}

TEST(CtlControllerTest, TheMerchantMessagesReachModelAndView) {
  CtlHome h;
  GameEventManager::RegisterType(h.world.engine.Registry());
  GameEventManager* bus = h.world.engine.CreateObject("Bus")->AddComponent<GameEventManager>().Get();
  ASSERT_NE(bus, nullptr);
  // The controller was made before the bus: it registers again now.
  h.map->RegistGameMessages();
  // The merchant's coming asks this hook first: it counts the model's tries.
  int32_t merchantAsked = 0;
  // Returning false ends the matter for the model; the test needs only the number of times it was
  // asked. The lambda refers to a local counter, so the hook is cleared at the end.
  UITools::CheckTravelMerchantCome = [&] {
    ++merchantAsked;
    return false;
  };
  const auto args = CommonLang::New<CommonLang::Array<CommonLang::Dyn>>(std::initializer_list<CommonLang::Dyn>{});
  const auto send = [&](const char* key) {
    GameEventManager::CallEvent(key, false, args);
    // Dispatching straight after the call means the message has been handled by the time send
    // returns, so the counts can be checked on the next line.
    bus->DispatchEvents();
  };

  send("TravelMerchantCome");
  EXPECT_EQ(merchantAsked, 0) << "no events component yet";
  // Called for its side effect: the model gets its events component here, and from then on the
  // coming message reaches the hook.
  h.map->GetPlayerHome()->HomeEventment();
  send("TravelMerchantCome");
  send("TravelMerchantLeave");
  // One request from two coming messages, as the first was sent before the component existed.
  EXPECT_EQ(merchantAsked, 1);
  EXPECT_EQ(h.view->Lines("TravelMerchantLeave").size(), 1u);

  // Without a view neither message does anything.
  h.view->destroyed = true;
  send("TravelMerchantCome");
  send("TravelMerchantLeave");
  EXPECT_EQ(merchantAsked, 1);
  // Made live again so that the silence below can come only from the cleared listeners and not
  // from the missing view.
  h.view->destroyed = false;

  // Cleared listeners hear nothing more.
  h.map->ClearAllEventListeners();
  send("TravelMerchantCome");
  send("TravelMerchantLeave");
  EXPECT_EQ(merchantAsked, 1);
  EXPECT_EQ(h.view->Lines("TravelMerchantLeave").size(), 1u);
  UITools::CheckTravelMerchantCome = nullptr;
}

// Create has two forms: from a local flag, without a model, and from map data, with the model and
// its components ready. Only the first passes the controller to the script hook, so the list holds
// one pointer although two controllers were made.
TEST(CtlControllerTest, OnlyTheKindFactoryHandsTheControllerToScripts) {
  HomeTesting::HomeTestWorld world;
  FakeHomeConfig::Install();
  std::vector<PlayerHomeMap*> handed;
  // Kept so the earlier hook can be put back; the replacement refers to the local list and must
  // not stay installed after the test.
  const auto old = ConfigTools::SetHomelandHandlerPlayerHomeMap.Get();
  ConfigTools::SetHomelandHandlerPlayerHomeMap = [&](CommonLang::Ref<PlayerHomeMap> map) {
    handed.push_back(map.get());
  };
  auto local = PlayerHomeMap::Create(true);
  auto value = PlayerHomeMap::Create(CtlValue());
  EXPECT_EQ(handed, (std::vector<PlayerHomeMap*>{local.get()}));
  EXPECT_TRUE(local->IsLocal());
  EXPECT_EQ(local->GetPlayerHome(), nullptr);
  EXPECT_FALSE(value->IsLocal());
  ASSERT_NE(value->GetPlayerHome(), nullptr);
  EXPECT_NE(value->BasicData(), nullptr);
  EXPECT_NE(value->HomeBlockComp(), nullptr) << "InitMapComp ran";
  ConfigTools::SetHomelandHandlerPlayerHomeMap = old;
}

// The route loop copies the task it serves while it polls, so a count
// read at a random moment can be one high; the steady count is the one
// that tells who holds it (bounded wait).
template <class T>
long CtlSettledHolders(const std::shared_ptr<T>& task, long expected) {
  // Waits for at least two seconds if the count never settles, and then returns whatever it finds,
  // so a failed check prints the real number instead of hanging.
  for (int i = 0; i < 2000 && task.use_count() != expected; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return task.use_count();
}

TEST(CtlControllerTest, TheRouteQueueIsServedFromCreationToReset) {
  MapFrameTesting::MapFrameWorld world;
  world.CreateModule();
  ASSERT_NE(MapMain::Instance(), nullptr);
  FakeHomeConfig::Install();
  auto map = PlayerHomeMap::Create(CtlValue());
  HomeMapFindRouteComp* routes = map->GetPlayerHome()->FindRouteComp();
  ASSERT_NE(routes, nullptr);
  // Taken through the model, and kept by the test so the count can still be read after the model
  // is gone.
  const auto task = routes->HomeFindRouteTask();
  ASSERT_NE(task, nullptr);
  // Held by the route comp, this test and the route loop.
  EXPECT_EQ(CtlSettledHolders(task, 3), 3);
  map->Reset();
  // What remains is the route comp and this test; the model itself survives Reset.
  EXPECT_EQ(CtlSettledHolders(task, 2), 2) << "Reset takes it back";
  map->OnInit();
  // OnInit hands the same task to the loop again, so a controller can be used after Reset without
  // being created anew.
  EXPECT_EQ(CtlSettledHolders(task, 3), 3);
  map->Dispose();
  // Only the test's own pointer is left, because the route comp went with the model.
  EXPECT_EQ(CtlSettledHolders(task, 1), 1) << "Dispose takes it back and drops the model";

  auto dropped = PlayerHomeMap::Create(CtlValue());
  const auto droppedTask = dropped->GetPlayerHome()->FindRouteComp()->HomeFindRouteTask();
  EXPECT_EQ(CtlSettledHolders(droppedTask, 3), 3);
  // Releases the only reference to the controller, so its destructor has to take the task out of
  // the loop.
  dropped.reset();
  EXPECT_EQ(CtlSettledHolders(droppedTask, 1), 1) << "a controller dropped without Dispose takes it back too";
}

TEST(CtlControllerViewStep, UpdateViewSyncsTheAreaThenAnimates) {
  CtlHome h;
  // UpdateView is a routine and does its work only while the scheduler steps it, so it is started
  // under a key and the world is stepped before the view is checked.
  h.world.Routines().StarCor("CtlViewStep", h.map->UpdateView(0.5f));
  h.world.Step(2);
  // The area is synced before the animation, and the 0.5 given to UpdateView reaches the view
  // unchanged.
  EXPECT_EQ(h.view->lines, (std::vector<std::string>{"OnSyncMapViewArea", "UpdateAnimation 0.5"}));

  h.view->lines.clear();
  // The routine still runs to completion with a destroyed view, but neither step reaches it.
  h.view->destroyed = true;
  h.world.Routines().StarCor("CtlViewStep", h.map->UpdateView(0.5f));
  h.world.Step(2);
  EXPECT_TRUE(h.view->lines.empty());
}

}  // namespace
