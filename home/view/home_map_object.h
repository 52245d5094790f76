#pragma once

// HomeMapObject: the view of the player's home map, a map object on the
// home map's scene object. The controller (PlayerHomeMap) binds it with
// SetPlayerHomeMap, which fills the controller's and the model's listener
// slots with the view's handlers; the model never reaches the view.
//
// The scene object carries the camera layer and the children
// "SortingLayer", "SelectedLayer", "UILayer" and "EffectLayer"
// (MakeHomeMapObjectLoader builds it so).
//
// Building views belong to their own component; the view makes and
// returns them only through BuildingViews. Unset, no building view is
// made and nothing is recorded for the building.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "home/home_map_view.h"
#include "home/player_home_map.h"
#include "map_view/map_object.h"

class BuildingAvatarParam;
class HomeMapRenderer;
class IClientEffectComp;
class RewardEvtOrder;

class HomeMapObject final : public MapObject, public IHomeMapView {
 public:
  using Action = std::function<void()>;
  using Routine = Platform::Engine::Routine;
  using GridList = std::vector<int32_t>;

  static constexpr const char* kSelectedLayerChild = "SelectedLayer";
  static constexpr const char* kUILayerChild = "UILayer";

  // How building views come and go; the building view's own code installs
  // it. `make` may give null (then nothing is recorded).
  struct BuildingViewHooks {
    std::function<HomeBuildingObj*(HomeMapObject& view, const std::shared_ptr<HomeBuildingDE>& building)>
        make;
    std::function<void(HomeMapObject& view, HomeBuildingObj* buildingObj)> release;
    // The view now stands for the building that had `oldUid`.
    std::function<void(HomeBuildingObj* buildingObj, int64_t oldUid)> changeInstanceId;
  };
  static inline BuildingViewHooks BuildingViews;

  // Registers the component as "HomeMapObject" ("Game.Home.HomeMapObject").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  HomeMapObject();
  ~HomeMapObject() override;

  // ---- MapObject ----
  float DeltaTime() override;
  ::GameBaseMap* GameBaseMap() override;
  Platform::Engine::Transform* UITrans() override;
  bool IsHomeMapObject() const override { return true; }
  bool IsEmpty() const override { return MapObject::IsEmpty(); }
  void IsEmpty(bool empty) override { MapObject::IsEmpty(empty); }
  void AwakeDo() override;
  void DestroyDo() override;
  void OnInit() override;
  void OnLateUpdate() override;
  Routine Load() override;
  void Dispose() override;
  void SetBaseMap(::BaseMap* baseMap) override;
  void Hide(bool clear) override;
  void ToBackGround() override;
  Routine UpdateAnimation(float deltaTime) override;
  void OnChangeCameraLayer(int32_t cameraLayer) override;
  void OnEnterMapSuccess(bool isLocal) override { MapObject::OnEnterMapSuccess(isLocal); }
  using MapObject::Show;

  // ---- IHomeMapView ----
  bool IsDestroyed() const override;
  MapViewObjectHandle Component() const override { return ViewObject(); }
  void DestroyObject() override;
  IMapBasicLayer* BasicLayer() override;
  void InitCameraLayer(PlayerHome& model, ::MapViewData* viewData) override;
  bool IsCameraLayerReady() const override;
  void ResetCurrentArea() override;
  void SetPlayerHomeMap(PlayerHomeMap* map) override;
  void SetBaseMap(PlayerHome* model) override;
  Routine HomeObjShow(Action loadOverAction) override;
  Routine DisposeObj() override;
  void RemoveAllListeners() override;
  void OnSyncMapViewArea() override { MapObject::OnSyncMapViewArea(); }
  void OnConfigLoaded() override { ConfigLoadSuccess(); }
  void CancelBuilding(bool isConstruction) override;
  void OnAppendBuilding(const std::shared_ptr<HomeBuildingDE>& building, Action finishCallback) override;
  HomeBuildingObj* GetHomeBuildingObj(int64_t buildingUid) override;

  // ---- buildings ----
  void OnRemoveBuilding(int64_t buildingUid, bool showEffect);
  void OnRemoveAllBuildings();
  void OnBuildingValid(int64_t tempId, int64_t instanceId);
  const std::map<int64_t, HomeBuildingObj*>& AllBuildings() const noexcept { return allBuildings; }
  const std::map<int32_t, std::vector<int64_t>>& AllTypeBuildings() const noexcept {
    return allTypeBuildings;
  }

  // ---- workers, fishing spots, tutorial units: no views of their own yet ----
  void OnRemoveAllWorkers() {}
  void OnRemoveAllFishingSpots() override {}
  void RemoveAllGuideUnits() {}
  void RemoveAllGuideBonfires() {}

  // ---- lifecycle and accessors ----
  void ToForeGround();
  void OnCameraLayerChanged(int32_t layer);
  PlayerHomeMap* HomeMap() const noexcept { return playerHomeMap; }
  HomeMapRenderer* MapRenderer() const;
  HomeMapBlockComp* HomeBlockComp() const;
  int32_t RandomRange(int32_t min, int32_t max);
  int32_t MapPointToLogicPoint(int32_t mapPoint) const;
  void OnAreaChanged(const std::vector<int32_t>& grids, bool used);
  bool BreakFingerTouch();
  void BreakFingerTouch(bool value);
  float CameraOrthoSize() const noexcept { return cameraOrthoSize; }

  // ---- listeners and script hooks (home_map_object_listeners.cpp) ----
  void RegistListeners();
  void FindAllRecommendGridInViewArea(int32_t areaType, GridList& outGrids);
  void FindAllRecommendGridByCameraCenter(int32_t areaType, GridList& outGrids);
  void OnCameraLayerChanged();
  void OnVisibleBuildingInfoUI();
  void OnVisibleBuildingMenusUI();
  void OnVisibleBuildingLongPressUI(bool isVisible, HomeBuildingObj* buildingObj);
  void OnShowConstructionBuilding(int32_t buildingUpgradeCid);
  void OnAppendRealBuilding(HomeBuildingObj* buildingObj);
  void OnPushSelectBuilding(HomeBuildingObj* buildingObj);
  // Handlers of listeners whose views come with other components: they
  // are installed so the slots reach the view, and draw nothing yet.
  void OnFocusGrid(int32_t /*col*/, int32_t /*row*/) {}
  void OnCancelSelectBuilding(const std::shared_ptr<HomeBuildingDE>& /*building*/, bool /*showEffect*/,
                              bool /*closeMenu*/) {}
  void OnSelectBuilding(const std::shared_ptr<HomeBuildingDE>& /*building*/, bool /*isPush*/,
                        Action /*callback*/) {}
  void OnCancelConstructionBuildingObj() {}
  void OnShowConstructionBuildingObj(const std::shared_ptr<HomeBuildingDE>& /*building*/, bool /*jump*/) {}
  void OnRemoveUnit(int64_t /*workerUid*/) {}
  void OnRemoveWorkerUnitList(const std::vector<int64_t>& workerUids);
  void OnHideRewardEvtBubble(const std::shared_ptr<RewardEvtOrder>& /*order*/) {}
  void OnRemoveFishingSpot(int32_t /*mapLocation*/) {}

  // Delegate_CancelBuild: while set, a form other than the edit form
  // finishing its show cancels the build.
  const std::function<void(bool)>& Delegate_CancelBuild() const noexcept { return delegateCancelBuild; }
  void Delegate_CancelBuild(std::function<void(bool isConstruction)> value);
  // The handler registered with the UI manager while Delegate_CancelBuild
  // is set.
  void OnShowFormFinished();

  // Script hooks; an unset hook is skipped.
  std::function<void(int32_t buildingUpgradeCfgId, const std::shared_ptr<BuildingAvatarParam>& param)>
      HandlerSetBuildingSkinParam;
  std::function<void(int64_t buildingUid, int32_t upgradeCfgId)> HandlerBuildingLvUpSuccess;
  std::function<IClientEffectComp*(Platform::Engine::Transform* parent)> Delegate_CreateDefaultBonfireEffectComp;
  std::function<IClientEffectComp*(int32_t lampType, Platform::Engine::Transform* parent)>
      Delegate_CreateBonfireEffectComp;
  std::function<bool(int32_t buildingUpgradeCid)> Delegate_CheckBuildingCostEnougth;
  std::function<void()> Delegate_CameraLayerChanged;
  std::function<void()> Delegate_VisibleBuildingInfoUI;
  std::function<void()> Delegate_VisibleBuildingMenusUI;
  std::function<void(bool isVisible, HomeBuildingObj* buildingObj)> Delegate_VisibleBuildingLongPressUI;
  std::function<void(int32_t buildingUpgradeCid)> Delegate_ShowConstructionBuilding;
  std::function<void(HomeBuildingObj* buildingObj)> Delegate_AppendRealBuilding;
  std::function<void(HomeBuildingObj* buildingObj)> Delegate_PushSelectBuilding;
  std::function<void(HomeBuildingObj* buildingObj, int32_t type, int32_t itemCid, int32_t itemNum)>
      Delegate_ShowBuildingRewardElement;

  bool IsMoveToFisherman = false;
  float workerUnitObjAlpha = 1;
  Platform::Engine::Transform* UILayer = nullptr;

 protected:
  void Awake() override;

 private:
  // Step 4 of a building's removal: out of the views, released.
  void ReleaseBuilding(int64_t buildingUid, HomeBuildingObj* buildingObj);
  void AppendTypeBuilding(const std::shared_ptr<HomeBuildingDE>& building, int64_t uid);
  void RemoveTypeBuilding(const std::shared_ptr<HomeBuildingDE>& building, int64_t uid);
  HomeBuildingObj* CreateHomeBuildingObj(const std::shared_ptr<HomeBuildingDE>& building, int64_t uid);
  void RemoveAllBuildingsNow();
  Routine RemoveAllBuildings();
  Routine RemoveAllWorkers();
  Routine RemoveAllRewardBox();
  Routine RemoveAllFishingSpots();
  Routine RemoveAllGuideUnit();
  Routine RemoveAllGuideBonfire();

  PlayerHomeMap* playerHomeMap = nullptr;
  PlayerHome* playerHome = nullptr;
  std::map<int64_t, HomeBuildingObj*> allBuildings;
  // The record each building view was made for, under the same uid.
  std::map<int64_t, std::shared_ptr<HomeBuildingDE>> buildingRecords;
  std::map<int32_t, std::vector<int64_t>> allTypeBuildings;
  Platform::Engine::Handle<HomeMapRenderer> homeMapRenderer;
  std::function<void(bool)> delegateCancelBuild;
  float cameraOrthoSize = 0;
};

// The composition root's view loader: builds the template
// PlayerHomeMap::PrefabPath in code under the map root (the camera layer,
// the named children, this component) and gives the view; null without
// a map root or when the type is not registered.
PlayerHomeMap::ViewLoader MakeHomeMapObjectLoader();
