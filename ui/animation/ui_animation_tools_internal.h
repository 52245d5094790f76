#pragma once

// What the UIAnimationTools files share: the one way they make a tween of
// a target's value, and the one way they finish one (ease, callback, the
// kill after it).

#include <cstdint>
#include <utility>

#include "game_utils/transform_helper_tween_internal.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/tween.h"
#include "ui/animation/ui_animation_tools.h"

namespace UiAnimationToolsInternal {

// Negative and NaN lengths count as 0, so script numbers never throw.
float TweenLength(float duration) noexcept;

// Sets the ease number `ease` and the completion `callback`; with `kill`,
// the tween is killed after the callback. Returns `tween` (null stays
// null: the target was missing).
Platform::Engine::TweenHandle Finish(Platform::Engine::TweenHandle tween,
                                     UIAnimationTools::Callback callback, int32_t ease, bool kill);

// Tweens the value `get` reads of `target` to `end`, tied to `target`;
// null for a missing target.
template <class V, class T, class Get, class Set>
Platform::Engine::TweenHandle TweenOf(T* target, Get get, Set set, const V& end, float duration) {
  if (!Platform::Engine::IsAlive(target)) return nullptr;
  return GameUtilsTweenInternal::TweenOn(*target, std::move(get), std::move(set), end,
                                         TweenLength(duration));
}

// The same for one component (&Vector3::x ...) of a vector value.
template <class T, class Vec, class Get, class Set>
Platform::Engine::TweenHandle TweenPartOf(T* target, Get get, Set set, float Vec::*part, float end,
                                          float duration) {
  if (!Platform::Engine::IsAlive(target)) return nullptr;
  return GameUtilsTweenInternal::TweenPartOn(*target, std::move(get), std::move(set), part, end,
                                             TweenLength(duration));
}

}  // namespace UiAnimationToolsInternal
