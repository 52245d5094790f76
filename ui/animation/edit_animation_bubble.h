#pragma once

// EditAnimation_Bubble: plays a list of authored steps (EditAnimationStep)
// on a target transform, one after another, each starting when the one
// before ends. A Cycle step goes back to step 0 and runs FinishCallback,
// so a list ending in one repeats for ever, finishing each pass; a list
// without one runs once and then runs FinishCallback (`isPlaying` stays
// set). A step of a type outside EditAnimationType ends the animation
// silently.
//
// Every start begins a new run: a step's pending end (a Wait's delayed
// call, which a stop does not cancel) acts only for the run that started
// it and only while not stopped, so a stop and a new start within a Wait
// never let the old end move the new run on. A Cycle that would come back
// to a Cycle (step 0 is one) goes on in the next frame instead of at once;
// a list of nothing but Cycle steps stops with a log line.
//
// With `onAwakePlay` the animation starts by itself before the first frame:
// at once with `SkipAwakeWait`, else after a random whole number of
// milliseconds from the constant table's StageBubbleRangeTime (Minimum
// inclusive, Maximum exclusive). Random draws (that delay, random step
// times) come from the source SetRandom gives, else UiAnimTweens'
// shared one.
//
// Params: "AniSteps" (a list of steps, see EditAnimationStep),
// "onAwakePlay", "SkipAwakeWait", "isRectTrans", and "targetTrans": the
// path of the target below this object ("" for this object), found
// before the first frame.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/lang/object.h"
#include "platform/engine/component.h"
#include "platform/engine/described_component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"
#include "ui/animation/edit_animation_step.h"

namespace CommonLang {
class Random;
}
namespace Platform::Engine {
class Transform;
}

class EditAnimation_Bubble : public Platform::Engine::Behaviour, public Platform::Engine::IDescribedComponent {
 public:
  using Action = std::function<void()>;

  std::vector<EditAnimationStep> AniSteps;
  bool onAwakePlay = false;
  bool SkipAwakeWait = false;
  Platform::Engine::Handle<Platform::Engine::Transform> targetTrans;
  bool isRectTrans = true;  // the anchored position (UI) rather than the local one
  int32_t curStep = 0;
  Platform::Engine::TweenHandle _tweener;
  Platform::Engine::Vector3 normalPos;  // the target's rest state
  Platform::Engine::Vector3 normalScale{1, 1, 1};
  Platform::Engine::Vector3 normalRotate;
  int32_t assignStep = -1;  // the step whose start runs AssignCallback
  Action AssignCallback;
  Action FinishCallback;
  bool isStop = false;
  bool isPlaying = false;
  bool executeAwake = false;  // the rest state has been taken

  // Starts from step 0 (see the top comment).
  void StartAni(Action finishCallback, Action assignCallback, int32_t assignStep);
  // Stops, forgets both callbacks and puts the target back to rest.
  void StopAni();
  bool IsPlaying() const noexcept { return isPlaying; }
  // Sets the target and, when it exists, takes its rest state.
  void SetTargetTrans(Platform::Engine::Transform* target);
  void SetNormalPos(float x, float y, float z) { normalPos = {x, y, z}; }
  void SetNormalScale(float x, float y, float z) { normalScale = {x, y, z}; }
  void SetNormalRotation(float x, float y, float z) { normalRotate = {x, y, z}; }
  // The source of this component's random draws; null: the shared one.
  void SetRandom(CommonLang::Ref<CommonLang::Random> random) { mRandom = std::move(random); }

  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void CloneInto(Platform::Engine::Component& copy) const override;

 private:
  CommonLang::Random& RandomSource();
  // Takes the target's rest state; nothing without a target.
  void TakeRestState();
  // Puts the target back at its rest position (and scale, with `scale`).
  void PlaceAtRest(Platform::Engine::Transform& target, bool scale);
  // Runs step `curStep` of run `run`.
  void RunStep(uint64_t run);
  // Starts the tween of a tween step and hands its end to StepEnded.
  void Follow(const Platform::Engine::TweenHandle& tween, const EditAnimationStep& step, uint64_t run);
  void StepEnded(uint64_t run);
  void RunCycle(uint64_t run);

  CommonLang::Ref<CommonLang::Random> mRandom;
  uint64_t mRun = 0;  // counts starts
  std::string mTargetPath;
  bool mHasTargetPath = false;
};
