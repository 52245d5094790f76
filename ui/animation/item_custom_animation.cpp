/*
 * Plays the enabled channels of a UI element as separate tweens, each from its start value to its
 * end value. PlayAnimation hands the same callback to one helper per channel; each helper finds
 * its target, stops that channel's previous tween, sets the start value and keeps the new tween in
 * the channel's own handle. OnRemoved stops whatever those handles still hold. The position
 * channel also drives the update listener, which is looked up through a handle to the component
 * each time it is due.
 */
#include "ui/animation/item_custom_animation.h"

#include <utility>

#include "config/config_main.h"
#include "config/constant_config.h"
#include "game_utils/fun.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/scene_object.h"
#include "ui/animation/custom_ui_animation.h"
#include "ui/animation/ui_animation_tools.h"

using Platform::Engine::HandleOf;
using Platform::Engine::RectTransform;
using Platform::Engine::Vector3;

namespace {

// The tween helpers for position, scale and fade take the ease as a number; the offset channel
// sets the enum on its tween instead.
int32_t ItemAnimEase(Platform::Engine::Ease ease) {
  return static_cast<int32_t>(ease);
}

// Runs the listener of `self` in force now, if any.
void ItemAnimRunListener(const Platform::Engine::Handle<Item_CustomAnimation>& self) {
  // The listener is read at the moment of the call, so replacing it during a tween takes effect at
  // the next step, and a component that is gone runs nothing.
  Item_CustomAnimation* live = self.Get();
  if (live == nullptr) return;
  // A copy: the listener may unregister itself.
  if (const Item_CustomAnimation::Callback listener = live->updateListener) listener();
}

}  // namespace

RectTransform* Item_CustomAnimation::RectTrans() {
  if (!_rect) _rect = Platform::Engine::HandleCast<RectTransform>(HandleOf(&GetTransform()));
  return _rect.Get();
}

Platform::Engine::CanvasGroup* Item_CustomAnimation::CanvasGroup() {
  // A group that was not found is looked for again on the next call, so one added to the object
  // later is picked up.
  if (!_canvasGroup) _canvasGroup = GetSceneObject().GetComponent<Platform::Engine::CanvasGroup>();
  return _canvasGroup.Get();
}

void Item_CustomAnimation::OnCreate() {
  RectTrans();
  CanvasGroup();
}

void Item_CustomAnimation::OnRemoved() {
  UIAnimationTools::StopAni(posTweener);
  UIAnimationTools::StopAni(scaleTweener);
  UIAnimationTools::StopAni(fadeTweener);
  UIAnimationTools::StopAni(offsetTweener);
}

// A disabled channel is passed over, while an enabled one without its target ends the call. With
// position and fade enabled the callback runs twice, once for each; with no channel enabled it
// does not run at all.
void Item_CustomAnimation::PlayAnimation(Callback finishCallback) {
  if (ChangePos && !PlayPosition(finishCallback)) return;
  if (ChangeScale && !PlayScale(finishCallback)) return;
  if (ChangeFade && !PlayFade(finishCallback)) return;
  if (ChangeAnchorsOffset) PlayOffsets(finishCallback);
}

bool Item_CustomAnimation::PlayPosition(const Callback& finishCallback) {
  RectTransform* rect = RectTrans();
  if (rect == nullptr) return false;
  // The old tween is stopped before the start value is set, so that it cannot move the element
  // away again.
  UIAnimationTools::StopAni(posTweener);
  rect->SetAnchoredPosition(StartPos);
  // The tween's callbacks hold a handle rather than `this`, since they may be called when the
  // component no longer exists. The finish callback is captured by copy and runs whether or not
  // the handle still resolves.
  const Platform::Engine::Handle<Item_CustomAnimation> self = HandleOf(this);
  posTweener = UIAnimationTools::OnDOAnchorPos(
      rect, EndPos, ChangePosAnimationTime,
      [self, finishCallback] {
        ItemAnimRunListener(self);
        if (finishCallback) finishCallback();
      },
      ItemAnimEase(easeType));
  // The per-step hook is attached only if a listener is set now. One registered while a tween
  // without the hook is running hears just the completion.
  if (updateListener) posTweener->OnUpdate([self] { ItemAnimRunListener(self); });
  return true;
}

bool Item_CustomAnimation::PlayScale(const Callback& finishCallback) {
  RectTransform* rect = RectTrans();
  if (rect == nullptr) return false;
  UIAnimationTools::StopAni(scaleTweener);
  // z 0 as templates have it.
  rect->SetLocalScale({StartScale.x, StartScale.y, 0});
  scaleTweener =
      UIAnimationTools::OnDOScale(rect, Vector3{EndScale.x, EndScale.y, 0},
                                  ChangeScaleAnimationTime, finishCallback, ItemAnimEase(easeType));
  return true;
}

bool Item_CustomAnimation::PlayFade(const Callback& finishCallback) {
  Platform::Engine::CanvasGroup* group = CanvasGroup();
  if (group == nullptr) return false;
  UIAnimationTools::StopAni(fadeTweener);
  group->SetAlpha(StartFade);
  fadeTweener = UIAnimationTools::OnDOFade(group, EndFade, ChangeFadeAnimationTime, finishCallback,
                                           ItemAnimEase(easeType));
  return true;
}

bool Item_CustomAnimation::PlayOffsets(const Callback& finishCallback) {
  RectTransform* rect = RectTrans();
  if (rect == nullptr) return false;
  UIAnimationTools::StopAni(offsetTweener);
  rect->SetOffsetMin(StartAnchorsOffsetMin);
  rect->SetOffsetMax(StartAnchorsOffsetMax);
  // The table's value replaces the configured time before the tween is made. The cast comes before
  // the division to keep the fraction: 250 milliseconds become 0.25 seconds. Without a table the
  // tween still plays, with the length the field already holds.
  if (ScrollerPullDown) {
    if (ConfigMain::constant != nullptr) {
      ChangeAnchorsOffsetAnimationTime =
          static_cast<float>(ConfigMain::constant->PopupPulldownTime) / 1000;
    } else {
      Fun::LogErr("Item_CustomAnimation: no Constant table for PopupPulldownTime");
    }
  }
  offsetTweener = UIAnimationTools::OnDOOffset(rect, EndAnchorsOffsetMin, EndAnchorsOffsetMax,
                                               ChangeAnchorsOffsetAnimationTime, finishCallback);
  offsetTweener->SetEase(easeType);
  return true;
}

// Starts no tween: the callback has run by the time this returns. When the position channel is
// off, running the callback is all it does.
void Item_CustomAnimation::ResetAnimation(Callback finishCallback) {
  if (ChangePos) {
    RectTransform* rect = RectTrans();
    if (rect == nullptr) return;
    UIAnimationTools::StopAni(posTweener);
    rect->SetAnchoredPosition(StartPos);
    ItemAnimRunListener(HandleOf(this));
  }
  if (finishCallback) finishCallback();
}

// Copies only the configured values. The listener, the tweens and the cached rectangle and canvas
// group stay behind, so the copy looks up the targets on its own object rather than driving those
// of the source.
void Item_CustomAnimation::CloneInto(Platform::Engine::Component& copy) const {
  auto& other = static_cast<Item_CustomAnimation&>(copy);
  other.ChangePos = ChangePos;
  other.StartPos = StartPos;
  other.EndPos = EndPos;
  other.ChangePosAnimationTime = ChangePosAnimationTime;
  other.ChangeScale = ChangeScale;
  other.StartScale = StartScale;
  other.EndScale = EndScale;
  other.ChangeScaleAnimationTime = ChangeScaleAnimationTime;
  other.ChangeFade = ChangeFade;
  other.StartFade = StartFade;
  other.EndFade = EndFade;
  other.ChangeFadeAnimationTime = ChangeFadeAnimationTime;
  other.ChangeAnchorsOffset = ChangeAnchorsOffset;
  other.ScrollerPullDown = ScrollerPullDown;
  other.StartAnchorsOffsetMin = StartAnchorsOffsetMin;
  other.StartAnchorsOffsetMax = StartAnchorsOffsetMax;
  other.EndAnchorsOffsetMin = EndAnchorsOffsetMin;
  other.EndAnchorsOffsetMax = EndAnchorsOffsetMax;
  other.ChangeAnchorsOffsetAnimationTime = ChangeAnchorsOffsetAnimationTime;
  other.easeType = easeType;
}

void RegisterItemAnimationComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<Item_CustomAnimation, Platform::Engine::Behaviour>(
      "Item_CustomAnimation", "Tools.Animation.Item_CustomAnimation");
  registry.Register<CustomUIAnimation, LifecycleComp>("CustomUIAnimation",
                                                      "Tools.Animation.CustomUIAnimation");
}
