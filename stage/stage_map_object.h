#pragma once

// StageMapObject: the engine component that shows the personal stage map,
// on the object made from "Prefabs/Map/PlayerStageMap". It has no
// per-frame callbacks of its own: the map frame and its model
// (SceneStageMap) drive it, and what happens at each moment is up to the
// script layer's hooks (the Handler* fields).
//
// This is the view's first form: the model binding, the camera layer, the
// enter and leave routines, the tick and the foreground flag. Display
// parameters, touch and the surface layer come later in these files.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "map/ports/i_scene_map_object.h"
#include "map_data/view_area.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"

class BasicLayer;
class SceneStageMap;
namespace Platform::Engine {
class ComponentRegistry;
struct ObjectDescription;
}  // namespace Platform::Engine

class StageMapObject final : public Platform::Engine::Behaviour, public IStageSceneMapObject {
 public:
  using Routine = Platform::Engine::Routine;
  using Action = std::function<void()>;
  using BoolAction = std::function<void(bool)>;

  // Registers the component as "StageMapObject" ("Game.GameMap.StageMapObject").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // The view's object template, built in code: an empty "PlayerStageMap"
  // (the model adds this component). RegisterTemplate hands it to the
  // resource layer under SceneStageMap::PrefabPath.
  static std::shared_ptr<const Platform::Engine::ObjectDescription> Template();
  static void RegisterTemplate();

  StageMapObject();
  ~StageMapObject() override;

  // Frame-stepped set-up: binds the model, raises the map module's
  // created hook, takes or adds the camera layer, waits a frame, then
  // raises HandlerLoadMapSuccess.
  Routine SetSceneStageMap(std::shared_ptr<SceneStageMap> stageMap);
  // One frame each.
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
  // The camera layer's view-area sync.
  void OnSyncCameraView(const ViewArea& area, int32_t zoomLayer);

  // The model; the view holds it weakly (the model holds the view).
  std::shared_ptr<SceneStageMap> StageMap() const noexcept { return mStageMap.lock(); }
  BasicLayer* GetBasicLayer() const noexcept;
  int32_t CameraZoomLayer() const noexcept { return cameraZoomLayer; }

  bool IsBackGround = false;
  bool BlockScale = false;
  bool BlockTouch = false;
  bool BlockClick = false;
  bool IsBreakDragCamera = false;
  float TriggerLongTouchTime = 0;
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
  std::weak_ptr<SceneStageMap> mStageMap;
  Platform::Engine::Handle<BasicLayer> mBasicLayer;
  int32_t cameraZoomLayer = 0;
};
