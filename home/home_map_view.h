#pragma once

// IHomeMapView: the home view (HomeMapObject) as the home map controller
// reaches it. The view is its own layer; until it is built a controller
// goes without one, or with whatever the composition root's loader gives
// (PlayerHomeMap::ObjectLoader). Every operation has the default of a
// view that draws nothing: queries answer null or empty, routines end at
// once, and a fresh view is empty and its camera layer ready.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "map/frame/map_main_slots.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"

namespace Platform::Engine {
class SceneObject;
class Transform;
}  // namespace Platform::Engine

class BuildingFunMenusUI;
class HomeBuildingDE;
class HomeBuildingObj;
class HomeRewardBox;
class HomeWorkUnitObj;
class HomeWorkerUnit;
class IMapBasicLayer;
class MapViewData;
class PlayerHome;
class PlayerHomeMap;

class IHomeMapView {
 public:
  using Action = std::function<void()>;
  using Routine = Platform::Engine::Routine;
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using TransformHandle = Platform::Engine::Handle<Platform::Engine::Transform>;

  virtual ~IHomeMapView() = default;

  // ---- the view's object ----
  // True once its scene object is gone; the controller then treats the
  // view as missing.
  virtual bool IsDestroyed() const { return false; }
  // The view as the map frame passes it on; empty without an engine object.
  virtual MapViewObjectHandle Component() const { return {}; }
  // Destroys the view's scene object (through the map root's asset loader
  // while the root lives).
  virtual void DestroyObject() {}

  // ---- the camera layer ----
  virtual IMapBasicLayer* BasicLayer() { return nullptr; }
  // Takes (or adds) the camera layer and gives it the view, the model and
  // its view data.
  virtual void InitCameraLayer(PlayerHome& /*model*/, MapViewData* /*viewData*/) {}
  virtual bool IsCameraLayerReady() const { return true; }
  virtual void SetCameraScale(float /*size*/) {}
  virtual void ResetCurrentArea() {}

  // ---- lifecycle ----
  // Never loaded, or emptied by Dispose.
  virtual bool IsEmpty() const { return true; }
  virtual void Dispose() {}
  virtual Routine Load() { co_return; }
  virtual void SetPlayerHomeMap(PlayerHomeMap* /*map*/) {}
  virtual void SetBaseMap(PlayerHome* /*model*/) {}
  // Ends the show, then calls `loadOverAction`.
  virtual Routine HomeObjShow(Action loadOverAction) {
    if (loadOverAction) loadOverAction();
    co_return;
  }
  virtual void Hide(bool /*clear*/) {}
  virtual Routine DisposeObj() { co_return; }
  virtual void RemoveAllListeners() {}
  virtual void ToBackGround() {}
  virtual void OnLateUpdate() {}
  virtual void OnSyncMapViewArea() {}
  virtual Routine UpdateAnimation(float /*waitTime*/) { co_return; }
  virtual void OnEnterMapSuccess(bool /*isLocal*/) {}
  virtual void OnConfigLoaded() {}
  virtual void TravelMerchantLeave() {}
  virtual void CameraMoveToTravelMerchant() {}
  virtual void CancelConstruction(bool /*showEffect*/) {}
  // The view's cancel-build hook, when set.
  virtual void CancelBuilding(bool /*isConstruction*/) {}

  // ---- filling ----
  virtual void OnAppendBuilding(const std::shared_ptr<HomeBuildingDE>& /*building*/,
                                Action /*finishCallback*/) {}
  virtual void OnAppendUnit(HomeWorkerUnit* /*worker*/, bool /*isValid*/) {}
  virtual void OnAppendRewardBox(const std::shared_ptr<HomeRewardBox>& /*box*/) {}
  virtual void OnAppendFishingSpot(int32_t /*mapLocation*/, int32_t /*quality*/) {}
  virtual void OnRemoveAllFishingSpots() {}
  virtual void OnShowBuildingRewardElement(int64_t /*buildingUid*/, int32_t /*type*/,
                                           int32_t /*itemCid*/, int32_t /*amount*/) {}

  // ---- buildings, menus and effects ----
  virtual ObjectHandle GetConstructionRightBtn() { return {}; }
  virtual void ResetBuildingEffect() {}
  virtual BuildingFunMenusUI* GetBuildingFunMenusUI(int64_t /*buildingUid*/) { return nullptr; }
  virtual TransformHandle GetBuildingRewardsTrans(int64_t /*buildingUid*/) { return {}; }
  virtual void CancelChoice(int64_t /*buildingUid*/) {}
  virtual void CameraMoveToBuilding(int64_t /*buildingUid*/, bool /*isSelect*/) {}
  virtual void OnBuildingLvUpSuccess(int64_t /*buildingUid*/, int32_t /*upgradeCfgId*/) {}
  virtual void ShowBuildingUpgradeEffect(int64_t /*buildingUid*/) {}
  virtual HomeBuildingObj* GetHomeBuildingObj(int64_t /*buildingUid*/) { return nullptr; }
  virtual HomeWorkUnitObj* GetWorkUnitObj(int64_t /*workerUid*/) { return nullptr; }
  virtual void ShowBuildingSelectEffect(int64_t /*buildingUid*/) {}
  virtual void HideMapEffectBuildingSelect() {}
  virtual void OnChangeSelectBubbleShow(int64_t /*buildingUid*/, bool /*isShow*/,
                                        Action /*callback*/) {}
  virtual ObjectHandle GetBuildingMenusBtnByFunctionStr(int64_t /*buildingUid*/,
                                                        const std::string& /*funStr*/) {
    return {};
  }
  virtual void CancelSelectBuilding(bool /*showCancelEffect*/) {}
  // The kitchen display of the building's open function menu.
  virtual void RefreshKitchenFunMenu(int64_t /*buildingUid*/, int64_t /*finishTimeMS*/,
                                     int32_t /*makeTime*/, int32_t /*itemCid*/) {}
};
