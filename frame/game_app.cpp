/*
 * Implements the application's root component: start-up, loading requests, SDK and data-point
 * forwarding, and the reactions to pause, resume and quit. Awake publishes the component in a
 * static handle that Registered and Instance read; Start then adds the LoadingComp and publishes
 * it in a second handle, through which the loading entries find it. Channel work and data points
 * go through mSdk, which Start sets up last. Pausing and resuming meet in HandleApplicationPause,
 * and the several ways of shutting down meet in HandleApplicationQuit.
 */
#include "frame/game_app.h"

#include <exception>
#include <mutex>
#include <string_view>
#include <utility>

#include "base/lang/numeric.h"
#include "battle_rules/scenes/halvo_zone_factory.h"
#include "frame/device_info.h"
#include "frame/game_notification.h"
#include "frame/loading_comp.h"
#include "frame/lua_env_manager.h"
#include "frame/platform_manager.h"
#include "frame/ports/account_port.h"
#include "frame/ports/battle_port.h"
#include "frame/ports/chat_port.h"
#include "frame/ports/config_port.h"
#include "frame/ports/map_port.h"
#include "frame/ports/net_port.h"
#include "game_utils/fun.h"
#include "game_utils/loom.h"
#include "game_utils/time_helper.h"
#include "platform/device/app_lifecycle.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "zone/data/template_manager.h"

// The flags are read from worker threads, the socket reader among them,
// and must never fall back to a lock.
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<EnumAppState>::is_always_lock_free);

namespace {

// A function-local static is built on first use, so the slot is ready however early it is asked
// for. The handle does not own the component, so readers must expect null.
Platform::Engine::Handle<LoadingComp>& GameAppLoadingSlot() {
  static Platform::Engine::Handle<LoadingComp> slot;
  return slot;
}

Platform::Engine::Handle<GameApp>& GameAppInstanceSlot() {
  static Platform::Engine::Handle<GameApp> slot;
  return slot;
}

// Guards the making in GameApp::Instance.
std::mutex& GameAppLockObject() {
  static std::mutex lockObject;
  return lockObject;
}

void GameAppSetFrameRate(int32_t rate) {
  if (Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current())
    runtime->SetTargetFrameRate(rate);
}

std::string GameAppPlatformName() {
  return std::string(PlatformManager::StageName(PlatformManager::PlatformStage()));
}

}  // namespace

// The list starts empty but not null, because the focus methods dereference it without a check.
GameApp::GameApp() : mOnFocus(std::make_shared<const FocusList>()) {}

GameApp::~GameApp() = default;

void GameApp::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<GameApp, Platform::Engine::Behaviour>("GameApp", "Game.App.GameApp");
}

GameApp* GameApp::Registered() noexcept {
  return GameAppInstanceSlot().Get();
}

// The first lookup avoids the lock once the component exists; the second, under the lock, catches
// a component made by another caller in the meantime. Callers must expect null when there is no
// current runtime.
GameApp* GameApp::Instance() {
  if (GameApp* app = Registered()) return app;
  const std::lock_guard<std::mutex> guard(GameAppLockObject());
  if (GameApp* app = Registered()) return app;
  Platform::Engine::Runtime* engine = Platform::Engine::Runtime::Current();
  if (engine == nullptr) return nullptr;
  if (engine->Registry().Of<GameApp>() == nullptr) RegisterType(engine->Registry());
  engine->CreateObject("GameApp")->AddComponent<GameApp>();  // registers itself
  // The result is read from the slot, so this relies on Awake having run inside AddComponent;
  // without that the answer would be null.
  return Registered();
}

// --- engine entry points ---

void GameApp::Awake() {
  // InitializeGameApp
  Platform::Engine::Screen::SetSleepTimeout(Platform::Engine::Screen::NeverSleep);
  // The slot has to be filled before anything called from here asks for Instance: during creation
  // that method still holds its mutex, which is not recursive, and an empty slot would make it
  // lock again.
  GameAppInstanceSlot() = Platform::Engine::HandleOf(this);
  LuaEnvManager::SetRoutineHost(this);
}

void GameApp::Start() {
  GameAppSetFrameRate(30);
  // The notice captures a handle rather than this, so one that arrives after the component is
  // destroyed finds null and does nothing. The token is kept for OnDestroy to unregister it.
  mQuitNoticeToken = Platform::Device::CurrentAppLifecycle().AddQuitting(
      [self = Platform::Engine::HandleOf(this)] {
        if (GameApp* app = self.Get()) app->HandleApplicationQuit();
      });
  AppState = EnumAppState::Play;
  Platform::Engine::Input::SetMultiTouchEnabled(true);
  Loom::Initialize();

  // Device adaptation: read only; nothing here depends on it yet.
  [[maybe_unused]] const float dpi = Platform::Engine::Screen::Dpi();
  [[maybe_unused]] const Platform::Engine::ScreenRect safeArea = Platform::Engine::Screen::SafeArea();
  [[maybe_unused]] const int32_t width = Platform::Engine::Screen::Width();
  [[maybe_unused]] const int32_t height = Platform::Engine::Screen::Height();

  loadingComp = GetSceneObject().AddComponent<LoadingComp>();
  // From here on the loading entries reach a component; requests made earlier are dropped without
  // a message.
  SetLoadingComp(loadingComp.Get());

  const std::shared_ptr<IMapPort> maps = MapPort::Get();
  maps->StageMapFogCloudRenderStaticAwake();
  maps->MapMainStaticAwake();

  mSdk.CreateGameSdk();
}

void GameApp::Update() {
  TimeHelper::SetNowRunMS();
}

void GameApp::OnEnable() {
  mSdk.OnGameEnable();
}

void GameApp::OnDisable() {
  mSdk.OnGameDisable();
  // Disabling the component counts as quitting: IsQuit becomes true and the network and chat are
  // shut down, so it cannot serve as a temporary switch.
  HandleApplicationQuit();
}

void GameApp::OnDestroy() {
  // Swapping in 0 keeps a second call from handing in the old token again.
  Platform::Device::CurrentAppLifecycle().RemoveQuitting(std::exchange(mQuitNoticeToken, 0));
}

void GameApp::OnApplicationPause(bool paused) {
  Platform::Engine::EngineLog::Info(std::string("GameApp OnApplicationPause ") +
                                    (paused ? "True" : "False"));
  HandleApplicationPause(paused);
}

void GameApp::OnApplicationQuit() {
  Platform::Engine::EngineLog::Info("GameApp OnApplicationQuit");
  HandleApplicationQuit();
}

// --- loading entries ---

void GameApp::SetLoadingComp(LoadingComp* comp) {
  GameAppLoadingSlot() = Platform::Engine::HandleOf(comp);
}

LoadingComp* GameApp::GetLoadingComp() {
  return GameAppLoadingSlot().Get();
}

// The three overloads pass their tasks on by move. Without a LoadingComp the tasks are not
// started, and these parameters merely give up their references on return.
void GameApp::StartLoading(std::shared_ptr<LoadingProgressList> progressList,
                           std::shared_ptr<LoadingTaskList> loadingTasks, LoadingUIEnum uIEnum,
                           bool isDot) {
  if (LoadingComp* comp = GetLoadingComp())
    comp->StartLoadingTask(std::move(progressList), std::move(loadingTasks), uIEnum, isDot);
}

void GameApp::StartLoading(std::shared_ptr<LoadingTask> loadingTask, LoadingUIEnum uIEnum,
                           bool isDot) {
  if (LoadingComp* comp = GetLoadingComp())
    comp->StartLoadingTask(std::move(loadingTask), uIEnum, isDot);
}

void GameApp::StartLoading(std::shared_ptr<ILoadingTask> loadingTask, LoadingUIEnum uIEnum,
                           bool isDot) {
  if (LoadingComp* comp = GetLoadingComp())
    comp->StartLoadingTask(std::move(loadingTask), uIEnum, isDot);
}

void GameApp::StopLoading(const std::shared_ptr<ILoadingTask>& loadingTask, LoadingUIEnum uIEnum) {
  if (LoadingComp* comp = GetLoadingComp()) comp->StopLoadingTask(loadingTask, uIEnum);
}

void GameApp::StopAllLoading() {
  if (LoadingComp* comp = GetLoadingComp()) comp->StopAllLoadingTask();
}

// --- base load and data centre ---

Platform::Engine::Routine GameApp::LoadBaseAsync() {
  // Weak: run on another host, the routine may outlive this component.
  const Platform::Engine::Handle<GameApp> self = Platform::Engine::HandleOf(this);
  co_await Platform::Engine::NextFrame{};
  // The handle is asked again after each wait, since the component may have been destroyed in
  // between; past the first wait, members may be reached only through it.
  if (!self) co_return;
  self->LoadLuaEnvManager();
  co_await Platform::Engine::NextFrame{};
  if (!self) co_return;
  // The factory is installed before the battle port is told of it, so code acting on that report
  // already finds it in place.
  CommonAI::Zone::TemplateManager::setFactory(
      CommonAI::Zone::Instance::InstanceZoneFactory::Create<HalvoCommon::HalvoZoneFactory>());
  BattlePort::Get()->SetSetFactorySuccess(true);
  // Set last, so true means that the manager replacement, the factory and the battle port's flag
  // have all been dealt with.
  self->mBaseLoadSuccess = true;
}

void GameApp::LoadLuaEnvManager() {
  LuaEnvManager::Replace(m_luaEnvManager);
}

void GameApp::LoadDataCenter() {
  Platform::Engine::SceneObject& object = GetSceneObject();
  // The types are named by strings, so the compiler does not catch a misspelt name. They are added
  // in the order listed.
  for (const std::string_view type : {"DataMain", "ConfigMain", "GameDataMgr"})
    object.AddComponent(type);
}

void GameApp::SetLuaLoadOver() {
  luaLoadOver = true;
  const std::shared_ptr<IConfigPort> config = ConfigPort::Get();
  // The loader is cleared only if the config is ready at this moment; otherwise it stays in place,
  // and this method does not wait for it.
  if (config->ConfigReady()) config->ClearConfigAssetLoader();
}

void GameApp::ResLoadSuccess(const InitCallback& onInitCallback) {
  if (onInitCallback) onInitCallback(true);
}

void GameApp::CloseGame() {
  Platform::Device::CurrentAppLifecycle().Quit();
}

void GameApp::SetSwitchLowGameFrame(bool value) {
  isLowGameFrame = value;
  // Kept as the client has it: the written value does not matter.
  if (PlatformManager::IsMobile()) GameAppSetFrameRate(30);
}

// --- SDK side ---

void GameApp::InitSdkInterface(InitCallback onInitCallback) {
  // Cleared before the SDK set-up, so a success reported during that call is not overwritten.
  SdkLoginSuccess = false;
  // The device values are set before RunGameApp reads them for its report.
  DeviceInfo::SetDeviceInfo();
  SetSDKInterface(std::move(onInitCallback));
  // This runs as soon as the set-up call returns, without waiting for the callback or looking at
  // the returned bool. The report goes out only if a data-point controller exists by then.
  RunGameApp();
}

bool GameApp::SetSDKInterface(InitCallback onInitCallback) {
  return mSdk.SetSDKInterface(this, std::move(onInitCallback));
}

// --- data points ---

void GameApp::RunGameApp() {
  // Without a controller the report is dropped, not queued for later; the other three reports
  // follow the same rule.
  if (mSdk.DataPointCtrl == nullptr) return;
  mSdk.DataPointCtrl->OnRunApp(DeviceInfo::DeviceID(), DeviceInfo::DeviceOsVersion(),
                               GameAppPlatformName(), DeviceInfo::DeviceModel(),
                               DeviceInfo::DeviceName(), DeviceInfo::DeviceProcessorCount(),
                               DeviceInfo::DeviceProcessorFrequency(),
                               DeviceInfo::DeviceSystemMemorySize());
}

void GameApp::FirstRunGameApp(const std::string& gameVersion) {
  if (mSdk.DataPointCtrl == nullptr) return;
  mSdk.DataPointCtrl->OnFirstStartRunApp(
      DeviceInfo::DeviceID(), DeviceInfo::DeviceOsVersion(), GameAppPlatformName(),
      DeviceInfo::DeviceModel(), DeviceInfo::DeviceName(), DeviceInfo::DeviceProcessorCount(),
      DeviceInfo::DeviceProcessorFrequency(), DeviceInfo::DeviceSystemMemorySize(), gameVersion);
}

void GameApp::InstallNewGameVersion(const std::string& newVersion, const std::string& resVersion) {
  if (mSdk.DataPointCtrl == nullptr) return;
  mSdk.DataPointCtrl->OnUpdateGameVersion(DeviceInfo::DeviceID(), newVersion, resVersion,
                                          GameAppPlatformName());
}

void GameApp::HotUpdateSuccess(const std::string& appVersion, const std::string& resVersion) {
  if (mSdk.DataPointCtrl == nullptr) return;
  mSdk.DataPointCtrl->OnHotUpdateSuccess(DeviceInfo::DeviceID(), appVersion, resVersion,
                                         GameAppPlatformName());
}

// --- pause, resume, quit ---

int64_t GameApp::AddOnFocus(FocusHandler handler) {
  // The token is drawn before the lock is taken, so with two threads adding at once, token 6 may
  // land in the list ahead of token 5. Removal goes by token, so that order does not matter to it.
  const int64_t token = mNextFocusToken.fetch_add(1);
  const std::lock_guard guard(mOnFocusLock);
  // The list is copied, extended and swapped in, not changed in place, because RaiseOnFocus may be
  // walking the old one at that moment.
  auto list = std::make_shared<FocusList>(*mOnFocus);
  list->emplace_back(token, std::move(handler));
  mOnFocus = std::move(list);
  return token;
}

void GameApp::RemoveOnFocus(int64_t token) {
  const std::lock_guard guard(mOnFocusLock);
  auto list = std::make_shared<FocusList>(*mOnFocus);
  std::erase_if(*list, [token](const auto& entry) { return entry.first == token; });
  // An unknown token removes nothing; the sizes then match and the current list stays.
  if (list->size() != mOnFocus->size()) mOnFocus = std::move(list);
}

int32_t GameApp::OnFocusCount() const {
  const std::lock_guard guard(mOnFocusLock);
  return static_cast<int32_t>(mOnFocus->size());
}

void GameApp::RaiseOnFocus() {
  std::shared_ptr<const FocusList> handlers;
  {
    const std::lock_guard guard(mOnFocusLock);
    // Only the pointer is copied under the lock, and the handlers run after it is released, so a
    // handler may itself add or remove handlers. Such changes show at the next raise: a handler
    // removed during this round still gets its call if its turn has not come.
    handlers = mOnFocus;
  }
  for (const auto& entry : *handlers) {
    if (!entry.second) continue;
    // One failing handler must not keep the others, or the clearing of the
    // notifications after them, from running.
    try {
      entry.second();
    } catch (const std::exception& e) {
      Fun::LogErr(std::string("OnFocus handler failed: ") + e.what());
    }
  }
}

void GameApp::HandleApplicationPause(bool pauseStatus) {
  // A repeated status is ignored, so a second pause notice neither moves pauseTime forward nor
  // sends the notifications again.
  if (pauseStatus == pause) return;
  pause = pauseStatus;
  const int64_t now = TimeHelper::NowUnixStamp();
  if (pauseStatus) {
    pauseTime = now;
    Fun::OutputLog(3, "GameNotification SendAll");
    GameNotification::RunSendAllGameNotificationHandler();
    return;
  }
  // The division is done in double, so fractions count: a stamp difference of 1500 gives 1.5.
  // LimitBackgroundMS is compared with this quotient, not with the raw difference; with a limit of
  // 90, a difference of 90000 gives 90.0 and takes the long branch, since equality counts.
  const double pausedSeconds = static_cast<double>(now - pauseTime) / 1000.0;
  if (pausedSeconds >= LimitBackgroundMS.load()) {
    // After a long absence the network port is paused and resumed and the OnFocus handlers are not
    // called; they hear only of short absences. Notifications are cleared either way.
    const std::shared_ptr<INetPort> net = NetPort::Get();
    net->Pause();
    net->Resume();
  } else {
    RaiseOnFocus();
  }
  Fun::OutputLog(3, "GameNotification ClearAll");
  GameNotification::ClearAllNotification();
}

void GameApp::HandleApplicationQuit() {
  // The quitting notice, OnApplicationQuit and OnDisable all lead here, so one shutdown can run
  // these steps more than once, and each step has to bear repetition. IsQuit is set first, so code
  // reacting to the closing connections can already see that the application is quitting.
  IsQuit = true;
  NetPort::Get()->Quit();
  const std::shared_ptr<IChatPort> chat = ChatPort::Get();
  chat->CloseIMConnection();
  chat->DestroyIMSDKCenter();
  mSdk.OnQuit();
  Fun::OutputLog(3, "HandleApplicationQuit  ");
}

Platform::Engine::Routine GameApp::CheckNotch() {
  // The top offset of the safe area serves as the notch size: a y of 44 gives NotchSize 44 and
  // HasNotch true, while 0 gives false. Both values are set before the wait, which delays only the
  // routine's end.
  NotchSize = CommonLang::SaturateCast<int32_t>(Platform::Engine::Screen::SafeArea().y);
  HasNotch = NotchSize > 0;
  co_await Platform::Engine::NextFrame{};
}
