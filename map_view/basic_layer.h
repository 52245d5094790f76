#pragma once

// BasicLayer: the camera layer of the scene maps (the scene home, another
// player's home, the stage map), a component on the map's scene object.
// It moves and zooms the one map camera (MapMain::MapCamera) with tweens
// and by touch drags, keeps the camera cell and the view area in step,
// picks the zoom layer that sets the view size, refuses drags that would
// cross the map's bounds polygon, follows a bound scene object, and
// reports view changes, zooming and the player's drags to hooks the map
// object sets (an unset hook is skipped).
//
// A move request stops the running move and zoom; a zoom request the
// running zoom. A move towards a point outside the bounds polygon is
// ignored and its callback never runs. A move shorter than MinAutoMoveDis
// jumps, and its callback runs 0.05 s later through the delayed call
// "OnCameraMoved", which the next request cancels. In the background no
// view-area hook runs and nothing is followed. The tweens run through
// MapMain; while the map camera is off none starts and its callback never
// runs.
//
// Sizes are the camera's orthographic size; the allowed sizes run from
// MaxCamHeight (most zoomed in) up to MinCamHeight. Positions are
// map-plane positions; the camera goes to depth 0.
//
// Threading: main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/math/geometry.h"
#include "game_utils/c_vector.h"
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

class MapBasicData;
class MapViewData;
class OneFingerValue;

class BasicLayer final : public Platform::Engine::Behaviour {
 public:
  using Vector3 = Platform::Engine::Vector3;
  using Ease = Platform::Engine::Ease;
  using Point = CommonLang::Geometry::Vector2;
  using Callback = std::function<void()>;
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using HandlerBasicLayerSyncView = std::function<void(ViewArea& area, int32_t zoomLayer)>;
  using HandlerBasicLayerZooming = std::function<void(float cameraHeight, float paddingHeight)>;
  using HandlerBasicLayerPlayerStartDragCamera = std::function<void()>;
  using HandlerBasicLayerPlayerCancelDragCamera = std::function<void()>;
  using SyncViewHandler = HandlerBasicLayerSyncView;
  using ZoomingHandler = HandlerBasicLayerZooming;
  using DragCameraHandler = HandlerBasicLayerPlayerStartDragCamera;

  static constexpr const char* kCameraMoved = "OnCameraMoved";
  static constexpr const char* kCameraZoomed = "OnCameraZoomed";
  // A short move's callback waits this long.
  static constexpr float kAutoMoveDelay = 0.05f;
  static constexpr float kBindMoveTime = 0.2f;

  // Registers the component as "BasicLayer" ("Game.Map.BasicLayer").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // ---- settings and hooks ----
  std::shared_ptr<MapBasicData> BasicData;
  std::shared_ptr<MapViewData> ViewData;
  SyncViewHandler BasicLayerSyncViewHandler;
  ZoomingHandler BasicLayerZoomingHandler;
  HandlerBasicLayerPlayerStartDragCamera BasicLayerPlayerStartDragCameraHandler;
  HandlerBasicLayerPlayerCancelDragCamera BasicLayerPlayerCancelDragCameraHandler;
  bool IsBackGround = false;
  std::array<Point, 4> vixPos{};
  float MinAutoMoveDis = 0;
  // The largest size, the smallest size (most zoomed in) and the normal one.
  float MinCamHeight = 0, MaxCamHeight = 0, NormalCamHeight = 0;
  // (low, high] size range of each zoom layer.
  std::vector<std::array<float, 2>> ZoomRange;
  // View size in cells of each zoom layer.
  std::vector<int32_t> ViewSize;

  void SetData(std::shared_ptr<MapBasicData> basicData, std::shared_ptr<MapViewData> viewData,
               std::vector<std::array<float, 2>> zoomRange, std::vector<int32_t> viewSize,
               const std::array<Point, 4>& vixPos, float minAutoMoveDis, float minCameraH,
               float maxCameraH, float normalCameraH);

  // ---- zoom layer and view area ----
  // The first layer whose range holds cameraHeight; 0 when none does.
  int32_t GetZoomLayer() const;
  void SyncZoomLayer();
  void SetViewSize(int32_t cols, int32_t rows);
  // Centres the current area on the camera cell unless it is there
  // already; reports it unless in the background.
  void SetCurrentArea();
  // Reports a valid current area.
  void SyncViewArea();

  // ---- entering and leaving ----
  void OuterMap();
  void ClearBind() { bindObject = nullptr; }
  void StopCamera();
  void EnterMap(int32_t mapPoint, bool isForeGround);
  void SetCameraPoint(int32_t mapPoint);
  void SetCameraPoint(float wx, float wy);
  void ToBackGround() { IsBackGround = true; }
  void ToForeGround();
  // A height of 0 takes the normal one.
  void ShowMap(int32_t mapPoint, float cameraHeight);
  void ShowMap(float wx, float wy, int32_t viewSize, float cameraHeight);
  void SetCameraPos(float wx, float wy);

  // ---- tweened moves and zooms ----
  void ClearCameraMoveTweener();
  void ClearCameraZoomTweener();
  void MoveCameraByTween(float posX, float posY, float time, Callback finishCallback, Ease ease);
  void MoveCameraByIgnoreBorder(float posX, float posY, float time, Callback finishCallback,
                                Ease ease);
  void MoveAndZoomCameraByTween(float posX, float posY, float height, bool limitHeight, float time,
                                Callback finishCallback, Ease ease);
  void MoveAndZoomCameraByIgnoreBorder(float posX, float posY, float height, bool limitHeight,
                                       float time, Callback finishCallback, Ease ease);
  void ZoomCameraByTweener(float height, float time, Callback finishCallback, Ease ease,
                           bool limitHeight);
  // A linear size tween to `height` over `time` unless it is the size.
  void CameraMoveToByTouch(float height, float time);
  void OnZoomCamera(float height);
  void OnCameraMoving();
  void OnCameraMoved();
  void OnCameraZooming();
  void OnCameraZoomed();
  float CameraPaddingHeight() const noexcept { return cameraHeight - NormalCamHeight; }

  // ---- follow ----
  // Moves to the object, zooms to the normal size, then follows it and
  // calls back; nothing when it is followed already.
  void SetBindObject(ObjectHandle object, Callback callback);
  const ObjectHandle& BindObject() const noexcept { return bindObject; }

  // ---- drags ----
  // Moves the camera target `moveDis` along `moveDirection` from
  // `lastCameraPos` (which follows), damped over half the frame time;
  // false for no distance or a step that would cross the polygon.
  bool OnDragCamera(CVector2& lastCameraPos, float moveDirection, float moveDis);
  // The same from the record's lastCameraPos and moveDirection, damped
  // over the whole frame time.
  bool OnDragCamera(OneFingerValue& fingerValue, float moveDis);
  void OnCancelDragCamera();
  bool LineMapGridIntersect(float ux, float uy, float tx, float ty, float& ox, float& oy) const;

  // ---- state ----
  Platform::Engine::Camera* MapCamera() const;
  // The camera's position; zero without a camera.
  Vector3 CameraPosition() const;
  // Whether (x, y) lies inside the bounds polygon.
  bool InBounds(float x, float y) const;
  const CVector3& CameraWorldPos() const noexcept { return cameraWorldPos; }
  float CameraHeight() const noexcept { return cameraHeight; }
  int32_t ZoomLayer() const noexcept { return zoomLayer; }
  int32_t CameraCol() const noexcept { return cameraCol; }
  int32_t CameraRow() const noexcept { return cameraRow; }
  int32_t CameraPoint() const noexcept { return cameraPoint; }
  int32_t ViewCols() const noexcept { return viewCols; }
  int32_t ViewRows() const noexcept { return viewRows; }
  ViewArea& CurrentArea() noexcept { return currentArea; }
  float Dis() const noexcept { return dis; }
  float DragX() const noexcept { return dragX; }
  float DragY() const noexcept { return dragY; }
  float OutblockX() const noexcept { return outblockX; }
  float OutblockY() const noexcept { return outblockY; }
  bool IsDragState() const noexcept { return isDragState; }
  const Platform::Engine::TweenHandle& CameraMoveTweener() const noexcept {
    return cameraMoveTweener;
  }
  const Platform::Engine::TweenHandle& CameraZoomTweener() const noexcept {
    return cameraZoomTweener;
  }

 protected:
  void LateUpdate() override;

 private:
  void MoveCamera(float posX, float posY, float time, Callback finishCallback, Ease ease,
                  bool border);
  void MoveAndZoomCamera(float posX, float posY, float height, bool limitHeight, float time,
                         Callback finishCallback, Ease ease, bool border);
  // Unbinds and clears both tweens; false when the point is refused.
  bool TakeMoveRequest(float posX, float posY, bool border);
  // disX, disY and dis from the camera to the point.
  void MeasureMove(float posX, float posY);
  void StartMoveTween(float posX, float posY, float time, Ease ease);
  void StartZoomTween(float height, float time, Ease ease);
  // The short-move jump: the camera there, "OnCameraMoved" after the delay.
  void JumpCamera(float posX, float posY);
  void PlaceCamera(float x, float y);
  // Sets the camera size and cameraHeight at once.
  void SetSizeNow(float height);
  float ClampHeight(float height) const;
  bool DragCamera(CVector2& lastCameraPos, float moveDirection, float moveDis, float smoothTime);

  CVector3 cameraWorldPos;
  float cameraHeight = 0;
  int32_t zoomLayer = 0;
  int32_t cameraCol = -1, cameraRow = -1, cameraPoint = -1;
  Platform::Engine::TweenHandle cameraMoveTweener;
  Callback moveFinishCallback;
  Platform::Engine::TweenHandle cameraZoomTweener;
  Callback zoomFinishCallback;
  int32_t viewCols = 0, viewRows = 0;
  ViewArea currentArea;
  float disX = 0, disY = 0, dis = 0;
  Vector3 moveEndPos{0, 0, 0};
  float dragX = 0, dragY = 0;
  float outblockX = 0, outblockY = 0;
  CVector2 cameraPos;
  bool isDragState = false;
  ObjectHandle bindObject;
};
