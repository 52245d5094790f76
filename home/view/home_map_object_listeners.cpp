// The view's listeners on the controller and the model, its script hooks
// and the recommended-cell searches it answers for the model.

#include <string_view>
#include <utility>

#include "home/home_area_comp.h"
#include "home/home_construction_comp.h"
#include "home/home_map_block_comp.h"
#include "home/home_opening_buildings_comp.h"
#include "home/player_home.h"
#include "home/view/home_map_object.h"
#include "home/view/home_reward_box_object.h"
#include "map/base_map.h"
#include "map_data/map_basic_data.h"
#include "map_data/view_area.h"
#include "map_view/map_basic_layer.h"
#include "platform/engine/engine_object.h"
#include "ui/manager/ui_manager.h"

namespace {

// Names of the two cell layers the recommended-cell searches read. The area layer is matched
// against the wanted area type; the building layer is compared either with zero or with the value
// under the camera.
constexpr std::string_view kHmoAreaLayer = "AreaLayer";
constexpr std::string_view kHmoBuildingLayer = "BuildingLayer";

}  // namespace

// Every handler holds the view weakly: slots the view leaves in place
// outlive it, and then reach nothing.
void HomeMapObject::RegistListeners() {
  // Clearing comes before the null check, so a view without a map still lets go of the home's
  // slots and the box views. The five slots that the clear leaves in place are overwritten further
  // down.
  RemoveAllListeners();
  PlayerHomeMap* map = playerHomeMap;
  if (map == nullptr) return;
  const Platform::Engine::Handle<HomeMapObject> self = Platform::Engine::HandleOf(this);
  // Plain assignment replaces what a slot held, so a second view registering on the same
  // controller takes the events over from the first.
  map->OnCameraLayerChanged = [self](int32_t layer) {
    if (HomeMapObject* view = self.Get()) view->OnChangeCameraLayer(layer);
  };
  map->OnFocusGridEvent = [self](int32_t col, int32_t row) {
    if (HomeMapObject* view = self.Get()) view->OnFocusGrid(col, row);
  };
  map->OnAppendBuildingEvent = [self](const std::shared_ptr<HomeBuildingDE>& building, Action done) {
    // The completion is moved on into OnAppendBuilding. If the view is gone, done is dropped
    // without being called, so the sender cannot count on it running.
    if (HomeMapObject* view = self.Get()) view->OnAppendBuilding(building, std::move(done));
  };
  map->OnRemoveBuildingEvent = [self](int64_t uid, bool showEffect) {
    if (HomeMapObject* view = self.Get()) view->OnRemoveBuilding(uid, showEffect);
  };
  map->OnRemoveAllBuildingsEvent = [self] {
    if (HomeMapObject* view = self.Get()) view->OnRemoveAllBuildings();
  };
  map->OnBuildingValidEvent = [self](int64_t tempId, int64_t validId) {
    if (HomeMapObject* view = self.Get()) view->OnBuildingValid(tempId, validId);
  };
  map->OnCancelSelectBuildingEvent = [self](const std::shared_ptr<HomeBuildingDE>& building,
                                            bool showEffect, bool closeMenu) {
    if (HomeMapObject* view = self.Get()) view->OnCancelSelectBuilding(building, showEffect, closeMenu);
  };
  map->OnSelectBuildingEvent = [self](const std::shared_ptr<HomeBuildingDE>& building, bool isPush,
                                      Action callback) {
    if (HomeMapObject* view = self.Get()) view->OnSelectBuilding(building, isPush, std::move(callback));
  };
  map->OnCancelConstructionBuilding = [self] {
    if (HomeMapObject* view = self.Get()) view->OnCancelConstructionBuildingObj();
  };
  map->OnShowConstructionBuilding = [self](const std::shared_ptr<HomeBuildingDE>& building, bool jump) {
    if (HomeMapObject* view = self.Get()) view->OnShowConstructionBuildingObj(building, jump);
  };
  map->OnWorkerUnitAppendEvent = [self](HomeWorkerUnit* worker, bool isValid) {
    if (HomeMapObject* view = self.Get()) view->OnAppendUnit(worker, isValid);
  };
  map->OnWorkerUnitRemoveEvent = [self](int64_t uid) {
    if (HomeMapObject* view = self.Get()) view->OnRemoveUnit(uid);
  };
  map->OnRemoveWorkerUnitListEvent = [self](const std::vector<int64_t>& uids) {
    if (HomeMapObject* view = self.Get()) view->OnRemoveWorkerUnitList(uids);
  };
  map->OnWorkerUnitRemoveAllEvent = [self] {
    if (HomeMapObject* view = self.Get()) view->OnRemoveAllWorkers();
  };
  // Reached only when the map exists. A map without a home still gets its own slots, and the area,
  // reward and recommended-cell slots are skipped.
  if (PlayerHome* home = playerHome) {
    home->onAreaChanged = [self](const std::vector<int32_t>& grids, bool used) {
      if (HomeMapObject* view = self.Get()) view->OnAreaChanged(grids, used);
    };
    home->completeHomeEventment = [self](const std::shared_ptr<RewardEvtOrder>& order) {
      if (HomeMapObject* view = self.Get()) view->OnHideRewardEvtBubble(order);
    };
    if (HomeOpeningBuildingsComp* opening = home->OpeningBuildings()) {
      // These two slots are queries rather than notifications: the view appends its answer to out,
      // and out stays as it was when the view is gone.
      opening->OnFindRecommendGridInViewArea = [self](int32_t areaType, std::vector<int32_t>& out) {
        if (HomeMapObject* view = self.Get()) view->FindAllRecommendGridInViewArea(areaType, out);
      };
      opening->OnFindRecommendGridByCameraCenter = [self](int32_t areaType, std::vector<int32_t>& out) {
        if (HomeMapObject* view = self.Get()) view->FindAllRecommendGridByCameraCenter(areaType, out);
      };
    }
  }
  map->OnCreateBuildingRewardElementEvent = [self](int64_t uid, int32_t type, int32_t cid, int32_t num) {
    if (HomeMapObject* view = self.Get()) view->OnShowBuildingRewardElement(uid, type, cid, num);
  };
  map->OnAppendFishingSpotEvent = [self](int32_t mapLocation, int32_t quality) {
    if (HomeMapObject* view = self.Get()) view->OnAppendFishingSpot(mapLocation, quality);
  };
  map->OnRemoveFishingSpotEvent = [self](int32_t mapLocation) {
    if (HomeMapObject* view = self.Get()) view->OnRemoveFishingSpot(mapLocation);
  };
  map->OnRemoveAllFishingSpotEvent = [self] {
    if (HomeMapObject* view = self.Get()) view->OnRemoveAllFishingSpots();
  };
}

// Focus grid, building valid, select, cancel select and the worker list
// stay: the script layer's edit flow keeps reaching the view through them.
void HomeMapObject::RemoveAllListeners() {
  // Stands outside the map check, so the box views are uninstalled even when the controller has
  // gone. OnAppendRewardBox calls InstallRewardBoxViews before it passes on a box.
  if (rewardBoxViews != nullptr) rewardBoxViews->Uninstall();
  if (PlayerHomeMap* map = playerHomeMap) {
    map->OnCameraLayerChanged = nullptr;
    map->OnAppendBuildingEvent = nullptr;
    map->OnRemoveBuildingEvent = nullptr;
    map->OnRemoveAllBuildingsEvent = nullptr;
    map->OnCancelConstructionBuilding = nullptr;
    map->OnShowConstructionBuilding = nullptr;
    map->OnWorkerUnitAppendEvent = nullptr;
    map->OnWorkerUnitRemoveEvent = nullptr;
    map->OnWorkerUnitRemoveAllEvent = nullptr;
    map->OnCreateBuildingRewardElementEvent = nullptr;
    map->OnAppendFishingSpotEvent = nullptr;
    map->OnRemoveFishingSpotEvent = nullptr;
    map->OnRemoveAllFishingSpotEvent = nullptr;
  }
  // Home and map are tested separately: either can be missing and the other still gets its slots
  // cleared.
  if (PlayerHome* home = playerHome) {
    home->onAreaChanged = nullptr;
    home->completeHomeEventment = nullptr;
    if (HomeOpeningBuildingsComp* opening = home->OpeningBuildings()) {
      opening->OnFindRecommendGridInViewArea = nullptr;
      opening->OnFindRecommendGridByCameraCenter = nullptr;
    }
    // RegistListeners does not fill this slot but does clear it through this method, so a handler
    // meant to last has to be set after registration.
    if (::HomeAreaComp* area = home->HomeAreaComp()) area->OnCloseRemoveBuildingEffect = nullptr;
  }
}

// ---- recommended cells ----

void HomeMapObject::FindAllRecommendGridInViewArea(int32_t areaType, GridList& outGrids) {
  ::ViewArea* area = ViewArea();
  // Hits are appended and outGrids is not emptied first. On an early return the caller finds
  // exactly what it passed in.
  if (area == nullptr || !area->IsValid() || playerHome == nullptr) return;
  const ::MapBasicData* data = playerHome->GetMapBasicData().get();
  if (data == nullptr) return;
  HomeConstructionComp* construction = playerHome->Constrcution();
  HomeMapBlockComp* block = playerHome->HomeBlockComp();
  ::HomeAreaComp* areas = playerHome->HomeAreaComp();
  // Both ends belong to the range: with Row 10 and EndRow 12, rows 10, 11 and 12 are searched.
  // Hits come out row by row, with columns ascending inside a row.
  const int32_t endRow = area->EndRow();
  const int32_t endCol = area->EndCol();
  for (int32_t row = area->Row; row <= endRow; ++row)
    for (int32_t col = area->Col; col <= endCol; ++col) {
      const int32_t index = data->ToIndex(col, row);
      // The first test that fails drops the cell. A cell of the wanted area with building value 0
      // passes this line and stops at the next, before any component is asked.
      if (data->GetLayerValue(kHmoAreaLayer, index) != areaType) continue;
      if (data->GetLayerValue(kHmoBuildingLayer, index) <= 0) continue;
      // A missing component raises no objection: without a construction component, for instance,
      // no cell is dropped for being built on.
      if (construction != nullptr && construction->HasBuilding(col, row)) continue;
      if (block != nullptr && block->IsMapBlockByMapGrid(index)) continue;
      // The sense is reversed here: the two tests above drop a cell when the component answers
      // true, this one when it answers false.
      if (areas != nullptr && !areas->IsExploredGrid(col, row)) continue;
      outGrids.push_back(index);
    }
}

// Tries a list of offsets around the camera's cell instead of the whole view rectangle. The
// building layer has to equal the value at the centre, and neither the construction component nor
// the explored state is consulted, so the two searches can disagree about the same cell.
void HomeMapObject::FindAllRecommendGridByCameraCenter(int32_t areaType, GridList& outGrids) {
  if (playerHome == nullptr) return;
  const ::MapBasicData* data = playerHome->GetMapBasicData().get();
  ::MapBasicLayer* layer = MapBasicLayer();
  if (data == nullptr || layer == nullptr) return;
  const Platform::Engine::Vector3 pos = layer->CameraPos();
  const Platform::Engine::Vector2Int centre = playerHome->BasicGrid(pos.x, pos.y);
  // Sets the value the neighbours must share. If the centre reads 3, only cells reading 3 pass; if
  // it reads 0, only cells reading 0 do, and the view-area search would refuse those.
  const int32_t centreValue = data->GetLayerValue(kHmoBuildingLayer, centre.x, centre.y);
  // The offsets depend on whether the grid is staggered, so the flag comes from the same map data
  // the cells are read from.
  const ::MapBasicData::GridList* ring = ::MapBasicData::GetGridsOutside(4, data->UseStaggered(), false);
  if (ring == nullptr) return;
  HomeMapBlockComp* block = playerHome->HomeBlockComp();
  for (const Platform::Engine::Vector2Int& offset : *ring) {
    const int32_t col = centre.x + offset.x;
    const int32_t row = centre.y + offset.y;
    // Offsets near an edge can leave the map, so this has to come before ToIndex. On a map 100
    // cells wide, centre column 98 with offset 3 gives 101 and is dropped; 99 is the last column
    // accepted.
    if (col < 0 || row < 0 || col >= data->mapValue.width || row >= data->mapValue.height) continue;
    const int32_t index = data->ToIndex(col, row);
    if (data->GetLayerValue(kHmoAreaLayer, index) != areaType) continue;
    if (data->GetLayerValue(kHmoBuildingLayer, index) != centreValue) continue;
    if (block != nullptr && block->IsMapBlockByMapGrid(index)) continue;
    outGrids.push_back(index);
  }
}

// ---- script hooks ----

void HomeMapObject::Delegate_CancelBuild(CancelBuildHandler value) {
  // Stored before the UI manager is looked up, so CancelBuilding uses the new hook even when there
  // is no manager; only the registration is skipped then.
  delegateCancelBuild = std::move(value);
  UIManager* ui = UIManager::Existing();
  if (ui == nullptr) return;
  if (delegateCancelBuild) {
    // The registered lambda captures the view's handle and not the hook. OnShowFormFinished reads
    // delegateCancelBuild when it runs, so it calls whatever hook is set by then.
    const Platform::Engine::Handle<HomeMapObject> self = Platform::Engine::HandleOf(this);
    ui->RegisterDelegate(UIManager::ShowFormFinishHomeMapHandleDelegate([self] {
      if (HomeMapObject* view = self.Get()) view->OnShowFormFinished();
    }));
  } else {
    // Removal names the delegate by type alone; nothing in the call ties it to this view.
    ui->UnregisterDelegate<UIManager::ShowFormFinishHomeMapHandleDelegate>();
  }
}

// A finished form is reported as a cancel with isConstruction false, through the same hook that
// CancelBuilding calls with its caller's value.
void HomeMapObject::OnShowFormFinished() {
  // The hook is copied to a local first, so a script that replaces or clears it from inside the
  // call does not destroy the function being run. The wrappers below do the same.
  if (auto hook = delegateCancelBuild) hook(false);
}

void HomeMapObject::CancelBuilding(bool isConstruction) {
  if (auto hook = delegateCancelBuild) hook(isConstruction);
}

// Tells the scripts. The controller's slot of the same name is a different thing: RegistListeners
// routes that one to OnChangeCameraLayer.
void HomeMapObject::OnCameraLayerChanged() {
  if (auto hook = Delegate_CameraLayerChanged) hook();
}

void HomeMapObject::OnVisibleBuildingInfoUI() {
  if (auto hook = Delegate_VisibleBuildingInfoUI) hook();
}

void HomeMapObject::OnVisibleBuildingMenusUI() {
  if (auto hook = Delegate_VisibleBuildingMenusUI) hook();
}

// The building view is passed on as given, null included, so the hook has to cope with both.
void HomeMapObject::OnVisibleBuildingLongPressUI(bool isVisible, HomeBuildingObj* buildingObj) {
  if (auto hook = Delegate_VisibleBuildingLongPressUI) hook(isVisible, buildingObj);
}

// Carries an upgrade cid to the scripts, whereas the controller's event of this name carries a
// building and ends in OnShowConstructionBuildingObj.
void HomeMapObject::OnShowConstructionBuilding(int32_t buildingUpgradeCid) {
  if (auto hook = Delegate_ShowConstructionBuilding) hook(buildingUpgradeCid);
}

void HomeMapObject::OnAppendRealBuilding(HomeBuildingObj* buildingObj) {
  if (auto hook = Delegate_AppendRealBuilding) hook(buildingObj);
}

void HomeMapObject::OnPushSelectBuilding(HomeBuildingObj* buildingObj) {
  if (auto hook = Delegate_PushSelectBuilding) hook(buildingObj);
}
