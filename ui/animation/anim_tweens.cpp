/*
 * Builds the tweens that UI animation code runs on engine objects, plus a few shared lookups. Each
 * move, scale, rotation or fade hands the tween library a getter and a setter that hold a raw
 * pointer to the object, then passes the result through one helper that sets the object as the
 * tween's target. The returned handle can be queried or stopped with the functions here. The
 * delayed call uses the same machinery with a tween that changes nothing.
 */
#include "ui/animation/anim_tweens_internal.h"

#include <utility>

#include "base/math/random.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace UiAnimTweens {

namespace {

using Platform::Engine::Handle;
using Platform::Engine::HandleOf;
using Platform::Engine::Tweens;

// The getter and setter capture a bare pointer, which does not keep the object alive. Setting the
// target is what lets the tween end with the object, so a new tween function here must go through
// this helper or set the target itself.
template <class T>
TweenHandle AnimTweensTied(TweenHandle tween, T& target) {
  tween->SetTarget(HandleOf(&target));
  return tween;
}

}  // namespace

void Stop(const TweenHandle& tween) {
  // Stopping a tween from After this way also drops its pending call, since the kill does not
  // complete it.
  if (tween != nullptr && tween->IsActive()) tween->Kill(false);
}

bool IsPlaying(const TweenHandle& tween) noexcept { return tween != nullptr && tween->IsPlaying(); }

TweenHandle MoveLocalY(Platform::Engine::Transform& transform, float y, float duration) {
  Platform::Engine::Transform* t = &transform;
  return AnimTweensTied(Tweens::To([t] { return t->GetLocalPosition().y; },
                                   [t](float v) {
                                     // The position is read afresh at each step and only y is
                                     // replaced, so x and z changed by other code during the tween
                                     // survive. MoveLocal, in contrast, writes all three axes.
                                     Vector3 p = t->GetLocalPosition();
                                     p.y = v;
                                     t->SetLocalPosition(p);
                                   },
                                   y, duration),
                        transform);
}

TweenHandle MoveLocal(Platform::Engine::Transform& transform, const Vector3& to, float duration) {
  Platform::Engine::Transform* t = &transform;
  return AnimTweensTied(Tweens::To([t] { return t->GetLocalPosition(); },
                                   [t](Vector3 v) { t->SetLocalPosition(v); }, to, duration),
                        transform);
}

TweenHandle MoveAnchored(Platform::Engine::RectTransform& rect, const Vector2& to, float duration) {
  Platform::Engine::RectTransform* r = &rect;
  return AnimTweensTied(Tweens::To([r] { return r->GetAnchoredPosition(); },
                                   [r](Vector2 v) { r->SetAnchoredPosition(v); }, to, duration),
                        rect);
}

TweenHandle MoveAnchored3D(Platform::Engine::RectTransform& rect, const Vector3& to, float duration) {
  Platform::Engine::RectTransform* r = &rect;
  return AnimTweensTied(Tweens::To([r] { return r->GetAnchoredPosition3D(); },
                                   [r](Vector3 v) { r->SetAnchoredPosition3D(v); }, to, duration),
                        rect);
}

TweenHandle ScaleTo(Platform::Engine::Transform& transform, const Vector3& to, float duration) {
  Platform::Engine::Transform* t = &transform;
  return AnimTweensTied(Tweens::To([t] { return t->GetLocalScale(); },
                                   [t](Vector3 v) { t->SetLocalScale(v); }, to, duration),
                        transform);
}

TweenHandle RotateLocal(Platform::Engine::Transform& transform, const Vector3& euler, float duration) {
  Platform::Engine::Transform* t = &transform;
  // RotateTo is used because angles wrap: going from 350 to 10 degrees should turn 20 forward,
  // while a plain number tween would run 340 back.
  return AnimTweensTied(Tweens::RotateTo([t] { return t->GetLocalEulerAngles(); },
                                         [t](Vector3 v) { t->SetLocalEulerAngles(v); }, euler, duration),
                        transform);
}

TweenHandle FadeTo(Platform::Engine::CanvasGroup& group, float alpha, float duration) {
  Platform::Engine::CanvasGroup* g = &group;
  return AnimTweensTied(Tweens::To([g] { return g->GetAlpha(); }, [g](float v) { g->SetAlpha(v); },
                                   alpha, duration),
                        group);
}

TweenHandle After(Platform::Engine::EngineObject& owner, float seconds, std::function<void()> call) {
  const float wait = seconds > 0 ? seconds : 0.0f;  // also NaN
  // The value goes from 0 to 0 and the setter discards it, so only the duration and the completion
  // matter.
  TweenHandle timer = Tweens::To([] { return 0.0f; }, [](float) {}, 0.0f, wait);
  timer->SetTarget(HandleOf(&owner));
  timer->OnComplete(std::move(call));
  return timer;
}

CommonLang::Random& SharedRandom() {
  // Built on the first call and then shared, so each draw by one component shifts the sequence the
  // others see.
  static CommonLang::Random random(CommonLang::Random::kDefaultSeed);
  return random;
}

Platform::Engine::CanvasGroup& CanvasGroupOf(Platform::Engine::SceneObject& object) {
  Handle<Platform::Engine::CanvasGroup> group = object.GetComponent<Platform::Engine::CanvasGroup>();
  if (!group) group = object.AddComponent<Platform::Engine::CanvasGroup>();
  return *group;
}

Platform::Engine::Transform* FindByPath(Platform::Engine::Transform& from, std::string_view path) {
  Platform::Engine::Transform* at = &from;
  while (!path.empty() && at != nullptr) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    at = at->Find(part).Get();
    // Without the npos check, slash + 1 would wrap to 0 and the last part would be looked up
    // forever. "Panel/Icon" gives "Panel", then "Icon", then an empty path that ends the loop;
    // "Panel/" ends at "Panel".
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at;
}

}  // namespace UiAnimTweens
