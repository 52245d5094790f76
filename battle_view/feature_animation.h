#pragma once

// FeatureAnimation: the darkening of the battle view's "Mark" sprite while
// a unit runs its feature skill. The view steps it once per battle step:
// the mask darkens by Speed per step up to DarkFinal, holds until the
// feature's time is spent and clears in one step. A new feature during the
// show restarts the hold (and darkens again when it was clearing). With
// battle effects off nothing changes.
//
// Threading: main thread only.

#include <cstdint>

#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class SpriteRenderer;
}

class FeatureAnimation {
 public:
  enum class AnimationStep : int32_t { None = 0, Step_1 = 1, Step_2 = 2, Step_3 = 3 };

  // Mask alpha, 0-255, at full darkness and clear.
  static constexpr int32_t DarkFinal = 160;
  static constexpr int32_t DarkStart = 0;
  // Milliseconds the hold counts from when a new feature restarts it.
  static constexpr int32_t ChangeTime = 5;
  // Alpha added per step while darkening / removed while clearing.
  static constexpr int32_t Speed = 32;
  static constexpr int32_t TransparentSpeed = 160;

  explicit FeatureAnimation(Platform::Engine::Handle<Platform::Engine::SpriteRenderer> mark);

  // The mask's object tree takes `layer`.
  void SetLayer(int32_t layer);
  // Returns the darkness time the feature gets (timeMS with effects off).
  int32_t StartFeature(int32_t timeMS);
  void Start(int32_t timeMS);
  void AddWaitMS(int32_t timeMS);
  void ToStep_1(int32_t timeMS);
  void Over();
  void OuterMap();
  // One battle step; the milliseconds counted, −1 while idle.
  int32_t UpdateAnimation();

  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> Mark;
  AnimationStep step = AnimationStep::None;
  int32_t totalWaitMS = 0;
  int32_t currentMS = 0;
  float currentAlpha = 0;

 private:
  void SetMaskAlpha(float alpha);
};
