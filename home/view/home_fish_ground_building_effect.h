#pragma once

// HomeFishGroundBuildingEffect: pulses the fish-ground building's four
// particle systems in a fixed rhythm. Each effect first waits its
// waitTime, then plays and replays every intervalTime for as long as the
// component lives. The timers are no-change scale tweens of the object,
// as the effect's timing is the engine's tween clock.
//
// The systems: the first on the object itself, the others on the
// children " (1)", " (2)" and " (3)".
//
// Threading: main thread only.

#include <array>
#include <cstdint>

#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class ComponentRegistry;
class ParticleSystem;
}  // namespace Platform::Engine

class HomeFishGroundBuildingEffect final : public LifecycleComp {
 public:
  static constexpr int32_t kEffects = 4;

  // Registers "HomeFishGroundBuildingEffect" ("Game.Home.HomeFishGroundBuildingEffect").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  HomeFishGroundBuildingEffect();

  // Starts the four timers together.
  void PlayWorkingEffect();
  void PlayEffect1() { PlayEffect(0); }
  void PlayEffect2() { PlayEffect(1); }
  void PlayEffect3() { PlayEffect(2); }
  void PlayEffect4() { PlayEffect(3); }

  // Seconds before each effect's first play, and between its plays.
  std::array<float, kEffects> waitTime{0, 0.35f, 0.7f, 1.05f};
  std::array<float, kEffects> intervalTime{2, 2, 2, 2};
  float transScale = 0;

  Platform::Engine::ParticleSystem* WorkingEffect(int32_t index) const;
  const Platform::Engine::TweenHandle& WorkingTweener(int32_t index) const { return workingTweener.at(index); }

 protected:
  void OnCreate() override;

 private:
  void FindEffect(int32_t index);
  void PlayEffect(int32_t index);
  // A timer of `seconds` that calls `done` unless this is gone.
  Platform::Engine::TweenHandle Timer(float seconds, int32_t index);

  std::array<Platform::Engine::Handle<Platform::Engine::ParticleSystem>, kEffects> workingEffect;
  std::array<Platform::Engine::TweenHandle, kEffects> workingTweener;
};
