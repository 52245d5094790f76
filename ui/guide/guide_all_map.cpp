/*
 * Hosts a tutorial's local home map, its script functions and a black mask on one scene object.
 * ShowGuideHomeMap stores a request, repeated LoadUpdate calls carry it through a step counter,
 * and the loaded map then becomes the current one, which lets two keyed coroutines tick it. Hooks
 * given to the home data port lead back to handlers that serve one call each, while worker calls
 * go straight to the map. Dispose ends the loops and takes the hooks back; DestroyGuideAllUI
 * removes the scene objects.
 */
#include "ui/guide/guide_all_map.h"

#include <exception>
#include <string>
#include <utility>

#include "frame/coroutine_mgr.h"
#include "frame/game_app.h"
#include "frame/lua_script.h"
#include "game_utils/time_helper.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/animation/ui_animation_tools.h"
#include "ui/manager/ui_manager.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Routine;

// A script function the tutorial may leave out; its errors are logged so
// native callers carry on.
void GuideAllMapCall(const Platform::Lua::LuaRef& fn, const char* name) {
  // An empty reference means the script has no such function, or no script was bound; both are
  // normal and are not logged.
  if (fn.IsEmpty()) return;
  try {
    fn.Call(name);
  } catch (const std::exception& e) {
    Platform::Engine::EngineLog::Error(std::string("PlayerGuideScript.") + name + ": " + e.what());
  }
}

// The handle is tested first, since the other two flags can be read only while the host exists.
// OnDestroy sets IsDestroy and Dispose clears run, so either one ends both loops at their next
// check.
bool GuideAllMapTicks(const Handle<GuideAllMap>& host) { return host && !host->IsDestroy && host->run; }

// The handle is taken by value so that the coroutine keeps its own copy across each wait; a
// reference could dangle after the first suspension.
Routine GuideAllMapLogicRoutine(Handle<GuideAllMap> host) {
  static const Platform::Engine::WaitSeconds wait(GuideAllMap::kLogicWait);
  while (GuideAllMapTicks(host)) {
    host->LogicTick();
    co_await wait;
  }
}

Routine GuideAllMapViewRoutine(Handle<GuideAllMap> host) {
  static const Platform::Engine::WaitSeconds wait(GuideAllMap::kViewWait);
  while (GuideAllMapTicks(host)) {
    // Must come before UpdateView, which is given the time step computed here.
    host->ViewTickTime();
    if (host->currentShowMapType == MapTypeEnum::PlayerHome && host->localHomeMap) {
      // The map may go while its view routine runs: hold it.
      const GuideAllMap::HomeMapPtr map = host->localHomeMap;
      co_await map->UpdateView(host->detlaAnimationTime);
    }
    co_await wait;
  }
}

// Disposes the host on the first resume, then lasts until the next frame, so whoever awaits it
// continues after the teardown.
Routine GuideAllMapOuterRoutine(Handle<GuideAllMap> host) {
  if (host) host->Dispose();
  co_await Platform::Engine::NextFrame{};
}

// Forwards the loading face to a host that may be gone.
class GuideAllMapLoadingFace final : public ILoadingTask {
 public:
  explicit GuideAllMapLoadingFace(Handle<GuideAllMap> host) : mHost(std::move(host)) {}
  // A host that is gone counts as finished at 100 percent, so a loading screen waiting on this
  // task can still close.
  bool IsFinished() const override { return !mHost || mHost->IsFinished(); }
  int32_t Progress() const override { return mHost ? mHost->Progress() : 100; }
  const CommonLang::Str& LoadDesc() const override { return mHost ? mHost->LoadDesc() : mEmpty; }
  void LoadUpdate() override {
    if (mHost) mHost->LoadUpdate();
  }
  const CommonLang::Str& BGPath() const override { return mHost ? mHost->BGPath() : mNone; }
  bool IsLocalRes() const override { return false; }

 private:
  Handle<GuideAllMap> mHost;
  // LoadDesc and BGPath return references, so their fallback values have to be members that live
  // as long as the task.
  CommonLang::Str mEmpty{std::string()};
  CommonLang::Str mNone;
};

}  // namespace

Handle<GuideAllMap> GuideAllMap::CreatePlayerGuideNode() {
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (runtime == nullptr) return {};
  Handle<Platform::Engine::SceneObject> obj = runtime->CreateObject("Guide");
  // Only a registered root: a tutorial must not bring up the application.
  if (GameApp* app = GameApp::Registered()) obj->GetTransform().SetParent(&app->GetTransform());
  Handle<GuideAllMap> host = obj->AddComponent<GuideAllMap>();
  LuaScript* script = nullptr;
  try {
    // A binding failure is logged and leaves script null. The host is still built, and its
    // script-backed UI calls then do nothing.
    script = LuaScript::BindingLuaScript(*obj, kScriptPath);
  } catch (const std::exception& e) {
    Platform::Engine::EngineLog::Error(std::string("GuideAllMap: ") + e.what());
  }
  if (script != nullptr) {
    host->funcShowAllUI = script->GetFunc("ShowAllUI");
    host->funcHideAllUI = script->GetFunc("HideAllUI");
    host->funcCloseAllUI = script->GetFunc("CloseAllUI");
  }
  host->MakeMask();
  Instance = host;
  return host;
}

void GuideAllMap::DestroyGuideAllUI() {
  GuideAllMap* host = Instance.Get();
  if (host == nullptr || host->IsDestroy) return;
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (runtime == nullptr) return;
  // The mask hangs under the UI layer, not under the host, so destroying the host's object would
  // leave it on screen. It needs its own Destroy.
  if (Platform::Engine::Image* mask = host->guideMaskImg.Get()) runtime->Destroy(&mask->GetSceneObject());
  host->guideMaskImg = nullptr;
  runtime->Destroy(&host->GetSceneObject());
}

void GuideAllMap::Awake() {
  run = true;
  IsActive = true;
}

void GuideAllMap::Start() {
  // The script is bound after this component is added, so this lookup depends on Start running
  // later than the binding in CreatePlayerGuideNode.
  if (LuaScript* script = GetLuaScript()) luaUpdateFunc = script->GetFunc("OnUpdate");
  CoroutineMgr* manager = CoroutineMgr::Instance();
  if (manager == nullptr) return;
  // The loops get a handle instead of this, because the manager runs them independently of the
  // host's lifetime.
  const Handle<GuideAllMap> self = Platform::Engine::HandleOf(this);
  manager->StarCor(kLogicKey, GuideAllMapLogicRoutine(self));
  manager->StarCor(kViewKey, GuideAllMapViewRoutine(self));
}

void GuideAllMap::Update() {
  // Does not look at currentShowMapType, so guide units are updated as soon as the map has its
  // object, even before the load is reported complete.
  if (IsDestroy || !run || !localHomeMap || !localHomeMap->HasMapObject()) return;
  localHomeMap->UpdateGuideHomeUnitObjs();
}

void GuideAllMap::OnDestroy() { IsDestroy = true; }

void GuideAllMap::LogicTick() {
  currentTime = TimeHelper::ServerTime();
  if (currentShowMapType == MapTypeEnum::PlayerHome && localHomeMap) {
    // The local copy keeps the map alive through all three phases, even if one of them leads to
    // HideMap or Dispose clearing the member.
    const HomeMapPtr map = localHomeMap;
    map->PreUpdate(currentTime);
    map->Update(currentTime);
    map->LateUpdate(currentTime);
  }
  // Runs on every logic tick, with or without a map on show, and after the map's phases, so the
  // script sees the state of this tick.
  GuideAllMapCall(luaUpdateFunc, "OnUpdate");
}

void GuideAllMap::ViewTickTime() {
  const int64_t now = TimeHelper::ServerTime();
  // The stamps are subtracted as 64-bit integers and only the small difference becomes a float,
  // which could not hold large millisecond values exactly. Stamps 10000 and 10050 give 0.05
  // seconds.
  detlaAnimationTime = static_cast<float>(now - lastUpdateAnimationMS) / 1000.0f;
  lastUpdateAnimationMS = currentUpdateAnimationMS = now;
}

void GuideAllMap::MakeMask() {
  UIManager* manager = UIManager::Instance();
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  Platform::Engine::Transform* layer = manager != nullptr ? manager->CGLayer().Get() : nullptr;
  // Without a layer guideMaskImg stays empty, and ShowGuideMask and HideGuideMask return at once.
  if (runtime == nullptr || layer == nullptr) {
    Platform::Engine::EngineLog::Error("GuideAllMap: no cut-scene layer for the mask");
    return;
  }
  Handle<Platform::Engine::SceneObject> obj = runtime->CreateUIObject("GuideMask", layer);
  if (auto* rect = dynamic_cast<Platform::Engine::RectTransform*>(&obj->GetTransform())) {
    // Anchors at opposite corners with a zero size delta make the mask fill its parent layer,
    // whatever its size.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
  }
  guideMaskImg = obj->AddComponent<Platform::Engine::Image>();
  // The mask starts opaque and enabled, so the layer is covered from creation until HideGuideMask
  // fades it out.
  guideMaskImg->SetColor({0, 0, 0, 1});
  guideMaskImg->SetEnabled(true);
}

void GuideAllMap::ShowGuideMask(int32_t time, Action callback) {
  Platform::Engine::Image* image = guideMaskImg.Get();
  if (image == nullptr) return;
  // HideGuideMask leaves the image disabled, so it has to be enabled before a fade can be seen. A
  // time of 500 fades for 0.5 seconds.
  image->SetEnabled(true);
  UIAnimationTools::OnDOImageFade(image, 1, static_cast<float>(time) / 1000.0f, std::move(callback), 0);
}

void GuideAllMap::HideGuideMask(int32_t closeTime) {
  Platform::Engine::Image* image = guideMaskImg.Get();
  if (image == nullptr || !image->IsEnabled()) return;
  UIAnimationTools::OnDOImageFade(image, 0, static_cast<float>(closeTime) / 1000.0f,
                                  [mask = guideMaskImg] {
                                    // Disabling waits for the end of the fade. The lambda holds a
                                    // handle because DestroyGuideAllUI may remove the mask while
                                    // the fade runs.
                                    if (Platform::Engine::Image* m = mask.Get()) m->SetEnabled(false);
                                  },
                                  0);
}

void GuideAllMap::ShowAllUI() { GuideAllMapCall(funcShowAllUI, "ShowAllUI"); }
void GuideAllMap::HideAllUI() { GuideAllMapCall(funcHideAllUI, "HideAllUI"); }

void GuideAllMap::ShowGuideHomeMap(int32_t cameraPos, std::vector<int32_t> unlockAreas,
                                   std::function<void(HomeMapPtr)> action, float cameraScale) {
  // Only records the request; nothing loads until LoadUpdate is called.
  homeMapParam = HomeMapParam{cameraPos, std::move(unlockAreas), std::move(action), cameraScale};
  loadMapType = MapTypeEnum::PlayerHome;
}

void GuideAllMap::ShowGuideStageMap(std::shared_ptr<gamepb::VentureUser> ventureUser, Action action,
                                    float cameraScale) {
  stageMapParam = StageMapParam{std::move(ventureUser), std::move(action), cameraScale};
  loadMapType = MapTypeEnum::PlayerStage;
}

void GuideAllMap::HideMap(MapTypeEnum type) {
  if (type != MapTypeEnum::PlayerHome || !localHomeMap) return;
  // The member is emptied before the map resets, so code reached from the reset, and later ticks,
  // find no map here. The local pointer keeps it alive until the reset returns.
  const HomeMapPtr map = std::move(localHomeMap);
  localHomeMap = nullptr;
  map->HideToBackgroundAndReset();
}

void GuideAllMap::HideCurrentGuideMap() {
  const auto port = GuideMapPort::Get();
  port->ClearMapBasicLayer();
  port->SetStartGuide(false);
  // With no current type, LogicTick and the view loop skip the map, though localHomeMap itself is
  // kept; HideMap is what releases it.
  currentShowMapType.reset();
}

void GuideAllMap::LoadUpdate() {
  const bool home = loadMapType == MapTypeEnum::PlayerHome && homeMapParam.has_value();
  // Step 0 starts the load and waits for the map's callback, 1 resets the wait, 2 lets some calls
  // pass, and 3 finishes once.
  switch (loadStep) {
    case 0:
      if (!startLoadMap) {
        startLoadMap = true;
        if (!home) {  // nothing this host loads: done at once
          progress = 100;
          loadStep = 3;
          isFinished = true;
          return;
        }
        progress = 45;
        LoadHomeMap();
      } else if (progress <= 79) {
        ++progress;
      }
      return;
    case 1:
      waitCount = 0;
      progress = 100;
      loadStep = 2;
      return;
    case 2:
      progress = 100;
      // Ten calls raise waitCount from 0 to 10, the eleventh moves to step 3, and the one after
      // that finishes the load.
      if (waitCount < 10)
        ++waitCount;
      else
        loadStep = 3;
      return;
    default:
      if (isFinished) return;
      // Set before the completion callback, so a LoadUpdate made from inside it returns at once
      // and cannot complete the load twice.
      isFinished = true;
      if (home) CompleteHomeMapLoad();
      return;
  }
}

void GuideAllMap::LoadHomeMap() {
  localHomeMap = GuideMapPort::Get()->NewLocalHomeMap();
  RegistLocalHomeMapDelegate();
  GuideHomeDataPort::Get()->SetHomelandLv(1);
  if (!localHomeMap) {
    Platform::Engine::EngineLog::Error("GuideAllMap: no local home map");
    return;
  }
  const HomeMapPtr map = localHomeMap;
  map->LocalShow(homeMapParam->cameraPos, [self = Platform::Engine::HandleOf(this)] {
    // The step test makes a repeated or late answer harmless: it can only move 0 to 1, never send
    // a later step back. The handle covers a host destroyed before the map answers.
    if (GuideAllMap* host = self.Get(); host != nullptr && host->loadStep == 0) host->loadStep = 1;
  });
}

void GuideAllMap::CompleteHomeMapLoad() {
  // From here on the logic and view loops tick the map; the type is set first so the action
  // already sees the home map as current.
  currentShowMapType = MapTypeEnum::PlayerHome;
  if (homeMapParam->action) homeMapParam->action(localHomeMap);
  GuideMapPort::Get()->SetStartGuide(true);
}

std::shared_ptr<ILoadingTask> GuideAllMap::AsLoadingTask() {
  // The task is a separate shared object that holds only a handle, so keeping it does not keep the
  // host alive.
  return std::make_shared<GuideAllMapLoadingFace>(Platform::Engine::HandleOf(this));
}

LuaScript* GuideAllMap::GetLuaScript() const { return GetSceneObject().GetComponent<LuaScript>().Get(); }

void GuideAllMap::RegistLocalHomeMapDelegate() {
  const auto port = GuideHomeDataPort::Get();
  if (!port->HasHomeData()) return;
  const Handle<GuideAllMap> self = Platform::Engine::HandleOf(this);
  GuideHomeLocalHooks hooks;
  // Each hook returns the same fallback for a vanished host as its method does for a missing
  // handler: null, -1 or an empty list.
  hooks.OnLocalSetProduct = [self](int32_t cid) {
    return self ? self->OnHomeMapLocalSetProduct(cid) : nullptr;
  };
  hooks.OnLocalGetProductTime = [self] { return self ? self->OnHomeMapLocalGetProductTime() : -1; };
  hooks.OnLocalCollectReward = [self](int64_t uid) {
    return self ? self->OnHomeMapLocalCollectReward(uid) : nullptr;
  };
  hooks.OnLocalWorkerDispatch = [self](int64_t worker, int64_t building, int32_t plant, int32_t console) {
    return self ? self->OnHomeMapLocalWorkerDispatch(worker, building, plant, console) : nullptr;
  };
  hooks.OnLocalBuildingSpeedUp = [self](int64_t building, int32_t item, int32_t num, bool all) {
    return self ? self->OnHomeMapLocalBuildingSpeedUp(building, item, num, all) : RewardInfoList{};
  };
  port->SetLocalHooks(std::move(hooks));
}

void GuideAllMap::UnRegistLocalHomeMapDelegate() {
  const auto port = GuideHomeDataPort::Get();
  if (port->HasHomeData()) port->SetLocalHooks({});
}

GuideAllMap::HomeBuildingPtr GuideAllMap::OnHomeMapLocalSetProduct(int32_t homePlantationCid) {
  // The handler is taken out before it is called, so it serves one request only, and it may
  // install its successor during the call without that being wiped afterwards. The four methods
  // below work the same way.
  const LocalSetProductHandler handler = std::exchange(localSetProductHandler, nullptr);
  return handler ? handler(homePlantationCid) : nullptr;
}

int32_t GuideAllMap::OnHomeMapLocalGetProductTime() {
  const LocalGetProductTimeHandler handler = std::exchange(localGetProductTimeHandler, nullptr);
  return handler ? handler() : -1;
}

GuideAllMap::RewardRepPtr GuideAllMap::OnHomeMapLocalCollectReward(int64_t buildingUid) {
  const LocalCollectRewardHandler handler = std::exchange(localCollectRewardHandler, nullptr);
  return handler ? handler(buildingUid) : nullptr;
}

GuideAllMap::RewardInfoPtr GuideAllMap::OnHomeMapLocalWorkerDispatch(int64_t workerUid, int64_t buildingUid,
                                                                     int32_t plantCfgId, int32_t consoleIndex) {
  const LocalWorkerDispatchHandler handler = std::exchange(localWorkerDispatch, nullptr);
  return handler ? handler(workerUid, buildingUid, plantCfgId, consoleIndex) : nullptr;
}

GuideAllMap::RewardInfoList GuideAllMap::OnHomeMapLocalBuildingSpeedUp(int64_t buildingUid, int32_t itemCfgId,
                                                                       int32_t itemNum, bool isAll) {
  const LocalBuildingSpeedUpHandler handler = std::exchange(localBuildingSpeedUp, nullptr);
  return handler ? handler(buildingUid, itemCfgId, itemNum, isAll) : RewardInfoList{};
}

void GuideAllMap::HomeMapLocalAppendBuilding(HomeBuildingPtr homeBuildingInfo, Action finishCallback, bool exist) {
  // Building changes go to the data port and need no local map, unlike the worker calls below,
  // which do nothing without one.
  GuideHomeDataPort::Get()->LocalAppendBuilding(std::move(homeBuildingInfo), std::move(finishCallback), exist);
}

void GuideAllMap::HomeMapLocalRemoveBuilding(int64_t buildingId) {
  GuideHomeDataPort::Get()->LocalRemoveBuilding(buildingId);
}

void GuideAllMap::HomeMapLocalAppendViewWorkerUnit(int64_t workerUnitId, int32_t unitCid, int32_t mapLocation,
                                                   Action callback) {
  if (localHomeMap) localHomeMap->AppendHomeGuideUnitObj(workerUnitId, unitCid, mapLocation, std::move(callback));
}

IGuideHomeMap::GameObject GuideAllMap::GetGuideHomeUnitObj(int64_t workerUnitId) {
  // An empty object is the answer when no map is loaded, so callers must test the result.
  return localHomeMap ? localHomeMap->GetGuideHomeUnitObj(workerUnitId) : IGuideHomeMap::GameObject{};
}

void GuideAllMap::HomeMapLocalRemoveViewWorkerUnit(int64_t workerUnitId) {
  if (localHomeMap) localHomeMap->RemoveHomeGuideUnitObj(workerUnitId);
}

void GuideAllMap::HomeMapLocalWorkerUnitMoveTo(int64_t workerUnitId, int32_t toMapLocation, int32_t moveSpeed,
                                               Action completeCallback) {
  if (localHomeMap)
    localHomeMap->GuideHomeUnitObjMoveTo(workerUnitId, toMapLocation, moveSpeed, std::move(completeCallback));
}

void GuideAllMap::LocalWorkerSetMapLocation(int64_t workerUnitId, int32_t mapLocation) {
  if (localHomeMap) localHomeMap->SetGuideHomeUnitObjMapLocation(workerUnitId, mapLocation);
}

void GuideAllMap::LocalWorkerPlayAct(int64_t workerUid, const std::string& actName, bool isLoop, Action finishFunc) {
  if (localHomeMap) localHomeMap->GuideHomeUnitObjPlayAct(workerUid, actName, isLoop, std::move(finishFunc));
}

void GuideAllMap::Dispose() {
  // Cleared first so that both loops stop at their next check even when there is no coroutine
  // manager to stop them by key.
  run = false;
  IsActive = false;
  localHomeMap = nullptr;
  GuideAllMapCall(funcCloseAllUI, "CloseAllUI");
  // Has to precede DropHomeData, because the hooks are taken back only while the port reports home
  // data.
  UnRegistLocalHomeMapDelegate();
  GuideHomeDataPort::Get()->DropHomeData();
  if (CoroutineMgr* manager = CoroutineMgr::Instance()) {
    manager->StopKeyCor(kLogicKey);
    manager->StopKeyCor(kViewKey);
  }
}

Routine GuideAllMap::OuterMap() { return GuideAllMapOuterRoutine(Platform::Engine::HandleOf(this)); }
