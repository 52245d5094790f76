// Externs: the tween shortcuts.

#include <utility>

#include "game_utils/externs.h"
#include "game_utils/transform_helper.h"
#include "game_utils/transform_helper_tween_internal.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scroll_rect.h"
#include "platform/engine/transform.h"
#include "platform/engine/tween.h"

namespace {

using GameUtilsTweenInternal::TweenOn;
using GameUtilsTweenInternal::TweenPartOn;
using Platform::Engine::LoopType;
using Platform::Engine::RectTransform;
using Platform::Engine::Transform;
using Platform::Engine::TweenHandle;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

// The getter and setter work on the whole position, and the member pointer says which component is
// tweened. That lets one function serve x and y.
TweenHandle ExternsAnchoredPart(RectTransform& target, float Vector2::*part, float endValue,
                                float duration) {
  return TweenPartOn(target, &RectTransform::GetAnchoredPosition,
                     &RectTransform::SetAnchoredPosition, part, endValue, duration);
}

// Snapping and the completion callback, the set-up most shortcuts share.
TweenHandle ExternsFinish(TweenHandle tween, bool snapping, Externs::TweenCallback callback) {
  // The handle is dereferenced at once, so it must not be null. The same tween is returned, which
  // lets a caller go on configuring it, as DOScaleLoops does. Shortcuts without a callback pass
  // nullptr.
  tween->SetSnapping(snapping).OnComplete(std::move(callback));
  return tween;
}

}  // namespace

// Kind selects the movement: 0 tweens x, 1 tweens y, and 2 tweens y with Yoyo looping. The result
// can be null, so C++ callers must test it before chaining further settings.
TweenHandle Externs::DOAnchorPos_M(RectTransform* target, float endValue, int32_t kind,
                                   float duration, bool snapping, TweenCallback callback) {
  // This must come before the switch, which dereferences the target. The other shortcuts in this
  // group take a reference and have no such case.
  if (target == nullptr) return nullptr;
  TweenHandle tween;
  switch (kind) {
    case 0:
      tween = ExternsAnchoredPart(*target, &Vector2::x, endValue, duration);
      break;
    case 1:
      tween = ExternsAnchoredPart(*target, &Vector2::y, endValue, duration);
      break;
    case 2:
      tween = ExternsAnchoredPart(*target, &Vector2::y, endValue, duration);
      // Apart from this loop setting, kind 2 equals kind 1. The callback is still attached below.
      tween->SetLoops(-1, LoopType::Yoyo);
      break;
    default:
      // An unknown kind such as 3 leaves before a tween exists. Falling through instead would hand
      // ExternsFinish a null handle. The callback is dropped without being called.
      return nullptr;
  }
  return ExternsFinish(std::move(tween), snapping, std::move(callback));
}

// Both coordinates travel in one Vector2 tween, so there is one handle and one completion callback
// for the pair.
TweenHandle Externs::DOAnchorPos(RectTransform& target, float x, float y, float duration,
                                 bool snapping, TweenCallback callback) {
  TweenHandle tween = TweenOn(target, &RectTransform::GetAnchoredPosition,
                              &RectTransform::SetAnchoredPosition, Vector2{x, y}, duration);
  return ExternsFinish(std::move(tween), snapping, std::move(callback));
}

TweenHandle Externs::DOSizeDelta(RectTransform& target, float x, float y, float duration,
                                 bool snapping, TweenCallback callback) {
  // The end value is the size delta itself, not an amount added to the present one.
  TweenHandle tween = TweenOn(target, &RectTransform::GetSizeDelta, &RectTransform::SetSizeDelta,
                              Vector2{x, y}, duration);
  return ExternsFinish(std::move(tween), snapping, std::move(callback));
}

TweenHandle Externs::DOAnchorOffsetMin(RectTransform& target, float x, float y, float duration,
                                       bool snapping) {
  TweenHandle tween = TweenOn(target, &RectTransform::GetOffsetMin, &RectTransform::SetOffsetMin,
                              Vector2{x, y}, duration);
  // The signature has no callback, so an empty one is set.
  return ExternsFinish(std::move(tween), snapping, nullptr);
}

TweenHandle Externs::DOAnchorOffsetMax(RectTransform& target, float x, float y, float duration,
                                       bool snapping) {
  TweenHandle tween = TweenOn(target, &RectTransform::GetOffsetMax, &RectTransform::SetOffsetMax,
                              Vector2{x, y}, duration);
  return ExternsFinish(std::move(tween), snapping, nullptr);
}

TweenHandle Externs::DOFade(Platform::Engine::CanvasGroup& target, float alpha, float duration,
                            TweenCallback callback) {
  // The helper creates the tween and only the shared set-up is added here. Snapping is fixed at
  // false because the signature offers no choice.
  return ExternsFinish(TransformHelper::CanvasGroupDoFade(target, alpha, duration), false,
                       std::move(callback));
}

TweenHandle Externs::DOColor(Platform::Engine::Image& target, float r, float g, float b, float a,
                             float duration, TweenCallback callback) {
  // All four channels are one tweened value, alpha included. A caller who wants to change only the
  // hue has to pass the present alpha as well.
  TweenHandle tween =
      TweenOn(target, &Platform::Engine::Image::GetColor, &Platform::Engine::Image::SetColor,
              Platform::Engine::Color{r, g, b, a}, duration);
  return ExternsFinish(std::move(tween), false, std::move(callback));
}

TweenHandle Externs::DOVerticalNormalizedPos(Platform::Engine::ScrollRect& target, float endValue,
                                             float duration, bool snapping) {
  // The scroll position is a single float, so it is tweened whole and needs no member pointer.
  TweenHandle tween =
      TweenOn(target, &Platform::Engine::ScrollRect::GetVerticalNormalizedPosition,
              &Platform::Engine::ScrollRect::SetVerticalNormalizedPosition, endValue, duration);
  return ExternsFinish(std::move(tween), snapping, nullptr);
}

TweenHandle Externs::DOScale(Transform& target, float x, float y, float z, float duration,
                             TweenCallback callback) {
  return ExternsFinish(TransformHelper::TransformDoScale(target, Vector3{x, y, z}, duration), false,
                       std::move(callback));
}

TweenHandle Externs::DOScaleLoops(Transform& target, float x, float y, float z, float duration) {
  // DOScale has already applied the shared set-up with no callback. The handle refers to that same
  // tween, so the loop setting below completes it.
  TweenHandle tween = DOScale(target, x, y, z, duration, nullptr);
  tween->SetLoops(-1, LoopType::Yoyo);
  return tween;
}

TweenHandle Externs::DOMoveY(Transform& target, float endValue, float duration, bool snapping) {
  // Works on GetPosition and SetPosition, whereas the two local moves below go through
  // TransformHelper. Only y is given an end value.
  return ExternsFinish(TweenPartOn(target, &Transform::GetPosition, &Transform::SetPosition,
                                   &Vector3::y, endValue, duration),
                       snapping, nullptr);
}

TweenHandle Externs::DOLocalMoveX(Transform& target, float endValue, float duration,
                                  bool snapping) {
  return ExternsFinish(TransformHelper::DoTransformLocalMoveX(target, endValue, duration), snapping,
                       nullptr);
}

TweenHandle Externs::DOLocalMove(Transform& target, float x, float y, float z, float duration,
                                 bool snapping, TweenCallback callback) {
  // Takes all three coordinates at once, so the callback belongs to the whole move and not to one
  // axis.
  return ExternsFinish(TransformHelper::DoTransformLocalMove(target, x, y, z, duration), snapping,
                       std::move(callback));
}
