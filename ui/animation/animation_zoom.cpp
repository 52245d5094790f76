/*
 * Plays a grow-then-shrink scale pulse with an optional canvas group fade. Playback starts by
 * itself in one of two ways: Awake plays when autoPlay is already set, while ApplyParams only
 * raises a flag that OnEnable uses up. DoAni builds the tweens and keeps handles to the zoom and
 * the fade, which ReStart and OnDestroy kill.
 */
#include "ui/animation/animation_zoom.h"

#include <nlohmann/json.hpp>

#include "platform/engine/described_params.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/animation/anim_tweens_internal.h"

void Animation_Zoom::Awake() {
  if (autoPlay) DoAni();
}

void Animation_Zoom::OnEnable() {
  if (!mPlayWhenLive) return;
  // Cleared before playing, so enabling the object again later does not replay the pulse.
  mPlayWhenLive = false;
  DoAni();
}

void Animation_Zoom::ApplyParams(const nlohmann::json& params) {
  using Platform::Engine::ReadParam;
  Platform::Engine::RequireKnownParams(
      params, {"autoPlay", "magnifyTime", "magnifyStart", "magnifyEnd", "shrinkTime", "shrinkStart",
               "shrinkEnd", "showAlpha", "canvasGroup", "alphaTime", "alphaStart", "alphaEnd"});
  ReadParam(params, "autoPlay", autoPlay);
  ReadParam(params, "magnifyTime", magnifyTime);
  ReadParam(params, "magnifyStart", magnifyStart);
  ReadParam(params, "magnifyEnd", magnifyEnd);
  ReadParam(params, "shrinkTime", shrinkTime);
  ReadParam(params, "shrinkStart", shrinkStart);
  ReadParam(params, "shrinkEnd", shrinkEnd);
  ReadParam(params, "showAlpha", showAlpha);
  ReadParam(params, "alphaTime", alphaTime);
  ReadParam(params, "alphaStart", alphaStart);
  ReadParam(params, "alphaEnd", alphaEnd);
  // Presence is recorded apart from the text, because an empty path is a valid value too.
  mHasCanvasGroupPath = params.contains("canvasGroup");
  ReadParam(params, "canvasGroup", mCanvasGroupPath);
  mPlayWhenLive = autoPlay;
}

void Animation_Zoom::CloneInto(Platform::Engine::Component& copy) const {
  auto& other = static_cast<Animation_Zoom&>(copy);
  other.autoPlay = autoPlay;
  other.magnifyTime = magnifyTime;
  other.magnifyStart = magnifyStart;
  other.magnifyEnd = magnifyEnd;
  other.shrinkTime = shrinkTime;
  other.shrinkStart = shrinkStart;
  other.shrinkEnd = shrinkEnd;
  other.showAlpha = showAlpha;
  other.alphaTime = alphaTime;
  other.alphaStart = alphaStart;
  other.alphaEnd = alphaEnd;
  // A group set by code belongs to the original's objects; a path finds
  // the copy's own.
  other.mCanvasGroupPath = mCanvasGroupPath;
  other.mHasCanvasGroupPath = mHasCanvasGroupPath;
}

void Animation_Zoom::DoAni() {
  Platform::Engine::Transform& self = GetTransform();
  // The scale jumps to its start value first, since the tween is given only an end value.
  self.SetLocalScale({magnifyStart, magnifyStart, magnifyStart});
  const float shrink = shrinkEnd;
  const float time = shrinkTime;
  Platform::Engine::Transform* target = &self;
  zoomTween = UiAnimTweens::ScaleTo(self, {magnifyEnd, magnifyEnd, magnifyEnd}, magnifyTime);
  // The shrink size and time were copied when the pulse began, so changing the fields during the
  // growth affects only the next DoAni.
  zoomTween->OnComplete([target, shrink, time] { UiAnimTweens::ScaleTo(*target, {shrink, shrink, shrink}, time); });

  // A group set by code or found earlier is kept; a lookup that found nothing is tried again on
  // the next play.
  if (!canvasGroup && mHasCanvasGroupPath) {
    if (Platform::Engine::Transform* holder = UiAnimTweens::FindByPath(self, mCanvasGroupPath))
      canvasGroup = holder->GetSceneObject().GetComponent<Platform::Engine::CanvasGroup>();
  }
  Platform::Engine::CanvasGroup* group = canvasGroup.Get();
  // The pulse is already running here, so a missing group skips only the fade.
  if (!showAlpha || group == nullptr) return;
  group->SetAlpha(alphaStart);
  alphaTween = UiAnimTweens::FadeTo(*group, alphaEnd, alphaTime);
}

void Animation_Zoom::ReStart() {
  if (UiAnimTweens::IsPlaying(zoomTween)) zoomTween->Kill(false);
  if (UiAnimTweens::IsPlaying(alphaTween)) alphaTween->Kill(false);
  DoAni();
}

void Animation_Zoom::OnDestroy() {
  if (zoomTween != nullptr) zoomTween->Kill(false);
  if (alphaTween != nullptr) alphaTween->Kill(false);
  zoomTween = nullptr;
  alphaTween = nullptr;
}
