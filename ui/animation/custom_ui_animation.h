#pragma once

// CustomUIAnimation (Tools.Animation.CustomUIAnimation): the component
// that holds a step-scripted UI animation (custom_ui_animation_step.h)
// as the editor wrote it. It plays nothing: PlayAnimation reports the
// animation done at once, and starting the component does nothing
// (IsAutoPlay and IsCycle are kept for the editor only).
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "game_utils/lifecycle_comp.h"
#include "ui/animation/custom_ui_animation_step.h"

class CustomUIAnimation : public LifecycleComp {
 public:
  using Callback = std::function<void()>;

  bool IsCycle = false;
  bool IsAutoPlay = false;
  std::vector<CustomUIAnimationStep> AllCustomAnimationStepList;
  // The step under way; 0 at rest.
  int32_t CurrentStageIndex = 0;

  // Runs the callback (when given) and goes back to step 0.
  void PlayAnimation(const Callback& finishCallback);
  void RestarPlay() {}

 protected:
  void CloneInto(Platform::Engine::Component& copy) const override;
};
