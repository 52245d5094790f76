#pragma once

// MapHomeObject: the view of the older home scene (SceneHomeMap), an engine
// component on the scene's view object. The scene's load makes the object
// (MakeMapHomeObjectLoader) and runs SetSceneHomeMap, which builds, over
// seven steps, the camera layer and touch input, the tile surface, the
// construction colour grid and its two overlays, and a hidden model for
// deblock markers. Beyond that the view has no behaviour of its own:
// touches, frame updates and leave notices go to the script layer's hooks.
//
// The view does not own its scene: it keeps a weak link to it. The scene
// holds the view and owns the view data the layer and surface read.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "home/scene_home_map.h"
#include "home/view/home_scene_view_common.h"
#include "home/view/map_home_construction_range.h"

namespace Platform::Engine {
class ComponentRegistry;
class SceneObject;
class Transform;
}  // namespace Platform::Engine
namespace Platform::Lua {
class LuaTypeRegistry;
}

class MapHomeObject final : public HomeSceneViewCommon, public IMapHomeObject {
 public:
  using Color = Platform::Engine::Color;
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using HandlerHomeObjectFrameUpdate = std::function<void(int64_t curMS, int64_t intervalMS)>;
  using EnterMapSuccessHandler = std::function<void(bool isForeGround)>;
  using EnterGameSuccessHandler = std::function<void()>;
  using EnterLocalMapSuccessHandler = std::function<void(bool isForeGround)>;
  using ToBackGroundHandler = std::function<void()>;
  using ToForeGroundHandler = std::function<void()>;
  using HomeMapPerUpdateFrameHandler = std::function<void()>;
  using HomeMapUpdateFrameHandler = std::function<void(int64_t currentTime)>;
  using HomeMapLateUpdateFrameHandler = std::function<void()>;
  using HomeMapUpdateAwaysHandler = std::function<void(float intervalTime)>;
  using UseSelfDragHandler = std::function<bool()>;
  using SelfDragHandler = std::function<void(float mapX, float mapY)>;
  using SelfDragCancelHandler = std::function<void(int32_t mapPoint, float mapX, float mapY)>;
  using LongPressHandler = std::function<void(int32_t mapPoint, float mapX, float mapY)>;
  using LongPressDragHandler = std::function<void(float mapX, float mapY)>;
  using LongPressEndHandler = std::function<void(int32_t mapPoint, float mapX, float mapY)>;

  static constexpr int32_t CellToColorSize = MapHomeConstructionRange::CellToColorSize;
  static constexpr Color InvalidColor{0, 0, 0, 0};
  static constexpr Color OccupyColor = MapHomeConstructionRange::OccupyColor;
  static constexpr const char* kDeblockObjName = "MapDeblockObj";
  static constexpr const char* kDeblockSortingLayer = "MapSorting";
  static constexpr float kTriggerLongTouchTime = 0.6f;
  static constexpr float kMinAutoMoveDis = 0.1f;

  // Registers the component as "MapHomeObject" ("Game.GameMap.MapHomeObject").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  MapHomeObject();
  ~MapHomeObject() override;

  // ---- binding and leaving ----
  // Frame-stepped: binds the view to `homeMap` and builds its parts; each
  // step ends with one frame or a sub-routine, the last raises
  // HandlerLoadMapSuccess.
  Routine SetSceneHomeMap(std::shared_ptr<SceneHomeMap> homeMap);
  // Frame-stepped: one frame, HandlerOuterMap, one frame, `finishCallback`.
  Routine MapObjectOuterMap(Callback finishCallback);

  // ---- ISceneMapObject ----
  // HandlerHomeMapUpdateAways(intervalTime) when set.
  void UpdateAways(float intervalTime) override;
  void EnterMapSuccess(bool isForeGround) override;
  void EnterLocalMapSuccess(bool isForeGround) override;

  // ---- IMapHomeObject ----
  void HomeObjectFrameUpdate(int64_t currentTime, int64_t intervalMS) override;
  void HandlerOuterMap() override { RaiseOuterMap(); }
  void SetInitMapContructionAreaColors(std::vector<Color>& expand, std::vector<Color>& self) override;

  // ---- IMapFingerTouch: the own home reports drags and long presses ----
  void OnCancelSelfDrag(int32_t mapPoint, float mapX, float mapY) override;
  // HandlerUseSelfDrag's answer; false without one.
  bool OnUseSelfDrag() override;
  void OnSelfDrag(float mapX, float mapY) override;
  void OnLongTouch(int32_t mapPoint, float mapX, float mapY) override;

  // ---- camera ----
  // To the config parameter's CameraScaleNormal, height limits applied.
  void CameraZoomToNormal(float time, Callback callback, Ease ease);
  void CameraZoomTo(float height, float time, Callback callback, bool limitHeight, Ease ease);
  void CameraMoveTo(float x, float y, float time, Callback callback, Ease ease);
  void CameraMoveTo(int32_t mapPoint, float time, Callback callback, Ease ease);
  void CameraMoveAndZoom(float x, float y, float height, bool limitHeight, float time, Callback callback,
                         Ease ease);
  void CameraMoveAndZoom(int32_t mapPoint, float height, bool limitHeight, float time, Callback callback,
                         Ease ease);
  // Moves onto `obj` and follows it; an absent `obj` clears the follow.
  void SetCameraBindObject(ObjectHandle obj, Callback callback);

  // ---- deblock markers ----
  // Once: a hidden copy of "Prefabs/Map/CellNode" under "SortingLayer",
  // named "MapDeblockObj", drawn in "MapSorting", renderer off, scale 0.
  void CreateDeblockObjModule();
  // A new copy of the model under "SortingLayer" for the caller to place
  // and show; empty without a model.
  ObjectHandle GetDeblockObject();

  // ---- construction grid and overlays ----
  Routine SetAllMapColors_Construction() { return constructionRange.SetAllMapColors_Construction(); }
  void CloneAllMapColors_Contruction(std::vector<Color>& colors) const {
    constructionRange.CloneAllMapColors_Contruction(colors);
  }
  Routine CreateMeshObjMapConstruction() {
    return constructionRange.CreateMeshObjMapConstruction(&GetTransform());
  }
  Routine CreateMeshObjBuildingConstruction() {
    return constructionRange.CreateMeshObjBuildingConstruction(&GetTransform());
  }
  // 27 x the map's columns / rows once the grid is built, else 0.
  int32_t MapColorMaxCols() const noexcept { return constructionRange.MapColorMaxCols; }
  int32_t MapColorMaxRows() const noexcept { return constructionRange.MapColorMaxRows; }
  const MapHomeConstructionRange& ConstructionRange() const noexcept { return constructionRange; }
  MeshObjMapConstructionRange* MeshObjMapConstruction() const {
    return constructionRange.MeshObjMapConstruction.Get();
  }
  MeshObjBuildingConstructionRange* MeshObjBuildingConstruction() const {
    return constructionRange.MeshObjBuildingConstruction.Get();
  }

  // The scene shown; null before binding or once it is gone.
  std::shared_ptr<SceneHomeMap> HomeMap() const { return homeMap.lock(); }
  int32_t CameraZoomLayer() const noexcept { return cameraZoomLayer; }
  const ObjectHandle& DeblockObjModule() const noexcept { return deblockObjModule; }
  const Platform::Engine::Handle<Platform::Engine::Transform>& SortingTrans() const noexcept {
    return sortingTrans;
  }

  HandlerHomeObjectFrameUpdate HomeObjectFrameUpdateHandler;
  EnterMapSuccessHandler HandlerEnterMapSuccess;
  EnterGameSuccessHandler HandlerEnterGameSuccess;
  EnterLocalMapSuccessHandler HandlerEnterLocalMapSuccess;
  ToBackGroundHandler HandlerToBackGround;
  ToForeGroundHandler HandlerToForeGround;
  HomeMapPerUpdateFrameHandler HandlerHomeMapPerUpdate;
  HomeMapUpdateFrameHandler HandlerHomeMapUpdate;
  HomeMapLateUpdateFrameHandler HandlerHomeMapLateUpdate;
  HomeMapUpdateAwaysHandler HandlerHomeMapUpdateAways;
  UseSelfDragHandler HandlerUseSelfDrag;
  SelfDragHandler HandlerSelfDrag;
  SelfDragCancelHandler HandlerSelfDragCancel;
  LongPressHandler HandlerLongPress;
  LongPressDragHandler HandlerLongPressDrag;
  LongPressEndHandler HandlerLongPressEnd;

 private:
  std::weak_ptr<SceneHomeMap> homeMap;
  MapHomeConstructionRange constructionRange;
  int32_t cameraZoomLayer = 0;
  ObjectHandle deblockObjModule;
  Platform::Engine::Handle<Platform::Engine::Transform> sortingTrans;
};

// An empty component a view template may carry; it does nothing.
class MapBuildingLayer final : public Platform::Engine::Behaviour {
 public:
  // Registers the component as "MapBuildingLayer" ("Game.GameMap.MapBuildingLayer").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
};

// The composition root's view maker for SceneHomeMap: the view template
// built in code under the map frame's cache root, a MapHomeObject on it,
// and its binding run on the keyed-routine manager; the view arrives once
// bound. Without a cache root, routine manager or registered view type it
// answers at once with no view.
SceneHomeMap::ViewLoader MakeMapHomeObjectLoader();

// Scripts reach both older home views as "Game.GameMap.MapHomeObject" and
// "Game.GameMap.OtherHomeObject": their hooks, flags and operations, and
// the hook types.
void RegisterMapHomeObjectLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
