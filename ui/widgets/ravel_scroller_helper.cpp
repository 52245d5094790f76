/*
 * Animates the removal of a list entry and the closing of the gap it leaves.
 * RavelScrollerHelper_Item tweens the entry's alpha, scale and layout size, and hands the finish
 * callback to one of these tweens. RavelScrollerHelper then enlarges the list, moves the shown
 * cells and reports back through a separate timer. The sizeChanged flag links ChangeSize with the
 * next drag start, which restores the normal height. Both components take their settings from
 * params or from a template through CloneInto.
 */
#include "ui/widgets/ravel_scroller_helper.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/component_registry.h"
#include "platform/engine/described_params.h"
#include "platform/engine/layout.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/scroller/scroller.h"
#include "ui/animation/ui_animation_tools.h"

using Platform::Engine::Handle;
using Platform::Engine::HandleOf;
using Platform::Engine::RectTransform;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

// ---- RavelScrollerHelper ----

RectTransform* RavelScrollerHelper::ListRect() const {
  // Null when the object has a plain transform; callers then leave the size alone.
  return dynamic_cast<RectTransform*>(&GetTransform());
}

// Both sizes share the width the list has at this moment, so switching between them changes only
// the height. Call it again after either height field changes, as the sizes are not recomputed
// elsewhere.
void RavelScrollerHelper::TakeSizes() {
  const RectTransform* rect = ListRect();
  const float width = rect != nullptr ? rect->GetSizeDelta().x : 0;
  changeSize = {width, changeHeight, 0};
  normalSize = {width, notmalHeight, 0};
}

void RavelScrollerHelper::Awake() {
  ravelScroller = GetSceneObject().GetComponent<Platform::Scroller::Scroller>();
  if (ravelScroller) {
    // The listeners capture a raw this, so the tokens are kept for OnDestroy to remove them before
    // the component goes.
    mDragStartToken =
        ravelScroller->OnDragStart().AddListener([this](const Vector2&) { OnDragStart(); });
    mDragEndToken = ravelScroller->OnDragEnd().AddListener([this](const Vector2&) { OnDragEnd(); });
  }
  TakeSizes();
}

void RavelScrollerHelper::OnDestroy() {
  UIAnimationTools::StopAni(tweener);
  if (!ravelScroller) return;
  ravelScroller->OnDragStart().RemoveListener(mDragStartToken);
  ravelScroller->OnDragEnd().RemoveListener(mDragEndToken);
}

void RavelScrollerHelper::ChangeSize() {
  // The size is set once until a drag clears the flag, so several removals in a row do not set it
  // again.
  if (!sizeChanged) {
    if (RectTransform* rect = ListRect()) rect->SetSizeDelta({changeSize.x, changeSize.y});
  }
  sizeChanged = true;
}

void RavelScrollerHelper::OnDragStart() {
  // A drag with no enlargement before it leaves the list's size as it is.
  if (!sizeChanged) return;
  if (RectTransform* rect = ListRect()) rect->SetSizeDelta({normalSize.x, normalSize.y});
  sizeChanged = false;
}

void RavelScrollerHelper::StartAni(int32_t cellIndex, int32_t total, Callback finishCallback) {
  // Must come before the slide, while the cells to move are still being shown.
  ChangeSize();
  if (ravelScroller) {
    for (int32_t i = cellIndex; i < total; ++i) {
      Platform::Scroller::ScrollerCellView* view = ravelScroller->GetCellViewAtDataIndex(i);
      // Data indices without a shown cell have nothing to move.
      if (view == nullptr) continue;
      auto* rect = dynamic_cast<RectTransform*>(&view->GetTransform());
      if (rect == nullptr) continue;
      // The target is counted from the cell's present position: with height 90 and spacing 10, a
      // cell at -300 moves to -200.
      UIAnimationTools::OnDOAnchorPosY(
          rect, rect->GetAnchoredPosition().y + static_cast<float>(height + spacing), moveTime,
          ease, nullptr);
    }
  }
  if (tweener && tweener->IsPlaying()) UIAnimationTools::StopAni(tweener);
  // The timer does not depend on the cell tweens, so the callback also comes when there is no
  // scroller or no cell was shown.
  tweener =
      UIAnimationTools::OnTweenToDelayedLoops(moveTime, 1, std::move(finishCallback), nullptr);
}

void RavelScrollerHelper::ApplyParams(const nlohmann::json& params) {
  using Platform::Engine::ReadParam;
  // This list and the reads below name the same fields; a new setting has to be added to both and
  // to CloneInto.
  Platform::Engine::RequireKnownParams(
      params, {"moveTime", "spacing", "height", "ease", "changeHeight", "notmalHeight"});
  ReadParam(params, "moveTime", moveTime);
  ReadParam(params, "spacing", spacing);
  ReadParam(params, "height", height);
  ReadParam(params, "ease", ease);
  ReadParam(params, "changeHeight", changeHeight);
  ReadParam(params, "notmalHeight", notmalHeight);
  TakeSizes();  // the template's heights count, not the defaults seen at creation
}

// Copies settings only. The scroller, the timer, the drag tokens and sizeChanged belong to each
// instance, and TakeSizes runs last because it combines the copied heights with the copy's own
// width.
void RavelScrollerHelper::CloneInto(Platform::Engine::Component& copy) const {
  auto& other = static_cast<RavelScrollerHelper&>(copy);
  other.moveTime = moveTime;
  other.spacing = spacing;
  other.height = height;
  other.ease = ease;
  other.changeHeight = changeHeight;
  other.notmalHeight = notmalHeight;
  other.TakeSizes();
}

// ---- RavelScrollerHelper_Item ----

void RavelScrollerHelper_Item::StartAni(Callback startCallback, Callback finishCallback,
                                        float baseWidth, float baseHeight) {
  // Runs even when no animation is enabled.
  if (startCallback) startCallback();
  // The longest enabled animation carries the callback; earlier kinds win ties.
  int32_t carrier = -1;
  float longest = 0;
  // The index order alpha, scale, size is shared by both arrays and by the carrier tests below.
  const bool used[3] = {useAlpha, useScale, useSize};
  const float times[3] = {fadeTime, scaleTime, sizeTime};
  for (int32_t k = 0; k < 3; ++k) {
    if (!used[k]) continue;
    // The first test lets an enabled animation of zero length carry the callback; the strict
    // comparison keeps the earlier one on a tie. Times 0.1, 0.1 and 0.3 with all enabled give
    // carrier 2, and without size carrier 0.
    if (carrier < 0 || times[k] > longest) {
      carrier = k;
      longest = times[k];
    }
  }
  if (carrier < 0) return;
  if (useAlpha) DoAlpha(carrier == 0 ? finishCallback : nullptr);
  if (useScale) DoScale(carrier == 1 ? finishCallback : nullptr);
  if (useSize) DoChangeSize(carrier == 2 ? finishCallback : nullptr, baseWidth, baseHeight);
}

void RavelScrollerHelper_Item::DoAlpha(Callback finishCallback) {
  // The group is looked up once and then kept in the field; an object without one gets one added.
  if (!canvasGroup) canvasGroup = GetSceneObject().GetComponent<Platform::Engine::CanvasGroup>();
  if (!canvasGroup) canvasGroup = GetSceneObject().AddComponent<Platform::Engine::CanvasGroup>();
  // Starts from full opacity, so an entry already faded by an earlier run is visible again before
  // the new fade.
  canvasGroup->SetAlpha(1);
  UIAnimationTools::OnDOFade(canvasGroup.Get(), fadeEndValue, fadeTime, ease_fade,
                             std::move(finishCallback));
}

void RavelScrollerHelper_Item::DoScale(Callback finishCallback) {
  UIAnimationTools::OnDOScale(&GetTransform(), scaleEndValue, scaleTime, ease_scale,
                              std::move(finishCallback));
}

void RavelScrollerHelper_Item::DoChangeSize(Callback finishCallback, float /*baseWidth*/,
                                            float baseHeight) {
  const Handle<Platform::Engine::LayoutElement> layout =
      GetSceneObject().GetComponent<Platform::Engine::LayoutElement>();
  // A LayoutElement is a precondition: without one nothing is tweened and the callback is not run.
  if (!layout) return;
  Vector2 end{0, 0};
  // An axis that is not enabled ends at its present minimum and so stays put: with only Vertical
  // set, a minimum of 300 by 80 and an end height of 0, the target is 300 by 0. With neither flag
  // set both axes go to zero.
  if (Vertical && Horizontal)
    end = {fadeEndHorizontalSize, fadeEndVerticalSize};
  else if (Vertical)
    end = {layout->MinWidth(), fadeEndVerticalSize};
  else if (Horizontal)
    end = {fadeEndHorizontalSize, layout->MinHeight()};
  // The tween may outlive the element, so its functions hold a handle and test it at each use.
  const Handle<Platform::Engine::LayoutElement> weak = layout;
  Platform::Engine::TweenHandle tween = Platform::Engine::Tweens::To(
      [weak] {
        return weak ? Vector2{weak->MinWidth(), weak->MinHeight()} : Vector2{};
      },
      [weak](Vector2 size) {
        if (!weak) return;
        weak->SetMinWidth(size.x);
        weak->SetMinHeight(size.y);
      },
      end, sizeTime);
  tween->SetEase(Platform::Engine::EaseFromInt(ease_size))
      .SetSnapping(false)
      .SetTarget(HandleOf<Platform::Engine::EngineObject>(layout.Get()));
  // Preferred height follows the tweened minimum, so both shrink together; preferred width is not
  // touched.
  tween->OnUpdate([weak] {
    if (weak) weak->SetPreferredHeight(weak->MinHeight());
  });
  // The element is tested only after the callback, which may destroy it. Putting the height back
  // afterwards leaves a surviving entry ready for use again.
  tween->OnComplete([weak, baseHeight, finishCallback = std::move(finishCallback)] {
    if (finishCallback) finishCallback();
    if (!weak) return;
    weak->SetMinHeight(baseHeight);
    weak->SetPreferredHeight(baseHeight);
  });
}

void RavelScrollerHelper_Item::ApplyParams(const nlohmann::json& params) {
  using Platform::Engine::ReadParam;
  Platform::Engine::RequireKnownParams(
      params, {"useAlpha", "useScale", "useSize", "Vertical", "Horizontal", "fadeTime",
               "fadeEndValue", "scaleTime", "scaleEndValue", "sizeTime", "fadeEndVerticalSize",
               "fadeEndHorizontalSize", "ease_fade", "ease_scale", "ease_size"});
  ReadParam(params, "useAlpha", useAlpha);
  ReadParam(params, "useScale", useScale);
  ReadParam(params, "useSize", useSize);
  ReadParam(params, "Vertical", Vertical);
  ReadParam(params, "Horizontal", Horizontal);
  ReadParam(params, "fadeTime", fadeTime);
  ReadParam(params, "fadeEndValue", fadeEndValue);
  ReadParam(params, "scaleTime", scaleTime);
  ReadParam(params, "scaleEndValue", scaleEndValue);
  ReadParam(params, "sizeTime", sizeTime);
  ReadParam(params, "fadeEndVerticalSize", fadeEndVerticalSize);
  ReadParam(params, "fadeEndHorizontalSize", fadeEndHorizontalSize);
  ReadParam(params, "ease_fade", ease_fade);
  ReadParam(params, "ease_scale", ease_scale);
  ReadParam(params, "ease_size", ease_size);
}

// The canvasGroup handle is left out, so the copy finds or adds its own in DoAlpha instead of
// fading the template's group.
void RavelScrollerHelper_Item::CloneInto(Platform::Engine::Component& copy) const {
  auto& other = static_cast<RavelScrollerHelper_Item&>(copy);
  other.useAlpha = useAlpha;
  other.useScale = useScale;
  other.useSize = useSize;
  other.Vertical = Vertical;
  other.Horizontal = Horizontal;
  other.fadeTime = fadeTime;
  other.fadeEndValue = fadeEndValue;
  other.scaleTime = scaleTime;
  other.scaleEndValue = scaleEndValue;
  other.sizeTime = sizeTime;
  other.fadeEndVerticalSize = fadeEndVerticalSize;
  other.fadeEndHorizontalSize = fadeEndHorizontalSize;
  other.ease_fade = ease_fade;
  other.ease_scale = ease_scale;
  other.ease_size = ease_size;
}

void RegisterUiListComponents(Platform::Engine::ComponentRegistry& registry) {
  using Platform::Engine::Behaviour;
  // The lookup before each registration lets this function be called again on the same registry
  // without registering a type twice.
  if (registry.Of<RavelScrollerHelper>() == nullptr)
    registry.Register<RavelScrollerHelper, Behaviour>("RavelScrollerHelper", "RavelScrollerHelper");
  if (registry.Of<RavelScrollerHelper_Item>() == nullptr)
    registry.Register<RavelScrollerHelper_Item, Behaviour>("RavelScrollerHelper_Item",
                                                           "RavelScrollerHelper_Item");
}
