// TransformHelper: the tweens.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "base/lang/exceptions.h"
#include "game_utils/transform_helper.h"
#include "game_utils/transform_helper_tween_internal.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/tween.h"

namespace {

using GameUtilsTweenInternal::TweenOn;
using GameUtilsTweenInternal::TweenPartOn;
using Platform::Engine::Transform;
using Platform::Engine::TweenHandle;
using Platform::Engine::Vector3;

// Only the target is given; the starting point is read from the transform through the getter.
// Callers that want another start must move the transform first, as TransformDoLocalMove does.
TweenHandle HelperLocalMove(Transform& transform, const Vector3& to, float time) {
  return TweenOn(transform, &Transform::GetLocalPosition, &Transform::SetLocalPosition, to, time);
}

TweenHandle HelperLocalScaleTo(Transform& transform, const Vector3& to, float time) {
  return TweenOn(transform, &Transform::GetLocalScale, &Transform::SetLocalScale, to, time);
}

// The common null check for functions that take a tween. It matters because the Yoyo functions
// below return null for a dead transform, and passing that result on unchecked throws here.
const Platform::Engine::Tween& HelperTween(const TweenHandle& tweener) {
  if (tweener == nullptr) throw CommonLang::ArgumentNullException("tweener");
  return *tweener;
}

}  // namespace

TweenHandle TransformHelper::TransformDoScale(Transform& transform, const Vector3& scale,
                                              float time) {
  return HelperLocalScaleTo(transform, scale, time);
}

// Only z is tweened: each step reads the whole scale again and replaces that one part. Changes
// made to x and y meanwhile, by another tween for instance, are therefore kept.
TweenHandle TransformHelper::TransformDoScaleZ(Transform& transform, float endValue, float time) {
  return TweenPartOn(transform, &Transform::GetLocalScale, &Transform::SetLocalScale, &Vector3::z,
                     endValue, time);
}

TweenHandle TransformHelper::TransformDOLocalMoveZ(Transform& transform, float endValue,
                                                   float time) {
  return TweenPartOn(transform, &Transform::GetLocalPosition, &Transform::SetLocalPosition,
                     &Vector3::z, endValue, time);
}

// Jumps to `fromPos` at once and then tweens to `toPos`. The order matters, because the tween
// takes its start from the transform's own position.
TweenHandle TransformHelper::TransformDoLocalMove(Transform& transform, const Vector3& fromPos,
                                                  const Vector3& toPos, float time) {
  SetLocalPosition(transform, fromPos.x, fromPos.y, fromPos.z);
  return HelperLocalMove(transform, toPos, time);
}

TweenHandle TransformHelper::DoTransformLocalMove(Transform& transform, float tx, float ty,
                                                  float tz, float time) {
  return HelperLocalMove(transform, Vector3{tx, ty, tz}, time);
}

TweenHandle TransformHelper::DoTransformLocalMoveX(Transform& transform, float tx, float time) {
  return TweenPartOn(transform, &Transform::GetLocalPosition, &Transform::SetLocalPosition,
                     &Vector3::x, tx, time);
}

// `tx` is the target for y here, in the parent's space.
TweenHandle TransformHelper::DoTransformLocalMoveY(Transform& transform, float tx, float time) {
  return TweenPartOn(transform, &Transform::GetLocalPosition, &Transform::SetLocalPosition,
                     &Vector3::y, tx, time);
}

TweenHandle TransformHelper::CanvasGroupDoFade(Platform::Engine::CanvasGroup& canvasGroup,
                                               float endValue, float time) {
  return TweenOn(canvasGroup, &Platform::Engine::CanvasGroup::GetAlpha,
                 &Platform::Engine::CanvasGroup::SetAlpha, endValue, time);
}

// `loopCount` is passed on as given, with -1 meaning endless. `loopType` is the number of a
// LoopType value and is cast without a range check.
void TransformHelper::SetTweenerLoop(const TweenHandle& tweener, int32_t loopCount,
                                     int32_t loopType) {
  // Called for the null check only. The change goes through the handle, since the helper returns a
  // const tween.
  HelperTween(tweener);
  tweener->SetLoops(loopCount, static_cast<Platform::Engine::LoopType>(loopType));
}

bool TransformHelper::TweenerIsPlaying(const TweenHandle& tweener) {
  return HelperTween(tweener).IsPlaying();
}

void TransformHelper::KillTweener(const TweenHandle& tweener) {
  HelperTween(tweener);
  // The true asks for completion, so the value goes to its end instead of stopping where it is.
  tweener->Kill(true);
}

// Moves in world space, unlike TransformDoYoyoLocalMove. Two Yoyo loops are one trip there and one
// back, each lasting `time`: with 0.5 the transform is back at its start after one second.
TweenHandle TransformHelper::TransformDoYoyoMove(const TransformHandle& transform, float x, float y,
                                                 float z, float time) {
  Transform* t = transform.Get();
  if (t == nullptr) return nullptr;
  TweenHandle tween =
      TweenOn(*t, &Transform::GetPosition, &Transform::SetPosition, Vector3{x, y, z}, time);
  tween->SetLoops(2, Platform::Engine::LoopType::Yoyo);
  return tween;
}

TweenHandle TransformHelper::TransformDoYoyoLocalMove(const TransformHandle& transform, float x,
                                                      float y, float z, float time, bool isLoop) {
  Transform* t = transform.Get();
  if (t == nullptr) return nullptr;
  TweenHandle tween = HelperLocalMove(*t, Vector3{x, y, z}, time);
  // -1 repeats the trip until the tween is killed or its transform goes; 2 is a single trip there
  // and back.
  tween->SetLoops(isLoop ? -1 : 2, Platform::Engine::LoopType::Yoyo);
  return tween;
}

// `playCount` counts round trips, with 0 treated as 1 and any negative value as endless. So 0
// gives 2 loops, 3 gives 6, and -5 gives -1.
TweenHandle TransformHelper::TransformDoYoyoScale(const TransformHandle& transform, float x,
                                                  float y, float z, float time, int32_t playCount) {
  Transform* t = transform.Get();
  if (t == nullptr) return nullptr;
  // Two passes (there and back) a play; a huge count stays the longest
  // finite loop rather than wrapping into an endless one.
  const int64_t plays = playCount == 0 ? 1 : playCount;
  // The doubling is done in 64 bits: 2000000000 plays would be 4000000000 loops, which is cut to
  // 2147483647.
  const int32_t loops =
      plays < 0
          ? -1
          : static_cast<int32_t>(std::min<int64_t>(plays * 2, std::numeric_limits<int32_t>::max()));
  TweenHandle tween = HelperLocalScaleTo(*t, Vector3{x, y, z}, time);
  tween->SetLoops(loops, Platform::Engine::LoopType::Yoyo).SetEase(Platform::Engine::Ease::OutQuad);
  return tween;
}

// One round trip with a callback at its end, after the way back and not at the turning point. The
// tween is not returned, so the caller gets no handle to stop it with.
void TransformHelper::TransformDoYoyoScale(const TransformHandle& transform, float x, float y,
                                           float z, float time,
                                           std::function<void()> finishCallback) {
  Transform* t = transform.Get();
  // With no transform no tween is made, and `finishCallback` is not run.
  if (t == nullptr) return;
  HelperLocalScaleTo(*t, Vector3{x, y, z}, time)
      ->SetLoops(2, Platform::Engine::LoopType::Yoyo)
      .SetEase(Platform::Engine::Ease::OutQuad)
      .OnComplete(std::move(finishCallback));
}
