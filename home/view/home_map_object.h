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
// Building views (HomeBuildingObj, FarmBuildingObject for farms) are
// copies of the building template taken from BuildingObjPool and given
// back on removal; the view is their IHomeBuildingHost. A temporary
// building (uid below 1) keeps its view when the server confirms it.
//
// Threading: main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "home/home_map_view.h"
#include "home/player_home_map.h"
#include "anim/effects/client_effect_comp.h"
#include "game_utils/custom_object_pool.h"
#include "home/view/home_base_unit_obj.h"
#include "home/view/home_building_obj.h"
#include "home/view/home_prop_host.h"
#include "home/view/home_ui.h"
#include "home/view/home_work_unit_obj.h"
#include "map_view/map_object.h"

class BuildingAvatarParam;
class BuildingInfoUI;
class BuildingOccupyAreaObj;
class CustomGameObjectPool;
class HomeRewardBoxViews;
class SelectedLayer;
class HomeMapChoiceBuildingInfo;
class IChoiceMapItem;
class HomeMapRenderer;
class IClientEffectComp;
class RewardEvtOrder;
class TravelMerchantOrder;
class AtmosphereUnitObj;
class HomeAtmosphereObject;
class HomeBonfireObject;

class HomeMapObject final : public MapObject,
                            public IHomeMapView,
                            public IHomeBuildingHost,
                            public IHomeUIHost,
                            public IHomePropHost,
                            public IHomeUnitHost,
                            public IHomeWorkerHost {
 public:
  using Action = std::function<void()>;
  using Routine = Platform::Engine::Routine;
  using GridList = std::vector<int32_t>;
  using ObjectHandle = IHomeBuildingHost::ObjectHandle;

  // The script hooks' types, under the names scripts know them by.
  using SetBuildingSkinParamHandler =
      std::function<void(int32_t buildingUpgradeCfgId, const std::shared_ptr<BuildingAvatarParam>& param)>;
  using BuildingLvUpSuccessHandler = std::function<void(int64_t buildingUid, int32_t upgradeCfgId)>;
  using CreateDefaultBonfireEffectCompHandler = std::function<IClientEffectComp*(Platform::Engine::Transform* parent)>;
  using CreateBonfireEffectCompHandler =
      std::function<IClientEffectComp*(int32_t lampType, Platform::Engine::Transform* parent)>;
  using CheckBuildingCostEnougthHandler = std::function<bool(int32_t buildingUpgradeCid)>;
  using CancelBuildHandler = std::function<void(bool isConstruction)>;
  using CreateFishingSpotEffectHandler = std::function<IClientEffectComp*(HomeFishingSpotObj* spot)>;
  using CreateFishingSpotWorkerHandler = std::function<IClientEffectComp*(HomeFishingSpotObj* spot)>;
  using CameraMoveToFishingSpotHandler = std::function<IClientEffectComp*()>;
  using CameraLayerChangedDelegate = std::function<void()>;
  using VisibleBuildingInfoUIDelegate = std::function<void()>;
  using VisibleBuildingMenusUIDelegate = std::function<void()>;
  using VisibleBuildingLongPressUIDelegate = std::function<void(bool isVisible, HomeBuildingObj* buildingObj)>;
  using VisibleRewardEvtBubbleUIDelegate =
      std::function<void(bool isVisible, const std::shared_ptr<RewardEvtOrder>& order, HomeWorkUnitObj* view)>;
  using VisibleTravelMerchantBubbleUIDelegate =
      std::function<void(bool isVisible, const std::shared_ptr<TravelMerchantOrder>& order, HomeWorkUnitObj* view)>;
  using OnShowConstructionBuildingHandler = std::function<void(int32_t buildingUpgradeCid)>;
  using AppendRealBuildingDelegate = std::function<void(HomeBuildingObj* buildingObj)>;
  using PushSelectBuildingDelegate = std::function<void(HomeBuildingObj* buildingObj)>;
  using ShowBuildingRewardElementDelegate =
      std::function<void(HomeBuildingObj* buildingObj, int32_t type, int32_t itemCid, int32_t itemNum)>;

  static constexpr const char* kSelectedLayerChild = "SelectedLayer";
  static constexpr const char* kUILayerChild = "UILayer";

  static constexpr const char* kBuildingObjPath = "Prefabs/Map/PlayerHome/BuildingObj";
  static constexpr int32_t kSelectEffectOrder = 310;
  static constexpr int32_t kUnselectEffectOrder = 321;
  static constexpr int32_t kUpgradeEffectOrder = 341;
  static constexpr const char* kSelectEffectName = "GameMap/Building_Select/Building_Select";
  static constexpr const char* kTravelFireEffectName = "Home_Travel_Fire";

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
  void OnEnterMapSuccess(bool isLocal) override {
    MapObject::OnEnterMapSuccess(isLocal);
    InstallRewardBoxViews();
  }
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

  // ---- building views (home_map_object_buildings.cpp) ----
  void OnRemoveBuilding(int64_t buildingUid, bool showEffect);
  void OnRemoveAllBuildings();
  void OnBuildingValid(int64_t tempId, int64_t instanceId);
  std::vector<int64_t>* GetTypeBuildings(int32_t type);
  void AppendTypeBuilding(int32_t type, int64_t id);
  void RemoveTypeBuilding(int32_t type, int64_t id);
  // A view from the pool for `building`, filed under its uid; null when
  // the pool gives none.
  HomeBuildingObj* CreateHomeBuildingObj(const std::shared_ptr<HomeBuildingDE>& building);
  bool BuildingAreaOccupyIsShow() const;
  const std::map<int64_t, HomeBuildingObj*>& AllBuildings() const noexcept { return allBuildings; }
  const std::map<int32_t, std::vector<int64_t>>& AllTypeBuildings() const noexcept {
    return allTypeBuildings;
  }
  const std::vector<IChoiceMapItem*>& AllMapChoiceItems() const noexcept { return allMapChoiceItems; }
  void AppendChoiceItem(IChoiceMapItem* item) override;
  void RemoveChoiceItem(IChoiceMapItem* item) override;
  CustomGameObjectPool* BuildingObjPool() const noexcept { return buildingObjPool.get(); }

  // The building being placed: one view, made on first use and kept, not
  // among the map's buildings.
  void OnShowConstructionBuildingObj(const std::shared_ptr<HomeBuildingDE>& building, bool jumpToBuilding);
  void ShowConstructionBuildingObj(const std::shared_ptr<HomeBuildingDE>& building);
  void HideConstructionBuildingObj();
  void OnCancelConstructionBuildingObj();
  HomeBuildingObj* ConstructionBuildingObj() const { return constructionBuildingObj.Get(); }
  bool IsCancelConstruction() const noexcept { return isCancelConstruction; }

  // ---- overlay and effects ----
  void VisibleBuildingOccupyArea(bool isVisible, const std::shared_ptr<HomeBuildingDE>& building);
  BuildingOccupyAreaObj* OccupyAreaObj() const;
  void ShowMapEffectBuildingSelect(HomeBuildingDE* building);
  void HideMapEffectBuildingSelect() override;
  void ShowBuildingSelectEffect(int64_t buildingUid) override;
  void ShowMapEffectBuildingUnselect(int64_t buildingUid);
  void ShowMapEffectBuildingRuin(int64_t buildingUid);
  void ShowMapEffectBuildingUpgrade(int64_t buildingUid);
  void ShowBuildingUpgradeEffect(int64_t buildingUid) override { ShowMapEffectBuildingUpgrade(buildingUid); }
  void OnBuildingLvUpSuccess(int64_t buildingUid, int32_t /*upgradeCfgId*/) override {
    ShowMapEffectBuildingUpgrade(buildingUid);
  }
  void ShowTravelMerchantBuildingEffect();
  void HideTravelMerchantBuildingEffect();
  void ShowAllBuilding();
  void HideAllBuilding();
  void BuildingLongPressFinish(HomeBuildingObj* buildingObj);
  void OnShowBuildingRewardElement(int64_t buildingUid, int32_t type, int32_t itemCid, int32_t itemNum) override;

  // ---- choice and drag (home_map_object_choice.cpp) ----
  static constexpr int32_t kSubKitchen = 4;
  static constexpr int32_t kSubPort = 13;
  static constexpr int32_t kSubFishpond = 19;
  static constexpr int32_t kUnitOperateSelect = 1;
  static constexpr int32_t kUnitOperateCancelSelect = 2;
  // The base config's open type; 0 without one.
  static int32_t OpenTypeOf(const HomeBuildingDE& building);
  // Its function position config lists a function.
  static bool HasFunction(const HomeBuildingDE& building);
  // A production building other than the kitchen.
  static bool HasWorkersToShow(const HomeBuildingDE& building);
  // A building with a collect component other than the kitchen.
  static bool ReleasesWorkers(const HomeBuildingDE& building);
  // Made on first use.
  HomeMapChoiceBuildingInfo& ChoiceBuildingInfo();
  bool HasChoiceBuildingInfo() const noexcept { return choiceBuildingInfo != nullptr; }
  // The tappable item under the map position: in construction mode only
  // the building being placed; otherwise the one with the smallest map z.
  IChoiceMapItem* GetChoiceMapItem(int32_t col, int32_t row, float mapPosX, float mapPosY);
  void ClickChoiceMapItem(IChoiceMapItem* item, int32_t gridIndex, Action viewCallback);
  IChoiceMapItem* GetChoiceItem(int64_t id) const;
  // The record a view stands for, held by this view (or the building
  // being placed); null when none.
  std::shared_ptr<HomeBuildingDE> BuildingRecordOf(const HomeBuildingDE* building) const;
  void OnSelectBuilding(const std::shared_ptr<HomeBuildingDE>& building, bool closeMenu, Action viewCallback);
  void OnCancelSelectBuilding(const std::shared_ptr<HomeBuildingDE>& building, bool cancelSelect,
                              bool showCancelEffect);
  void OnStartDragSelectBuilding(const std::shared_ptr<HomeBuildingDE>& building);
  void OnDragSelectBuilding(const std::shared_ptr<HomeBuildingDE>& building);
  void OnCancelDragBuilding(const std::shared_ptr<HomeBuildingDE>& building);
  void OnPushSelectBuilding(const std::shared_ptr<HomeBuildingDE>& building);
  void CancelSelectBuilding(bool showCancelEffect) override;
  void CancelChoice(int64_t buildingUid) override;
  // The selection arrows around a building, and hidden.
  void SetSelectedArrows(const std::shared_ptr<HomeBuildingDE>& building);
  void HideSelectedArrows();
  // The home UI's building info panel, and a bubble's drag mark.
  void HideBuildingInfoUI();
  void OnChangeDragStatus(int64_t buildingUid, bool isDrag);
  // Select (1) or cancel-select (2) the building's workers in the model.
  void OnOperateWorkerByBuildingUid(int64_t buildingUid, int32_t operateType);

  // ---- camera moves (home_map_object_camera.cpp) ----
  static constexpr float kFuncDetailsOffsetTiles = 2.8f;
  static constexpr float kFuncDetailsTime = 0.35f;
  static constexpr float kFuncDetailsOrthoSize = 0.7f;
  static constexpr float kFollowMoveTime = 0.3f;
  static constexpr int64_t kStopFollowUid = -1;
  static constexpr float kShipMoveTime = 3;
  void OnFocusGrid(int32_t col, int32_t row);
  void CameraMoveToBuilding(int64_t buildingUid, bool isSelect) override;
  // The close-up when a building's function details open; the size before
  // it stays in CameraOrthoSize.
  void CameraMoveToFuncDetails(int64_t buildingUid);
  // -1 stops following.
  void BindCameraFollowUnit(int64_t unitUid);
  void MerchantShipMove(int64_t buildingUid);
  static Platform::Engine::Vector3 CalculateBezierPoint(float t, const Platform::Engine::Vector3& p0,
                                                        const Platform::Engine::Vector3& p1,
                                                        const Platform::Engine::Vector3& p2);
  const Platform::Engine::TweenHandle& ShipTween() const noexcept { return shipTween; }

  // ---- the home UI, the arrows, the reward boxes ----
  ::HomeUI* GetHomeUI() const noexcept { return homeUI.get(); }
  const std::shared_ptr<::HomeUI>& HomeUIRef() const noexcept { return homeUI; }
  ::SelectedLayer* GetSelectedLayer() const noexcept { return selectedLayer.get(); }
  HomeRewardBoxViews* RewardBoxViews() const noexcept { return rewardBoxViews.get(); }
  void OnAppendRewardBox(const std::shared_ptr<HomeRewardBox>& box) override;
  ObjectHandle GetConstructionRightBtn() override;
  void CancelConstruction(bool isConstruction) override;
  BuildingFunMenusUI* GetBuildingFunMenusUI(int64_t buildingUid) override;
  void OnChangeSelectBubbleShow(int64_t buildingUid, bool isShow, Action viewCallback) override;
  void ShowBuildingInfoMenus(int64_t buildingUid, bool isSelect, bool isDrag, Action viewCallback);
  void HideBuildingInfoMenus(int64_t buildingUid, bool isSelect, bool isDrag);
  void FadeOutBuildingInfoUI();

  // ---- IHomeUIHost, IHomePropHost, IHomeUnitHost, IHomeWorkerHost ----
  PlayerHome* GetPlayerHome() const override { return playerHome; }
  std::shared_ptr<const ::MapBasicData> BasicData() const override;
  int32_t ViewLayer() const override;
  Platform::Engine::Transform* UINode() override { return UITrans(); }
  Platform::Engine::Transform* SortingNode() override;
  Platform::Engine::Camera* MapCamera() override;
  std::shared_ptr<Platform::Engine::Material> BaseMapMaterial() const override { return BaseRendererMaterial(); }
  bool HasHomeRenderer() const override;
  MapEffectObject* ShowMapEffect(const std::shared_ptr<LaunchMapEffect>& launchEffect,
                                 const std::shared_ptr<IMapEffectItem>& itemObj) override {
    return MapObject::ShowMapEffect(launchEffect, itemObj);
  }
  void CreateFishingSpotEffect(HomeFishingSpotObj& spot) override;
  void CreateFishingSpotWorker(HomeFishingSpotObj& spot) override;
  IClientEffectComp* CreateDefaultBonfireEffectComp(Platform::Engine::Transform* parent) override;
  IClientEffectComp* CreateBonfireEffectComp(int32_t lampType, Platform::Engine::Transform* parent) override;
  // Set while the camera moves to a fisherman; taps are ignored meanwhile.
  bool IsMoveToFisherman() const override { return isMoveToFisherman; }
  void IsMoveToFisherman(bool moving) override { isMoveToFisherman = moving; }
  void BlockMapInput(bool blocked) override;
  bool IsForeground() const override { return MapObject::IsForeground(); }
  bool IsLocalHome() const override;
  int64_t SelectedBuildingUid() const override;
  int32_t MapRootLayer() const override;
  Platform::Engine::Transform* MoodParent() const override;
  void OnVisibleRewardEvtBubbleUI(bool isVisible, const std::shared_ptr<RewardEvtOrder>& order,
                                  HomeWorkUnitObj* view) override;
  void OnVisibleWorkerMoodBubble(int64_t workerId, bool visible, HomeWorkUnitObj* view,
                                 const std::string& resName) override;
  void ChangeAnimation(const std::string& skinName, std::function<void(IHomeWorkerHost::SkeletonData)> loaded) override;
  void RemoveUnitDayNight(int64_t unitId) override { MapObject::RemoveUnitDayNight(unitId); }
  void DestroyUnitAnimation(const std::shared_ptr<::UnitAnimation>& animation) override {
    MapObject::DestroyUnitAnimation(animation);
  }

  // ---- IHomeBuildingHost ----
  bool IsHostDestroyed() const override { return IsDestroyed(); }
  int32_t CameraLayer() const override;
  // The controller's layer, for the map object's callers too.
  int32_t CameraLayer() override { return static_cast<const HomeMapObject&>(*this).CameraLayer(); }
  void SetBuildingSkinParam(int32_t upgradeCfgId, const std::shared_ptr<BuildingAvatarParam>& param) override;
  void AddOrUpdateStaticLight(int64_t id, float x, float y, float r, int32_t type) override;
  void RemoveStaticLight(int64_t id) override;
  ObjectHandle PlayEffect(const std::string& fileName, const std::string& filePath,
                          Platform::Engine::Transform* parent, bool loop) override;
  void DestroyEffect(const ObjectHandle& effect) override;
  void RequestAvatarEffect(const BuildingAvatarParam& param,
                           std::function<void(const ObjectHandle&)> deliver) override;
  void ReturnAvatarEffect(const std::string& fileName, const ObjectHandle& effect) override;
  ObjectHandle ShowMapEffect(const std::string& mapEffectId, int64_t bindItemId) override;
  void DisposeMapEffect(const ObjectHandle& effect) override;

  // ---- fishing spots (home_map_object_units.cpp) ----
  using FishingSpotHandle = Platform::Engine::Handle<HomeFishingSpotObj>;
  using FishingSpotPool = CustomObjectPool<FishingSpotHandle>;
  void OnAppendFishingSpot(int32_t mapLocation, int32_t quality) override;
  void OnRemoveFishingSpot(int32_t mapLocation);
  void OnRemoveAllFishingSpots() override;
  HomeFishingSpotObj* GetHomeFishingSpotObj(int32_t mapLocation) const;
  const std::map<int32_t, FishingSpotHandle>& AllFishingSpots() const noexcept { return allFishingSpotObjDic; }
  FishingSpotPool* FishingSpotObjPool() const noexcept { return fishingSpotObjPool.get(); }
  void ClickHomeFishingSpotObj(HomeFishingSpotObj* spot);

  // ---- workers (home_map_object_workers.cpp) ----
  using WorkerHandle = Platform::Engine::Handle<HomeWorkUnitObj>;
  using UnitAnimationCallback = MapObject::UnitAnimationCallback;
  static constexpr const char* kUnitSortingLayer = "MapSorting";
  static constexpr int32_t kUnitSortingOrder = 320;
  static constexpr int32_t kWorkerFrontOrder = 335;
  static constexpr float kInvalidWorkerAlpha = 0.5f;
  static constexpr int32_t kTravelMerchantFunction = 21004;
  // A view is made when the worker's animation has loaded; appending a
  // worker that has one only initialises it again.
  void OnAppendUnit(HomeWorkerUnit* worker, bool isValid) override;
  void OnRemoveUnit(int64_t workerUid);
  void OnRemoveWorkerUnitList(const std::vector<int64_t>& workerUids);
  void OnRemoveAllWorkers();
  void InitializeWorkUnitObj(int64_t workerUid);
  void DisposeWorkUnitObj(int64_t workerUid);
  HomeWorkUnitObj* GetWorkUnitObj(int64_t workerUid) override;
  // The views, in uid order, whose worker's current order targets it.
  std::vector<HomeWorkUnitObj*> GetWorkerUnitObjListByBuildingUid(int64_t buildingUid) const;
  // A unit animation under the sorting layer's items, drawn in
  // "MapSorting" at 320 at scale 1.
  void GetUnitAnimation(const std::string& avatarFileName, float baseScaleValue, UnitAnimationCallback callBack);
  // workerUnitObjAlpha stays.
  void ChangeAllWorkerAlpha(float alpha);
  // Also the alpha of workers made later, even for an empty list.
  void ChangeWorkerUnitObjAlpha(const std::vector<int64_t>& workerUids, float alphaValue);
  void ShowBuildingWorker(int64_t buildingId);
  void HideBuildingWorker(int64_t buildingId);
  void OnSycnWorkerPosByBuildingUid(const std::shared_ptr<HomeBuildingDE>& building);
  std::shared_ptr<HomeWorkerUnit> DispatchFisherman(int32_t workerUnitCid, int32_t mapGridIndex);
  void OnWorkerUnitPlayAct(int64_t workerUid, const std::string& actName, bool isLoop, Action finishFunc);
  void OnHideRewardEvtBubble(const std::shared_ptr<RewardEvtOrder>& order);
  void OnVisibleTravelMerchantBubbleUI(bool isVisible, const std::shared_ptr<TravelMerchantOrder>& order,
                                       HomeWorkUnitObj* view);
  HomeWorkUnitObj* GetTravelMerchantWorkerUnitObj() const;
  // Needs UITools::CheckTravelMerchantCome: without it nothing happens.
  void TravelMerchantVisible(bool isVisible);
  void TravelMerchantLeave() override;
  // Opens the merchant's function screen; the camera stays.
  void CameraMoveToTravelMerchant() override;
  void UpdateWorkerUnits(float deltaTime);
  // A fisherman's tap goes to the fishing spot he works at.
  void ClickHomeWorkerObj(HomeWorkUnitObj* view);
  const std::map<int64_t, WorkerHandle>& AllWorkers() const noexcept { return allWorkers; }

  // ---- tutorial units and bonfires, atmosphere (home_map_object_guide.cpp) ----
  using Vector3 = Platform::Engine::Vector3;
  using AtmosphereUnitCallback = std::function<void(AtmosphereUnitObj*)>;
  using GuideUnitHandle = Platform::Engine::Handle<AtmosphereUnitObj>;
  using BonfireHandle = Platform::Engine::Handle<HomeBonfireObject>;
  // A unit whose template is missing is not recorded, and the callback
  // does not run.
  void AppendHomeGuideUnitObj(int64_t workerUnitId, int32_t unitCid, int32_t mapLocation, Action callback);
  AtmosphereUnitObj* GetGuideHomeUnitObj(int64_t workerUnitId) const;
  // `moveSpeed`: milliseconds a step. Without a route the callback never runs.
  void GuideHomeUnitObjMoveTo(int64_t workerUnitId, int32_t toMapLocation, int32_t moveSpeed,
                              Action completeCallback);
  void SetGuideHomeUnitObjMapLocation(int64_t workerUnitId, int32_t mapLocation);
  void GuideHomeUnitObjPlayAct(int64_t workerUnitId, const std::string& actName, bool isLoop, Action finishFunc);
  void RemoveGuideUnit(int64_t workerUnitId);
  // Queued: the unit goes at the next UpdateGuideHomeUnitObjs.
  void RemoveHomeGuideUnitObj(int64_t workerUnitId);
  void UpdateGuideHomeUnitObjs();
  void RemoveAllGuideUnitObj();
  HomeBonfireObject* CreateGuideBonfireObject(int64_t bonfireId, int32_t mapLocation, float radio);
  HomeBonfireObject* GetGuideBonfireObject(int64_t bonfireId) const;
  void RemoveAllGuideBonfireObj();
  void GuideCreateMapEffect(const std::string& effectName, int32_t mapGridPos, float effectScaleX, float effectScaleY,
                            int32_t effectOrder);
  void GuideDestroyMapEffect(const std::string& effectName, Action callback);
  const std::map<int64_t, GuideUnitHandle>& AllGuideUnits() const noexcept { return allGuideHomeUnitObj; }
  const std::map<int64_t, BonfireHandle>& AllGuideBonfires() const noexcept { return allGuideHomeBonfireObj; }
  // Null to the callback without a unit template.
  void CreateAtmosphereUnitObj(int32_t unitTemplateId, Platform::Engine::Transform* parent,
                               AtmosphereUnitCallback callback);
  HomeAtmosphereObject* CreateAtmosphereDecorateObject(const std::string& res, int32_t logicPoint);
  HomeAtmosphereObject* CreateAtmosphereMessObject(const std::string& res, const std::string& filePath,
                                                   int32_t logicPoint);
  void DestroyHomeAtmosphereObject(HomeAtmosphereObject* obj);
  float GetLogicDistance(const Vector3& pos, int32_t logicPoint) const;
  Vector3 LogicPointToPosition(int32_t logicPoint) const;
  // Back and forth forever between -range and +range degrees about z.
  Platform::Engine::TweenHandle ShakeObjectRotation(Platform::Engine::Transform* transform, float range, float rate);
  // Back and forth forever from x - offX to the position plus the offsets.
  Platform::Engine::TweenHandle ShakeObjectPos(Platform::Engine::Transform* transform, float offX, float offY,
                                               float offZ, float rate);

  // ---- lifecycle and accessors ----
  // The script layer's step: skeletal animations, then the workers while
  // shown.
  void UpdateAnimator(float deltaTime);
  CustomGameObjectPool* BuildingFuncMenusUIObjPool() const override { return buildingFuncMenusUIObjPool.get(); }
  CustomGameObjectPool* BuildingFuncMenusBtnObjPool() const noexcept { return buildingFuncMenusBtnObjPool.get(); }
  void ToForeGround();
  void OnCameraLayerChanged(int32_t layer);
  PlayerHomeMap* HomeMap() const noexcept { return playerHomeMap; }
  HomeMapRenderer* MapRenderer() const;
  HomeMapBlockComp* HomeBlockComp() const override;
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

  // Delegate_CancelBuild: while set, a form other than the edit form
  // finishing its show cancels the build.
  const CancelBuildHandler& Delegate_CancelBuild() const override { return delegateCancelBuild; }
  void Delegate_CancelBuild(CancelBuildHandler value);
  // The handler registered with the UI manager while Delegate_CancelBuild
  // is set.
  void OnShowFormFinished();

  // Script hooks; an unset hook is skipped.
  SetBuildingSkinParamHandler HandlerSetBuildingSkinParam;
  BuildingLvUpSuccessHandler HandlerBuildingLvUpSuccess;
  CreateDefaultBonfireEffectCompHandler Delegate_CreateDefaultBonfireEffectComp;
  CreateBonfireEffectCompHandler Delegate_CreateBonfireEffectComp;
  CheckBuildingCostEnougthHandler Delegate_CheckBuildingCostEnougth;
  CameraLayerChangedDelegate Delegate_CameraLayerChanged;
  VisibleBuildingInfoUIDelegate Delegate_VisibleBuildingInfoUI;
  VisibleBuildingMenusUIDelegate Delegate_VisibleBuildingMenusUI;
  VisibleBuildingLongPressUIDelegate Delegate_VisibleBuildingLongPressUI;
  OnShowConstructionBuildingHandler Delegate_ShowConstructionBuilding;
  AppendRealBuildingDelegate Delegate_AppendRealBuilding;
  PushSelectBuildingDelegate Delegate_PushSelectBuilding;
  ShowBuildingRewardElementDelegate Delegate_ShowBuildingRewardElement;
  CreateFishingSpotEffectHandler Delegate_CreateFishingSpotEffect;
  CreateFishingSpotWorkerHandler Delegate_CreateFishingSpotWorker;
  // Held for the scripts; the view never calls it.
  CameraMoveToFishingSpotHandler Delegate_CameraMoveToFishingSpot;
  VisibleRewardEvtBubbleUIDelegate Delegate_VisibleRewardEvtBubbleUI;
  VisibleTravelMerchantBubbleUIDelegate Delegate_VisibleTravelMerchantBubbleUI;

  float workerUnitObjAlpha = 1;
  Platform::Engine::Transform* UILayer = nullptr;

 protected:
  void Awake() override;

 private:
  // Step 4 of a building's removal: out of the taps and the index,
  // disposed, back in the pool.
  void ReleaseBuilding(int64_t buildingUid, HomeBuildingObj* buildingObj);
  void RemoveAllBuildingsNow();
  void CreatePools();
  void CreateFishingSpotPool();
  void ClearPools();
  // Plays a building effect from the shared effect pool under the view,
  // given back to the pool when it has played.
  void PlayBuildingEffect(HomeBuildingObj& view, const char* fileName, const char* filePath, int32_t animationType,
                          int32_t order, const Platform::Engine::Vector3& localPos, float scale);
  std::shared_ptr<Platform::Engine::Material> BaseRendererMaterial() const;
  // The view of the first encounter building (the merchant's), or null.
  HomeBuildingObj* EncounterBuildingObj();
  // The effect component played for `effect`, no longer kept; empty when
  // none was.
  EffectCompHandle TakePlayedEffect(const ObjectHandle& effect);
  // The home UI's building info panel; null without one.
  BuildingInfoUI* InfoPanel() const;
  // Out of the taps, disposed, back in the pool.
  void ReleaseFishingSpot(const FishingSpotHandle& spot);
  Routine RemoveAllBuildings();
  Routine RemoveAllWorkers();
  Routine RemoveAllRewardBox();
  Routine RemoveAllFishingSpots();
  Routine RemoveAllGuideUnit();
  Routine RemoveAllGuideBonfire();
  // The views go without a word to the model or the scripts: this
  // object goes.
  void ForgetUnitViews();
  void InstallRewardBoxViews();
  // The visible handlers of the building's workers in the home data.
  void SetBuildingWorkersVisible(int64_t buildingId, bool visible);

  PlayerHomeMap* playerHomeMap = nullptr;
  // Tells whether the controller is still there when this object goes.
  std::weak_ptr<PlayerHomeMap> playerHomeMapLife;
  PlayerHome* playerHome = nullptr;
  std::map<int64_t, HomeBuildingObj*> allBuildings;
  // The record each building view was made for, under the same uid.
  std::map<int64_t, std::shared_ptr<HomeBuildingDE>> buildingRecords;
  std::map<int32_t, std::vector<int64_t>> allTypeBuildings;
  Platform::Engine::Handle<HomeBuildingObj> constructionBuildingObj;
  std::shared_ptr<HomeBuildingDE> constructionBuilding;
  bool isCancelConstruction = true;
  Platform::Engine::Handle<BuildingOccupyAreaObj> buildingOccupyAreaObj;
  std::vector<IChoiceMapItem*> allMapChoiceItems;
  ObjectHandle tempBuildingObj;
  std::unique_ptr<CustomGameObjectPool> buildingObjPool;
  // The building menus' bubbles and buttons, for the home UI.
  ObjectHandle tempBuildingFuncMenusUIObj;
  std::unique_ptr<CustomGameObjectPool> buildingFuncMenusUIObjPool;
  ObjectHandle tempBuildingFuncMenusBtnObj;
  std::unique_ptr<CustomGameObjectPool> buildingFuncMenusBtnObjPool;
  // Effects the view played, by their object, to give back.
  std::map<const Platform::Engine::SceneObject*, EffectCompHandle> playedEffects;
  Platform::Engine::Handle<HomeMapRenderer> homeMapRenderer;
  CancelBuildHandler delegateCancelBuild;
  float cameraOrthoSize = 0;
  Platform::Engine::TweenHandle shipTween;
  std::unique_ptr<HomeMapChoiceBuildingInfo> choiceBuildingInfo;
  bool isMoveToFisherman = false;
  std::shared_ptr<::HomeUI> homeUI;
  std::unique_ptr<::SelectedLayer> selectedLayer;
  std::unique_ptr<HomeRewardBoxViews> rewardBoxViews;
  std::map<int32_t, FishingSpotHandle> allFishingSpotObjDic;
  std::unique_ptr<FishingSpotPool> fishingSpotObjPool;
  std::map<int64_t, WorkerHandle> allWorkers;
  std::map<int64_t, GuideUnitHandle> allGuideHomeUnitObj;
  std::deque<int64_t> removeGuideHomeUnitId;
  std::map<int64_t, BonfireHandle> allGuideHomeBonfireObj;
};

// The composition root's view loader: builds the template
// PlayerHomeMap::PrefabPath in code under the map root (the camera layer,
// the named children, this component) and gives the view; null without
// a map root or when the type is not registered.
// With `scriptPath`, the view's object carries that map object script (a
// LuaScript bound before the view wakes, as the view's prefab carries it).
PlayerHomeMap::ViewLoader MakeHomeMapObjectLoader(std::string scriptPath = {});
