/*
 * Shows a home building on the map: its avatar, drag and selection motion, light, working effect
 * and bound map effects, plus the crops of farmland. SetBuildingDE binds the view to a building
 * and its host and subscribes to location, avatar and status changes; those callbacks then drive
 * OnSyncLocation, OnChangeAvatar and VisibleStatusEffect. A preview, a building that does not
 * exist yet, skips the subscriptions and goes straight into dragging. Dispose undoes the binding
 * while building and host are still set, so the view can wait in a pool and be bound again.
 * Visibility has two levels: the object's active state follows the view area and camera layer,
 * while Show and Hide switch render layers.
 */
#include "home/view/home_building_obj.h"

#include <cmath>

#include "account/data_main.h"
#include "config/config_main.h"
#include "config/config_params.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "home/building_location_comp.h"
#include "home/home_building_de.h"
#include "home/home_building_info.h"
#include "home/player_home.h"
#include "home/player_home_data.h"
#include "anim/effects/map_effect_object.h"
#include "map/element_area.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/material.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

// The building kinds that have a working effect. The farmland value also decides whether
// FarmBuildingObject handles crops.
constexpr int32_t kHboSubGold = 2;
constexpr int32_t kHboSubFarmland = 3;
constexpr int32_t kHboSubKitchen = 4;
constexpr int32_t kHboSubSmithy = 15;

// A negative value means the scale has not been read from the configuration yet.
float& HboScaleCache() {
  static float scale = -1;
  return scale;
}

// Looks one or two levels down. A missing child at either level gives an empty handle, and an
// empty `second` returns the first match.
Platform::Engine::Handle<Platform::Engine::Transform> HboFind(Platform::Engine::Transform& root,
                                                              std::string_view first, std::string_view second = {}) {
  auto at = root.Find(first);
  if (at && !second.empty()) at = at->Find(second);
  return at;
}

}  // namespace

// HomeBuildingObj is registered before FarmBuildingObject, which names it as its base.
void HomeBuildingObj::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  GameUtils::EnsureLifecycleCompRegistered(registry);
  if (registry.Find("HomeBuildingObj") == nullptr)
    registry.Register<HomeBuildingObj, LifecycleComp>("HomeBuildingObj", "Game.Map.Home.HomeBuildingObj");
  if (registry.Find("FarmBuildingObject") == nullptr)
    registry.Register<FarmBuildingObject, HomeBuildingObj>("FarmBuildingObject", "Game.Map.Home.FarmBuildingObject");
}

// The configured value is in ten-thousandths: 1500 gives 0.15. Before the configuration is loaded
// the answer is 0.1 and is not cached, so a later call still picks up the real value.
float HomeBuildingObj::Scale() {
  float& scale = HboScaleCache();
  if (scale < 0) {
    if (ConfigMain::constant == nullptr) return 0.1f;
    scale = static_cast<float>(ConfigMain::constant->HomeResSizeScale) / 10000.0f;
  }
  return scale;
}

// Other kinds give an empty name, which ShowWorkingEffect takes as having no effect to show.
std::string_view HomeBuildingObj::WorkingEffectId(int32_t buildingSub) {
  switch (buildingSub) {
    case kHboSubGold:
      return "Building_Work_Gold";
    case kHboSubFarmland:
      return "Building_Work_Farmland";
    case kHboSubKitchen:
      return "Building_Work_Kitchen";
    case kHboSubSmithy:
      return "Building_Work_Smithy";
    default:
      return {};
  }
}

int32_t HomeBuildingObj::MapLayer() const { return MapMain::Layer(); }
// Without a cache root, hidden views fall back to the layer that is not visible.
int32_t HomeBuildingObj::CacheLayer() const {
  return MapMain::CacheRoot ? MapMain::CacheRoot->GetLayer() : MapMain::NoVisibleLayer;
}

// The status NotExist marks a building still being placed. It decides the avatar's transparency,
// the immediate drag and the absence of status effects.
bool HomeBuildingObj::IsPreview() const {
  return homeBuildingDE != nullptr && homeBuildingDE->BuildingStatus() == BuildingStatusEnum::NotExist;
}

void HomeBuildingObj::OnCreate() {
  LifecycleComp::OnCreate();
  SetUp();
}

// Runs at creation and again at every SetBuildingDE, because Hide may have left a reused view on
// the cache layer. Repeating it is harmless: it looks the children up again and writes the same
// scales. Missing children are skipped.
void HomeBuildingObj::SetUp() {
  GetSceneObject().SetLayer(MapLayer());
  canvasGroup = GetSceneObject().GetComponent<Platform::Engine::CanvasGroup>();
  if (auto menus = HboFind(GetTransform(), "MenusParent")) {
    menusCanvas = menus->GetSceneObject().GetComponent<Platform::Engine::Canvas>();
    menus->SetLocalScale({0.001f, 0.001f, 0.001f});
  }
  if (auto icon = HboFind(GetTransform(), "Container", "IconSprite")) {
    iconSprite = icon->GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>();
    const float s = Scale();
    icon->SetLocalScale({s, s, s});
  }
}

// The order matters: the host and building are stored first because the calls below read them,
// then the view is placed, the avatar bound and its look chosen. A null building stops after the
// fields are set.
void HomeBuildingObj::SetBuildingDE(IHomeBuildingHost* host, HomeBuildingDE* building) {
  SetUp();
  homeMapObject = host;
  homeBuildingDE = building;
  if (building == nullptr) return;
  const auto& base = building->BaseConfig();
  const MapBasicData* grid = building->GetPlayerHome().GetMapBasicData().get();
  // The size in map units is the configured cell count times the tile size: a building 3 cells
  // wide gets 3 * `viewTiledW`. Without a configuration or grid the old size stays.
  if (base != nullptr && base->BuildingSize != nullptr && grid != nullptr) {
    itemW = base->BuildingSize->x * grid->viewTiledW;
    itemH = base->BuildingSize->y * grid->viewTiledH;
  }
  if (!buildingAvatar) buildingAvatar = std::make_unique<BuildingAvatar>();
  OnSyncLocation();
  buildingAvatar->SetBuildingObj(this);
  SetAvatar(building->BuildingUpgradeCid());
  buildingAvatar->SetSortingOrder(OrderRest);
  // A drag tween may be left from an earlier use of this view and would go on moving the avatar.
  if (dragTweener) dragTweener->Kill(false);
  dragTweener = nullptr;
  // A preview returns here, so it gets no listeners, occupies no block area, and shows neither
  // light nor working effect.
  if (IsPreview()) {
    StartDrag();
    return;
  }
  if (BuildingLocationComp* location = building->Location()) {
    // The callback captures `this`, so Dispose must clear it before the view goes back to its
    // pool.
    location->SyncAction = [this] { OnSyncLocation(); };
    location->SetBlockArea();
    location->SetBuildingArea();
  }
  if (BuildingAvatarComp* avatarComp = building->AvatarComp())
    avatarComp->AddListener([this](int32_t upgradeCfgId) { OnChangeAvatar(upgradeCfgId); });
  LightOn();
  if (BuildingStatusComp* status = building->StatusComp()) {
    // Binding again without a Dispose in between would leave the old subscription in place, so it
    // is removed from the component it was made on.
    if (listenedStatus != nullptr && statusListenerId >= 0) listenedStatus->RemoveListener(statusListenerId);
    statusListenerId = status->AddListener([this](StatusEnum s) { OnBuildingChangeStatus(s); });
    listenedStatus = status;
    // The current status is applied at once, so a building that is already working shows its
    // effect without waiting for a change.
    VisibleStatusEffect(true, status->Status());
  }
}

// The host fills in the skin parameters before ChangeAvatar, so that the avatar is chosen with
// them in place. A preview is drawn translucent at its own order; any other building is reset to
// full opacity, which also clears transparency left by earlier use.
void HomeBuildingObj::SetAvatar(int32_t upgradeCfgId) {
  if (!buildingAvatar) return;
  if (homeMapObject != nullptr) homeMapObject->SetBuildingSkinParam(upgradeCfgId, buildingAvatar->AvararParam());
  buildingAvatar->ChangeAvatar(upgradeCfgId);
  if (IsPreview()) {
    buildingAvatar->SetSortingOrder(OrderPreview);
    buildingAvatar->SetAlpha(PreviewAlpha);
  } else {
    buildingAvatar->SetAlpha(1);
  }
  buildingAvatar->PlayAvatarEffect();
}

// Also the location component's SyncAction, so it runs on every reported move. Without a building
// or location the view stays where it is.
void HomeBuildingObj::OnSyncLocation() {
  if (homeBuildingDE == nullptr) return;
  const BuildingLocationComp* location = homeBuildingDE->Location();
  if (location == nullptr) return;
  const MapBasicData* grid = homeBuildingDE->GetPlayerHome().GetMapBasicData().get();
  const float hh = grid != nullptr ? grid->viewTiledHH : 0;
  // The view sits half a tile below the location's object position. Depth is the negated order
  // over 100000, so an order of 2500 gives z = -0.025 and a higher order gives a lower z.
  position = {location->ObjectPosX(), location->ObjectPosY() - hh,
              -static_cast<float>(location->ZOrder()) / 100000.0f};
  centerPos = location->CenterPos();
  // A finished select bounce writes back the position it began at, which would undo the move, so
  // it is killed before the new position is set.
  if (selectBounce != nullptr) {
    if (selectBounce->IsActive()) selectBounce->Kill();
    selectBounce = nullptr;
  }
  GetTransform().SetPosition(position);
  if (buildingAvatar) buildingAvatar->RefreshPosition();
}

void HomeBuildingObj::SyncSortingOrder() {
  if (buildingAvatar) buildingAvatar->SetSortingOrderToOrnamentAndCrops(ItemSortingOrder());
}

// The drawing order belongs to the avatar: `order` is returned unchanged, and the avatar's own
// order is passed on to ornaments and crops.
int32_t HomeBuildingObj::SetSortingOrder(int32_t order) {
  SyncSortingOrder();
  return order;
}

// The order comes from the avatar's renderer, so an avatar without one is bound to this view
// first. That is why a const query casts the const away. Without an avatar the answer is 0.
int32_t HomeBuildingObj::ItemSortingOrder() const {
  if (!buildingAvatar) return 0;
  if (buildingAvatar->BuildingRenderer() == nullptr)
    const_cast<HomeBuildingObj*>(this)->buildingAvatar->SetBuildingObj(const_cast<HomeBuildingObj*>(this));
  return buildingAvatar->SortingOrder();
}

int64_t HomeBuildingObj::SortItemID() const { return homeBuildingDE != nullptr ? homeBuildingDE->InstanceId() : 0; }

// Column and row are those of the area's RB cell, while GridIndex gives the pivot cell, so for a
// building larger than one cell they can name different cells. Without a location they answer -1.
int32_t HomeBuildingObj::GridCol() const {
  return homeBuildingDE != nullptr && homeBuildingDE->Location() != nullptr
             ? homeBuildingDE->Location()->GetElementArea().RBCol()
             : -1;
}
int32_t HomeBuildingObj::GridRow() const {
  return homeBuildingDE != nullptr && homeBuildingDE->Location() != nullptr
             ? homeBuildingDE->Location()->GetElementArea().RBRow()
             : -1;
}
int32_t HomeBuildingObj::GridIndex() const {
  return homeBuildingDE != nullptr && homeBuildingDE->Location() != nullptr
             ? homeBuildingDE->Location()->PivotGridIndex()
             : -1;
}

// Lifts the avatar by `floatHeightOffset1` at once, then floats it between that height and
// `floatHeightOffset2` above it, half a second each way. The view's own transform is not touched,
// only the avatar's root. The light is switched off for the time of the drag.
void HomeBuildingObj::StartDrag() {
  if (dragTweener) dragTweener->Kill(false);
  dragTweener = nullptr;
  if (!buildingAvatar || buildingAvatar->Transform() == nullptr) return;
  LightOff();
  Platform::Engine::Transform* root = buildingAvatar->Transform();
  startDragPos = root->GetLocalPosition();
  Vector3 lifted = startDragPos;
  lifted.y += floatHeightOffset1;
  root->SetLocalPosition(lifted);
  // The tween holds a handle, so it stops writing once the avatar's root is destroyed.
  auto handle = Platform::Engine::HandleOf(root);
  dragTweener = Platform::Engine::Tweens::To(
      [handle] { return handle ? handle->GetLocalPosition().y : 0.0f; },
      [handle](float y) {
        if (!handle) return;
        Vector3 p = handle->GetLocalPosition();
        p.y = y;
        handle->SetLocalPosition(p);
      },
      lifted.y + floatHeightOffset2, 0.5f);
  const Vector3 back = startDragPos;
  // With -1 loops the float has no natural end; CancelDrag stops it and puts the avatar back.
  dragTweener->SetLoops(-1, Platform::Engine::LoopType::Yoyo).OnComplete([handle, back] {
    if (handle) handle->SetLocalPosition(back);
  });
  // Set last, so for a preview this replaces both the preview order from SetAvatar and the resting
  // order from SetBuildingDE.
  buildingAvatar->SetSortingOrder(OrderDragged);
}

// The tween is stopped before the avatar returns to local zero, otherwise its next step would lift
// it again. HideBack then restores the orders of menus and workers, and the light comes back.
void HomeBuildingObj::CancelDrag() {
  if (buildingAvatar) buildingAvatar->SetSortingOrder(OrderRest);
  if (dragTweener) {
    dragTweener->Kill(false);
    dragTweener->Pause();
  }
  if (buildingAvatar && buildingAvatar->Transform() != nullptr) buildingAvatar->Transform()->SetLocalPosition({0, 0, 0});
  HideBack();
  LightOn();
}

// Avatar, menus and workers are raised together, so the workers keep the same order as their
// building. HideBack lowers the same three.
void HomeBuildingObj::ShowBack() {
  if (buildingAvatar) buildingAvatar->SetSortingOrder(OrderChosen);
  if (menusCanvas) menusCanvas->SetSortingOrder(OrderMenuChosen);
  if (homeMapObject != nullptr && homeBuildingDE != nullptr)
    homeMapObject->SetWorkerSortingOrder(homeBuildingDE->InstanceId(), OrderChosen);
}

void HomeBuildingObj::HideBack() {
  if (buildingAvatar) buildingAvatar->SetSortingOrder(OrderRest);
  if (menusCanvas) menusCanvas->SetSortingOrder(OrderMenuRest);
  if (homeMapObject != nullptr && homeBuildingDE != nullptr)
    homeMapObject->SetWorkerSortingOrder(homeBuildingDE->InstanceId(), OrderRest);
}

// The canvas group dims the view's UI part and the avatar is dimmed separately, so both need the
// call.
void HomeBuildingObj::ShowCannotCompose() {
  if (canvasGroup) canvasGroup->SetAlpha(0.5f);
  if (buildingAvatar) buildingAvatar->SetAlpha(0.5f);
}

void HomeBuildingObj::HideCannotCompose() {
  if (canvasGroup) canvasGroup->SetAlpha(1);
  if (buildingAvatar) buildingAvatar->SetAlpha(1);
}

// Sets one shared material on both sprites, so a later change to that material shows on each. A
// missing sprite is skipped.
void HomeBuildingObj::SetDayNightMaterial(const std::shared_ptr<Platform::Engine::Material>& material) {
  for (std::string_view name : {std::string_view("BackSprite"), std::string_view("IconSprite")}) {
    if (auto at = HboFind(GetTransform(), "Container", name))
      if (auto sprite = at->GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>())
        sprite->SetSharedMaterial(material);
  }
}

// An instance id of -1 gets no light. `isLight` keeps the avatar's answer, so it stays false when
// the avatar has no light to show.
void HomeBuildingObj::LightOn() {
  if (homeBuildingDE == nullptr || homeBuildingDE->InstanceId() == -1 || !buildingAvatar) {
    isLight = false;
    return;
  }
  isLight = buildingAvatar->LightOn();
}

void HomeBuildingObj::LightOff() {
  if (buildingAvatar) buildingAvatar->LightOff();
  isLight = false;
}

// Static lights are removed by instance id. The one under the old id goes first, otherwise it
// would stay on the map beside the new one.
void HomeBuildingObj::OnChangeInstanceId(int64_t lastId) {
  if (homeMapObject != nullptr) homeMapObject->RemoveStaticLight(lastId);
  LightOn();
}

void HomeBuildingObj::OnBuildingChangeStatus(StatusEnum status) { VisibleStatusEffect(true, status); }

// An effect belongs to the status it was shown for. Going from Idle to Working creates it, a
// second Working keeps it, and the return to Idle disposes it. `isVisible` only prevents a new
// effect; a running one goes through the change of status.
void HomeBuildingObj::VisibleStatusEffect(bool isVisible, StatusEnum status) {
  if (IsPreview()) return;
  if (status != currentStatus) {
    if (bindStateEffect && homeMapObject != nullptr) homeMapObject->DisposeMapEffect(bindStateEffect);
    bindStateEffect = {};
    currentStatus = status;
  }
  if (bindStateEffect) return;
  if (isVisible && status == StatusEnum::Working) ShowWorkingEffect();
}

// The effect is tied to the building's instance id. The host may give none, and then the handle
// stays empty and a later status call tries again.
void HomeBuildingObj::ShowWorkingEffect() {
  if (homeMapObject == nullptr || homeBuildingDE == nullptr) return;
  const std::string_view id = WorkingEffectId(homeBuildingDE->BuildingSub());
  if (id.empty()) return;
  bindStateEffect = homeMapObject->ShowMapEffect(std::string(id), homeBuildingDE->InstanceId());
  if (!bindStateEffect) return;
  for (auto& renderer : bindStateEffect->GetComponentsInChildren<Platform::Engine::Renderer>(true))
    renderer->SetSortingOrder(OrderWorkingEffect);
}

// Outside the view area the camera layer is ignored; EnterViewArea looks at it on the way in.
// HideCameraLayer itself already hides, and a layer that changes nothing ends early, so OnShow and
// OnHide run on real changes.
void HomeBuildingObj::OnCameraLayerChanged(int32_t layer) {
  if (!isEnterViewArea) return;
  const bool wanted = layer < HideCameraLayer;
  if (wanted == GetSceneObject().ActiveSelf()) return;
  GetSceneObject().SetActive(wanted);
  if (layer >= HideCameraLayer)
    OnHide();
  else
    OnShow();
}

// The flag is set before the layer test so that later camera changes are followed even if the view
// stays hidden now. Without a host the layer counts as 0.
void HomeBuildingObj::EnterViewArea() {
  if (isEnterViewArea) return;
  isEnterViewArea = true;
  const int32_t layer = homeMapObject != nullptr ? homeMapObject->CameraLayer() : 0;
  if (layer >= HideCameraLayer) {
    if (GetSceneObject().ActiveSelf()) OnHide();
  } else if (!GetSceneObject().ActiveSelf()) {
    OnShow();
  }
}

void HomeBuildingObj::OuterViewArea() {
  if (!isEnterViewArea) return;
  isEnterViewArea = false;
  if (GetSceneObject().ActiveSelf()) OnHide();
}

void HomeBuildingObj::OnShow() { GetSceneObject().SetActive(true); }
void HomeBuildingObj::OnHide() { GetSceneObject().SetActive(false); }

// Works by render layer and leaves the active state alone, unlike OnShow and OnHide.
void HomeBuildingObj::Show() {
  GetSceneObject().SetLayer(MapLayer());
  if (buildingAvatar) buildingAvatar->Show();
}

// Moves the object to the cache layer instead of deactivating it. The light is registered apart
// from the object, so it has to be switched off separately.
void HomeBuildingObj::Hide() {
  GetSceneObject().SetLayer(CacheLayer());
  if (buildingAvatar) buildingAvatar->Hide();
  LightOff();
}

// The map position is turned into a grid cell and tested against the building's whole area, so a
// tap on any of its cells counts. The cell stays in `tempGrid`.
bool HomeBuildingObj::IsInChoiceRange(float mapPosX, float mapPosY) {
  if (homeMapObject == nullptr || homeMapObject->IsHostDestroyed() || homeBuildingDE == nullptr) return false;
  const BuildingLocationComp* location = homeBuildingDE->Location();
  const MapBasicData* grid = homeBuildingDE->GetPlayerHome().GetMapBasicData().get();
  if (location == nullptr || grid == nullptr) return false;
  tempGrid = grid->Grid(mapPosX, mapPosY);
  return location->IsInArea(tempGrid.x, tempGrid.y);
}

// Takes the binding apart in order: light, listeners, avatar, then effects. These steps still need
// the building and host, so both pointers are cleared after them, and the base is disposed last.
void HomeBuildingObj::Dispose() {
  LightOff();
  if (listenedStatus != nullptr && statusListenerId >= 0) listenedStatus->RemoveListener(statusListenerId);
  listenedStatus = nullptr;
  statusListenerId = -1;
  if (homeBuildingDE != nullptr) {
    // These callbacks capture this view and would otherwise reach it after it has gone to the pool
    // or to another building.
    if (BuildingAvatarComp* avatarComp = homeBuildingDE->AvatarComp()) avatarComp->RemoveListener();
    if (BuildingLocationComp* location = homeBuildingDE->Location()) location->SyncAction = nullptr;
  }
  if (buildingAvatar) buildingAvatar->Dispose();
  // Passing Idle makes a running Working effect count as a status change, which disposes it, and
  // `false` keeps a new one from being made.
  VisibleStatusEffect(false, StatusEnum::Idle);
  DisposeEffect();
  // A disposed view waits in its pool and outlives its building and,
  // at the engine's end, its map view: it keeps neither.
  homeBuildingDE = nullptr;
  homeMapObject = nullptr;
  LifecycleComp::Dispose();
}

bool HomeBuildingObj::IsInViewArea(int32_t index) {
  return homeBuildingDE != nullptr && homeBuildingDE->Location() != nullptr &&
         homeBuildingDE->Location()->IsInArea(index);
}

// ---- bound map effects ----

std::shared_ptr<IMapEffectItem> HomeBuildingObj::SelfItem() {
  // The returned pointer shares ownership with the engine object but points at its IMapEffectItem
  // part. It is null when no shared pointer owns this object.
  std::shared_ptr<Platform::Engine::EngineObject> owner = weak_from_this().lock();
  if (owner == nullptr) return nullptr;
  return std::shared_ptr<IMapEffectItem>(owner, static_cast<IMapEffectItem*>(this));
}

// Binding the same effect twice is ignored, which also keeps its scale from being multiplied
// again. An effect bound while the view is inactive is deactivated with it.
void HomeBuildingObj::BindEffect(MapEffectObject* effectObject) {
  if (effectObject == nullptr) return;
  for (const auto& bound : effectList)
    if (bound.Get() == effectObject) return;
  effectList.push_back(Platform::Engine::HandleOf(effectObject));
  effectObject->BindObject(SelfItem(), SortItemID());
  // The factor multiplies the scale the effect already has: a local scale of 2 and an effect scale
  // of 1.5 give 3 * `ScaleBindEffect`. An effect without a configuration counts as 1.
  const float factor = (effectObject->mapEffect != nullptr ? effectObject->mapEffect->Scale() : 1.0f) * ScaleBindEffect;
  Platform::Engine::Transform& trans = effectObject->GetTransform();
  const Vector3 scale = trans.GetLocalScale();
  trans.SetLocalScale({scale.x * factor, scale.y * factor, scale.z * factor});
  if (!GetSceneObject().ActiveSelf()) effectObject->GetSceneObject().SetActive(false);
}

// The entry leaves the list before Dispose, so a call back into this method finds nothing to
// remove. An effect that is not bound here is left alone.
void HomeBuildingObj::RemoveEffect(MapEffectObject* effectObject) {
  if (effectObject == nullptr) return;
  for (auto it = effectList.begin(); it != effectList.end(); ++it) {
    if (it->Get() != effectObject) continue;
    effectList.erase(it);
    effectObject->Dispose();
    return;
  }
}

void HomeBuildingObj::DisposeEffect() {
  // The list is emptied before the first Dispose, so an effect that calls back into RemoveEffect
  // cannot disturb the loop.
  auto taken = std::move(effectList);
  effectList.clear();
  for (const auto& bound : taken)
    if (MapEffectObject* effect = bound.Get()) effect->Dispose();
}

void HomeBuildingObj::UpdateUnit(float deltaTime) {
  // Kept between frames so the per-frame update allocates nothing.
  static thread_local std::vector<MapEffectObject*> ended;
  ended.clear();
  for (const auto& bound : effectList)
    if (MapEffectObject* effect = bound.Get(); effect != nullptr && effect->UpdateLife(deltaTime))
      ended.push_back(effect);
  // Ended effects are removed after the walk, because RemoveEffect erases from `effectList` and
  // would invalidate the iteration above.
  for (MapEffectObject* effect : ended) RemoveEffect(effect);
}

void HomeBuildingObj::SetEffectsSortingOrder() {
  const int32_t order = ItemSortingOrder();
  for (const auto& bound : effectList)
    if (MapEffectObject* effect = bound.Get()) effect->SetSortingOrder(order);
}

// ---- other effects ----

void HomeBuildingObj::ShowRequestedEffect() {
  if (homeMapObject == nullptr) return;
  const ObjectHandle effect = homeMapObject->ShowMapEffect({}, SortItemID());
  if (!effect) return;
  for (auto& renderer : effect->GetComponentsInChildren<Platform::Engine::Renderer>(true))
    renderer->SetSortingOrder(OrderChosen);
}

// The fade is stopped before the alpha is restored, otherwise its next step could overwrite it. A
// status effect that still exists is made active again.
void HomeBuildingObj::CancelComposeEffect() {
  if (!buildingAvatar) return;
  buildingAvatar->StopFade();
  buildingAvatar->SetAlpha(1);
  if (bindStateEffect) bindStateEffect->SetActive(true);
}

void HomeBuildingObj::ShowExpandEffect(const std::string& effectName, const std::string& filePath,
                                       const Vector3& effectPos, const Vector3& effectScale) {
  // One live effect is kept for each name. A handle whose object is gone does not count, so the
  // effect is played again and its entry replaced.
  if (auto it = expandEffectDic.find(effectName); it != expandEffectDic.end() && it->second) return;
  if (homeMapObject == nullptr) return;
  ObjectHandle effect = homeMapObject->PlayEffect(effectName, filePath, &GetTransform(), true);
  if (!effect) return;
  for (auto& renderer : effect->GetComponentsInChildren<Platform::Engine::Renderer>(true)) {
    renderer->SetSortingLayerName(std::string(BuildingAvatar::SortingLayerName));
    renderer->SetSortingOrder(OrderChosen);
  }
  effect->GetTransform().SetLocalPosition(effectPos);
  effect->GetTransform().SetLocalScale(effectScale);
  expandEffectDic[effectName] = effect;
}

void HomeBuildingObj::HideExpandEffect(const std::string& effectName) {
  auto it = expandEffectDic.find(effectName);
  if (it == expandEffectDic.end()) return;
  // The handle is copied out because erasing the entry invalidates `it`.
  const ObjectHandle effect = it->second;
  expandEffectDic.erase(it);
  if (effect && homeMapObject != nullptr) homeMapObject->DestroyEffect(effect);
}

// Raises the view by 0.015 over the configured time, then puts it back at its starting position in
// one step. The time is in milliseconds, so 150 gives 0.15 s; without a configuration it is 0.
void HomeBuildingObj::PlaySelectAniEffect() {
  const Vector3 start = GetTransform().GetLocalPosition();
  const float seconds = ConfigMain::constant != nullptr
                            ? static_cast<float>(ConfigMain::constant->BuildTouchBounceTime) / 1000.0f
                            : 0.0f;
  auto handle = Platform::Engine::HandleOf(&GetTransform());
  if (selectBounce != nullptr && selectBounce->IsActive()) selectBounce->Kill();
  selectBounce = Platform::Engine::Tweens::To(
      [handle] { return handle ? handle->GetLocalPosition().y : 0.0f; },
      [handle](float y) {
        if (!handle) return;
        Vector3 p = handle->GetLocalPosition();
        p.y = y;
        handle->SetLocalPosition(p);
      },
      start.y + 0.015f, seconds);
  selectBounce->OnComplete([handle, start] {
    if (handle) handle->SetLocalPosition(start);
  });
}

// Walks the menu hierarchy by name and stops with an empty handle at the first missing level, for
// example while the bubble menu has not been created. Buildings without a collect component have
// no such target.
Platform::Engine::Handle<Platform::Engine::Transform> HomeBuildingObj::GetRewardTrans() const {
  if (homeBuildingDE == nullptr || !homeBuildingDE->HasCollectComp()) return {};
  auto at = Platform::Engine::HandleOf(&GetTransform());
  for (std::string_view name : {"MenusParent", "BuildingBubbleMenus(Clone)", "ProgressBtn", "ValueImg"}) {
    if (!at) return {};
    at = at->Find(name);
  }
  return at;
}

// ---- farm ----

bool FarmBuildingObject::IsFarmBound() const {
  // The other farm methods rely on this check: once it passes, the building, the home data and the
  // building's info are known to exist, so they use them without testing again.
  if (homeBuildingDE == nullptr || homeBuildingDE->BuildingSub() != kHboSubFarmland) return false;
  const auto& data = DataMain::playerHomeData;
  return data != nullptr && data->GetBuildingInfo(homeBuildingDE->InstanceId()) != nullptr;
}

// The remaining time in ten-thousandths of the full production time, rounded: 900 left of 3600
// gives 2500. A full time of zero or less answers 0 and avoids the division. Call it after
// IsFarmBound, since it does not test its pointers.
int64_t FarmBuildingObject::RemainingShare() const {
  const int32_t maxTime = ConfigTools::GetBuildingMaxProduceTime(homeBuildingDE->BuildingUpgradeCid());
  if (maxTime <= 0) return 0;
  const double remain = DataMain::playerHomeData->GetBuildingRemainingTime(homeBuildingDE->InstanceId());
  return static_cast<int64_t>(std::llround(remain * 10000.0 / maxTime));
}

// Crops stand while a product is set and the building is working; in any other state they are
// cleared. The remaining share tells the avatar how far production has come.
void FarmBuildingObject::ChangeSplitAvatar() {
  if (!IsFarmBound() || !buildingAvatar) return;
  const auto info = DataMain::playerHomeData->GetBuildingInfo(homeBuildingDE->InstanceId());
  const BuildingStatusComp* status = homeBuildingDE->StatusComp();
  if (info->ProductCid != 0 && status != nullptr && status->Status() == StatusEnum::Working)
    buildingAvatar->SetPlants(info->ProductCid, RemainingShare());
  else
    buildingAvatar->ClearCrops();
}

// The crops depend on the status as well as the product, so they are refreshed along with the
// working effect.
void FarmBuildingObject::OnBuildingChangeStatus(StatusEnum status) {
  VisibleStatusEffect(true, status);
  ChangeSplitAvatar();
}

// A share of 0 means no production time is left, so the crops are shown as finished whatever the
// current status is.
void FarmBuildingObject::ShowProductionFinish(int32_t productCid) { SetPlants(productCid, 0); }

void FarmBuildingObject::HideProductionFinish() {
  if (IsFarmBound() && buildingAvatar) buildingAvatar->ClearCrops();
}

void FarmBuildingObject::SetPlants(int32_t plantConfigId, int64_t remainTimePct) {
  if (IsFarmBound() && buildingAvatar) buildingAvatar->SetPlants(plantConfigId, remainTimePct);
}

// The crops follow the base call, so they are set on the avatar that was just chosen.
void FarmBuildingObject::SetAvatar(int32_t upgradeCfgId) {
  HomeBuildingObj::SetAvatar(upgradeCfgId);
  ChangeSplitAvatar();
}

// The base first returns the avatar to its resting place; the crops are then positioned against
// it.
void FarmBuildingObject::CancelDrag() {
  HomeBuildingObj::CancelDrag();
  ResetFarmBuildingPos();
}

// Unlike ChangeSplitAvatar, this looks at the product alone and not the status, and repositions
// crops without passing a new growth share. Without a product they are cleared.
void FarmBuildingObject::ResetFarmBuildingPos() {
  if (!IsFarmBound() || !buildingAvatar) return;
  const auto info = DataMain::playerHomeData->GetBuildingInfo(homeBuildingDE->InstanceId());
  if (info->ProductCid != 0)
    buildingAvatar->SetPlantsPos(info->ProductCid);
  else
    buildingAvatar->ClearCrops();
}
