/*
 * Drives a map camera from polled touches and the mouse wheel: drags, zoom, clicks, long presses
 * and the glide after a release. Set has to run first, because it creates the poller, the touch
 * records and the glide that the handlers dereference. From then on the status in the one-finger
 * record decides what a press or a release means. A release copies direction, power and camera
 * position into DragEndMoving, so the glide outlives the record, and the next touch stops it.
 * Pinch and wheel share the two-finger record, whose last camera size is the base of the next zoom
 * step.
 */
#include "map_view/map_touch_finger.h"

#include <algorithm>
#include <string>

#include "base/math/math_wrapper.h"
#include "game_utils/fun.h"
#include "game_utils/log_value_text.h"
#include "game_utils/touch_helper.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "map_view/basic_layer.h"
#include "map_view/i_map_finger_touch.h"
#include "map_view/map_bounds_polygon.h"
#include "platform/engine/camera.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"

using Platform::Engine::Camera;

namespace {

constexpr float kTouchFingerDragShare = 1.5f;
// Share of LimitDragMaxSpeed that one correction step covers: a limit of 20 gives steps of 2 map
// units.
constexpr float kTouchFingerCorrectShare = 0.1f;
// Compared with a squared distance, so two points count as the same within 1e-5 map units.
constexpr float kTouchFingerSamePoint = 1e-10f;
constexpr float kTouchFingerPowerShare = 0.35f;
constexpr float kTouchFingerPowerAtOne = 0.16f;

// Without a runtime the frame time is 0, and a held finger then gains no press time.
float TouchFingerFrameTime() {
  const Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  return runtime != nullptr ? runtime->DeltaTime() : 0.0f;
}

float TouchFingerCos(float radians) {
  return static_cast<float>(CommonLang::MathCos(radians));
}

float TouchFingerSin(float radians) {
  return static_cast<float>(CommonLang::MathSin(radians));
}

Platform::Engine::Vector3 TouchFingerCameraPos() {
  const Camera* camera = MapMain::MapCamera.Get();
  return camera != nullptr ? camera->GetTransform().GetPosition() : Platform::Engine::Vector3{};
}

}  // namespace

// ---- glide ----

void DragEndMoving::StartDragEndMoving(float direction, float power, float mapX, float mapY) {
  moveDirection = direction;
  movePower = std::min(power, touchFinger.LimitDragPower());
  std::string line = "OneFingerUp movePower = ";
  GameUtils::AppendLogValue(line, movePower);
  Fun::OutputLog(1, line);
  cameraPos.Set(mapX, mapY);
  // The divisor restarts at 1; a value left from an earlier glide would make this one fade too
  // fast.
  speed = 1;
  playing = movePower > 0;
}

void DragEndMoving::ClearDragEndMoving() {
  playing = false;
  moveDirection = 0;
  movePower = 0;
}

void DragEndMoving::StepFrame() {
  if (!playing) return;
  // The divisor grows after the division, so the first step keeps the full power: 0.5 gives steps
  // of 0.5, 0.476, 0.433 and 0.376.
  movePower /= speed;
  speed += kSpeedStep;
  BasicLayer* layer = touchFinger.Layer();
  // The tests run in this order so that a power below kMinPower ends the glide without a last
  // drag, and a layer unbound during the glide is not called.
  if (movePower < kMinPower || layer == nullptr ||
      !layer->OnDragCamera(cameraPos, moveDirection, movePower)) {
    if (layer != nullptr) layer->OnCancelDragCamera();
    ClearDragEndMoving();
  }
}

// ---- set-up ----

void MapTouchFinger::Set(IMapFingerTouch* fingerTouch, ::BasicLayer* basicLayer,
                         const MapObjectConfigParam& configParam, bool canLongPress) {
  // Later calls only rebind. The records and the glide are kept, so a touch or glide in progress
  // carries on with the new layer and settings.
  if (fingerCore == nullptr) {
    fingerCore = std::make_unique<::MapFingerCore>(this, this);
    one = std::make_unique<OneFingerValue>();
    two = std::make_unique<TwoFingerValue>();
    dragEndMoving = std::make_unique<DragEndMoving>(*this);
    one->CheckClickLimitRadiu = kClickRadius;
  }
  this->canLongPress = canLongPress;
  this->configParam = configParam;
  this->fingerTouch = fingerTouch;
  this->basicLayer = basicLayer;
  const float zoom = configParam.ZoomFactor();
  // A zoom factor of exactly 1 has its own cap of 0.16, where the formula would give 0.35; a
  // factor of 2 gives 0.7.
  limitDragPower = zoom == 1 ? kTouchFingerPowerAtOne : zoom * kTouchFingerPowerShare;
}

void MapTouchFinger::PollFrame() {
  if (!IsValid()) return;
  // A release handled in this poll starts its glide before the step below, so the glide's first
  // move falls in the same frame.
  fingerCore->PollFrame();
  dragEndMoving->StepFrame();
}

void MapTouchFinger::ToBackGround() {
  // Before the first Set there are no records and no glide to clear.
  if (one == nullptr) return;
  ClearTouch();
  dragEndMoving->ClearDragEndMoving();
}

// Ends the touch but leaves the glide alone; OneFingerUp relies on this when it clears the touch
// after starting a glide.
void MapTouchFinger::ClearTouch() {
  if (one == nullptr) return;
  one->Clear();
  two->ClearTwoFinger();
}

::MapBasicData* MapTouchFinger::BasicData() const {
  return basicLayer != nullptr ? basicLayer->BasicData.get() : nullptr;
}

// ---- helpers ----

CVector2 MapTouchFinger::MapPoint(float sx, float sy) const {
  const Camera* camera = MapMain::MapCamera.Get();
  if (camera == nullptr) return {};
  const Platform::Engine::Vector3 world = camera->ScreenToWorldPoint({sx, sy, 0});
  return {world.x, world.y};
}

int32_t MapTouchFinger::GridOf(const CVector2& map) const {
  const ::MapBasicData* basic = BasicData();
  return basic != nullptr ? basic->PosToGridIndex(map.x, map.y) : 0;
}

float MapTouchFinger::CameraSize() const {
  const Camera* camera = MapMain::MapCamera.Get();
  return camera != nullptr ? camera->GetOrthographicSize() : 0.0f;
}

// Uses the moveDirection in the record, so a caller that wants a new direction has to store it
// first.
void MapTouchFinger::Glide(float power) {
  const Platform::Engine::Vector3 camera = TouchFingerCameraPos();
  dragEndMoving->StartDragEndMoving(one->moveDirection, power, camera.x, camera.y);
}

void MapTouchFinger::CancelDrag() {
  basicLayer->OnCancelDragCamera();
}

bool MapTouchFinger::Correct() {
  const Platform::Engine::Vector3 camera = TouchFingerCameraPos();
  if (MapBoundsPolygon::Includes(configParam.vixPos, camera.x, camera.y)) return false;
  // The step starts at the record's cameraPos, not at the position just tested. Writing the result
  // to both the record and the camera keeps them together for the next drag step.
  const float step = kTouchFingerCorrectShare * configParam.LimitDragMaxSpeed();
  one->cameraPos.Set(one->cameraPos.x + step * TouchFingerCos(one->moveDirection),
                     one->cameraPos.y + step * TouchFingerSin(one->moveDirection));
  tempCameraPos.Set(one->cameraPos);
  if (Camera* map = MapMain::MapCamera.Get())
    map->GetTransform().SetPosition({one->cameraPos.x, one->cameraPos.y, 0});
  return true;
}

// ---- range tests ----

bool MapTouchFinger::OneFingerTouchRange() {
  if (!IsValid() || fingerTouch == nullptr) return false;
  // The UI test comes before IsBlockTouch, so a touch on the UI is reported even while the map
  // object blocks touch.
  if (TouchHelper::IsTouchOnUI(nullptr, false)) {
    fingerTouch->OnTouchUI();
    return false;
  }
  return !fingerTouch->IsBlockTouch();
}

bool MapTouchFinger::TwoFingerTouchRange() {
  if (!IsValid() || fingerTouch == nullptr) return false;
  if (TouchHelper::IsTouchOnUI(nullptr, false)) {
    fingerTouch->OnTouchUI();
    return false;
  }
  return !fingerTouch->IsBlockTouch() && !fingerTouch->IsBlockScale();
}

// Unlike the finger tests, this one neither looks for UI under the pointer nor reports a refusal.
bool MapTouchFinger::PcScrollRange() {
  return IsValid() && fingerTouch != nullptr && !fingerTouch->IsBlockTouch() &&
         !fingerTouch->IsBlockScale();
}

// ---- one finger ----

void MapTouchFinger::OneFingerBegin(MapOneFingerData& data) {
  // Clearing has to come before BeginTouch, or it would wipe the new record. A glide left running
  // would go on moving the camera under the finger.
  ClearTouch();
  dragEndMoving->ClearDragEndMoving();
  const CVector2 w = MapPoint(data.Point.x, data.Point.y);
  const Platform::Engine::Vector3 camera = TouchFingerCameraPos();
  one->BeginTouch(data, w.x, w.y, camera.x, camera.y);
  fingerTouch->OnTouchMap(GridOf(w), w.x, w.y);
}

void MapTouchFinger::OneFingerPress(MapOneFingerData& data) {
  OneFingerValue& v = *one;
  const int32_t state = v.oneFingerStatus;
  if (state == OneFingerValue::OneFingerStatus_None) return;
  // While dragging, a camera outside the bounds takes up the whole call: it is corrected and the
  // finger's motion is not handled.
  if ((state == OneFingerValue::OneFingerStatus_Move ||
       state == OneFingerValue::OneFingerStatus_LongMove) &&
      Correct())
    return;
  const float minDis = configParam.LimitDragMinDis();
  const CVector2 w = MapPoint(data.Point.x, data.Point.y);
  // Adds up the path, not the distance from the start: 0.1 there and 0.1 back count as 0.2 towards
  // minDis.
  const auto follow = [&] {
    v.totalMoveDis += w.Distance(v.pressMapPos);
    v.pressMapPos.Set(w);
  };
  const auto beginDrag = [&] {
    const Platform::Engine::Vector3 camera = TouchFingerCameraPos();
    v.BeginDrag(data, w.x, w.y, camera.x, camera.y);
  };
  switch (state) {
    case OneFingerValue::OneFingerStatus_Begin:
      // Hold time runs only while the path is below minDis. With minDis 0.2, moves of 0.15 and 0.1
      // make 0.25, and the next press takes the drag branch instead of the long touch.
      if (canLongPress && v.totalMoveDis < minDis) {
        v.pressTime += TouchFingerFrameTime();
        if (v.pressTime >= fingerTouch->TriggerLongTouchTime()) {
          v.BeginLongTouch(data, w.x, w.y);
          fingerTouch->OnLongTouch(GridOf(w), w.x, w.y);
        } else if (!w.Equals(v.pressMapPos)) {
          follow();
        }
      } else if (!canLongPress && v.totalMoveDis < minDis) {
        if (w.Equals(v.pressMapPos)) return;
        follow();
        // Without long press any motion starts a drag.
        if (!fingerTouch->IsBreakDragCamera()) beginDrag();
      } else if (!fingerTouch->IsBreakDragCamera()) {
        beginDrag();
      }
      break;
    case OneFingerValue::OneFingerStatus_Move: {
      if (data.Point.Equals(v.pressFingerPos)) return;
      if (fingerTouch->OnUseSelfDrag()) {
        fingerTouch->OnSelfDrag(w.x, w.y);
        return;
      }
      // Against the finger: from the new sample back to the last one.
      v.moveDirection = v.pressFingerPos.Direction(data.Point);
      // The last finger position is converted again with the present camera. A map point kept from
      // the last call would belong to an earlier camera position and mix the camera's own motion
      // into the step.
      const CVector2 p = MapPoint(v.pressFingerPos.x, v.pressFingerPos.y);
      const float step = p.Distance(w);
      v.totalMoveDis += step;
      moveDis = kTouchFingerDragShare * step;
      // The sample may be replaced only now, since the direction and the step above read the old
      // one. In the same way lastPressPos has to be copied before pressMapPos changes.
      v.pressFingerPos.Set(data.Point);
      v.lastCameraPos.Set(v.cameraPos);
      v.lastPressPos.Set(v.pressMapPos);
      v.pressMapPos.Set(v.pressMapPos.x + moveDis * TouchFingerCos(v.moveDirection),
                        v.pressMapPos.y + moveDis * TouchFingerSin(v.moveDirection));
      basicLayer->OnDragCamera(v.cameraPos, v.moveDirection, moveDis);
      break;
    }
    case OneFingerValue::OneFingerStatus_Long:
      // After a long touch the path still has to reach minDis: follow adds to it, and a later
      // press starts the drag unless the map object holds drags back.
      if (v.totalMoveDis >= minDis) {
        if (!fingerTouch->IsBreakDragCamera()) {
          v.totalMoveDis += w.Distance(v.pressMapPos);
          beginDrag();
        }
      } else if (!w.Equals(v.pressMapPos)) {
        follow();
      }
      break;
    case OneFingerValue::OneFingerStatus_LongMove:
      fingerTouch->OnLongDrag(w.x, w.y);
      break;
    default:
      break;
  }
}

void MapTouchFinger::OneFingerUp(MapOneFingerData& data) {
  OneFingerValue& v = *one;
  // Read before EndTouch, so the switch works on the status the finger had when it was lifted.
  const int32_t state = v.oneFingerStatus;
  if (state == OneFingerValue::OneFingerStatus_None) return;
  const bool clickable = v.EndTouch(data);
  const float minDis = configParam.LimitDragMinDis();
  const CVector2 w = MapPoint(data.Point.x, data.Point.y);
  const int32_t cell = GridOf(w);
  // A release on the point it glides away from has no direction of its
  // own: the glide keeps the last drag step's.
  const auto glideAway = [&](const CVector2& from, float power) {
    if (from.x != data.Point.x || from.y != data.Point.y) v.moveDirection = from.Direction(data.Point);
    CancelDrag();
    Glide(power);
  };
  switch (state) {
    case OneFingerValue::OneFingerStatus_Begin: {
      const CVector2 b = MapPoint(v.beginFingerPos.x, v.beginFingerPos.y);
      const float c = w.Distance(b);
      // With clicks blocked, a release more than minDis from the start becomes a glide, and a
      // shorter one does nothing.
      if (clickable && !fingerTouch->BlockClick()) {
        fingerTouch->OnClickMap(cell, w.x, w.y);
      } else if (clickable) {
        const float dx = w.x - b.x;
        const float dy = w.y - b.y;
        if (!(dx * dx + dy * dy < kTouchFingerSamePoint) && c > minDis)
          glideAway(v.beginFingerPos, c);
      } else if (c > minDis) {
        // EndTouch said no click, but the map distance has the last word. With minDis 0.2, a
        // distance of 0.5 glides with power 0.5 before the cap, while 0.1 still clicks unless
        // clicks are blocked.
        glideAway(v.beginFingerPos, c);
      } else {
        CancelDrag();
        if (!fingerTouch->BlockClick()) fingerTouch->OnClickMap(cell, w.x, w.y);
      }
      break;
    }
    case OneFingerValue::OneFingerStatus_Long:
    case OneFingerValue::OneFingerStatus_LongMove:
      fingerTouch->OnLongTouchEnd(cell, w.x, w.y);
      break;
    case OneFingerValue::OneFingerStatus_Move: {
      if (fingerTouch->IsBreakDragCamera()) break;
      if (fingerTouch->OnUseSelfDrag()) {
        fingerTouch->OnCancelSelfDrag(cell, w.x, w.y);
        break;
      }
      const CVector2 p = MapPoint(v.pressFingerPos.x, v.pressFingerPos.y);
      // The larger of the last step and DragPower counts. With minDis 0.2 and a path of 3, a
      // result of 0.1 ends the drag with neither glide nor click, because a click needs a path of
      // at most minDis.
      const float c = std::max(w.Distance(p), v.DragPower());
      CancelDrag();
      if (c > minDis)
        glideAway(v.pressFingerPos, c);
      else if (v.totalMoveDis <= minDis)
        fingerTouch->OnClickMap(cell, w.x, w.y);
      break;
    }
    default:
      break;
  }
  ClearTouch();
}

// ---- two fingers ----

void MapTouchFinger::TwoFingerBegin(MapTwoFingerData& data) {
  two->lastTwoFinger1Point.Set(data.Point1);
  two->lastTwoFinger2Point.Set(data.Point2);
  two->StartTwoFinger(data.distance, CameraSize());
}

void MapTouchFinger::TwoFingerPress(MapTwoFingerData& data) {
  if (two->Equals(data)) return;
  const float z = configParam.zoomFactor;
  // Spreading the fingers makes this positive and the camera size smaller, which zooms in. With z
  // at 1 the divisor is 250, so a distance larger by 100 takes 0.4 off the size. z has to stay
  // below 11, where the divisor reaches 0.
  twoFingerDis = (data.distance - two->lastTwoFingerDis) / ((11 - z) * 10 * 2.5f);
  twoTo = two->lastCameraSize - twoFingerDis;
  two->lastTwoFingerDis = data.distance;
  // CameraScaleMin is the larger size, the most zoomed out, and CameraScaleMax the smaller one.
  if (twoTo > configParam.CameraScaleMin())
    twoTo = configParam.CameraScaleMin();
  else if (twoTo < configParam.CameraScaleMax())
    twoTo = configParam.CameraScaleMax();
  basicLayer->CameraMoveToByTouch(twoTo, TouchFingerFrameTime());
  // Keeping the clamped size lets a pinch that turns round at a limit take effect at once.
  two->lastCameraSize = twoTo;
}

void MapTouchFinger::TwoFingerEnd() {
  ClearTouch();
}

// Returns true when a run of wheel steps is over, through a scroll of 0 or at a limit, and false
// otherwise.
bool MapTouchFinger::PcScroll(float scroll) {
  if (scroll == 0) {
    if (!two->clear) two->ClearTwoFinger();
    return true;
  }
  if (two->clear) two->StartTwoFinger(scroll, CameraSize());
  const ::MapBasicData* basic = BasicData();
  // A scroll of 0.1 with a zoom factor of 3 gives -0.3, so a positive scroll zooms in.
  twoMoveDis = (basic != nullptr ? basic->zoomFactor : 1.0f) * -scroll;
  if (twoMoveDis == 0) return false;
  twoTo = two->lastCameraSize + twoMoveDis;
  bool clamped = false;
  if (twoTo < configParam.CameraScaleMax()) {
    twoTo = configParam.CameraScaleMax();
    clamped = true;
  } else if (twoTo > configParam.CameraScaleMin()) {
    twoTo = configParam.CameraScaleMin();
    clamped = true;
  }
  basicLayer->CameraMoveToByTouch(twoTo, TouchFingerFrameTime());
  if (clamped) {
    // Dropping the record at a limit makes the next wheel step start from the camera's own size
    // instead of a stored one.
    two->ClearTwoFinger();
    return true;
  }
  two->lastTwoFingerDis = scroll;
  two->lastCameraSize = twoTo;
  return false;
}
