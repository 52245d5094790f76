/*
 * Runs a small state machine that fades a black mask in, holds it and takes it away. StartFeature
 * begins or prolongs the show, UpdateAnimation advances it one battle step at a time, and Over
 * returns everything to idle.
 */
#include "battle_view/feature_animation.h"

#include <utility>

#include "battle_flow/battle_main.h"
#include "battle_flow/battle_view_port.h"
#include "game_utils/transform_helper.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"

FeatureAnimation::FeatureAnimation(Platform::Engine::Handle<Platform::Engine::SpriteRenderer> mark)
    : Mark(std::move(mark)) {}

void FeatureAnimation::SetLayer(int32_t layer) {
  if (Platform::Engine::SpriteRenderer* mark = Mark.Get()) TransformHelper::SetLayer(mark->GetTransform(), layer);
}

int32_t FeatureAnimation::StartFeature(int32_t timeMS) {
  if (!BattleMain::SwitchEffectOpen) return timeMS;
  switch (step) {
    case AnimationStep::None:
      Start(timeMS);
      break;
    case AnimationStep::Step_1:
    case AnimationStep::Step_2:
      AddWaitMS(timeMS);
      break;
    case AnimationStep::Step_3:
      // Darkens again from where the clearing got to.
      ToStep_1(timeMS);
      break;
  }
  // This is the total now in force: when a running show gets a timeMS of zero or less, the earlier
  // total stays and is returned.
  return totalWaitMS;
}

void FeatureAnimation::Start(int32_t timeMS) {
  totalWaitMS = timeMS;
  currentMS = 0;
  step = AnimationStep::Step_1;
}

void FeatureAnimation::AddWaitMS(int32_t timeMS) {
  if (timeMS <= 0) return;
  // The new time replaces the old total and is not added to it. With timeMS 1000 the count
  // restarts at 5 and the hold ends at 995.
  totalWaitMS = timeMS;
  currentMS = ChangeTime;
}

void FeatureAnimation::ToStep_1(int32_t timeMS) {
  AddWaitMS(timeMS);
  step = AnimationStep::Step_1;
}

void FeatureAnimation::Over() {
  step = AnimationStep::None;
  totalWaitMS = 0;
  currentMS = 0;
  currentAlpha = 0;
  SetMaskAlpha(0);
}

void FeatureAnimation::OuterMap() { Over(); }

int32_t FeatureAnimation::UpdateAnimation() {
  if (step == AnimationStep::None) return -1;
  currentMS += IBattleView::IntervalMS;
  switch (step) {
    case AnimationStep::Step_1:
      // From 0 the alpha goes 32, 64, 96, 128, 160, so full darkness takes five steps. That time
      // counts towards the total, as currentMS is already running.
      currentAlpha += Speed;
      if (currentAlpha >= DarkFinal) {
        currentAlpha = DarkFinal;
        step = AnimationStep::Step_2;
      }
      SetMaskAlpha(currentAlpha);
      break;
    case AnimationStep::Step_2:
      if (currentMS >= totalWaitMS - ChangeTime) step = AnimationStep::Step_3;
      break;
    case AnimationStep::Step_3:
      // Removing 160 from 160 reaches DarkStart at once, so Over runs in this step and the call
      // returns 0; the next call returns -1.
      currentAlpha -= TransparentSpeed;
      if (currentAlpha <= DarkStart) {
        currentAlpha = DarkStart;
        Over();
      } else {
        SetMaskAlpha(currentAlpha);
      }
      break;
    case AnimationStep::None:
      break;
  }
  return currentMS;
}

void FeatureAnimation::SetMaskAlpha(float alpha) {
  if (Platform::Engine::SpriteRenderer* mark = Mark.Get()) mark->SetColor({0, 0, 0, alpha / 255.0f});
}
