/*
 * Reports the animation as finished at once and copies the step list to clones.
 */
#include "ui/animation/custom_ui_animation.h"

void CustomUIAnimation::PlayAnimation(const Callback& finishCallback) {
  // The callback runs first, so it still sees the old CurrentStageIndex.
  if (finishCallback) finishCallback();
  CurrentStageIndex = 0;
}

void CustomUIAnimation::CloneInto(Platform::Engine::Component& copy) const {
  auto& other = static_cast<CustomUIAnimation&>(copy);
  other.IsCycle = IsCycle;
  other.IsAutoPlay = IsAutoPlay;
  other.AllCustomAnimationStepList = AllCustomAnimationStepList;
  other.CurrentStageIndex = CurrentStageIndex;
}
