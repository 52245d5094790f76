/*
 * Describes the frame's native classes to Lua. RegisterFrameLuaTypes pairs each script name with a
 * binder function, which lists the constants, fields, properties and methods that scripts may
 * reach. Small lambdas adapt calls where the native signature does not suit a script, for example
 * by turning missing data into an empty map or by starting a routine on the root. Two kinds of
 * script function are held on the native side, the focus handlers and the notification sender;
 * each has a clearing function, given to LuaEnvManager, that drops them when the Lua manager is
 * replaced.
 */
#include "frame/frame_lua_types.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/lang/str.h"
#include "frame/base_game_sdk.h"
#include "frame/coroutine_mgr.h"
#include "frame/corouine_task.h"
#include "frame/event_lua_script.h"
#include "frame/game_app.h"
#include "frame/game_app_sdk.h"
#include "frame/game_data_point_ctrl.h"
#include "frame/game_notification.h"
#include "frame/game_re_loading.h"
#include "frame/game_setting.h"
#include "frame/loading_task.h"
#include "frame/lua_cor.h"
#include "frame/lua_env_manager.h"
#include "frame/lua_load_task.h"
#include "frame/lua_script.h"
#include "frame/platform_manager.h"
#include "frame/script_routine.h"
#include "frame/script_object_pools.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_object.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Engine::Transform;
using Platform::Lua::ClassBinder;

// Takes a handle to the root before the first wait and uses only that afterwards, because the root
// may be destroyed between this frame and the next and the reference would then dangle. If the
// root is gone on resuming, the routine ends without loading anything.
Platform::Engine::Routine FrameReplaceLuaEnvManager(GameApp& app) {
  const Platform::Engine::Handle<GameApp> self = Platform::Engine::HandleOf(&app);
  co_await Platform::Engine::NextFrame{};
  if (self) self->LoadLuaEnvManager();
}

// root.OnFocus as scripts see it: Add(f) and Remove(f), as the bound
// events have. The root keys its handlers by token; the tokens of script
// functions are kept here, by root.
struct FrameFocusEvent {
  // Travels to Lua as a table of two closures, each of which carries this root as its upvalue.
  Platform::Engine::Handle<GameApp> app;
};

// The record of every focus handler that scripts have added. It is what lets a handler be removed
// by function, though the root knows it only by token, and lets all of them be dropped at once
// when the script state goes.
struct FrameFocusScripts {
  struct Root {
    Platform::Engine::Handle<GameApp> app;
    // In the order of adding. The token undoes the registration on the root; the handler kept
    // beside it is what Remove compares with the script's function. Adding one function twice
    // makes two pairs with their own tokens.
    std::vector<std::pair<int64_t, GameApp::FocusHandler>> handlers;
  };
  // Guards roots. It is not recursive, so code that runs while it is held must not come back into
  // Add, Remove or the clearing function.
  std::mutex lock;
  std::map<int32_t, Root> roots;  // by instance id
};

// Declared ahead of its body because the clearing function calls it, while its body in turn
// registers the clearing function.
FrameFocusScripts& FrameFocusScriptHandlers();

// The scripts' state goes with the manager: their handlers go too.
void FrameForgetScriptFocusHandlers() {
  // Takes the handlers off the roots that still exist and then empties the record. A root that is
  // already destroyed is passed over, since there is nothing left to remove its handlers from.
  FrameFocusScripts& scripts = FrameFocusScriptHandlers();
  const std::lock_guard guard(scripts.lock);
  for (auto& [id, root] : scripts.roots) {
    if (GameApp* app = root.app.Get()) {
      for (const auto& [token, handler] : root.handlers) app->RemoveOnFocus(token);
    }
  }
  // The tokens have been used up by now, so the scripts of the next manager begin with an empty
  // record.
  scripts.roots.clear();
}

FrameFocusScripts& FrameFocusScriptHandlers() {
  static FrameFocusScripts scripts;
  // A function-local static is initialised once, so the clearing function is registered a single
  // time, on the first use of the record. Before that no script handler can exist, and so none
  // needs clearing.
  [[maybe_unused]] static const int64_t clearToken =
      LuaEnvManager::AddClearOnReplace(&FrameForgetScriptFocusHandlers);
  return scripts;
}

// Upvalue 1: the root. Argument: the function (last, so both ev:Add(f)
// and ev.Add(f) work).
template <bool kAdd>
int FrameFocusChange(lua_State* L) {
  // One body serves both closures, chosen at compile time by kAdd. Add returns nothing to the
  // script; Remove returns a boolean telling whether a handler was found and taken off.
  return Platform::Lua::NativeGuard(L, [L]() -> int {
    using Platform::Lua::ArgContext;
    constexpr std::string_view kName = "GameApp.OnFocus";
    // The top index is the last argument. For ev:Add(f) the stack holds the table and f, so fn is
    // 2; for ev.Add(f) it holds f alone, so fn is 1. A call without arguments gives 0 and is
    // refused below like a value that is not a function.
    const int fn = lua_gettop(L);
    if (fn == 0 || lua_type(L, fn) != LUA_TFUNCTION)
      Platform::Lua::ThrowBadValue(ArgContext{kName, 1, "handler"},
                                   Platform::Lua::ExpectedText(L, fn, "function"));
    // The root is copied to the top of the stack to be read at -1 and is popped again. fn counts
    // from the bottom, so it still names the function while the extra value is there and
    // afterwards.
    lua_pushvalue(L, lua_upvalueindex(1));
    GameApp* app = Platform::Lua::Marshal<GameApp*>::Read(L, -1, ArgContext{kName, ArgContext::kSelf, {}});
    lua_pop(L, 1);
    // Both branches below call through app and use its instance id as the map key, so a null root
    // has to end the call here, before the lock is taken.
    if (app == nullptr) throw CommonLang::NullReferenceException("GameApp.OnFocus: no root");
    using D = Platform::Lua::Delegate<void()>;
    FrameFocusScripts& scripts = FrameFocusScriptHandlers();
    const std::lock_guard guard(scripts.lock);
    if constexpr (kAdd) {
      // Entries of destroyed roots are dropped on each Add, which keeps the record from growing
      // with every root that scripts once listened to.
      std::erase_if(scripts.roots, [](const auto& entry) { return !entry.second.app; });
      // The conversion comes before anything is registered, so if it throws, neither the root nor
      // the record has changed.
      GameApp::FocusHandler handler = D::FromStack(L, fn, "'GameApp.OnFocus' handler");
      // The handler is passed without a move because the record below needs it too; the move comes
      // only at its last use.
      const int64_t token = app->AddOnFocus(handler);
      // The first Add for a root creates an empty entry here, and the next line gives it its
      // handle. Later Adds find the same entry and store an equal handle again.
      FrameFocusScripts::Root& root = scripts.roots[app->GetInstanceID()];
      root.app = Platform::Engine::HandleOf(app);
      root.handlers.emplace_back(token, std::move(handler));
      return 0;
    } else {
      bool removed = false;
      const auto found = scripts.roots.find(app->GetInstanceID());
      if (found != scripts.roots.end()) {
        auto& handlers = found->second.handlers;
        // Walks from the newest handler to the oldest. The test reads i before lowering it, so
        // three handlers are visited as 2, 1, 0 and an empty list is not entered, although size_t
        // cannot go below zero.
        for (size_t i = handlers.size(); i-- > 0;) {
          const Platform::Lua::detail::ScriptFunction* script = D::ScriptOf(handlers[i].second);
          // Passes over a handler that has no script function behind it or wraps a different one.
          // The comparison is with the function itself, so a script has to keep the function it
          // added in order to remove it.
          if (script == nullptr || !script->Is(L, fn)) continue;
          // The token is read from the pair, so the root is told before the pair is erased.
          app->RemoveOnFocus(handlers[i].first);
          handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
          // One call removes one registration. With f, g, f recorded, the first Remove(f) takes
          // index 2, the second takes index 0, and a third returns false and leaves g alone.
          // Stopping here also means the loop does not go on over a vector that was just changed.
          removed = true;
          break;
        }
      }
      lua_pushboolean(L, removed ? 1 : 0);
      return 1;
    }
  });
}

}  // namespace

namespace Platform::Lua {

// Only Push is given, so the value goes from native code to Lua and not back. The specialisation
// has to stand before the GameApp binder, whose OnFocus property uses it. Each read of OnFocus
// builds a new table, but all of them work on the same record, so a handler added through one can
// be removed through another.
template <>
struct Marshal<FrameFocusEvent> {
  static void Push(lua_State* L, const FrameFocusEvent& event) {
    lua_createtable(L, 0, 2);
    Marshal<Engine::Handle<GameApp>>::Push(L, event.app);
    // lua_pushcclosure takes the root off the stack as upvalue 1, and lua_setfield then takes the
    // closure off. Only the table is left on top, as a push of one value requires.
    lua_pushcclosure(L, &FrameFocusChange<true>, 1);
    lua_setfield(L, -2, "Add");
    Marshal<Engine::Handle<GameApp>>::Push(L, event.app);
    lua_pushcclosure(L, &FrameFocusChange<false>, 1);
    lua_setfield(L, -2, "Remove");
  }
};

}  // namespace Platform::Lua

namespace {

// Scripts see both the class-wide state and the instance members of the root under one name. The
// shared flags are read with load() so that a plain value crosses to Lua. IsQuit has a getter
// alone, so scripts can test it but not set it, whereas InGame and AppState can be written.
ClassBinder<GameApp> FrameGameAppBinder() {
  ClassBinder<GameApp> b("GameApp");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticProperty(
       "InGame", [] { return GameApp::InGame.load(); }, [](bool value) { GameApp::InGame = value; })
      .StaticProperty("IsQuit", [] { return GameApp::IsQuit.load(); })
      .StaticProperty(
          "AppState", [] { return GameApp::AppState.load(); },
          [](EnumAppState value) { GameApp::AppState = value; })
      .Enum<EnumAppState>("EnumAppState", {{"None", EnumAppState::None},
                                           {"Loading", EnumAppState::Loading},
                                           {"Play", EnumAppState::Play},
                                           {"Pause", EnumAppState::Pause},
                                           {"Reloading", EnumAppState::Reloading}});
  // The loading entries. Scripts hand the list form plain tables: the job
  // gets lists of its own.
  b.Static("StartLoading",
           [](std::vector<int32_t> progressList,
              std::vector<std::shared_ptr<ILoadingTask>> loadingTasks, LoadingUIEnum uIEnum,
              bool isDot) {
             // The vectors arrive by value and belong to this call, so moving them into the shared
             // lists hands over their storage without copying the elements.
             GameApp::StartLoading(std::make_shared<LoadingProgressList>(std::move(progressList)),
                                   std::make_shared<LoadingTaskList>(std::move(loadingTasks)),
                                   uIEnum, isDot);
           },
           {"progressList", "loadingTasks", "uIEnum", "isDot"})
      .Static("StartLoading",
              [](std::shared_ptr<LoadingTask> loadingTask, LoadingUIEnum uIEnum, bool isDot) {
                // This form and the next take the same number of arguments and differ only in the
                // type of the first: a ready LoadingTask here, a single ILoadingTask there. The
                // list form above stands apart by its four arguments.
                GameApp::StartLoading(std::move(loadingTask), uIEnum, isDot);
              },
              {"loadingTask", "uIEnum", "isDot"})
      .Static("StartLoading",
              [](std::shared_ptr<ILoadingTask> loadingTask, LoadingUIEnum uIEnum, bool isDot) {
                GameApp::StartLoading(std::move(loadingTask), uIEnum, isDot);
              },
              {"loadingTask", "uIEnum", "isDot"})
      .Static("StopLoading", &GameApp::StopLoading, {"loadingTask", "uIEnum"})
      .Static("StopAllLoading", &GameApp::StopAllLoading)
      // Class-wide in the root; the map is the script's to fill.
      .Static("GetGameDataPointDic",
              [] { return std::make_shared<SdkPointData>(GameApp::GetGameDataPointDic()); });
  // ---- The root's instance members ----
  b.StaticProperty("Instance", [] { return GameApp::Instance(); })
      .StaticProperty(
          "LimitBackgroundMS", [] { return GameApp::LimitBackgroundMS.load(); },
          [](int32_t value) { GameApp::LimitBackgroundMS = value; });
  // Scripts hold no routines: the base load runs on the root itself, as
  // the start-up load runs it.
  b.Method("LoadBaseAsync",
           [](GameApp& app) { app.StartRoutine(app.LoadBaseAsync(), "LoadBaseAsync"); })
      // The calling script may run in the manager being replaced: the
      // replacement waits for the next frame, when that call has returned.
      .Method("LoadLuaEnvManager",
              [](GameApp& app) { app.StartRoutine(FrameReplaceLuaEnvManager(app)); })
      .Method("LoadDataCenter", &GameApp::LoadDataCenter)
      .Method("SetLuaLoadOver", &GameApp::SetLuaLoadOver)
      .Method("ResLoadSuccess", &GameApp::ResLoadSuccess, {"onInitCallback"})
      .Method("CloseGame", &GameApp::CloseGame)
      .Method("InitSdkInterface", &GameApp::InitSdkInterface, {"onInitCallback"})
      .Method("SdkLogin", &GameApp::SdkLogin, {"onLoginCallback"})
      .Method("SDKLogout", &GameApp::SDKLogout, {"onLogoutCallback"})
      .Method("SDKRealUser", &GameApp::SDKRealUser, {"onCallback"})
      .Method("AddGamePoint", &GameApp::AddGamePoint, {"type", "param"})
      .Method("SdkPay", &GameApp::SdkPay, {"onPayCallback", "param"})
      .Method("RunGameApp", &GameApp::RunGameApp)
      .Method("FirstRunGameApp", &GameApp::FirstRunGameApp, {"gameVersion"})
      .Method("InstallNewGameVersion", &GameApp::InstallNewGameVersion,
              {"newVersion", "resVersion"})
      .Method("HotUpdateSuccess", &GameApp::HotUpdateSuccess, {"appVersion", "resVersion"})
      .Method("OnGameDataPoint",
              [](GameApp& app, const std::string& key, const std::shared_ptr<SdkPointData>& data) {
                // A script may leave the data out. The native call needs an actual map, so a null
                // pointer becomes an empty one and the key is still reported.
                app.OnGameDataPoint(key, data != nullptr ? *data : SdkPointData{});
              },
              {"key", "reportDatas"})
      .Method("SendMessageTest", &GameApp::SendMessageTest, {"pause"})
      .Property("OnFocus", [](GameApp& app) { return FrameFocusEvent{Platform::Engine::HandleOf(&app)}; });
  // An entry with one accessor can only be read. SwitchLowGameFrame and SDKInterface also have a
  // setter, so an assignment from a script runs the root's own code. The Field entries name the
  // data members directly, and a write to one of them calls no method of GameApp.
  b.Property("ApplicationPause", &GameApp::ApplicationPause)
      .Property("BaseLoadSuccess", &GameApp::BaseLoadSuccess)
      .Property("LuaLoadOver", &GameApp::LuaLoadOver)
      .Property("DataPointCtrl", &GameApp::DataPointCtrl)
      .Property("SdkPayPriceType", &GameApp::SdkPayPriceType)
      .Property("SwitchLowGameFrame", &GameApp::SwitchLowGameFrame, &GameApp::SetSwitchLowGameFrame)
      .Property("SDKInterface", &GameApp::SDKInterface, &GameApp::SetSDKInterfaceBridge)
      .Field("HasNotch", &GameApp::HasNotch)
      .Field("NotchSize", &GameApp::NotchSize)
      .Field("isNotch", &GameApp::isNotch)
      .Field("GameAppVersion", &GameApp::GameAppVersion)
      .Field("MainGameAppVersion", &GameApp::MainGameAppVersion)
      .Field("IsUpdate", &GameApp::IsUpdate)
      .Field("SdkInitSuccess", &GameApp::SdkInitSuccess)
      .Field("SdkLoginSuccess", &GameApp::SdkLoginSuccess);
  return b;
}

// Passes on the class description made elsewhere, in the by-value form that the other binder
// functions here have, so that AddBinder can take it like them.
ClassBinder<UIBase> FrameUIBaseBinder() {
  return UIBaseClassBinder();
}

// The members both script object pools have.
template <class Pool>
void FramePoolCommon(ClassBinder<Pool>& b) {
  // Item is the pool's own type, so Put takes for each pool just what that pool hands out. A
  // member added here appears on both pools.
  b.Method("Get", [](Pool& pool, Transform* parent) { return pool.Get(parent); }, {"parent"})
      .Method("Put", [](Pool& pool, const typename Pool::Item& item) { pool.Put(item); }, {"t"})
      .Property("CacheCount", &Pool::CacheCount)
      .Property("MaxCacheCount", &Pool::MaxCacheCount);
}

// No constructor is bound, so a script gets a pool from Create. The two pools differ in their item
// type and in the name of the path they report; the rest comes from FramePoolCommon.
ClassBinder<LuaScriptPool> FrameLuaScriptPoolBinder() {
  ClassBinder<LuaScriptPool> b("LuaScriptPool");
  b.Static("Create", &LuaScriptPool::Create,
           {"scriptPath", "loadFunc", "resetFunc", "cacheTrans", "maxCount"})
      .Property("ScriptPath", &LuaScriptPool::ScriptPath);
  FramePoolCommon(b);
  return b;
}

// The path goes by loadObjPath here and can be read back as LoadObjPath, where the script pool
// says scriptPath and ScriptPath.
ClassBinder<LifecycleObjPool> FrameLifecycleObjPoolBinder() {
  ClassBinder<LifecycleObjPool> b("LifecycleObjPool");
  b.Static("Create", &LifecycleObjPool::Create,
           {"loadObjPath", "loadFunc", "resetFunc", "cacheTrans", "maxCount"})
      .Property("LoadObjPath", &LifecycleObjPool::LoadObjPath);
  FramePoolCommon(b);
  return b;
}

// Scripts construct this class themselves with a key, then append functions and start it. Key has
// no setter, so it stays what the constructor was given as far as scripts are concerned.
ClassBinder<LuaCor> FrameLuaCorBinder() {
  ClassBinder<LuaCor> b("LuaCor");
  b.Constructor<std::string>({"key"})
      .Method("AppendLuaFunc", &LuaCor::AppendLuaFunc, {"func"})
      .Method("Start", &LuaCor::Start)
      .Method("Dispose", &LuaCor::Dispose)
      .Property("Key", &LuaCor::Key)
      .Property("Enumerator", [](const LuaCor& cor) { return cor.Enumerator(); });
  return b;
}

// The step list of a LuaCor (its Enumerator once the first step is in).
ClassBinder<LuaIEnumerator> FrameLuaIEnumeratorBinder() {
  // Neither a constructor nor a factory is bound, so a script comes to a step list through a
  // LuaCor and not by making one.
  ClassBinder<LuaIEnumerator> b("LuaIEnumerator");
  b.Method("AppendLuaFunc", &LuaIEnumerator::AppendLuaFunc, {"func"}).Property("Count", &LuaIEnumerator::Count);
  return b;
}

// A native routine a member handed out, until the manager takes it.
ClassBinder<ScriptRoutine> FrameScriptRoutineBinder() {
  // Scripts can look at the two flags but are given no way to step or stop the routine. To run it
  // they pass it to CoroutineMgr.StarCor and control it from then on by key.
  ClassBinder<ScriptRoutine> b("ScriptRoutine");
  b.Property("Taken", &ScriptRoutine::Taken).Property("Done", &ScriptRoutine::Done);
  return b;
}

// The keyed routines: scripts start the routines native members hand
// them, and stop them by key.
ClassBinder<CoroutineMgr> FrameCoroutineMgrBinder() {
  using M = CoroutineMgr;
  // Instance uses the getter that may return null, not the checked one, so a script can ask for
  // the manager before it exists without an exception. The stop-alls are not bound: a script ends
  // routines one key at a time.
  ClassBinder<M> b("CoroutineMgr");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticProperty("Instance", [] { return M::Instance(); })
      .Method("StarCor",
              [](M& m, const std::string& key, const std::shared_ptr<ScriptRoutine>& routine) {
                if (routine == nullptr) throw CommonLang::ArgumentNullException("routine");
                // Take runs while the arguments are prepared, before StarCor looks at the key.
                // Starting under a key that is held therefore still uses the routine up: it is
                // dropped unstarted, and the script needs a new one to try again.
                m.StarCor(key, routine->Take());
              },
              {"key", "routine"})
      .Method("StarCor",
              [](M& m, const std::string& key, const std::shared_ptr<ScriptRoutine>& routine, bool save) {
                // The null test has to come before Take, which is called through the pointer.
                if (routine == nullptr) throw CommonLang::ArgumentNullException("routine");
                // With save set, the key is marked even when it is already held. Two such starts
                // of one key leave two marks, and StopKeyCor removes one of them. A later start of
                // that key without save then still survives StopAllUnSaveCor, because the other
                // mark remains.
                m.StarCor(key, routine->Take(), save);
              },
              {"key", "routine", "save"})
      .Method("StopKeyCor", [](M& m, const std::string& key) { m.StopKeyCor(key); }, {"key"})
      .Method("HasKey", [](const M& m, const std::string& key) { return m.HasKey(key); }, {"key"});
  return b;
}

ClassBinder<CorouineTask> FrameCorouineTaskBinder() {
  // Tasks come from CreateTask, as no constructor is bound. The key, the loop count and the run
  // index have no setters, so a script that wants another loop count makes another task.
  ClassBinder<CorouineTask> b("CorouineTask");
  b.Static("CreateTask", &CorouineTask::CreateTask, {"key", "loopCount", "intervalTime", "handler"})
      .Method("Start", &CorouineTask::Start)
      .Method("Stop", &CorouineTask::Stop)
      .Method("Destroy", &CorouineTask::Destroy)
      .Property("TaskKey", &CorouineTask::TaskKey)
      .Property("LoopCount", &CorouineTask::LoopCount)
      .Property("RunIndex", &CorouineTask::RunIndex);
  return b;
}

// ---- Start-up: channel settings, platform, notifications ----

// Read-only for scripts: other threads read the settings once Load has run.
ClassBinder<GameSetting> FrameGameSettingBinder() {
  using S = GameSetting;
  // The getters read the static members at each access, not when the binder is built, so the class
  // can be registered before the settings are loaded and shows the loaded values afterwards. Only
  // ConfigPath is fixed at binding time, as a string copy.
  ClassBinder<S> b("GameSetting");
  b.Constant("ConfigPath", std::string(S::ConfigPath))
      .StaticProperty("Language", [] { return S::Language; })
      .StaticProperty("IP", [] { return S::IP; })
      .StaticProperty("Country", [] { return S::Country; })
      .StaticProperty("Post", [] { return S::Post; })
      .StaticProperty("Sid", [] { return S::Sid; })
      .StaticProperty("ResUrl", [] { return S::ResUrl; })
      .StaticProperty("EnvType", [] { return S::EnvType; })
      .StaticProperty("ResType", [] { return S::ResType; })
      .StaticProperty("UseHttps", [] { return S::UseHttps; })
      .StaticProperty("APKUrl", [] { return S::APKUrl; })
      .StaticProperty("IsAssetBundleRes", [] { return S::IsAssetBundleRes; })
      .StaticProperty("IsLoaded", [] { return S::IsLoaded; })
      .StaticProperty("HasApkUrl", [] { return S::HasApkUrl(); });
  return b;
}

ClassBinder<PlatformManager> FramePlatformManagerBinder() {
  using Stage = PlatformManager::Stage;
  // The Stage values are published with the class, so a script can compare the result of
  // PlatformStage with a named value or pass one to StageName. The name is copied into a
  // std::string before it goes to the script.
  ClassBinder<PlatformManager> b("PlatformManager");
  b.Static("IsMobile", [] { return PlatformManager::IsMobile(); })
      .Static("PlatformStage", [] { return PlatformManager::PlatformStage(); })
      .Static("StageName",
              [](Stage stage) { return std::string(PlatformManager::StageName(stage)); }, {"stage"})
      .Enum<Stage>("Stage", {{"PC", Stage::PC}, {"Ios", Stage::Ios}, {"Android", Stage::Android}});
  return b;
}

ClassBinder<GameNotification> FrameGameNotificationBinder() {
  using N = GameNotification;
  using Text = const std::string&;
  // Only functions and class-wide properties are bound, so scripts use the class by name and hold
  // no object of it. The channel texts are copied into strings when the binder is built.
  ClassBinder<N> b("GameNotification");
  b.Constant("ChannelID", std::string(N::ChannelID))
      .Constant("ChannelName", std::string(N::ChannelName))
      .Constant("ChannelDesc", std::string(N::ChannelDesc))
      .StaticProperty(
          "SendAllGameNotificationHandler", [] { return N::SendAllGameNotificationHandler(); },
          [](N::HandlerSendAllGameNotification hook) {
            // The hook may be a script function that belongs to the current Lua state.
            // FrameForgetScriptNotificationSender takes it out again when the Lua manager is
            // replaced.
            N::SetSendAllGameNotificationHandler(std::move(hook));
          })
      .Static("Initlized", &N::Initlized)
      .Static("RegistNotificationChannel", &N::RegistNotificationChannel)
      .Static("CheckInitlized", &N::CheckInitlized)
      .Static("ClearAllNotification", &N::ClearAllNotification)
      .Static("IsInitlized", &N::IsInitlized)
      .Static("SendRepeatedEveryDayTriggerNotification",
              [](Text id, int32_t hour, int32_t minute, int32_t second, Text title, Text content) {
                N::SendRepeatedEveryDayTriggerNotification(id, hour, minute, second, title,
                                                           content);
              },
              {"id", "hour", "minute", "second", "title", "content"})
      .Static("SendFixedTimeTriggerNotification",
              [](Text id, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                 int32_t second, Text title, Text content) {
                // Six integers in a row are passed on by position, so the compiler would not
                // notice two of them exchanged. The order here has to stay the same as in the
                // native function and in the list of names below.
                N::SendFixedTimeTriggerNotification(id, year, month, day, hour, minute, second,
                                                    title, content);
              },
              {"id", "year", "month", "day", "hour", "minute", "second", "title", "content"})
      .Static("SendNowDayTriggerNotification",
              [](Text id, int32_t hour, int32_t minute, int32_t second, Text title, Text content) {
                N::SendNowDayTriggerNotification(id, hour, minute, second, title, content);
              },
              {"id", "hour", "minute", "second", "title", "content"})
      .Static("SendDelaySecondTriggerNotification",
              [](Text id, int32_t seconds, Text title, Text content) {
                N::SendDelaySecondTriggerNotification(id, seconds, title, content);
              },
              {"id", "seconds", "title", "content"})
      // A copy: the key map is the notifier's.
      .StaticProperty("AllSendMessages", [] {
        const auto& sent = N::AllSendMessages();
        // Each read of the property builds a new map. Changes a script makes to it do not reach
        // the notifier, and messages sent later do not appear in a map already taken, so a script
        // reads the property again to see them.
        return std::make_shared<std::map<std::string, int32_t>>(sent.begin(), sent.end());
      });
  return b;
}

// ---- Loading tasks ----

// The kinds have no class of their own: a plain table of names to values.
void FramePushLoadingUIEnum(lua_State* L) {
  using E = LoadingUIEnum;
  // A kind that scripts should be able to name needs a line in this list; a new value in the
  // native enum does not show up by itself.
  const std::pair<const char*, E> kinds[] = {
      {"None", E::None}, {"FullScreen", E::FullScreen}, {"Simple", E::Simple}, {"UI", E::UI}};
  // The 4 reserves room for the named entries above. It is only a size hint to Lua: the table
  // would still grow if the list became longer.
  lua_createtable(L, 0, 4);
  for (const auto& [name, value] : kinds) {
    // The value is pushed and lua_setfield takes it off again, so every turn of the loop ends with
    // the table on top, where the caller expects it.
    Platform::Lua::Push(L, value);
    lua_setfield(L, -2, name);
  }
}

// The view that all loading tasks share. It has no setters, so through it a script can follow a
// task and drive LoadUpdate but not alter what the task reports. LuaLoadTask and GameReLoading
// build on it.
ClassBinder<ILoadingTask> FrameILoadingTaskBinder() {
  ClassBinder<ILoadingTask> b("ILoadingTask");
  b.Property("IsFinished", &ILoadingTask::IsFinished)
      .Property("Progress", &ILoadingTask::Progress)
      .Property("LoadDesc", &ILoadingTask::LoadDesc)
      .Property("BGPath", &ILoadingTask::BGPath)
      .Property("IsLocalRes", &ILoadingTask::IsLocalRes)
      .Method("LoadUpdate", &ILoadingTask::LoadUpdate);
  return b;
}

// New has two forms, told apart by their argument count: two tables for a list of tasks, or one
// task alone. Both return a shared pointer, so the task lives on while either the script or a
// native holder keeps it.
ClassBinder<LoadingTask> FrameLoadingTaskBinder() {
  ClassBinder<LoadingTask> b("LoadingTask");
  b.Static(
       "New",
       [](std::vector<int32_t> progressList, std::vector<std::shared_ptr<ILoadingTask>> taskList) {
         // Plain script tables arrive as vectors and are moved into shared lists, as for
         // GameApp.StartLoading. Changing the script's table afterwards does not change the task.
         return std::make_shared<LoadingTask>(
             std::make_shared<LoadingProgressList>(std::move(progressList)),
             std::make_shared<LoadingTaskList>(std::move(taskList)));
       },
       {"progressList", "taskList"})
      .Static("New",
              [](std::shared_ptr<ILoadingTask> task) {
                return std::make_shared<LoadingTask>(std::move(task));
              },
              {"task"})
      .Method("First", &LoadingTask::First)
      .Method("Start", &LoadingTask::Start)
      .Method("Update", &LoadingTask::Update)
      .Method("LoadNext", &LoadingTask::LoadNext)
      .Method("Stop", &LoadingTask::Stop)
      .Property("Progress", &LoadingTask::Progress)
      .Property("LoadDesc", &LoadingTask::LoadDesc)
      .Field("isDot", &LoadingTask::isDot)
      .Field("UIEnum", &LoadingTask::UIEnum);
  return b;
}

// Adds write access to what the base only shows: BGPath and IsLocalRes are bound again, now with
// setters. Lua names are case-sensitive, so the writable fields progress and isFinished are
// entries of their own beside the read-only Progress and IsFinished of the base.
ClassBinder<LuaLoadTask> FrameLuaLoadTaskBinder() {
  ClassBinder<LuaLoadTask> b("LuaLoadTask");
  b.Base(FrameILoadingTaskBinder())
      .Constructor<LuaLoadTask::LoadAction, LoadingUIEnum>({"loadAction", "uiEnum"})
      .Method("Start", &LuaLoadTask::Start)
      .Method("Stop", &LuaLoadTask::Stop)
      .Property("BGPath", &LuaLoadTask::BGPath, &LuaLoadTask::SetBGPath)
      .Property("IsLocalRes", &LuaLoadTask::IsLocalRes, &LuaLoadTask::SetIsLocalRes)
      .Property("UiEnum", &LuaLoadTask::UiEnum)
      .Field("progress", &LuaLoadTask::progress)
      .Field("desc", &LuaLoadTask::desc)
      .Field("isFinished", &LuaLoadTask::isFinished);
  return b;
}

// The reload after a reconnect: scripts start, stop and drop it, and
// may replace the current one.
ClassBinder<GameReLoading> FrameGameReLoadingBinder() {
  using R = GameReLoading;
  // Two names differ only in the first letter. Instance calls the native function of that name,
  // while instance reads and writes the stored pointer itself. A write replaces the pointer and
  // lets go of the object held before, which lives on only if something else still shares it.
  ClassBinder<R> b("GameReLoading");
  b.Base(FrameILoadingTaskBinder())
      .StaticProperty("Instance", [] { return R::Instance(); })
      .StaticProperty(
          "instance", [] { return R::instance; },
          [](std::shared_ptr<R> reload) { R::instance = std::move(reload); })
      .Static("Destroy", &R::Destroy)
      .Method("Start", &R::Start)
      .Method("Stop", &R::Stop)
      .Field("isReqLogin", &R::isReqLogin)
      .Field("showPoint", &R::showPoint);
  return b;
}

// ---- The channel SDK bridge and the data points ----

ClassBinder<SdkAccountInfo> FrameSdkAccountInfoBinder() {
  // A plain record: a script makes an empty one, fills the fields and hands it to a native call.
  ClassBinder<SdkAccountInfo> b("SdkAccountInfo");
  b.Constructor<>()
      .Field("sdkAccountId", &SdkAccountInfo::sdkAccountId)
      .Field("sdkAccountName", &SdkAccountInfo::sdkAccountName)
      .Field("sdkAccountToken", &SdkAccountInfo::sdkAccountToken);
  return b;
}

// The field names are what scripts have to write, letter for letter. isFristLogin follows the
// spelling of the native field, so changing it here would break the scripts that use it.
ClassBinder<SdkExpandInfo> FrameSdkExpandInfoBinder() {
  ClassBinder<SdkExpandInfo> b("SdkExpandInfo");
  b.Constructor<>()
      .Field("plat", &SdkExpandInfo::plat)
      .Field("channelToken", &SdkExpandInfo::channelToken)
      .Field("extendParams", &SdkExpandInfo::extendParams)
      .Field("isFristLogin", &SdkExpandInfo::isFristLogin)
      .Field("serverMessage", &SdkExpandInfo::serverMessage)
      .Field("accessCode", &SdkExpandInfo::accessCode);
  return b;
}

// Carries the order ids and an error text together, so a script can build one record for a payment
// whether it went well or not.
ClassBinder<ClientPayInfo> FrameClientPayInfoBinder() {
  ClassBinder<ClientPayInfo> b("ClientPayInfo");
  b.Constructor<>()
      .Field("serverOrderId", &ClientPayInfo::serverOrderId)
      .Field("sdkOrderId", &ClientPayInfo::sdkOrderId)
      .Field("goodsConfigId", &ClientPayInfo::goodsConfigId)
      .Field("errorMsg", &ClientPayInfo::errorMsg);
  return b;
}

// The bridge's operations. Left out: OnSdkPay (it takes the player's
// server message; scripts pay through the root's SdkPay).
ClassBinder<ISDKInterface> FrameISDKInterfaceBinder() {
  using I = ISDKInterface;
  // No constructor or factory is bound, so a script works on a bridge it was given, for instance
  // by GameApp.SDKInterface. Whatever is added here can also be reached on a BaseGameSdk, which
  // names this binder as its base.
  ClassBinder<I> b("ISDKInterface");
  b.Method("ChannelType", &I::ChannelType)
      .Method("GetSdkAccountInfo", &I::GetSdkAccountInfo)
      .Method("SetSdkAccountInfo", &I::SetSdkAccountInfo, {"info"})
      .Method("GetSdkExpandInfo", &I::GetSdkExpandInfo)
      .Method("SetSdkExpandInfo", &I::SetSdkExpandInfo, {"info"})
      .Method("SdkName", &I::SdkName)
      .Method("SdkUserID", &I::SdkUserID)
      .Method("UserAge", &I::UserAge)
      .Method("IsRealName", &I::IsRealName)
      .Method("UseInputAccount", &I::UseInputAccount)
      .Method("OnCheckRealName", &I::OnCheckRealName, {"callback"})
      .Method("OnCheckRealNameResult", &I::OnCheckRealNameResult, {"result"})
      .Method("Initlized", &I::Initlized, {"app"})
      .Method("OnExit", &I::OnExit)
      .Method("OnSDKInit", &I::OnSDKInit, {"callback"})
      .Method("OnSDKInitResult", &I::OnSDKInitResult, {"result"})
      .Method("OnGameEnable", &I::OnGameEnable)
      .Method("OnGameDisable", &I::OnGameDisable)
      .Method("OnSdkLogin", &I::OnSdkLogin, {"callback"})
      .Method("OnSdkLoginResult", &I::OnSdkLoginResult, {"result", "info"})
      .Method("NeedRealUser", &I::NeedRealUser)
      .Method("OnSdkLogout", &I::OnSdkLogout, {"callback"})
      .Method("OnSdkLogoutResult", &I::OnSdkLogoutResult, {"result"})
      .Method("OnSwitchSdkAccount", &I::OnSwitchSdkAccount)
      .Method("OnSdkPayResult", &I::OnSdkPayResult, {"result", "info"})
      .Method("OnSdkPayCancel", &I::OnSdkPayCancel, {"info"})
      .Method("OnShare", &I::OnShare, {"values"})
      .Method("OnGamePoint", &I::OnGamePoint, {"type", "values"})
      .Method("OnGameDataPoint",
              [](I& sdk, const std::string& key, const std::shared_ptr<SdkPointData>& data) {
                // Missing data becomes an empty map, as in GameApp.OnGameDataPoint, because the
                // bridge is passed a map and not a pointer.
                sdk.OnGameDataPoint(key, data != nullptr ? *data : SdkPointData{});
              },
              {"key", "data"});
  return b;
}

ClassBinder<BaseGameSdk> FrameBaseGameSdkBinder() {
  using B = BaseGameSdk;
  // Create gives scripts a bridge of their own. The callbacks are bound as fields, so a script can
  // put its functions straight into them as well as pass callbacks to the inherited operations.
  // The constants are copied when the binder is built, and scripts use them under the native
  // spelling, Pay_Faild included.
  ClassBinder<B> b("BaseGameSdk");
  b.Base(FrameISDKInterfaceBinder())
      .Static("Create", &B::Create)
      .Constant("PointType_Create", B::PointType_Create)
      .Constant("PointType_EnterGame", B::PointType_EnterGame)
      .Constant("PointType_ActorLvUp", B::PointType_ActorLvUp)
      .Constant("PointType_ReadyPay", B::PointType_ReadyPay)
      .Constant("PointType_PaySuccess", B::PointType_PaySuccess)
      .Constant("PointType_UnlockAreaSubRange", B::PointType_UnlockAreaSubRange)
      .Constant("PointType_PassArea", B::PointType_PassArea)
      .Constant("PointType_FirstGuideStep", B::PointType_FirstGuideStep)
      .Constant("PointType_JJCBattle", B::PointType_JJCBattle)
      .Constant("PointType_FBBattle", B::PointType_FBBattle)
      .Constant("Pay_Success", B::Pay_Success)
      .Constant("Pay_Faild", B::Pay_Faild)
      .Constant("Pay_Cancel", B::Pay_Cancel)
      .Field("isInitlized", &B::isInitlized)
      .Field("isLogined", &B::isLogined)
      .Field("sdkUserId", &B::sdkUserId)
      .Field("onCheckRealName", &B::onCheckRealName)
      .Field("onInitCallback", &B::onInitCallback)
      .Field("onLoginCallback", &B::onLoginCallback)
      .Field("onLogoutCallback", &B::onLogoutCallback)
      .Field("onPayCallback", &B::onPayCallback)
      .Method("ChannelToGamePb", &B::ChannelToGamePb)
      .Method("ChannelToLoginPb", &B::ChannelToLoginPb)
      .Method("IsInitlized", &B::IsInitlized)
      .Method("IsLogined", &B::IsLogined)
      .Method("SetSdkUserId", &B::SetSdkUserId, {"userId"})
      .Property("PriceType", &B::GetPriceType, &B::SetPriceType);
  return b;
}

ClassBinder<IGameDataPoint> FrameIGameDataPointBinder() {
  using P = IGameDataPoint;
  // The arguments go by position, so the name lists show the order scripts must keep.
  // OnFirstStartRunApp takes the eight device arguments of OnRunApp and adds gameVersion as a
  // ninth. OnUpdateGameVersion and OnHotUpdateSuccess both take four and differ in the third: the
  // last version in one, the resource version in the other.
  ClassBinder<P> b("IGameDataPoint");
  b.Method("OnLoad", &P::OnLoad, {"sdkName"})
      .Method("OnFirstStartRunApp", &P::OnFirstStartRunApp,
              {"deviceId", "systemos", "platform", "devicemodel", "deviceName", "processorCount",
               "processorFrequency", "memorySize", "gameVersion"})
      .Method("OnRunApp", &P::OnRunApp,
              {"deviceId", "systemos", "platform", "devicemodel", "deviceName", "processorCount",
               "processorFrequency", "memorySize"})
      .Method("OnUpdateGameVersion", &P::OnUpdateGameVersion,
              {"onlyDeviceCode", "versionCode", "lastVersion", "platform"})
      .Method("OnHotUpdateSuccess", &P::OnHotUpdateSuccess,
              {"onlyDeviceCode", "versionCode", "resVersionCode", "platform"})
      .Method("OnClientGamePoint",
              [](P& ctrl, const std::string& key, const std::shared_ptr<SdkPointData>& data) {
                // The same rule as for the other two data point calls: a key without data is
                // reported with an empty map.
                ctrl.OnClientGamePoint(key, data != nullptr ? *data : SdkPointData{});
              },
              {"key", "pointData"});
  return b;
}

}  // namespace

namespace {

// The notification sender a replaced script state installed goes with it.
void FrameForgetScriptNotificationSender() {
  // Works on a local copy of the sender, so the installed one is untouched until the result is
  // known.
  GameNotification::HandlerSendAllGameNotification hook = GameNotification::SendAllGameNotificationHandler();
  Platform::Lua::ForgetScriptHook(hook);
  // An empty copy means that the sender came from a script, or that there was none, and storing
  // null is right in both cases. A native sender leaves the copy filled and stays installed
  // through the replacement.
  if (!hook) GameNotification::SetSendAllGameNotificationHandler(nullptr);
}
}  // namespace

// Fills the given registry with the frame's classes first and the callback types last. A new class
// needs its binder function above and a line here; without the line scripts cannot reach it
// through this registry.
void RegisterFrameLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The static makes this happen once in the process. A second call, for another registry, adds
  // the types there but does not register the clearing function again.
  [[maybe_unused]] static const int64_t clearToken =
      LuaEnvManager::AddClearOnReplace(&FrameForgetScriptNotificationSender);
  // The name given here may carry a prefix that the binder's own name lacks: this class is
  // Game.App.GameApp to the registry and GameApp in its binder.
  registry.AddBinder("Game.App.GameApp", &FrameGameAppBinder);
  registry.AddBinder("UIBase", &FrameUIBaseBinder);
  // Uses Add instead of AddBinder because the entry does two things: it binds the shared LuaScript
  // binder and puts the short name beside the long one.
  registry.Add("Game.App.Lua.LuaScript", [](Platform::Lua::LuaTypeTarget& target) {
    target.Bind(LuaScriptClassBinder());
    target.Alias("LuaScript");
  });
  registry.Add("Game.App.Lua.EventLuaScript", [](Platform::Lua::LuaTypeTarget& target) {
    // This is the same binder that EventLuaScript::RegisterClasses registers, so a member added to
    // it is there whichever way the class reaches a Lua state.
    target.Bind(EventLuaScriptClassBinder());
  });
  registry.AddBinder("LuaScriptPool", &FrameLuaScriptPoolBinder);
  registry.AddBinder("LifecycleObjPool", &FrameLifecycleObjPoolBinder);
  registry.AddBinder("LuaCor", &FrameLuaCorBinder);
  registry.AddBinder("LuaIEnumerator", &FrameLuaIEnumeratorBinder);
  registry.AddBinder("CorouineTask", &FrameCorouineTaskBinder);
  registry.AddBinder("Game.App.ScriptRoutine", &FrameScriptRoutineBinder);
  registry.AddBinder("Game.App.CoroutineMgr", &FrameCoroutineMgrBinder);
  registry.AddBinder("GameSetting", &FrameGameSettingBinder);
  registry.AddBinder("PlatformManager", &FramePlatformManagerBinder);
  registry.AddBinder("Game.GameNotification", &FrameGameNotificationBinder);
  // This entry is no class, so it is put in place by a function that pushes a ready table.
  registry.Add("LoadingUIEnum", [](Platform::Lua::LuaTypeTarget& target) {
    target.Put("LoadingUIEnum", &FramePushLoadingUIEnum);
  });
  registry.AddBinder("ILoadingTask", &FrameILoadingTaskBinder);
  registry.AddBinder("LoadingTask", &FrameLoadingTaskBinder);
  registry.AddBinder("LuaLoadTask", &FrameLuaLoadTaskBinder);
  registry.AddBinder("Game.App.GameReLoading", &FrameGameReLoadingBinder);
  registry.AddBinder("Game.App.SdkAccountInfo", &FrameSdkAccountInfoBinder);
  registry.AddBinder("Game.App.SdkExpandInfo", &FrameSdkExpandInfoBinder);
  registry.AddBinder("Game.App.ClientPayInfo", &FrameClientPayInfoBinder);
  registry.AddBinder("Game.App.ISDKInterface", &FrameISDKInterfaceBinder);
  registry.AddBinder("Game.App.BaseGameSdk", &FrameBaseGameSdkBinder);
  registry.AddBinder("IGameDataPoint", &FrameIGameDataPointBinder);

  // Callback types are registered apart from the classes, each under its native name. A binder
  // above that takes one of these types as an argument does not add it here, so a new callback
  // type that scripts should know gets its own line.
  registry.AddHook<LuaCor::HandlerLuaCorFunc>("LuaCor::HandlerLuaCorFunc");
  registry.AddHook<LuaCor::HandlerLuaEnumerator>("LuaCor::HandlerLuaEnumerator");
  registry.AddHook<CorouineTask::TaskInvokeHandler>("CorouineTask::TaskInvokeHandler");
  registry.AddHook<GameNotification::HandlerSendAllGameNotification>(
      "Game.GameNotification::HandlerSendAllGameNotification");
}
