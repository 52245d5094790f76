#pragma once

// The tweens the animation components chain: moves, scales, rotations and
// fades of one engine object, each tied to that object (a destroyed object
// ends its tweens silently) and eased by the library's default unless the
// caller sets another. Also the small lookups the components share.
//
// Threading: main thread only.

#include <functional>
#include <string_view>

#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

namespace CommonLang {
class Random;
}
namespace Platform::Engine {
class CanvasGroup;
class EngineObject;
class RectTransform;
class SceneObject;
class Transform;
}  // namespace Platform::Engine

namespace UiAnimTweens {

using Platform::Engine::TweenHandle;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

// Kills `tween` without completing it while it is active; nothing for a
// null or ended one.
void Stop(const TweenHandle& tween);
// True iff `tween` is set and playing.
bool IsPlaying(const TweenHandle& tween) noexcept;

TweenHandle MoveLocalY(Platform::Engine::Transform& transform, float y, float duration);
TweenHandle MoveLocal(Platform::Engine::Transform& transform, const Vector3& to, float duration);
TweenHandle MoveAnchored(Platform::Engine::RectTransform& rect, const Vector2& to, float duration);
TweenHandle MoveAnchored3D(Platform::Engine::RectTransform& rect, const Vector3& to, float duration);
TweenHandle ScaleTo(Platform::Engine::Transform& transform, const Vector3& to, float duration);
// Local Euler angles to `euler`, each axis the short way round (at most
// 180 degrees).
TweenHandle RotateLocal(Platform::Engine::Transform& transform, const Vector3& euler, float duration);
TweenHandle FadeTo(Platform::Engine::CanvasGroup& group, float alpha, float duration);

// Runs `call` once `seconds` have passed: a tween of nothing tied to
// `owner`, so an owner destroyed first cancels it. No time (or less than
// none) runs it in the next frame, never inside this call.
TweenHandle After(Platform::Engine::EngineObject& owner, float seconds, std::function<void()> call);

// The random source of components that are given none (seed 0 at start).
CommonLang::Random& SharedRandom();

// The object's canvas group, added when it has none.
Platform::Engine::CanvasGroup& CanvasGroupOf(Platform::Engine::SceneObject& object);
// The transform at `path` ("Panel/Icon": names of children, one level per
// part) below `from`; `from` itself for an empty path; null when a part
// is missing.
Platform::Engine::Transform* FindByPath(Platform::Engine::Transform& from, std::string_view path);

}  // namespace UiAnimTweens
