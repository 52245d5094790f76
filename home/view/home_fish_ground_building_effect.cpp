/*
 * Replays a fixed set of particle systems in endless loops, each with its own first delay and
 * repeat interval. PlayWorkingEffect starts one timer per effect; when a timer completes,
 * PlayEffect plays that effect and starts its next timer, so the two methods Timer and PlayEffect
 * keep each other going. The effect index ties together the child name, particle handle, delays
 * and running tween.
 */
#include "home/view/home_fish_ground_building_effect.h"

#include <string>

#include "platform/engine/component_registry.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

constexpr const char* kHfgChildren[HomeFishGroundBuildingEffect::kEffects] = {"", " (1)", " (2)", " (3)"};

}  // namespace

void HomeFishGroundBuildingEffect::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<HomeFishGroundBuildingEffect, LifecycleComp>("HomeFishGroundBuildingEffect",
                                                                 "Game.Home.HomeFishGroundBuildingEffect");
}

HomeFishGroundBuildingEffect::HomeFishGroundBuildingEffect() = default;

void HomeFishGroundBuildingEffect::OnCreate() {
  LifecycleComp::OnCreate();
  for (int32_t i = 0; i < kEffects; ++i) FindEffect(i);
}

void HomeFishGroundBuildingEffect::FindEffect(int32_t index) {
  // An empty name selects the particle system on this object itself instead of a child's.
  const std::string child = kHfgChildren[index];
  if (child.empty()) {
    workingEffect[index] = GetSceneObject().GetComponent<Platform::Engine::ParticleSystem>();
    return;
  }
  Platform::Engine::Transform* found = GetTransform().Find(child).Get();
  workingEffect[index] = found != nullptr ? found->GetSceneObject().GetComponent<Platform::Engine::ParticleSystem>()
                                          : Platform::Engine::Handle<Platform::Engine::ParticleSystem>{};
}

Platform::Engine::ParticleSystem* HomeFishGroundBuildingEffect::WorkingEffect(int32_t index) const {
  return workingEffect.at(index).Get();
}

Platform::Engine::TweenHandle HomeFishGroundBuildingEffect::Timer(float seconds, int32_t index) {
  Platform::Engine::Transform& trans = GetTransform();
  const float s = transScale;
  // The tween serves as a clock: it moves the scale to the value captured in transScale, so the
  // object should not visibly change.
  Platform::Engine::TweenHandle timer = Platform::Engine::Tweens::To(
      [&trans] { return trans.GetLocalScale(); }, [&trans](Platform::Engine::Vector3 v) { trans.SetLocalScale(v); },
      Platform::Engine::Vector3{s, s, s}, seconds);
  const Platform::Engine::Handle<HomeFishGroundBuildingEffect> self = Platform::Engine::HandleOf(this);
  // The handle lets a late completion find out that the component is gone, which ends the loop.
  timer->SetTarget(Platform::Engine::HandleOf(&trans)).OnComplete([self, index] {
    HomeFishGroundBuildingEffect* effect = self.Get();
    if (effect != nullptr && !effect->IsDestroy()) effect->PlayEffect(index);
  });
  return timer;
}

void HomeFishGroundBuildingEffect::PlayWorkingEffect() {
  // Must precede the timers, which use this as their target on all three axes, so the scale is
  // expected to be uniform.
  transScale = GetTransform().GetLocalScale().x;
  for (int32_t i = 0; i < kEffects; ++i) Timer(waitTime[i], i);
}

void HomeFishGroundBuildingEffect::PlayEffect(int32_t index) {
  // A missing effect is looked up again each round; the timer restarts even if nothing was found.
  if (!workingEffect[index]) FindEffect(index);
  if (Platform::Engine::ParticleSystem* system = workingEffect[index].Get()) system->Play();
  if (const Platform::Engine::TweenHandle& running = workingTweener[index]; running && running->IsActive())
    running->Kill(false);
  // For example, a wait of 1 and an interval of 3 play at about 1, 4 and 7 seconds.
  workingTweener[index] = Timer(intervalTime[index], index);
}
