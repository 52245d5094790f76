/*
 * Counts the finished targets of a step without running a tween. The DO methods ignore their info
 * and go straight to StepInfoFinish, which raises the shared index and, at the end of the list,
 * runs the callback and resets the index.
 */
#include "ui/animation/custom_ui_animation_step.h"

bool CustomUIAnimationStep::InfosLeft() const noexcept {
  return CurrentStepInfoIndex < static_cast<int64_t>(CustomAnimationStepList.size());
}

void CustomUIAnimationStep::PlayAnimation(const Callback& finishCallback) {
  if (finishCallback && !InfosLeft()) finishCallback();
}

void CustomUIAnimationStep::StepInfoFinish(const Callback& finishCallback) {
  ++CurrentStepInfoIndex;
  // With two infos, the first call raises the index to 1 and PlayAnimation stays silent, as one
  // info is left; the second raises it to 2, runs the callback and returns to 0.
  if (InfosLeft()) {
    PlayAnimation(finishCallback);
    return;
  }
  if (finishCallback) finishCallback();
  CurrentStepInfoIndex = 0;
}

void CustomUIAnimationStep::DOWait(const CustomUIAnimationStepInfo& /*stepInfo*/,
                                   const Callback& finishCallback) {
  StepInfoFinish(finishCallback);
}

void CustomUIAnimationStep::DOMove(const CustomUIAnimationStepInfo& /*stepInfo*/,
                                   const Callback& finishCallback) {
  StepInfoFinish(finishCallback);
}

void CustomUIAnimationStep::DOScale(const CustomUIAnimationStepInfo& /*stepInfo*/,
                                    const Callback& finishCallback) {
  StepInfoFinish(finishCallback);
}

void CustomUIAnimationStep::DOAlpha(const CustomUIAnimationStepInfo& /*stepInfo*/,
                                    const Callback& finishCallback) {
  StepInfoFinish(finishCallback);
}

void CustomUIAnimationStep::DOAngle(const CustomUIAnimationStepInfo& /*stepInfo*/,
                                    const Callback& finishCallback) {
  StepInfoFinish(finishCallback);
}
