/*
 * Builds the map frame and runs it from load to destruction. Initlized loads the template; its
 * completion, OnFrameObject, fills the class-wide handles and adds the component to MapRoot, where
 * Awake publishes the instance and makes the thread holder. OnMapMainInit must follow before
 * Update steps touch input, drop items and the script hook. Camera, touch core and module handler
 * are switched together through MapCameraEnabled, which battles, game events and DisposeAllMap
 * share. Parts supplied by MapMainSlots are tested before use, so the frame also runs without
 * them.
 */
#include "map/frame/map_main.h"

#include <cmath>
#include <limits>
#include <utility>

#include "base/math/c_math.h"
#include "base/math/random.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "config/constant_readers.h"
#include "frame/game_app.h"
#include "frame/game_event_manager.h"
#include "frame/game_module_mgr.h"
#include "frame/lua_script.h"
#include "game_utils/fun.h"
#include "game_utils/ports/ui_manager_port.h"
#include "map/frame/all_map_skelan_comp.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_frame_guard_internal.h"
#include "map/frame/map_frame_threads.h"
#include "map_data/big_search_block.h"
#include "map_data/map_basic_data.h"
#include "map_data/view_area.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/placement_math.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/engine/wall_clock.h"
#include "resources/asset_loader.h"
#include "ui/animation/ui_animation_tools.h"

using Platform::Engine::Camera;
using Platform::Engine::HandleOf;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

// Built from a literal, so writing to WaitUpdateTime later does not change this wait.
const Platform::Engine::WaitSeconds MapMain::WaitUpdate(1.0f / 18.0f);
const Platform::Engine::WaitSeconds MapMain::UpdateWait(1.0f / 60.0f);

namespace {

// With no application registered the answer is false, so the frame steps as if running.
bool MapMainAppPaused() {
  const GameApp* app = GameApp::Registered();
  return app != nullptr && app->ApplicationPause();
}

// The live map camera, or null while there is none or it is switched off.
Camera* MapMainLiveCamera() {
  Camera* camera = MapMain::MapCamera.Get();
  return camera != nullptr && camera->IsEnabled() ? camera : nullptr;
}

// The mask keeps the low 31 bits of the millisecond clock, so the cast fits and the seed is never
// negative. The value wraps about every 24.8 days.
int32_t MapMainClockSeed() {
  return static_cast<int32_t>(Platform::Engine::WallClock::RealUtcNowMs() & 0x7fffffff);
}

}  // namespace

// The constructor and destructor are defined here because the unique_ptr members point to types
// that the header only forward-declares; they must be complete where the members are destroyed.
MapMain::MapMain() = default;
MapMain::~MapMain() = default;

void MapMain::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapMain, Platform::Engine::Behaviour>("MapMain", "Game.GameMap.MapMain");
}

// Only the class-wide values are touched: no scene object is destroyed and no thread is stopped,
// so a live frame must be torn down separately.
void MapMain::TEST_Reset() {
  instance = nullptr;
  ViewSize = {};
  ScaleLayer = {};
  Root = {};
  CacheRoot = {};
  UIRoot = {};
  MapCamera = {};
  DeviseSize = {1080, 1920};
  DeviseWHScale = 0.5625f;
  ViewScale = 1;
  TextUIScale = {0, 0, 0};
  ScreenSizeW = ScreenSizeH = ScreenSizeHW = ScreenSizeHH = 0;
  NoVisibleLayer = 10;
  MapModule = nullptr;
  cameraMoveTweener = nullptr;
  cameraOrthoSizeTweener = nullptr;
  velocity = {0, 0, 0};
}

// ---- class-wide operations ----

void MapMain::StaticAwake() {
  ViewArea::OneBlockCols = 25;
  ViewArea::OneBlockRows = 25;
  MapBasicData::InitRouteGrids();
  BigSearchBlock::SetBlockArea();
  const auto width = static_cast<float>(Platform::Engine::Screen::Width());
  const auto height = static_cast<float>(Platform::Engine::Screen::Height());
  ScreenSizeW = width;
  ScreenSizeHW = width * 0.5f;
  ScreenSizeH = height;
  ScreenSizeHH = height * 0.5f;
  // The 0.5625 factor (1080 / 1920) applies to the second branch only. A 1080 × 1920 screen gives
  // ViewScale 1 and TextUIScale 2; a 1920 × 1080 screen gives 1080 / 1080 × 0.5625 = 0.5625 and
  // 1.125. A square screen takes the second branch.
  ViewScale = width < height ? width / 1080.0f : height / 1080.0f * DeviseWHScale;
  TextUIScale = {2 * ViewScale, 2 * ViewScale, 2 * ViewScale};
}

void MapMain::Initlized(GameModuleMap* mapModule, std::function<void()> callback) {
  // The instance is set in Awake, after the load, so a second call made while the first load is
  // running gets past this test; OnFrameObject checks again.
  if (instance != nullptr) return;
  MapModule = mapModule;
  auto loader = std::make_shared<AssetLoader>();
  // The completion holds the loader, which it destroys once it has run.
  loader->LoadGameObjectASync(
      kFrameTemplatePath, [mapModule, callback = std::move(callback), loader](ObjectHandle frame) {
        OnFrameObject(mapModule, callback, loader, std::move(frame));
      });
}

void MapMain::OnFrameObject(GameModuleMap* /*mapModule*/, const std::function<void()>& callback,
                            const std::shared_ptr<AssetLoader>& loader, ObjectHandle frame) {
  SceneObject* object = frame.Get();
  // An empty handle or an existing frame ends the set-up here, and the callback is not called.
  if (object == nullptr || instance != nullptr) return;
  object->SetName("GameMap");
  const Transform& top = object->GetTransform();
  const Platform::Engine::Handle<Transform> root = top.Find("MapRoot");
  const Platform::Engine::Handle<Transform> cameraNode = top.Find("MapCamera");
  const Platform::Engine::Handle<Transform> cacheNode = top.Find("CacheRoot");
  Camera* camera = cameraNode ? cameraNode->GetSceneObject().GetComponent<Camera>().Get() : nullptr;
  // All three nodes are checked before any class-wide handle is written, so an incomplete template
  // leaves Root, MapCamera and CacheRoot as they were.
  if (!root || camera == nullptr || !cacheNode) {
    Fun::LogErr(std::string(kFrameTemplatePath) +
                " lacks MapRoot, MapCamera (with a camera) or CacheRoot");
    return;
  }
  Root = HandleOf(&root->GetSceneObject());
  MapCamera = HandleOf(camera);
  // The code-built template carries no camera settings: the map camera
  // is orthographic (its zoom is the orthographic size).
  camera->SetOrthographic(true);
  camera->SetRect(UIManagerPort::cameraViewRect);
  CacheRoot = HandleOf(&cacheNode->GetSceneObject());
  CacheRoot->SetActive(false);
  UIRoot = object->GetRuntime().CreateObject("UIRoot", &Root->GetTransform());
  MapMain* frameMain = Root->AddComponent<MapMain>().Get();
  if (frameMain == nullptr) return;
  // The script is bound to the top object, while this component sits on MapRoot. Start reads this
  // handle to fetch OnStartLoad.
  frameMain->luaMapMainObj = HandleOf(LuaScript::BindingLuaScript(*object, kFrameScriptPath));
  frameMain->StartLoad();
  // Runs last of the set-up, so the callback can already use Instance(), the roots and the map
  // camera.
  if (callback) callback();
  loader->Destroy();
}

// ViewSize is set even when the constant table is missing. ScaleLayer then keeps its old values;
// while these are still zero, ViewScaleLayer finds no match and returns 0.
void MapMain::InitViewSize() {
  ViewSize = {64, 96, 96, 128};
  const ConstantConfig* constant = ConfigMain::constant.get();
  if (constant == nullptr) {
    Platform::Engine::EngineLog::Error("MapMain.InitViewSize: the constant table is not loaded");
    return;
  }
  for (int32_t i = 0; i < 4; ++i) {
    const auto [low, high] = ConstantReaders::ViewLayerZoomRange(*constant, i, 1.0f);
    ScaleLayer[i] = {low, high};
  }
}

// The lower bound is excluded and the upper included, so touching ranges do not overlap. With
// ranges {2, 4} and {4, 6} and zoomFactor 2, a scale of 8 gives layer 0 (4 < 8 ≤ 8) and 8.5 gives
// layer 1 (8 < 8.5 ≤ 12). A result of 0 can mean either the first layer or no match.
int32_t MapMain::ViewScaleLayer(float scaleValue, float zoomFactor) {
  for (int32_t i = 0; i < 4; ++i)
    if (ScaleLayer[i][0] * zoomFactor < scaleValue && scaleValue <= ScaleLayer[i][1] * zoomFactor)
      return i;
  return 0;
}

// OnFrameObject applies this rect once, when the frame is made; call this after
// UIManagerPort::cameraViewRect changes to bring the camera in line.
void MapMain::SetMapCameraRect() {
  if (Camera* camera = MapCamera.Get()) camera->SetRect(UIManagerPort::cameraViewRect);
}

MapMain::TweenHandle MapMain::DoCameraMove(const Vector3& pos, float time, Ease ease) {
  Camera* camera = MapMainLiveCamera();
  if (camera == nullptr) return nullptr;
  // The running move must stop first, or two tweens would write the camera position in the same
  // frames.
  UIAnimationTools::StopAni(cameraMoveTweener);
  cameraMoveTweener = nullptr;
  // The tween functions hold a handle, not a pointer, so a tween that outlives the camera node
  // reads a zero position and writes nothing.
  const Platform::Engine::Handle<Transform> node = HandleOf(&camera->GetTransform());
  TweenHandle tween =
      Platform::Engine::Tweens::To([node] { return node ? node->GetPosition() : Vector3{}; },
                                   [node](Vector3 value) {
                                     if (Transform* t = node.Get()) t->SetPosition(value);
                                   },
                                   pos, time);
  tween->SetEase(ease).SetTarget(HandleOf(camera));
  cameraMoveTweener = tween;
  return tween;
}

// Works like DoCameraMove but on the camera's orthographic size. The two tweens are kept in
// separate handles, so a move and a zoom can run side by side.
MapMain::TweenHandle MapMain::DoCameraOrthoSize(float value, float time, Ease ease) {
  Camera* camera = MapMainLiveCamera();
  if (camera == nullptr) return nullptr;
  UIAnimationTools::StopAni(cameraOrthoSizeTweener);
  cameraOrthoSizeTweener = nullptr;
  const Platform::Engine::Handle<Camera> target = HandleOf(camera);
  TweenHandle tween = Platform::Engine::Tweens::To(
      [target] { return target ? target->GetOrthographicSize() : 0.0f; },
      [target](float size) {
        if (Camera* c = target.Get()) c->SetOrthographicSize(size);
      },
      value, time);
  tween->SetEase(ease).SetTarget(target);
  cameraOrthoSizeTweener = tween;
  return tween;
}

// Meant to be called frame after frame: velocity is class-wide and carries the speed from one call
// to the next. The infinite limit means the speed is not capped. A tween from DoCameraMove is not
// stopped here, so running both at once makes them compete for the position.
void MapMain::CameraSmoothMove(const Vector3& pos, float time) {
  Camera* camera = MapMainLiveCamera();
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (camera == nullptr || runtime == nullptr) return;
  Transform& node = camera->GetTransform();
  node.SetPosition(Platform::Engine::SmoothDamp(node.GetPosition(), pos, velocity, time,
                                                std::numeric_limits<float>::infinity(),
                                                runtime->DeltaTime()));
}

MapMain::Vector3 MapMain::GetUILocalPosByScreen(const Transform& trans) {
  return GetUILocalPosByScreen(trans.GetPosition());
}

// Uses the map camera even while it is switched off, unlike the tweens. On a 1080 × 1920 screen, a
// point at pixel (810, 960) gives (270, 0). The half sizes come from StaticAwake, which must have
// run; z is passed on as the camera returns it.
MapMain::Vector3 MapMain::GetUILocalPosByScreen(const Vector3& worldPos) {
  const Camera* camera = MapCamera.Get();
  if (camera == nullptr) return {};
  const Vector3 screen = camera->WorldToScreenPoint(worldPos);
  return {screen.x - ScreenSizeHW, screen.y - ScreenSizeHH, screen.z};
}

// The map point is placed on the world plane z = 0; the z of the result is still the one the
// camera computes.
MapMain::Vector3 MapMain::GetUILocalPosByMapWorldPos(float mapX, float mapY) {
  return GetUILocalPosByScreen(Vector3{mapX, mapY, 0});
}

int32_t MapMain::Layer() {
  const SceneObject* root = Root.Get();
  return root != nullptr ? root->GetLayer() : 0;
}

// ---- life cycle ----

void MapMain::Awake() {
  instance = this;
  IsDestroy = false;
  assetLoader = std::make_unique<AssetLoader>();
  random = std::make_unique<CommonLang::Random>(MapMainClockSeed());
  mThreads = std::make_unique<MapFrameThreads>();
}

void MapMain::Start() {
  // The handlers capture a handle, not this, so an event that arrives after the component is gone
  // does nothing. They are registered under kEventTag, by which OnDestroy removes them.
  const Platform::Engine::Handle<MapMain> self = HandleOf(this);
  const GameEventManager::EventHandler handler = [self](const std::string& key,
                                                        const GameEventManager::EventArgs&) {
    if (MapMain* frame = self.Get()) frame->OnGameEvent(key);
  };
  GameEventManager::RegistEvent("HideCurrentMap", kEventTag, handler);
  GameEventManager::RegistEvent("ShowCurrentMap", kEventTag, handler);
  if (LuaScript* script = luaMapMainObj.Get()) luaOnStartLoad = script->GetFunc("OnStartLoad");
}

void MapMain::Update() {
  // Bounded every frame, whatever else runs.
  mThreads->Skelan().ApplyQueues();
  // The Skelan queues above are applied even while paused or before OnMapMainInit; everything
  // below waits for both conditions.
  if (MapMainAppPaused() || !mInitDone) return;
  // MapCameraEnabled switches the touch core together with the camera, so touch stepping stops
  // while the map is hidden.
  if (mTouchFingerCore != nullptr && mTouchFingerCore->IsEnable()) mTouchFingerCore->FrameStep();
  StepDropItems();
  // A copy: the hook may replace itself.
  if (const MapMainUpdateHandler hook = LuaMapMainUpdate) MapFrameInternal::Guarded("MapMain.LuaMapMainUpdate", hook);
}

// Not tied to mInitDone, so this hook can run before OnMapMainInit; it must not count on the touch
// core or effect pool being there.
void MapMain::LateUpdate() {
  if (MapMainAppPaused()) return;
  if (const MapMainLateUpdateHandler hook = LuaMapMainLateUpdate)
    MapFrameInternal::Guarded("MapMain.LuaMapMainLateUpdate", hook);
}

// The loops are stopped here explicitly, before the members are freed. The battle actions added by
// OnMapMainInit are not removed, but they hold a handle and do nothing once the component is gone.
void MapMain::OnDestroy() {
  if (assetLoader != nullptr) assetLoader->Destroy();
  assetLoader = nullptr;
  IsDestroy = true;
  GameEventManager::UnRegistByTag(kEventTag);
  if (mThreads != nullptr) mThreads->Stop();
  // Clears the pointer only if it still names this object, so that the end of an old frame cannot
  // hide a newer one.
  if (instance == this) instance = nullptr;
}

void MapMain::StepDropItems() {
  {
    // The lock covers only the hand-over, not the UpdateSelf calls below. std::mutex is not
    // recursive, so an item that appends another from UpdateSelf would otherwise lock it twice; as
    // it is, the new item waits in the queue for the next step.
    const std::lock_guard<std::mutex> lock(mAppendLock);
    while (!appendDropItemObjs.empty()) {
      std::shared_ptr<IMapDropItemObj> item = std::move(appendDropItemObjs.front());
      appendDropItemObjs.pop_front();
      // Null and already destroyed items are left out here, which lets the loop below call
      // UpdateSelf without a null test.
      if (item != nullptr && !item->IsDestroyed()) allDropItemsObj.push_back(std::move(item));
    }
  }
  if (allDropItemsObj.empty()) return;
  // Finished items leave the list in one pass; an item that fails is
  // logged and leaves too, so it cannot fail every frame.
  size_t keep = 0;
  for (size_t i = 0; i < allDropItemsObj.size(); ++i) {
    // Starts as true so that an item that throws before the assignment counts as finished and is
    // removed.
    bool finished = true;
    MapFrameInternal::Guarded("MapMain drop item",
                              [&] { finished = allDropItemsObj[i]->UpdateSelf(); });
    if (!finished) {
      // Closes the gaps while keeping the order. With A, B, C and B finished, A stays in slot 0, C
      // moves to slot 1, keep ends at 2 and the resize cuts off the rest.
      if (keep != i) allDropItemsObj[keep] = std::move(allDropItemsObj[i]);
      ++keep;
    }
  }
  allDropItemsObj.resize(keep);
}

// ---- instance operations ----

void MapMain::OnMapMainInit() {
  if (SceneObject* root = Root.Get())
    if (MapMainSlots::MakeTouchFingerCore)
      mTouchFingerCore = MapMainSlots::MakeTouchFingerCore(*root);
  if (SceneObject* cache = CacheRoot.Get())
    if (MapMainSlots::MakeAtlasEffectPool)
      mAtlasEffectPool = MapMainSlots::MakeAtlasEffectPool(*cache);
  mInitDone = true;
  if (GameModuleMgr* mgr = GameModuleMgr::Instance()) {
    const Platform::Engine::Handle<MapMain> self = HandleOf(this);
    mgr->AddOnBattleShowAction([self](bool isShowUI) {
      if (MapMain* frame = self.Get()) frame->OnBattleShow(isShowUI);
    });
    mgr->AddOnBattleExitAction([self] {
      if (MapMain* frame = self.Get()) frame->OnBattleExit();
    });
  }
  MapCameraEnabled(false);
}

bool MapMain::MapCameraEnabled() const {
  const Camera* camera = MapCamera.Get();
  return camera != nullptr && camera->IsEnabled();
}

// The one place that keeps camera, touch core and the module's handler in step. Switching the
// camera directly would leave touch input in its old state. Each of the three may be absent.
void MapMain::MapCameraEnabled(bool enabled) {
  if (Camera* camera = MapCamera.Get()) camera->SetEnabled(enabled);
  if (mTouchFingerCore != nullptr) mTouchFingerCore->SetEnable(enabled);
  if (GameModuleMap::MapCameraEnabledHandler)
    MapFrameInternal::Guarded("GameModuleMap.MapCameraEnabledHandler",
                              [enabled] { GameModuleMap::MapCameraEnabledHandler(enabled); });
}

// A battle without its own UI leaves the map camera as it is.
void MapMain::OnBattleShow(bool isShowUI) {
  if (isShowUI) MapCameraEnabled(false);
}

// Switches the map on whatever isShowUI was when the battle began.
void MapMain::OnBattleExit() {
  MapCameraEnabled(true);
}

void MapMain::OnOuterGameSuccess() {
  Fun::OutputLog(3, "MapMain.OnOuterGameSuccess");
}

void MapMain::OnGameEvent(const std::string& key) {
  if (key == "HideCurrentMap") {
    MapCameraEnabled(false);
  } else if (key == "ShowCurrentMap") {
    MapCameraEnabled(true);
  }
}

void MapMain::StartLoad() {
  // Empty until Start has found the script function, and also when there is no script; the call
  // then does nothing.
  if (luaOnStartLoad.IsEmpty()) return;
  luaOnStartLoad.Call("OnStartLoad");
}

LuaScript* MapMain::LuaMapMainObj() const {
  return luaMapMainObj.Get();
}

// The item is not inspected here: StepDropItems filters out null and destroyed ones. While the
// application is paused or OnMapMainInit has not run, items stay in the queue.
void MapMain::AppendDropItemObj(std::shared_ptr<IMapDropItemObj> item) {
  const std::lock_guard<std::mutex> lock(mAppendLock);
  appendDropItemObjs.push_back(std::move(item));
}

size_t MapMain::PendingDropItemCount() const {
  const std::lock_guard<std::mutex> lock(mAppendLock);
  return appendDropItemObjs.size();
}

void MapMain::ShowMapDropReward(TransformHandle uiTrans, MapViewObjectHandle mapObject,
                                MapTypeEnum mapType, int32_t itemId, int32_t num, float posX,
                                float posY, float targetPosX, float targetPosY,
                                const std::string& targetTransKey, int32_t cameraLayer,
                                bool isLocal) {
  // A drop for a map that is not on show is ignored unless isLocal is set. After
  // HideCurrentShowMap or DisposeAllMap the current type is None, so non-local drops for real maps
  // are ignored.
  if (!isLocal && mapType != CurrentShowMap) return;
  LocalShowMapDropReward(std::move(uiTrans), std::move(mapObject), mapType, itemId, num, posX, posY,
                         targetPosX, targetPosY, targetTransKey, cameraLayer);
}

void MapMain::LocalShowMapDropReward(TransformHandle uiTrans, MapViewObjectHandle mapObject,
                                     MapTypeEnum mapType, int32_t itemId, int32_t num, float posX,
                                     float posY, float targetPosX, float targetPosY,
                                     const std::string& targetTransKey, int32_t cameraLayer) {
  // A copy, so that a script replacing the hook during the call does not destroy the function
  // being run.
  const MapMainDropRewardItemHandler hook = LuaMapMainDropReward;
  if (!hook) return;
  MapFrameInternal::Guarded("MapMain.LuaMapMainDropReward", [&] {
    hook(std::move(uiTrans), std::move(mapObject), mapType, itemId, num, posX, posY,
         targetPosX, targetPosY, targetTransKey, cameraLayer);
  });
}

// With the default range of 800 to 1200 the draw is 800 to 1199, which gives 0.8 to 1.199.
float MapMain::GetRandomDropDistance() {
  return static_cast<float>(random->Next(minDistance, maxDistance)) / 1000.0f;
}

CommonLang::Ref<CommonLang::Array<float>> MapMain::GetRewardItemDirection(int32_t rewardCount) {
  if (rewardCount == 0) return nullptr;
  // Draws 0 to 62829 and divides by 10000, giving at most 6.2829, just under a full turn in
  // radians (about 6.2832). Larger counts do not draw from random, so SetRandomSeed has no effect
  // on them.
  if (rewardCount == 1) {
    auto one = CommonLang::New<CommonLang::Array<float>>(1);
    (*one)[0] = static_cast<float>(random->Next(0, 62830)) / 10000.0f;
    return one;
  }
  return CommonLang::CMath::CirclePartitionDirections(rewardCount);
}

void MapMain::SetRandomSeed(int32_t seed) {
  random = std::make_unique<CommonLang::Random>(seed);
}

// Leaves the frame without a map but alive: its threads, sort-item pool, renderer and queued drop
// items stay.
void MapMain::DisposeAllMap() {
  MapCameraEnabled(false);
  if (mapSufaceLayer != nullptr) mapSufaceLayer->Clear();
  if (MapMainSlots::ResetSortingLayerCaches) MapMainSlots::ResetSortingLayerCaches();
  CurrentShowMap = MapTypeEnum::None;
  if (assetLoader != nullptr) assetLoader->Destroy();
  // Replaced at once so that FrameAssetLoader() does not return null between maps. The old loader
  // is deleted, so a pointer taken from FrameAssetLoader() before this call must not be used
  // again.
  assetLoader = std::make_unique<AssetLoader>();
}

// Does nothing when a layer exists, so repeated calls are harmless. The object takes Root's engine
// layer at this moment and does not follow later changes to it.
void MapMain::CreateSufaceLayer() {
  SceneObject* root = Root.Get();
  if (mapSufaceLayer != nullptr || root == nullptr || !MapMainSlots::MakeSufaceLayer) return;
  mSufaceLayerObject = root->GetRuntime().CreateObject("SufaceLayer", &root->GetTransform());
  mSufaceLayerObject->SetLayer(Layer());
  mapSufaceLayer = MapMainSlots::MakeSufaceLayer(*mSufaceLayerObject);
}

void MapMain::ShowSufaceLayer(MapViewObjectHandle mapObject) {
  if (mapSufaceLayer == nullptr) return;
  // Asked before the handle is moved away on the next line; afterwards mapObject may be empty.
  const bool home = MapMainSlots::IsHomeMapObject && MapMainSlots::IsHomeMapObject(mapObject);
  mapSufaceLayer->SetMapObject(std::move(mapObject));
  if (SceneObject* layer = mSufaceLayerObject.Get()) layer->SetActive(true);
  if (home) mapSufaceLayer->CreateWave();
}

// Only switches the object off; clearing the layer is left to DisposeAllMap, and ShowSufaceLayer
// switches it on again.
void MapMain::HideSufaceLayer() {
  if (SceneObject* layer = mSufaceLayerObject.Get()) layer->SetActive(false);
}

// Looked up anew on each call, so a change to UseAssist takes effect at once. A null result turns
// SetAssistBaseMap and AssistSyncPos into no-ops.
IMapAssistComp* MapMain::AssistComp() {
  SceneObject* root = Root.Get();
  if (!UseAssist || root == nullptr || !MapMainSlots::FindAssistComp) return nullptr;
  return MapMainSlots::FindAssistComp(*root);
}

void MapMain::SetAssistBaseMap(BaseMap* baseMap, MapViewObjectHandle mapObject) {
  if (IMapAssistComp* assist = AssistComp()) assist->SetBaseMap(baseMap, std::move(mapObject));
}

void MapMain::AssistSyncPos() {
  if (IMapAssistComp* assist = AssistComp()) assist->SyncPos();
}

void MapMain::CreateSortItemObjPool() {
  SceneObject* cache = CacheRoot.Get();
  if (cache == nullptr) return;
  Platform::Engine::Runtime& runtime = cache->GetRuntime();
  // An existing node is reused, so a second call does not add another. The pool itself is
  // replaced, and pointers from PoolSortItemObj() taken earlier become invalid.
  poolTrans = cache->GetTransform().Find("SortItemObjPool");
  if (!poolTrans)
    poolTrans =
        HandleOf(&runtime.CreateObject("SortItemObjPool", &cache->GetTransform())->GetTransform());
  mPoolSortItemObj = std::make_unique<CustomObjectPool<ObjectHandle>>(
      [this, &runtime]() -> ObjectHandle {
        Transform* parent = poolTrans.Get();
        if (parent == nullptr) return {};
        // The template is made on the first request and made again if it has since been destroyed,
        // because its handle then tests false.
        if (!moduleSortItemObj) {
          moduleSortItemObj = runtime.CreateObject("SortItemObj", parent);
          moduleSortItemObj->AddComponent<Platform::Engine::SpriteRenderer>();
        }
        return runtime.Instantiate(*moduleSortItemObj, parent);
      },
      [this](const ObjectHandle& item) {
        // Moves the item back under the pool node, so it no longer hangs on the map object that
        // used it.
        if (SceneObject* object = item.Get())
          if (Transform* parent = poolTrans.Get()) object->GetTransform().SetParent(parent);
      },
      [](const ObjectHandle& item) { return static_cast<bool>(item); },
      [](const ObjectHandle& item) {
        if (SceneObject* object = item.Get()) object->GetRuntime().Destroy(object);
      });
}

// Made on first use. If Root is missing or the slot returns null, nothing is stored and the next
// call tries again; LoadMaterial runs once, right after a renderer is made.
IMapRenderer* MapMain::BaseMapRenderer() {
  if (baseMapRenderer == nullptr && MapMainSlots::MakeMapRenderer) {
    if (SceneObject* root = Root.Get()) {
      baseMapRenderer = MapMainSlots::MakeMapRenderer(*root);
      if (baseMapRenderer != nullptr) baseMapRenderer->LoadMaterial();
    }
  }
  return baseMapRenderer.get();
}

IStageMapSyncCloudComp* MapMain::StageMapSyncCloudComp() {
  if (stageMapSyncCloudComp == nullptr && MapMainSlots::MakeSyncCloudComp)
    stageMapSyncCloudComp = MapMainSlots::MakeSyncCloudComp();
  return stageMapSyncCloudComp.get();
}

// Lighter than DisposeAllMap: camera, surface layer and loaded assets are left alone.
void MapMain::HideCurrentShowMap() {
  if (mTouchFingerCore != nullptr) mTouchFingerCore->SetMapBasicLayer(nullptr);
  CurrentShowMap = MapTypeEnum::None;
}

MapFindRouteThread& MapMain::FindRouteThread() const {
  return mThreads->FindRoute();
}

MapRenderThread& MapMain::RenderThread() const {
  return mThreads->Render();
}

::AllMapSkelanComp& MapMain::AllMapSkelanComp() const {
  return mThreads->Skelan();
}

::AllMapSyncViewComp& MapMain::AllMapSyncViewComp() const {
  return mThreads->SyncView();
}

::AllMapLightsComp& MapMain::AllMapLightsComp() const {
  return mThreads->Lights();
}

// Empties the slots only; parts a frame has already made from them stay in use. A slot added to
// MapMainSlots needs a line here too.
void MapMainSlots::Reset() {
  MakeTouchFingerCore = nullptr;
  MakeAtlasEffectPool = nullptr;
  MakeSufaceLayer = nullptr;
  MakeMapRenderer = nullptr;
  MakeSyncCloudComp = nullptr;
  FindAssistComp = nullptr;
  IsHomeMapObject = nullptr;
  ResetSortingLayerCaches = nullptr;
  DropItemLoadModule = nullptr;
}
