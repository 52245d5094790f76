#pragma once

// The one way the helpers make a tween of a component's value: the tween
// is tied to the component (so it dies with its object) and reads and
// writes through a weak handle, never through a reference it could
// outlive.

#include <functional>
#include <type_traits>
#include <utility>

#include "platform/engine/engine_object.h"
#include "platform/engine/tween.h"

namespace GameUtilsTweenInternal {

// Tweens the value `get` reads of `target` to `end` over `duration`
// seconds, writing it with `set`. Throws as Platform::Engine::Tweens::To,
// and for a destroyed `target`.
template <class V, class T, class Get, class Set>
Platform::Engine::TweenHandle TweenOn(T& target, Get get, Set set, const V& end, float duration) {
  if (target.IsDestroyed()) Platform::Engine::ThrowAbsentObject(target.GetInstanceID());
  const Platform::Engine::Handle<T> handle = Platform::Engine::HandleOf(&target);
  Platform::Engine::TweenHandle tween = Platform::Engine::Tweens::To(
      std::function<V()>([handle, get]() -> V { return std::invoke(get, *handle); }),
      std::function<void(V)>([handle, set](V value) {
        if (T* live = handle.Get()) std::invoke(set, *live, value);
      }),
      end, duration);
  tween->SetTarget(handle);
  return tween;
}

// Tweens one component `part` (&Vector3::x ...) of the vector value that
// the member functions `get` and `set` of `target` read and write.
template <class T, class Vec, class Get, class Set>
Platform::Engine::TweenHandle TweenPartOn(T& target, Get get, Set set, float Vec::*part, float end,
                                          float duration) {
  return TweenOn(
      target, [get, part](T& t) { return std::invoke(get, t).*part; },
      [get, set, part](T& t, float value) {
        Vec whole = std::invoke(get, t);
        whole.*part = value;
        std::invoke(set, t, whole);
      },
      end, duration);
}

}  // namespace GameUtilsTweenInternal
