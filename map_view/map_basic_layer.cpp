/*
 * Moves and zooms the shared map camera and derives from it which cells the map shows. Most paths
 * end in DrawCamera, which turns the camera position into a cell, stores it in the base map and
 * lets SetCurrentArea rebuild the area around it. Tweened moves and zooms return at once and do
 * their later work in tween hooks, which reach the layer through a handle because it may be
 * destroyed meanwhile. Zoom changes pass through CameraScale, which picks the view size before the
 * redraw.
 */
#include "map_view/map_basic_layer.h"

#include <algorithm>
#include <span>
#include <utility>

#include "base/math/c_math.h"
#include "map/base_map.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_view_data.h"
#include "map_view/i_map_ctrl_event.h"
#include "map_view/i_map_layer_owner.h"
#include "map_view/map_object_config_param.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/placement_math.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

using Platform::Engine::Camera;
using Platform::Engine::Handle;
using Platform::Engine::HandleOf;

namespace {

// Compared with a squared distance, so the real tolerance is 1e-5 units.
constexpr float kBasicLayerFollowEpsilon = 1e-10f;

float BasicLayerSquaredDistance(const Platform::Engine::Vector3& a,
                                const Platform::Engine::Vector3& b) {
  const Platform::Engine::Vector3 d = a - b;
  return Platform::Engine::Dot(d, d);
}

}  // namespace

void MapBasicLayer::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapBasicLayer, Platform::Engine::Behaviour>("MapBasicLayer",
                                                                "Game.Map.MapBasicLayer");
}

void MapBasicLayer::Start() {
  IsReady = true;
  // A square view of the first zoom layer's size, used until CameraScale picks another.
  ViewCols = ViewRows = MapMain::ViewSize[0];
}

void MapBasicLayer::InitMapData(IMapLayerOwner* mapObject, ::BaseMap* baseMap,
                                std::shared_ptr<::MapViewData> viewData) {
  this->mapObject = mapObject;
  this->baseMap = baseMap;
  this->viewData = std::move(viewData);
}

// ---- accessors ----

Camera* MapBasicLayer::Camera() const {
  return MapMain::MapCamera.Get();
}

MapBasicLayer::Vector3 MapBasicLayer::CameraPos() const {
  const Platform::Engine::Camera* camera = Camera();
  // Without a camera the position reads as the origin, so DrawCamera then works with the cell
  // found there.
  return camera != nullptr ? camera->GetTransform().GetPosition() : Vector3{};
}

MapBasicLayer::Vector3 MapBasicLayer::CameraLocalPos() const {
  const Platform::Engine::Camera* camera = Camera();
  return camera != nullptr ? camera->GetTransform().GetLocalPosition() : Vector3{};
}

float MapBasicLayer::CameraScaleValue() const {
  const Platform::Engine::Camera* camera = Camera();
  return camera != nullptr ? camera->GetOrthographicSize() : 0.0f;
}

::MapBasicData* MapBasicLayer::MapBasicData() const {
  return baseMap != nullptr ? baseMap->GetMapBasicData().get() : nullptr;
}

void MapBasicLayer::PlaceCamera(const Vector3& pos) {
  if (Platform::Engine::Camera* camera = Camera()) camera->GetTransform().SetPosition(pos);
}

float MapBasicLayer::ZoomFactor() const {
  const ::MapBasicData* basic = MapBasicData();
  return basic != nullptr ? basic->zoomFactor : 1.0f;
}

bool MapBasicLayer::InBounds(float x, float y) const {
  // Without a map object no point is in bounds, so tweened moves are refused. Direct placement
  // through PlaceCamera does not ask this test.
  if (mapObject == nullptr) return false;
  const auto& corners = mapObject->ConfigParam().vixPos;
  return CommonLang::CMath::includePolygonPoint(
      std::span<const CommonLang::Geometry::Vector2>(corners.data(), corners.size()), x, y);
}

// ---- view area ----

void MapBasicLayer::DrawCamera(bool repaint) {
  if (baseMap == nullptr) return;
  const Vector3 pos = CameraPos();
  const Platform::Engine::Vector2Int cell = baseMap->BasicGrid(pos.x, pos.y);
  _cameraCol = cell.x;
  _cameraRow = cell.y;
  // Must come before SetCurrentArea, which takes its centre from the base map and not from
  // _cameraCol and _cameraRow.
  const bool changed = baseMap->SetCurrent(cell.x, cell.y);
  if (changed || repaint || !currentArea.IsValid()) SetCurrentArea();
}

void MapBasicLayer::SetCurrentArea() {
  if (baseMap == nullptr) return;
  const int32_t col = baseMap->BasicCurrentCol();
  const int32_t row = baseMap->BasicCurrentRow();
  // Even a repaint stops here when cell and view size are unchanged, so the assist overlays are
  // synced just when the area is set anew.
  if (currentArea.SameCenterPoint(col, row) && currentArea.SameViewSize(ViewCols, ViewRows)) return;
  currentArea.SetAreaByMid(col, row, ViewCols, ViewRows, baseMap->MaxCol(), baseMap->MaxRow());
  SyncViewArea();
}

void MapBasicLayer::SyncViewArea() {
  if (MapMain* frame = MapMain::Instance()) frame->AssistSyncPos();
}

void MapBasicLayer::Show() {
  IsHide = false;
  SetCurrentArea();
}

void MapBasicLayer::Hide() {
  IsHide = true;
  lastArea.SetNoActive();
}

void MapBasicLayer::ShowMap(int32_t col, int32_t row) {
  IsHide = false;
  if (baseMap != nullptr)
    PlaceCamera({baseMap->BasicPosX(col, row), baseMap->BasicPosY(col, row), 0});
  DrawCamera(false);
  // DrawCamera(false) skips the area while the cell is unchanged and the area valid. This call
  // still catches a new ViewCols or ViewRows in that case, and otherwise returns early.
  SetCurrentArea();
  if (MapMain* frame = MapMain::Instance())
    frame->ShowSufaceLayer(mapObject != nullptr ? mapObject->ViewObject() : MapViewObjectHandle{});
  if (CtrlEvent != nullptr) CtrlEvent->OnScale(CameraScaleValue());
}

void MapBasicLayer::ShowMap() {
  if (baseMap == nullptr) return;
  ShowMap(baseMap->BasicCurrentCol(), baseMap->BasicCurrentRow());
}

// ---- moves ----

void MapBasicLayer::SetCameraPos(const Vector3& pos, float /*time*/, bool move) {
  if (move)
    MoveCameraByFrame(pos.x, pos.y, 0, nullptr);
  else
    PlaceCamera(pos);
  // For a tweened move this covers the camera's position right now; the cells on the way are
  // handled by the tween's update hook.
  DrawCamera(false);
}

void MapBasicLayer::SetCameraPos(const Vector2& pos, float time) {
  if (time != 0)
    MoveCameraByFrame(pos.x, pos.y, 0, nullptr);
  else
    PlaceCamera({pos.x, pos.y, 0});
  DrawCamera(false);
}

float MapBasicLayer::GetMoveTime(float cX, float cY, float toX, float toY) {
  const float distance = Platform::Engine::Magnitude(Vector3{toX - cX, toY - cY, 0});
  // A distance of 10 gives 2 seconds before the limits are applied.
  return std::clamp(distance / 5.0f, MapMain::TIME_CAMERA_MOVE_MIN, MapMain::TIME_CAMERA_MOVE_MAX);
}

void MapBasicLayer::MoveCameraByFrame(float x, float y, int32_t /*moveFrame*/, Callback callback) {
  if (!InBounds(x, y)) return;
  const Vector3 from = CameraPos();
  // Already exactly there: the callback runs at once, and neither a tween nor a move-to area is
  // started.
  if (from.x == x && from.y == y) {
    if (callback) callback();
    return;
  }
  if (baseMap != nullptr) {
    const Platform::Engine::Vector2Int cell = baseMap->BasicGrid(x, y);
    // Announced before the tween starts, so the receiver knows the destination before the camera
    // moves.
    SetMoveToArea(cell.x, cell.y);
  }
  const Platform::Engine::TweenHandle tween =
      MapMain::DoCameraMove({x, y, 0}, GetMoveTime(from.x, from.y, x, y), Ease::OutQuad);
  if (tween == nullptr) return;
  const Handle<MapBasicLayer> self = HandleOf(this);
  tween->OnUpdate([self] {
    if (MapBasicLayer* layer = self.Get()) layer->CameraMove();
  });
  if (callback)
    tween->OnComplete([self, callback = std::move(callback)] {
      // The callback runs even if the layer is gone. The handle is resolved only afterwards,
      // because the callback itself may destroy the layer.
      callback();
      if (MapBasicLayer* layer = self.Get()) layer->ClearMoveToArea();
    });
}

void MapBasicLayer::MoveCameraByTween(float x, float y, float time, Callback callback, Ease ease) {
  if (!InBounds(x, y)) return;
  const Vector3 from = CameraPos();
  if (from.x == x && from.y == y) {
    if (callback) callback();
    return;
  }
  const float distance = Platform::Engine::Magnitude(Vector3{x - from.x, y - from.y, 0});
  // The comparison is strict: with MinAutoMoveDis 2, a distance of 1.5 jumps and exactly 2 is
  // tweened. At the default 0 no distance is too short.
  if (time <= 0 || distance < MinAutoMoveDis) {
    PlaceCamera({x, y, 0});
    if (callback) callback();
    return;
  }
  if (baseMap != nullptr) {
    const Platform::Engine::Vector2Int cell = baseMap->BasicGrid(x, y);
    SetMoveToArea(cell.x, cell.y);
  }
  const Platform::Engine::TweenHandle tween = MapMain::DoCameraMove({x, y, 0}, time, ease);
  if (tween == nullptr) return;
  const Handle<MapBasicLayer> self = HandleOf(this);
  tween->OnUpdate([self] {
    if (MapBasicLayer* layer = self.Get()) layer->CameraMove();
  });
  // Set with or without a callback, so here the move-to area is cleared at the end in both cases,
  // unlike in MoveCameraByFrame.
  tween->OnComplete([self, callback = std::move(callback)] {
    if (callback) callback();
    if (MapBasicLayer* layer = self.Get()) layer->ClearMoveToArea();
  });
}

void MapBasicLayer::SetMoveToArea(int32_t col, int32_t row) {
  // The first layer's size is used whatever the current zoom, so this area can differ in size from
  // the current area.
  const int32_t size = MapMain::ViewSize[0];
  const int32_t maxCol = baseMap != nullptr ? baseMap->MaxCol() : 0;
  const int32_t maxRow = baseMap != nullptr ? baseMap->MaxRow() : 0;
  _moveToArea.SetAreaByMid(col, row, size, size, maxCol, maxRow);
  SyncMoveToArea();
}

void MapBasicLayer::SyncMoveToArea() {
  // The hook receives the layer's own area by reference, so changes it makes stay in _moveToArea.
  if (handler_cameraMoveTo) handler_cameraMoveTo(_moveToArea);
}

void MapBasicLayer::ClearMoveToArea() {
  // Reset first, so a hook that reads MoveToArea already sees it cleared.
  _moveToArea.Reset();
  if (handler_cameraMoveToFinished) handler_cameraMoveToFinished();
}

// ---- zoom ----

void MapBasicLayer::CameraScaleTo(float value, float scaleSpeed, Callback callback) {
  // Compares the value before it is clamped. With ScaleMax 3 and the camera at 3, a request for 2
  // still starts a tween to 3, and the callback waits for its end.
  if (value == CameraScaleValue()) {
    if (callback) callback();
    return;
  }
  // ScaleMax is the lower bound (see the header); no std::clamp, which
  // needs lo <= hi.
  float to = value;
  // Both bounds start at 0 and must be set before the first zoom, otherwise any value ends up as
  // 0.
  if (to < ScaleMax) to = ScaleMax;
  if (to > ScaleMin) to = ScaleMin;
  const Platform::Engine::TweenHandle tween =
      MapMain::DoCameraOrthoSize(to, scaleSpeed * MapMain::TIME_CAMERA_SCALE, Ease::OutQuad);
  if (tween == nullptr) return;
  const Handle<MapBasicLayer> self = HandleOf(this);
  tween->OnUpdate([self] {
    // Reads the size back from the camera, so the zoom layer follows the size reached so far, not
    // the target.
    if (MapBasicLayer* layer = self.Get()) layer->CameraScale(layer->CameraScaleValue());
  });
  tween->OnComplete([self, callback = std::move(callback)] {
    if (callback) callback();
    if (MapBasicLayer* layer = self.Get()) layer->CameraScale(layer->CameraScaleValue());
  });
}

void MapBasicLayer::SetCameraScale(float size) {
  Platform::Engine::Camera* camera = Camera();
  if (camera == nullptr || size == camera->GetOrthographicSize()) return;
  camera->SetOrthographicSize(size);
  CameraScale(size);
}

void MapBasicLayer::CameraScale(float toValue) {
  const int32_t layer = MapMain::ViewScaleLayer(toValue, ZoomFactor());
  ViewCols = ViewRows = MapMain::ViewSize[static_cast<size_t>(layer)];
  // A zoom usually leaves the camera on the same cell, so the redraw is forced; without it the
  // area would keep its old size.
  DrawCamera(true);
  if (CtrlEvent != nullptr) CtrlEvent->OnScale(CameraScaleValue());
}

void MapBasicLayer::ScaleToNormal(bool isAct, float startScale) {
  Platform::Engine::Camera* camera = Camera();
  if (camera == nullptr) return;
  if (camera->GetOrthographicSize() == ScaleNormal) {
    // The size is already right, but the view size may not be: this settles the zoom layer and
    // reports to the control receiver.
    CameraScale(ScaleNormal);
    return;
  }
  if (!isAct) {
    camera->SetOrthographicSize(ScaleNormal);
    CameraScale(ScaleNormal);
    return;
  }
  // Sets just the camera. The view size stays as it was until the tween completes, since this
  // tween has no update hook.
  if (startScale > 0) camera->SetOrthographicSize(startScale);
  const Platform::Engine::TweenHandle tween =
      MapMain::DoCameraOrthoSize(ScaleNormal, MapMain::TIME_CAMERA_SCALE, Ease::OutQuad);
  if (tween == nullptr) return;
  const Handle<MapBasicLayer> self = HandleOf(this);
  tween->OnComplete([self] {
    if (MapBasicLayer* layer = self.Get()) layer->CameraScale(layer->CameraScaleValue());
  });
}

// ---- follow ----

void MapBasicLayer::LateUpdate() {
  if (!IsEnable() || IsHide) return;
  const Platform::Engine::SceneObject* target = bindObject.Get();
  if (target == nullptr) return;
  const Vector3 to = target->GetTransform().GetPosition();
  // Depth counts in this distance too, and PlaceCamera takes over the target's z unchanged.
  // Skipping tiny differences saves a redraw in each frame the target stands still.
  if (BasicLayerSquaredDistance(CameraPos(), to) < kBasicLayerFollowEpsilon) return;
  PlaceCamera(to);
  DrawCamera(false);
}
