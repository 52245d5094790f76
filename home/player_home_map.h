#pragma once

// PlayerHomeMap: the controller of the player's home map. It owns the
// home model (PlayerHome) and the home view (IHomeMapView), enters a
// server home from the home data store or the local (tutorial) home
// without any server traffic, receives the store's pushes through the
// handler slots it fills, carries the home requests, and turns the
// model's map events into calls of its view and script hooks.
//
// Whoever creates the controller holds and drives it (the script layer,
// or the tutorial map for the local home); the map frame keeps no
// reference. It lives in a shared_ptr (the script hook
// ConfigTools::SetHomelandHandlerPlayerHomeMap receives it).
//
// The flows are frame-stepped routines on CoroutineMgr::Instance(), most
// under a key (a running key is not started twice). Every wait for the
// server or the view is bounded by EnterWaitMaxFrames frames; a flow that
// gives up logs, calls EnterMapFailHandler and ends without its finish
// action.
//
// While it has a model with a route queue, the map frame's home route
// loop serves that queue; Reset and Dispose take it back.
//
// Threading: main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "home/home_map_event.h"
#include "home/home_map_host.h"
#include "home/home_map_view.h"
#include "map/frame/game_base_map.h"
#include "home/home_map_touch_port.h"
#include "map_view/i_map_ctrl_event.h"
#include "platform/engine/routine.h"

class BaseMapEvent;
class HomeBuildingDE;
class HomeBuildingInfo;
class HomeEventRewardInfo;
class HomeMapBlockComp;
class HomeRewardBox;
class HomeWorkerUnit;
class IChoiceMapItem;
class MapBasicData;
class MapValueRes;
class MapViewData;
class PlayerHome;
class PlayerHomeData;
class RewardData;
enum class FunctionEnum : int32_t;
enum class FunctionTagertEnum : int32_t;
namespace gamepb {
class HomeBuildingInfoS2C;
class HomeBuildRewardAutoS2C;
class HomeCleanEventChest;
class HomeCleanEventOfflineChestS2C;
class HomeCleanEventUnlockAreaChestS2C;
class HomeDispatchWorkerSpeedUpS2C;
class HomeEventS2C;
class HomeFisheryRefreshS2C;
class HomeGoldOutputS2C;
class PlayerHomeLevelS2C;
class PlayerWorkerRewardS2C;
enum HomeWorkerDispatchType : int;
}  // namespace gamepb

// The home requests the controller carries (in slot order).
class IPlayerHomeProto {
 public:
  using Action = std::function<void()>;
  using EntityRef = std::shared_ptr<HomeBuildingDE>;
  using CreateFinishParam = HomeMapEvent::RequestCreateBuildingEvent::CreateFinishParam;
  using CreateCallback = std::function<void(const std::shared_ptr<CreateFinishParam>&)>;
  using MoveCallback = std::function<void(const std::shared_ptr<HomeBuildingInfo>&)>;
  using EventRewardList = std::vector<HomeEventRewardInfo>;
  using EventRewardCallback = std::function<void(const std::shared_ptr<EventRewardList>&)>;
  using RewardList = std::vector<std::shared_ptr<RewardData>>;
  using BoxCallback = std::function<void(int64_t boxId, const RewardList& rewards)>;

  virtual ~IPlayerHomeProto() = default;
  virtual void RequestCreateBuilding(int32_t buildingUpgradeCid, int32_t gridIndex,
                                     CreateCallback callback) = 0;
  virtual void RequestBuildingMovePos(const EntityRef& building, int32_t newGridIndex,
                                      MoveCallback callback) = 0;
  virtual void RequestBuildingLevelUp(const EntityRef& building, Action callback) = 0;
  virtual void RequestBuildingSetProduct(const EntityRef& building, int32_t homePlantationCid,
                                         Action callback) = 0;
  virtual void RequestBuildingDispatchWorker(int64_t buildingUid, int64_t workerUid,
                                             gamepb::HomeWorkerDispatchType dispatchType,
                                             bool showInvalid, Action callback) = 0;
  virtual void RequestBuildingDischargeWorker(int64_t buildingUid, int64_t workerUid,
                                              gamepb::HomeWorkerDispatchType dispatchType,
                                              bool showInvalid, Action callback) = 0;
  virtual void RequestBuildingCollect(int64_t buildingUid, Action callback) = 0;
  virtual void RequestBuildingRecycle(const EntityRef& building, Action callback) = 0;
  virtual void RequestCompleteHomeEventment(int64_t eventUid, bool isWorker,
                                            EventRewardCallback callback) = 0;
  virtual void RequestOpenHomeRewardBox(const std::shared_ptr<HomeRewardBox>& rewardBox,
                                        BoxCallback callback) = 0;
};

class PlayerHomeMap final : public GameBaseMap,
                            public IMapCtrlEvent,
                            public IPlayerHomeProto,
                            public IHomeMapHost,
                            public std::enable_shared_from_this<PlayerHomeMap> {
 public:
  using Action = std::function<void()>;
  using ProgressAction = std::function<void(int32_t progress)>;
  using MapAction = std::function<void(GameBaseMap& map)>;
  using Routine = Platform::Engine::Routine;
  using ViewRef = std::shared_ptr<IHomeMapView>;
  // Makes the view from the template PrefabPath under the map root and
  // gives it; null when it does not load. The composition root installs
  // it (the view is its own layer); without one the controller has no view.
  using ViewLoader = std::function<ViewRef(PlayerHomeMap& map)>;
  // The script hooks' types, under the names scripts know them by.
  using OpenAtmosphereDelegate = std::function<void()>;
  using GuideCheckClickHandler = std::function<bool(IChoiceMapItem* item, int32_t clickGrid)>;
  using GuideCheckDragHandler = std::function<bool(float x, float y)>;
  using GuideClickTreasureChestHandler = std::function<bool(int32_t clickGrid)>;
  using GuideConstructionBuildingHandler =
      std::function<bool(int32_t upgradeCid, int32_t mapGrid, CreateCallback callback)>;
  using GuideCheckBuildingFuncMenuHandler = std::function<bool(int64_t buildingUid, FunctionEnum func)>;
  using GuideCheckFuncUIOpendedHandler = std::function<void(FunctionEnum func)>;
  using GuideCheckFuncUIClosedHandler = std::function<void(FunctionEnum func)>;
  using GuideCheckSelectBuildingCloseMenuHandler = std::function<bool(int64_t buildingUid)>;

  static constexpr std::string_view PrefabPath = "Prefabs/Map/PlayerHomeMap";
  static constexpr std::array<float, 4> LayerSize{1.0f, 1.6f, 2.3f, 4.0f};
  static constexpr std::string_view kEventTag = "PlayerHome";
  static constexpr int32_t kEnterWaitMaxFrames = 900;
  // Routine keys.
  static constexpr std::string_view kLoadMapFileKey = "LoadPlayerHomeMapFile";
  static constexpr std::string_view kLoadLocalFileKey = "PlayerHomeMapLoadLocalFile";
  static constexpr std::string_view kLoadObjectKey = "LoadPlayerHomeObject";
  static constexpr std::string_view kShowObjectKey = "ShowPlayerHomeObject";
  static constexpr std::string_view kLoadHomeMapObjectKey = "LoadHomeMapObject";
  static constexpr std::string_view kEnterServerKey = "EnterHomeServerMap";
  static constexpr std::string_view kEnterLocalKey = "EnterHomeLocalMap";
  static constexpr std::string_view kOuterKey = "OuterHomeMap";

  static inline ViewLoader ObjectLoader;

  // A controller (not local) around an already loaded map value; no
  // server listeners.
  explicit PlayerHomeMap(const std::shared_ptr<MapValueRes>& valueRes);
  // A controller without a model; the map file load makes it. A server
  // home registers the server listeners at once.
  explicit PlayerHomeMap(bool isLocal);
  ~PlayerHomeMap() override;
  // The two constructors in a shared_ptr; the kind one then hands the
  // controller to ConfigTools::SetHomelandHandlerPlayerHomeMap.
  static std::shared_ptr<PlayerHomeMap> Create(const std::shared_ptr<MapValueRes>& valueRes);
  static std::shared_ptr<PlayerHomeMap> Create(bool isLocal);

  // ==== controller (player_home_map.cpp) ====
  // GameBaseMap.
  MapBasicData* BasicData() override;
  MapViewData* ViewData() override;
  ::BaseMap* BaseMap() override;
  MapViewObjectHandle MapObject() override;
  IMapBasicLayer* MapBasicLayer() override;
  void OnInit() override;
  void Hide() override;
  void Show(Callback loadOverAction) override;
  void Dispose() override;
  void PerUpdate(int64_t currentTime) override;
  void Update(int64_t currentTime) override;
  void LateUpdate(int64_t currentTime) override;
  void DoMapEvent(const std::shared_ptr<BaseMapEvent>& baseMapEvent) override;
  void RegistGameMessages() override;
  void ClearAllEventListeners() override;
  void ToBackGround() override;

  // IHomeMapHost.
  PlayerHome* Home() const override { return playerHome.get(); }
  bool IsLoaded() const override { return isLoaded; }
  void OnBuildingLvUpSuccess(int64_t buildingUid, int32_t buildingUpGradeCfgId) override;
  void RefreshKitchenFunMenu(int64_t buildingUid, int64_t finishTimeMS, int32_t makeTime,
                             int32_t itemCid) override;

  // Properties.
  PlayerHome* GetPlayerHome() const noexcept { return playerHome.get(); }
  const std::shared_ptr<PlayerHome>& PlayerHomeRef() const noexcept { return playerHome; }
  // The view while it exists and is not destroyed; null otherwise.
  IHomeMapView* Object() const noexcept;
  const ViewRef& ObjectRef() const noexcept { return homeMapObject; }
  HomeMapBlockComp* HomeBlockComp() const;
  int64_t PlayerID() const;
  bool IsMyHome() const;
  bool IsLocal() const noexcept { return isLocal; }
  void SetIsLocal(bool value) noexcept { isLocal = value; }
  int32_t EnterProgress() const noexcept { return enterProgress; }
  int32_t CenterPos() const noexcept { return centerPos; }
  void SetCenterPos(int32_t pos) noexcept { centerPos = pos; }

  void ConfigLoadSuccess();
  void Reset();
  void DisposeObject();
  // Starts the view's area sync, then runs its animation step.
  Routine UpdateView(float waitTime);
  void PlayBGM();
  void PlayBuildingAreaSound(int32_t areaType);
  void CheckLayer(float distance);
  void CameraMoveTo(int32_t col, int32_t row);
  void ShowConstructionBuilding(int32_t upgradeId, int32_t col, int32_t row);
  void CameraMoveToTravelMerchant();
  void CancelConstruction();
  void CancelBuilding(bool isConstruction);
  void CancelSelectBuilding(bool showCancelEffect);
  // View forwarding: nothing (null) without a live view.
  IHomeMapView::ObjectHandle GetConstructionRightBtn();
  void ResetBuildingEffect();
  BuildingFunMenusUI* GetBuildingFunMenusUI(int64_t buildingUid);
  IHomeMapView::TransformHandle GetBuildingRewardsTrans(int64_t buildingUid);
  void CancelChoice(int64_t buildingUid);
  void CameraMoveToBuilding(int64_t buildingUid, bool isSelect);
  void ShowBuildingUpgradeEffect(int64_t buildingUid);
  HomeBuildingObj* GetHomeBuildingObj(int64_t buildingUid);
  HomeWorkUnitObj* GetWorkUnitObj(int64_t workerUid);
  void ShowBuildingSelectEffect(int64_t buildingUid);
  void HideBuildingSelectEffect();
  void OnChangeSelectBubbleShow(int64_t buildingUid, bool isShow);
  IHomeMapView::ObjectHandle GetBuildingMenusBtnByFunctionStr(int64_t buildingUid,
                                                              const std::string& funStr);

  // IMapCtrlEvent: each touch goes to the touch rules the view installed;
  // without them the controller takes no touch and lets the camera move
  // and zoom.
  void OnClick(int32_t col, int32_t row, float mapPosX, float mapPosY) override;
  void OnDoubleClick(int32_t col, int32_t row) override;
  bool DragTouch(float dragPosX, float dragPosY, float totalDragDis) override;
  void OnDrag(float dragPosX, float dragPosY) override;
  bool ScaleTouch(float distance) override;
  void OnScale(float distance) override;
  void OnTouch(int32_t col, int32_t row, float mapPosX, float mapPosY) override;
  void OnTouchEnd(int32_t col, int32_t row, float totalDragDis) override;
  void OnTwoTouch() override;
  void OnTwoTouchEnd() override;
  void OnTouchOnUI() override;
  void SetTouch(std::shared_ptr<IHomeMapTouch> touch) { touchRules = std::move(touch); }
  IHomeMapTouch* Touch() const noexcept { return touchRules.get(); }
  bool IsEditStatus() const { return touchRules != nullptr && touchRules->IsEditStatus(); }
  void SetBuildingEdit(bool isConstruction, Action closeCallback);
  void BuildingLongPressFinish();
  void CancelDrag(bool isConstruction);
  void ConfirmDrag(bool isConstruction);
  bool OnlyCanDragBuilding() const noexcept {
    return !GuideBlockDragBuilding && GuideBlockDragWorker && GuideBlockDragMap;
  }
  bool OnlyCanDragWorker() const noexcept {
    return !GuideBlockDragWorker && GuideBlockDragBuilding && GuideBlockDragMap;
  }
  void ResetGuideBlock();
  // The shortest time between two accepted touches: 0.05 s on the local
  // home, the constant table's MapClickIntervalTime on a server home.
  float MapClickIntervalTime();
  // True when a touch comes too soon after the last accepted one; an
  // accepted one is recorded.
  bool CheckClickInterval();

  // Put a view or a model in place without binding or filling, for tests
  // of the controller alone (the flows make, load and bind them).
  void TEST_SetObject(ViewRef view) noexcept { homeMapObject = std::move(view); }
  void TEST_SetModel(std::shared_ptr<PlayerHome> model) noexcept { playerHome = std::move(model); }
  // ==== end of controller ====

  // ==== enter and leave flows (player_home_map_flows.cpp) ====
  void StartLoadMapFile(Action loadOver);
  Routine LoadPlayerHomeMapFile();
  Routine SyncServerInfo(int64_t playerId);
  void LocalShow(int32_t centerPos, Action loadOverAction);
  void StartLoadObject(Action finishAction);
  void SetPlayerHomeObject(ViewRef view);
  Routine SetPlayerHomeObject(ViewRef view, Action loadOverAction);
  void StartEnterServerHomeMap(Action finishAction, ProgressAction enterProgressAction);
  void StartEnterLocalHomeMap(int32_t cameraPos, MapAction action,
                              ProgressAction enterProgressAction, float cameraScale);
  Routine ReloadHomeMapData(Action loadOverAction);
  Routine ReloadHomeMapObject(Action loadOverAction);
  void StartOuterHomeMap(Action finishCallback);
  Routine OuterMap();
  Routine ResumeObjectView();
  // Called when a flow gives up waiting for the server or the view.
  std::function<void()> EnterMapFailHandler;
  int32_t EnterWaitMaxFrames = kEnterWaitMaxFrames;
  // ==== end of flows ====

  // ==== fill routines (player_home_map_fill.cpp) ====
  Routine LoadBuildings();
  Routine LoadWorkers();
  Routine LoadHomeEvents();
  Routine LoadFishingSpots();
  Routine LoadTravelMerchant();
  Routine LoadEventChests();
  Routine CreateAllBuildings(ViewRef homeObject);
  Routine CreateAllWorkers(ViewRef homeObject);
  Routine CreateAllCleanChest(ViewRef homeObject);
  Routine CreateAllFishingSpots(ViewRef homeMapObject);
  // ==== end of fill routines ====

  // ==== server pushes and requests (player_home_map_s2c.cpp) ====
  void RegistS2CListener();
  void ReleaseS2CListener();
  void OnFuncUIOpened(FunctionTagertEnum funcTarget, FunctionEnum func);
  void OnFuncUIClosed(FunctionTagertEnum funcTarget, FunctionEnum func);
  void OnPlayerHomeLevelS2C(const gamepb::PlayerHomeLevelS2C& s2c);
  void OnHomeBuildingInfoS2C(const gamepb::HomeBuildingInfoS2C& s2c);
  void OnHomeBuildRewardAutoS2C(const gamepb::HomeBuildRewardAutoS2C& s2c);
  void OnHomeGoldOutputS2C(const gamepb::HomeGoldOutputS2C& s2c);
  void OnHomeFisheryRefreshS2C(const gamepb::HomeFisheryRefreshS2C& s2c);
  void OnHomeEventS2C(const gamepb::HomeEventS2C& s2c);
  void OnPlayerWorkerRewardS2C(const gamepb::PlayerWorkerRewardS2C& s2c);
  void OnHomeDispatchWorkerSpeedUpS2C(const gamepb::HomeDispatchWorkerSpeedUpS2C& s2c);
  void OnCleanUnlockAreaChestS2C(const gamepb::HomeCleanEventUnlockAreaChestS2C& s2c);
  void OnHomeCleanEventOfflineChestS2C(const gamepb::HomeCleanEventOfflineChestS2C& s2c);
  void OnAppendEventChestS2C(const std::shared_ptr<std::vector<gamepb::HomeCleanEventChest>>& chests);

  // IPlayerHomeProto.
  void RequestCreateBuilding(int32_t buildingUpgradeCid, int32_t gridIndex,
                             CreateCallback callback) override;
  void RequestBuildingMovePos(const EntityRef& building, int32_t newGridIndex,
                              MoveCallback callback) override;
  // The same; `refused` runs when the server refuses the move.
  void RequestBuildingMovePos(const EntityRef& building, int32_t newGridIndex, MoveCallback callback,
                              Action refused);
  void RequestBuildingLevelUp(const EntityRef& building, Action callback) override;
  void RequestBuildingSetProduct(const EntityRef& building, int32_t homePlantationCid,
                                 Action callback) override;
  void RequestBuildingDispatchWorker(int64_t buildingUid, int64_t workerUid,
                                     gamepb::HomeWorkerDispatchType dispatchType, bool showInvalid,
                                     Action callback) override;
  void RequestBuildingDischargeWorker(int64_t buildingUid, int64_t workerUid,
                                      gamepb::HomeWorkerDispatchType dispatchType,
                                      bool showInvalid, Action callback) override;
  void RequestBuildingCollect(int64_t buildingUid, Action callback) override;
  void RequestBuildingRecycle(const EntityRef& building, Action callback) override;
  void RequestCompleteHomeEventment(int64_t eventUid, bool isWorker,
                                    EventRewardCallback callback) override;
  void RequestOpenHomeRewardBox(const std::shared_ptr<HomeRewardBox>& rewardBox,
                                BoxCallback callback) override;

  void OpenHomeRewardBox(int64_t boxId);
  void OnRepOpenHomeRewardBox(int64_t boxId, const RewardList& rewardList);
  void ConstructionNewBuilding(int32_t upgradeID, int32_t mapPos, bool jumpToBuilding);
  void ContinueConstrcutionBuilding(int32_t mapPos);
  void CancelConstructionBuilding();
  void AutoSelectBuildingByFunction(FunctionEnum function);
  // The reward event completion of RequestCompleteRewardEventmentEvent.
  void CompleteRewardEventment(int64_t homeRndEventUid, bool isWorker);
  // ==== end of pushes and requests ====

  // ==== map events and hooks (player_home_map_events.cpp) ====
  // Stages 1 and 2 of DoMapEvent; true when the event was of their kinds.
  bool DoBuildingMapEvent(const std::shared_ptr<BaseMapEvent>& baseMapEvent);
  bool DoWorkerMapEvent(const std::shared_ptr<BaseMapEvent>& baseMapEvent);

  // Guide-unit operations of the tutorial map; the controller has no
  // guide units: all do nothing and call nothing back.
  void AppendHomeGuideUnitObj(int64_t, int32_t, int32_t, Action) {}
  void RemoveHomeGuideUnitObj(int64_t) {}
  Platform::Engine::Handle<Platform::Engine::SceneObject> GetGuideHomeUnitObj(int64_t) {
    return {};
  }
  void GuideHomeUnitObjMoveTo(int64_t, int32_t, int32_t, Action) {}
  void SetGuideHomeUnitObjMapLocation(int64_t, int32_t) {}
  void UpdateGuideHomeUnitObjs() {}
  void GuideHomeUnitObjPlayAct(int64_t, const std::string&, bool, Action) {}
  // ==== end of map events ====

  // ---- hooks ----
  OpenAtmosphereDelegate Delegate_OpenAtmosphere;
  // View hooks (the view fills them when bound; scripts may set them).
  std::function<void(const std::shared_ptr<HomeBuildingDE>& building, Action finishCallback)>
      OnAppendBuildingEvent;
  std::function<void(int64_t buildingId, bool showEffect)> OnRemoveBuildingEvent;
  std::function<void()> OnRemoveAllBuildingsEvent;
  std::function<void(const std::shared_ptr<HomeBuildingDE>& building, bool jump)>
      OnShowConstructionBuilding;
  std::function<void()> OnCancelConstructionBuilding;
  std::function<void(int64_t tempInstanceId, int64_t validInstanceId)> OnBuildingValidEvent;
  std::function<void(const std::shared_ptr<HomeBuildingDE>& building, bool isPush,
                     Action callback)>
      OnSelectBuildingEvent;
  std::function<void(const std::shared_ptr<HomeBuildingDE>& building, bool showEffect,
                     bool closeMenu)>
      OnCancelSelectBuildingEvent;
  std::function<void(HomeWorkerUnit* worker, bool isValid)> OnWorkerUnitAppendEvent;
  std::function<void(int64_t workerUid)> OnWorkerUnitRemoveEvent;
  std::function<void(const std::vector<int64_t>& workerUids)> OnRemoveWorkerUnitListEvent;
  std::function<void()> OnWorkerUnitRemoveAllEvent;
  std::function<void(int32_t col, int32_t row)> OnFocusGridEvent;
  std::function<void(int64_t buildingUid, int32_t type, int32_t itemCid, int32_t itemNum)>
      OnCreateBuildingRewardElementEvent;
  std::function<void(int32_t mapLocation, int32_t quality)> OnAppendFishingSpotEvent;
  std::function<void(int32_t mapLocation)> OnRemoveFishingSpotEvent;
  std::function<void()> OnRemoveAllFishingSpotEvent;
  std::function<void(int32_t layer)> OnCameraLayerChanged;
  // Guide hooks; an unset hook lets the action go on.
  GuideCheckClickHandler OnGuideCheckClick;
  GuideClickTreasureChestHandler OnGuideClickTreasureChest;
  GuideConstructionBuildingHandler OnGuideConstructionBuilding;
  GuideCheckDragHandler OnGuideCheckDrag;
  GuideCheckFuncUIOpendedHandler OnGuideCheckFuncUIOpened;
  GuideCheckFuncUIClosedHandler OnGuideCheckFuncUIClosed;
  // Held for the tutorial scripts (whether a building's function menu may
  // be used, whether selecting may close a building's menu); the home
  // never asks them itself.
  GuideCheckBuildingFuncMenuHandler OnGuideCheckBuildingFuncMenu;
  GuideCheckSelectBuildingCloseMenuHandler OnGuideCheckSelectBuildingCloseMenu;

  // Tutorial blocks set by the script layer.
  bool GuideBlockTouch = false;
  bool GuideBlockClick = false;
  bool GuideBlockDrag = false;
  bool GuideBlockScale = false;
  bool GuideBlockDragBuilding = false;
  bool GuideBlockDragWorker = false;
  bool GuideBlockDragMap = false;

 private:
  // Runs `routine` under `key` on the routine host; logs without one.
  static void StartKeyed(std::string_view key, Routine routine);
  static void StopKeyed(std::string_view key);
  // Starts a flow that stops its own key when it ends. One that ends in its
  // first step lets the key go too: CoroutineMgr keeps a key that a
  // routine stops from its first step.
  static void StartKeyedFlow(std::string_view key, Routine routine);
  // The data store, made and installed when missing.
  static PlayerHomeData& HomeData();
  // Hands the model's route queue to the map frame's home route loop, or
  // takes it back.
  void HandRouteQueue(bool serve);
  // Waits one frame at a time until `done`; false (logged, fail hook
  // called) after EnterWaitMaxFrames frames.
  Routine WaitBounded(std::function<bool()> done, const char* what, bool& ok);
  // The download of step 3 of the file load; sets the two flags.
  void StartDownload(const std::shared_ptr<std::array<bool, 2>>& received);
  Routine LoadFile(Action loadOver);
  Routine EnterServerMap(Action finishAction, ProgressAction enterProgressAction);
  Routine EnterLocalMap(int32_t cameraPos, ProgressAction enterProgressAction, float cameraScale,
                        Action finish);
  Routine LoadLocalFileAndShow(Action loadOverAction);
  // The loader's view made the controller's, once its camera layer is
  // ready; `ready` stays null (logged, the fail hook told) otherwise.
  Routine MakeReadyView(ViewRef& ready);
  Routine LoadPlayerHomeObject(Action loadOverAction);
  Routine ShowPlayerHomeObject(ViewRef view, Action loadOverAction);
  Routine LoadHomeObject(Action finishAction);
  Routine OuterHomeMap(Action finishCallback);
  void ReportProgress(int32_t progress, const ProgressAction& action);
  // The map camera's orthographic size; 0 without a camera.
  static float MapCameraSize();

  std::shared_ptr<PlayerHome> playerHome;
  ViewRef homeMapObject;
  int32_t centerPos = 0;
  bool isLocal = false;
  bool isLoaded = false;
  int32_t enterProgress = 0;
  float guideMapClickIntervalTime = 0.05f;
  float mapClickIntervalTime = 0;
  float clickIntervalTime = 0;
  std::shared_ptr<IHomeMapTouch> touchRules;
  // Handed to the route loop, so Reset can take it back.
  bool servesRouteQueue = false;
  // Outlives the controller in callbacks that may come after it.
  std::shared_ptr<char> life = std::make_shared<char>(0);
};
