// The home map view's building views: made from the building pool, kept
// by uid and by sub kind, re-keyed when the server confirms a temporary
// building, removed back into the pool; the building being placed, the
// occupied-area overlay, the building effects, and the host side the
// building views call.

#include <string>
#include <string_view>
#include <utility>

#include "anim/effects/client_effect_comp.h"
#include "anim/effects/client_effect_res_pool.h"
#include "anim/effects/map_effect_object.h"
#include "anim/effects/named_map_effect_play.h"
#include "game_utils/fun.h"
#include "game_utils/custom_game_object_pool.h"
#include "home/building_location_comp.h"
#include "home/home_building_comps.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_selected_building_comp.h"
#include "home/player_home.h"
#include "home/view/building_fun_menus_ui.h"
#include "home/view/building_info_ui.h"
#include "home/view/building_occupy_area_obj.h"
#include "home/view/home_map_choice_building_info.h"
#include "home/view/home_map_object.h"
#include "map/frame/map_main.h"
#include "map/frame/map_main_slots.h"
#include "map_data/map_basic_data.h"
#include "map_view/home_map_renderer.h"
#include "map_view/sorting_layer.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/animation/ui_animation_tools.h"
#include "ui/audio/audio_manager.h"
#include "ui/manager/ui_manager.h"
#include "ui/manager/ui_tools.h"

using Platform::Engine::HandleOf;
using Platform::Engine::Transform;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

namespace {

// Building sub kinds the view treats apart.
constexpr int32_t kSubGold = 2;
constexpr int32_t kSubFarmland = 3;
constexpr int32_t kSubFishGround = 5;
constexpr int32_t kSubEncounter = 18;

constexpr const char* kUnselectEffect = "BuildingUnselect_Land";
constexpr const char* kUnselectEffectPath = "Prefabs/Effect/GameMap/BuildingUnselect_Land";
constexpr const char* kUpgradeEffect = "Building_Upgrade_1";
constexpr const char* kUpgradeEffectPath = "Prefabs/Effect/GameMap/Building_Upgrade";
constexpr const char* kTravelFirePath = "Prefabs/Effect/Home_Travel_Fire";
constexpr const char* kBuildSound = "SFX_Btn_Build_Fall";

// Gives the upgrade effect's offset in the view's local space; ShowMapEffectBuildingUpgrade hands
// it to PlayBuildingEffect. Farmland (3), for example, gets (0.01, 0.103, 0). A sub kind without a
// case lands on the view's origin, and so does the 0 passed when the view has no building.
Vector3 HmbUpgradePos(int32_t sub) {
  switch (sub) {
    case kSubGold: return {0.016f, 0.114f, 0};
    case kSubFarmland: return {0.01f, 0.103f, 0};
    case kSubFishGround: return {-0.043f, 0.143f, 0};
    case HomeMapObject::kSubFishpond: return {0, 0.183f, 0};
    default: return {0, 0, 0};
  }
}

constexpr const char* kBuildingFuncMenusUIPath = "Prefabs/Map/Home/BuildingBubbleMenus";
constexpr const char* kBuildingFuncMenusBtnPath = "Prefabs/Map/Home/BuildingFuncMenusBtn";

// An empty model object named after its template, parked under the cache
// root; what the home UI puts in it is its own.
Platform::Engine::Handle<Platform::Engine::SceneObject> HmbMakeCachedModel(std::string_view path) {
  // Without a runtime or a cache root the handle comes back empty. CreatePools then leaves its
  // template field unset, so a later call tries again.
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (runtime == nullptr || !MapMain::CacheRoot) return {};
  // Takes the part after the last slash: "Prefabs/Map/Home/BuildingBubbleMenus" has that slash at
  // index 16, so the name is "BuildingBubbleMenus". With no slash, npos + 1 wraps to 0 and the
  // whole path becomes the name.
  auto model = runtime->CreateObject(std::string(path.substr(path.rfind('/') + 1)), &MapMain::CacheRoot->GetTransform());
  model->SetLayer(MapMain::CacheRoot->GetLayer());
  return model;
}

// The building template's shape: the avatar root with its two sprites,
// the menu canvas and a canvas group on the root. No template file is
// shipped, so the view builds it once under the cache root.
Platform::Engine::Handle<Platform::Engine::SceneObject> HmbMakeBuildingTemplate() {
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  auto model = HmbMakeCachedModel(HomeMapObject::kBuildingObjPath);
  if (!model || runtime == nullptr) return {};
  model->AddComponent<Platform::Engine::CanvasGroup>();
  auto container = runtime->CreateObject("Container", &model->GetTransform());
  runtime->CreateObject("IconSprite", &container->GetTransform())->AddComponent<Platform::Engine::SpriteRenderer>();
  runtime->CreateObject("BackSprite", &container->GetTransform())->AddComponent<Platform::Engine::SpriteRenderer>();
  runtime->CreateObject("MenusParent", &model->GetTransform())->AddComponent<Platform::Engine::Canvas>();
  // The sprites are found by their renderer component, so this has to follow the lines that attach
  // them. It passes on the layer the model took from the cache root.
  for (auto& child : model->GetComponentsInChildren<Platform::Engine::Renderer>(true))
    child->GetSceneObject().SetLayer(model->GetLayer());
  return model;
}

// The overlay's template: a quad's renderer beside the overlay, on the
// map root's layer.
Platform::Engine::Handle<BuildingOccupyAreaObj> HmbMakeOccupyArea() {
  auto object = HmbMakeCachedModel(BuildingOccupyAreaObj::PrefabPath);
  if (!object) return {};
  // Replaces the cache root's layer set by HmbMakeCachedModel. Without a map root the overlay
  // stays on the cache root's layer.
  if (MapMain::Root) object->SetLayer(MapMain::Root->GetLayer());
  object->AddComponent<Platform::Engine::MeshRenderer>()->SetSharedMaterial(
      std::make_shared<Platform::Engine::Material>(nullptr, "BuildingOccupyArea"));
  return object->AddComponent<BuildingOccupyAreaObj>();
}

}  // namespace

// ---- pools ----

void HomeMapObject::CreatePools() {
  // Each template and pool here is made only while its field is empty, so calling this again fills
  // in what is still missing. A template has to come before its pool, which is created from it; if
  // the template fails, the pool stays empty and CreateHomeBuildingObj returns null.
  if (!tempBuildingObj) tempBuildingObj = HmbMakeBuildingTemplate();
  if (!buildingObjPool && tempBuildingObj) buildingObjPool = CustomGameObjectPool::Create(tempBuildingObj);
  if (!tempBuildingFuncMenusUIObj) {
    tempBuildingFuncMenusUIObj = HmbMakeCachedModel(kBuildingFuncMenusUIPath);
    // The rewards child and the menu component go onto the template before the pool below is
    // created from it.
    if (tempBuildingFuncMenusUIObj)
      if (Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current()) {
        runtime->CreateObject("RewardsTrans", &tempBuildingFuncMenusUIObj->GetTransform());
        tempBuildingFuncMenusUIObj->AddComponent<BuildingFunMenusUI>();
      }
  }
  if (!buildingFuncMenusUIObjPool && tempBuildingFuncMenusUIObj)
    buildingFuncMenusUIObjPool = CustomGameObjectPool::Create(tempBuildingFuncMenusUIObj);
  if (!tempBuildingFuncMenusBtnObj) tempBuildingFuncMenusBtnObj = HmbMakeCachedModel(kBuildingFuncMenusBtnPath);
  if (!buildingFuncMenusBtnObjPool && tempBuildingFuncMenusBtnObj)
    buildingFuncMenusBtnObjPool = CustomGameObjectPool::Create(tempBuildingFuncMenusBtnObj);
  CreateFishingSpotPool();
  BuildingAvatar::CreateOrnamentPool(BaseRendererMaterial());
}

// Empties the pools but keeps the pool objects and their templates, so CreatePools has nothing to
// rebuild afterwards. allBuildings is not touched; views standing on the map go back through
// ReleaseBuilding.
void HomeMapObject::ClearPools() {
  for (CustomGameObjectPool* pool : {buildingObjPool.get(), buildingFuncMenusUIObjPool.get(),
                                     buildingFuncMenusBtnObjPool.get()})
    if (pool != nullptr) pool->Clear();
  if (fishingSpotObjPool != nullptr) fishingSpotObjPool->Clear();
}

// Null when there is no map frame or the frame has no base renderer. The result serves both the
// ornament pool and the day and night material of each new view.
std::shared_ptr<Platform::Engine::Material> HomeMapObject::BaseRendererMaterial() const {
  MapMain* frame = MapMain::Instance();
  IMapRenderer* renderer = frame != nullptr ? frame->BaseMapRenderer() : nullptr;
  return renderer != nullptr ? renderer->mapBaseRendererMat() : nullptr;
}

// ---- making, re-keying and removing views ----

HomeBuildingObj* HomeMapObject::CreateHomeBuildingObj(const std::shared_ptr<HomeBuildingDE>& building) {
  // Takes an object from the pool, fits it with the right kind of view and enters it under the
  // building's uid. An existing entry for that uid would simply be overwritten, so the caller
  // checks first, as OnAppendBuilding does. The type lists are left to the caller too, because
  // temporary buildings stay out of them.
  if (building == nullptr || !buildingObjPool) return nullptr;
  ObjectHandle object = buildingObjPool->Get();
  if (!object) return nullptr;
  const int64_t uid = building->InstanceId();
  object->SetName("BuildingObj_" + std::to_string(uid));
  if (MapMain::Root) object->SetLayer(MapMain::Root->GetLayer());
  ::SortingLayer* sorting = SortingLayer();
  if (sorting != nullptr && sorting->MapItemTransform() != nullptr) object->GetTransform().SetParent(sorting->MapItemTransform());
  // A pooled object keeps the view it had; one of the other kind goes.
  const bool farm = building->BuildingSub() == kSubFarmland;
  Platform::Engine::Handle<HomeBuildingObj> made = object->GetComponent<HomeBuildingObj>();
  // Compares "is a farm view" with "needs a farm view", so a mismatch in either direction counts.
  // A pooled farm view taken for a gold building gives true != false: it is destroyed at once, and
  // a plain view is added below before anything can pick up the old component.
  if (made && (dynamic_cast<FarmBuildingObject*>(made.Get()) != nullptr) != farm) {
    if (Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current()) runtime->DestroyImmediate(made.Get());
    made = {};
  }
  if (!made)
    made = farm ? Platform::Engine::Handle<HomeBuildingObj>(object->AddComponent<FarmBuildingObject>())
                : object->AddComponent<HomeBuildingObj>();
  HomeBuildingObj* view = made.Get();
  if (view == nullptr) return nullptr;
  view->SetBuildingDE(this, building.get());
  view->SetDayNightMaterial(BaseRendererMaterial());
  // The sort item shares ownership with the view through the aliasing constructor: it points at
  // the ISortItem base but counts on the view's own owner. A view that no shared pointer owns
  // gives an empty lock and is not sorted.
  if (sorting != nullptr)
    if (auto owner = view->weak_from_this().lock())
      sorting->AppendSortItem(std::shared_ptr<ISortItem>(owner, static_cast<ISortItem*>(view)));
  AppendChoiceItem(view);
  Fun::OutputLog(2, " >>> HomeMap Building Create ---- " + std::to_string(uid));
  if (homeUI != nullptr) homeUI->OnAppendBuildingFunMenus(view);
  allBuildings[uid] = view;
  // The view was given a bare pointer. This shared one is the map object's own hold on the
  // building for as long as the view is listed.
  buildingRecords[uid] = building;
  return view;
}

// Handles a temporary uid, a uid that already has a view, a known building whose uid has changed,
// and a new building. finishCallback runs only in the last two cases, and there even if no view
// could be made. For a null building, a temporary one or a uid already listed it is not called.
void HomeMapObject::OnAppendBuilding(const std::shared_ptr<HomeBuildingDE>& building, Action finishCallback) {
  if (building == nullptr) return;
  const int64_t uid = building->InstanceId();
  // Uids below 1 are temporary. A second call with the same one points the existing view at the
  // new record instead of making another view, and no type list is touched until the uid is a real
  // one.
  if (uid < 1) {
    if (HomeBuildingObj* view = GetHomeBuildingObj(uid)) {
      buildingRecords[uid] = building;
      view->SetBuildingDE(this, building.get());
    } else {
      CreateHomeBuildingObj(building);
      ShowMapEffectBuildingUnselect(uid);
    }
    return;
  }
  if (allBuildings.count(uid) != 0) return;
  auto same = buildingRecords.end();
  // Searches by object identity, because the building may already answer a new uid while the map
  // still holds it under the old one. A building stored under -5 that now reports 812 is found at
  // key -5 and its view moves to 812.
  for (auto it = buildingRecords.begin(); it != buildingRecords.end(); ++it)
    if (it->second == building) {
      same = it;
      break;
    }
  if (same != buildingRecords.end() && same->first != 0) {
    // Copied out because erasing the record invalidates the iterator, while the old uid is still
    // needed for the view below.
    const int64_t oldUid = same->first;
    HomeBuildingObj* view = allBuildings[oldUid];
    allBuildings.erase(oldUid);
    buildingRecords.erase(oldUid);
    allBuildings[uid] = view;
    buildingRecords[uid] = building;
    if (view != nullptr) {
      // The building already reports its new uid here, so the old one has to be passed in for the
      // view to know what it is changing from.
      view->OnChangeInstanceId(oldUid);
      view->GetSceneObject().SetName("HomeBuilding_" + std::to_string(uid));
    }
    AppendTypeBuilding(building->BuildingSub(), uid);
  } else if (HomeBuildingObj* view = CreateHomeBuildingObj(building)) {
    AppendTypeBuilding(building->BuildingSub(), uid);
    OnAppendRealBuilding(view);
    HomeSelectedBuildingComp* selected = playerHome != nullptr ? playerHome->Selected() : nullptr;
    // Gives a building added in construction mode its landing effect.
    // ShowMapEffectBuildingUnselect repeats the construction test before it plays the sound.
    if (selected != nullptr && selected->IsConstruction()) ShowMapEffectBuildingUnselect(uid);
  }
  if (finishCallback) finishCallback();
}

// Moves a temporary building to its confirmed uid. With tempId -3 and instanceId 900, the view and
// record leave -3 and are entered under 900, unless 900 has a view already, in which case that one
// stays. The menus are re-keyed first, so this happens even when no view is listed under tempId.
void HomeMapObject::OnBuildingValid(int64_t tempId, int64_t instanceId) {
  if (homeUI != nullptr) homeUI->OnBuildingFunMenusValid(tempId, instanceId);
  auto temp = allBuildings.find(tempId);
  if (temp == allBuildings.end()) return;
  HomeBuildingObj* tempView = temp->second;
  // Copied before the erase below, which would otherwise drop the map's hold on the building.
  std::shared_ptr<HomeBuildingDE> record = buildingRecords[tempId];
  allBuildings.erase(temp);
  buildingRecords.erase(tempId);
  if (allBuildings.count(instanceId) == 0) {
    allBuildings[instanceId] = tempView;
    buildingRecords[instanceId] = record;
  } else if (tempView != nullptr) {
    // The confirmed uid has a view already: the temporary one leaves the
    // map for good.
    ReleaseBuilding(tempId, tempView);
  }
  // Whichever branch ran, instanceId has an entry by now, so the index operator finds one rather
  // than adding it. The view may be the moved one or the one that was there before.
  HomeBuildingObj* view = allBuildings[instanceId];
  if (view != nullptr) view->OnChangeInstanceId(tempId);
  // AppendTypeBuilding skips an id it already holds, so a uid that was listed before does not
  // appear twice.
  if (const auto& kept = buildingRecords[instanceId]) AppendTypeBuilding(kept->BuildingSub(), instanceId);
  OnAppendRealBuilding(view);
}

// The order matters. The ruin effect finds its view by uid, so it must play before the entry is
// erased, and ReleaseBuilding reads the building's sub kind from buildingRecords, so the records
// go last. The info panel, arrows and overlay are hidden whichever building they belonged to.
void HomeMapObject::OnRemoveBuilding(int64_t buildingUid, bool showEffect) {
  auto found = allBuildings.find(buildingUid);
  if (found == allBuildings.end()) return;
  HomeBuildingObj* view = found->second;
  if (showEffect) ShowMapEffectBuildingRuin(buildingUid);
  HideBuildingInfoUI();
  HideSelectedArrows();
  VisibleBuildingOccupyArea(false, nullptr);
  ReleaseBuilding(buildingUid, view);
  allBuildings.erase(buildingUid);
  buildingRecords.erase(buildingUid);
}

void HomeMapObject::OnRemoveAllBuildings() {
  HideSelectedArrows();
  RemoveAllBuildingsNow();
}

void HomeMapObject::RemoveAllBuildingsNow() {
  // ReleaseBuilding itself erases nothing from allBuildings or buildingRecords, which lets this
  // loop walk the map. The containers are cleared only afterwards, because each release still
  // looks up its record.
  for (const auto& [uid, view] : allBuildings) ReleaseBuilding(uid, view);
  allBuildings.clear();
  buildingRecords.clear();
  allTypeBuildings.clear();
}

// The sorting layer keeps its item: a view back in the pool is the same
// object the next building takes.
void HomeMapObject::ReleaseBuilding(int64_t buildingUid, HomeBuildingObj* buildingObj) {
  if (buildingObj == nullptr) return;
  // The object lives on in the pool, so a pointer left in the choice list would still be offered
  // as a map item although no building stands behind it.
  RemoveChoiceItem(buildingObj);
  auto record = buildingRecords.find(buildingUid);
  // The sub kind comes from the record, not from the view. When OnBuildingValid releases a
  // temporary view its record is already erased, so this step is skipped and the type lists stay
  // as they are.
  if (record != buildingRecords.end() && record->second != nullptr)
    RemoveTypeBuilding(record->second->BuildingSub(), buildingUid);
  // The view lets go of its building before the object is put back, so the next taker does not
  // start with the old one's state.
  buildingObj->Dispose();
  if (homeUI != nullptr) homeUI->OnRemoveBuildingFunMenus(buildingUid);
  if (buildingObjPool) buildingObjPool->Put(HandleOf(&buildingObj->GetSceneObject()));
}

// Null means no list was made for this kind. A list whose last id was removed stays in the map and
// comes back empty, so callers test for both. The pointer leads into allTypeBuildings and must not
// be kept across RemoveAllBuildingsNow, which clears it.
std::vector<int64_t>* HomeMapObject::GetTypeBuildings(int32_t type) {
  auto found = allTypeBuildings.find(type);
  return found != allTypeBuildings.end() ? &found->second : nullptr;
}

// Creates the list on first use and keeps ids unique and in the order they were added.
void HomeMapObject::AppendTypeBuilding(int32_t type, int64_t id) {
  std::vector<int64_t>& ids = allTypeBuildings[type];
  for (int64_t known : ids)
    if (known == id) return;
  ids.push_back(id);
}

void HomeMapObject::RemoveTypeBuilding(int32_t type, int64_t id) {
  if (std::vector<int64_t>* ids = GetTypeBuildings(type)) std::erase(*ids, id);
}

HomeBuildingObj* HomeMapObject::GetHomeBuildingObj(int64_t buildingUid) {
  auto found = allBuildings.find(buildingUid);
  return found != allBuildings.end() ? found->second : nullptr;
}

// Keeps one entry per pointer. The list does not own its items, so a view has to be taken out when
// it leaves the map, as ReleaseBuilding does.
void HomeMapObject::AppendChoiceItem(IChoiceMapItem* item) {
  if (item == nullptr) return;
  for (IChoiceMapItem* known : allMapChoiceItems)
    if (known == item) return;
  allMapChoiceItems.push_back(item);
}

void HomeMapObject::RemoveChoiceItem(IChoiceMapItem* item) {
  std::erase(allMapChoiceItems, item);
}

// ---- the building being placed ----

void HomeMapObject::OnShowConstructionBuildingObj(const std::shared_ptr<HomeBuildingDE>& building,
                                                  bool jumpToBuilding) {
  // OnCancelConstructionBuildingObj returns at once while this flag is set, so a new placement
  // clears it to make cancelling possible again.
  isCancelConstruction = false;
  if (UIManager* ui = UIManager::Existing(); ui != nullptr && !ui->IsHideAllUI()) ui->HideAllUI();
  UITools::ShowHomeEditUI(true, nullptr);
  // The camera move may finish after this map object is gone, so the callback holds a handle and
  // tests it instead of capturing this. The building is captured as a shared pointer and stays
  // alive until then.
  const Platform::Engine::Handle<HomeMapObject> self = HandleOf(this);
  auto show = [self, building] {
    HomeMapObject* view = self.Get();
    if (view == nullptr) return;
    view->ShowConstructionBuildingObj(building);
    if (building != nullptr) view->OnShowConstructionBuilding(building->BuildingUpgradeCid());
  };
  // The camera goes to the building's pivot first and shows it on arrival. Without a jump request,
  // a home map or a location there is nothing to wait for, and the building is shown at once.
  const BuildingLocationComp* location = building != nullptr ? building->Location() : nullptr;
  if (jumpToBuilding && playerHomeMap != nullptr && location != nullptr)
    playerHomeMap->BaseCameraMoveTo(location->PivotGridIndex(), show);
  else
    show();
}

void HomeMapObject::ShowConstructionBuildingObj(const std::shared_ptr<HomeBuildingDE>& building) {
  if (building == nullptr) return;
  // The placed building's view is a copy of the template, not a pooled object. It is made once,
  // reused for later placements and never entered in allBuildings here, so lookups by uid do not
  // return it.
  if (!constructionBuildingObj && tempBuildingObj) {
    Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
    ::SortingLayer* sorting = SortingLayer();
    if (runtime != nullptr) {
      ObjectHandle copy = runtime->Instantiate(*tempBuildingObj, sorting != nullptr ? sorting->Transform() : nullptr);
      if (copy) constructionBuildingObj = copy->AddComponent<HomeBuildingObj>();
    }
  }
  HomeBuildingObj* view = constructionBuildingObj.Get();
  if (view == nullptr) return;
  view->GetSceneObject().SetName("ConstructionBuilding_" + std::to_string(building->BuildingUpgradeCid()));
  if (BuildingStatusComp* status = building->StatusComp()) status->ChangeStatus(BuildingStatusComp::StatusEnum::Idle);
  // Holds the building while it is being placed, since the view gets only a bare pointer.
  // HideConstructionBuildingObj drops it after the view has been disposed.
  constructionBuilding = building;
  view->SetBuildingDE(this, building.get());
  view->Show();
  if (homeUI != nullptr) homeUI->ShowConstructionMenu(view, playerHomeMap != nullptr && playerHomeMap->IsLocal());
  ChoiceBuildingInfo().Choice(view, building, nullptr);
  SetSelectedArrows(building);
  VisibleBuildingOccupyArea(true, building);
}

void HomeMapObject::HideConstructionBuildingObj() {
  // Only hides and empties the view; the object stays for the next placement. The arrows and the
  // occupied-area overlay are left alone, so a caller that ends the placement hides them itself,
  // as OnCancelConstructionBuildingObj does.
  if (HomeBuildingObj* view = constructionBuildingObj.Get()) {
    view->Hide();
    view->Dispose();
  }
  constructionBuilding = nullptr;
  if (homeUI != nullptr) homeUI->HideConstructionMenu();
  if (choiceBuildingInfo != nullptr) choiceBuildingInfo->ResetIsConstruction();
}

void HomeMapObject::OnCancelConstructionBuildingObj() {
  if (isCancelConstruction) return;
  // Comes before the view test, so the UI hidden by OnShowConstructionBuildingObj returns even
  // when no construction view was made.
  if (UIManager* ui = UIManager::Existing()) ui->ShowAllUI();
  HomeBuildingObj* view = constructionBuildingObj.Get();
  if (view == nullptr) return;
  // The drag ends first, while the view still has its building; the next call disposes the view
  // and lets the building go.
  view->CancelDrag();
  HideConstructionBuildingObj();
  HideSelectedArrows();
  VisibleBuildingOccupyArea(false, nullptr);
  if (homeUI != nullptr) homeUI->ChangeCanvasGroupAlpha(1);
}

// ---- the occupied-area overlay ----

void HomeMapObject::VisibleBuildingOccupyArea(bool isVisible, const std::shared_ptr<HomeBuildingDE>& building) {
  // Hiding ignores the building, so callers pass null. Showing with a null building or one without
  // a location leaves the overlay as it was.
  BuildingOccupyAreaObj* overlay = buildingOccupyAreaObj.Get();
  if (!isVisible) {
    if (overlay != nullptr && overlay->IsShow()) overlay->Hide();
    return;
  }
  if (building == nullptr || building->Location() == nullptr) return;
  const ElementArea& area = building->Location()->GetElementArea();
  // An overlay already up for the same area type only has to follow the building, so it is moved.
  // Another type, or a hidden overlay, goes through the full show below.
  if (overlay != nullptr && overlay->IsShow() && overlay->AreaType() == building->AreaType()) {
    overlay->SyncPos(area, false);
    return;
  }
  // Made on first use and then kept; hiding it does not destroy it.
  if (overlay == nullptr) {
    buildingOccupyAreaObj = HmbMakeOccupyArea();
    overlay = buildingOccupyAreaObj.Get();
    if (overlay == nullptr) return;
  }
  overlay->Show();
  overlay->ShowBuildingArea(playerHome, area, building->AreaType());
}

BuildingOccupyAreaObj* HomeMapObject::OccupyAreaObj() const {
  return buildingOccupyAreaObj.Get();
}

bool HomeMapObject::BuildingAreaOccupyIsShow() const {
  const BuildingOccupyAreaObj* overlay = buildingOccupyAreaObj.Get();
  return overlay != nullptr && overlay->IsShow();
}

// ---- effects ----

void HomeMapObject::ShowMapEffectBuildingSelect(HomeBuildingDE* building) {
  // Buildings that do not exist, ports and buildings without a location get no selection effect.
  if (building == nullptr || building->BuildingStatus() == BuildingStatusEnum::NotExist) return;
  if (building->BuildingSub() == kSubPort || building->Location() == nullptr) return;
  const ElementArea& area = building->Location()->GetElementArea();
  // The area's size is passed as columns in x and rows in y, so a building 3 columns wide and 2
  // rows deep gives (3, 2, 0). HideMapEffectBuildingSelect ends the effect by the same name.
  PlayEffectInMap(kSelectEffectName, "Effect", building->Location()->CenterPos(),
                  Vector3{static_cast<float>(area.SizeCols()), static_cast<float>(area.SizeRows()), 0},
                  kSelectEffectOrder, true);
}

void HomeMapObject::HideMapEffectBuildingSelect() {
  if (const auto& play = MapEffectPlay()) play->HideMapEffectByEffectName(kSelectEffectName);
}

void HomeMapObject::ShowBuildingSelectEffect(int64_t buildingUid) {
  if (HomeBuildingObj* view = GetHomeBuildingObj(buildingUid)) ShowMapEffectBuildingSelect(view->GetHomeBuildingDE());
}

void HomeMapObject::PlayBuildingEffect(HomeBuildingObj& view, const char* fileName, const char* filePath,
                                       int32_t animationType, int32_t order, const Vector3& localPos, float scale) {
  // Takes an effect from the shared pool, hangs it on the view and sends it back when it has
  // played. If the pool gives none, nothing is shown.
  const EffectCompHandle comp = ClientEffectResPool::Get(fileName, filePath, animationType,
                                                         HandleOf(&view.GetTransform()), false);
  IClientEffectComp* effect = comp.Get();
  if (effect == nullptr) return;
  Transform& trans = effect->GetTransform();
  trans.SetParent(&view.GetTransform());
  trans.SetLocalPosition(localPos);
  trans.SetLocalScale({scale, scale, scale});
  effect->SetSortingOrder(MapEffectObject::kSortingLayer, order);
  // Set before Play, so the end of playback cannot be missed. The callback captures neither the
  // view nor the map and so may outlive both. It tests for a destroyed effect, because one hanging
  // on the view can go down with it.
  effect->SetPlayFinished([](const EffectCompHandle& played) {
    if (IClientEffectComp* c = played.Get(); c != nullptr && !c->IsDestroy()) ClientEffectResPool::Put(played);
  });
  effect->Play(false);
}

void HomeMapObject::ShowMapEffectBuildingUnselect(int64_t buildingUid) {
  HomeBuildingObj* view = GetHomeBuildingObj(buildingUid);
  if (view == nullptr) return;
  HideMapEffectBuildingSelect();
  ShowMapEffectBuildingRuin(buildingUid);
  HomeSelectedBuildingComp* selected = playerHome != nullptr ? playerHome->Selected() : nullptr;
  if (selected != nullptr && selected->IsConstruction())
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(kBuildSound);
}

void HomeMapObject::ShowMapEffectBuildingRuin(int64_t buildingUid) {
  HomeBuildingObj* view = GetHomeBuildingObj(buildingUid);
  if (view == nullptr) return;
  const ::MapBasicData* data = playerHome != nullptr ? playerHome->GetMapBasicData().get() : nullptr;
  // The effect sits two thirds of the building's rows up. With a tile height of 0.5 and 2 rows, y
  // is 0.5 * (2 * 2 / 3), about 0.67; rows is a float so that the division keeps its fraction.
  // Missing map data or location makes the offset 0, the view's origin.
  const float tileH = data != nullptr ? data->viewTiledH : 0;
  const HomeBuildingDE* building = view->GetHomeBuildingDE();
  const float rows = building != nullptr && building->Location() != nullptr
                         ? static_cast<float>(building->Location()->GetElementArea().SizeRows())
                         : 0;
  PlayBuildingEffect(*view, kUnselectEffect, kUnselectEffectPath, static_cast<int32_t>(AnimationTypeEnum::Animator),
                     kUnselectEffectOrder, {0, tileH * (rows * 2 / 3), 0}, 0.2f);
}

void HomeMapObject::ShowMapEffectBuildingUpgrade(int64_t buildingUid) {
  HomeBuildingObj* view = GetHomeBuildingObj(buildingUid);
  if (view == nullptr) return;
  const HomeBuildingDE* building = view->GetHomeBuildingDE();
  PlayBuildingEffect(*view, kUpgradeEffect, kUpgradeEffectPath, static_cast<int32_t>(AnimationTypeEnum::Particels),
                     kUpgradeEffectOrder, HmbUpgradePos(building != nullptr ? building->BuildingSub() : 0), 0.1f);
}

// Looks only at the first building of the encounter kind. Null covers a missing home, an empty
// list and a building without a view, and both travel merchant methods test for it.
HomeBuildingObj* HomeMapObject::EncounterBuildingObj() {
  HomeConstructionComp* construction = playerHome != nullptr ? playerHome->Constrcution() : nullptr;
  const auto list = construction != nullptr ? construction->GetBySub(kSubEncounter) : nullptr;
  if (list == nullptr || list->empty() || list->front() == nullptr) return nullptr;
  return GetHomeBuildingObj(list->front()->InstanceId());
}

void HomeMapObject::ShowTravelMerchantBuildingEffect() {
  if (HomeBuildingObj* view = EncounterBuildingObj())
    view->ShowExpandEffect(kTravelFireEffectName, kTravelFirePath, {0.0035f, 0.14f, 0.1f}, {0.1f, 0.1f, 0.1f});
}

void HomeMapObject::HideTravelMerchantBuildingEffect() {
  if (HomeBuildingObj* view = EncounterBuildingObj()) view->HideExpandEffect(kTravelFireEffectName);
}

// This and HideAllBuilding switch each view's cannot-compose state off and on. No view is removed
// and allBuildings stays the same.
void HomeMapObject::ShowAllBuilding() {
  for (const auto& [uid, view] : allBuildings)
    if (view != nullptr) view->HideCannotCompose();
}

void HomeMapObject::HideAllBuilding() {
  for (const auto& [uid, view] : allBuildings)
    if (view != nullptr) view->ShowCannotCompose();
}

void HomeMapObject::BuildingLongPressFinish(HomeBuildingObj* buildingObj) {
  if (buildingObj == nullptr) return;
  buildingObj->HideBack();
  HideSelectedArrows();
  HomeBuildingDE* building = buildingObj->GetHomeBuildingDE();
  // The overlay call takes a shared pointer while the view gives a bare one, hence
  // BuildingRecordOf.
  if (building != nullptr) VisibleBuildingOccupyArea(true, BuildingRecordOf(building));
  BuildingInfoUI* info = InfoPanel();
  if (info == nullptr) return;
  // The panel may be showing another building than the one pressed. Its uid is read before the
  // panel is hidden, so that the right bubble is switched.
  if (HomeBuildingDE* shown = info->GetHomeBuildingDE()) OnChangeSelectBubbleShow(shown->InstanceId(), false, nullptr);
  info->Hide();
}

void HomeMapObject::OnShowBuildingRewardElement(int64_t buildingUid, int32_t type, int32_t itemCid, int32_t itemNum) {
  HomeBuildingObj* view = GetHomeBuildingObj(buildingUid);
  if (view == nullptr || view->IsDestroyed()) return;
  if (type == 1) {
    // The view and the map object may both go during the delay, so the callback holds handles. A
    // missing map ends it, but the view is passed on as it is, so the hook has to accept null.
    const Platform::Engine::Handle<HomeMapObject> self = HandleOf(this);
    const Platform::Engine::Handle<HomeBuildingObj> target = HandleOf(view);
    // Spreads type 1 rewards over half a second to a second: a draw of 750 gives 0.75 s. Types 2
    // and 3 call the hook at once, and other types do nothing.
    const float delay = static_cast<float>(RandomRange(500, 1000)) / 1000.0f;
    UIAnimationTools::OnTweenToDelayed(delay, [self, target, itemCid, itemNum] {
      HomeMapObject* map = self.Get();
      if (map == nullptr) return;
      // The hook is copied to a local, so replacing the delegate during the call does not destroy
      // the function that is running.
      if (auto hook = map->Delegate_ShowBuildingRewardElement) hook(target.Get(), 1, itemCid, itemNum);
    });
    return;
  }
  if (type == 2 || type == 3)
    if (auto hook = Delegate_ShowBuildingRewardElement) hook(view, type, itemCid, itemNum);
}

// ---- the building views' host ----

int32_t HomeMapObject::CameraLayer() const {
  return playerHomeMap != nullptr ? playerHomeMap->CameraLayer : 0;
}

void HomeMapObject::SetBuildingSkinParam(int32_t upgradeCfgId, const std::shared_ptr<BuildingAvatarParam>& param) {
  if (auto hook = HandlerSetBuildingSkinParam) hook(upgradeCfgId, param);
}

void HomeMapObject::AddOrUpdateStaticLight(int64_t id, float x, float y, float r, int32_t type) {
  if (HomeMapRenderer* renderer = homeMapRenderer.Get()) renderer->AddOrUpdateStaticLight(id, x, y, r, type);
}

void HomeMapObject::RemoveStaticLight(int64_t id) {
  if (HomeMapRenderer* renderer = homeMapRenderer.Get()) renderer->RemoveStaticLight(id);
}

HomeMapObject::ObjectHandle HomeMapObject::PlayEffect(const std::string& fileName, const std::string& filePath,
                                                      Transform* parent, bool loop) {
  ClientEffectResPool* pool = ClientEffectResPool::Shared();
  if (pool == nullptr || parent == nullptr) return {};
  const EffectCompHandle comp = pool->PlayerEffectByLocalPath(fileName, filePath,
                                                              static_cast<int32_t>(AnimationTypeEnum::Animator),
                                                              HandleOf(parent), loop);
  IClientEffectComp* effect = comp.Get();
  if (effect == nullptr) return {};
  ObjectHandle object = HandleOf(&effect->GetSceneObject());
  // Callers receive only the scene object, while the pool works with the component. This entry
  // leads from one to the other when DestroyEffect or ReturnAvatarEffect is called.
  playedEffects[object.Get()] = comp;
  return object;
}

EffectCompHandle HomeMapObject::TakePlayedEffect(const ObjectHandle& effect) {
  // Looks up and forgets in one step, so handing the same object back twice finds nothing the
  // second time. The component is copied out before the erase, which invalidates the iterator.
  auto found = playedEffects.find(effect.Get());
  if (found == playedEffects.end()) return {};
  const EffectCompHandle comp = found->second;
  playedEffects.erase(found);
  return comp;
}

void HomeMapObject::DestroyEffect(const ObjectHandle& effect) {
  // Ends the effect for good through the pool, where ReturnAvatarEffect puts it back for reuse. An
  // object that is not in playedEffects is ignored.
  const EffectCompHandle comp = TakePlayedEffect(effect);
  if (!comp) return;
  if (ClientEffectResPool* pool = ClientEffectResPool::Shared()) pool->DestroyEffectComp(comp);
}

// One effect component per request, from the shared effect pool; it goes
// back there when the avatar lets it go.
void HomeMapObject::RequestAvatarEffect(const BuildingAvatarParam& param,
                                        std::function<void(const ObjectHandle&)> deliver) {
  if (param.effectFileName.empty() || !deliver) return;
  Transform* parent = MapMain::CacheRoot ? &MapMain::CacheRoot->GetTransform() : &GetTransform();
  // The avatar's effect type is one higher than the animation type passed here, so 1 becomes 0. If
  // no effect can be had, deliver is not called.
  const EffectCompHandle comp = ClientEffectResPool::Get(param.effectFileName, param.effectFilePath,
                                                         param.effectType - 1, HandleOf(parent), true);
  IClientEffectComp* effect = comp.Get();
  if (effect == nullptr) return;
  effect->Play(true);
  ObjectHandle object = HandleOf(&effect->GetSceneObject());
  // Recorded before deliver runs, because the receiver may return the effect straight away and
  // TakePlayedEffect must find it then.
  playedEffects[object.Get()] = comp;
  deliver(object);
}

void HomeMapObject::ReturnAvatarEffect(const std::string& /*fileName*/, const ObjectHandle& effect) {
  const EffectCompHandle comp = TakePlayedEffect(effect);
  if (comp) ClientEffectResPool::Put(comp);
}

HomeMapObject::ObjectHandle HomeMapObject::ShowMapEffect(const std::string& mapEffectId, int64_t bindItemId) {
  // The effect binds to a listed building view; a uid without one gives an empty handle.
  HomeBuildingObj* view = GetHomeBuildingObj(bindItemId);
  if (view == nullptr) return {};
  auto launch = std::make_shared<LaunchMapEffect>();
  launch->MapEffectId = mapEffectId;
  launch->bindItemId = bindItemId;
  // The qualifier reaches the base class method, which this class's own ShowMapEffect would
  // otherwise hide.
  MapEffectObject* effect = MapObject::ShowMapEffect(launch, view->SelfItem());
  return effect != nullptr ? HandleOf(&effect->GetSceneObject()) : ObjectHandle{};
}

void HomeMapObject::DisposeMapEffect(const ObjectHandle& effect) {
  if (!effect) return;
  // An object without a MapEffectObject component is left as it is.
  if (auto object = effect->GetComponent<MapEffectObject>()) object->Dispose();
}
