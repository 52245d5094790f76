/*
 * Plays a list of steps on a target, measured from the rest state that TakeRestState records.
 * StartAni opens a run and calls RunStep, which starts the current step's tween or wait; its end
 * arrives in StepEnded, which moves on to the next step until the list ends or a Cycle step goes
 * back to the start. Each run has its own number in mRun, by which ends left over from an earlier
 * run are told apart and dropped. StopAni ends the run, drops the callbacks and returns the target
 * to rest.
 */
#include "ui/animation/edit_animation_bubble.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/lang/exceptions.h"
#include "base/math/random.h"
#include "config/config_main.h"
#include "config/config_records.h"
#include "config/constant_config.h"
#include "game_utils/fun.h"
#include "platform/engine/described_params.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/animation/anim_tweens_internal.h"

using Platform::Engine::Handle;
using Platform::Engine::HandleOf;
using Platform::Engine::RectTransform;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;

namespace {

// The path of `target` below `root` ("" for `root` itself); false when
// `target` is not in `root`'s subtree.
bool BubblePathBelow(const Transform& root, const Transform* target, std::string& path) {
  // Names are gathered from the target upwards and joined in reverse: Icon inside Panel inside the
  // root gives "Panel/Icon".
  std::vector<const std::string*> names;
  for (const Transform* at = target; at != nullptr; at = at->GetParent().Get()) {
    if (at == &root) {
      path.clear();
      for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!path.empty()) path += '/';
        path += **name;
      }
      return true;
    }
    names.push_back(&at->GetName());
  }
  return false;
}

// The awake delay in seconds: whole milliseconds drawn from the range.
float BubbleAwakeDelay(CommonLang::Random& random) {
  const auto& constant = ConfigMain::constant;
  if (constant == nullptr || constant->StageBubbleRangeTime == nullptr) return 0;
  const int32_t low = constant->StageBubbleRangeTime->Minimum;
  const int32_t high = constant->StageBubbleRangeTime->Maximum;
  // A random value is drawn only from a real range; equal or reversed bounds give the lower one. A
  // result of 1500 becomes 1.5 seconds.
  const int32_t ms = high > low ? random.Next(low, high) : low;
  return static_cast<float>(ms) / 1000.0f;
}

}  // namespace

CommonLang::Random& EditAnimation_Bubble::RandomSource() {
  return mRandom != nullptr ? *mRandom : UiAnimTweens::SharedRandom();
}

void EditAnimation_Bubble::Awake() {
  // A path that is not known or not found yet is tried again in Start; a target already set is
  // kept.
  if (mHasTargetPath && !targetTrans) targetTrans = HandleOf(UiAnimTweens::FindByPath(GetTransform(), mTargetPath));
  TakeRestState();
}

void EditAnimation_Bubble::Start() {
  if (mHasTargetPath && !targetTrans) targetTrans = HandleOf(UiAnimTweens::FindByPath(GetTransform(), mTargetPath));
  if (!executeAwake) TakeRestState();
  if (!onAwakePlay) return;
  if (SkipAwakeWait) {
    StartAni(nullptr, nullptr, -1);
    return;
  }
  const Handle<EditAnimation_Bubble> self = HandleOf(this);
  UiAnimTweens::After(*this, BubbleAwakeDelay(RandomSource()), [self] {
    if (EditAnimation_Bubble* me = self.Get()) me->StartAni(nullptr, nullptr, -1);
  });
}

void EditAnimation_Bubble::OnDestroy() { UiAnimTweens::Stop(_tweener); }

void EditAnimation_Bubble::TakeRestState() {
  Transform* target = targetTrans.Get();
  if (target == nullptr) return;
  auto* rect = dynamic_cast<RectTransform*>(target);
  normalPos = isRectTrans && rect != nullptr ? rect->GetAnchoredPosition3D() : target->GetLocalPosition();
  normalScale = target->GetLocalScale();
  // The rest rotation is zero whatever the target's own rotation is, so returning to rest turns it
  // to zero.
  normalRotate = {};
  // Keeps Start and StartAni from taking the rest state again, perhaps in mid-animation when the
  // target is away from rest. Without a target the flag stays as it was, so they can still try
  // later.
  executeAwake = true;
}

void EditAnimation_Bubble::PlaceAtRest(Transform& target, bool scale) {
  auto* rect = dynamic_cast<RectTransform*>(&target);
  // Must choose the same space as TakeRestState, because normalPos holds either an anchored or a
  // local position.
  if (isRectTrans && rect != nullptr)
    rect->SetAnchoredPosition3D(normalPos);
  else
    target.SetLocalPosition(normalPos);
  if (scale) target.SetLocalScale(normalScale);
}

void EditAnimation_Bubble::SetTargetTrans(Transform* target) {
  targetTrans = HandleOf(target);
  // The new target's present state replaces the old rest state; with null the old values stay and
  // RunStep does nothing.
  if (target != nullptr) TakeRestState();
}

void EditAnimation_Bubble::StartAni(Action finishCallback, Action assignCallback, int32_t step) {
  isPlaying = true;
  if (!executeAwake) TakeRestState();
  assignStep = step;
  AssignCallback = std::move(assignCallback);
  FinishCallback = std::move(finishCallback);
  UiAnimTweens::Stop(_tweener);
  isStop = false;
  curStep = 0;
  // Waits are not held in _tweener, so stopping that tween does not end them; the new number makes
  // their late ends stale.
  const uint64_t run = ++mRun;
  if (!AniSteps.empty()) RunStep(run);
}

void EditAnimation_Bubble::StopAni() {
  isPlaying = false;
  isStop = true;
  AssignCallback = nullptr;
  FinishCallback = nullptr;
  UiAnimTweens::Stop(_tweener);
  _tweener = nullptr;
  if (Transform* target = targetTrans.Get()) {
    PlaceAtRest(*target, true);
    UiAnimTweens::RotateLocal(*target, normalRotate, 0);
  }
}

void EditAnimation_Bubble::RunStep(uint64_t run) {
  Transform* target = targetTrans.Get();
  if (isStop || target == nullptr || AniSteps.empty()) return;
  // An index outside the list, as after the list has been shortened, starts again at step 0.
  if (curStep < 0 || curStep >= static_cast<int32_t>(AniSteps.size())) curStep = 0;
  const EditAnimationStep step = AniSteps[static_cast<size_t>(curStep)];  // the list may change meanwhile
  const float t = step.AniTime(RandomSource());
  const Vector3& c = step.changeValue;
  switch (step.Type) {
    case EditAnimationType::Wait: {
      // A wait first returns position, scale and rotation to rest; alpha is left as it is.
      PlaceAtRest(*target, true);
      UiAnimTweens::RotateLocal(*target, normalRotate, 0);
      const Handle<EditAnimation_Bubble> self = HandleOf(this);
      UiAnimTweens::After(*this, t, [self, run] {
        if (EditAnimation_Bubble* me = self.Get()) me->StepEnded(run);
      });
      return;
    }
    case EditAnimationType::Rotation:
      // The change is added to the rest rotation, not the current one, so repeated steps do not
      // add up and a change of 0 turns back to rest.
      Follow(UiAnimTweens::RotateLocal(*target, {normalRotate.x + c.x, normalRotate.y + c.y, normalRotate.z + c.z}, t),
             step, run);
      return;
    case EditAnimationType::Move:
      if (auto* rect = dynamic_cast<RectTransform*>(target); isRectTrans && rect != nullptr)
        Follow(UiAnimTweens::MoveAnchored(*rect, {normalPos.x + c.x, normalPos.y + c.y}, t), step, run);
      else
        Follow(UiAnimTweens::MoveLocal(*target, {normalPos.x + c.x, normalPos.y + c.y, normalPos.z + c.z}, t), step,
               run);
      return;
    case EditAnimationType::Scale:
      // The change is a factor here: a rest scale of 2 and a change of 1.5 give 3, and a change of
      // 1 returns to rest.
      Follow(UiAnimTweens::ScaleTo(*target, {normalScale.x * c.x, normalScale.y * c.y, normalScale.z * c.z}, t), step,
             run);
      return;
    case EditAnimationType::Alpha: {
      Platform::Engine::CanvasGroup& group = UiAnimTweens::CanvasGroupOf(target->GetSceneObject());
      // Alpha values are absolute, and the fade starts with a jump to startValue whatever the
      // alpha was before.
      group.SetAlpha(step.startValue);
      Follow(UiAnimTweens::FadeTo(group, step.endValue, t), step, run);
      return;
    }
    case EditAnimationType::Cycle:
      RunCycle(run);
      return;
  }
  // Any other type ends the animation here.
}

void EditAnimation_Bubble::Follow(const Platform::Engine::TweenHandle& tween, const EditAnimationStep& step,
                                  uint64_t run) {
  if (step.changeLiner) tween->SetEase(step.targetEase);
  _tweener = tween;
  const Handle<EditAnimation_Bubble> self = HandleOf(this);
  tween->OnComplete([self, run] {
    if (EditAnimation_Bubble* me = self.Get()) me->StepEnded(run);
  });
}

void EditAnimation_Bubble::StepEnded(uint64_t run) {
  // An end of an earlier run, or one that arrives stopped, is stale.
  if (run != mRun || isStop) return;
  ++curStep;
  if (curStep < static_cast<int32_t>(AniSteps.size())) {
    // With assignStep 2, counted from 0, the callback runs after step 1 ends and before step 2
    // starts. It is not cleared, so it runs again on each pass of a cycling list.
    if (curStep == assignStep && AssignCallback) {
      const Action assigned = AssignCallback;  // a copy: it may stop or restart
      assigned();
      if (run != mRun || isStop) return;
    }
    RunStep(run);
    return;
  }
  // Called through a copy, because the callback may call StartAni or StopAni, which replace the
  // member.
  if (const Action finish = FinishCallback) finish();
}

void EditAnimation_Bubble::RunCycle(uint64_t run) {
  // A list of nothing but Cycle steps would go round forever without playing anything, so it is
  // stopped with an error.
  const bool onlyCycles = std::all_of(AniSteps.begin(), AniSteps.end(), [](const EditAnimationStep& s) {
    return s.Type == EditAnimationType::Cycle;
  });
  if (onlyCycles) {
    Fun::LogErr("EditAnimation_Bubble " + GetName() + ": the steps are all Cycle; stopped");
    StopAni();
    return;
  }
  curStep = 0;
  if (AniSteps[0].Type == EditAnimationType::Cycle) {
    // Coming straight back here would recurse without end: go on next frame.
    const Handle<EditAnimation_Bubble> self = HandleOf(this);
    UiAnimTweens::After(*this, 0, [self, run] {
      EditAnimation_Bubble* me = self.Get();
      // RunStep checks isStop but not the run number, so a restart during the wait has to be
      // caught here.
      if (me != nullptr && run == me->mRun) me->RunStep(run);
    });
  } else {
    RunStep(run);
  }
  // In a cycling list the finish callback runs once per pass, after the next pass has been started
  // or scheduled.
  if (const Action finish = FinishCallback) finish();
}

void EditAnimation_Bubble::ApplyParams(const nlohmann::json& params) {
  using Platform::Engine::ReadParam;
  Platform::Engine::RequireKnownParams(params, {"AniSteps", "onAwakePlay", "SkipAwakeWait", "isRectTrans", "targetTrans"});
  if (const auto steps = params.find("AniSteps"); steps != params.end()) {
    if (!steps->is_array()) throw CommonLang::FormatException("'AniSteps' must be a list");
    // Filled apart from the member, so a step that fails to parse and throws leaves AniSteps
    // unchanged.
    std::vector<EditAnimationStep> read;
    for (const nlohmann::json& step : *steps) read.push_back(EditAnimationStep::FromJson(step));
    AniSteps = std::move(read);
  }
  ReadParam(params, "onAwakePlay", onAwakePlay);
  ReadParam(params, "SkipAwakeWait", SkipAwakeWait);
  ReadParam(params, "isRectTrans", isRectTrans);
  if (params.contains("targetTrans")) {
    ReadParam(params, "targetTrans", mTargetPath);
    mHasTargetPath = true;
  }
}

void EditAnimation_Bubble::CloneInto(Platform::Engine::Component& copy) const {
  auto& other = static_cast<EditAnimation_Bubble&>(copy);
  other.AniSteps = AniSteps;
  other.onAwakePlay = onAwakePlay;
  other.SkipAwakeWait = SkipAwakeWait;
  other.isRectTrans = isRectTrans;
  other.mRandom = mRandom;
  other.mTargetPath = mTargetPath;
  other.mHasTargetPath = mHasTargetPath;
  // A target inside the copied object is the copy's own; one outside stays.
  if (const Transform* target = targetTrans.Get()) {
    std::string path;
    if (BubblePathBelow(GetTransform(), target, path)) {
      // This replaces the path copied above, as the target may have been changed since. The copy's
      // handle is not set here; its Awake or Start finds the target by this path below its own
      // object.
      other.mTargetPath = path;
      other.mHasTargetPath = true;
    } else {
      other.targetTrans = targetTrans;
    }
  }
}
