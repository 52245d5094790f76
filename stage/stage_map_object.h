#pragma once

// StageMapObject: the engine component that shows the personal stage map,
// on the object made from "Prefabs/Map/PlayerStageMap". It has no
// per-frame callbacks of its own: the map frame and its model
// (SceneStageMap) drive it, and what happens at each moment is up to the
// script layer's hooks (the Handler* fields).
//
// Set-up (SetSceneStageMap) reads the constant table: the display
// parameters from StageBaseValue and one camera zoom layer per
// InfiniteScaleLayer entry. With fewer than four zoom layers, or a bad
// hole-surface atlas entry, the set-up logs an error and stops:
// HandlerLoadMapSuccess is not invoked (the routine still ends, so the
// model's loader is not stranded).
//
// Touch: the stage map never pinch-zooms; touches and clicks are blocked
// in the background and while the map camera is off.
//
// Threading: main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "map/ports/i_scene_map_object.h"
#include "map_data/view_area.h"
#include "map_view/map_finger_touch_switches.h"
#include "map_view/map_object_config_param.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/tween.h"

class BasicLayer;
class MapBasicData;
class MapFingerTouchComp;
class MapViewData;
class SceneStageMap;
class StageMapObjectSuface;
class StageMapObjRenderer;
namespace Platform::Engine {
class ComponentRegistry;
struct ObjectDescription;
}  // namespace Platform::Engine

class StageMapObject final : public Platform::Engine::Behaviour,
                             public IStageSceneMapObject,
                             public MapFingerTouchSwitches {
 public:
  using Routine = Platform::Engine::Routine;
  using Action = std::function<void()>;
  using BoolAction = std::function<void(bool)>;
  using Ease = Platform::Engine::Ease;
  using Vector3 = Platform::Engine::Vector3;
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;

  // The camera-bounds polygon's corners lie this many cells inside the map.
  static constexpr int32_t kBoundOffset = 4;
  static constexpr float kMinAutoMoveDis = 10;
  static constexpr int32_t kMinZoomLayers = 4;
  static constexpr const char* kSufaceLayerChild = "SufaceLayer";
  static constexpr const char* kFogLayerChild = "FogLayer";

  // Registers the component as "StageMapObject" ("Game.GameMap.StageMapObject")
  // and the components its set-up adds, each unless already there.
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // The view's object template, built in code: "PlayerStageMap" with the
  // children "SufaceLayer" and "FogLayer" (the model adds this component).
  // RegisterTemplate hands it to the resource layer under
  // SceneStageMap::PrefabPath.
  static std::shared_ptr<const Platform::Engine::ObjectDescription> Template();
  static void RegisterTemplate();

  StageMapObject();
  ~StageMapObject() override;

  // Frame-stepped set-up: binds the model, raises the map module's
  // created hook, takes or adds the camera layer, adds the renderer; a
  // frame; the display parameters, zoom layers and camera layer data;
  // the touch component and the surface layer; a frame; the hole-surface
  // nodes (a frame each); then HandlerLoadMapSuccess.
  Routine SetSceneStageMap(std::shared_ptr<SceneStageMap> stageMap);
  // The surface layer's frame task starts (stops), then one frame.
  Routine EnterMapAsync();
  Routine OuterMapAsync();

  // From the model's logic tick.
  void PerUpdateLogic() {}
  void UpdateLogic(int64_t currentTime);
  void LateUpdateLogic() {}

  // ---- IStageSceneMapObject ----
  // HandlerStageMapUpdateAways(intervalTime); required.
  void UpdateAways(float intervalTime) override;
  void EnterMapSuccess(bool isForeGround) override;
  void EnterLocalMapSuccess(bool toForeGround) override;
  // HandlerEnterGameSuccess(); required.
  void EnterGameSuccess() override;

  void EnterMap() {}
  void OuterMap();
  void ToBackGround();
  void ToForeGround();
  // The camera layer's view-area sync: to the surface layer, then the hook.
  void OnSyncCameraView(const ViewArea& area, int32_t zoomLayer);

  // ---- camera (the camera layer tweens and limits; nothing without it) ----
  void CameraZoomToNormal(float time, Action callback, Ease ease);
  void CameraZoomTo(float height, float time, Action callback, Ease ease);
  void CameraMoveTo(const Vector3& pos, float time, Action callback, Ease ease);
  void CameraMoveTo(float x, float y, float time, Action callback, Ease ease);
  // To the cell's position, staggering applied.
  void CameraMoveTo(int32_t mapPoint, float time, Action callback, Ease ease);
  // Follows `obj`; a missing or destroyed one releases the binding.
  void SetCameraBindObject(ObjectHandle obj, Action callback);

  // ---- IMapFingerTouch (the switches are MapFingerTouchSwitches') ----
  bool IsBlockTouch() const override;
  // Always: the stage map is never pinch-zoomed.
  bool IsBlockScale() const override { return true; }
  bool IsBlockClick() const override;
  bool IsValid() const override;
  // A touch stops the camera following anything.
  void OnTouchMap(int32_t mapPoint, float mapX, float mapY) override;
  void OnClickMap(int32_t mapPoint, float mapX, float mapY) override;
  void OnTouchUI() override;

  // The model; the view holds it weakly (the model holds the view).
  std::shared_ptr<SceneStageMap> StageMap() const noexcept { return mStageMap.lock(); }
  BasicLayer* GetBasicLayer() const noexcept;
  int32_t CameraZoomLayer() const noexcept { return cameraZoomLayer; }
  // A copy of the display parameters.
  MapObjectConfigParam ConfigParam() const { return configParam; }
  // The model's data; null without a model.
  std::shared_ptr<MapBasicData> BasicData() const;
  std::shared_ptr<MapViewData> ViewData() const;
  StageMapObjectSuface* ObjSuface() const noexcept { return objSuface.get(); }
  MapFingerTouchComp* TouchComp() const noexcept;
  // The zoom ranges and view sizes handed to the camera layer.
  const std::vector<std::array<float, 2>>& ZoomRanges() const noexcept { return zoomRanges; }
  const std::vector<int32_t>& ViewSizes() const noexcept { return viewSizes; }

  Platform::Engine::Handle<StageMapObjRenderer> ObjRender;
  bool IsBackGround = false;
  int32_t EnterMapPoint = 0;
  float EnterMapCameraHeight = 0;

  // The script layer's hooks; unset optional ones are skipped.
  Action HandlerLoadMapSuccess;
  Action HandlerOuterMap;
  Action HandlerEnterGameSuccess;
  std::function<void(const ViewArea& area, int32_t zoomLayer)> HandlerSyncViewArea;
  std::function<void(int32_t mapPoint, float mapX, float mapY)> HandlerClickMap;
  Action HandlerTouchUI;
  Action HandlerUpdateSyncViewArea;
  std::function<void(int64_t currentTime)> HandlerStageMapFrameUpdate;
  std::function<void(float intervalTime)> HandlerStageMapUpdateAways;
  BoolAction HandlerEnterLocalMapSuccess;
  BoolAction HandlerEnterMapSuccess;
  BoolAction HandlerCameraEnableChanged;
  Action HandlerToBackGround;
  Action HandlerToForeGround;
  Action HandlerStageMapPerUpdate;
  Action HandlerStageMapLateUpdate;

 private:
  // Steps 2 and 3 of the set-up; false (logged) when the zoom layers are
  // too few.
  bool BuildConfigAndCamera(SceneStageMap& stageMap);

  std::weak_ptr<SceneStageMap> mStageMap;
  Platform::Engine::Handle<BasicLayer> mBasicLayer;
  MapObjectConfigParam configParam;
  std::shared_ptr<StageMapObjectSuface> objSuface;
  Platform::Engine::Handle<MapFingerTouchComp> touchComp;
  std::vector<std::array<float, 2>> zoomRanges;
  std::vector<int32_t> viewSizes;
  int32_t cameraZoomLayer = 0;
};
