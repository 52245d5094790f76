// The resource boot's component: creation, start-up and end, and the three
// forms of the first load ("ResLoading", "StartUIResLoading" and the
// loading task), each ending with the login form.

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/lang/numeric.h"
#include "frame/app_permission.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_all_to_oneself_manager.h"
#include "frame/game_app.h"
#include "frame/game_module_mgr.h"
#include "frame/game_setting.h"
#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "frame/ports/battle_port.h"
#include "frame/ports/config_port.h"
#include "game_utils/fun.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "resources/asset_loader.h"
#include "resources/game_used_res_comp.h"
#include "resources/local_and_server.h"
#include "resources/ports/boot_services_port.h"
#include "resources/ports/update_ui_port.h"
#include "resources/res_main.h"
#include "resources/resource_mainfest.h"
#include "resources/resource_manager.h"
#include "resources/version_update.h"

namespace Resource {

namespace {

using Platform::Engine::EngineLog;
using Platform::Engine::Handle;
using Platform::Engine::NextFrame;
using Platform::Engine::Routine;
using Platform::Engine::SceneObject;
using Platform::Engine::WaitUntil;

// The keys tie a start to its release: StarCor, BootReleaseKey and OnDestroy must all use the same
// text, or a routine's key is never let go.
constexpr std::string_view kBootResLoadingKey = "ResLoading";
constexpr std::string_view kBootUIResLoadingKey = "StartUIResLoading";
constexpr std::string_view kBootCDNKey = "DownloadCDNABVersion";
constexpr std::string_view kBootLoginForm = "UI_LoginPanelNew";
constexpr std::string_view kBootEffectPath = "Prefabs/Effect/";
constexpr std::string_view kBootDayNightMat = "Materials/Map/MapUnitDayNightMat";
constexpr int32_t kBootLoadDescId = 202;
constexpr float kBootLoginWait = 2.0f;

void BootReleaseKey(std::string_view key) {
  // The manager may already be gone when a component is torn down, so a null instance is passed
  // over.
  if (CoroutineMgr* mgr = CoroutineMgr::Instance()) mgr->StopKeyCor(key);
}

GameUsedResComp* BootUsedRes(const ResMain& main) {
  // The component added in Awake comes first. A detached ResMain has not run Awake and has none,
  // so the current one serves instead; the result can still be null, and callers test it.
  if (GameUsedResComp* used = main.UsedResComp.Get()) return used;
  return GameUsedResComp::Current();
}

// The end of every form of the first load: the common atlases and fonts,
// the caller's `finish`, then the form's show event.
void BootLoginShown(ResMain& main, Handle<SceneObject> form, const std::function<void()>& finish) {
  if (GameUsedResComp* used = BootUsedRes(main)) used->AppendCacheTexture();
  if (finish) finish();
  // The form may have gone by now, or carry no script. `finish` has run by this point either way.
  if (SceneObject* object = form.Get())
    if (LuaScript* script = object->GetComponent<LuaScript>().Get()) script->DoLuaEvent(LuaEventEnum::OnShow);
}

std::shared_ptr<ResMain>& BootDetached() {
  // Built on the first call and kept until the program ends; Instance() makes the object in it
  // only when no live component exists.
  static std::shared_ptr<ResMain> detached;
  return detached;
}

}  // namespace

// --- the stopwatch of the log lines ---

void ResMain::Stopwatch::Start() noexcept {
  // A second Start while running keeps the first starting point, so no time already measured is
  // lost.
  if (mRunning) return;
  mStarted = std::chrono::steady_clock::now();
  mRunning = true;
}

void ResMain::Stopwatch::Stop() noexcept {
  if (!mRunning) return;
  // Spans add up: 300 ms, a pause, then 200 ms reads as 500 ms.
  mElapsed += std::chrono::steady_clock::now() - mStarted;
  mRunning = false;
}

int64_t ResMain::Stopwatch::ElapsedMilliseconds() const noexcept {
  // Works on a copy, so a running watch can be read, its open span included, without stopping it.
  auto total = mElapsed;
  if (mRunning) total += std::chrono::steady_clock::now() - mStarted;
  return std::chrono::duration_cast<std::chrono::milliseconds>(total).count();
}

// --- the instance ---

ResMain::ResMain() : assetLoader(std::make_shared<AssetLoader>()) {}

ResMain::~ResMain() = default;

void ResMain::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<ResMain, Platform::Engine::Behaviour>("ResMain", "Game.Resource.ResMain");
}

ResMain& ResMain::Instance() {
  // The live component wins over the detached object. A reference taken before Awake can name the
  // detached one, and what is set there does not move to the component, so ask again instead of
  // keeping the reference.
  if (ResMain* live = instance.Get()) return *live;
  std::shared_ptr<ResMain>& detached = BootDetached();
  if (detached == nullptr) detached = std::make_shared<ResMain>();
  return *detached;
}

void ResMain::Awake() {
  // The first component to wake owns `instance`. A later one marks itself and destroys its whole
  // scene object; Start and OnDestroy test the mark, because they may still be called on it.
  if (instance.Get() != nullptr && instance.Get() != this) {
    mDuplicate = true;
    GetSceneObject().GetRuntime().Destroy(&GetSceneObject());
    return;
  }
  instance = Platform::Engine::HandleOf(this);
  UsedResComp = GetSceneObject().AddComponent<GameUsedResComp>();
  // The component shares this object's loader, so both load through the same one.
  if (GameUsedResComp* used = UsedResComp.Get()) used->SetAssetLoader(assetLoader);
  BootServicesPort::Get().CreateEffectResPool(GetSceneObject(), kBootEffectPath);
}

void ResMain::Start() {
  if (mDuplicate) return;
  InitSetting();
  appPermission = std::make_unique<AppPermission>();
  StartAppPermission();
}

void ResMain::OnApplicationFocus(bool /*focused*/) {
  // Focus can change before Start has made the object or after ClearAppPermission has dropped it.
  if (appPermission != nullptr) appPermission->OnAppFocus();
}

void ResMain::OnDestroy() {
  // The keys below are shared by name: a duplicate that went on here would stop the live
  // component's load.
  if (mDuplicate) return;
  ClearChangeLanguageListeners();
  LoadConfigToLuaHandler = nullptr;
  loadConfigSuccessHandler = nullptr;
  // The first-load routines run on CoroutineMgr but step this component:
  // they end with it.
  BootReleaseKey(kBootResLoadingKey);
  BootReleaseKey(kBootUIResLoadingKey);
}

std::shared_ptr<ILoadingTask> ResMain::AsLoadingTask() {
  // The returned pointer shares ownership with the engine object but points at its ILoadingTask
  // base, so holding the task keeps the component alive. An object that no shared_ptr owns gives
  // null.
  const std::shared_ptr<Platform::Engine::EngineObject> owner = weak_from_this().lock();
  if (owner == nullptr) return nullptr;
  return std::shared_ptr<ILoadingTask>(owner, static_cast<ILoadingTask*>(this));
}

// --- start-up ---

void ResMain::InitSetting() {
  // Must come first: the resource mode, the language and the server address below are all read
  // from the loaded settings.
  GameSetting::Load();
  if (GameSetting::IsAssetBundleRes) {
    ResourceType = Resource::ResourceType::AssetsBundle;
    UseNetUpdate = true;
    // The leading :: names the global enum, a different type from Resource::ResourceType above.
    // Both settings must change together, here and in the other branch.
    ResourceManager::ResourceType = ::ResourceType::Stream;
    if (Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current()) runtime->SetTargetFrameRate(60);
  } else {
    ResourceType = Resource::ResourceType::Editor;
    UseNetUpdate = false;
    ResourceManager::ResourceType = ::ResourceType::Local;
  }
  // Told only after the branch, when the mode is settled.
  if (GameUsedResComp* used = UsedResComp.Get()) used->SetResourceType(ResourceType);
  InitLanguage(GameSetting::Language);
  if (IsBundleAssets()) LocalAndServer::SetResUrl(GameSetting::ResUrl);
}

void ResMain::StartAppPermission() {
  if (appPermission != nullptr) appPermission->Start();
}

void ResMain::ClearAppPermission() { appPermission.reset(); }

// --- the config-success notice ---

void ResMain::OnConfigLoadSuccess() {
  ++mConfigLoadSuccessCount;
  BootServicesPort::Get().UIManagerConfigLoadSuccess();
  // Called through a copy, so the hook may replace or clear the handler while it runs.
  if (const LoadConfigSuccessHandler hook = loadConfigSuccessHandler) hook();
  // Tools load the tables without a module manager; the module steps then
  // have no one to tell.
  if (GameModuleMgr* modules = GameModuleMgr::Instance()) {
    // The last table may be requested before the battle module is added;
    // the notice must still reach the listeners after it.
    try {
      // If this throws, the battle listener below is not registered, but the catch lets the loop
      // over the listeners run.
      modules->ConfigLoadSuccess();
      GameAllToOneselfManager::Instance()->RegistClientLocalBattleListener();
    } catch (const std::exception&) {
      EngineLog::CurrentException("ResMain.OnConfigLoadSuccess");
    }
  }
  // Iterates over a copy, so a listener may add or remove entries during the notice. One removed
  // midway is still called this time; one added waits for the next notice.
  const auto listeners = mConfigLoadSuccess;
  for (const auto& [token, listener] : listeners) {
    if (listener) listener();
  }
}

// --- the first load: release and start ---

void ResMain::ResCheckOver() {
  // Check and permission may come in either order, and the second one starts the load. With
  // canLoading still false this only leaves the flag for SetCanLoading(true) to find.
  resCheckOver = true;
  if (canLoading) StartFastResLoading();
}

void ResMain::SetCanLoading(bool value) {
  canLoading = value;
  if (value && resCheckOver) StartFastResLoading();
}

void ResMain::StartFastResLoading() {
  Fun::OutputLog(3, std::string("GameResUploading ResMain StartFastResLoading"));
  IsStartLoading = true;
  CoroutineMgr::CheckedInstance().StarCor(kBootResLoadingKey, FastResLoading());
}

void ResMain::StartUIResLoading(LoadingProgressCallback progress, std::function<void()> finish) {
  IsStartLoading = true;
  // The callbacks move into the routine's own parameters, so they live as long as it does and the
  // caller need not keep them.
  CoroutineMgr::CheckedInstance().StarCor(kBootUIResLoadingKey, UIResLoading(std::move(progress), std::move(finish)));
}

// --- the first load: shared steps ---

Routine ResMain::EnsurePoolAndBaseLoad() {
  // Both steps are skipped when already done, so either routine can await this whatever ran before
  // it. The pool goes on the live component's scene object, and without one it is not added.
  IBootServices& services = BootServicesPort::Get();
  if (!services.HasSkelanPool())
    if (ResMain* live = instance.Get()) services.AddSkelanPool(live->GetSceneObject());
  GameApp* app = GameApp::Instance();
  if (app != nullptr && !app->BaseLoadSuccess()) co_await app->LoadBaseAsync();
}

void ResMain::LoadDayNightMaterial() {
  BootServicesPort::Get().SetBaseUnitDayNightMat(LoadMaterial(std::string(kBootDayNightMat)));
}

void ResMain::StartDataCenterAndConfig() {
  GameApp* app = GameApp::Registered();
  // Without a registered application neither the data center nor the tables are started.
  if (app == nullptr) return;
  app->LoadDataCenter();
  const std::shared_ptr<IConfigPort> config = ConfigPort::Get();
  config->StartGameLoading([] {});
  config->StartLoadConfig();
}

void ResMain::AddGameModules() {
  GameModuleMgr* modules = GameModuleMgr::Instance();
  if (modules == nullptr) return;
  // All three forms of the load call this only after LuaStartGameLoadingConfigSuccess is true; the
  // modules are added in the order listed.
  for (GameModuleTypeEnum type : {GameModuleTypeEnum::Battle, GameModuleTypeEnum::Map, GameModuleTypeEnum::Func,
                                  GameModuleTypeEnum::RedDot})
    modules->AddGameModule(type);
}

namespace {

// The script entry, on the application's Lua environment.
void BootCallMain() {
  GameApp* app = GameApp::Registered();
  LuaEnvManager* lua = app != nullptr ? app->GetLuaEnvManager() : nullptr;
  // Logged, not thrown, so the calling form of the load carries on with its next step.
  if (lua == nullptr) {
    EngineLog::Error("ResMain: no Lua environment to run Main/Main");
    return;
  }
  lua->CallLua("Main/Main");
}

}  // namespace

void ResMain::ShowLoginForm(std::function<void(Handle<SceneObject>)> onShown) {
  UpdateUiPort::Get().ShowForm(std::string(kBootLoginForm), false, std::move(onShown), nullptr);
}

void ResMain::OnLoginShown(Handle<SceneObject> form, const std::function<void()>& finish) {
  // The flags are set before `finish` runs, so code called from it already sees the load as
  // finished. Both routines end here; the loading task has its own callback.
  FastLoadingSuccess = true;
  isFinished = true;
  sw.Stop();
  Fun::OutputLog(1, std::string("ResMain.Load total useMS = "), sw.ElapsedMilliseconds());
  BootLoginShown(*this, form, finish);
}

// --- "ResLoading" ---

Routine ResMain::FastResLoading() {
  // The form may be shown after this component has gone, so its callback holds a handle and tests
  // it instead of using `this`.
  const Handle<ResMain> self = Platform::Engine::HandleOf(this);
  try {
    sw.Start();
    co_await EnsurePoolAndBaseLoad();
    if (IsBundleAssets()) ResourceMainfest::LoadMainfestGetMap();
    LoadDayNightMaterial();
    BootCallMain();
    StartDataCenterAndConfig();
    // A named local, not a temporary in the await, for the GCC 12 reason given at ResMain::Copy.
    WaitUntil scriptConfig([this] { return LuaStartGameLoadingConfigSuccess; });
    co_await scriptConfig;
    AddGameModules();
    waitTime = 0;
    // Sums frame times, starting from 0, so at least one frame passes here. Frames without a
    // current runtime add nothing.
    while (waitTime < kBootLoginWait) {
      const Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
      waitTime += runtime != nullptr ? runtime->DeltaTime() : 0.0f;
      co_await NextFrame{};
    }
    ShowLoginForm([self](Handle<SceneObject> form) {
      if (ResMain* main = self.Get()) main->OnLoginShown(form, nullptr);
    });
  } catch (const std::exception&) {
    // A failed load lets its key go, so it can be started again.
    EngineLog::CurrentException("ResMain.FastResLoading");
  }
  // Reached after success and after a logged failure alike. The form has only been asked for by
  // now; its callback may come after the key is free.
  BootReleaseKey(kBootResLoadingKey);
}

// --- "StartUIResLoading" ---

Routine ResMain::UIResLoading(LoadingProgressCallback progress, std::function<void()> finish) {
  const Handle<ResMain> self = Platform::Engine::HandleOf(this);
  float prgs = 0;
  // Captures by reference: `progress` and `prgs` live in the coroutine frame and so keep their
  // place across every await below.
  const auto report = [&progress, &prgs] {
    if (progress) progress(CommonLang::SaturateCast<int32_t>(prgs));
  };
  try {
    report();
    co_await EnsurePoolAndBaseLoad();
    co_await ResourceMainfest::LoadMainfestGetMapASync([&prgs, &report](int32_t p) {
      prgs = static_cast<float>(p / 100 * 15);
      report();
    });
    LoadDayNightMaterial();
    BootCallMain();
    prgs = 35;
    report();
    co_await NextFrame{};
    StartDataCenterAndConfig();
    // One step a frame: from 35 the bar needs seven frames to reach 49, then holds at 50 until the
    // script sets the flag.
    while (!LuaStartGameLoadingConfigSuccess) {
      // Kept as the client steps it: 49 goes to 51 before settling at 50.
      prgs = prgs < 50 ? prgs + 2 : 50;
      report();
      co_await NextFrame{};
    }
    // The battle module is among those added next, so this form first waits for the battle
    // factory.
    WaitUntil factory([] { return BattlePort::Get()->SetFactorySuccess(); });
    co_await factory;
    AddGameModules();
    for (;;) {
      if (ConfigPort::Get()->LoadProgress() > 20) {
        // At 0.2 a frame, going from 50 to the cap of 95 takes about 225 frames. The first reading
        // of 20 or less ends the climb and jumps to 100.
        prgs = prgs < 95 ? prgs + 0.2f : 95;
        report();
        co_await NextFrame{};
        continue;
      }
      prgs = 100;
      report();
      // Gives the full bar a frame of its own before the form is requested.
      co_await NextFrame{};
      break;
    }
    ShowLoginForm([self, finish](Handle<SceneObject> form) {
      if (ResMain* main = self.Get()) main->OnLoginShown(form, finish);
    });
  } catch (const std::exception&) {
    EngineLog::CurrentException("ResMain.UIResLoading");
  }
  BootReleaseKey(kBootUIResLoadingKey);
}

// --- the loading task ---

const CommonLang::Str& ResMain::LoadDesc() const {
  // Looked up again on every call, so a change of language shows at once. The returned reference
  // is to this one cached string, which the next call overwrites.
  mLoadDesc = LocalLanguage(kBootLoadDescId);
  return mLoadDesc;
}

void ResMain::LoadUpdate() {
  // The step goes from 0 straight to 5; any other value does nothing.
  if (loadStep == 0) {
    LoadUpdateStep_0();
  } else if (loadStep == 5) {
    LoadUpdateStep_5();
  }
}

void ResMain::LoadUpdateStep_0() {
  // The first call starts the work and returns; later calls only poll, as this form has no routine
  // to wait in.
  if (!startStep_0) {
    startStep_0 = true;
    sw.Start();
    s1.Start();
    if (IsBundleAssets()) ResourceMainfest::LoadMainfestGetMap();
    BootCallMain();
    StartDataCenterAndConfig();
    loadProgress = 10;
    return;
  }
  if (!LuaStartGameLoadingConfigSuccess) return;
  AddGameModules();
  // Moving on in the same call that adds the modules keeps them from being added twice.
  loadStep = 5;
  s1.Stop();
  Fun::OutputLog(1, std::string("ResMain.Load  Step0 UseMS = "), s1.ElapsedMilliseconds());
}

void ResMain::LoadUpdateStep_5() {
  // LoadUpdate may keep calling until the form appears; the flag makes sure it is requested once.
  if (!showLoginUI) {
    showLoginUI = true;
    const Handle<ResMain> self = Platform::Engine::HandleOf(this);
    ShowLoginForm([self](Handle<SceneObject> form) {
      ResMain* main = self.Get();
      if (main == nullptr) return;
      main->isFinished = true;
      main->s1.Stop();
      Fun::OutputLog(1, std::string("ResMain.Load  Step3 UseMS = "), main->s1.ElapsedMilliseconds());
      main->sw.Stop();
      Fun::OutputLog(1, std::string("ResMain.Load total useMS = "), main->sw.ElapsedMilliseconds());
      BootLoginShown(*main, form, nullptr);
    });
  }
  // Reached as soon as the form is requested. Only isFinished, set in the callback, tells that it
  // has been shown.
  loadProgress = 100;
}

// --- materials ---

std::shared_ptr<Platform::Assets::MaterialAsset> ResMain::LoadMaterial(const std::string& path) {
  ResMain& main = Instance();
  if (main.assetLoader == nullptr) main.assetLoader = std::make_shared<AssetLoader>();
  std::shared_ptr<Platform::Assets::MaterialAsset> material =
      main.assetLoader->LoadSync<Platform::Assets::MaterialAsset>(path);
  // Only a loaded material is recorded, so that DestroyMaterial can later unload it by name.
  if (material != nullptr)
    if (GameUsedResComp* used = BootUsedRes(main)) used->AppendUseMaterial(material);
  return material;
}

void ResMain::DestroyMaterial(const std::shared_ptr<Platform::Assets::MaterialAsset>& material) {
  if (material == nullptr) return;
  // Goes through the component that recorded the material; with none present, nothing is unloaded.
  if (GameUsedResComp* used = BootUsedRes(Instance())) used->UnloadMaterial(material->GetName());
}

// --- the CDN bundle version ---

void ResMain::DownloadCDNABVersionFile() {
  const Handle<ResMain> self = Platform::Engine::HandleOf(this);
  // The error callback is empty because the download routine already logs and shows a failed
  // request. The last callback runs only once the whole file is written, so the check never reads
  // half a file.
  DownloadFile(std::string(kBootCDNKey), LocalAndServer::RES_CDNABVERSION_FILE_URL(),
               VersionUpdate::Current().TempCDNABVersionPath, nullptr, [](const std::string&) {},
               [self] {
                 if (ResMain* main = self.Get()) main->CheckCDNABVersion();
               });
}

bool ResMain::CheckCDNABVersion() {
  const std::string& path = VersionUpdate::Current().TempCDNABVersionPath;
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Decoded into a local first: if Decode throws, cdnABVersion keeps its earlier value and the
  // answer is false.
  GameCDNABVersion read;
  try {
    read.Decode(bytes);
  } catch (const std::exception& e) {
    EngineLog::Error("ResMain.CheckCDNABVersion " + path + ": " + e.what());
    return false;
  }
  // Stored before comparing, so the record stays readable whatever the answer. In the comparison
  // an ABBV of 300 counts as 44, that is 300 - 256.
  cdnABVersion = read;
  // The installed numbers fit the file's widths; anything wider compares
  // as its low bytes, as the record stores them.
  return cdnABVersion.IsNewVersion(static_cast<uint8_t>(ABBV), static_cast<uint8_t>(ABMV),
                                   static_cast<int16_t>(ABSV));
}

}  // namespace Resource
