// The home map controller proper: construction, lifecycle, per-frame
// steps, the camera zoom layer, sounds, the travelling merchant's game
// messages and the operations that only forward to the view.

#include "home/player_home_map.h"

#include <memory>
#include <string>
#include <utility>

#include "account/data_main.h"
#include "account/game_account.h"
#include "config/config_main.h"
#include "config/config_records.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "frame/game_event_manager.h"
#include "game_utils/fun.h"
#include "home/home_eventment_comp.h"
#include "home/player_home.h"
#include "home/player_home_data.h"
#include "map/base_map_event.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_value_res.h"
#include "map_data/map_view_data.h"
#include "ui/audio/audio_manager.h"

namespace {

// Without an audio manager the sound is dropped silently, so callers need no check of their own.
void CtlPlaySound(const std::string& name) {
  if (AudioManager* audio = AudioManager::Instance()) audio->Play(name);
}

}  // namespace

// Builds the model at once from a loaded map value and leaves isLocal false. A null value or null
// basic data ends the constructor early with playerHome null, no game messages registered and no
// route queue handed over, which is why the methods below test playerHome before using it.
PlayerHomeMap::PlayerHomeMap(const std::shared_ptr<MapValueRes>& valueRes) {
  guideMapClickIntervalTime = 0.05f;
  if (valueRes == nullptr || valueRes->basicData == nullptr) {
    Fun::LogErr("PlayerHomeMap: no map value to build the home on");
    return;
  }
  playerHome = std::make_shared<PlayerHome>();
  playerHome->SetMapBasicData(valueRes->basicData);
  playerHome->SetMapViewData(valueRes->viewData);
  playerHome->InitMap();
  playerHome->InitMapComp();
  RegistGameMessages();
  // The model sends its map events back through this slot into DoMapEvent. The lambda holds a
  // plain this: no shared_ptr owns the controller yet while its constructor runs, so
  // shared_from_this cannot be used here.
  playerHome->SetMapEventDispatch([this](const std::shared_ptr<BaseMapEvent>& e) { DoMapEvent(e); });
  HandRouteQueue(true);
}

PlayerHomeMap::PlayerHomeMap(bool local) : isLocal(local) {
  guideMapClickIntervalTime = 0.05f;
  // The server listeners go on before there is any model, so a push can arrive while playerHome is
  // still null.
  if (!isLocal) RegistS2CListener();
}

// A controller dropped without Dispose must not leave its model's queue
// with the route loop.
PlayerHomeMap::~PlayerHomeMap() {
  HandRouteQueue(false);
  // A view that outlives its controller lets go of the controller's and the
  // model's slots while both are still here.
  if (homeMapObject != nullptr) homeMapObject->RemoveAllListeners();
  // The store keeps a plain pointer to its controller.
  if (PlayerHomeData* store = DataMain::playerHomeData.get())
    if (store->HomeMap() == this) store->SetPlayerHomeMap(nullptr);
}

std::shared_ptr<PlayerHomeMap> PlayerHomeMap::Create(const std::shared_ptr<MapValueRes>& valueRes) {
  return std::make_shared<PlayerHomeMap>(valueRes);
}

std::shared_ptr<PlayerHomeMap> PlayerHomeMap::Create(bool local) {
  auto map = std::make_shared<PlayerHomeMap>(local);
  // The hook runs only after make_shared has returned, so it receives a fully built controller
  // that is already owned. An empty hook is skipped.
  if (ConfigTools::SetHomelandHandlerPlayerHomeMap) ConfigTools::SetHomelandHandlerPlayerHomeMap(map);
  return map;
}

// ---- GameBaseMap ----

MapBasicData* PlayerHomeMap::BasicData() {
  // A borrowed pointer into the model's data. Fetch it again after anything that may replace or
  // drop playerHome, such as Dispose.
  return playerHome != nullptr ? playerHome->GetMapBasicData().get() : nullptr;
}

MapViewData* PlayerHomeMap::ViewData() {
  return playerHome != nullptr ? playerHome->GetMapViewData().get() : nullptr;
}

::BaseMap* PlayerHomeMap::BaseMap() { return playerHome.get(); }

MapViewObjectHandle PlayerHomeMap::MapObject() {
  IHomeMapView* view = Object();
  return view != nullptr ? view->Component() : MapViewObjectHandle{};
}

IMapBasicLayer* PlayerHomeMap::MapBasicLayer() {
  IHomeMapView* view = Object();
  return view != nullptr ? view->BasicLayer() : nullptr;
}

void PlayerHomeMap::OnInit() {
  // The messages are registered even without a model, because the merchant handlers look for the
  // model and view when a message arrives, not now. Event dispatch and the route queue do need the
  // model, so they come after the check.
  RegistGameMessages();
  if (playerHome == nullptr) return;
  playerHome->SetMapEventDispatch([this](const std::shared_ptr<BaseMapEvent>& e) { DoMapEvent(e); });
  HandRouteQueue(true);
}

void PlayerHomeMap::Hide() {
  if (IHomeMapView* view = Object()) view->Hide(false);
}

// A view that is held but destroyed counts as missing here, because Object() returns null for it,
// so Show loads a new one.
void PlayerHomeMap::Show(Callback loadOverAction) {
  if (Object() == nullptr) {
    // A running key is not started twice, so the old routine is stopped first. Otherwise a second
    // Show would be ignored and its loadOverAction lost.
    StopKeyed(kLoadObjectKey);
    StartKeyed(kLoadObjectKey, LoadPlayerHomeObject(std::move(loadOverAction)));
    return;
  }
  StopKeyed(kShowObjectKey);
  StartKeyed(kShowObjectKey, ShowPlayerHomeObject(homeMapObject, std::move(loadOverAction)));
}

// The order matters. Pushes and hooks are cut off first so none reaches a half torn down home.
// Reset then runs while model and view both still exist, as it works on both, and the model is
// dropped last.
void PlayerHomeMap::Dispose() {
  ReleaseS2CListener();
  ClearAllEventListeners();
  Reset();
  // Looked up afresh because Reset has just called the view's own Dispose, and the view may no
  // longer be live.
  if (IHomeMapView* view = Object()) {
    view->Hide(true);
    view->DestroyObject();
  }
  homeMapObject = nullptr;
  StopKeyed(kLoadMapFileKey);
  StopKeyed(kShowObjectKey);
  StopKeyed(kLoadObjectKey);
  playerHome = nullptr;
}

void PlayerHomeMap::PerUpdate(int64_t currentTime) {
  // Unlike Update and LateUpdate, this step also reaches a model that is not active.
  if (playerHome != nullptr) playerHome->PerUpdate(currentTime);
}

void PlayerHomeMap::Update(int64_t currentTime) {
  if (playerHome != nullptr && playerHome->IsActive()) playerHome->Update(currentTime);
}

void PlayerHomeMap::LateUpdate(int64_t currentTime) {
  if (playerHome != nullptr) {
    // An inactive model holds back the view's late update too, while a controller with no model at
    // all still updates its view.
    if (!playerHome->IsActive()) return;
    playerHome->LateUpdate(currentTime);
  }
  if (IHomeMapView* view = Object()) view->OnLateUpdate();
}

void PlayerHomeMap::RegistGameMessages() {
  // The life token expires with the controller. Each handler tests it before touching the captured
  // this, so a message that comes after destruction does nothing.
  std::weak_ptr<char> alive = life;
  GameEventManager::RegistEvent("TravelMerchantCome", kEventTag,
                                [this, alive](const std::string&, const GameEventManager::EventArgs&) {
                                  // An arrival is recorded in the model but only while a live view
                                  // exists; a departure below needs just the view.
                                  if (alive.expired() || Object() == nullptr || playerHome == nullptr) return;
                                  if (auto* events = playerHome->GetComponent<HomeEventmentComp>())
                                    events->AppendTravelMerchantEvt();
                                });
  GameEventManager::RegistEvent("TravelMerchantLeave", kEventTag,
                                [this, alive](const std::string&, const GameEventManager::EventArgs&) {
                                  if (alive.expired()) return;
                                  if (IHomeMapView* view = Object()) view->TravelMerchantLeave();
                                });
}

void PlayerHomeMap::ClearAllEventListeners() {
  OnFocusGridEvent = nullptr;
  OnWorkerUnitAppendEvent = nullptr;
  OnWorkerUnitRemoveEvent = nullptr;
  OnWorkerUnitRemoveAllEvent = nullptr;
  OnAppendBuildingEvent = nullptr;
  OnRemoveBuildingEvent = nullptr;
  OnRemoveAllBuildingsEvent = nullptr;
  OnCancelConstructionBuilding = nullptr;
  OnShowConstructionBuilding = nullptr;
  // This also drops the two travelling merchant handlers. They stay off until RegistGameMessages
  // runs again, for instance through OnInit.
  GameEventManager::UnRegistByTag(kEventTag);
}

void PlayerHomeMap::ToBackGround() {
  IHomeMapView* view = Object();
  if (view == nullptr) return;
  // An unfinished placement and the current selection are cancelled before the view goes to the
  // background.
  CancelBuilding(false);
  CancelSelectBuilding(false);
  view->ToBackGround();
}

// ---- IHomeMapHost ----

void PlayerHomeMap::OnBuildingLvUpSuccess(int64_t buildingUid, int32_t buildingUpGradeCfgId) {
  if (IHomeMapView* view = Object()) view->OnBuildingLvUpSuccess(buildingUid, buildingUpGradeCfgId);
}

void PlayerHomeMap::RefreshKitchenFunMenu(int64_t buildingUid, int64_t finishTimeMS, int32_t makeTime,
                                          int32_t itemCid) {
  if (IHomeMapView* view = Object()) view->RefreshKitchenFunMenu(buildingUid, finishTimeMS, makeTime, itemCid);
}

// ---- properties ----

IHomeMapView* PlayerHomeMap::Object() const noexcept {
  // The raw pointer is good for immediate use only. A routine that waits across frames must hold
  // the ViewRef instead, as UpdateView does.
  return homeMapObject != nullptr && !homeMapObject->IsDestroyed() ? homeMapObject.get() : nullptr;
}

HomeMapBlockComp* PlayerHomeMap::HomeBlockComp() const {
  return playerHome != nullptr ? playerHome->HomeBlockComp() : nullptr;
}

int64_t PlayerHomeMap::PlayerID() const { return playerHome != nullptr ? playerHome->PlayerID() : 0; }

// A local home counts as the player's own even before its model exists; a server home without a
// model does not.
bool PlayerHomeMap::IsMyHome() const {
  if (isLocal) return true;
  return playerHome != nullptr && playerHome->PlayerID() == GameAccount::PlayerID;
}

// ---- lifecycle ----

void PlayerHomeMap::ConfigLoadSuccess() {
  if (playerHome != nullptr) playerHome->SetConfigValue();
  if (IHomeMapView* view = Object()) view->OnConfigLoaded();
}

void PlayerHomeMap::Reset() {
  // CheckLayer never yields -1, so its first call after a reset always reports the layer again.
  CameraLayer = -1;
  // The queue is taken back before the model is reset, so the route loop is not left serving a
  // model in mid-reset. Both playerHome and homeMapObject are kept.
  HandRouteQueue(false);
  if (playerHome != nullptr) playerHome->Reset();
  if (IHomeMapView* view = Object()) view->Dispose();
}

// Drops the view alone; the model and its route queue stay, so a later Show can load a new view
// for the same home.
void PlayerHomeMap::DisposeObject() {
  if (IHomeMapView* view = Object()) {
    view->RemoveAllListeners();
    view->Hide(true);
    view->DestroyObject();
  }
  homeMapObject = nullptr;
}

PlayerHomeMap::Routine PlayerHomeMap::UpdateView(float waitTime) {
  // Held for the whole step: a Dispose meanwhile must not free it under us.
  ViewRef view = homeMapObject;
  if (view == nullptr || view->IsDestroyed()) co_return;
  view->OnSyncMapViewArea();
  co_await view->UpdateAnimation(waitTime);
}

// ---- sound ----

void PlayerHomeMap::PlayBGM() { CtlPlaySound("Amd_Home"); }

void PlayerHomeMap::PlayBuildingAreaSound(int32_t areaType) {
  const ConstantConfig* constant = ConfigMain::constant.get();
  if (constant == nullptr || constant->HomeLandCIickSound == nullptr) return;
  const IdNumStruct* found = nullptr;
  // The loop does not stop at a match, so with duplicate IDs the last entry wins. An area type
  // with no entry plays nothing.
  for (const auto& entry : *constant->HomeLandCIickSound)
    if (entry != nullptr && entry->ID == areaType) found = entry.get();
  if (found != nullptr) CtlPlaySound(found->Str.str());
}

// ---- camera ----

void PlayerHomeMap::CheckLayer(float distance) {
  // The layer is the index of the first LayerSize entry greater than distance, so the table must
  // stay ascending. With 1.0, 1.6, 2.3 and 4.0, a distance of 0.5 gives 0, 2.0 gives 2, and
  // exactly 1.6 also gives 2 because the comparison is strict. From 4.0 upwards nothing matches
  // and the layer is 4.
  int32_t layer = static_cast<int32_t>(LayerSize.size());
  for (size_t k = 0; k < LayerSize.size(); ++k) {
    if (LayerSize[k] > distance) {
      layer = static_cast<int32_t>(k);
      break;
    }
  }
  if (layer == CameraLayer) return;
  // Stored before the hook runs, so a hook that leads back here with the same distance returns at
  // the check above.
  CameraLayer = layer;
  if (OnCameraLayerChanged) OnCameraLayerChanged(layer);
}

void PlayerHomeMap::CameraMoveTo(int32_t col, int32_t row) { BaseCameraMoveTo(col, row, nullptr); }

// Only the camera moves. The upgrade id is ignored and the OnShowConstructionBuilding hook is not
// called here.
void PlayerHomeMap::ShowConstructionBuilding(int32_t /*upgradeId*/, int32_t col, int32_t row) {
  BaseCameraMoveTo(col, row, nullptr);
}

void PlayerHomeMap::CameraMoveToTravelMerchant() {
  if (IHomeMapView* view = Object()) view->CameraMoveToTravelMerchant();
}

void PlayerHomeMap::CancelConstruction() {
  if (IHomeMapView* view = Object()) view->CancelConstruction(false);
}

void PlayerHomeMap::CancelBuilding(bool isConstruction) {
  if (IHomeMapView* view = Object()) view->CancelBuilding(isConstruction);
}

void PlayerHomeMap::CancelSelectBuilding(bool showCancelEffect) {
  if (IHomeMapView* view = Object()) view->CancelSelectBuilding(showCancelEffect);
}

// ---- view forwarding ----

IHomeMapView::ObjectHandle PlayerHomeMap::GetConstructionRightBtn() {
  IHomeMapView* view = Object();
  return view != nullptr ? view->GetConstructionRightBtn() : IHomeMapView::ObjectHandle{};
}

void PlayerHomeMap::ResetBuildingEffect() {
  if (IHomeMapView* view = Object()) view->ResetBuildingEffect();
}

BuildingFunMenusUI* PlayerHomeMap::GetBuildingFunMenusUI(int64_t buildingUid) {
  IHomeMapView* view = Object();
  return view != nullptr ? view->GetBuildingFunMenusUI(buildingUid) : nullptr;
}

IHomeMapView::TransformHandle PlayerHomeMap::GetBuildingRewardsTrans(int64_t buildingUid) {
  IHomeMapView* view = Object();
  return view != nullptr ? view->GetBuildingRewardsTrans(buildingUid) : IHomeMapView::TransformHandle{};
}

void PlayerHomeMap::CancelChoice(int64_t buildingUid) {
  if (IHomeMapView* view = Object()) view->CancelChoice(buildingUid);
}

void PlayerHomeMap::CameraMoveToBuilding(int64_t buildingUid, bool isSelect) {
  if (IHomeMapView* view = Object()) view->CameraMoveToBuilding(buildingUid, isSelect);
}

void PlayerHomeMap::ShowBuildingUpgradeEffect(int64_t buildingUid) {
  if (IHomeMapView* view = Object()) view->ShowBuildingUpgradeEffect(buildingUid);
}

HomeBuildingObj* PlayerHomeMap::GetHomeBuildingObj(int64_t buildingUid) {
  IHomeMapView* view = Object();
  return view != nullptr ? view->GetHomeBuildingObj(buildingUid) : nullptr;
}

HomeWorkUnitObj* PlayerHomeMap::GetWorkUnitObj(int64_t workerUid) {
  IHomeMapView* view = Object();
  return view != nullptr ? view->GetWorkUnitObj(workerUid) : nullptr;
}

void PlayerHomeMap::ShowBuildingSelectEffect(int64_t buildingUid) {
  if (IHomeMapView* view = Object()) view->ShowBuildingSelectEffect(buildingUid);
}

void PlayerHomeMap::HideBuildingSelectEffect() {
  // Takes no building uid, unlike ShowBuildingSelectEffect, so a caller cannot choose whose effect
  // is hidden.
  if (IHomeMapView* view = Object()) view->HideMapEffectBuildingSelect();
}

void PlayerHomeMap::OnChangeSelectBubbleShow(int64_t buildingUid, bool isShow) {
  if (IHomeMapView* view = Object()) view->OnChangeSelectBubbleShow(buildingUid, isShow, nullptr);
}

IHomeMapView::ObjectHandle PlayerHomeMap::GetBuildingMenusBtnByFunctionStr(int64_t buildingUid,
                                                                         const std::string& funStr) {
  // The handle is empty once the view is gone, for example after DisposeObject, so callers must
  // test it before use.
  IHomeMapView* view = Object();
  return view != nullptr ? view->GetBuildingMenusBtnByFunctionStr(buildingUid, funStr)
                         : IHomeMapView::ObjectHandle{};
}
