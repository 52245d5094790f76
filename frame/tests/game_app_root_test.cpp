// The application root: its start sequence, the three-frame base load,
// pause and resume, quit, the SDK forwards and the "__Global" holder.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "battle_rules/scenes/halvo_zone_factory.h"
#include "frame/device_info.h"
#include "frame/frame_components.h"
#include "frame/game_app.h"
#include "frame/game_notification.h"
#include "frame/global_node.h"
#include "frame/loading_comp.h"
#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "frame/ports/battle_port.h"
#include "frame/ports/chat_port.h"
#include "frame/ports/config_port.h"
#include "frame/ports/map_port.h"
#include "frame/tests/sdk_test_kit.h"
#include "game_utils/time_helper.h"
#include "platform/device/device_facts.h"
#include "platform/device/notification_service.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "zone/data/template_manager.h"
#include "zone/instance/simple_instance_zone_factory.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Runtime;
using Platform::Engine::Screen;

constexpr float kRootFrame = 1.0f / 32;

// Holds the trace by reference, so the trace must outlive the installed port. Only the calls whose
// order the tests compare leave an entry.
class RootTestNet final : public INetPort {
 public:
  explicit RootTestNet(SdkTrace& trace) : mTrace(trace) {}
  // Refuses each message and drops the reply handler uncalled, so no test here can wait for a
  // reply.
  bool Send(const google::protobuf::Message&, const google::protobuf::Message&,
            ReplyHandler) override {
    return false;
  }
  void KickyBackToLogin(std::function<void()>) override {}
  void BackToLoginBySdkLogined(std::function<void()>) override {}
  void SendNetStateChanged(NetStateEnum state) override {
    mTrace.push_back(std::string("net:") + NetStateName(state));
  }
  // At a resume after a long stay both Pause and Resume are expected, one after the other; a short
  // stay leaves neither entry.
  void Pause() override { mTrace.push_back("net:Pause"); }
  void Resume() override { mTrace.push_back("net:Resume"); }
  void Quit() override { mTrace.push_back("net:Quit"); }

 private:
  SdkTrace& mTrace;
};

class RootTestChat final : public IChatPort {
 public:
  explicit RootTestChat(SdkTrace& trace) : mTrace(trace) {}
  void CloseIMConnection() override { mTrace.push_back("chat:Close"); }
  void DestroyIMSDKCenter() override { mTrace.push_back("chat:Destroy"); }

 private:
  SdkTrace& mTrace;
};

// Records each start-up with what the root had done by then.
class RootTestMaps final : public IMapPort {
 public:
  explicit RootTestMaps(SdkTrace& trace) : mTrace(trace) {}
  // Each entry carries the state at the moment of the call, for example "fog rate=30 play=1
  // touch=1 loading=1 sdk=0", so the trace shows what ran before it as well as the order.
  void StageMapFogCloudRenderStaticAwake() override { mTrace.push_back("fog " + State()); }
  void MapMainStaticAwake() override { mTrace.push_back("map " + State()); }

 private:
  static std::string State() {
    // Registered only looks the root up and may give null. Instance would make a root when there
    // is none, and a probe must not change what it measures.
    const GameApp* app = GameApp::Registered();
    return "rate=" + std::to_string(Runtime::Current()->TargetFrameRate()) +
           " play=" + std::to_string(GameApp::AppState.load() == EnumAppState::Play) +
           " touch=" + std::to_string(Platform::Engine::Input::MultiTouchEnabled()) +
           " loading=" + std::to_string(GameApp::GetLoadingComp() != nullptr) +
           " sdk=" + std::to_string(app != nullptr && app->sdk() != nullptr);
  }
  SdkTrace& mTrace;
};

// Only the two cancel calls are traced; they mark the clean-up at the end of a resume, with shown
// notices cleared before pending ones.
class RootTestNotifications final : public Platform::Device::NotificationService {
 public:
  explicit RootTestNotifications(SdkTrace& trace) : mTrace(trace) {}
  void Initialize() override {}
  void RegisterChannel(const Platform::Device::NotificationChannel&) override {}
  int32_t SendNotification(const Platform::Device::Notification&, std::string_view) override {
    return 1;
  }
  void UpdateScheduledNotification(int32_t, const Platform::Device::Notification&,
                                   std::string_view) override {}
  Platform::Device::NotificationStatus CheckScheduledNotificationStatus(int32_t) override {
    return Platform::Device::NotificationStatus::Unknown;
  }
  void CancelAllDisplayedNotifications() override { mTrace.push_back("notify:ClearShown"); }
  void CancelAllScheduledNotifications() override { mTrace.push_back("notify:ClearPending"); }

 private:
  SdkTrace& mTrace;
};

class RootTestConfig final : public IConfigPort {
 public:
  explicit RootTestConfig(SdkTrace& trace) : mTrace(trace) {}
  bool ConfigReady() override { return ready; }
  void ClearConfigAssetLoader() override { mTrace.push_back("config:ClearAssetLoader"); }
  // Starts false so that a test can see the release being skipped first, then flips it through the
  // pointer the fixture keeps.
  bool ready = false;

 private:
  SdkTrace& mTrace;
};

// Stands in for the data centre's components: each names itself on Awake.
SdkTrace* gRootDataCentreTrace = nullptr;
// The number only makes distinct types, so that each can be registered under its own name. It says
// nothing about the order in which they are added.
template <int N>
class RootTestDataPart final : public Platform::Engine::Behaviour {
 protected:
  // Writes through the global without a null check, so a test must set gRootDataCentreTrace before
  // such a component is added.
  void Awake() override { gRootDataCentreTrace->push_back("add:" + GetComponentType().ShortName()); }
};

class GameAppRootTest : public SdkBridgeWorld {
 protected:
  // The base fixture goes first and the root last: the root may call a port as soon as it runs,
  // and its component type must be registered before AddComponent.
  void SetUp() override {
    SdkBridgeWorld::SetUp();
    NetPort::Install(std::make_shared<RootTestNet>(trace));
    ChatPort::Install(std::make_shared<RootTestChat>(trace));
    MapPort::Install(std::make_shared<RootTestMaps>(trace));
    config = std::make_shared<RootTestConfig>(trace);
    ConfigPort::Install(config);
    Platform::Device::NotificationService::Install(std::make_shared<RootTestNotifications>(trace));
    // Forgets any set-up left by an earlier test, so the channel registration that the notifier
    // logs on first use shows up in the test that expects it.
    GameNotification::TEST_Reset();
    GameNotification::SetSendAllGameNotificationHandler([this] { trace.push_back("notify:SendAll"); });
    BattlePort::Reset();
    Screen::Reset();
    // Off before the root exists, so "touch=1" in the map entries proves that the root switched it
    // on.
    Platform::Engine::Input::SetMultiTouchEnabled(false);
    runtime = std::make_unique<Runtime>();
    RegisterFrameComponents(runtime->Registry());
    app = runtime->CreateObject("GameRoot")->AddComponent<GameApp>();
  }

  // The runtime goes first, while the ports are still installed, because the root's disable runs
  // the quit handling, which calls the net and chat ports. The flags are put back only after that,
  // since the same handling sets IsQuit.
  void TearDown() override {
    runtime.reset();
    GameApp::IsQuit = false;  // test only: the flags never go back in a run
    GameApp::AppState = EnumAppState::None;
    // The limit counts seconds despite its name: with 300, a stay of 300000 ms is the first to be
    // long. One test lowers it, so it must be restored here.
    GameApp::LimitBackgroundMS = 300;
    GameNotification::SetSendAllGameNotificationHandler(nullptr);
    GameNotification::TEST_Reset();
    Platform::Device::NotificationService::Install(nullptr);
    Platform::Device::ResetDeviceFacts();
    Platform::Engine::Input::SetMultiTouchEnabled(false);
    Screen::Reset();
    BattlePort::Reset();
    MapPort::Reset();
    ChatPort::Reset();
    ConfigPort::Reset();
    SdkBridgeWorld::TearDown();
  }

  // Runs the first frame: the root starts.
  void StartRoot() {
    // Clearing after the step leaves out what the start itself wrote. A test that checks the start
    // sequence must call Step itself instead.
    runtime->Step(kRootFrame);
    trace.clear();
    capture->Clear();
  }

  // Owns the scene objects, the root among them; app is only a handle to it, and some tests
  // destroy the root before the teardown.
  std::unique_ptr<Runtime> runtime;
  Handle<GameApp> app;
  std::shared_ptr<RootTestConfig> config;
};

// No frame has run here, so this is what creation alone does: the root is registered and the
// screen kept awake, while the app state and the SDK bridge wait for the start.
TEST_F(GameAppRootTest, CreationRegistersTheRootAndKeepsTheScreenAwake) {
  EXPECT_EQ(GameApp::Registered(), app.Get());
  EXPECT_EQ(GameApp::Instance(), app.Get());
  EXPECT_EQ(Screen::SleepTimeout(), Screen::NeverSleep);
  EXPECT_EQ(GameApp::AppState.load(), EnumAppState::None) << "Play only once it starts";
  EXPECT_EQ(app->sdk(), nullptr);
}

TEST_F(GameAppRootTest, InstanceMakesARootWhenNoneIsRegistered) {
  // The fixture's root sits on an object named "GameRoot", so the name "GameApp" below shows that
  // Instance made a new one. The second Instance call must return that same root.
  runtime->DestroyImmediate(&app->GetSceneObject());
  ASSERT_EQ(GameApp::Registered(), nullptr);
  GameApp* made = GameApp::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetName(), "GameApp");
  EXPECT_EQ(GameApp::Instance(), made);
}

TEST_F(GameAppRootTest, StartRunsTheSequenceInOrder) {
  // A rate other than 30 is needed here: if the start did not set its own, the entries would read
  // rate=60.
  runtime->SetTargetFrameRate(60);  // the resource facade's, set before
  runtime->Step(kRootFrame);
  // The fog start-up comes before the map's, and both see the loading component but no bridge yet
  // (sdk=0). The bridge exists by the end of the same frame.
  EXPECT_EQ(trace, (SdkTrace{"fog rate=30 play=1 touch=1 loading=1 sdk=0",
                             "map rate=30 play=1 touch=1 loading=1 sdk=0"}));
  EXPECT_EQ(capture->Lines(), (std::vector<std::string>{
                                  SdkNotice("GameSdk_Pavo"),
                                  SdkLevel1("GameDataPoint: sdkChannel : Pavo"),
                                  SdkNotice("CreateGameSdk SdkName = Pavo"),
                              }));
  ASSERT_NE(GameApp::GetLoadingComp(), nullptr);
  EXPECT_EQ(&GameApp::GetLoadingComp()->GetSceneObject(), &app->GetSceneObject());
  EXPECT_NE(app->sdk(), nullptr);
  EXPECT_NE(app->DataPointCtrl(), nullptr);
  EXPECT_EQ(app->SDKInterface(), nullptr) << "not in use before the SDK start";
  EXPECT_EQ(runtime->TargetFrameRate(), 30);
  // A frame of 1/32 s is 31.25 ms and exact in binary, so no error builds up: one frame reads 31
  // and two, 62.5 ms, read 62.
  EXPECT_EQ(TimeHelper::nowRunTimeMS, 31) << "the run time, each frame from the first";
  runtime->Step(kRootFrame);
  EXPECT_EQ(TimeHelper::nowRunTimeMS, 62);
}

TEST_F(GameAppRootTest, BaseLoadMakesTheManagerInFrameTwoAndTheFactoryInFrameThree) {
  StartRoot();
  // The factory is class-wide, so a plain one is set first. Otherwise a Halvo factory left by
  // another test would make the check below true too early.
  CommonAI::Zone::TemplateManager::setFactory(CommonAI::Zone::Instance::InstanceZoneFactory::Create<
                                              CommonAI::Zone::Instance::SimpleInstanceZoneFactory>());
  // A local object whose address goes into a class-wide pointer; the last line of the test must
  // clear that pointer before the object dies.
  LuaEnvManager toolManager;
  LuaScript::SetLuaEnvManager(&toolManager);
  const auto halvoInstalled = [] {
    // The pointer form of dynamic_cast gives null for another factory type instead of throwing, so
    // this is a plain yes or no.
    return dynamic_cast<HalvoCommon::HalvoZoneFactory*>(&CommonAI::Zone::TemplateManager::Factory()) !=
           nullptr;
  };

  // StartRoutine runs the routine up to its first wait at once, so the call itself counts as frame
  // 1 and two steps are enough to finish.
  app->StartRoutine(app->LoadBaseAsync(), "LoadBaseAsync");  // frame 1
  EXPECT_EQ(app->GetLuaEnvManager(), nullptr);
  EXPECT_EQ(LuaScript::GetLuaEnvManager(), &toolManager) << "a root without a manager";

  runtime->Step(kRootFrame);  // frame 2
  ASSERT_NE(app->GetLuaEnvManager(), nullptr);
  EXPECT_EQ(LuaScript::GetLuaEnvManager(), app->GetLuaEnvManager()) << "the root's wins";
  // Frame two makes only the Lua manager. The factory and both success flags must still be unset,
  // which pins the work to separate frames.
  EXPECT_FALSE(app->BaseLoadSuccess());
  EXPECT_FALSE(BattlePort::Get()->SetFactorySuccess());
  EXPECT_FALSE(halvoInstalled());

  runtime->Step(kRootFrame);  // frame 3
  EXPECT_TRUE(app->BaseLoadSuccess());
  EXPECT_TRUE(BattlePort::Get()->SetFactorySuccess());
  EXPECT_TRUE(halvoInstalled());

  // The root's manager hides the one set by hand only while the root exists; once it is gone the
  // lookup falls back to toolManager.
  runtime->DestroyImmediate(&app->GetSceneObject());
  EXPECT_EQ(LuaScript::GetLuaEnvManager(), &toolManager) << "no root: the one set";
  LuaScript::SetLuaEnvManager(nullptr);
}

// The routine is owned by another object here, so destroying the root does not stop it from being
// resumed. It has to notice by itself that the root is gone.
TEST_F(GameAppRootTest, BaseLoadOnAnotherHostStopsWhenTheRootGoes) {
  StartRoot();
  BattlePort::Get()->SetSetFactorySuccess(false);
  Handle<GlobalNode> host = runtime->CreateObject("Host")->AddComponent<GlobalNode>();
  host->StartRoutine(app->LoadBaseAsync(), "LoadBaseAsync");
  runtime->DestroyImmediate(&app->GetSceneObject());
  // Two steps cover frames 2 and 3, the point at which a living root would have set the flag.
  runtime->Step(kRootFrame);
  runtime->Step(kRootFrame);
  EXPECT_FALSE(BattlePort::Get()->SetFactorySuccess());
}

// branch holds only the entries that differ by length of stay: those between the pause's SendAll
// and the resume's two clears.
struct RootResumeCase {
  const char* name;
  int64_t backgroundMs;
  SdkTrace branch;
};

TEST_F(GameAppRootTest, ResumeTakesTheLongBranchFromExactlyTheLimit) {
  StartRoot();
  app->AddOnFocus([this] { trace.push_back("focus"); });
  // The limit is 300 s, so 300000 ms takes the long branch and 299999 ms the short one: the
  // comparison includes the limit. The long branch does not call the focus handlers.
  const RootResumeCase cases[] = {
      {"exactly 300 s", 300000, {"net:Pause", "net:Resume"}},
      {"1 ms less", 299999, {"focus"}},
      {"a short stay", 1000, {"focus"}},
      {"far longer", 86400000, {"net:Pause", "net:Resume"}},
  };
  // The cases share one root, so each also shows that the previous resume left no pause state
  // behind.
  for (const RootResumeCase& c : cases) {
    trace.clear();
    runtime->Pause(true);
    EXPECT_TRUE(app->ApplicationPause()) << c.name;
    // PauseTime is the wall clock in milliseconds at the moment of the pause; the stay is measured
    // from it.
    EXPECT_EQ(app->PauseTime(), Platform::Engine::WallClock::UtcNowMs()) << c.name;
    Platform::Engine::WallClock::Advance(c.backgroundMs);
    runtime->Pause(false);
    // SendAll belongs to the pause, the rest to the resume. The clears come last in both branches.
    SdkTrace expected{"notify:SendAll"};
    expected.insert(expected.end(), c.branch.begin(), c.branch.end());
    expected.insert(expected.end(), {"notify:ClearShown", "notify:ClearPending"});
    EXPECT_EQ(trace, expected) << c.name;
    EXPECT_FALSE(app->ApplicationPause()) << c.name;
  }
}

TEST_F(GameAppRootTest, PauseAndResumeLogTheirNotices) {
  StartRoot();
  runtime->Pause(true);
  // Five seconds is a short stay, and with no focus handler added the resume logs nothing of its
  // own between its notice and ClearAll.
  Platform::Engine::WallClock::Advance(5000);
  runtime->Pause(false);
  EXPECT_EQ(capture->Lines(), (std::vector<std::string>{
                                  "Log: GameApp OnApplicationPause True",
                                  SdkNotice("GameNotification SendAll"),
                                  "Log: GameApp OnApplicationPause False",
                                  SdkNotice("GameNotification ClearAll"),
                                  // the notifier's first use sets it up
                                  SdkNotice("GameNotification  RegistNotificationChannel"),
                              }));
}

TEST_F(GameAppRootTest, RepeatedNoticesAreIgnored) {
  StartRoot();
  app->AddOnFocus([this] { trace.push_back("focus"); });
  // Without a pause there is no moment to measure from, so neither the focus handlers nor the
  // clears may run.
  app->HandleApplicationPause(false);  // a resume with no pause before it
  EXPECT_TRUE(trace.empty());
  app->HandleApplicationPause(true);
  // The 400 s pass between the two pauses. Had the second one moved the moment, the stay would be
  // 0 ms and "focus" would appear; the net entries prove it kept the first. SendAll also runs just
  // once.
  Platform::Engine::WallClock::Advance(400000);
  app->HandleApplicationPause(true);  // the moment stays the first one
  app->HandleApplicationPause(false);
  EXPECT_EQ(trace, (SdkTrace{"notify:SendAll", "net:Pause", "net:Resume", "notify:ClearShown",
                             "notify:ClearPending"}));
}

TEST_F(GameAppRootTest, FocusHandlersComeAndGoAndAFailingOneStopsNoOther) {
  StartRoot();
  // AddOnFocus returns an id, the only way to remove a handler later. The throwing handler stands
  // before "third" so that the test shows the loop going on past it.
  const int64_t first = app->AddOnFocus([this] { trace.push_back("first"); });
  app->AddOnFocus([] { throw std::runtime_error("boom"); });
  app->AddOnFocus([this] { trace.push_back("third"); });
  app->RemoveOnFocus(first);
  app->RemoveOnFocus(first);  // unknown now: nothing
  EXPECT_EQ(app->OnFocusCount(), 2);
  GameApp::LimitBackgroundMS = 10;  // scripts may change the limit
  app->HandleApplicationPause(true);
  // 9999 ms is 1 ms short of a limit of 10 s, so the handlers run. If the limit were read as
  // milliseconds, this stay would take the long branch.
  Platform::Engine::WallClock::Advance(9999);
  app->HandleApplicationPause(false);
  EXPECT_EQ(trace, (SdkTrace{"notify:SendAll", "third", "notify:ClearShown", "notify:ClearPending"}));
  // The exception is caught and logged with its text, and the clears after the handlers still run.
  EXPECT_EQ(LinesWith("OnFocus handler failed: boom").size(), 1u);
}

TEST_F(GameAppRootTest, FocusHandlersAddedFromSeveralThreadsAreAllKept) {
  constexpr int kThreads = 4;
  constexpr int kEach = 200;
  std::vector<std::thread> threads;
  std::atomic<int> calls{0};
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        // This handler is removed again at once. It adds 1000 rather than 1, so a single one left
        // behind would spoil the total clearly.
        const int64_t gone = app->AddOnFocus([&calls] { calls += 1000; });
        app->AddOnFocus([&calls] { ++calls; });
        app->RemoveOnFocus(gone);
      }
    });
  for (std::thread& thread : threads) thread.join();
  // 4 threads times 200 kept handlers makes 800. A lost addition lowers the count, and a lost
  // removal raises it.
  EXPECT_EQ(app->OnFocusCount(), kThreads * kEach);
  // No time passes between the two calls, so the short branch runs and calls each kept handler
  // once.
  app->HandleApplicationPause(true);
  app->HandleApplicationPause(false);
  EXPECT_EQ(calls.load(), kThreads * kEach);
}

TEST_F(GameAppRootTest, QuitRunsThreeTimesHarmlessly) {
  StartRoot();
  // Puts the bridge in use, so that the first quit has one to let go and the later two run without
  // it.
  app->InitSdkInterface([](bool) {});
  ASSERT_NE(app->SDKInterface(), nullptr);
  trace.clear();
  capture->Clear();
  runtime->Quit();
  // The quit needs one more frame to be carried out; IsPlaying is checked only after it.
  runtime->Step(kRootFrame);
  EXPECT_FALSE(runtime->IsPlaying());
  // The quit handling does not skip repeats: net and chat are told on each run, so those ports
  // must bear being closed again.
  const SdkTrace once{"net:Quit", "chat:Close", "chat:Destroy"};
  SdkTrace thrice;
  for (int i = 0; i < 3; ++i) thrice.insert(thrice.end(), once.begin(), once.end());
  EXPECT_EQ(trace, thrice) << "the quit callback, the quit notice, the disable";
  EXPECT_TRUE(GameApp::IsQuit.load());
  // The engine's quit notice comes once, while the shared handling behind it logs three runs.
  EXPECT_EQ(LinesWith("GameApp OnApplicationQuit").size(), 1u);
  EXPECT_EQ(LinesWith("HandleApplicationQuit  ").size(), 3u);
  EXPECT_TRUE(LinesWith("Error").empty());
}

// call gets the root and the trace its callback writes to. line leaves out the "Error: " prefix,
// which the check adds.
struct RootForwardCase {
  const char* name;
  std::function<void(GameApp&, SdkTrace&)> call;
  const char* line;    // the engine error line
  const char* answer;  // what the callback heard; empty: no callback
};

TEST_F(GameAppRootTest, SdkForwardsWithoutABridgeLogAndAnswerFailure) {
  StartRoot();
  // Login, logout and real name share one message for a missing bridge and a missing callback,
  // while pay and game point name only the bridge. Pay answers with the number 2 where the others
  // answer false.
  const RootForwardCase cases[] = {
      {"login",
       [](GameApp& a, SdkTrace& t) {
         a.SdkLogin([&t](bool ok, std::shared_ptr<SdkAccountInfo> info) {
           t.push_back(std::string(ok ? "ok" : "failed") + (info ? "+info" : ""));
         });
       },
       "SDK接口未初始化或回调为空。", "failed"},
      {"logout",
       [](GameApp& a, SdkTrace& t) { a.SDKLogout([&t](bool ok) { t.push_back(ok ? "ok" : "failed"); }); },
       "SDK接口未初始化或回调为空。", "failed"},
      {"real name",
       [](GameApp& a, SdkTrace& t) { a.SDKRealUser([&t](bool ok) { t.push_back(ok ? "ok" : "failed"); }); },
       "SDK接口未初始化或回调为空。", "failed"},
      {"login without a callback", [](GameApp& a, SdkTrace&) { a.SdkLogin(nullptr); },
       "SDK接口未初始化或回调为空。", ""},
      {"pay",
       [](GameApp& a, SdkTrace& t) {
         a.SdkPay([&t](int32_t result, std::shared_ptr<ClientPayInfo>) { t.push_back(std::to_string(result)); },
                  {"1", "2"});
       },
       "SDK接口未初始化。", "2"},
      {"game point", [](GameApp& a, SdkTrace&) { a.AddGamePoint(BaseGameSdk::PointType_Create, {}); },
       "SDK接口未初始化。", ""},
  };
  for (const RootForwardCase& c : cases) {
    trace.clear();
    capture->Clear();
    c.call(*app, trace);
    EXPECT_EQ(capture->Lines(), std::vector<std::string>{std::string("Error: ") + c.line}) << c.name;
    // The first character decides: an empty answer starts with the terminator, so an empty trace
    // is expected, while "2" expects just that entry.
    EXPECT_EQ(trace, *c.answer ? SdkTrace{c.answer} : SdkTrace{}) << c.name;
  }
  // sdk() already exists after the start, but the forwards go through SDKInterface, which is still
  // null, so the price type falls back to "CNY".
  EXPECT_EQ(app->SdkPayPriceType(), "CNY") << "the bridge made at start is not in use";
  EXPECT_TRUE(Sdk().Calls().empty());
}

TEST_F(GameAppRootTest, SdkStartWithoutACallbackStillReportsTheRun) {
  StartRoot();
  Platform::Device::DeviceFacts facts;
  facts.deviceUniqueIdentifier = "dev-7";
  facts.operatingSystem = "Android 14";
  facts.deviceModel = "Pixel";
  facts.deviceName = "phone";
  facts.processorCount = 8;
  facts.processorFrequency = 2400;
  facts.systemMemorySize = 7680;
  Platform::Device::SetDeviceFacts(facts);
  // Set to true beforehand so that the reset is visible, even though this start is refused for
  // want of a callback.
  app->SdkLoginSuccess = true;
  app->InitSdkInterface(nullptr);
  EXPECT_FALSE(app->SdkLoginSuccess);
  EXPECT_EQ(app->SDKInterface(), nullptr);
  // The refused start has still copied the device facts into DeviceInfo and written the run
  // report.
  EXPECT_EQ(DeviceInfo::DeviceID(), "dev-7");
  EXPECT_EQ(DeviceInfo::DeviceSystemMemorySize(), 7680);
  EXPECT_EQ(LinesWith("SDK或回调为空。").size(), 1u);
  EXPECT_EQ(LinesWith("[RunApp]( deviceId : dev-7 systemos : Android 14 platform : Android").size(), 1u);

  app->InitSdkInterface([this](bool ok) { trace.push_back(ok ? "init:1" : "init:0"); });
  // The bridge put in use is the very one made at start, not a second one. The quit below takes it
  // out of use again.
  EXPECT_EQ(app->SDKInterface(), app->sdk());
  app->HandleApplicationQuit();
  EXPECT_EQ(app->SDKInterface(), nullptr);
  EXPECT_EQ(app->SdkPayPriceType(), "CNY") << "after quit";
}

TEST_F(GameAppRootTest, DataCentreAndLuaLoadOver) {
  StartRoot();
  gRootDataCentreTrace = &trace;
  Platform::Engine::ComponentRegistry& registry = runtime->Registry();
  // Registered in another order than they are added.
  registry.Register<RootTestDataPart<2>, Platform::Engine::Behaviour>("GameDataMgr", "Game.DataCenter.GameDataMgr");
  registry.Register<RootTestDataPart<0>, Platform::Engine::Behaviour>("DataMain", "DataMain");
  registry.Register<RootTestDataPart<1>, Platform::Engine::Behaviour>("ConfigMain", "ConfigMain");
  app->LoadDataCenter();
  EXPECT_EQ(trace, (SdkTrace{"add:DataMain", "add:ConfigMain", "add:GameDataMgr"}));
  // The global points into this fixture's trace, which dies with the test, so it must not stay
  // set.
  gRootDataCentreTrace = nullptr;

  trace.clear();
  // The flag is set even while config is not ready; only the release is skipped. The second call
  // does release, so the method has to be called again once config is ready.
  app->SetLuaLoadOver();
  EXPECT_TRUE(app->LuaLoadOver());
  EXPECT_TRUE(trace.empty()) << "config not ready: nothing to release";
  config->ready = true;
  app->SetLuaLoadOver();
  EXPECT_EQ(trace, (SdkTrace{"config:ClearAssetLoader"}));
}

TEST_F(GameAppRootTest, LowFrameSwitchSetsThirtyWhateverIsWritten) {
  StartRoot();
  runtime->SetTargetFrameRate(60);
  // Writing false is stored as false but still moves the rate from 60 to 30: the setter does not
  // depend on the value.
  app->SetSwitchLowGameFrame(false);
  EXPECT_FALSE(app->SwitchLowGameFrame());
  EXPECT_EQ(runtime->TargetFrameRate(), 30);
  bool answer = false;
  app->ResLoadSuccess([&answer](bool ok) { answer = ok; });
  EXPECT_TRUE(answer);
}

TEST_F(GameAppRootTest, NotchMeasureReadsTheSafeAreasLowerEdge) {
  // The lower edge is the second number. 88.75 is cut to 88, where rounding would give 89.
  Screen::SetSafeArea({0, 88.75f, 1080, 2200});
  StartRoot();
  // No step follows, so the routine must have measured by the time StartRoutine returns.
  app->StartRoutine(app->CheckNotch());
  EXPECT_EQ(app->NotchSize, 88);
  EXPECT_TRUE(app->HasNotch);
}

// Needs no ports or root. The runtime is a member, so each test starts with an empty scene.
class GlobalNodeTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterFrameComponents(runtime.Registry()); }
  Runtime runtime;
};

TEST_F(GlobalNodeTest, InstanceAdoptsAnExistingHolder) {
  Handle<Platform::Engine::SceneObject> earlier = runtime.CreateObject("__Global");
  Handle<GlobalNode> node = earlier->AddComponent<GlobalNode>();
  // The holder is normally inactive, so the search must find inactive objects too; otherwise
  // Instance would make a second "__Global".
  earlier->SetActive(false);
  const size_t roots = runtime.RootObjects().size();
  EXPECT_EQ(Global::Instance().Get(), node.Get());
  EXPECT_EQ(runtime.RootObjects().size(), roots) << "nothing made";
}

TEST_F(GlobalNodeTest, InstanceMakesAnInactivePersistentHolderOnce) {
  Handle<GlobalNode> node = Global::Instance();
  ASSERT_TRUE(node);
  Platform::Engine::SceneObject& object = node->GetSceneObject();
  EXPECT_EQ(object.GetName(), "__Global");
  EXPECT_FALSE(object.ActiveSelf());
  EXPECT_TRUE(object.IsPersistent());
  EXPECT_EQ(Global::Instance().Get(), node.Get());

  // addNode looks for a child of that name first, so asking twice gives the same transform and the
  // child count stays at 1.
  Handle<Platform::Engine::Transform> pool = Global::addNode("Pool");
  ASSERT_TRUE(pool);
  EXPECT_EQ(pool->GetParent().Get(), &object.GetTransform());
  EXPECT_EQ(Global::addNode("Pool").Get(), pool.Get());
  EXPECT_EQ(object.GetTransform().ChildCount(), 1);

  int runs = 0;
  // Bound while the holder is inactive: the action is kept, not run, and starts with the first
  // frame after activation. Two active steps give 2.
  node->BindAction([&runs] { ++runs; });
  runtime.Step(kRootFrame);
  EXPECT_EQ(runs, 0) << "the holder is inactive";
  object.SetActive(true);
  runtime.Step(kRootFrame);
  runtime.Step(kRootFrame);
  EXPECT_EQ(runs, 2) << "once a frame while active";
}

}  // namespace
