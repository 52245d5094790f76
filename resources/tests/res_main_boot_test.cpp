// The resource boot's component on a stepped runtime: its start-up, the
// release of the first load, the first load in its three forms and its
// end, against recording fakes of what lies above the resource layer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/lang/object.h"
#include "frame/coroutine_mgr.h"
#include "frame/frame_components.h"
#include "frame/game_all_to_oneself_manager.h"
#include "frame/game_app.h"
#include "frame/game_module.h"
#include "frame/game_module_mgr.h"
#include "frame/game_setting.h"
#include "frame/lua_env_manager.h"
#include "frame/ports/battle_port.h"
#include "frame/ports/builtin_resources.h"
#include "frame/ports/config_port.h"
#include "frame/ports/lua_asset_loader.h"
#include "game_utils/fun.h"
#include "platform/device/preferences.h"
#include "platform/engine/resource_root.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/ab_res_map.h"
#include "resources/ab_res_version.h"
#include "resources/game_used_res_comp.h"
#include "resources/local_and_server.h"
#include "resources/ports/boot_services_port.h"
#include "resources/ports/update_ui_port.h"
#include "resources/res_main.h"
#include "resources/resource_mainfest.h"
#include "resources/resource_manager.h"
#include "resources/resources_components.h"
#include "resources/resources_lua_types.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"

namespace {

namespace Engine = Platform::Engine;
using Resource::ResMain;
using Trace = std::vector<std::string>;

// Exact in binary, so 32 frames are one second without rounding, and the frame counts in the tests
// can be turned into seconds.
constexpr float kBootFrame = 1.0f / 32;
// The limit for StepUntil, 31.25 s of frame time. A load that hangs therefore fails its test
// instead of looping forever.
constexpr int32_t kBootMaxFrames = 1000;

// The form opener: records each request and keeps its shown callback.
class BootTestUi final : public Resource::IUpdateUi {
 public:
  // Nothing is opened here. The load stays at "form requested" until a test calls `shown` itself,
  // which lets it check the state before and after the form appears. A masked request is stored as
  // "key mask", so comparing with the bare key also checks that no mask was asked for. A second
  // request replaces the kept callback.
  void ShowForm(const std::string& key, bool mask, FormShown onShown, std::function<void()>) override {
    forms.push_back(key + (mask ? " mask" : ""));
    shown = std::move(onShown);
  }
  Trace forms;
  FormShown shown;
};

class BootTestConfig final : public IConfigPort {
 public:
  explicit BootTestConfig(Trace& trace) : mTrace(trace) {}
  // The callback is dropped, so the fake does not report the loading as finished. The load goes on
  // only when a test sets LuaStartGameLoadingConfigSuccess on the boot component.
  void StartGameLoading(std::function<void()>) override { mTrace.push_back("StartGameLoading"); }
  void StartLoadConfig() override { mTrace.push_back("StartLoadConfig"); }
  int32_t LoadProgress() override { return progress; }
  // What LoadProgress answers. The load reads it as the share still to be requested, so the
  // default 0 lets it pass and a high value holds it back.
  int32_t progress = 0;

 private:
  // A reference to the trace of the BootWorld, shared with the other fakes, so that entries from
  // different fakes stand in the order in which the calls came.
  Trace& mTrace;
};

class BootTestServices final : public Resource::IBootServices {
 public:
  explicit BootTestServices(Trace& trace) : mTrace(trace) {}
  void UIManagerConfigLoadSuccess() override { mTrace.push_back("ui"); }
  // False until AddSkelanPool has run, then true. This is how a second load in the same world
  // finds the pool present and does not add another.
  bool HasSkelanPool() override { return pool; }
  void AddSkelanPool(Engine::SceneObject& host) override {
    mTrace.push_back("pool on " + host.GetName());
    pool = true;
  }
  void SetBaseUnitDayNightMat(std::shared_ptr<Platform::Assets::MaterialAsset>) override {
    mTrace.push_back("day/night material");
  }
  // Records host and path together, so the expected entry "effect pool on Boot Prefabs/Effect/"
  // checks both arguments at once.
  void CreateEffectResPool(Engine::SceneObject& host, std::string_view path) override {
    mTrace.push_back("effect pool on " + host.GetName() + " " + std::string(path));
  }
  bool pool = false;

 private:
  Trace& mTrace;
};

// A game module; as the battle module it records the pop-up queue's
// listener.
class BootTestModule final : public IGameModule, public IGameBattleEvents {
 public:
  BootTestModule(GameModuleTypeEnum type, Trace& trace) : mType(type), mTrace(trace) {}
  GameModuleTypeEnum ModuleType() const override { return mType; }
  void OnInit() override {}
  bool Enable() const override { return true; }
  void Enable(bool) override {}
  void OnDestroy() override {}
  // Each module of this class writes the same word, so the number of "module" entries tells how
  // many were notified, not which.
  void ConfigLoadSuccess() override { mTrace.push_back("module"); }
  void OnEnterGameSuccess() override {}
  void OnStartOuterGame(bool) override {}
  void BattleStart() override {}
  void BattleExit() override {}
  void AddOnBattleStartAction(BattleAction) override { mTrace.push_back("battle listener"); }
  void RemoveOnBattleStartAction(const BattleAction&) override {}
  void AddOnBattleShowAction(BattleShowAction) override {}
  void RemoveOnBattleShowAction(const BattleShowAction&) override {}
  void AddOnBattleExitAction(BattleAction) override {}
  void RemoveOnBattleExitAction(const BattleAction&) override {}

 private:
  GameModuleTypeEnum mType;
  Trace& mTrace;
};

// The script entry counts its runs.
class BootTestScripts final : public ILuaAssetLoader {
 public:
  // One path exists for the script layer; LoadText answers the rest with nullopt.
  bool IsExist(std::string_view path) override { return path == "LuaScripts/Main/Main"; }
  std::optional<std::string> LoadText(std::string_view path) override {
    if (!IsExist(path)) return std::nullopt;
    // Adds to a global instead of setting it, so a script that runs twice in one Lua state shows
    // up as 2. In a fresh state the count starts again from nothing.
    return std::string("mainRuns = (mainRuns or 0) + 1\n");
  }
  void Destroy() override {}
};

// The channel file that start-up reads. res_type decides the mode: "ab" gives the bundle mode, an
// empty text the editor mode. The region EN is the source of the language the start-up test
// expects.
std::string BootChannel(bool bundle) {
  return std::string(R"({"region": "EN", "env_type": "dev", "res_type": ")") + (bundle ? "ab" : "") +
         R"(", "dir_ip": "127.0.0.1", "dir_post": "1", "country": "x", "sid": "1",
            "res_url": "http://127.0.0.1:1/boot/"})";
}

// A runtime with the keyed-routine manager, the module manager, an
// application root on an inactive object (so it starts nothing of its
// own) and the boot component; the fakes installed, put back afterwards.
class BootWorld {
 public:
  // The order matters: fakes and process-wide settings go in first and the runtime comes after
  // them, because adding ResMain at the end already calls the services port to create the effect
  // pool. What was installed before is kept in the mOld members for the destructor.
  explicit BootWorld(bool bundle) {
    auto root = std::make_shared<Engine::MemoryResourceRoot>();
    root->Add("Config/channel_list.json", BootChannel(bundle));
    mOldBuiltins = SetBuiltinResources(root);
    mOldPreferences = Platform::Device::InstallPreferences(Platform::Device::NewMemoryPreferences());
    SetLuaAssetLoaderFactory([] { return std::make_unique<BootTestScripts>(); });
    mOldUi = Resource::UpdateUiPort::Install(ui);
    mOldServices = Resource::BootServicesPort::Install(services);
    ConfigPort::Install(config);
    BattlePort::Reset();
    // Keeps a counted reference to the factory now in place, so it outlives a replacement made
    // during the test and can be put back.
    mOldFactory = CommonLang::RefOf(&CommonAI::Zone::TemplateManager::Factory());
    ResourceMainfest::TEST_Reset();
    // Empty records, so the bundle mode has a manifest to load without a file on disk. They do not
    // count as loaded yet: IsLoaded turns true when the load itself reads them.
    ResourceMainfest::SetRecords(std::make_shared<ABResMap>(), std::make_shared<ABResVersion>());
    // The creators capture this world, so they must not outlive it; the destructor clears them.
    GameModuleMgr::SetModuleCreator(GameModuleTypeEnum::Battle, [this] {
      return std::make_shared<BootTestModule>(GameModuleTypeEnum::Battle, trace);
    });
    GameModuleMgr::SetModuleCreator(GameModuleTypeEnum::Map, [this] {
      return std::make_shared<BootTestModule>(GameModuleTypeEnum::Map, trace);
    });

    runtime = std::make_unique<Engine::Runtime>();
    RegisterFrameComponents(runtime->Registry());
    RegisterResourcesComponents(runtime->Registry());
    routines = runtime->CreateObject("Routines")->AddComponent<CoroutineMgr>();
    modules = runtime->CreateObject("Modules")->AddComponent<GameModuleMgr>();
    Engine::Handle<Engine::SceneObject> appObject = runtime->CreateObject("GameApp");
    // Done before GameApp is added; on an active object the component would begin its own
    // start-up.
    appObject->SetActive(false);
    app = appObject->AddComponent<GameApp>();
    // Added last, when the routine manager that runs its load and the module manager it fills are
    // both there.
    boot = runtime->CreateObject("Boot")->AddComponent<ResMain>();
  }
  // The runtime goes first, so the components are destroyed while the ports they may call are
  // still the fakes. After that the installed parts are put back.
  ~BootWorld() {
    runtime.reset();
    GameAllToOneselfManager::Instance()->Stop();
    GameModuleMgr::ClearModuleCreators();
    ResourceMainfest::TEST_Reset();
    CommonAI::Zone::TemplateManager::setFactory(mOldFactory);
    BattlePort::Reset();
    ConfigPort::Reset();
    Resource::BootServicesPort::Install(mOldServices);
    Resource::UpdateUiPort::Install(mOldUi);
    SetLuaAssetLoaderFactory(nullptr);
    Platform::Device::InstallPreferences(mOldPreferences);
    SetBuiltinResources(mOldBuiltins);
    // These statics are changed by start-up and loading and outlive the world. Without the plain
    // values set here, a test after a bundle-mode world would begin in bundle mode or with the
    // language suffix "EN".
    ResourceManager::ResourceType = ::ResourceType::Local;
    LocalAndServer::TEST_Reset();
    GameSetting::IsAssetBundleRes = false;
    GameSetting::IsLoaded = false;
    ResMain::LanguageSuffix = "CN";
  }
  BootWorld(const BootWorld&) = delete;
  BootWorld& operator=(const BootWorld&) = delete;

  void Step(int32_t frames = 1) {
    for (int32_t i = 0; i < frames; ++i) runtime->Step(kBootFrame);
  }
  // Steps until `done` holds; false after kBootMaxFrames.
  bool StepUntil(const std::function<bool()>& done) {
    // The condition is asked before each step, so one that already holds costs no frame. It is
    // asked once more for the result, so `done` should have no side effects.
    for (int32_t i = 0; i < kBootMaxFrames && !done(); ++i) Step();
    return done();
  }
  // Steps until the login form is requested, setting the script layer's
  // config load done once the load waits for it.
  bool RunToLoginForm() {
    // Compares with the number of config starts seen at the last call, because the trace keeps the
    // entries of earlier loads. With one start remembered, the old entry is not enough and a
    // second one has to appear. The form check ends the wait early if the load gets past this
    // point without a new start.
    const bool waiting = StepUntil([this] {
      return std::count(trace.begin(), trace.end(), "StartLoadConfig") > mConfigStarts || !ui->forms.empty();
    });
    mConfigStarts = std::count(trace.begin(), trace.end(), "StartLoadConfig");
    boot->LuaStartGameLoadingConfigSuccess = true;
    // False if either wait ran out of frames; the second wait is skipped when the first has
    // failed.
    return waiting && StepUntil([this] { return !ui->forms.empty(); });
  }
  int32_t MainRuns() {
    LuaEnvManager* lua = app->GetLuaEnvManager();
    // No script manager means that no script has run, hence 0 and not an error.
    if (lua == nullptr) return 0;
    Platform::Lua::AppLuaState& state = lua->LuaEnv();
    // The leading "0" keeps stoi from throwing on an empty text: "" is read as 0, and "1" becomes
    // "01", which is 1.
    return std::stoi("0" + state.ToText(state.DoString("return mainRuns or 0", "probe").at(0)));
  }
  // Gives the enum values as text in the manager's own order, so the full set reads {"1", "2",
  // "3", "4"} and an empty list means that the load has not added its modules yet.
  std::vector<std::string> ModuleTypes() const {
    std::vector<std::string> types;
    for (const auto& entry : modules->AllModules()) types.push_back(std::to_string(static_cast<int32_t>(entry.first)));
    return types;
  }

  // Declared before the fakes, which hold references to it: members are built in this order and
  // destroyed in reverse, so the trace exists for as long as they do.
  Trace trace;
  std::shared_ptr<BootTestUi> ui = std::make_shared<BootTestUi>();
  std::shared_ptr<BootTestServices> services = std::make_shared<BootTestServices>(trace);
  std::shared_ptr<BootTestConfig> config = std::make_shared<BootTestConfig>(trace);
  // A pointer, so that the runtime can be built after the ports are installed and destroyed before
  // they are put back.
  std::unique_ptr<Engine::Runtime> runtime;
  Engine::Handle<CoroutineMgr> routines;
  Engine::Handle<GameModuleMgr> modules;
  Engine::Handle<GameApp> app;
  Engine::Handle<ResMain> boot;

 private:
  std::shared_ptr<const Engine::ResourceRoot> mOldBuiltins;
  std::shared_ptr<Platform::Device::Preferences> mOldPreferences;
  std::shared_ptr<Resource::IUpdateUi> mOldUi;
  std::shared_ptr<Resource::IBootServices> mOldServices;
  CommonLang::Ref<CommonAI::Zone::Instance::InstanceZoneFactory> mOldFactory;
  // How many StartLoadConfig entries the last RunToLoginForm had seen.
  std::ptrdiff_t mConfigStarts = 0;
};

// No frame is stepped: the singleton, the UsedResComp component and the effect pool must all be
// there as soon as AddComponent returns.
TEST(ResMainBootTest, CreationRegistersTheSingletonWithItsCountsAndEffectPool) {
  BootWorld world(false);
  ASSERT_NE(world.boot.Get(), nullptr);
  EXPECT_EQ(ResMain::instance.Get(), world.boot.Get());
  EXPECT_EQ(&ResMain::Instance(), world.boot.Get());
  EXPECT_TRUE(ResMain::IsValid());
  EXPECT_NE(world.boot->UsedResComp.Get(), nullptr);
  EXPECT_EQ(&world.boot->UsedResComp->GetSceneObject(), &world.boot->GetSceneObject());
  EXPECT_EQ(world.trace, (Trace{"effect pool on Boot Prefabs/Effect/"}));
}

TEST(ResMainBootTest, ASecondComponentRemovesItsOwnObject) {
  BootWorld world(false);
  Engine::Handle<Engine::SceneObject> second = world.runtime->CreateObject("Second");
  second->AddComponent<ResMain>();
  // The removal is checked after a frame, not straight after AddComponent. The handle then reads
  // null because its object is gone.
  world.Step();
  EXPECT_EQ(second.Get(), nullptr);
  EXPECT_EQ(ResMain::instance.Get(), world.boot.Get());
  EXPECT_EQ(world.trace, (Trace{"effect pool on Boot Prefabs/Effect/"})) << "the second made no pool";
}

// One row of the mode table: what the channel file asks for, then what start-up and the first load
// must make of it.
struct BootModeCase {
  bool bundle;
  // Two enums share this name. This one is the boot component's mode, while managerType is the
  // global enum that ResourceManager uses.
  Resource::ResourceType type;
  ::ResourceType managerType;
  int32_t frameRate;
  const char* resUrl;
  bool manifestRead;
};

TEST(ResMainBootTest, StartUpAndFirstLoadFollowTheResourceMode) {
  const BootModeCase cases[] = {
      {false, Resource::ResourceType::Editor, ::ResourceType::Local, 30, LocalAndServer::kDefaultResUrl.data(), false},
      {true, Resource::ResourceType::AssetsBundle, ::ResourceType::Stream, 60, "http://127.0.0.1:1/boot/", true},
  };
  for (const BootModeCase& c : cases) {
    SCOPED_TRACE(c.bundle ? "bundle" : "editor");
    BootWorld world(c.bundle);
    // Gives the frame rate a known start value, so the editor row shows that the mode leaves 30
    // alone and the bundle row that it raises it to 60.
    world.runtime->SetTargetFrameRate(30);  // the application root's, set first
    // Start-up runs in the first frame; the values below are not set before it.
    world.Step();
    EXPECT_EQ(world.boot->ResourceType, c.type);
    EXPECT_EQ(world.boot->UseNetUpdate, c.bundle);
    EXPECT_EQ(ResourceManager::ResourceType, c.managerType);
    EXPECT_EQ(world.runtime->TargetFrameRate(), c.frameRate);
    EXPECT_EQ(LocalAndServer::RES_URL(), c.resUrl);
    EXPECT_EQ(world.boot->GetLanguageType(), Resource::LanguageType::EN);
    EXPECT_EQ(ResMain::LanguageSuffix, "EN");
    EXPECT_NE(world.boot->appPermission, nullptr);

    // Both releases are needed before the load begins. It then runs to the login form, by which
    // time the manifest has been read in bundle mode and left alone in editor mode.
    world.boot->ResCheckOver();
    world.boot->SetCanLoading(true);
    ASSERT_TRUE(world.RunToLoginForm());
    EXPECT_EQ(ResourceMainfest::IsLoaded(), c.manifestRead);
  }
}

// runningAfter[i] tells whether the load runs once steps[i] is done, so both lists have the same
// length.
struct BootReleaseCase {
  std::vector<std::string> steps;
  std::vector<bool> runningAfter;
};

// The order of the two releases does not matter, but both have to be given. In the last row,
// "check" and then "cannot" leave the load waiting, and a later "can" still starts it, so a
// refusal is not final.
TEST(ResMainBootTest, TheLoadStartsOnTheSecondOfUpdateOverAndSplashRelease) {
  const BootReleaseCase cases[] = {
      {{"can", "check"}, {false, true}},
      {{"check", "can"}, {false, true}},
      {{"cannot", "check"}, {false, false}},
      {{"check", "cannot"}, {false, false}},
      {{"check", "cannot", "can"}, {false, false, true}},
  };
  for (const BootReleaseCase& c : cases) {
    SCOPED_TRACE(c.steps.front() + " first, " + std::to_string(c.steps.size()) + " steps");
    BootWorld world(false);
    world.Step();
    std::vector<bool> running;
    for (const std::string& step : c.steps) {
      if (step == "check") world.boot->ResCheckOver();
      if (step == "can") world.boot->SetCanLoading(true);
      if (step == "cannot") world.boot->SetCanLoading(false);
      // Asked right after the call with no frame between, so the load must be started by the call
      // itself and not by a later update.
      running.push_back(world.routines->HasKey("ResLoading"));
    }
    EXPECT_EQ(running, c.runningAfter);
    EXPECT_EQ(world.boot->IsStartLoading, c.runningAfter.back());
  }
}

TEST(ResMainBootTest, FastLoadRunsOnceAtATimeAndAgainAfterItEnded) {
  BootWorld world(false);
  world.Step();
  world.boot->StartFastResLoading();
  world.boot->StartFastResLoading();  // held: dropped
  EXPECT_TRUE(world.boot->IsStartLoading);
  // Runs up to the point where the load waits for the script layer, with StartLoadConfig as the
  // last entry.
  const bool waiting = world.StepUntil([&] { return !world.trace.empty() && world.trace.back() == "StartLoadConfig"; });
  ASSERT_TRUE(waiting);
  EXPECT_EQ(world.MainRuns(), 1);
  // Leaves a mark in the script state. The second load below must still find it; a state created
  // anew would not have it.
  world.app->GetLuaEnvManager()->DoString("firstState = true");
  EXPECT_EQ(world.trace, (Trace{"effect pool on Boot Prefabs/Effect/", "pool on Boot", "day/night material",
                                "StartGameLoading", "StartLoadConfig"}));
  // The wait hangs on the flag and not on time: five more frames change nothing, while two frames
  // after the flag is set the modules are there.
  world.Step(5);
  EXPECT_TRUE(world.ModuleTypes().empty()) << "the script layer's config load is not done";
  world.boot->LuaStartGameLoadingConfigSuccess = true;
  world.Step(2);
  EXPECT_EQ(world.ModuleTypes(), (std::vector<std::string>{"1", "2", "3", "4"}));
  // With the two frames above this makes 62 frames, or 1.9375 s, just under the two seconds the
  // load waits before it asks for the form.
  world.Step(60);
  EXPECT_TRUE(world.ui->forms.empty()) << "two seconds of frame time first";
  ASSERT_TRUE(world.StepUntil([&] { return !world.ui->forms.empty(); }));
  EXPECT_EQ(world.ui->forms, (Trace{"UI_LoginPanelNew"}));
  // The routine has ended as soon as the form is requested, but the load counts as a success only
  // once the form reports that it is shown.
  EXPECT_FALSE(world.routines->HasKey("ResLoading"));
  EXPECT_FALSE(world.boot->FastLoadingSuccess);

  world.ui->shown(world.runtime->CreateObject("UI_LoginPanelNew"));
  EXPECT_TRUE(world.boot->FastLoadingSuccess);
  EXPECT_TRUE(world.boot->IsFinished());

  // A new first load: the base load is done, so the script state stays
  // (the entry is required once), and the pool is there.
  world.ui->forms.clear();
  world.boot->StartFastResLoading();
  ASSERT_TRUE(world.RunToLoginForm());
  EXPECT_EQ(world.ui->forms, (Trace{"UI_LoginPanelNew"}));
  EXPECT_EQ(world.app->GetLuaEnvManager()->LuaEnv().ToText(
                world.app->GetLuaEnvManager()->DoString("return firstState").at(0)),
            "true");
  // The pool is added once over both loads, because HasSkelanPool answers true the second time.
  // The config load, however, is started again for each load.
  EXPECT_EQ(std::count(world.trace.begin(), world.trace.end(), "pool on Boot"), 1);
  EXPECT_EQ(std::count(world.trace.begin(), world.trace.end(), "StartLoadConfig"), 2);
}

TEST(ResMainBootTest, ProgressPanelLoadReportsItsSteps) {
  BootWorld world(true);
  world.Step();
  std::vector<int32_t> reports;
  bool finished = false;
  // Holds the load at its table step: with 99 still to request it may not go on.
  world.config->progress = 99;
  world.boot->StartUIResLoading([&reports](int32_t p) { reports.push_back(p); }, [&finished] { finished = true; });
  EXPECT_TRUE(world.boot->IsStartLoading);
  // 35 is reported when the base part is done, which in this bundle-mode world includes reading
  // the manifest.
  ASSERT_TRUE(world.StepUntil([&] { return std::count(reports.begin(), reports.end(), 35) > 0; }));
  EXPECT_TRUE(ResourceMainfest::IsLoaded());
  world.Step(10);
  world.boot->LuaStartGameLoadingConfigSuccess = true;
  // 9.375 s of frame time, far beyond the two seconds of the fast load, so it is the table
  // progress and not a timer that keeps the form away.
  world.Step(300);
  EXPECT_TRUE(world.ui->forms.empty()) << "more than 20 % of the tables still to request";
  // Exactly the limit: 20 is enough, so the comparison includes it.
  world.config->progress = 20;
  ASSERT_TRUE(world.StepUntil([&] { return !world.ui->forms.empty(); }));
  EXPECT_FALSE(world.routines->HasKey("StartUIResLoading"));
  EXPECT_EQ(world.ModuleTypes(), (std::vector<std::string>{"1", "2", "3", "4"}));

  // A value may be reported over many frames while the load waits. Runs of equal values are
  // reduced to one here, so 35, 35, 37 becomes 35, 37 and the check does not depend on frame
  // counts.
  std::vector<int32_t> seen;
  for (int32_t p : reports)
    if (seen.empty() || seen.back() != p) seen.push_back(p);
  // The progress climbs by 2 from 35 to 51, then goes by 1 from 50 to 95 and ends with 100. As 50
  // follows 51, whoever takes these reports must not count on rising values.
  std::vector<int32_t> expected{0, 15, 35, 37, 39, 41, 43, 45, 47, 49, 51};
  for (int32_t p = 50; p <= 95; ++p) expected.push_back(p);
  expected.push_back(100);
  EXPECT_EQ(seen, expected);

  // Even 100 is not the end: the finished callback waits for the form to be shown.
  EXPECT_FALSE(finished);
  world.ui->shown(world.runtime->CreateObject("UI_LoginPanelNew"));
  EXPECT_TRUE(finished);
  EXPECT_TRUE(world.boot->FastLoadingSuccess);
  EXPECT_TRUE(world.boot->IsFinished());
}

// Drives the load by calling LoadUpdate by hand, without a routine or a frame, so every call is
// one visible move of loadStep.
TEST(ResMainBootTest, LoadingTaskOpensTheLoginFormOnceAndKeepsFullProgress) {
  BootWorld world(false);
  world.Step();
  ResMain& boot = *world.boot;
  boot.LoadUpdate();
  EXPECT_EQ(boot.Progress(), 10);
  EXPECT_EQ(world.trace.back(), "StartLoadConfig");
  // A call that finds the flag unset leaves loadStep at 0, so polling it early does no harm.
  boot.LoadUpdate();
  EXPECT_EQ(boot.loadStep, 0) << "waits for the script layer's config load";
  boot.LuaStartGameLoadingConfigSuccess = true;
  // With the flag set, a single call takes loadStep from 0 to 5 and adds the modules on the way.
  boot.LoadUpdate();
  EXPECT_EQ(boot.loadStep, 5);
  EXPECT_EQ(world.ModuleTypes(), (std::vector<std::string>{"1", "2", "3", "4"}));
  boot.LoadUpdate();
  // One call more than needed, to show that repeated calls neither request the form again nor move
  // the progress off 100.
  boot.LoadUpdate();
  EXPECT_EQ(world.ui->forms, (Trace{"UI_LoginPanelNew"}));
  EXPECT_EQ(boot.Progress(), 100);
  EXPECT_FALSE(boot.IsFinished());
  // The callback is enough to finish the task; it is given no form object here.
  world.ui->shown(nullptr);
  EXPECT_TRUE(boot.IsFinished());
  EXPECT_FALSE(boot.FastLoadingSuccess) << "this form does not release the splash panel";
  // This form of the load leaves out the pool and the day/night material that the fast load adds.
  EXPECT_EQ(std::count(world.trace.begin(), world.trace.end(), "pool on Boot"), 0);
  EXPECT_EQ(std::count(world.trace.begin(), world.trace.end(), "day/night material"), 0);
  EXPECT_TRUE(boot.BGPath().IsNull());
  EXPECT_TRUE(boot.IsLocalRes());
  EXPECT_NE(boot.AsLoadingTask(), nullptr);
}

TEST(ResMainBootTest, ConfigSuccessNoticeRunsInItsOrder) {
  BootWorld world(false);
  // Drops the effect pool entry from creation, so the lists below hold the notice's own steps and
  // nothing else.
  world.trace.clear();
  ResMain::RegistLoadConfigSuccessHandler([&world] { world.trace.push_back("hook"); });
  const int64_t token = world.boot->AddConfigLoadSuccessListener([&world] { world.trace.push_back("listener"); });
  // The tables may be requested before the modules are added: the queue's
  // listener has no battle module yet, which is logged, and the notice
  // still goes on.
  world.boot->OnConfigLoadSuccess();
  // The service comes first, then the single static hook, and the listeners of the component last.
  // Neither "module" nor "battle listener" can appear yet.
  EXPECT_EQ(world.trace, (Trace{"ui", "hook", "listener"}));

  // Made by the creator the world installed, so it writes to the same trace. The two module steps
  // then fall between the hook and the listener.
  world.modules->AddGameModule(GameModuleTypeEnum::Battle);
  world.trace.clear();
  world.boot->OnConfigLoadSuccess();
  EXPECT_EQ(world.trace, (Trace{"ui", "hook", "module", "battle listener", "listener"}));

  // Without a module manager (tools) the module steps are left out.
  world.runtime->DestroyImmediate(&world.modules->GetSceneObject());
  world.trace.clear();
  world.boot->OnConfigLoadSuccess();
  EXPECT_EQ(world.trace, (Trace{"ui", "hook", "listener"}));
  // Both callbacks refer to this test's world. The hook is static and could outlive it, so it is
  // taken out here along with the listener.
  world.boot->RemoveConfigLoadSuccessListener(token);
  ResMain::RegistLoadConfigSuccessHandler(nullptr);
}

// The hooks and the language listeners are static and would outlive the component, so its
// destruction has to clear them and also stop the routine that steps it.
TEST(ResMainBootTest, DestructionClearsTheHooksAndEndsARunningLoad) {
  BootWorld world(false);
  world.Step();
  int32_t languageCalls = 0;
  ResMain::RegistLoadConfigToLuaHandler([](const std::string&, const CommonLang::Str&) {});
  ResMain::RegistLoadConfigSuccessHandler([] {});
  ResMain::AddChangeLanguageListener([&languageCalls] { ++languageCalls; });
  world.boot->StartFastResLoading();
  // Makes sure that a load is really running, or its absence after the destruction would prove
  // nothing.
  ASSERT_TRUE(world.routines->HasKey("ResLoading"));

  world.runtime->DestroyImmediate(&world.boot->GetSceneObject());
  EXPECT_FALSE(ResMain::LoadConfigToLuaHandler);
  EXPECT_FALSE(ResMain::loadConfigSuccessHandler);
  EXPECT_FALSE(world.routines->HasKey("ResLoading"));
  EXPECT_FALSE(ResMain::IsValid());
  world.Step(5);  // nothing left steps the destroyed component
  // Instance() can still be called although IsValid() is false. The language change must reach no
  // listener, since the one added above went with the component.
  ResMain::Instance().SetLanguageType(Resource::LanguageType::CN_HK);
  EXPECT_EQ(languageCalls, 0);
  // Sets the language back to CN, so the change does not carry over into later tests.
  ResMain::Instance().SetLanguageType(Resource::LanguageType::CN);
}

TEST(ResMainBootTest, ScriptsReachTheBootThroughResourceResMain) {
  BootWorld world(false);
  world.Step();
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterResourcesLuaTypes(registry);
  // A script state of its own, apart from the application's. Its loader finds no file, so the
  // scripts can use just the registered types and what is typed here.
  Platform::Lua::AppLuaState state([](const std::string&) { return std::nullopt; });
  registry.RegisterAll(state.State());
  // Evaluates one expression and returns it as text, so nil checks and booleans are compared as
  // "true".
  const auto eval = [&state](const std::string& expression) {
    return state.ToText(state.DoString("return " + expression, "boot").at(0));
  };
  // Goes through the names a script would use. Assigning CanLoading must act like
  // SetCanLoading(true) and not merely store a value: after ResCheckOver it is the second release
  // and starts the load.
  state.DoString(R"(
    local R = Resource.ResMain
    notices = 0
    R.RegistLoadConfigSuccessHandler(function() notices = notices + 1 end)
    local boot = R.instance
    boot.ABBV = 3
    boot.StrABVersion = "3.0.1"
    boot:Stop()
    boot:FirstGameLoadingFinished()
    boot:ResCheckOver()
    boot.CanLoading = true
  )", "boot");
  EXPECT_EQ(world.boot->ABBV, 3);
  EXPECT_EQ(world.boot->StrABVersion, "3.0.1");
  EXPECT_TRUE(world.routines->HasKey("ResLoading")) << "started by the script's CanLoading";
  EXPECT_EQ(eval("Resource.ResMain.IsValid"), "true");
  EXPECT_EQ(eval("Resource.ResMain.instance.IsLocalAssets"), "true");
  EXPECT_EQ(eval("Resource.ResMain.instance.CanLoading"), "true");
  EXPECT_EQ(eval("Resource.ResMain.LanguageSuffix"), "EN");
  EXPECT_EQ(eval("Resource.ResMain.LoadMaterial('Materials/None') == nil"), "true");
  world.boot->OnConfigLoadSuccess();
  EXPECT_EQ(eval("notices"), "1");
  // The hook holds a function of the local script state, which is destroyed at the end of this
  // test before the world is, so it is released while that state is still alive.
  ResMain::RegistLoadConfigSuccessHandler(nullptr);
}

TEST(ResMainBootTest, TheBootsScriptHooksInstalledFromLuaServeTheirNativeCallers) {
  BootWorld world(false);
  world.Step();
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterResourcesLuaTypes(registry);
  Platform::Lua::AppLuaState state([](const std::string&) { return std::nullopt; });
  registry.RegisterAll(state.State());
  const auto eval = [&state](const std::string& expression) {
    return state.ToText(state.DoString("return " + expression, "boot").at(0));
  };
  // One hook in three moves: the script installs it, native code calls it, and a script expression
  // then shows what arrived.
  struct Row {
    const char* hook;
    const char* install;
    std::function<void()> drive;  // the native caller, checking what it got back
    const char* expression;       // what the script saw
    const char* expected;
  };
  // The first two hooks are notices, so a global is all they leave behind. The third also returns
  // a value, so its native side checks the answer: "Hero_7" must come back as "Image/Art/Hero_7".
  const std::vector<Row> rows = {
      {"LoadConfigSuccessHandler", "Resource.ResMain.RegistLoadConfigSuccessHandler(function() loaded = (loaded or 0) + 1 end)",
       [&world] { world.boot->OnConfigLoadSuccess(); }, "loaded", "1"},
      {"ChangeLanguageHandler",
       "Resource.ResMain.AddChangeLanguageListener(function() language = Resource.ResMain.LanguageSuffix end)",
       [] { ResMain::Instance().SetLanguageType(Resource::LanguageType::CN_HK); }, "language", "CN-HK"},
      {"GetSpritePathHandler",
       "Resource.ResMain.HandlerGetSpritePath = function(key) askedKey = key; return 'Image/Art/' .. key end",
       [] { EXPECT_EQ(Fun::GetSpritePath("Hero_7"), "Image/Art/Hero_7"); }, "askedKey", "Hero_7"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hook);
    state.DoString(row.install, "boot");
    row.drive();
    EXPECT_EQ(eval(row.expression), row.expected);
  }
  // A replaced script state takes them along.
  std::unique_ptr<LuaEnvManager> next;
  // The pointer is empty, so no new state takes over, yet the replacement alone must drop the
  // hooks that scripts had installed. The local state stays alive and can still be asked.
  LuaEnvManager::Replace(next);
  EXPECT_FALSE(ResMain::loadConfigSuccessHandler);
  EXPECT_FALSE(ResMain::GetHandlerGetSpritePath());
  // This changes the language once more. Had the script's listener survived, it would have set
  // `language` to the new suffix, so the old "CN-HK" proves that it is gone.
  ResMain::Instance().SetLanguageType(Resource::LanguageType::CN);
  EXPECT_EQ(eval("language"), "CN-HK") << "the script's listener is gone";
}

}  // namespace
