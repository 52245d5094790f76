#pragma once

// OtherHomeObject: the view of a visited home (SceneOtherHomeMap), an
// engine component on the visited scene's view object. It is the reduced
// twin of MapHomeObject: the same camera layer, touch component, tile
// surface and light renderer, but no construction grid or overlays, no
// deblock markers, no frame hooks and five script hooks only (load
// finished, leave, touch, click, touch on UI). A visitor looks around,
// taps and clicks; drags, long presses and self-drags never reach the
// script layer.
//
// Threading: main thread only.

#include <memory>

#include "home/scene_other_home_map.h"
#include "home/view/home_scene_view_common.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class OtherHomeObject final : public HomeSceneViewCommon, public IOtherHomeObject {
 public:
  // A tweened move shorter than this jumps.
  static constexpr float kMinAutoMoveDis = 10;

  // Registers the component as "OtherHomeObject" ("Game.GameMap.OtherHomeObject").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  OtherHomeObject();
  ~OtherHomeObject() override;

  // ---- IOtherHomeObject ----
  // Frame-stepped: binds the view to `homeMap` and places its tiles over
  // four steps; the last raises HandlerLoadMapSuccess.
  Routine SetOtherSceneHomeMap(std::shared_ptr<SceneOtherHomeMap> homeMap) override;
  void HandlerOuterMap() override { RaiseOuterMap(); }

  // Frame-stepped: the renderer's leave, one frame, HandlerOuterMap, one
  // frame, `finishCallback`.
  Routine MapObjectOuterMap(Callback finishCallback);

  // ---- camera, with the easing fixed ----
  // To the config parameter's CameraScaleNormal, out-quad, limits applied.
  void CameraZoomToNormal(float time, Callback callback);
  void CameraZoomTo(float height, float time, Callback callback);
  // In-out-quad.
  void CameraMoveTo(float x, float y, float time, Callback callback);
  void CameraMoveTo(int32_t mapPoint, float time, Callback callback);

  // The visited scene; null before binding or once it is gone.
  std::shared_ptr<SceneOtherHomeMap> HomeMap() const { return homeMap.lock(); }

 private:
  std::weak_ptr<SceneOtherHomeMap> homeMap;
};

// The composition root's view binder for SceneOtherHomeMap: finds the
// OtherHomeObject on the spawned template, adding it when missing. Making
// it also serves the template "Prefabs/Map/PlayerHomeMap" from code.
SceneOtherHomeMap::ViewBinder MakeOtherHomeObjectBinder();
