// UIAnimationTools on transforms and UI rectangles: moves, scales,
// rotations, shakes, anchored positions, sizes and corner offsets.

#include <functional>
#include <memory>
#include <utility>

#include "game_utils/c_vector.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/transform.h"
#include "ui/animation/ui_animation_tools.h"
#include "ui/animation/ui_animation_tools_internal.h"

using Platform::Engine::RectTransform;
using Platform::Engine::Transform;
using Platform::Engine::TweenHandle;
using Platform::Engine::Tweens;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using UiAnimationToolsInternal::Finish;
using UiAnimationToolsInternal::TweenOf;
using UiAnimationToolsInternal::TweenPartOf;

namespace {

// Shared by the three OnDOScale overloads, which differ in the `kill` flag as well as in their
// arguments: the two that take the callback before the ease pass true, the one that takes the ease
// first passes false.
TweenHandle UiAnimToolsScale(Transform* target, const Vector3& endValue, float duration,
                             UIAnimationTools::Callback callback, int32_t ease, bool kill) {
  // The result of TweenOf goes into Finish without a null test, unlike in UiAnimToolsOffsets,
  // which uses the tween itself and so has to test it.
  return Finish(
      TweenOf(target, &Transform::GetLocalScale, &Transform::SetLocalScale, endValue, duration),
      std::move(callback), ease, kill);
}

// A shake of the Euler angles or the position of `target`.
template <class Get, class Set>
TweenHandle UiAnimToolsShake(Transform* target, Get get, Set set, float duration, float strength,
                             UIAnimationTools::Callback callback, int32_t ease) {
  // A null or destroyed target ends the call before a handle is taken; no tween is made and the
  // callback is dropped without being run.
  if (!Platform::Engine::IsAlive(target)) return nullptr;
  // The closures below outlive this call, so they hold a handle instead of the raw pointer, which
  // could dangle once the object is destroyed.
  const Platform::Engine::Handle<Transform> handle = Platform::Engine::HandleOf(target);
  Platform::Engine::ShakeSettings settings;
  // The same strength goes to all three axes: 5 gives {5, 5, 5}, so a UI element is shaken in z as
  // well as in x and y.
  settings.strength = {strength, strength, strength};
  // `get` and `set` are member function pointers, and std::invoke applies them to the live object;
  // that lets one body serve both positions and Euler angles.
  TweenHandle tween = Tweens::Shake([handle, get] { return std::invoke(get, *handle); },
                                    [handle, set](Vector3 value) {
                                      // Runs on later frames, so the target is looked up again for
                                      // each value and the value is dropped once the target is
                                      // gone.
                                      if (Transform* live = handle.Get())
                                        std::invoke(set, *live, value);
                                    },
                                    UiAnimationToolsInternal::TweenLength(duration), settings);
  // The tween is built directly from Tweens::Shake, so its target is set by hand, before Finish
  // receives it; OnDORotation keeps the same order.
  tween->SetTarget(handle);
  // Shakes pass a fixed false for the last flag, so callers have no way to ask for the other
  // behaviour.
  return Finish(std::move(tween), std::move(callback), ease, false);
}

// Moves both corners of a rectangle with two tweens. The lower corner's tween is the one returned,
// and it also carries the callback; the upper corner's tween is made when the lower one starts,
// and its handle is never given to the caller. Anything done to the returned handle is therefore
// done to the lower corner's tween only.
TweenHandle UiAnimToolsOffsets(RectTransform* target, const Vector2& minValue,
                               const Vector2& maxValue, float duration, bool snapping,
                               UIAnimationTools::Callback callBack) {
  // This path does not go through Finish, and the OnDOOffset overloads accordingly have no ease
  // parameter.
  TweenHandle lower = TweenOf(target, &RectTransform::GetOffsetMin, &RectTransform::SetOffsetMin,
                              minValue, duration);
  // TweenOf gives null for a missing target, and the calls below would dereference it.
  if (lower == nullptr) return nullptr;
  // The start hook runs after this function may have returned, so it needs a handle to find the
  // rectangle again.
  const Platform::Engine::Handle<RectTransform> handle = Platform::Engine::HandleOf(target);
  // Snapping has to be set on each of the two tweens; setting it on this one does nothing for the
  // upper corner.
  lower->SetSnapping(snapping)
      .OnStart([handle, maxValue, duration, snapping] {
        // If the rectangle was destroyed before the start, TweenOf gives null and no upper tween
        // is made. Otherwise it gets the same duration as the lower one and starts with it, so the
        // two corners travel side by side.
        if (TweenHandle upper = TweenOf(handle.Get(), &RectTransform::GetOffsetMax,
                                        &RectTransform::SetOffsetMax, maxValue, duration))
          upper->SetSnapping(snapping);
      })
      .OnComplete(std::move(callBack));
  return lower;
}

}  // namespace

// Only converts the vector type and forwards, so both OnDOMove overloads behave alike.
TweenHandle UIAnimationTools::OnDOMove(Transform* target, const CVector3& endValue, float duration,
                                       Callback callback, int32_t ease) {
  return OnDOMove(target, endValue.ToVector3(), duration, std::move(callback), ease);
}

// Moves in world space; use OnDOLocalMove for a position relative to the parent.
TweenHandle UIAnimationTools::OnDOMove(Transform* target, const Vector3& endValue, float duration,
                                       Callback callback, int32_t ease) {
  return Finish(
      TweenOf(target, &Transform::GetPosition, &Transform::SetPosition, endValue, duration),
      std::move(callback), ease, false);
}

// The member pointer &Vector3::x selects the component to animate, and `endValue` is a world x,
// not a distance to travel.
TweenHandle UIAnimationTools::OnDOMoveX(Transform* target, float endValue, float duration,
                                        Callback callback, int32_t ease) {
  return Finish(TweenPartOf(target, &Transform::GetPosition, &Transform::SetPosition, &Vector3::x,
                            endValue, duration),
                std::move(callback), ease, false);
}

// Passes true as the last flag to Finish, while OnDOMove, OnDOMoveX and the local moves pass
// false. Keep that difference in mind when copying or merging the axis functions.
TweenHandle UIAnimationTools::OnDOMoveY(Transform* target, float endValue, float duration,
                                        Callback callback, int32_t ease) {
  return Finish(TweenPartOf(target, &Transform::GetPosition, &Transform::SetPosition, &Vector3::y,
                            endValue, duration),
                std::move(callback), ease, true);
}

// The end value is relative to the parent, so the same numbers lead elsewhere on screen when the
// parent has moved or is scaled.
TweenHandle UIAnimationTools::OnDOLocalMove(Transform* target, const Vector3& endValue,
                                            float duration, Callback callback, int32_t ease) {
  return Finish(TweenOf(target, &Transform::GetLocalPosition, &Transform::SetLocalPosition,
                        endValue, duration),
                std::move(callback), ease, false);
}

// Parent-space counterpart of OnDOMoveX, with the same flag for Finish.
TweenHandle UIAnimationTools::OnDOLocalMoveX(Transform* target, float endValue, float duration,
                                             Callback callback, int32_t ease) {
  return Finish(TweenPartOf(target, &Transform::GetLocalPosition, &Transform::SetLocalPosition,
                            &Vector3::x, endValue, duration),
                std::move(callback), ease, false);
}

// Parent-space counterpart of OnDOMoveY, but with false as the last flag where that one passes
// true.
TweenHandle UIAnimationTools::OnDOLocalMoveY(Transform* target, float endValue, float duration,
                                             Callback callback, int32_t ease) {
  return Finish(TweenPartOf(target, &Transform::GetLocalPosition, &Transform::SetLocalPosition,
                            &Vector3::y, endValue, duration),
                std::move(callback), ease, false);
}

// Uniform scale: an end value of 1.2 becomes {1.2, 1.2, 1.2}, whatever proportions the target had
// before.
TweenHandle UIAnimationTools::OnDOScale(Transform* target, float endValue, float duration,
                                        Callback callback, int32_t ease) {
  return UiAnimToolsScale(target, {endValue, endValue, endValue}, duration, std::move(callback),
                          ease, true);
}

// Takes a scale for each axis, with the same flag as the uniform overload above.
TweenHandle UIAnimationTools::OnDOScale(Transform* target, const Vector3& endValue, float duration,
                                        Callback callback, int32_t ease) {
  return UiAnimToolsScale(target, endValue, duration, std::move(callback), ease, true);
}

// More than a reordering of arguments: with the ease ahead of the callback, Finish gets false
// instead of true. Swapping the two arguments at a call site therefore selects different
// behaviour.
TweenHandle UIAnimationTools::OnDOScale(Transform* target, float endValue, float duration,
                                        int32_t ease, Callback callback) {
  return UiAnimToolsScale(target, {endValue, endValue, endValue}, duration, std::move(callback),
                          ease, false);
}

// A turn about the z axis, the one that spins flat UI: 90 becomes the end angles {0, 0, 90}. The
// name differs from OnDORotation only in the case of one letter.
TweenHandle UIAnimationTools::OnDoRotation(Transform* target, float totalDegree, float duration,
                                           Callback callback, int32_t ease) {
  return OnDORotation(target, {0, 0, totalDegree}, duration, std::move(callback), ease);
}

// Animates the local Euler angles, so the end value is relative to the parent. It is built on
// Tweens::RotateTo, which is why the target test, the handle and the target tag are written out
// here.
TweenHandle UIAnimationTools::OnDORotation(Transform* target, const Vector3& endValue,
                                           float duration, Callback callback, int32_t ease) {
  if (!Platform::Engine::IsAlive(target)) return nullptr;
  const Platform::Engine::Handle<Transform> handle = Platform::Engine::HandleOf(target);
  TweenHandle tween = Tweens::RotateTo([handle] { return handle->GetLocalEulerAngles(); },
                                       [handle](Vector3 angles) {
                                         // A target destroyed in mid-turn turns the remaining
                                         // updates into no-ops.
                                         if (Transform* live = handle.Get())
                                           live->SetLocalEulerAngles(angles);
                                       },
                                       endValue, UiAnimationToolsInternal::TweenLength(duration));
  tween->SetTarget(handle);
  // OnDoRotation forwards here, so both rotation functions pass true to Finish.
  return Finish(std::move(tween), std::move(callback), ease, true);
}

// The shake works on the local position, so a parent that moves meanwhile still carries the target
// along.
TweenHandle UIAnimationTools::OnDOShakePosition(Transform* target, float duration, float strength,
                                                Callback callback, int32_t ease) {
  return UiAnimToolsShake(target, &Transform::GetLocalPosition, &Transform::SetLocalPosition,
                          duration, strength, std::move(callback), ease);
}

// Unlike the OnDOScale pair, the two argument orders behave the same, because this one simply
// forwards.
TweenHandle UIAnimationTools::OnDOShakePosition(Transform* target, float duration, float strength,
                                                int32_t ease, Callback callback) {
  return OnDOShakePosition(target, duration, strength, std::move(callback), ease);
}

// Shakes the local Euler angles, with `strength` applied to x, y and z alike; the target therefore
// tilts out of the screen plane too.
TweenHandle UIAnimationTools::OnDOShakeRotation(Transform* target, float duration, float strength,
                                                Callback callback, int32_t ease) {
  return UiAnimToolsShake(target, &Transform::GetLocalEulerAngles, &Transform::SetLocalEulerAngles,
                          duration, strength, std::move(callback), ease);
}

// Animates the anchored position, so the end value is measured from the rectangle's anchors and
// not from the parent's origin.
TweenHandle UIAnimationTools::OnDOAnchorPos(RectTransform* target, const Vector2& endValue,
                                            float duration, Callback callback, int32_t ease) {
  return Finish(TweenOf(target, &RectTransform::GetAnchoredPosition,
                        &RectTransform::SetAnchoredPosition, endValue, duration),
                std::move(callback), ease, false);
}

// Forwards, so the order of ease and callback makes no difference here.
TweenHandle UIAnimationTools::OnDOAnchorPos(RectTransform* target, const Vector2& endValue,
                                            float duration, int32_t ease, Callback callback) {
  return OnDOAnchorPos(target, endValue, duration, std::move(callback), ease);
}

// Only the x component is given an end value; OnDOAnchorPosY is the twin for y, and both pass
// false to Finish.
TweenHandle UIAnimationTools::OnDOAnchorPosX(RectTransform* target, float endValue, float duration,
                                             Callback callback, int32_t ease) {
  return Finish(TweenPartOf(target, &RectTransform::GetAnchoredPosition,
                            &RectTransform::SetAnchoredPosition, &Vector2::x, endValue, duration),
                std::move(callback), ease, false);
}

TweenHandle UIAnimationTools::OnDOAnchorPosX(RectTransform* target, float endValue, float duration,
                                             int32_t ease, Callback callback) {
  return OnDOAnchorPosX(target, endValue, duration, std::move(callback), ease);
}

TweenHandle UIAnimationTools::OnDOAnchorPosY(RectTransform* target, float endValue, float duration,
                                             Callback callback, int32_t ease) {
  return Finish(TweenPartOf(target, &RectTransform::GetAnchoredPosition,
                            &RectTransform::SetAnchoredPosition, &Vector2::y, endValue, duration),
                std::move(callback), ease, false);
}

TweenHandle UIAnimationTools::OnDOAnchorPosY(RectTransform* target, float endValue, float duration,
                                             int32_t ease, Callback callback) {
  return OnDOAnchorPosY(target, endValue, duration, std::move(callback), ease);
}

// Moves one corner only, which resizes the rectangle unless OnDOOffsetMax is run to match;
// OnDOOffset drives both corners from one call.
TweenHandle UIAnimationTools::OnDOOffsetMin(RectTransform* target, const Vector2& endValue,
                                            float duration, Callback callback, int32_t ease) {
  return Finish(TweenOf(target, &RectTransform::GetOffsetMin, &RectTransform::SetOffsetMin,
                        endValue, duration),
                std::move(callback), ease, false);
}

TweenHandle UIAnimationTools::OnDOOffsetMax(RectTransform* target, const Vector2& endValue,
                                            float duration, Callback callback, int32_t ease) {
  return Finish(TweenOf(target, &RectTransform::GetOffsetMax, &RectTransform::SetOffsetMax,
                        endValue, duration),
                std::move(callback), ease, false);
}

// The only rectangle function here that passes true to Finish; the anchored positions and the
// single corner offsets pass false.
TweenHandle UIAnimationTools::OnDOSizeDelta(RectTransform* target, const Vector2& endValue,
                                            float duration, Callback callback, int32_t ease) {
  return Finish(TweenOf(target, &RectTransform::GetSizeDelta, &RectTransform::SetSizeDelta,
                        endValue, duration),
                std::move(callback), ease, true);
}

// One value serves both corners: {10, 20} becomes the end value of the lower and of the upper
// offset.
TweenHandle UIAnimationTools::OnDOOffset(RectTransform* target, const Vector2& value,
                                         float duration, Callback callBack) {
  return UiAnimToolsOffsets(target, value, value, duration, false, std::move(callBack));
}

TweenHandle UIAnimationTools::OnDOOffset(RectTransform* target, const Vector2& value,
                                         float duration, bool snapping, Callback callBack) {
  return UiAnimToolsOffsets(target, value, value, duration, snapping, std::move(callBack));
}

// Separate end values for the corners, without snapping; the callback follows the lower corner's
// tween.
TweenHandle UIAnimationTools::OnDOOffset(RectTransform* target, const Vector2& minValue,
                                         const Vector2& maxValue, float duration,
                                         Callback callBack) {
  return UiAnimToolsOffsets(target, minValue, maxValue, duration, false, std::move(callBack));
}

TweenHandle UIAnimationTools::OnDOOffset(RectTransform* target, const Vector2& minValue,
                                         const Vector2& maxValue, float duration, bool snapping,
                                         Callback callBack) {
  return UiAnimToolsOffsets(target, minValue, maxValue, duration, snapping, std::move(callBack));
}
