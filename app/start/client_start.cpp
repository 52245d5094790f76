#include "app/start/client_start.h"

#include <fmt/format.h>
#include <google/protobuf/message.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <atomic>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <unistd.h>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "account/account_components.h"
#include "anim/anim_components.h"
#include "anim/skeleton/skelan_pool.h"
#include "app/lua_types.h"
#include "app/start/start_game.h"
#include "app/start/game_maps.h"
#include "app/start/login_road.h"
#include "app/start/scene_tree.h"
#include "app/start/start_screens.h"
#include "base/files/confined_folder.h"
#include "base/files/json_reader.h"
#include "base/files/whole_file_write.h"
#include "battle_flow/test_battles/test_battle_port.h"
#include "battle_flow/battle_main.h"
#include "battle_flow/screens/battle_embattle_renderer.h"
#include "battle_view/battle_view_components.h"
#include "battle_view/display_wrapper_port_install.h"
#include "battle_view/view_host_components.h"
#include "account/ports/chat_login_port.h"
#include "chat/client/chat_client_ports.h"
#include "chat/client/game_im_chat.h"
#include "chat/ui/chat_ui_registration.h"
#include "config/config_main.h"
#include "config/config_main_port.h"
#include "config/config_tools.h"
#include "config/lang_text.h"
#include "frame/app_permission.h"
#include "frame/console_main.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_event_manager.h"
#include "frame/game_module_mgr.h"
#include "frame/game_red_dot_module.h"
#include "frame/frame_components.h"
#include "frame/game_app.h"
#include "frame/game_notification.h"
#include "frame/channel_settings.h"
#include "frame/game_setting.h"
#include "frame/global_node.h"
#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "frame/ports/battle_port.h"
#include "frame/ports/builtin_resources.h"
#include "frame/ports/chat_port.h"
#include "frame/ports/map_port.h"
#include "frame/ports/lua_asset_loader.h"
#include "frame/ports/net_port.h"
#include "frame/ports/res_update_port.h"
#include "frame/ports/start_panels.h"
#include "frame/ports/ui_shell_port.h"
#include "game_utils/fun.h"
#include "game_utils/loom.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "game_utils/ports/ui_manager_port.h"
#include "game_utils/transform_helper.h"
#include "home/view/home_view_components.h"
#include "stage/stage_components.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_frame_components.h"
#include "map/frame/map_frame_ports.h"
#include "map/frame/map_main.h"
#include "map_view/map_view_components.h"
#include "net/net_helper.h"
#include "net/server_main.h"
#include "net/testing/loopback_game_server.h"
#include "platform/device/network_reachability.h"
#include "protocol/gamepb/activity_gm_announce.pb.h"
#include "platform/device/notification_service.h"
#include "platform/device/permission_service.h"
#include "platform/device/preferences.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/resource_root.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/render/text.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/scroll_rect.h"
#include "platform/engine/screen.h"
#include "platform/engine/wall_clock.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/game_res_uploading.h"
#include "resources/particle_effect_pool.h"
#include "resources/path_tool.h"
#include "resources/resource_manager.h"
#include "resources/testing/loopback_resource_server.h"
#include "resources/version_update.h"
#include "resources/ports/update_ui_port.h"
#include "resources/res_main.h"
#include "resources/resource_ports.h"
#include "resources/resources_components.h"
#include "resources/ui_asset_loader_adapter.h"
#include "ui/ui_lua_types.h"
#include "ui/manager/ui_manager.h"
#include "ui/manager/ui_manager_shell.h"
#include "ui/panels/float_text.h"
#include "ui/panels/panel_permission.h"
#include "ui/panels/panel_sharp_ui.h"
#include "ui/panels/start_panel_support.h"
#include "ui/panels/start_up_ports.h"
#include "ui/panels/ui_net_error.h"
#include "ui/ui_ports.h"
#include "tolvane_paths.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;
namespace Device = Platform::Device;

constexpr float kStartStep = 1.0f / 32;
// The fake wall clock starts at 2026-01-01 00:00:00 UTC, so pause lengths
// and every date the scripts read are the same in every run.
constexpr int64_t kStartWallClockMs = 1767225600000;
constexpr std::string_view kStartLoginPanel = "UI_LoginPanelNew";
// The main screen's panel, whose script runs the function bar.
constexpr std::string_view kStartFuncBar = "UI_MainPanel";
constexpr std::string_view kStartFuncBarScript = "UI/UI_FuncBar";
// Frames a developer command's answer may take.
constexpr int32_t kStartGmFrames = 64;
// The red-dot module's wait between two hand-overs, in frames.
constexpr int64_t kStartRedDotFrames = static_cast<int64_t>(GameRedDotModule::waitTime / kStartStep);

// The player at the start-up panels: one frame after the consent panel or
// an error dialog opens, it presses a button, as a tap would. The consent
// panel gets agree (or refuse); the download-size prompt its agreement
// (its second button); any other dialog its first (the network-error
// notice's quits).
class StartPlayer {
 public:
  StartPlayer(StartTimeline& timeline, bool refuse, bool presses)
      : mTimeline(timeline), mRefuse(refuse), mPresses(presses) {}

  // Once a frame, at its end.
  void Tick() {
    if (!mPresses) return;
    for (Engine::Handle<Engine::SceneObject>& panel : std::exchange(mWaiting, {})) Press(panel);
    const Engine::Transform* layer = StartPanelSupport::TopLayer();
    if (layer == nullptr) return;
    for (int32_t i = 0; i < layer->ChildCount(); ++i) {
      Engine::SceneObject& child = layer->GetChild(i)->GetSceneObject();
      const bool asks = child.GetComponent<PanelPermission>() || child.GetComponent<UINetError>();
      if (asks && child.ActiveSelf() && mSeen.insert(child.GetInstanceID()).second)
        mWaiting.push_back(Engine::HandleOf(&child));
    }
  }

 private:
  static std::string Label(Engine::Transform& dialog, const std::string& path) {
    const auto text = StartPanelSupport::FindAt<Engine::Text>(dialog, path);
    return text ? text->GetText() : std::string();
  }
  void Press(const Engine::Handle<Engine::SceneObject>& panel) {
    if (!panel) return;  // closed meanwhile
    Engine::Transform& root = panel->GetTransform();
    std::string path;
    if (panel->GetComponent<PanelPermission>()) {
      mTimeline.Add("gate", mRefuse ? "consent refused" : "consent agreed");
      path = mRefuse ? "QueryTip/Panel/BtnCancel" : "QueryTip/Panel/BtnOK";
    } else {
      const std::string agree = Resource::ResMain::LocalLanguage(GameResUploading::kTextAgree).str();
      const bool sizePrompt = Label(root, "Panel/BtnCancel/TextCancel") == agree;
      path = sizePrompt ? "Panel/BtnCancel" : "Panel/BtnOk";
      mTimeline.Add("dialog", "pressed " + Label(root, path + "/TextCancel"));
    }
    if (const auto button = StartPanelSupport::FindAt<Engine::Button>(root, path)) button->Press();
  }

  StartTimeline& mTimeline;
  bool mRefuse;
  bool mPresses;
  std::set<int32_t> mSeen;
  std::vector<Engine::Handle<Engine::SceneObject>> mWaiting;
};

// The forms the start opened through the form manager.
struct StartForms {
  explicit StartForms(StartTimeline& timeline) : mTimeline(timeline) {}
  void Shown(std::string_view name) {
    mTimeline.Add("ui", fmt::format("{} OnShow done, InGame {}", name, GameApp::InGame.load()));
    shown = true;
  }

  Engine::Handle<Engine::SceneObject> form;     // the first, the login panel
  Engine::Handle<Engine::SceneObject> funcBar;  // with console: the main panel
  bool shown = false;

 private:
  StartTimeline& mTimeline;
};

// The game connection's own port (ServerMain), with what the frame asks
// of it noted on the timeline: the requests and their replies by type
// (never their fields), the returns to login, the states, and the pause,
// resume and quit with what they found.
class StartNetNotes final : public INetPort {
 public:
  explicit StartNetNotes(StartTimeline& timeline) : mTimeline(timeline), mNet(ServerMain::MakeNetPort()) {}
  bool Send(const google::protobuf::Message& request, const google::protobuf::Message& replyPrototype,
            ReplyHandler onReply) override {
    const std::string reply = replyPrototype.GetDescriptor()->full_name();
    StartTimeline& timeline = mTimeline;
    const bool sent = mNet->Send(request, replyPrototype,
                                 [&timeline, reply, onReply = std::move(onReply)](const google::protobuf::Message& rep) {
                                   timeline.Add("net", reply + " came");
                                   return onReply ? onReply(rep) : true;
                                 });
    mTimeline.Add("net", fmt::format("{} {}", request.GetDescriptor()->full_name(),
                                     sent ? "sent, " + reply + " awaited" : "dropped (no connection)"));
    return sent;
  }
  void KickyBackToLogin(std::function<void()> callback) override {
    mTimeline.Add("net", "back to login");
    mNet->KickyBackToLogin(std::move(callback));
  }
  void BackToLoginBySdkLogined(std::function<void()> callback) override {
    mTimeline.Add("net", "back to login (SDK)");
    mNet->BackToLoginBySdkLogined(std::move(callback));
  }
  void SendNetStateChanged(NetStateEnum state) override {
    mTimeline.Add("net", std::string("state ") + NetStateName(state));
    mNet->SendNetStateChanged(state);
  }
  void ClearClientBlock() override { mNet->ClearClientBlock(); }
  void BackToLogin() override {
    mTimeline.Add("net", "back to login");
    mNet->BackToLogin();
  }
  void Pause() override {
    // The connection closes with the pause, and the resume reports it lost.
    mClosed = ServerMain::Connecting();
    mTimeline.Add("net", mClosed ? "pause: connection closed" : "pause: no connection");
    mNet->Pause();
  }
  void Resume() override {
    mTimeline.Add("net", mClosed ? "resume: connection reported lost" : "resume: nothing to report");
    mClosed = false;
    mNet->Resume();
  }
  void Quit() override {
    mTimeline.Add("net", "quit: network closed");
    mNet->Quit();
  }

 private:
  StartTimeline& mTimeline;
  std::shared_ptr<INetPort> mNet;
  bool mClosed = false;
};

// The map frame's own port, with its start-ups noted on the timeline.
class StartMaps final : public IMapPort {
 public:
  explicit StartMaps(StartTimeline& timeline) : mTimeline(timeline) {}
  void StageMapFogCloudRenderStaticAwake() override {
    mTimeline.Add("map", "fog renderer start-up");
    mFrame.StageMapFogCloudRenderStaticAwake();
  }
  void MapMainStaticAwake() override {
    mTimeline.Add("map", "map frame start-up");
    mFrame.MapMainStaticAwake();
  }
  bool MapCameraEnabled() const override { return mFrame.MapCameraEnabled(); }
  void SetMapCameraEnabled(bool enabled) override { mFrame.SetMapCameraEnabled(enabled); }
  MapTypeEnum CurrentShowMap() const override { return mFrame.CurrentShowMap(); }
  void StartEnterHomeMap(std::function<void()> finishAction, bool toForeGround) override {
    mFrame.StartEnterHomeMap(std::move(finishAction), toForeGround);
  }
  void StartEnterStageMap(std::function<void()> finishAction, bool toForeGround) override {
    mFrame.StartEnterStageMap(std::move(finishAction), toForeGround);
  }

 private:
  StartTimeline& mTimeline;
  MapFrameMapPort mFrame;
};

// The device's notification service as the platform layer keeps it: what
// is scheduled and cleared goes on the timeline.
class StartNotifications final : public Device::NotificationService {
 public:
  explicit StartNotifications(StartTimeline& timeline) : mTimeline(timeline) {}
  void Initialize() override {}
  void RegisterChannel(const Device::NotificationChannel&) override {}
  int32_t SendNotification(const Device::Notification& notification, std::string_view) override {
    mTimeline.Add("notify", "scheduled: " + notification.title);
    return ++mLastId;
  }
  void UpdateScheduledNotification(int32_t, const Device::Notification&, std::string_view) override {}
  Device::NotificationStatus CheckScheduledNotificationStatus(int32_t) override {
    return Device::NotificationStatus::Unknown;
  }
  void CancelAllDisplayedNotifications() override { mTimeline.Add("notify", "shown ones cleared"); }
  void CancelAllScheduledNotifications() override { mTimeline.Add("notify", "pending ones cleared"); }

 private:
  StartTimeline& mTimeline;
  int32_t mLastId = 0;
};

// What one run shares between the boot and what watches it.
struct StartWorld {
  StartTimeline& timeline;
  StartPlayer player;
  StartForms ui;
  bool console = false;
  bool gameModules = false;  // the game modules: with console, or for the whole road
  std::shared_ptr<class StartUpdateUi> updateUi;  // set once the world exists
  std::vector<std::string> modules;  // with console: as the manager holds them
  std::string failure;               // set when the boot cannot go on
  std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
  int64_t loginFrame = -1;  // the boot asked for the login panel
  double loginMs = -1;
  StartScreens screens;
};

// The main screen's function bar, opened through the form manager once the
// login panel shows; it gets "OnShow" as the boot gives the login panel.
void StartOpenFuncBar(StartWorld& world) {
  UIManager* manager = UIManager::Existing();
  if (manager == nullptr) return;
  world.timeline.Add("ui", fmt::format("open {}", kStartFuncBar));
  manager->ShowForm(std::string(kStartFuncBar), false, [&world](UIManager::GameObject form) {
    try {
      world.ui.funcBar = form;
      if (form)
        if (auto script = form->GetComponent<LuaScript>()) script->DoLuaEvent(LuaEventEnum::OnShow);
      world.ui.Shown(kStartFuncBar);
    } catch (const std::exception& e) {
      world.failure = std::string(kStartFuncBarScript) + ": " + e.what();
    }
  });
}

// The update's dialogs and the boot's form opener: the start-up panels'
// own, with what they show added to the timeline. The login panel's
// "OnShow" marks the start done; with `console` the main panel follows.
class StartUpdateUi final : public Resource::IUpdateUi {
 public:
  explicit StartUpdateUi(StartWorld& world) : mWorld(world) {}

  void ShowNetError(const CommonLang::Str& title, const CommonLang::Str& content, const CommonLang::Str& okText,
                    std::function<void()> okAction, const CommonLang::Str& cancelText,
                    std::function<void()> cancelAction, bool showClose) override {
    mWorld.timeline.Add("dialog", fmt::format("{}: {} [{}] [{}]", title.str(), content.str(), okText.str(),
                                              cancelText.str()));
    mPanels.ShowNetError(title, content, okText, std::move(okAction), cancelText, std::move(cancelAction), showClose);
  }
  void ShowForm(const std::string& key, bool mask, FormShown onShown,
                std::function<void()> onAnimationFinished) override {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (runtime == nullptr || UIManager::Existing() == nullptr) return;
    if (key == kStartLoginPanel && mWorld.loginFrame < 0) {
      mWorld.loginFrame = runtime->FrameCount();
      mWorld.loginMs =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mWorld.began).count();
    }
    mWorld.timeline.Add("ui", "open " + key);
    StartWorld& world = mWorld;
    mPanels.ShowForm(key, mask, [&world, key, onShown = std::move(onShown)](Engine::Handle<Engine::SceneObject> form) {
      try {
        if (!world.ui.form) world.ui.form = form;
        if (onShown) onShown(form);
        world.ui.Shown(key);
        if (key == kStartLoginPanel && world.console) StartOpenFuncBar(world);
      } catch (const std::exception& e) {
        world.failure = "UI/" + key + ": " + e.what();
      }
    }, std::move(onAnimationFinished));
  }
  void CloseForm(const std::string& key) override {
    mWorld.timeline.Add("ui", "close " + key);
    mPanels.CloseForm(key);
  }

 private:
  StartWorld& mWorld;
  StartUpUpdateUi mPanels;
};

// The subsystems' ports and the platform's services installed for one
// run; the defaults come back when it ends, and the run's script hooks go
// with them.
class StartInstall {
 public:
  StartInstall(const std::filesystem::path& folder, StartWorld& world)
      : mOldBuiltins(SetBuiltinResources(std::make_shared<Engine::FolderResourceRoot>(folder))),
        mOldPreferences(Device::InstallPreferences(Device::NewMemoryPreferences())),
        mOldPermissions(Device::InstallPermissionService(MakeGrantingService())),
        mOldNotice(Fun::NoticeLv.load()),
        mOldFactory(CommonLang::RefOf(&CommonAI::Zone::TemplateManager::Factory())),
        mOldFactorySuccess(BattlePort::Get()->SetFactorySuccess()),
        mMaps([&timeline = world.timeline](const std::string& text) { timeline.Add("map", text); },
              std::make_shared<StartMaps>(world.timeline)) {
    // The main-thread dispatcher serves one engine: this run's is made when
    // the application root starts.
    Loom::ResetForTests();
    Resource::InstallResourcePorts(folder);
    InstallUIAssetLoaderAdapter();
    InstallUiPorts();
    // The tips that play the "not enough" sound are game data, read with
    // the built-in resources the run boots on.
    if (const std::optional<std::string> table = BuiltinResources().ReadText(kNotEnoughSoundTable))
      mNotEnoughSoundIds = FloatTextComp::LoadNotEnoughSoundIds(*table);
    InstallConfigPorts();
    InstallStartUpPanels();
    Resource::UpdateUiPort::Install(world.updateUi);
    NetPort::Install(std::make_shared<StartNetNotes>(world.timeline));
    MakeChatClientPorts();
    // The battle flow makes its units' display wrappers through this port,
    // and its battles are drawn by the battle views.
    RegisterDisplayWrapperPort();
    InstallBattleViews();
    EmbattleRendererPort::Install(std::make_shared<BattleEmbattleRendererPort>());
    // The console's test battle and the factory flag go to the battle flow.
    InstallGameModuleBattlePort();
    Device::NotificationService::Install(std::make_shared<StartNotifications>(world.timeline));
    Engine::WallClock::SetFixed(kStartWallClockMs);
    // A phone held upright, its notch and rounded corners outside the
    // safe area.
    Engine::Screen::SetSize(1080, 2340);
    Engine::Screen::SetSafeArea({0, 66, 1080, 2142});
    Fun::SetNoticeLv(1);  // the notices and tagged lines of the start show
    if (world.gameModules) mGame.emplace();
  }
  ~StartInstall() {
    ClearScriptHooks();
    mGame.reset();
    BattleMain::CreateBattleObject = nullptr;
    Tools::Pool::ParticleEffectPool::SetCacheRoot({});
    EmbattleRendererPort::Reset();
    UIManagerPort::Reset();
    Engine::Screen::Reset();
    Fun::SetNoticeLv(mOldNotice);
    Engine::WallClock::UseReal();
    Device::NotificationService::Install(nullptr);
    ChatPort::Reset();
    ChatLoginPort::Reset();
    NetPort::Reset();
    NetHelper::ResetForTests();
    GameResUploading::Destroy();
    UninstallStartUpPanels();
    FloatTextComp::SetNotEnoughSoundIds({});
    UninstallConfigPorts();
    Resource::UninstallResourcePorts();
    Device::InstallPermissionService(mOldPermissions);
    Device::InstallPreferences(mOldPreferences);
    SetBuiltinResources(mOldBuiltins);
    // The base load installs the game's zone factory; the process had
    // another before.
    CommonAI::Zone::TemplateManager::setFactory(mOldFactory);
    BattlePort::Get()->SetSetFactorySuccess(mOldFactorySuccess);
    // The run was a whole client life; the next run starts a new one.
    Loom::ResetForTests();
    GameApp::IsQuit = false;
    GameApp::InGame = false;
    GameApp::AppState = EnumAppState::None;
    GameApp::LimitBackgroundMS = 300;
  }
  StartInstall(const StartInstall&) = delete;
  StartInstall& operator=(const StartInstall&) = delete;

  size_t NotEnoughSoundIds() const noexcept { return mNotEnoughSoundIds; }

  // The hooks the entry script installs hold functions of its state.
  static void ClearScriptHooks() {
    ConfigToolsHooks::GetLanguageValue = nullptr;
    ConfigTools::SetUIResourceParam = nullptr;
    GameNotification::SetSendAllGameNotificationHandler(nullptr);
    ConfigMain::UseNativeConfigLoad = nullptr;
  }

 private:
  static std::shared_ptr<Device::PermissionService> MakeGrantingService() {
    auto service = std::make_shared<Device::ScriptedPermissionService>();
    service->SetAnswer(Device::PermissionAnswer::Granted);
    return service;
  }

  std::shared_ptr<const Engine::ResourceRoot> mOldBuiltins;
  std::shared_ptr<Device::Preferences> mOldPreferences;
  std::shared_ptr<Device::PermissionService> mOldPermissions;
  int32_t mOldNotice;
  CommonLang::Ref<CommonAI::Zone::Instance::InstanceZoneFactory> mOldFactory;
  bool mOldFactorySuccess;
  size_t mNotEnoughSoundIds = 0;
  GameMapsInstall mMaps;
  std::optional<StartGameInstall> mGame;
};

// The start is over once the login panel shows with the splash gone.
bool StartOver(const StartWorld& world) { return world.ui.shown && !PanelSharpUI::IsShow; }

// A new screen, when the UI shows another, joins the timeline.
void StartLookScreen(StartWorld& world, Engine::Runtime& runtime) {
  try {
    if (const StartScreen* screen = world.screens.Look(runtime))
      world.timeline.Add("screen", StartScreenText(*screen));
  } catch (const std::exception& e) {
    world.failure = e.what();
  }
}

// What the run watches at the end of each frame: the panels' and dialogs'
// answers, the script types for each new script state (the boot runs
// "Main/Main" in the frame after the base load makes the state), and the
// first load ending without the login panel.
class StartWatch {
 public:
  explicit StartWatch(StartWorld& world) : mWorld(world) {}

  void Tick(Engine::Runtime& runtime) {
    StartTimeline& timeline = mWorld.timeline;
    if (!mScreensDone) {
      StartLookScreen(mWorld, runtime);
      mScreensDone = StartOver(mWorld);
    }
    mWorld.player.Tick();
    if (!mSettingsNoted && Resource::ResMain::IsValid()) {
      mSettingsNoted = true;
      timeline.Add("boot", fmt::format("settings read: language {}, country {}, sid {}, env {}, {} resources",
                                       GameSetting::Language, GameSetting::Country, GameSetting::Sid,
                                       GameSetting::EnvType,
                                       Resource::ResMain::Instance().IsBundleAssets() ? "bundle" : "editor"));
    }
    GameApp* app = GameApp::Registered();
    LuaEnvManager* lua = app != nullptr ? app->GetLuaEnvManager() : nullptr;
    if (lua != nullptr && lua != mTyped) {
      mTyped = lua;
      try {
        Platform::Lua::LuaTypeRegistry types;
        RegisterClientLuaTypes(types);
        types.RegisterAll(lua->LuaEnv().State());
        timeline.Add("boot", "script state made, types registered");
      } catch (const std::exception& e) {
        mWorld.failure = std::string("script types: ") + e.what();
      }
    }
    if (app != nullptr && app->LuaLoadOver() && !mLoadOverNoted) {
      mLoadOverNoted = true;
      timeline.Add("boot", "script load over");
    }
    if (!mConfigNoted && Resource::ResMain::Instance().ConfigLoadSuccessCount() > 0) {
      mConfigNoted = true;
      timeline.Add("config", "every table requested, the game modules told");
    }
    if (const GameModuleMgr* modules = GameModuleMgr::Instance()) {
      const std::vector<std::string> names = StartModuleNames(*modules);
      for (size_t i = mModules; i < names.size(); ++i) timeline.Add("modules", "added " + names[i]);
      mModules = names.size();
      if (!mBattleLoaded)
        if (const std::string loaded = StartBattleLoaded(); !loaded.empty()) {
          mBattleLoaded = true;
          timeline.Add("battle", loaded);
        }
      const auto battle = modules->GetGameModule(GameModuleTypeEnum::Battle);
      if (battle != nullptr && battle->Enable() != mBattleOn) {
        mBattleOn = battle->Enable();
        timeline.Add("battle", mBattleOn ? "the battle module is on" : "the battle module is off");
      }
    }
    // The boot stops at a channel file that does not read; only the engine
    // log hears why, so its line ends the start.
    if (mWorld.failure.empty()) {
      const std::string error = timeline.FirstError();
      const std::string kind = std::string(ChannelSettingsException().KindName()) + ": ";
      if (const size_t at = error.find(kind); at != std::string::npos) mWorld.failure = error.substr(at + kind.size());
    }
    const CoroutineMgr* routines = CoroutineMgr::Instance();
    const bool loading =
        routines != nullptr && (routines->HasKey("ResLoading") || routines->HasKey("StartUIResLoading"));
    const Resource::ResMain& boot = Resource::ResMain::Instance();
    // A form from bundles arrives frames after the load asked for it.
    if (mLoading && !loading && !boot.FastLoadingSuccess && mWorld.loginFrame < 0 && mWorld.failure.empty())
      mWorld.failure = "the first load stopped: " + timeline.LastError();
    mLoading = loading;
  }

 private:
  StartWorld& mWorld;
  bool mSettingsNoted = false;
  bool mLoadOverNoted = false;
  bool mConfigNoted = false;
  bool mBattleLoaded = false;
  bool mBattleOn = false;
  bool mLoading = false;
  bool mScreensDone = false;  // the login panel's, the splash gone, is the last
  size_t mModules = 0;
  const LuaEnvManager* mTyped = nullptr;
};

// Steps one frame; false once the application has ended.
bool StartStep(Engine::Runtime& runtime) {
  if (!runtime.IsPlaying()) return false;
  runtime.Step(kStartStep);
  return runtime.IsPlaying();
}

// The server list's items: instance id to (line, label).
std::map<int32_t, std::pair<std::string, std::string>> StartServerItems(Engine::ScrollRect& list) {
  std::map<int32_t, std::pair<std::string, std::string>> items;
  Engine::RectTransform* content = list.GetContent();
  if (content == nullptr) return items;
  for (int32_t i = 0; i < content->ChildCount(); ++i) {
    Engine::SceneObject& item = content->GetChild(i)->GetSceneObject();
    std::string label;
    if (auto name = item.GetTransform().Find("Name"))
      if (auto text = name->GetSceneObject().GetComponent<Engine::Text>()) label = text->GetText();
    items[item.GetInstanceID()] = {item.GetName(), label};
  }
  return items;
}

// Drags the server list (when asked), lets the list recycle in the next
// frame, then dumps the UI root's tree.
void StartTree(const StartOptions& options, Engine::Runtime& runtime, StartForms& ui,
                   StartResult& result) {
  Engine::Handle<Engine::ScrollRect> list;
  if (ui.form)
    if (auto found = TransformHelper::RecursiveFindChild(ui.form->GetTransform(), "ServerList"))
      list = found->GetSceneObject().GetComponent<Engine::ScrollRect>();
  if (options.scroll != 0 && list && runtime.IsPlaying()) {
    const auto before = StartServerItems(*list);
    list->ScrollBy({0, options.scroll});
    StartStep(runtime);
    for (const auto& [id, now] : StartServerItems(*list)) {
      const auto was = before.find(id);
      if (was == before.end() || was->second.first == now.first) continue;
      result.recycled.push_back({{"item", id}, {"from", was->second.first}, {"to", now.first}, {"text", now.second}});
    }
  }
  const Engine::Handle<Engine::SceneObject> uiRoot = runtime.FindObject("UIRoot");
  if (!uiRoot) return;
  result.tree = SceneTreeJson(*uiRoot);
  result.treeLines = SceneTreeLines(*uiRoot);
}

// The config tables keep coming after the login panel: steps frames
// until the loader has requested the last.
void StartAwaitConfig(Engine::Runtime& runtime) {
  const int64_t from = runtime.FrameCount();
  while (Resource::ResMain::Instance().ConfigLoadSuccessCount() == 0 && runtime.FrameCount() - from < kMaxStartFrames &&
         StartStep(runtime)) {
  }
  if (Resource::ResMain::Instance().ConfigLoadSuccessCount() == 0 && runtime.IsPlaying())
    throw std::runtime_error(fmt::format("the config load did not end within {} frames", kMaxStartFrames));
}

// What the login panel's scripts do once the player is in the game: the
// login panel closed, InGame set, the modules told, the stage entered
// behind (as the tutorial enters it: locally) and the home in front, then
// the frames until what the entry set off has run: the pop-ups the
// scripts queued played and ended, and the red-dot requests handed over
// by a step of the module's routine after the entry.
void StartEnterGame(Engine::Runtime& runtime, StartWorld& world, StartResult& result) {
  GameModuleMgr* modules = GameModuleMgr::Instance();
  if (modules == nullptr || !runtime.IsPlaying()) return;
  StartTimeline& timeline = world.timeline;
  // The main panel is then the only form, which the pop-ups wait for.
  if (UIManager* manager = UIManager::Existing()) {
    manager->CloseForm(std::string(kStartLoginPanel));
    timeline.Add("ui", fmt::format("close {}", kStartLoginPanel));
  }
  GameApp::InGame = true;
  modules->OnEnterGameSuccess();
  result.entered = runtime.FrameCount();
  timeline.Add("game", "entered");
  if (GameModuleMap* maps = MapMain::MapModule)
    maps->StartEnterLocalStageMap([&timeline] { timeline.Add("game", "stage map entered"); }, false);
  MapPort::Get()->StartEnterHomeMap([&timeline] { timeline.Add("game", "home map entered"); }, true);
  StartPopups popups;
  popups.Scan(timeline, runtime.FrameCount());
  const auto settled = [&] {
    const auto dots = modules->GameRedDotModule();
    return popups.Settled() && (dots == nullptr || dots->PendingDotTypes().empty()) &&
           runtime.FrameCount() - result.entered >= kStartRedDotFrames;
  };
  while (!settled() && runtime.FrameCount() - result.entered < kMaxConsoleFrames && StartStep(runtime))
    popups.Scan(timeline, runtime.FrameCount());
  result.popups = popups.Json();
  if (!settled() && runtime.IsPlaying())
    throw std::runtime_error(fmt::format("the game entry did not settle within {} frames", kMaxConsoleFrames));
  if (world.ui.funcBar) {
    result.functions = StartFunctions(*world.ui.funcBar);
    result.dots = StartDots(*world.ui.funcBar);
  }
}

void StartPause(Engine::Runtime& runtime, StartTimeline& timeline, int64_t pauseMs) {
  timeline.Add("app", "to the background");
  runtime.Pause(true);
  StartStep(runtime);
  Engine::WallClock::Advance(pauseMs);
  timeline.Add("app", fmt::format("back after {} s", pauseMs / 1000));
  runtime.Pause(false);
  StartStep(runtime);
}

void StartRunScenario(StartScenario scenario, Engine::Runtime& runtime, StartTimeline& timeline) {
  if (scenario == StartScenario::Start) return;
  StartStep(runtime);  // the login panel's first frame
  switch (scenario) {
    case StartScenario::Start:
      return;
    case StartScenario::ShortPause:
      StartPause(runtime, timeline, kStartShortPauseMs);
      return;
    case StartScenario::LongPause:
      StartPause(runtime, timeline, kStartLongPauseMs);
      return;
    case StartScenario::Quit:
      timeline.Add("app", "quit");
      if (GameApp* app = GameApp::Registered(); app != nullptr) app->CloseGame();
      StartStep(runtime);
      return;
  }
}

// A tester's developer command: the picker's "setPF" fills the input,
// the send button sends it to the game server, and frames run until its
// answer is filed (bounded).
void StartGmCommand(Engine::Runtime& runtime, StartTimeline& timeline) {
  ConsoleMain* console = ConsoleMain::Instance();
  if (console == nullptr || !runtime.IsPlaying()) return;
  ConsoleMain::Show();
  ConsoleMain::ShowGmc();
  for (const Engine::Handle<Engine::SceneObject>& button : console->gmcBtns) {
    const Engine::Handle<Engine::Text> label =
        button ? button->GetComponentInChildren<Engine::Text>() : Engine::Handle<Engine::Text>{};
    if (!label || label->GetText() != "添加所有道具") continue;
    button->GetComponent<Engine::Button>()->Press();
    break;
  }
  timeline.Add("console", fmt::format("picker: input \"{}\"", console->gmIpt ? console->gmIpt->GetText() : ""));
  if (console->sendBtn) console->sendBtn->Press();
  const auto answered = [console] {
    const std::vector<std::string> entries = console->Entries("GM");
    return std::any_of(entries.begin(), entries.end(),
                       [](const std::string& line) { return line.find("]Succes") != std::string::npos; });
  };
  for (int32_t i = 0; i < kStartGmFrames && StartStep(runtime) && !answered(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the server answers on its thread
}

// The console's tag lists, in text order of the tags.
nlohmann::json StartConsole() {
  nlohmann::json lists = nlohmann::json::array();
  const ConsoleMain* console = ConsoleMain::Instance();
  if (console == nullptr) return lists;
  for (const std::string& tag : console->Tags()) {
    const std::vector<std::string> entries = console->Entries(tag);
    lists.push_back({{"tag", tag}, {"count", entries.size()}, {"lines", entries}});
  }
  return lists;
}

// The bundle road's places, in a new temporary folder: a copy of the
// resource folder whose channel file says "ab" and points at the resource
// server, the package ("pkg/assets", a copy) and the persistent folder
// ("data"); the resource server over the server tree; and Wi-Fi.
class StartBundleRoad {
 public:
  StartBundleRoad(const std::filesystem::path& resources, const StartOptions& options) {
    namespace fs = std::filesystem;
    const fs::path testdata(TOLVANE_TESTDATA);
    mPackage = options.package.empty() ? testdata / "res" / "demo" : options.package;
    const fs::path cdn = options.cdn.empty() ? testdata / "res" / "cdn" : options.cdn;
    for (const fs::path& folder : {mPackage, cdn}) {
      std::error_code ec;
      if (!fs::is_directory(folder, ec)) throw std::runtime_error("no folder " + folder.string());
    }
    // The update's local places are fixed on their first use in the
    // process: every bundle start of the process stands in the same folder,
    // made anew, one start at a time.
    static std::atomic<bool> standing{false};
    if (standing.exchange(true)) throw std::runtime_error("a bundle start runs already in this process");
    mRoot = fs::temp_directory_path() / fmt::format("tolvane-start-{}", static_cast<int64_t>(::getpid()));
    mStanding = &standing;
    try {
      fs::remove_all(mRoot);
      fs::create_directories(mRoot / "pkg");
      // A link that leads out of the folder given is refused, naming it:
      // the copy would otherwise take in what it points at.
      CommonLang::ConfinedFolder(resources, "the resource folder", "resource").CopyTree(Res());
      CommonLang::ConfinedFolder(mPackage, "the package folder", "package file").CopyTree(mRoot / "pkg" / "assets");
      if (options.resUrl.empty()) server = std::make_unique<ResTesting::LoopbackResourceServer>(cdn);
      WriteChannel(resources / "Config" / "channel_list.json", options.resUrl.empty() ? server->Url("/") : options.resUrl);
      Engine::Application::SetPersistentDataPath(Data().string());
      VersionUpdate::SetApplicationDataPath((mRoot / "pkg").string());
      if (VersionUpdate::Current().PersistentResourceDir !=
          VersionUpdate::Join(Data().string(), VersionUpdate::ResourceDir))
        throw std::runtime_error("the update's local places were fixed before the bundle start, elsewhere: " +
                                 VersionUpdate::Current().PersistentResourceDir);
    } catch (...) {
      Remove();
      standing = false;
      throw;
    }
    // A bundle start before this one in the process left its bundles,
    // pools and manifest behind, over objects of a runtime now gone.
    ResourceManager::ResetBundleState();
    mOldNet = Device::InstallNetworkReachability(
        std::make_shared<Device::SettableNetworkReachability>(Device::NetworkReachability::ViaLocalNetwork));
  }
  ~StartBundleRoad() {
    if (server) server->Stop();
    Device::InstallNetworkReachability(mOldNet);
    ResourceManager::ResourceType = ::ResourceType::Local;
    Remove();
    *mStanding = false;
  }
  StartBundleRoad(const StartBundleRoad&) = delete;
  StartBundleRoad& operator=(const StartBundleRoad&) = delete;

  std::filesystem::path Res() const { return mRoot / "res"; }
  std::filesystem::path Data() const { return mRoot / "data"; }

  // What the road did; `steps` are the update's, by name.
  nlohmann::json Json(const std::vector<std::string>& steps) const {
    namespace fs = std::filesystem;
    nlohmann::json installed = nlohmann::json::array();
    if (std::find(steps.begin(), steps.end(), "InstallFirst") != steps.end())
      for (const std::string& name : Names(mPackage / VersionUpdate::ResourceDir)) installed.push_back(name);
    nlohmann::json downloaded = nlohmann::json::array();
    const std::vector<std::string> requests = server ? server->RequestedPaths() : std::vector<std::string>();
    for (const std::string& path : requests) {
      const std::string_view marker = "/AB/bundle/";
      if (const size_t at = path.find(marker); at != std::string::npos) downloaded.push_back(path.substr(at + marker.size()));
    }
    nlohmann::json persistent = nlohmann::json::array();
    for (const std::string& name : Names(Data() / VersionUpdate::ResourceDir)) {
      const fs::path file = Data() / VersionUpdate::ResourceDir / name;
      std::error_code ec;
      persistent.push_back(
          {{"name", name}, {"bytes", fs::file_size(file, ec)}, {"md5", VersionUpdate::GetMD5(file.string())}});
    }
    return {{"steps", steps},         {"installed", installed},   {"downloaded", downloaded},
            {"requests", requests},   {"persistent", persistent}};
  }

  std::unique_ptr<ResTesting::LoopbackResourceServer> server;

 private:
  static std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Points the copied channel file at the resource server. It is read in
  // the copy, with the JSON reader's depth bound; an error names the file
  // given.
  void WriteChannel(const std::filesystem::path& original, const std::string& resUrl) const {
    const std::optional<std::vector<uint8_t>> bytes =
        CommonLang::ConfinedFolder(Res(), "the resource folder", "channel file").ReadFile("Config/channel_list.json");
    if (!bytes) throw std::runtime_error("no channel file " + original.string());
    nlohmann::json channel = CommonLang::JsonReader::Parse(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), original.string());
    if (!channel.is_object()) throw std::runtime_error(original.string() + ": not a JSON object");
    channel["res_type"] = "ab";
    channel["res_url"] = resUrl;
    if (const std::string failed = CommonLang::WriteFileWhole(Res() / "Config" / "channel_list.json", channel.dump(2) + "\n");
        !failed.empty())
      throw std::runtime_error("cannot write the channel file: " + failed);
  }
  void Remove() const {
    std::error_code ec;
    std::filesystem::remove_all(mRoot, ec);
  }

  std::atomic<bool>* mStanding = nullptr;
  std::filesystem::path mRoot;
  std::filesystem::path mPackage;
  std::shared_ptr<Device::NetworkReachabilityService> mOldNet;
};

std::filesystem::path StartFolder(const StartOptions& options) {
  const std::filesystem::path folder =
      options.resources.empty() ? std::filesystem::path(TOLVANE_TESTDATA) / "app" / "res" : options.resources;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) throw std::runtime_error("no resource folder " + folder.string());
  return folder;
}

}  // namespace

StartScenario ParseStartScenario(const std::string& name) {
  for (StartScenario s : {StartScenario::Start, StartScenario::ShortPause, StartScenario::LongPause,
                          StartScenario::Quit}) {
    if (name == StartScenarioName(s)) return s;
  }
  throw std::invalid_argument("--scenario must be start, short-pause, long-pause or quit, " + name);
}

const char* StartScenarioName(StartScenario scenario) noexcept {
  switch (scenario) {
    case StartScenario::Start: return "start";
    case StartScenario::ShortPause: return "short-pause";
    case StartScenario::LongPause: return "long-pause";
    case StartScenario::Quit: return "quit";
  }
  return "start";
}

StartResult RunStart(const StartOptions& options) {
  const std::filesystem::path given = StartFolder(options);
  std::optional<StartBundleRoad> road;
  if (options.bundles) road.emplace(given, options);
  const std::filesystem::path folder = road ? road->Res() : given;
  StartTimeline timeline;
  StartWorld world{timeline, StartPlayer(timeline, options.refuse, !options.play), StartForms(timeline),
                       options.console, options.console || static_cast<bool>(options.play), {}, {}, {},
                       std::chrono::steady_clock::now(), -1, -1,
                       StartScreens(options.pngFolder)};
  world.updateUi = std::make_shared<StartUpdateUi>(world);
  const StartInstall install(folder, world);
  // The whole road's own panels lead into the game: the account layer's
  // ports serve it from the login on (the reload after a lost connection
  // reaches the account through them).
  std::optional<GameAccountPorts> accountPorts;
  if (options.play) accountPorts.emplace();
  // Bundles hold no scripts here: they come from the resource folder.
  if (road) SetLuaAssetLoaderFactory([folder] { return std::make_unique<FolderLuaAssetLoader>(folder); });
  StartResult result;
  {
    Engine::Runtime runtime;
    RegisterFrameComponents(runtime.Registry());
    RegisterResourcesComponents(runtime.Registry());
    ConfigMain::RegisterType(runtime.Registry());
    LangText::RegisterType(runtime.Registry());
    RegisterAnimComponents(runtime.Registry());
    RegisterUiComponents(runtime.Registry());
    RegisterStartUpPanelComponents(runtime.Registry());
    RegisterAccountComponents(runtime.Registry());
    ServerMain::RegisterType(runtime.Registry());
    RegisterMapFrameComponents(runtime.Registry());
    RegisterMapViewComponents(runtime.Registry());
    RegisterHomeViewComponents(runtime.Registry());
    RegisterStageComponents(runtime.Registry());
    RegisterBattleViewComponents(runtime.Registry());
    RegisterChatUiComponents(runtime.Registry());
    GameIMChat::RegisterType(runtime.Registry());
    timeline.SetRuntime(&runtime);
    StartWatch watch(world);
    runtime.AddFrameTicker([&watch, &runtime, frame = options.frame] {
      watch.Tick(runtime);
      if (frame) frame(runtime);
    });
    // The first scene: every component made before the first frame
    // starts any.
    const Engine::Handle<Engine::SceneObject> root = runtime.CreateObject("GameRoot");
    root->AddComponent<GameApp>();
    root->AddComponent<CoroutineMgr>();
    root->AddComponent<GameEventManager>();
    root->AddComponent<ServerMain>();
    if (options.console || options.play) root->AddComponent<GameModuleMgr>();
    // The whole road's client chats: the chat client sits beside the game
    // connection it rides on.
    if (options.play) ChatPort::Get()->AddGameIMChat(*root);
    if (options.console) {
      // The developer start is the setting that turns the console on.
      ConsoleMain::SetEnable(true);
      Engine::ObjectTemplates(BuiltinResources()).Instantiate(runtime, "Templates/Console");
    }
    Engine::ObjectTemplates(BuiltinResources()).Instantiate(runtime, "Templates/MainNode");
    const Engine::Handle<Engine::SceneObject> resMain = runtime.CreateObject("ResMain");
    resMain->AddComponent<Resource::ResMain>();
    // The battles' units and their effects take their skeletons from the
    // one skeleton pool, which rides on ResMain beside the boot.
    if (options.console || options.play) resMain->AddComponent<SkelanPool>();
    // The pooled effects wait under the hidden holder of pooled objects.
    Tools::Pool::ParticleEffectPool::SetCacheRoot(Global::addNode("ParticleEffectPool"));
    timeline.Add("scene", fmt::format("first scene: GameRoot (GameApp, CoroutineMgr, GameEventManager, ServerMain{}), "
                                      "MainNode/UIRoot (UIManager), ResMain (ResMain{})",
                                      options.console ? ", GameModuleMgr; Console (ConsoleMain)"
                                      : options.play  ? ", GameModuleMgr, GameIMChat"
                                                      : "",
                                      options.console || options.play ? ", SkelanPool" : ""));
    // Until the splash has faded out over the login panel.
    while (!StartOver(world) && world.failure.empty() &&
           runtime.FrameCount() < kMaxStartFrames && StartStep(runtime)) {
      // The transfers run on the server's and the requests' threads.
      if (road) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The splash goes at the end of the frame that let the loop end.
    if (world.ui.shown) StartLookScreen(world, runtime);
    if (!world.failure.empty()) throw std::runtime_error(world.failure);
    if (world.ui.shown && (options.console || options.play)) {
      if (GameModuleMgr* modules = GameModuleMgr::Instance()) world.modules = StartModuleNames(*modules);
    }
    if (world.ui.shown && options.console) StartStep(runtime);  // the panels' first frame
    // The player logs in once the last table is requested, as a player's
    // login takes longer.
    if (world.ui.shown && (road || options.login || options.console || options.play)) StartAwaitConfig(runtime);
    // The whole road goes on in this client.
    if (world.ui.shown && options.play && runtime.IsPlaying()) options.play(runtime);
    // The login road, as the login panel's scripts lead the player: what
    // follows runs in the entered game.
    std::optional<LoginRoad> entry;
    if (world.ui.shown && (options.login || options.console) && !options.play && runtime.IsPlaying()) {
      timeline.Add("login", "the login road starts");
      // No refused directory server here: its error line would count as
      // a failure of the start.
      LoginRoadOptions login;
      login.refusedDirectory = false;
      entry.emplace(runtime, login);
      // The demo server answers developer commands.
      gamepb::AdminCmdRep done;
      done.set_success(true);
      done.set_errstr("Succes");
      entry->Game()->OnRequest(NetTesting::LoopbackGameServer::IdOf(gamepb::AdminCmdReq()), done);
      const LoginRoadResult& entered = entry->Enter();
      timeline.Add("login", fmt::format("entered as player {}", entered.playerId));
    }
    if (entry && options.console) {
      StartEnterGame(runtime, world, result);
      StartGmCommand(runtime, timeline);
      result.console = StartConsole();
    }
    ConsoleMain::SetEnable(false);
    if (world.ui.shown) StartRunScenario(options.scenario, runtime, timeline);
    // The road ends with the engine, past the timeline: its servers and the
    // connection's reader thread close in their own order.
    if (entry) result.login = entry->Finish();
    if (options.tree) StartTree(options, runtime, world.ui, result);
    result.frames = runtime.FrameCount();
    result.shown = world.ui.shown;
    result.quit = !runtime.IsPlaying();
    if (!result.shown && !result.quit) {
      // The last happening says where it stopped.
      const std::vector<StartLine> lines = timeline.Take();
      throw std::runtime_error(fmt::format("the login panel did not open within {} frames{}", kMaxStartFrames,
                                           lines.empty() ? std::string()
                                                         : fmt::format("; last f{:03} {}: {}", lines.back().frame,
                                                                       lines.back().source, lines.back().text)));
    }
    timeline.SetRuntime(nullptr);
    result.lines = timeline.Take();
    result.errors = timeline.Errors();
    result.firstError = timeline.FirstError();
    result.modules = std::move(world.modules);
    result.screens = world.screens.Take();
    result.loginFrame = world.loginFrame;
    result.notEnoughSoundIds = install.NotEnoughSoundIds();
    result.loginMs = world.loginMs;
    if (road) {
      // The splash panel logs each step the update reports.
      constexpr std::string_view stepMark = "UploadingStepChanged step = ";
      std::vector<std::string> steps;
      for (const StartLine& line : result.lines)
        if (const size_t at = line.text.find(stepMark); line.source == "log" && at != std::string::npos) {
          const std::string_view rest = std::string_view(line.text).substr(at + stepMark.size());
          steps.emplace_back(rest.substr(0, rest.find(' ')));
        }
      result.update = road->Json(steps);
      for (const StartLine& line : result.lines)
        if (line.source == "log" && line.text.find(" config tables named") != std::string::npos)
          result.update["config"] = line.text.substr(line.text.find("Main: ") + 6);
    }
    StartInstall::ClearScriptHooks();
    if (options.console || options.play) StartGameInstall::ForgetScriptHooks();
  }  // what the engine logs while it goes away is past the timeline
  return result;
}

}  // namespace tolvane
