/*
 * Handles touches and the wheel for one bound map layer, moving and zooming the map camera and
 * telling the layer's CtrlEvent receiver, which can refuse a drag or a zoom. Binding a layer
 * copies its limits here and enables polling; unbinding clears them. The begin, move, end and
 * wheel handlers check Active before they use the layer. Drag steps collect in oneFingerParam,
 * whose last camera position, direction and speed feed the tween that glides after a release.
 * Pinch and wheel both work from twoFingerParam, where the last camera size is the base of the
 * next step.
 */
#include "map_view/map_touch_finger_core.h"

#include <memory>
#include <numbers>

#include "base/math/math_wrapper.h"
#include "game_utils/touch_helper.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "map_view/i_map_ctrl_event.h"
#include "map_view/i_map_layer_owner.h"
#include "map_view/map_basic_layer.h"
#include "map_view/map_bounds_polygon.h"
#include "map_view/map_object_config_param.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

using Platform::Engine::Camera;
using Platform::Engine::Handle;
using Platform::Engine::HandleOf;

namespace {

constexpr float kTouchCoreClickRadius = 10;
// The click radius while no layer is bound.
constexpr float kTouchCoreClearedRadius = 0.01f;
// A finger motion of 0.5 map units moves the camera by 0.4.
constexpr float kTouchCoreDragShare = 0.8f;
constexpr float kTouchCoreCorrectShare = 0.1f;
// Seconds per unit of TimeIntertia, used for the length of the glide's tween.
constexpr float kTouchCoreIntertiaStep = 0.016f;
// Negative, so that spreading the fingers lowers the camera size and zooms in.
constexpr float kTouchCorePinchPixels = -10;

float TouchCoreFrameTime() {
  const Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  return runtime != nullptr ? runtime->DeltaTime() : 0.0f;
}

// The unit vector of `angle` turned half round: against the finger.
Platform::Engine::Vector2 TouchCoreAgainst(float angle) {
  // A finger moving right has angle 0, and the result is (-1, 0): the camera goes left and the map
  // follows the finger.
  const double turned = static_cast<double>(angle) + std::numbers::pi;
  return {static_cast<float>(CommonLang::MathCos(turned)),
          static_cast<float>(CommonLang::MathSin(turned))};
}

float TouchCoreLength(float dx, float dy) {
  return static_cast<float>(CommonLang::MathSqrt(static_cast<double>(dx) * dx +
                                                 static_cast<double>(dy) * dy));
}

}  // namespace

void MapTouchFingerCore::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapTouchFingerCore, Platform::Engine::Behaviour>(
      "MapTouchFingerCore", "Game.Map.MapTouchFingerCore");
}

// Lets the map frame create this component through a function slot and see only its interface. It
// has to run before the frame uses the slot.
void MapTouchFingerCore::InstallSlot() {
  MapMainSlots::MakeTouchFingerCore =
      [](Platform::Engine::SceneObject& root) -> std::shared_ptr<IMapTouchFingerCore> {
    const Handle<MapTouchFingerCore> made = root.AddComponent<MapTouchFingerCore>();
    MapTouchFingerCore* core = made.Get();
    if (core == nullptr) return nullptr;
    // The frame holds the component's memory; the engine still owns its
    // life.
    return std::shared_ptr<IMapTouchFingerCore>(core->shared_from_this(), core);
  };
}

MapTouchFingerCore::MapTouchFingerCore() : fingerCore(this, this) {
  oneFingerParam.radiu = kTouchCoreClickRadius;
}

// ---- binding ----

void MapTouchFingerCore::SetMapBasicLayer(IMapBasicLayer* layer) {
  // A layer of another class casts to null, which unbinds just as a null pointer does.
  SetMapBasicLayer(dynamic_cast<MapBasicLayer*>(layer));
}

void MapTouchFingerCore::SetMapBasicLayer(MapBasicLayer* layer) {
  // Clearing first keeps the earlier layer's bounds and drag limits from living on when the new
  // layer has no map object; they then stay empty and 0. A running glide is not stopped here,
  // which is why Disable does that itself.
  Clear();
  basicLayer = layer;
  mIsEnable = layer != nullptr;
  if (layer == nullptr) return;
  if (const IMapLayerOwner* owner = layer->MapObject()) {
    const MapObjectConfigParam& config = owner->ConfigParam();
    vixPos = config.vixPos;
    limitDragMaxSpeed = config.LimitDragMaxSpeed();
    limitDragMinDis = config.LimitDragMinDis();
    oneFingerParam.configScale = config.ZoomFactor();
  }
  // ScaleMax is the smaller size (most zoomed in).
  limitScrollMin = layer->ScaleMax;
  limitScrollMax = layer->ScaleMin;
  // Clear has shrunk the radius to 0.01, so a bound layer needs it restored.
  oneFingerParam.radiu = kTouchCoreClickRadius;
}

void MapTouchFingerCore::Disable() {
  StopDragIntertia();
  // The cast picks the overload; a bare nullptr fits both equally well and would not compile.
  SetMapBasicLayer(static_cast<MapBasicLayer*>(nullptr));
}

void MapTouchFingerCore::StopDragIntertia() {
  if (dragIntertiaTweener != nullptr) dragIntertiaTweener->Kill(false);
  // Forgetting the tween makes a repeated call do nothing.
  dragIntertiaTweener = nullptr;
}

void MapTouchFingerCore::Clear() {
  oneFingerParam.ClearOneFinger();
  twoFingerParam.ClearTwoFinger();
  basicLayer = nullptr;
  mIsEnable = false;
  vixPos = {};
  limitScrollMax = limitScrollMin = 0;
  limitDragMinDis = limitDragMaxSpeed = 0;
  oneFingerParam.radiu = kTouchCoreClearedRadius;
}

// Ends the touch only. Unlike Clear, it keeps the layer and its limits, so the next touch can
// start at once.
void MapTouchFingerCore::FinishTouch() {
  oneFingerParam.ClearOneFinger();
  twoFingerParam.ClearTwoFinger();
}

void MapTouchFingerCore::PollFrame() {
  if (mIsEnable && basicLayer != nullptr) fingerCore.PollFrame();
}

// The frame may still hold this object after the engine has destroyed it. Clear leaves no layer
// and polling disabled, so a later PollFrame returns at once.
void MapTouchFingerCore::OnDestroy() {
  Clear();
  mIsDestroy = true;
}

// ---- helpers ----

IMapLayerOwner* MapTouchFingerCore::MapObject() const {
  return basicLayer != nullptr ? basicLayer->MapObject() : nullptr;
}

::MapBasicData* MapTouchFingerCore::BasicData() const {
  return basicLayer != nullptr ? basicLayer->MapBasicData() : nullptr;
}

// Stricter than the test in PollFrame: the map frame must also exist and have its camera enabled.
// A handler that fails this test drops the event without telling the receiver.
bool MapTouchFingerCore::Active() const {
  const MapMain* frame = MapMain::Instance();
  return mIsEnable && basicLayer != nullptr && frame != nullptr && frame->MapCameraEnabled();
}

// Shared by the three range tests, so the wheel is refused over the UI as well.
bool MapTouchFingerCore::NotOnUI() const {
  if (TouchHelper::IsTouchOnUI(nullptr, false)) return false;
  return mIsEnable;
}

MapTouchFingerCore::Vector2 MapTouchFingerCore::MapPoint(const Vector2& screen) const {
  const Camera* camera = MapMain::MapCamera.Get();
  if (camera == nullptr) return {};
  const Platform::Engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {world.x, world.y};
}

int32_t MapTouchFingerCore::GridOf(const Vector2& map) const {
  const ::MapBasicData* basic = BasicData();
  return basic != nullptr ? basic->PosToGridIndex(map.x, map.y) : 0;
}

// On true the callers drop the whole move; they do not shorten it to the point in ox and oy.
bool MapTouchFingerCore::LineMapGridIntersect(float ux, float uy, float tx, float ty, float& ox,
                                              float& oy) const {
  return MapBoundsPolygon::Crosses(vixPos, ux, uy, tx, ty, ox, oy);
}

bool MapTouchFingerCore::Correct() {
  Camera* camera = MapMain::MapCamera.Get();
  if (camera == nullptr) return false;
  const Platform::Engine::Vector3 pos = camera->GetTransform().GetPosition();
  if (MapBoundsPolygon::Includes(vixPos, pos.x, pos.y)) return false;
  const float step = kTouchCoreCorrectShare * limitDragMaxSpeed;
  // This is the finger's direction, while drags move the camera the opposite way, so a step along
  // it leads back the way the camera came. With limitDragMaxSpeed at 20, each call moves 2 map
  // units.
  const float direction = oneFingerParam.dragDirection;
  oneFingerParam.lastCameraX += step * static_cast<float>(CommonLang::MathCos(direction));
  oneFingerParam.lastCameraY += step * static_cast<float>(CommonLang::MathSin(direction));
  camera->GetTransform().SetPosition({oneFingerParam.lastCameraX, oneFingerParam.lastCameraY, 0});
  return true;
}

// ---- range tests ----

bool MapTouchFingerCore::OneFingerTouchRange(Vector2 /*screenPoint*/) {
  return NotOnUI();
}

bool MapTouchFingerCore::TwoFingerTouchRange(FingerCore::TwoFingerData /*data*/) {
  return NotOnUI();
}

bool MapTouchFingerCore::PcScrollRange(Vector2 /*screenPoint*/) {
  return NotOnUI();
}

// ---- one finger ----

void MapTouchFingerCore::OneFingerBegin(FingerCore::FingerData data) {
  // Both calls come before the Active test, so a new touch halts a running glide and drops old
  // records even while the map camera is disabled.
  StopDragIntertia();
  FinishTouch();
  if (!Active()) return;
  m_fingerData = data;
  const Vector2 w = MapPoint(data.Point);
  const int32_t grid = GridOf(w);
  const Platform::Engine::Vector3 camera = basicLayer->CameraPos();
  oneFingerParam.BeginTouch(w.x, w.y, camera.x, camera.y, data.Point.x, data.Point.y, grid);
  if (IMapCtrlEvent* receiver = basicLayer->CtrlEvent) {
    const ::MapBasicData* basic = BasicData();
    receiver->OnTouch(basic != nullptr ? basic->Col(grid) : 0, basic != nullptr ? basic->Row(grid) : 0,
                      w.x, w.y);
  }
}

void MapTouchFingerCore::OneFingerMoving(FingerCore::FingerData data) {
  if (!Active()) return;
  // A touch whose record was cleared stays dead until the next begin, and samples of another
  // finger are ignored.
  if (oneFingerParam.IsClear() || data.FingerID != m_fingerData.FingerID) return;
  // Correct is tested first, so a camera outside the bounds is moved back even when the sample has
  // not changed. That call then does no drag.
  if (Correct() || !data.IsDiff(m_fingerData)) return;
  // Both points go through the present camera, so camera motion since the last sample does not
  // count as finger motion. The old sample has to be converted before m_fingerData is replaced.
  const Vector2 a = MapPoint(m_fingerData.Point);
  const Vector2 b = MapPoint(data.Point);
  m_fingerData = data;
  const float d = kTouchCoreDragShare * TouchCoreLength(b.x - a.x, b.y - a.y);
  oneFingerParam.totalDragDis += d;
  IMapCtrlEvent* receiver = basicLayer->CtrlEvent;
  // A refusal ends the touch. With the record cleared, later moves and the release are ignored, so
  // OnTouchEnd does not follow either.
  if (receiver != nullptr && !receiver->DragTouch(b.x, b.y, oneFingerParam.totalDragDis)) {
    oneFingerParam.ClearOneFinger();
    return;
  }
  // The layer holds the camera still and the receiver gets the finger's map position instead. The
  // distance has already been added to the total.
  if (basicLayer->IsBreakFingerTouch) {
    if (receiver != nullptr) receiver->OnDrag(b.x, b.y);
    return;
  }
  const float angle = CommonLang::MathAtan2F(b.y - a.y, b.x - a.x);
  const Vector2 against = TouchCoreAgainst(angle);
  const float tx = oneFingerParam.lastCameraX + d * against.x;
  const float ty = oneFingerParam.lastCameraY + d * against.y;
  // A step across the bounds is dropped whole. m_fingerData has already moved on, so the next step
  // is measured from the new sample and the refused distance is not made up later.
  if (LineMapGridIntersect(oneFingerParam.lastCameraX, oneFingerParam.lastCameraY, tx, ty,
                           oneFingerParam.outBlockX, oneFingerParam.outBlockY))
    return;
  oneFingerParam.BeginDrag(d, angle);
  oneFingerParam.lastCameraX = tx;
  oneFingerParam.lastCameraY = ty;
  // Only x and y follow the drag; the camera keeps its z.
  MapMain::CameraSmoothMove({tx, ty, basicLayer->CameraPos().z}, TouchCoreFrameTime());
  basicLayer->DragCamera();
}

void MapTouchFingerCore::OneFingerEnd(FingerCore::FingerData data) {
  if (!Active() || oneFingerParam.IsClear()) return;
  const Vector2 w = MapPoint(data.Point);
  const int32_t endGrid = GridOf(w);
  const ::MapBasicData* basic = BasicData();
  const auto col = [basic](int32_t grid) { return basic != nullptr ? basic->Col(grid) : 0; };
  const auto row = [basic](int32_t grid) { return basic != nullptr ? basic->Row(grid) : 0; };
  IMapCtrlEvent* receiver = basicLayer->CtrlEvent;
  // A click is reported for the cell where the touch began, but with the map position of the
  // release. Any other release glides only if a drag had started.
  if (oneFingerParam.EndTouch(w.x, w.y, data.Point.x, data.Point.y, endGrid)) {
    const int32_t begin = oneFingerParam.touchMapGrid;
    if (receiver != nullptr) receiver->OnClick(col(begin), row(begin), w.x, w.y);
  } else if (oneFingerParam.startDrag) {
    DragIntertia();
  }
  // The receiver may have unbound the layer meanwhile.
  if (basicLayer != nullptr && basicLayer->CtrlEvent != nullptr)
    basicLayer->CtrlEvent->OnTouchEnd(col(endGrid), row(endGrid), 0);
  FinishTouch();
}

void MapTouchFingerCore::DragIntertia() {
  // Written as a negated comparison, the test also turns away a speed that is not a number.
  if (!Active() || !(oneFingerParam.dragSpeed > 0)) return;
  const Vector2 against = TouchCoreAgainst(oneFingerParam.dragDirection);
  // If TimeIntertia is 30, a speed of 0.3 reaches 3 map units in 0.48 seconds. OutQuad starts at
  // twice its average speed, so the glide sets off at two thirds of dragSpeed per step and slows
  // to a stop.
  const float reach = oneFingerParam.dragSpeed * static_cast<float>(TimeIntertia) / 3.0f;
  const float ux = oneFingerParam.lastCameraX;
  const float uy = oneFingerParam.lastCameraY;
  const float tx = ux + reach * against.x;
  const float ty = uy + reach * against.y;
  // A glide that would end across the bounds is not started at all.
  if (LineMapGridIntersect(ux, uy, tx, ty, oneFingerParam.outBlockX, oneFingerParam.outBlockY))
    return;
  oneFingerParam.totalDragDis += TouchCoreLength(tx - ux, ty - uy);
  IMapCtrlEvent* receiver = basicLayer->CtrlEvent;
  // The receiver is asked about the end point before a tween exists, so a refusal leaves the
  // camera where the drag ended.
  if (receiver != nullptr && !receiver->DragTouch(tx, ty, oneFingerParam.totalDragDis)) return;
  if (basicLayer->IsBreakFingerTouch) return;
  // Ends an earlier glide, so that two tweens do not pull at the camera at once.
  StopDragIntertia();
  dragIntertiaTweener = MapMain::DoCameraMove(
      {tx, ty, 0}, static_cast<float>(TimeIntertia) * kTouchCoreIntertiaStep,
      Platform::Engine::Ease::OutQuad);
  if (dragIntertiaTweener == nullptr) return;
  // The tween can outlive the component or its binding. The handle gives null once the component
  // is gone, where a captured this would dangle, and the layer test covers an unbinding that left
  // the tween running.
  const Handle<MapTouchFingerCore> self = HandleOf(this);
  dragIntertiaTweener->OnUpdate([self] {
    MapTouchFingerCore* core = self.Get();
    if (core != nullptr && core->basicLayer != nullptr) core->basicLayer->DragCamera();
  });
}

// ---- two fingers ----

void MapTouchFingerCore::TwoFingerBegin(FingerCore::TwoFingerData data) {
  if (!Active()) return;
  m_twoFingerData = data;
  // The distance and camera size at the start are the base from which the first pinch step is
  // counted.
  twoFingerParam.StartTwoFinger(data.Magnitude(), basicLayer->CameraScaleValue());
  if (IMapCtrlEvent* receiver = basicLayer->CtrlEvent) receiver->OnTwoTouch();
}

void MapTouchFingerCore::TwoFingerMoving(FingerCore::TwoFingerData data) {
  if (!Active() || !data.IsDiff(m_twoFingerData)) return;
  const float dist = data.Magnitude();
  // A finger distance growing from 200 to 250 gives 50 / -10, which takes 5 off the size.
  float size = twoFingerParam.lastCameraSize +
               (dist - twoFingerParam.lastTwoFingerDis) / kTouchCorePinchPixels;
  // Not std::clamp: a map without limits has them both 0.
  if (size < limitScrollMin) size = limitScrollMin;
  if (size > limitScrollMax) size = limitScrollMax;
  IMapCtrlEvent* receiver = basicLayer->CtrlEvent;
  if (receiver == nullptr || receiver->ScaleTouch(size)) {
    // The last step's tween is restarted before it moved (a tween first
    // moves in the frame after it is made): its size is taken at once, so
    // a pinch zooms while the fingers move, a step behind.
    if (Camera* camera = MapMain::MapCamera.Get(); camera != nullptr && MapMain::Instance() != nullptr &&
                                                   MapMain::Instance()->MapCameraEnabled())
      camera->SetOrthographicSize(twoFingerParam.lastCameraSize);
    MapMain::DoCameraOrthoSize(size, TouchCoreFrameTime(), Platform::Engine::Ease::Linear);
    basicLayer->CameraScale(size);
  }
  // Taken before lastCameraSize is replaced, as it needs the old value; it is negative while
  // zooming in.
  twoFingerParam.speed = size - twoFingerParam.lastCameraSize;
  twoFingerParam.lastTwoFingerDis = dist;
  twoFingerParam.lastCameraSize = size;
}

void MapTouchFingerCore::TwoFingerEnd(FingerCore::TwoFingerData /*data*/) {
  if (!Active()) return;
  twoFingerParam.ClearTwoFinger();
  if (IMapCtrlEvent* receiver = basicLayer->CtrlEvent) receiver->OnTwoTouchEnd();
}

void MapTouchFingerCore::PcScroll(float scroll) {
  if (!Active()) return;
  if (scroll == 0) {
    // A scroll of 0 ends the run, so the next wheel step takes its base from the layer again.
    if (!twoFingerParam.clear) twoFingerParam.ClearTwoFinger();
    return;
  }
  if (twoFingerParam.clear)
    twoFingerParam.StartTwoFinger(scroll, basicLayer->CameraScaleValue());
  const ::MapBasicData* basic = BasicData();
  const float z = basic != nullptr ? basic->zoomFactor : 1.0f;
  if (z * -scroll == 0) return;
  // With a zoom factor of 3, a scroll of 0.1 takes a size of 6 to 5.7.
  float size = twoFingerParam.lastCameraSize + z * -scroll;
  bool clamped = false;
  if (size < limitScrollMin) {
    size = limitScrollMin;
    clamped = true;
  } else if (size > limitScrollMax) {
    size = limitScrollMax;
    clamped = true;
  }
  IMapCtrlEvent* receiver = basicLayer->CtrlEvent;
  if (receiver == nullptr || receiver->ScaleTouch(size)) {
    // The wheel sets the size directly, without the tween that a pinch step starts.
    if (Camera* camera = MapMain::MapCamera.Get()) camera->SetOrthographicSize(size);
    basicLayer->CameraScale(size);
  }
  if (clamped) {
    // At a limit the stored size is dropped, and the next wheel step reads the layer's own value.
    twoFingerParam.ClearTwoFinger();
    return;
  }
  twoFingerParam.lastTwoFingerDis = scroll;
  twoFingerParam.speed = size - twoFingerParam.lastCameraSize;
  twoFingerParam.lastCameraSize = size;
}
