// UIAnimationTools on layout elements: collapsing and growing back an
// element of a layout by its preferred size and scale.

#include <utility>

#include "platform/engine/layout.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/animation/ui_animation_tools.h"
#include "ui/animation/ui_animation_tools_internal.h"

using Platform::Engine::CanvasGroup;
using Platform::Engine::Handle;
using Platform::Engine::LayoutElement;
using Platform::Engine::Transform;
using Platform::Engine::TweenHandle;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using UiAnimationToolsInternal::TweenOf;
using UiAnimationToolsInternal::TweenPartOf;

namespace {

// An unset preferred size counts as 0.
float UiAnimLayoutSize(float value) {
  // Keeps the kUnset marker from being taken for a real size when a current size becomes a tween's
  // target. A set size passes unchanged: 120 stays 120.
  return value == LayoutElement::kUnset ? 0 : value;
}

// Joins width and height in one value so that a single tween drives both in step. TweenOf takes
// this function and the setter below in place of member functions.
Vector2 UiAnimLayoutPreferred(LayoutElement& layout) {
  return {layout.PreferredWidth(), layout.PreferredHeight()};
}

void UiAnimLayoutSetPreferred(LayoutElement& layout, Vector2 size) {
  layout.SetPreferredWidth(size.x);
  layout.SetPreferredHeight(size.y);
}

// Tweens the preferred size to `size`; `seen` (when set) gets the width
// or, with `height`, the height after every step.
TweenHandle UiAnimLayoutResize(LayoutElement& layout, const Vector2& size, float time,
                               UIAnimationTools::FloatCallback seen, bool height) {
  // The element must be alive: the callers have checked it, and the tween is used below without a
  // null check.
  TweenHandle tween =
      TweenOf(&layout, &UiAnimLayoutPreferred, &UiAnimLayoutSetPreferred, size, time);
  if (seen) {
    // The tween can outlast this call, so the callback holds a handle and looks the element up at
    // each step. Once the element is gone, seen is no longer called.
    tween->OnUpdate([handle = Platform::Engine::HandleOf(&layout), seen = std::move(seen), height] {
      if (LayoutElement* live = handle.Get())
        seen(height ? live->PreferredHeight() : live->PreferredWidth());
    });
  }
  return tween;
}

// The Vector3 parameter lets callers write {0, 0, 0}; TweenOf could not deduce its value type from
// a braced list.
TweenHandle UiAnimLayoutScale(Transform& transform, const Vector3& scale, float time) {
  return TweenOf(&transform, &Transform::GetLocalScale, &Transform::SetLocalScale, scale, time);
}

TweenHandle UiAnimLayoutScaleX(Transform& transform, float scale, float time) {
  return TweenPartOf(&transform, &Transform::GetLocalScale, &Transform::SetLocalScale, &Vector3::x,
                     scale, time);
}

CanvasGroup* UiAnimLayoutGroup(LayoutElement& layout) {
  // Null when the scene object has no canvas group. Fading is optional, so callers have to test
  // for it.
  return layout.GetSceneObject().GetComponent<CanvasGroup>().Get();
}

void UiAnimLayoutFadeOut(CanvasGroup* group, float time) {
  // The end value is 0.0f and not 0 because TweenOf deduces the value type from it, and 0 would
  // give an int.
  if (group != nullptr) TweenOf(group, &CanvasGroup::GetAlpha, &CanvasGroup::SetAlpha, 0.0f, time);
}

}  // namespace

void UIAnimationTools::DoLayoutElementDisappear(LayoutElement* layout, int32_t style, float time,
                                                Callback finishCallback,
                                                FloatCallback playingCallback) {
  if (!Platform::Engine::IsAlive(layout)) return;
  CanvasGroup* group = UiAnimLayoutGroup(*layout);
  Transform& transform = layout->GetTransform();
  // Written as a negation so that NaN takes the instant path along with zero and negative times.
  // That path calls finishCallback before returning, so the caller must be ready for it inside
  // this call.
  if (!(time > 0)) {
    if (style == 2) {
      layout->SetPreferredWidth(0);
      transform.SetLocalScale({0, 1, 1});
    } else if (style == 1) {
      layout->SetPreferredHeight(0);
      transform.SetLocalScale({1, 0, 1});
    } else if (style == 0) {
      layout->SetPreferredWidth(0);
      layout->SetPreferredHeight(0);
      transform.SetLocalScale({0, 0, 0});
    }
    if (group != nullptr) group->SetAlpha(0);
    if (finishCallback) finishCallback();
    return;
  }
  if (style == 2) {
    // The target height is the current one, so only the width shrinks: an element of 200 by 80
    // goes to 0 by 80. The final false makes playingCallback receive the width.
    UiAnimLayoutResize(*layout, {0, UiAnimLayoutSize(layout->PreferredHeight())}, time,
                       std::move(playingCallback), false);
    // The scale tween is as long as the resize, so it can carry finishCallback for both. The fade
    // gets half of that: with a time of 0.4 it lasts 0.2.
    UiAnimLayoutScaleX(transform, 0, time)->OnComplete(std::move(finishCallback));
    UiAnimLayoutFadeOut(group, time * 0.5f);
  } else if (style == 1) {
    DoVerticalLayoutElementDisappear(layout, time, std::move(finishCallback),
                                     std::move(playingCallback));
  } else if (style == 0) {
    UiAnimLayoutResize(*layout, {0, 0}, time, nullptr, false);
    UiAnimLayoutScale(transform, {0, 0, 0}, time)->OnComplete(std::move(finishCallback));
    UiAnimLayoutFadeOut(group, time * 0.5f);
  }
}

// Works in two phases: a fade and a narrowing in x over DoLayoutElementFadeTime, then the collapse
// of the preferred size, started by the completion of the first phase.
void UIAnimationTools::DoVerticalLayoutElementDisappear(LayoutElement* layout, float time,
                                                        Callback finishCallback,
                                                        FloatCallback playingCallback) {
  if (!Platform::Engine::IsAlive(layout)) return;
  const float fadeTime = DoLayoutElementFadeTime;
  TweenHandle shrink =
      UiAnimLayoutScaleX(layout->GetTransform(), DoLayoutElementScaleXValue, fadeTime);
  // A time shorter than the fade makes rest negative, which TweenLength counts as 0. The handle
  // covers an element destroyed during the first phase; the collapse is then skipped and neither
  // callback runs.
  auto collapse = [handle = Platform::Engine::HandleOf(layout), rest = time - fadeTime,
                   finishCallback = std::move(finishCallback),
                   playingCallback = std::move(playingCallback)] {
    LayoutElement* live = handle.Get();
    if (live == nullptr) return;
    // The lambda is not mutable, so its captured callbacks are const and are copied here, not
    // moved. The true makes playingCallback receive the height.
    UiAnimLayoutResize(*live, {0, 0}, rest, playingCallback, true)->OnComplete(finishCallback);
  };
  // Without a canvas group to fade, the shrink times the first phase.
  CanvasGroup* group = UiAnimLayoutGroup(*layout);
  TweenHandle first = group != nullptr ? TweenOf(group, &CanvasGroup::GetAlpha,
                                                 &CanvasGroup::SetAlpha, 0.0f, fadeTime)
                                       : shrink;
  // Just one of the two first-phase tweens carries the collapse, so it starts once.
  first->OnComplete(std::move(collapse));
}

void UIAnimationTools::DoLayoutElementAppear(LayoutElement* layout, float width, float height,
                                             float time, Callback finishCallback) {
  if (!Platform::Engine::IsAlive(layout)) return;
  Transform& transform = layout->GetTransform();
  if (!(time > 0)) {
    if (width > 0) layout->SetPreferredWidth(width);
    if (height > 0) layout->SetPreferredHeight(height);
    transform.SetLocalScale({1, 1, 1});
    return;
  }
  if (width > 0 || height > 0) {
    // A width or height of 0 or less keeps the current one. With width 0 and height 80, an element
    // preferring 200 by 0 grows to 200 by 80.
    const Vector2 size{width > 0 ? width : UiAnimLayoutSize(layout->PreferredWidth()),
                       height > 0 ? height : UiAnimLayoutSize(layout->PreferredHeight())};
    UiAnimLayoutResize(*layout, size, time, nullptr, false)->OnComplete(std::move(finishCallback));
  }
  UiAnimLayoutScale(transform, {1, 1, 1}, time);
}
