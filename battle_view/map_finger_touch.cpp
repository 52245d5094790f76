/*
 * Turns polled touches into moves and zooms of the battle camera. Update drives the touch core,
 * which calls back the range tests and the begin, moving and end handlers; these keep the last
 * finger data, a drag state and a pinch state between calls. Each step works from the camera
 * position or size stored in that state, not from the live camera, because the tween of the step
 * before may still be running. The state therefore has to be loaded from the camera before the
 * first step, and a finished drag has to start its glide before the state is cleared.
 */
#include "battle_view/map_finger_touch.h"

#include <algorithm>
#include <numbers>
#include <utility>

#include "base/math/c_math.h"
#include "base/math/math_wrapper.h"
#include "game_utils/touch_helper.h"
#include "platform/engine/camera.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"

namespace {

using Platform::Engine::Camera;
using Platform::Engine::Ease;
using Platform::Engine::Tweens;
using Platform::Engine::Vector3;

constexpr float kDragFactor = 0.8f;
constexpr float kCorrectFactor = 0.1f;
constexpr float kGlideSeconds = 0.016f;
constexpr float kPinchPixelsPerSize = 10;
constexpr float kScrollStep = 0.3f;
constexpr float kPi = std::numbers::pi_v<float>;

// Serves as the length of the step tweens; without a runtime it is 0.
float FrameTime() {
  const Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  return runtime != nullptr ? runtime->DeltaTime() : 0.0f;
}

// The casts come before the multiplications, so squares and sum are formed in double and a large
// float offset does not overflow.
float Length(float dx, float dy) {
  return static_cast<float>(
      CommonLang::MathSqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

// The handle is emptied as well, so a second call finds nothing to kill.
void KillTween(Platform::Engine::TweenHandle& tween) {
  if (tween != nullptr) tween->Kill();
  tween = nullptr;
}

}  // namespace

// ---- OneFingerParam ----

bool MapFingerTouch::OneFingerParam::EndTouch(float x, float y) {
  endX = x;
  endY = y;
  // This compares the length of the path, not the distance from the start, so a drag that returns
  // to its begin point can still be no tap. With radiu 0.5, a path of 0.3 is a tap and one of 0.5
  // is not.
  if (startDrag) return radiu > totalDragDis;
  if (radiu != 0) return CommonLang::CMath::includeRoundPoint(beginX, beginY, radiu, endX, endY);
  return endX == beginX && endY == beginY;
}

// ---- MapFingerTouch ----

MapFingerTouch::MapFingerTouch(IUseFingerMap* fingerMap, bool enable, CameraHandle mapCamera,
                               float limitScrollMax, float limitScrollMin, float limitDragMinDis,
                               float limitDragMaxSpeed,
                               std::span<const Platform::Engine::Vector2> vixPos)
    : fingerMap(fingerMap),
      mapCamera(std::move(mapCamera)),
      fingerCore(std::make_unique<FingerCore>(this, this)),
      oneFingerParam(std::make_unique<OneFingerParam>()),
      twoFingerParam(std::make_unique<TwoFingerParam>()),
      limitScrollMax(limitScrollMax),
      limitScrollMin(limitScrollMin),
      limitDragMinDis(limitDragMinDis),
      limitDragMaxSpeed(limitDragMaxSpeed),
      enable(enable) {
  // ClearOneFinger keeps radiu, so the tap radius has to be set just once, here.
  oneFingerParam->radiu = limitDragMinDis;
  // Correct tests against this copy while drag steps and glides ask fingerMap, so both must
  // describe the same outline; corners that change after construction do not reach the copy.
  this->vixPos.reserve(vixPos.size());
  for (const Platform::Engine::Vector2& point : vixPos) this->vixPos.emplace_back(point.x, point.y);
}

MapFingerTouch::~MapFingerTouch() = default;

void MapFingerTouch::Update() {
  fingerCore->PollFrame();
}

void MapFingerTouch::StopDragIntertia() {
  KillTween(dragIntertiaTweener);
}

void MapFingerTouch::StopScrollIntertia() {
  KillTween(scrollIntertiaTweener);
}

Platform::Engine::TweenHandle MapFingerTouch::DoCameraMove(float x, float y, float z, float time,
                                                           Ease ease) {
  Camera* camera = mapCamera.Get();
  if (camera == nullptr || !camera->IsEnabled()) return nullptr;
  if (cameraMoveTweener != nullptr && cameraMoveTweener->IsPlaying()) cameraMoveTweener->Kill();
  Platform::Engine::Transform* trans = &camera->GetTransform();
  // The tween holds a handle, not the raw pointer, so if the camera goes away before the tween
  // ends, the setter writes nothing.
  const Platform::Engine::Handle<Platform::Engine::Transform> target =
      Platform::Engine::HandleOf(trans);
  cameraMoveTweener =
      Tweens::To([target] { return target.Get() != nullptr ? target->GetPosition() : Vector3{}; },
                 [target](Vector3 v) {
                   if (Platform::Engine::Transform* t = target.Get()) t->SetPosition(v);
                 },
                 Vector3{x, y, z}, time);
  cameraMoveTweener->SetEase(ease).SetSnapping(false).SetTarget(target);
  return cameraMoveTweener;
}

Vector3 MapFingerTouch::WorldPoint(Vector2 screen) const {
  const Camera* camera = mapCamera.Get();
  return camera != nullptr ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}) : Vector3{};
}

void MapFingerTouch::TweenCameraSize(float size) {
  Camera* camera = mapCamera.Get();
  if (camera == nullptr) return;
  const CameraHandle target = mapCamera;
  Tweens::To([target] { return target.Get() != nullptr ? target->GetOrthographicSize() : 0.0f; },
             [target](float v) {
               if (Camera* c = target.Get()) c->SetOrthographicSize(v);
             },
             size, FrameTime())
      ->SetEase(Ease::Linear)
      .SetTarget(target);
}

bool MapFingerTouch::InRange() const {
  return enable && !TouchHelper::IsTouchOnUI(nullptr, false);
}

// The step starts from the last camera, not from the live position that was tested. A drag moves
// the camera against dragDirection, so a step along it leads back: after a drag to the right
// (direction 0) the camera went left, and with limitDragMaxSpeed 5 each correction moves it 0.5 to
// the right.
bool MapFingerTouch::Correct() {
  Camera* camera = mapCamera.Get();
  if (camera == nullptr) return false;
  const Vector3 at = camera->GetTransform().GetPosition();
  if (CommonLang::CMath::includePolygonPoint(vixPos, at.x, at.y)) return false;
  OneFingerParam& one = *oneFingerParam;
  const float step = limitDragMaxSpeed * kCorrectFactor;
  one.lastCameraX += step * CommonLang::MathCosF(one.dragDirection);
  one.lastCameraY += step * CommonLang::MathSinF(one.dragDirection);
  camera->GetTransform().SetPosition({one.lastCameraX, one.lastCameraY, 0});
  return true;
}

void MapFingerTouch::FinishTouch() {
  oneFingerParam->ClearOneFinger();
  twoFingerParam->ClearTwoFinger();
}

void MapFingerTouch::FinishDrag() {
  if (oneFingerParam->dragSpeed > 0) DragIntertia();
}

void MapFingerTouch::DragIntertia() {
  OneFingerParam& one = *oneFingerParam;
  if (!(one.dragSpeed > 0)) return;
  // A dragSpeed of 3 gives a reach of 3 × 5 / 3 = 5 world units, covered in 5 × 0.016 = 0.08
  // seconds.
  const float reach = one.dragSpeed * TimeIntertia / 3;
  const float tx = one.lastCameraX + reach * CommonLang::MathCosF(one.dragDirection + kPi);
  const float ty = one.lastCameraY + reach * CommonLang::MathSinF(one.dragDirection + kPi);
  float ox = 0, oy = 0;
  // A glide that would cross the outline is dropped whole, not shortened to the crossing point.
  if (fingerMap != nullptr &&
      fingerMap->LineMapGridIntersect(one.lastCameraX, one.lastCameraY, tx, ty, ox, oy))
    return;
  one.totalDragDis += Length(tx - one.lastCameraX, ty - one.lastCameraY);
  DoCameraMove(tx, ty, 0, TimeIntertia * kGlideSeconds, Ease::OutQuad);
}

bool MapFingerTouch::OneFingerTouchRange(Vector2 /*point*/) {
  return InRange();
}

void MapFingerTouch::OneFingerBegin(FingerCore::FingerData data) {
  if (!enable) return;
  StopDragIntertia();
  FinishTouch();
  m_fingerData = data;
  const Camera* camera = mapCamera.Get();
  if (camera == nullptr) return;
  const Vector3 begin = WorldPoint(data.Point);
  // The drag restarts from where the camera really is, which takes in a glide or other move since
  // the last touch.
  const Vector3 at = camera->GetTransform().GetPosition();
  oneFingerParam->BeginTouch(begin.x, begin.y, at.x, at.y);
}

void MapFingerTouch::OneFingerMoving(FingerCore::FingerData data) {
  if (!enable || data.FingerID != m_fingerData.FingerID) return;
  // Runs before the finger data is compared, so a camera outside is brought back even under a
  // resting finger. m_fingerData stays as it was meanwhile, so the first step after the correction
  // covers the finger's motion since then.
  if (Correct()) return;
  if (!data.IsDiff(m_fingerData)) return;
  const Vector3 from = WorldPoint(m_fingerData.Point);
  const Vector3 to = WorldPoint(data.Point);
  // Stored before the outline test, so the motion of a refused step is not added to the next one.
  m_fingerData = data;
  OneFingerParam& one = *oneFingerParam;
  // For a finger moving 5 units to the right, d is 4 and angle is 0; the added pi puts the target
  // 4 units to the left of the last camera.
  const float d = Length(to.x - from.x, to.y - from.y) * kDragFactor;
  one.totalDragDis += d;  // a refused step still counts: a long blocked drag is no tap
  const float angle = CommonLang::MathAtan2F(to.y - from.y, to.x - from.x);
  const float tx = one.lastCameraX + d * CommonLang::MathCosF(angle + kPi);
  const float ty = one.lastCameraY + d * CommonLang::MathSinF(angle + kPi);
  if (fingerMap != nullptr && fingerMap->LineMapGridIntersect(one.lastCameraX, one.lastCameraY, tx,
                                                              ty, one.outBlockX, one.outBlockY))
    return;
  // Reached just by accepted steps, so after a refusal the last camera is still the last accepted
  // point.
  one.BeginDrag(d, angle);
  one.lastCameraX = tx;
  one.lastCameraY = ty;
  Camera* camera = mapCamera.Get();
  if (camera == nullptr) return;
  const Platform::Engine::Handle<Platform::Engine::Transform> target =
      Platform::Engine::HandleOf(&camera->GetTransform());
  Tweens::To([target] { return target.Get() != nullptr ? target->GetPosition() : Vector3{}; },
             [target](Vector3 v) {
               if (Platform::Engine::Transform* t = target.Get()) t->SetPosition(v);
             },
             Vector3{tx, ty, to.z}, FrameTime())
      ->SetEase(Ease::Linear)
      .SetTarget(target);
}

void MapFingerTouch::OneFingerEnd(FingerCore::FingerData data) {
  if (!enable) return;
  const Vector3 end = WorldPoint(data.Point);
  const bool tap = oneFingerParam->EndTouch(end.x, end.y);
  // The glide reads the speed, direction and last camera of the drag, so it must start before
  // FinishTouch clears the drag state.
  if (!tap && oneFingerParam->startDrag) FinishDrag();
  FinishTouch();
}

bool MapFingerTouch::TwoFingerTouchRange(FingerCore::TwoFingerData /*data*/) {
  return InRange();
}

void MapFingerTouch::TwoFingerBegin(FingerCore::TwoFingerData data) {
  m_twoFingerData = data;
  const Camera* camera = mapCamera.Get();
  twoFingerParam->StartTwoFinger(data.Magnitude(),
                                 camera != nullptr ? camera->GetOrthographicSize() : 0.0f);
}

void MapFingerTouch::TwoFingerMoving(FingerCore::TwoFingerData data) {
  if (!data.IsDiff(m_twoFingerData)) return;
  TwoFingerParam& two = *twoFingerParam;
  const float dist = data.Magnitude();
  // With size 5, fingers going from 200 to 220 apart give 5 + 20 / 10 = 7 before the clamp.
  // std::clamp needs limitScrollMin to be no greater than limitScrollMax; mind that the
  // constructor takes the maximum first.
  const float size =
      std::clamp(two.lastCameraSize + (dist - two.lastTwoFingerDis) / kPinchPixelsPerSize,
                 limitScrollMin, limitScrollMax);
  TweenCameraSize(size);
  two.speed = size - two.lastCameraSize;
  // The distance is stored even when the size was clamped, so reversing the pinch at a limit acts
  // at once.
  two.lastTwoFingerDis = dist;
  two.lastCameraSize = size;
}

void MapFingerTouch::TwoFingerEnd(FingerCore::TwoFingerData /*data*/) {
  twoFingerParam->ClearTwoFinger();
}

bool MapFingerTouch::PcScrollRange(Vector2 /*point*/) {
  return InRange();
}

void MapFingerTouch::PcScroll(float scroll) {
  TwoFingerParam& two = *twoFingerParam;
  // A zero scroll ends the run, so the next one reads the camera's size afresh.
  if (scroll == 0) {
    if (!two.clear) two.ClearTwoFinger();
    return;
  }
  if (two.clear) {
    const Camera* camera = mapCamera.Get();
    two.lastCameraSize = camera != nullptr ? camera->GetOrthographicSize() : 0.0f;
    two.clear = false;
    two.speed = 0;
  }
  // Size 5 and scroll 2 give 5 - 0.3 × 2 = 4.4.
  float size = two.lastCameraSize - kScrollStep * scroll;
  // Noted before the size is cut to the limits, since the overrun can't be seen afterwards.
  const bool held = size < limitScrollMin || size > limitScrollMax;
  if (size < limitScrollMin) size = limitScrollMin;
  if (size > limitScrollMax) size = limitScrollMax;
  TweenCameraSize(size);
  // At a limit the run ends once the tween to that limit has started; the next scroll begins again
  // from the camera's actual size.
  if (held) {
    two.ClearTwoFinger();
    return;
  }
  two.speed = size - two.lastCameraSize;
  two.lastTwoFingerDis = scroll;
  two.lastCameraSize = size;
}
