#pragma once

// GameApp: the application root, the engine component that the first
// scene carries. The engine creating it makes it the process-wide instance
// (Instance) and switches screen sleep off. When it starts it runs the
// start sequence: frame-rate target 30, the application's quit notice
// hooked to HandleApplicationQuit, AppState Play, multi-touch on, the
// main-thread dispatcher, the device adaptation read (nothing changed), a
// LoadingComp added to its object, the stage fog's and the map frame's
// class start-ups (frame/ports/map_port.h), then the SDK bridge and the
// data-point controller (GameAppSdk::CreateGameSdk).
//
// It owns the loading component, the Lua environment manager (made by the
// base load's second frame; scripted components load through it while the
// root has one, see LuaScript), the SDK side and the data-point
// controller, and handles pause, resume and quit:
// - HandleApplicationPause: a notice equal to the current pause state is
//   ignored. Going to the background records the wall-clock moment and
//   runs the notification hook; coming back after at least
//   LimitBackgroundMS *seconds* (300) pauses and resumes the game
//   connection (frame/ports/net_port.h: when it was up it is closed and
//   reported lost, which starts the reconnect), after less it raises
//   OnFocus; either way the displayed notifications are cleared.
// - HandleApplicationQuit sets IsQuit, closes the network, closes and
//   destroys the chat (frame/ports/chat_port.h), lets the bridge exit and
//   forgets it. It runs up to three times in one shutdown (the quit
//   callback, the quit notice, the disable); every step stands repeating.
//
// The class-wide flags (InGame, IsQuit, AppState) are read by code built
// apart from the root, at any time and without an instance. The loading
// entries forward to the component set with SetLoadingComp (the root sets
// its own when it starts); before that, or once that component is
// destroyed, they do nothing.
//
// Threading: the flags and LimitBackgroundMS are atomic; InGame is cleared
// on the thread that reports a lost connection. OnFocus handlers may be
// added and removed from any thread. Everything else is main thread only.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "frame/game_app_sdk.h"
#include "frame/loading_task.h"
#include "game_utils/app_quit_state.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"

class LoadingComp;
class LuaEnvManager;

namespace Platform::Engine {
class ComponentRegistry;
}

enum class EnumAppState : int32_t { None = 0, Loading = 1, Play = 2, Pause = 3, Reloading = 4 };

class GameApp : public Platform::Engine::Behaviour {
 public:
  using FocusHandler = std::function<void()>;
  using InitCallback = std::function<void(bool)>;

  static inline constinit std::atomic<bool> InGame{false};
  // The quitting flag that the pools below the frame read.
  static constexpr std::atomic<bool>& IsQuit = GameUtils::AppQuitState::Flag;
  static inline constinit std::atomic<EnumAppState> AppState{EnumAppState::None};
  // Seconds (despite the name) in the background after which a resume
  // restarts the game connection. Scripts may change it.
  static inline constinit std::atomic<int32_t> LimitBackgroundMS{300};

  GameApp();
  ~GameApp() override;

  // Registers the component as "GameApp" ("Game.App.GameApp").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // The registered root. When none is, makes one on a new object "GameApp"
  // of the running engine (registering the type when the engine lacks
  // it); null when no engine runs.
  static GameApp* Instance();
  // The registered root, or null; never makes one.
  static GameApp* Registered() noexcept;

  // --- loading entries ---
  // Sets the loading component the entries below forward to (kept weakly;
  // null forgets it).
  static void SetLoadingComp(LoadingComp* loadingComp);
  // The component set, or null when none is set or it is destroyed.
  static LoadingComp* GetLoadingComp();
  // LoadingComp::StartLoadingTask with the same arguments.
  static void StartLoading(std::shared_ptr<LoadingProgressList> progressList,
                           std::shared_ptr<LoadingTaskList> loadingTasks, LoadingUIEnum uIEnum,
                           bool isDot);
  static void StartLoading(std::shared_ptr<LoadingTask> loadingTask, LoadingUIEnum uIEnum,
                           bool isDot);
  static void StartLoading(std::shared_ptr<ILoadingTask> loadingTask, LoadingUIEnum uIEnum,
                           bool isDot);
  // LoadingComp::StopLoadingTask.
  static void StopLoading(const std::shared_ptr<ILoadingTask>& loadingTask, LoadingUIEnum uIEnum);
  // LoadingComp::StopAllLoadingTask.
  static void StopAllLoading();

  // --- base load and data centre ---
  // The three-frame base load: nothing, then a new Lua environment
  // manager, then the zone factory installed (TemplateManager::setFactory
  // with a new HalvoZoneFactory), the battle module's SetFactorySuccess
  // and BaseLoadSuccess set. Each step but the last ends with a one-frame
  // wait. It stops early when this component is destroyed meanwhile.
  Platform::Engine::Routine LoadBaseAsync();
  // Disposes the current manager, clears the native holders of script
  // callbacks (LuaEnvManager::Replace) and makes a new one.
  void LoadLuaEnvManager();
  // The manager; null before the base load's second frame.
  LuaEnvManager* GetLuaEnvManager() const noexcept { return m_luaEnvManager.get(); }
  // Adds "DataMain", "ConfigMain" and "GameDataMgr" to this object, in this
  // order, each when its type is registered with the engine.
  void LoadDataCenter();
  // Sets LuaLoadOver; when the config tables are ready releases the config
  // loader's assets.
  void SetLuaLoadOver();
  bool LuaLoadOver() const noexcept { return luaLoadOver; }
  bool BaseLoadSuccess() const noexcept { return mBaseLoadSuccess; }
  // Calls the callback with true.
  void ResLoadSuccess(const InitCallback& onInitCallback);
  // Quits the application.
  void CloseGame();
  bool SwitchLowGameFrame() const noexcept { return isLowGameFrame; }
  // Stores the flag; on a mobile platform the frame-rate target becomes
  // 30, whichever value was written.
  void SetSwitchLowGameFrame(bool value);

  // --- SDK side (see GameAppSdk) ---
  GameAppSdk& AppSdk() noexcept { return mSdk; }
  const std::shared_ptr<BaseGameSdk>& sdk() const noexcept { return mSdk.sdk; }
  // The bridge in use; null before InitSdkInterface and after quit.
  const std::shared_ptr<BaseGameSdk>& SDKInterface() const noexcept { return mSdk.SDKInterface; }
  void SetSDKInterfaceBridge(std::shared_ptr<BaseGameSdk> bridge) { mSdk.SDKInterface = std::move(bridge); }
  const std::shared_ptr<IGameDataPoint>& DataPointCtrl() const noexcept { return mSdk.DataPointCtrl; }
  // The SDK start: SdkLoginSuccess cleared, the device facts read, the
  // bridge put in use and started (SetSDKInterface), then the run report
  // (RunGameApp), also when the bridge did not start.
  void InitSdkInterface(InitCallback onInitCallback);
  // GameAppSdk::SetSDKInterface with this root.
  bool SetSDKInterface(InitCallback onInitCallback);
  void SdkLogin(BaseGameSdk::LoginCallback onLoginCallback) { mSdk.SdkLogin(std::move(onLoginCallback)); }
  void SDKLogout(BaseGameSdk::LogoutCallback onLogoutCallback) { mSdk.SDKLogout(std::move(onLogoutCallback)); }
  void SDKRealUser(BaseGameSdk::CheckRealNameCallback onCallback) { mSdk.SDKRealUser(std::move(onCallback)); }
  void AddGamePoint(int32_t type, const SdkValues& param) { mSdk.AddGamePoint(type, param); }
  void SdkPay(BaseGameSdk::PayCallback onPayCallback, const SdkValues& param) {
    mSdk.SdkPay(std::move(onPayCallback), param);
  }
  // "CNY" without a bridge in use.
  std::string SdkPayPriceType() const { return mSdk.SdkPayPriceType(); }

  // --- data points (the DeviceInfo values of the last SetDeviceInfo) ---
  static SdkPointData GetGameDataPointDic() { return GameAppSdk::GetGameDataPointDic(); }
  void RunGameApp();
  void FirstRunGameApp(const std::string& gameVersion);
  void InstallNewGameVersion(const std::string& newVersion, const std::string& resVersion);
  void HotUpdateSuccess(const std::string& appVersion, const std::string& resVersion);
  void OnGameDataPoint(const std::string& key, const SdkPointData& reportDatas) {
    mSdk.OnGameDataPoint(key, reportDatas);
  }
  void SendMessageTest(bool /*pause*/) {}

  // --- pause, resume, quit ---
  // Adds a resume handler; returns its token (never 0). Any thread.
  int64_t AddOnFocus(FocusHandler handler);
  // Removes the handler of `token`; nothing for an unknown one. Any thread.
  void RemoveOnFocus(int64_t token);
  int32_t OnFocusCount() const;
  void HandleApplicationPause(bool pauseStatus);
  void HandleApplicationQuit();
  bool ApplicationPause() const noexcept { return pause; }
  // Wall-clock Unix ms at which the last pause began.
  int64_t PauseTime() const noexcept { return pauseTime; }

  // One frame: NotchSize = the whole part of the safe area's lower edge,
  // HasNotch = NotchSize > 0. Nothing starts it; scripts set the values.
  Platform::Engine::Routine CheckNotch();

  // Set by the script layer; read by the user interface's panel sizing.
  bool HasNotch = false;
  int32_t NotchSize = 0;
  bool isNotch = false;
  std::string GameAppVersion;
  std::string MainGameAppVersion;
  bool IsUpdate = false;
  bool SdkInitSuccess = false;
  bool SdkLoginSuccess = false;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  using FocusList = std::vector<std::pair<int64_t, FocusHandler>>;

  void RaiseOnFocus();

  GameAppSdk mSdk;
  std::unique_ptr<LuaEnvManager> m_luaEnvManager;
  Platform::Engine::Handle<LoadingComp> loadingComp;
  bool luaLoadOver = false;
  bool pause = false;
  int64_t pauseTime = 0;
  bool mBaseLoadSuccess = false;
  bool isLowGameFrame = false;
  int64_t mQuitNoticeToken = 0;
  // Replaced whole under the lock, so handlers come and go from any thread
  // while the main thread raises the event over the list it took. Not an
  // atomic shared_ptr: libstdc++ 12 releases that one's inner lock after a
  // load without ordering the read made under it (ThreadSanitizer reports
  // the load against the next store).
  mutable std::mutex mOnFocusLock;
  std::shared_ptr<const FocusList> mOnFocus;
  std::atomic<int64_t> mNextFocusToken{1};
};
