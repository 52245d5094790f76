/*
 * Connects the home map's scene object to the home model and manages that link from creation to
 * teardown. The loader at the end builds the object with its children, SetPlayerHomeMap then ties
 * in configuration, touch, renderer and listeners, and HomeObjShow brings the home to the front.
 * Dispose removes the contents in one call, while DisposeObj does its teardown over several
 * frames. The model is held by a plain pointer for daily use and by a weak reference, which tells
 * DestroyDo whether the model still exists.
 */
#include "home/view/home_map_object.h"

#include <utility>

#include "frame/lua_script.h"
#include "game_utils/custom_game_object_pool.h"
#include "home/view/home_map_choice_building_info.h"
#include "home/view/home_map_touch.h"
#include "home/view/home_reward_box_object.h"
#include "home/view/selected_layer.h"
#include "home/home_building_de.h"
#include "home/home_map_block_comp.h"
#include "home/home_selected_building_comp.h"
#include "home/player_home.h"
#include "home/view/home_scene_view_common.h"
#include "map/base_map.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "map_data/view_area.h"
#include "map_view/home_map_renderer.h"
#include "map_view/map_basic_layer.h"
#include "map_view/sorting_layer.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

using Platform::Engine::HandleOf;
using Platform::Engine::NextFrame;
using Platform::Engine::Transform;

void HomeMapObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<HomeMapObject, Platform::Engine::Behaviour>("HomeMapObject",
                                                                "Game.Home.HomeMapObject");
}

// Fresh, it holds no shown home: the controller's show flow then loads
// and binds it first.
HomeMapObject::HomeMapObject() {
  MapObject::IsEmpty(true);
}
HomeMapObject::~HomeMapObject() = default;

// ---- engine steps ----

void HomeMapObject::Awake() {
  MapObject::Awake();
  // Found by name among the children, so the child must exist before this step. UITrans falls back
  // on it while the home UI has no transform of its own.
  UILayer = GetTransform().Find(kUILayerChild).Get();
}

void HomeMapObject::AwakeDo() {
  MapObject::AwakeDo();
  // The pools made here are cleared at the end of DestroyDo.
  CreatePools();
}

// The building views may go after this object: they let it go first.
void HomeMapObject::DestroyDo() {
  MapObject::DestroyDo();
  // The touch rules hold this view: they go with it.
  const auto map = playerHomeMapLife.lock();
  // The model may be gone before this object, hence the locked weak reference. Touch rules of
  // another kind are left in place, as they do not belong to this view.
  if (map != nullptr && dynamic_cast<HomeMapTouch*>(map->Touch()) != nullptr) map->SetTouch(nullptr);
  // The home lives as long as its controller.
  if (rewardBoxViews != nullptr) {
    // Uninstall is called only while the map is alive; once it has expired, the views are told to
    // forget the home instead.
    if (map != nullptr)
      rewardBoxViews->Uninstall();
    else
      rewardBoxViews->ForgetHome();
  }
  // Views are removed before the pools are cleared, so that the removal can still use them.
  HideConstructionBuildingObj();
  RemoveAllBuildingsNow();
  ForgetUnitViews();
  ClearPools();
}

void HomeMapObject::OnInit() {
  MapObject::OnInit();
  // Without the arrows child there is no selected layer, and the pointer stays null.
  if (Transform* arrows = GetTransform().Find(kSelectedLayerChild).Get())
    selectedLayer = std::make_unique<::SelectedLayer>(this, arrows);
}

void HomeMapObject::OnLateUpdate() {
  MapObject::OnLateUpdate();
}

bool HomeMapObject::IsDestroyed() const {
  // Either sign is enough: the map object's own flag or the engine's state.
  return IsDestroy || EngineObject::IsDestroyed();
}

// Destroys the whole scene object with its children, not just this component. A second call
// returns at once.
void HomeMapObject::DestroyObject() {
  if (IsDestroyed()) return;
  if (Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current())
    runtime->Destroy(&GetSceneObject());
}

// ---- the map object's abstract parts ----

float HomeMapObject::DeltaTime() {
  // Zero without a bound map, so time does not advance for code that adds it up.
  return playerHomeMap != nullptr ? playerHomeMap->DeltaTime : 0.0f;
}

::GameBaseMap* HomeMapObject::GameBaseMap() {
  return playerHomeMap;
}

// The home UI hangs under this child; its floating elements take it.
Transform* HomeMapObject::UITrans() {
  Transform* ui = homeUI != nullptr ? homeUI->UITrans() : nullptr;
  return ui != nullptr ? ui : UILayer;
}

// ---- the camera layer ----

IMapBasicLayer* HomeMapObject::BasicLayer() {
  return MapBasicLayer();
}

void HomeMapObject::InitCameraLayer(PlayerHome& model, ::MapViewData* viewData) {
  ::MapBasicLayer* layer = MapBasicLayer();
  // An object that came without a camera layer gets one here; it is then fetched again through the
  // same accessor.
  if (layer == nullptr) {
    GetSceneObject().AddComponent<::MapBasicLayer>();
    layer = MapBasicLayer();
  }
  if (layer == nullptr) return;
  std::shared_ptr<::MapViewData> data = model.GetMapViewData();
  // View data other than the model's own is wrapped in a shared pointer with no owner, which never
  // deletes it. The caller must therefore keep that data alive for as long as the layer uses it.
  if (data.get() != viewData) data = std::shared_ptr<::MapViewData>(std::shared_ptr<::MapViewData>{}, viewData);
  layer->InitMapData(this, &model, std::move(data));
}

void HomeMapObject::ResetCurrentArea() {
  if (::MapBasicLayer* layer = MapBasicLayer()) layer->ResetCurrentArea();
}

bool HomeMapObject::IsCameraLayerReady() const {
  return const_cast<HomeMapObject*>(this)->IsReady();
}

// ---- binding ----

void HomeMapObject::SetPlayerHomeMap(PlayerHomeMap* map) {
  // Null unbinds: pointer, weak reference and base map are all reset together, and no touch rules
  // are made.
  playerHomeMap = map;
  playerHomeMapLife = map != nullptr ? map->weak_from_this() : std::weak_ptr<PlayerHomeMap>{};
  // Has to come before the layer is set up, because it fills the configParam whose scale limits
  // are copied next.
  SetBaseMap(map != nullptr ? map->GetPlayerHome() : nullptr);
  if (::MapBasicLayer* layer = MapBasicLayer()) {
    layer->ScaleMax = configParam.cameraScaleMax;
    layer->ScaleMin = configParam.cameraScaleMin;
    layer->ScaleNormal = configParam.cameraScaleNormal;
    layer->MinAutoMoveDis = 1;
    layer->CtrlEvent = map;
  }
  if (map != nullptr) map->SetTouch(std::make_shared<HomeMapTouch>(*map, *this));
  // The renderer is added on the first binding and reused on later ones.
  if (!homeMapRenderer) homeMapRenderer = GetSceneObject().AddComponent<HomeMapRenderer>();
  if (HomeMapRenderer* renderer = homeMapRenderer.Get()) renderer->SetHomeObject(this);
  RegistListeners();
  // After the listeners: registering takes the old ones down first.
  InstallRewardBoxViews();
}

// The model makes its box component when its map is set up, which may
// come after the binding: the views install once it is there.
void HomeMapObject::InstallRewardBoxViews() {
  // Does nothing until the model has its box component, and nothing again once the views are
  // installed on this home, so it can be called repeatedly.
  if (playerHome == nullptr || playerHome->RewardBoxComp() == nullptr) return;
  if (rewardBoxViews == nullptr) rewardBoxViews = std::make_unique<HomeRewardBoxViews>();
  if (!rewardBoxViews->IsInstalledOn(*playerHome)) rewardBoxViews->Install(*playerHome, *this);
}

void HomeMapObject::SetBaseMap(PlayerHome* model) {
  // The cast picks the BaseMap overload below; without it this method would call itself without
  // end.
  SetBaseMap(static_cast<::BaseMap*>(model));
}

void HomeMapObject::SetBaseMap(::BaseMap* map) {
  // Null for a null map and also for a map that is not a PlayerHome.
  playerHome = dynamic_cast<PlayerHome*>(map);
  // A new parameter each time. Fixed for the home: the scale table's own
  // line and border values are not used here.
  configParam = MapObjectConfigParam{};
  // The table values are read first so that the four assignments after it win.
  ReadHomeBaseValue(configParam);
  configParam.scaleMoveLine = 0.03f;
  configParam.widthBorderLine = 0.1f;
  configParam.limitDragMinDis = 0.224f;
  configParam.limitDragMaxSpeed = 0.07f;
  // The zoom factor depends on the map's data and is left out while there is none.
  if (map != nullptr && map->GetMapBasicData() != nullptr) {
    const ::MapBasicData& data = *map->GetMapBasicData();
    configParam.SetZoomFactor(data.zoomFactor, 1, data);
  }
  // Called last, so the base class finds configParam complete.
  MapObject::SetBaseMap(map);
}

// ---- load, show, hide ----

HomeMapObject::Routine HomeMapObject::Load() {
  // The home UI is made only after the base has finished loading, and this routine ends when both
  // are done.
  co_await MapObject::Load();
  homeUI = std::make_shared<::HomeUI>(this, UILayer);
  Routine ui = homeUI->Load();
  co_await std::move(ui);
}

HomeMapObject::Routine HomeMapObject::HomeObjShow(Action loadOverAction) {
  // The empty mark is lowered before the show steps. The load-over action is handed to Show, and
  // the routine itself ends one frame later.
  IsEmpty(false);
  if (homeUI != nullptr) homeUI->Show();
  ToForeGround();
  if (playerHomeMap != nullptr) playerHomeMap->PlayBGM();
  Show(loadOverAction);
  co_await NextFrame{};
}

void HomeMapObject::ToForeGround() {
  if (HomeMapRenderer* renderer = homeMapRenderer.Get()) renderer->ToForeGround();
}

void HomeMapObject::ToBackGround() {
  if (HomeMapRenderer* renderer = homeMapRenderer.Get()) renderer->ToBackGround();
  // The selection is cancelled only if the component reports one, and this happens before the
  // arrows are hidden.
  if (playerHome != nullptr) {
    HomeSelectedBuildingComp* selected = playerHome->Selected();
    if (selected != nullptr && selected->SelectedState()) selected->CancelSelected();
  }
  HideSelectedArrows();
  // Both the camera's area and the one synced last: a background home has
  // no view area to search or sync.
  ResetCurrentArea();
  ResetMArea();
}

void HomeMapObject::Hide(bool clear) {
  if (homeUI != nullptr) homeUI->Hide();
  MapObject::Hide(clear);
}

// ---- teardown ----

void HomeMapObject::Dispose() {
  // Everything here goes within one call, with no frame between the steps as in DisposeObj.
  MapObject::Dispose();
  IsEmpty(true);
  if (homeUI != nullptr) homeUI->Dispose();
  VisibleBuildingOccupyArea(false, nullptr);
  HideConstructionBuildingObj();
  RemoveAllBuildingsNow();
  OnRemoveAllWorkers();
  OnRemoveAllFishingSpots();
  RemoveAllGuideUnitObj();
  RemoveAllGuideBonfireObj();
}

HomeMapObject::Routine HomeMapObject::DisposeObj() {
  // The home is hidden and its view areas reset before the first wait, so the removals in later
  // frames happen out of sight.
  Hide(true);
  MapObject::Dispose();
  ResetCurrentArea();
  ResetMArea();
  if (::ViewArea* area = MoveToArea()) area->Reset();
  co_await NextFrame{};
  // Marked empty one frame after hiding, not together with it.
  IsEmpty(true);
  if (homeUI != nullptr) homeUI->Dispose();
  co_await NextFrame{};
  RemoveAllUnitDayNight();
  co_await NextFrame{};
  VisibleBuildingOccupyArea(false, nullptr);
  HideMapEffectBuildingSelect();
  co_await NextFrame{};
  HideConstructionBuildingObj();
  co_await NextFrame{};
  // Each routine finishes before the next one starts. They wait one frame each, except for the
  // workers, which take a frame per view: five workers need five frames, none need no frame.
  co_await RemoveAllBuildings();
  co_await RemoveAllWorkers();
  co_await RemoveAllRewardBox();
  co_await RemoveAllFishingSpots();
  co_await RemoveAllGuideUnit();
  co_await RemoveAllGuideBonfire();
}

HomeMapObject::Routine HomeMapObject::RemoveAllBuildings() {
  RemoveAllBuildingsNow();
  co_await NextFrame{};
}

// One worker view a frame, in uid order as they stood at the start.
HomeMapObject::Routine HomeMapObject::RemoveAllWorkers() {
  // The keys are copied because removing a view may change the map, and the routine is suspended
  // between removals while other code can change it too.
  std::vector<int64_t> uids;
  uids.reserve(allWorkers.size());
  for (const auto& [uid, view] : allWorkers) uids.push_back(uid);
  for (int64_t uid : uids) {
    OnRemoveUnit(uid);
    co_await NextFrame{};
  }
  // Drops whatever is still listed, such as an entry added during the waits.
  allWorkers.clear();
}

HomeMapObject::Routine HomeMapObject::RemoveAllRewardBox() {
  if (rewardBoxViews != nullptr) rewardBoxViews->RemoveAllRewardBox();
  co_await NextFrame{};
}

HomeMapObject::Routine HomeMapObject::RemoveAllFishingSpots() {
  OnRemoveAllFishingSpots();
  co_await NextFrame{};
}

HomeMapObject::Routine HomeMapObject::RemoveAllGuideUnit() {
  RemoveAllGuideUnitObj();
  co_await NextFrame{};
}

HomeMapObject::Routine HomeMapObject::RemoveAllGuideBonfire() {
  RemoveAllGuideBonfireObj();
  co_await NextFrame{};
}

// ---- per frame and camera layer ----

HomeMapObject::Routine HomeMapObject::UpdateAnimation(float deltaTime) {
  Routine base = MapObject::UpdateAnimation(deltaTime);
  co_await std::move(base);
  // Visibility is tested after the base animation has finished, so a home hidden meanwhile does
  // not move its workers.
  if (IsVisible()) UpdateWorkerUnits(deltaTime);
}

void HomeMapObject::OnChangeCameraLayer(int32_t cameraLayer) {
  // The building and worker views learn the new layer before the sorting layer does.
  OnCameraLayerChanged(cameraLayer);
  if (::SortingLayer* sorting = SortingLayer()) sorting->ChangeCameraLayer(cameraLayer);
}

void HomeMapObject::OnCameraLayerChanged(int32_t layer) {
  // Building entries can be null and worker handles can be dead; both kinds are skipped.
  for (const auto& [uid, view] : allBuildings)
    if (view != nullptr) view->OnCameraLayerChanged(layer);
  for (const auto& [uid, handle] : allWorkers)
    if (HomeWorkUnitObj* view = handle.Get()) view->OnCameraLayerChanged(layer);
}

// ---- accessors ----

HomeMapRenderer* HomeMapObject::MapRenderer() const {
  return homeMapRenderer.Get();
}

HomeMapBlockComp* HomeMapObject::HomeBlockComp() const {
  return playerHomeMap != nullptr ? playerHomeMap->HomeBlockComp() : nullptr;
}

int32_t HomeMapObject::RandomRange(int32_t min, int32_t max) {
  ::BaseMap* map = playerHomeMap != nullptr ? playerHomeMap->BaseMap() : nullptr;
  // With no map to supply the random numbers the result is min.
  return map != nullptr ? map->RandomRange(min, max) : min;
}

int32_t HomeMapObject::MapPointToLogicPoint(int32_t mapPoint) const {
  HomeMapBlockComp* block = HomeBlockComp();
  // The answer is -1 while no block component is bound, so callers must test it before using it as
  // an index.
  return block != nullptr ? block->MapToMiddleLogic(mapPoint) : -1;
}

void HomeMapObject::OnAreaChanged(const std::vector<int32_t>& grids, bool used) {
  if (::SortingLayer* sorting = SortingLayer()) sorting->OnAreaChanged(grids, used);
}

bool HomeMapObject::BreakFingerTouch() {
  ::MapBasicLayer* layer = MapBasicLayer();
  // No camera layer means no break is reported.
  return layer != nullptr && layer->IsBreakFingerTouch;
}

void HomeMapObject::BreakFingerTouch(bool value) {
  if (::MapBasicLayer* layer = MapBasicLayer()) layer->IsBreakFingerTouch = value;
}

// ---- the composition root's loader ----

PlayerHomeMap::ViewLoader MakeHomeMapObjectLoader(std::string scriptPath) {
  // The path is captured by value because the returned loader runs after this function has ended.
  return [scriptPath](PlayerHomeMap& /*map*/) -> PlayerHomeMap::ViewRef {
    Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
    // Runtime, root and type registration are all tested before anything is created, so these
    // failures return null and leave no partial object in the scene.
    if (runtime == nullptr || !MapMain::Root) return nullptr;
    if (runtime->Registry().Of<HomeMapObject>() == nullptr) return nullptr;
    Transform* root = &MapMain::Root->GetTransform();
    // The object is named after the last part of the prefab path: "a/b/Home" would give "Home".
    // With no slash, rfind returns npos, adding 1 wraps to 0 and the whole path is used.
    auto made = runtime->CreateObject(std::string(PlayerHomeMap::PrefabPath.substr(
                                          PlayerHomeMap::PrefabPath.rfind('/') + 1)),
                                      root);
    made->SetLayer(MapMain::Root->GetLayer());
    // The children must be there before the component is added, since Awake and OnInit look them
    // up by name and would otherwise find nothing.
    for (const char* child : {MapObject::kSortingLayerChild, HomeMapObject::kSelectedLayerChild,
                              HomeMapObject::kUILayerChild, MapObject::kEffectLayerChild})
      runtime->CreateObject(child, &made->GetTransform());
    // Added here so that InitCameraLayer finds a layer and need not make one.
    made->AddComponent<MapBasicLayer>();
    // An empty path means no script. Otherwise the script is bound before the view component is
    // added.
    if (!scriptPath.empty()) LuaScript::BindingLuaScript(*made, scriptPath);
    Platform::Engine::Handle<HomeMapObject> view = made->AddComponent<HomeMapObject>();
    HomeMapObject* object = view.Get();
    if (object == nullptr) return nullptr;
    // The engine owns the component; the controller's reference keeps its
    // memory, and IsDestroyed tells it when the object is gone.
    return PlayerHomeMap::ViewRef(object->shared_from_this(), static_cast<IHomeMapView*>(object));
  };
}
