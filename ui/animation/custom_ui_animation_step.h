#pragma once

// The step-scripted description of a UI animation, as the editor writes
// it: a step is a set of target animations played together
// (CustomUIAnimationStep); each target (CustomUIAnimationStepInfo) has
// its animations (CustomUIAnimationStepParam). Playing a step runs no
// tween: every target animation finishes at once, and the step only
// counts finished targets.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class Transform;
}

enum class CustomUIAnimationType : int32_t {
  Wait = 0,
  Move = 1,
  Scale = 2,
  Alpha = 3,
  Angle = 4,
};

struct CustomUIAnimationStepParam {
  using Vector3 = Platform::Engine::Vector3;

  CustomUIAnimationType Type = CustomUIAnimationType::Wait;
  float Time = 0;  // seconds
  Vector3 NormalMoveValue;
  Vector3 ChangeMoveValue;
  Vector3 NormalScaleValue;
  Vector3 ChangeScaleValue;
  Vector3 NormalRotationValue;
  Vector3 ChangeRotationValue;
  float NormalAlphaValue = 0;
  float ChangeAlphaValue = 0;
  Platform::Engine::Ease AnimationEase = Platform::Engine::Ease::Linear;
};

struct CustomUIAnimationStepInfo {
  Platform::Engine::Handle<Platform::Engine::Transform> TargetTrans;
  std::vector<CustomUIAnimationStepParam> CustomUIAnimationStepParamList;
};

class CustomUIAnimationStep {
 public:
  using Callback = std::function<void()>;

  std::vector<CustomUIAnimationStepInfo> CustomAnimationStepList;
  // Infos finished so far.
  int32_t CurrentStepInfoIndex = 0;

  // Runs the callback (when given) once no info is left to finish;
  // nothing otherwise.
  void PlayAnimation(const Callback& finishCallback);
  // Counts one info as finished; once as many have finished as the step
  // holds, runs the callback (when given) and counts from 0 again.
  void StepInfoFinish(const Callback& finishCallback);

  // Each finishes `stepInfo` at once (StepInfoFinish); none changes its
  // target.
  void DOWait(const CustomUIAnimationStepInfo& stepInfo, const Callback& finishCallback);
  void DOMove(const CustomUIAnimationStepInfo& stepInfo, const Callback& finishCallback);
  void DOScale(const CustomUIAnimationStepInfo& stepInfo, const Callback& finishCallback);
  void DOAlpha(const CustomUIAnimationStepInfo& stepInfo, const Callback& finishCallback);
  void DOAngle(const CustomUIAnimationStepInfo& stepInfo, const Callback& finishCallback);

 private:
  bool InfosLeft() const noexcept;
};
