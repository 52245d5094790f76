/*
 * Drives the map camera and keeps the recorded camera state (world position, grid cell,
 * orthographic height, zoom layer and visible area) in step with it. Position changes go through
 * SetCameraPoint, which finds the cell, and then usually SetCurrentArea, which rebuilds the area
 * and tells the view hook only if the centre cell or the view size changed. The height picks the
 * zoom layer, and the layer picks the view size. SetData has to come first, since the bounds, zoom
 * ranges and height limits come from it. Tween and delayed callbacks hold a handle to the layer
 * and do nothing once it is gone.
 */
#include "map_view/basic_layer.h"

#include <utility>

#include "base/math/math_wrapper.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "map_view/map_bounds_polygon.h"
#include "map_view/one_finger_value.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/delayed_invoke.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

using Platform::Engine::Camera;
using Platform::Engine::DelayedInvoke;
using Platform::Engine::Handle;
using Platform::Engine::HandleOf;

namespace {

// Falls back to 0 without a current runtime, so callers get a zero duration.
float BasicLayerFrameTime() {
  const Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  return runtime != nullptr ? runtime->DeltaTime() : 0.0f;
}

// Runs and forgets `callback` (it may set a new one meanwhile).
void BasicLayerRun(std::function<void()>& callback) {
  // A moved-from std::function has an unspecified state, hence the explicit null. Clearing the
  // member after the call instead would wipe a callback stored by a move or zoom that run itself
  // starts.
  std::function<void()> run = std::move(callback);
  callback = nullptr;
  if (run) run();
}

// The handle is taken by reference and left null, so a second call on it does nothing.
void BasicLayerKill(Platform::Engine::TweenHandle& tween) {
  if (tween != nullptr && tween->IsActive()) tween->Kill(false);
  tween = nullptr;
}

}  // namespace

void BasicLayer::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<BasicLayer, Platform::Engine::Behaviour>("BasicLayer", "Game.Map.BasicLayer");
}

void BasicLayer::SetData(std::shared_ptr<MapBasicData> basicData,
                         std::shared_ptr<MapViewData> viewData,
                         std::vector<std::array<float, 2>> zoomRange, std::vector<int32_t> viewSize,
                         const std::array<Point, 4>& vixPos, float minAutoMoveDis, float minCameraH,
                         float maxCameraH, float normalCameraH) {
  BasicData = std::move(basicData);
  ViewData = std::move(viewData);
  ZoomRange = std::move(zoomRange);
  ViewSize = std::move(viewSize);
  this->vixPos = vixPos;
  MinAutoMoveDis = minAutoMoveDis;
  MinCamHeight = minCameraH;
  MaxCamHeight = maxCameraH;
  NormalCamHeight = normalCameraH;
  cameraHeight = normalCameraH;
  // Needs ZoomRange, ViewSize and cameraHeight set above. Only the fields change here; the camera
  // itself is not touched.
  SyncZoomLayer();
  isDragState = false;
}

// ---- zoom layer and view area ----

int32_t BasicLayer::GetZoomLayer() const {
  // Each range excludes its low end and includes its high end. With ranges {0, 5} and {5, 10},
  // height 5 gives layer 0 and height 6 gives layer 1. Where ranges overlap the first one wins,
  // and a height outside them all gives layer 0.
  for (size_t i = 0; i < ZoomRange.size(); ++i)
    if (ZoomRange[i][0] < cameraHeight && cameraHeight <= ZoomRange[i][1])
      return static_cast<int32_t>(i);
  return 0;
}

// A new view size reaches currentArea only at the next SetCurrentArea.
void BasicLayer::SyncZoomLayer() {
  zoomLayer = GetZoomLayer();
  // A map without view sizes keeps its view size.
  if (static_cast<size_t>(zoomLayer) < ViewSize.size())
    viewCols = viewRows = ViewSize[static_cast<size_t>(zoomLayer)];
}

// The size given here lasts until a SyncZoomLayer finds an entry for its layer, which the next
// zoom step may do.
void BasicLayer::SetViewSize(int32_t cols, int32_t rows) {
  viewCols = cols;
  viewRows = rows;
  SetCurrentArea();
}

void BasicLayer::SetCurrentArea() {
  // OuterMap leaves -1 here, so no area is built after leaving until a new point is set.
  if (cameraPoint == -1) return;
  // Tweens, drags and following call this repeatedly; this return keeps the hook quiet while the
  // camera stays inside one cell at one view size.
  if (currentArea.SameCenterPoint(cameraCol, cameraRow) &&
      currentArea.SameViewSize(viewCols, viewRows))
    return;
  const int32_t maxCols = BasicData != nullptr ? BasicData->MaxCols() : 0;
  const int32_t maxRows = BasicData != nullptr ? BasicData->MaxRows() : 0;
  currentArea.SetAreaByMid(cameraCol, cameraRow, viewCols, viewRows, maxCols, maxRows);
  // In the background the area is still tracked, but the hook is not told; ToForeGround reports it
  // later.
  if (!IsBackGround) SyncViewArea();
}

void BasicLayer::SyncViewArea() {
  if (!currentArea.IsValid()) return;
  if (const SyncViewHandler hook = BasicLayerSyncViewHandler) hook(currentArea, zoomLayer);
}

// ---- entering and leaving ----

void BasicLayer::OuterMap() {
  // The tweens go before the reset, because one left running would write camera state back through
  // OnCameraMoving or OnCameraZooming.
  ClearBind();
  ClearCameraMoveTweener();
  ClearCameraZoomTweener();
  cameraCol = cameraRow = cameraPoint = -1;
  cameraHeight = 0;
  viewCols = viewRows = 0;
  cameraWorldPos.Clear();
  currentArea.Reset();
  isDragState = false;
}

// Kills only the tweens. Stored finish callbacks and a pending delayed call stay, unlike in the
// two Clear methods below.
void BasicLayer::StopCamera() {
  BasicLayerKill(cameraMoveTweener);
  BasicLayerKill(cameraZoomTweener);
}

void BasicLayer::EnterMap(int32_t mapPoint, bool isForeGround) {
  SetCameraPoint(mapPoint);
  // A background map only records its point; the camera is placed when ToForeGround runs.
  if (!isForeGround) return;
  PlaceCamera(cameraWorldPos.x, cameraWorldPos.y);
  SetCurrentArea();
}

void BasicLayer::SetCameraPoint(int32_t mapPoint) {
  if (BasicData != nullptr) {
    cameraWorldPos.Set(BasicData->PosX(mapPoint), BasicData->PosY(mapPoint), 0);
    cameraCol = BasicData->Col(mapPoint);
    cameraRow = BasicData->Row(mapPoint);
  }
  cameraPoint = mapPoint;
}

void BasicLayer::SetCameraPoint(float wx, float wy) {
  // Keeps the exact position, whereas the overload taking a cell uses the position of that cell.
  cameraWorldPos.Set(wx, wy, 0);
  if (BasicData == nullptr) return;
  cameraPoint = BasicData->PosToGridIndex(wx, wy);
  cameraCol = BasicData->Col(cameraPoint);
  cameraRow = BasicData->Row(cameraPoint);
}

void BasicLayer::ToForeGround() {
  PlaceCamera(cameraWorldPos.x, cameraWorldPos.y);
  if (Camera* camera = MapCamera()) camera->SetOrthographicSize(cameraHeight);
  SyncZoomLayer();
  // Called directly because SetCurrentArea would return early on an unchanged area, and would not
  // tell the hook while IsBackGround is still set.
  SyncViewArea();
  IsBackGround = false;
}

void BasicLayer::ShowMap(int32_t mapPoint, float cameraHeight) {
  SetCameraPoint(mapPoint);
  PlaceCamera(cameraWorldPos.x, cameraWorldPos.y);
  // Zero asks for the normal height. The parameter hides the member of the same name, which
  // SetSizeNow updates; SyncZoomLayer reads that member, so it has to come after.
  SetSizeNow(cameraHeight == 0 ? NormalCamHeight : cameraHeight);
  SyncZoomLayer();
  SetCurrentArea();
}

void BasicLayer::ShowMap(float wx, float wy, int32_t viewSize, float cameraHeight) {
  SetCameraPoint(wx, wy);
  viewCols = viewRows = viewSize;
  // Builds the area at the requested size. SyncZoomLayer below may replace that size with the
  // layer's own, in which case the second SetCurrentArea rebuilds the area; otherwise it returns
  // at once.
  SetCurrentArea();
  PlaceCamera(wx, wy);
  SetSizeNow(cameraHeight);
  SyncZoomLayer();
  SetCurrentArea();
}

void BasicLayer::SetCameraPos(float wx, float wy) {
  SetCameraPoint(wx, wy);
  PlaceCamera(wx, wy);
  SetCurrentArea();
}

// ---- tweened moves and zooms ----

void BasicLayer::ClearCameraMoveTweener() {
  // The finish callback is dropped without being called, so a move that gets replaced does not
  // report its end.
  DelayedInvoke::Cancel(*this, kCameraMoved);
  moveFinishCallback = nullptr;
  BasicLayerKill(cameraMoveTweener);
}

void BasicLayer::ClearCameraZoomTweener() {
  DelayedInvoke::Cancel(*this, kCameraZoomed);
  zoomFinishCallback = nullptr;
  BasicLayerKill(cameraZoomTweener);
}

void BasicLayer::MoveCameraByTween(float posX, float posY, float time, Callback finishCallback,
                                   Ease ease) {
  MoveCamera(posX, posY, time, std::move(finishCallback), ease, true);
}

void BasicLayer::MoveCameraByIgnoreBorder(float posX, float posY, float time,
                                          Callback finishCallback, Ease ease) {
  MoveCamera(posX, posY, time, std::move(finishCallback), ease, false);
}

// Clears the binding, the move and the zoom before testing the target, so even a refused request
// stops what was running. The callers return on false without calling their finish callback.
bool BasicLayer::TakeMoveRequest(float posX, float posY, bool border) {
  ClearBind();
  ClearCameraMoveTweener();
  ClearCameraZoomTweener();
  return !border || InBounds(posX, posY);
}

void BasicLayer::MeasureMove(float posX, float posY) {
  // Measures from where the camera really is, which can lag behind cameraWorldPos during a
  // smoothed drag. A camera at (3, 4) with target (0, 0) gives disX 3, disY 4 and dis 5.
  const Vector3 camera = CameraPosition();
  disX = camera.x - posX;
  disY = camera.y - posY;
  dis = static_cast<float>(CommonLang::MathSqrt(static_cast<double>(disX) * disX +
                                                static_cast<double>(disY) * disY));
}

void BasicLayer::MoveCamera(float posX, float posY, float time, Callback finishCallback, Ease ease,
                            bool border) {
  if (!TakeMoveRequest(posX, posY, border)) return;
  // A target in the current cell counts as reached: the camera is not shifted to the exact point,
  // and the callback runs before this returns.
  if (BasicData != nullptr && BasicData->PosToGridIndex(posX, posY) == cameraPoint) {
    if (finishCallback) finishCallback();
    return;
  }
  if (time <= 0) {
    SetCameraPos(posX, posY);
    moveFinishCallback = std::move(finishCallback);
    OnCameraMoved();
    return;
  }
  MeasureMove(posX, posY);
  moveFinishCallback = std::move(finishCallback);
  // With MinAutoMoveDis 2, a distance of 1.5 jumps and a distance of 2 is tweened. The callback is
  // stored before either path, as both end in OnCameraMoved.
  if (dis < MinAutoMoveDis) {
    JumpCamera(posX, posY);
    return;
  }
  StartMoveTween(posX, posY, time, ease);
}

void BasicLayer::JumpCamera(float posX, float posY) {
  SetCameraPos(posX, posY);
  const Handle<BasicLayer> self = HandleOf(this);
  // The camera is placed at once, but the end is reported after kAutoMoveDelay. The kCameraMoved
  // key lets ClearCameraMoveTweener cancel the report when a newer request comes in.
  DelayedInvoke::Invokes(*this, kCameraMoved, kAutoMoveDelay, [self] {
    if (BasicLayer* layer = self.Get()) layer->OnCameraMoved();
  });
}

void BasicLayer::StartMoveTween(float posX, float posY, float time, Ease ease) {
  moveEndPos = {posX, posY, 0};
  cameraMoveTweener = MapMain::DoCameraMove(moveEndPos, time, ease);
  if (cameraMoveTweener == nullptr) return;
  const Handle<BasicLayer> self = HandleOf(this);
  cameraMoveTweener->OnUpdate([self] {
    if (BasicLayer* layer = self.Get()) layer->OnCameraMoving();
  });
  cameraMoveTweener->OnComplete([self] {
    if (BasicLayer* layer = self.Get()) layer->OnCameraMoved();
  });
}

void BasicLayer::StartZoomTween(float height, float time, Ease ease) {
  cameraZoomTweener = MapMain::DoCameraOrthoSize(height, time, ease);
  if (cameraZoomTweener == nullptr) return;
  const Handle<BasicLayer> self = HandleOf(this);
  cameraZoomTweener->OnUpdate([self] {
    if (BasicLayer* layer = self.Get()) layer->OnCameraZooming();
  });
  cameraZoomTweener->OnComplete([self] {
    if (BasicLayer* layer = self.Get()) layer->OnCameraZoomed();
  });
}

void BasicLayer::MoveAndZoomCameraByTween(float posX, float posY, float height, bool limitHeight,
                                          float time, Callback finishCallback, Ease ease) {
  MoveAndZoomCamera(posX, posY, height, limitHeight, time, std::move(finishCallback), ease, true);
}

void BasicLayer::MoveAndZoomCameraByIgnoreBorder(float posX, float posY, float height,
                                                 bool limitHeight, float time,
                                                 Callback finishCallback, Ease ease) {
  MoveAndZoomCamera(posX, posY, height, limitHeight, time, std::move(finishCallback), ease, false);
}

void BasicLayer::MoveAndZoomCamera(float posX, float posY, float height, bool limitHeight,
                                   float time, Callback finishCallback, Ease ease, bool border) {
  if (!TakeMoveRequest(posX, posY, border)) return;
  if (time <= 0) {
    SetCameraPos(posX, posY);
    SetSizeNow(height);
    moveFinishCallback = std::move(finishCallback);
    OnCameraMoved();
    return;
  }
  MeasureMove(posX, posY);
  bool move = BasicData != nullptr && BasicData->PosToGridIndex(posX, posY) != cameraPoint;
  // A short distance jumps even within the same cell, leaving only the zoom to be tweened. If
  // there is no zoom either, the callback runs at once instead of after the jump's delay.
  if (dis < MinAutoMoveDis) {
    JumpCamera(posX, posY);
    move = false;
  }
  // An unchanged height is not clamped, so a plain move does not pull the current height into the
  // limits. Clamping can also cancel the zoom: at height 10 with an upper limit of 10, a request
  // for 12 becomes 10 and zoom is false.
  if (limitHeight && height != cameraHeight) height = ClampHeight(height);
  const bool zoom = height != cameraHeight;
  if (zoom && !move)
    zoomFinishCallback = std::move(finishCallback);
  else if (move && !zoom)
    moveFinishCallback = std::move(finishCallback);
  else if (!move && !zoom) {
    if (finishCallback) finishCallback();
    return;
  }
  // With both a move and a zoom the callback is not kept.
  if (move) StartMoveTween(posX, posY, time, ease);
  if (zoom) StartZoomTween(height, time, ease);
}

void BasicLayer::ZoomCameraByTweener(float height, float time, Callback finishCallback, Ease ease,
                                     bool limitHeight) {
  ClearCameraZoomTweener();
  // Compared before clamping, so a height that merely clamps to the current one still takes the
  // timed path, and its callback comes at the end.
  if (height == cameraHeight) {
    if (finishCallback) finishCallback();
    return;
  }
  if (limitHeight) height = ClampHeight(height);
  if (time <= 0) {
    SetSizeNow(height);
    if (finishCallback) finishCallback();
    return;
  }
  zoomFinishCallback = std::move(finishCallback);
  StartZoomTween(height, time, ease);
}

void BasicLayer::CameraMoveToByTouch(float height, float time) {
  // Only the tween is replaced; a callback stored by an earlier zoom stays and runs when this one
  // completes. The height is not clamped here.
  BasicLayerKill(cameraZoomTweener);
  if (height == cameraHeight) return;
  StartZoomTween(height, time, Ease::Linear);
}

void BasicLayer::OnZoomCamera(float height) {
  // The tween lasts one frame time, so it is short enough for the next touch step to take over.
  CameraMoveToByTouch(height, BasicLayerFrameTime());
}

void BasicLayer::OnCameraMoving() {
  // The tween moves the camera itself, so the cell is read back from it at each step and the area
  // follows the path instead of jumping to the end.
  const Vector3 camera = CameraPosition();
  SetCameraPoint(camera.x, camera.y);
  SetCurrentArea();
}

void BasicLayer::OnCameraMoved() {
  // The move has ended; a zoom running with it goes on.
  cameraMoveTweener = nullptr;
  // The tween handle is already null, so a move started inside the callback keeps the handle it
  // stores.
  BasicLayerRun(moveFinishCallback);
}

void BasicLayer::OnCameraZooming() {
  // The camera's size is read back first, since the layer depends on the height and the area on
  // the layer's view size.
  if (const Camera* camera = MapCamera()) cameraHeight = camera->GetOrthographicSize();
  SyncZoomLayer();
  SetCurrentArea();
  if (const ZoomingHandler hook = BasicLayerZoomingHandler) hook(cameraHeight, CameraPaddingHeight());
}

void BasicLayer::OnCameraZoomed() {
  cameraZoomTweener = nullptr;
  BasicLayerRun(zoomFinishCallback);
}

// ---- follow ----

void BasicLayer::SetBindObject(ObjectHandle object, Callback callback) {
  // If this live object is already followed, nothing happens and the callback is not run.
  if (bindObject.Get() != nullptr && bindObject == object) return;
  const Platform::Engine::SceneObject* target = object.Get();
  if (target == nullptr) return;
  const Vector3 to = target->GetTransform().GetPosition();
  const Handle<BasicLayer> self = HandleOf(this);
  // Binding takes three stages: move to the object, zoom to the normal height, then set
  // bindObject. Setting it last keeps LateUpdate from pulling the camera during the tweens.
  // Another move request in between drops the stored callback and with it the binding, and a
  // target outside the bounds is never bound.
  MoveCameraByTween(
      to.x, to.y, kBindMoveTime,
      [self, object, callback = std::move(callback)]() mutable {
        BasicLayer* layer = self.Get();
        if (layer == nullptr) return;
        layer->ZoomCameraByTweener(
            layer->NormalCamHeight, kBindMoveTime,
            [self, object, callback = std::move(callback)] {
              BasicLayer* bound = self.Get();
              const Platform::Engine::SceneObject* followed = object.Get();
              if (bound == nullptr || followed == nullptr) return;
              bound->bindObject = object;
              // The object may have moved during the two tweens, so its position is read again and
              // the camera is put right on it.
              const Vector3 at = followed->GetTransform().GetPosition();
              bound->PlaceCamera(at.x, at.y);
              bound->SetCameraPoint(at.x, at.y);
              bound->SetCurrentArea();
              if (callback) callback();
            },
            Ease::OutQuad, true);
      },
      Ease::InOutQuad);
}

void BasicLayer::LateUpdate() {
  if (IsBackGround) return;
  const Platform::Engine::SceneObject* target = bindObject.Get();
  if (target == nullptr) return;
  const Vector3 to = target->GetTransform().GetPosition();
  // A target that stands still needs no update.
  if (cameraWorldPos.Equals(to.x, to.y)) return;
  SetCameraPoint(to.x, to.y);
  PlaceCamera(to.x, to.y);
  SetCurrentArea();
}

// ---- drags ----

bool BasicLayer::OnDragCamera(CVector2& lastCameraPos, float moveDirection, float moveDis) {
  // Smooths over half a frame time; the finger overload uses a whole one.
  return DragCamera(lastCameraPos, moveDirection, moveDis, BasicLayerFrameTime() * 0.5f);
}

bool BasicLayer::OnDragCamera(OneFingerValue& fingerValue, float moveDis) {
  return DragCamera(fingerValue.lastCameraPos, fingerValue.moveDirection, moveDis,
                    BasicLayerFrameTime());
}

bool BasicLayer::DragCamera(CVector2& lastCameraPos, float moveDirection, float moveDis,
                            float smoothTime) {
  ClearBind();
  // A zero distance still ends the binding above.
  if (moveDis == 0) return false;
  // From (10, 5), direction 0 and distance 3 give the target (13, 5).
  const float tx = lastCameraPos.x + moveDis * static_cast<float>(CommonLang::MathCos(moveDirection));
  const float ty = lastCameraPos.y + moveDis * static_cast<float>(CommonLang::MathSin(moveDirection));
  dragX = tx;
  dragY = ty;
  // A step that crosses the map bounds is refused whole, not shortened. lastCameraPos keeps its
  // value, so the next step starts from the same point.
  if (LineMapGridIntersect(lastCameraPos.x, lastCameraPos.y, tx, ty, outblockX, outblockY))
    return false;
  cameraPos.Set(tx, ty);
  // The next step starts from this target and not from the camera, which may still be smoothing
  // towards it. The cell and area below also use the target.
  lastCameraPos.Set(tx, ty);
  MapMain::CameraSmoothMove({tx, ty, 0}, smoothTime);
  SetCameraPoint(tx, ty);
  SetCurrentArea();
  // The start hook fires on the first accepted step only, until OnCancelDragCamera, SetData or
  // OuterMap resets the flag.
  if (!isDragState) {
    isDragState = true;
    if (const HandlerBasicLayerPlayerStartDragCamera hook = BasicLayerPlayerStartDragCameraHandler) hook();
  }
  return true;
}

void BasicLayer::OnCancelDragCamera() {
  // The cancel hook is called even if no drag was under way.
  isDragState = false;
  if (const HandlerBasicLayerPlayerCancelDragCamera hook = BasicLayerPlayerCancelDragCameraHandler) hook();
}

bool BasicLayer::LineMapGridIntersect(float ux, float uy, float tx, float ty, float& ox,
                                      float& oy) const {
  return MapBoundsPolygon::Crosses(vixPos, ux, uy, tx, ty, ox, oy);
}

// ---- state ----

Camera* BasicLayer::MapCamera() const {
  // Can be null, so each user here tests it first.
  return MapMain::MapCamera.Get();
}

BasicLayer::Vector3 BasicLayer::CameraPosition() const {
  const Camera* camera = MapCamera();
  return camera != nullptr ? camera->GetTransform().GetPosition() : Vector3{};
}

bool BasicLayer::InBounds(float x, float y) const {
  return MapBoundsPolygon::Includes(vixPos, x, y);
}

void BasicLayer::PlaceCamera(float x, float y) {
  // Overwrites the camera's z with 0.
  if (Camera* camera = MapCamera()) camera->GetTransform().SetPosition({x, y, 0});
}

// Records the height even without a camera. The zoom layer is not worked out again here; ShowMap
// calls SyncZoomLayer afterwards for that.
void BasicLayer::SetSizeNow(float height) {
  if (Camera* camera = MapCamera()) camera->SetOrthographicSize(height);
  cameraHeight = height;
}

float BasicLayer::ClampHeight(float height) const {
  // MaxCamHeight is the lower bound; not std::clamp, which needs lo <= hi.
  if (height < MaxCamHeight) return MaxCamHeight;
  // With MaxCamHeight 5 and MinCamHeight 10, height 3 becomes 5, 12 becomes 10 and 7 stays.
  if (height > MinCamHeight) return MinCamHeight;
  return height;
}
