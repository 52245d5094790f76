/*
 * Runs a form's opening and closing as pairs of tweens, one for the container's scale and one for
 * the root's alpha. SetAnimationInfo has to come first: it finds the parts, stores the types and
 * sets the start values from which PlayAnimation and ResetAnimation go on. In each pair the fade
 * tween carries the completion callback, so its end counts as the end of the animation. When the
 * parts are absent or the type has no tweens, the callback runs directly, so callers must expect
 * it before the call returns.
 */
#include "game_utils/ui_animation_com.h"

#include <utility>

#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

using Platform::Engine::CanvasGroup;
using Platform::Engine::Ease;
using Platform::Engine::TweenHandle;
using Platform::Engine::Tweens;
using Platform::Engine::Vector3;

constexpr float kUiAnimAmplifyStartFade = 0.5f;
constexpr float kUiAnimAmplifyStartScale = 0.95f;
constexpr float kUiAnimAmplifyTime = 0.05f;
constexpr float kUiAnimNarrowScale = 0.85f;
constexpr float kUiAnimNarrowScaleTime = 0.05f;
constexpr float kUiAnimNarrowFadeTime = 0.075f;
constexpr float kUiAnimCloseEndFade = 0.05f;
constexpr float kUiAnimFadeOutStartFade = 0.5f;
constexpr float kUiAnimFadeOutScale = 0.05f;

Vector3 UiAnimAll(float value) {
  return {value, value, value};
}

// The tween helpers the animations are made with: a linear tween of the
// transform's scale or the group's alpha, tied to it.
TweenHandle UiAnimDOScale(Platform::Engine::Transform* transform, float to, float time) {
  // A null component gives a null tween. PlayAnimation and ResetAnimation use the result without a
  // check because they have already tested both parts.
  if (transform == nullptr) return nullptr;
  const Platform::Engine::Handle<Platform::Engine::Transform> target = Platform::Engine::HandleOf(transform);
  TweenHandle t = Tweens::To([target] { return target->GetLocalScale(); },
                             [target](Vector3 v) { target->SetLocalScale(v); }, UiAnimAll(to), time);
  // SetTarget ties the tween to the component it changes. The linear ease is only a default, which
  // PlayAnimation replaces.
  t->SetEase(Ease::Linear).SetTarget(target);
  return t;
}

TweenHandle UiAnimDOFade(CanvasGroup* group, float to, float time) {
  if (group == nullptr) return nullptr;
  const Platform::Engine::Handle<CanvasGroup> target = Platform::Engine::HandleOf(group);
  TweenHandle t = Tweens::To([target] { return target->GetAlpha(); }, [target](float v) { target->SetAlpha(v); },
                             to, time);
  t->SetEase(Ease::Linear).SetTarget(target);
  return t;
}

// Kills a tween that still runs, without completing it.
void UiAnimStopAni(const TweenHandle& tween) {
  // Accepts a tween that was never made or has already ended. The false leaves the value where it
  // is, and no jump to the end is made.
  if (tween != nullptr && tween->IsActive()) tween->Kill(false);
}

}  // namespace

void UIAnimationCom::WriteConstants() {
  PopupLv1StartScale = 0.6f;
  PopupLv1EndScale = 1;
  PopupLv1AnimationTime = 0.244f;
  PopupLv2StartScale = 0.85f;
  PopupLv2EndScale = 1;
  PopupLv2StartFade = 0.3f;
  PopupLv2EndFade = 1;
  PopupLv2AnimationTime = 0.188f;
  UICloseEndFade = 0.3f;
  UICloseFadeTime = 0.188f;
  executeAwake = true;
}

void UIAnimationCom::OnCreate() {
  LifecycleComp::OnCreate();
  WriteConstants();
}

// Undoes what the component added for itself: the blocker is destroyed here, while the canvas
// group stays on the root. Clearing `executeAwake` makes a later SetAnimationInfo write the
// constants again.
void UIAnimationCom::OnRemoved() {
  LifecycleComp::OnRemoved();
  StopCloseTweens();
  if (Platform::Engine::SceneObject* block = _blockObj.Get()) block->GetRuntime().Destroy(block);
  _blockObj = nullptr;
  _blockRectTrans = nullptr;
  _blockImg = nullptr;
  executeAwake = false;
}

void UIAnimationCom::OnDispose() {
  StopCloseTweens();
  _containerTrans = nullptr;
  _canvasGroup = nullptr;
}

void UIAnimationCom::StopCloseTweens() {
  UiAnimStopAni(resetScaleTweener);
  UiAnimStopAni(resetFadeTweener);
}

Platform::Engine::Transform* UIAnimationCom::ContainerTrans() const {
  return _containerTrans.Get();
}

CanvasGroup* UIAnimationCom::FormCanvasGroup() const {
  return _canvasGroup.Get();
}

// The numbers are cast unchecked. One that matches no handled type is harmless, as it falls to the
// branches that finish at once.
void UIAnimationCom::SetAnimationInfo(int32_t show, int32_t close) {
  SetAnimationInfo(static_cast<UIAnimationEnum>(show), static_cast<UIAnimationEnum>(close));
}

void UIAnimationCom::SetAnimationInfo(UIAnimationEnum show, UIAnimationEnum close) {
  if (!executeAwake) WriteConstants();
  Platform::Engine::SceneObject& root = GetSceneObject();
  _containerTrans = root.GetTransform().Find("Container");
  Platform::Engine::Transform* container = _containerTrans.Get();
  // Leaves before anything is changed, so no blocker is created and the stored types stay as they
  // were.
  if (container == nullptr) return;
  _canvasGroup = root.GetComponent<CanvasGroup>();
  if (!_canvasGroup) _canvasGroup = root.AddComponent<CanvasGroup>();
  CanvasGroup& group = *_canvasGroup;
  // Hides the form until it is played. The two animated types raise the alpha again below, and for
  // the rest PlayAnimation sets it to 1.
  group.SetAlpha(0);
  CreateBlockObj();
  UIShowType = show;
  UICloseType = close;
  // Amplify starts at alpha 0.5 and scale 0.95, PopupLv2 at 0.3 and 0.85. PlayAnimation only knows
  // the end values, so the start must be set here.
  if (show == UIAnimationEnum::Amplify) {
    group.SetAlpha(kUiAnimAmplifyStartFade);
    container->SetLocalScale(UiAnimAll(kUiAnimAmplifyStartScale));
  } else if (show == UIAnimationEnum::PopupLv2) {
    group.SetAlpha(PopupLv2StartFade);
    container->SetLocalScale(UiAnimAll(PopupLv2StartScale));
  }
}

void UIAnimationCom::CreateBlockObj() {
  // One blocker serves repeated shows: PlayFinish merely deactivates it, and it is activated again
  // here.
  if (Platform::Engine::SceneObject* block = _blockObj.Get()) {
    block->SetActive(true);
    return;
  }
  Platform::Engine::SceneObject& root = GetSceneObject();
  _blockObj = root.GetRuntime().CreateUIObject("Block", &root.GetTransform());
  Platform::Engine::SceneObject& block = *_blockObj;
  auto* rect = dynamic_cast<Platform::Engine::RectTransform*>(&block.GetTransform());
  _blockRectTrans = Platform::Engine::HandleOf(rect);
  // Anchors exist only on a UI rectangle; with another kind of transform the cast gives null and
  // this step is skipped.
  if (rect != nullptr) {
    rect->SetAnchorMin(BlockAnchorMin);
    rect->SetAnchorMax(BlockAnchorMax);
  }
  _blockImg = block.GetComponent<Platform::Engine::Image>();
  if (!_blockImg) _blockImg = block.AddComponent<Platform::Engine::Image>();
  _blockImg->SetColor(BlockImgColor);
  _blockImg->SetRaycastTarget(true);
}

void UIAnimationCom::PlayFinish(const Action& callBack) {
  // Hidden before the callback, so that code run by it already finds the form open to taps.
  if (Platform::Engine::SceneObject* block = _blockObj.Get()) block->SetActive(false);
  if (callBack) callBack();
}

void UIAnimationCom::PlayAnimation(Action callBack) {
  // A close still running would write the same scale and alpha as the new tweens.
  StopCloseTweens();
  Platform::Engine::Transform* container = _containerTrans.Get();
  CanvasGroup* group = _canvasGroup.Get();
  if (container == nullptr || group == nullptr) {
    PlayFinish(callBack);
    return;
  }
  float scale = 0;
  float fade = 0;
  float time = 0;
  Ease ease = Ease::Linear;
  // Amplify goes to scale and alpha 1 in 0.05 seconds, with an ease that overshoots and settles.
  // PopupLv2 takes 0.188 seconds and the ease in `AnimationEaseType`.
  if (UIShowType == UIAnimationEnum::Amplify) {
    scale = fade = 1;
    time = kUiAnimAmplifyTime;
    ease = Ease::OutBack;
  } else if (UIShowType == UIAnimationEnum::PopupLv2) {
    scale = PopupLv2EndScale;
    fade = PopupLv2EndFade;
    time = PopupLv2AnimationTime;
    ease = AnimationEaseType;
  } else {
    group->SetAlpha(1);
    PlayFinish(callBack);
    return;
  }
  playScaleTweener = UiAnimDOScale(container, scale, time);
  playScaleTweener->SetEase(ease);
  playFadeTweener = UiAnimDOFade(group, fade, time);
  // The tweens belong to the container and the canvas group, not to this component, so they may
  // outlast it. The callbacks therefore hold a handle and look the component up each time.
  const Platform::Engine::Handle<UIAnimationCom> self = Platform::Engine::HandleOf(this);
  playFadeTweener->SetEase(ease)
      .OnUpdate([self] {
        UIAnimationCom* com = self.Get();
        if (com == nullptr || !com->updateCallback) return;
        const Action listener = com->updateCallback;  // the listener may replace itself
        listener();
      })
      .OnComplete([self, callBack = std::move(callBack)] {
        UIAnimationCom* com = self.Get();
        // The component is gone but the caller still waits, so `callBack` runs without the blocker
        // step.
        if (com == nullptr) {
          if (callBack) callBack();
          return;
        }
        com->PlayFinish(callBack);
        // Looked up again because `callBack` may have destroyed the component.
        if ((com = self.Get()) != nullptr) com->updateCallback = nullptr;
      });
}

void UIAnimationCom::ResetAnimation(Action finishCallback) {
  StopCloseTweens();
  Platform::Engine::Transform* container = _containerTrans.Get();
  CanvasGroup* group = _canvasGroup.Get();
  if (container == nullptr || group == nullptr) {
    if (finishCallback) finishCallback();
    return;
  }
  float scale = 0;
  float scaleTime = 0;
  float fadeTime = 0;
  // Narrow shrinks to 0.85 in 0.05 seconds and fades in 0.075. The fade is the longer one, so the
  // callback attached to it comes after both.
  if (UICloseType == UIAnimationEnum::Narrow) {
    scale = kUiAnimNarrowScale;
    scaleTime = kUiAnimNarrowScaleTime;
    fadeTime = kUiAnimNarrowFadeTime;
  } else if (UICloseType == UIAnimationEnum::FadeOut && UIShowType == UIAnimationEnum::PopupLv2) {
    // FadeOut first drops the alpha to 0.5, then shrinks to 0.05 while fading. Both take half the
    // popup time, 0.188 * 0.5 = 0.094 seconds.
    group->SetAlpha(kUiAnimFadeOutStartFade);
    scale = kUiAnimFadeOutScale;
    scaleTime = fadeTime = PopupLv2AnimationTime * 0.5f;
  } else {
    if (finishCallback) finishCallback();
    return;
  }
  resetScaleTweener = UiAnimDOScale(container, scale, scaleTime);
  resetFadeTweener = UiAnimDOFade(group, kUiAnimCloseEndFade, fadeTime);
  resetFadeTweener->OnComplete([finishCallback = std::move(finishCallback)] {
    if (finishCallback) finishCallback();
  });
}

void UIAnimationCom::ResetAnimation(const std::string& formKey, GameObject formObject, bool useCache, bool useMask,
                                    Layer layer, std::shared_ptr<UIResourceConfigParam> uiResourcesParam,
                                    OnResetAnimationHandler resetHandler) {
  // The arguments are captured by copy, `formKey` included, because the handler may run long after
  // this call has returned. An empty handler is allowed; the close still plays.
  ResetAnimation([=, resetHandler = std::move(resetHandler)] {
    if (resetHandler) resetHandler(formKey, formObject, useCache, useMask, layer, uiResourcesParam);
  });
}
