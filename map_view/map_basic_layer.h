#pragma once

// MapBasicLayer: the camera layer of a map object, a component on the map
// object's scene object. It moves and zooms the one map camera
// (MapMain::MapCamera) for its map, keeps the map's current cell and the
// view area (the cells to draw) in step with the camera, reports zoom
// changes to its control receiver, tells the surface layer through its
// hooks where a tweened move is heading, and follows a bound scene object
// each frame (after the objects' own updates).
//
// Positions are map view positions (x, y; the camera goes to depth 0);
// sizes are the camera's orthographic size. The scale names follow the
// zoom, not the number: ScaleMax is the smallest size (most zoomed in),
// ScaleMin the largest.
//
// Moves and zooms tween the camera through MapMain; while the map camera
// is off none starts, and a tweened move or zoom then does nothing more
// (no callback). A move towards a point outside the map object's bounds
// polygon is ignored, its callback included. Unset hooks and a missing
// control receiver are skipped.
//
// Threading: main thread only. The map object copies the view area for
// the render thread.

#include <cstdint>
#include <functional>
#include <memory>

#include "map/frame/i_map_basic_layer.h"
#include "map_data/view_area.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class Camera;
class ComponentRegistry;
class SceneObject;
}  // namespace Platform::Engine

class BaseMap;
class IMapCtrlEvent;
class IMapLayerOwner;
class MapBasicData;
class MapViewData;

class MapBasicLayer : public Platform::Engine::Behaviour, public IMapBasicLayer {
 public:
  using Vector2 = Platform::Engine::Vector2;
  using Vector3 = Platform::Engine::Vector3;
  using Ease = Platform::Engine::Ease;
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using CameraMoveToHandler = std::function<void(ViewArea& moveToArea)>;
  using CameraMoveToFinishHandler = std::function<void()>;

  // Registers the component as "MapBasicLayer" ("Game.Map.MapBasicLayer").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // ---- state ----
  int32_t ViewCols = 0, ViewRows = 0;
  // Set when the component starts.
  bool IsReady = false;
  bool IsHide = false;
  // A tweened move started towards this area / the area was cleared.
  CameraMoveToHandler handler_cameraMoveTo;
  CameraMoveToFinishHandler handler_cameraMoveToFinished;
  float ScaleMax = 0;
  float ScaleMin = 0;
  float ScaleNormal = 0;
  // A tweened move shorter than this jumps at once.
  float MinAutoMoveDis = 0;
  // The control receiver; not owned.
  IMapCtrlEvent* CtrlEvent = nullptr;
  // Touch drags report the finger instead of moving the camera.
  bool IsBreakFingerTouch = false;

  // Binds the map object, its logic map and its view data.
  // REQUIRES: `mapObject` and `baseMap` outlive the binding.
  void InitMapData(IMapLayerOwner* mapObject, ::BaseMap* baseMap,
                   std::shared_ptr<::MapViewData> viewData);
  // A base map is bound and the layer is ready.
  bool IsEnable() const noexcept { return baseMap != nullptr && IsReady; }

  // ---- accessors ----
  // The map camera; null without one.
  Platform::Engine::Camera* Camera() const;
  // Zero without a camera.
  Vector3 CameraPos() const;
  Vector3 CameraLocalPos() const;
  float CameraScaleValue() const;
  // The base map's basic data; null without one.
  ::MapBasicData* MapBasicData() const;
  ::BaseMap* BaseMap() const noexcept { return baseMap; }
  IMapLayerOwner* MapObject() const noexcept { return mapObject; }
  ::MapViewData* MapViewData() const noexcept { return viewData.get(); }
  ViewArea& CurrentArea() noexcept { return currentArea; }
  ViewArea& MoveToArea() noexcept { return _moveToArea; }
  int32_t CameraCol() const noexcept { return _cameraCol; }
  int32_t CameraRow() const noexcept { return _cameraRow; }

  // ---- view area ----
  // Takes the cell under the camera as the map's current cell and sets
  // the current area when the cell changed, `repaint` asks, or the area
  // is not valid.
  void DrawCamera(bool repaint);
  void CameraMove() { DrawCamera(false); }
  void DragCamera() { DrawCamera(false); }
  // Centres the current area (ViewCols × ViewRows) on the map's current
  // cell, unless it already is, and keeps the assist overlays in place.
  void SetCurrentArea();
  void ResetCurrentArea() { currentArea.Reset(); }
  void SyncViewArea();
  void Show();
  void Hide();
  // Puts the camera on the cell, redraws, shows the surface layer for the
  // map object and reports the camera size to the control receiver (once,
  // changed or not).
  void ShowMap(int32_t col, int32_t row);
  // ShowMap on the map's current cell.
  void ShowMap();

  // ---- moves ----
  // With `move` a tweened move (no callback), else the camera goes to
  // `pos` at once; then a redraw. `time` is not used.
  void SetCameraPos(const Vector3& pos, float time, bool move);
  // With `time` ≠ 0 a tweened move (no callback), else the camera goes to
  // (pos, 0) at once; then a redraw.
  void SetCameraPos(const Vector2& pos, float time);
  // A move over GetMoveTime with a quadratic ease-out; `moveFrame` is not
  // used. The move-to area is cleared after `callback` only when there is
  // one.
  void MoveCameraByFrame(float x, float y, int32_t moveFrame, Callback callback) override;
  // A move over `time` with `ease`; a move of no time or shorter than
  // MinAutoMoveDis jumps at once (no redraw) and calls back.
  void MoveCameraByTween(float x, float y, float time, Callback callback, Ease ease) override;
  // The distance ÷ 5 in seconds, within [TIME_CAMERA_MOVE_MIN,
  // TIME_CAMERA_MOVE_MAX].
  static float GetMoveTime(float cX, float cY, float toX, float toY);
  // The move-to area becomes the ViewSize[0] square around the cell (on
  // the map); then handler_cameraMoveTo.
  void SetMoveToArea(int32_t col, int32_t row);
  void SyncMoveToArea();
  // Resets the move-to area; then handler_cameraMoveToFinished.
  void ClearMoveToArea();

  // ---- zoom ----
  // Tweens the size, clamped into [ScaleMax, ScaleMin], over scaleSpeed ×
  // 0.3 s with a quadratic ease-out, settling the zoom layer on each step
  // and at the end; a size already reached calls back at once.
  void CameraScaleTo(float value, float scaleSpeed, Callback callback) override;
  // Sets the size when it differs and settles the zoom layer.
  void SetCameraScale(float size);
  // Takes the zoom layer of `toValue` (layer 0 when none holds it) for the
  // view size, redraws and reports the camera size.
  void CameraScale(float toValue);
  // Goes to ScaleNormal: tweened over TIME_CAMERA_SCALE with `isAct`
  // (starting from `startScale` when that is positive), else at once.
  void ScaleToNormal(bool isAct, float startScale) override;

  // ---- follow ----
  const ObjectHandle& BindObject() const noexcept { return bindObject; }
  // Stores the object to follow; empty for none.
  void SetBindObject(ObjectHandle object) override { bindObject = std::move(object); }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  // Whether (x, y) lies inside the map object's bounds polygon.
  bool InBounds(float x, float y) const;
  void PlaceCamera(const Vector3& pos);
  float ZoomFactor() const;

  ObjectHandle bindObject;
  ::BaseMap* baseMap = nullptr;
  IMapLayerOwner* mapObject = nullptr;
  std::shared_ptr<::MapViewData> viewData;
  ViewArea currentArea;
  ViewArea lastArea;
  ViewArea _moveToArea;
  int32_t _cameraCol = 0, _cameraRow = 0;
};
