/*
 * Keeps the effects attached to a map prop and fades the prop's sprite. BindEffect lists an effect
 * once and adjusts its sorting and scale; DisposeEffect hands the whole list back, and OnRemoved
 * calls it so no listed effect outlives the prop. SortingOrder is read at binding time, so it must
 * be set before BindEffect.
 */
#include "home/view/home_atmosphere_object.h"

#include <utility>

#include "anim/effects/map_effect_object.h"
#include "home/view/home_prop_host.h"
#include "map_view/sort_sprite_fade.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

void HomeAtmosphereObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  GameUtils::EnsureLifecycleCompRegistered(registry);
  if (registry.Find("HomeAtmosphereObject") == nullptr)
    registry.Register<HomeAtmosphereObject, LifecycleComp>("HomeAtmosphereObject",
                                                           "Game.Map.Home.HomeAtmosphereObject");
}

HomeAtmosphereObject::ObjectHandle HomeAtmosphereObject::Object() const {
  return Platform::Engine::HandleOf(&GetSceneObject());
}

void HomeAtmosphereObject::BindEffect(IClientEffectComp* effect) {
  if (effect == nullptr) return;
  if (effectList == nullptr) effectList = std::make_unique<std::vector<EffectCompHandle>>();
  // Scaling multiplies the current scale, so binding twice would shrink twice: 1 becomes 0.06,
  // then 0.0036.
  for (const EffectCompHandle& listed : *effectList)
    if (listed.Get() == effect) return;
  effectList->push_back(effect->Self());
  effect->SetSortingOrder(MapEffectObject::kSortingLayer, SortingOrder);
  Platform::Engine::Transform& trans = effect->GetTransform();
  const Platform::Engine::Vector3 s = trans.GetLocalScale();
  trans.SetLocalScale({s.x * kEffectScale, s.y * kEffectScale, s.z * kEffectScale});
}

void HomeAtmosphereObject::DisposeEffect() {
  // The list is moved out before the loop, so a nested or repeated call finds null and returns.
  std::unique_ptr<std::vector<EffectCompHandle>> taken = std::move(effectList);
  if (taken == nullptr) return;
  for (const EffectCompHandle& effect : *taken) DestroyHomePropEffect(effect);
}

void HomeAtmosphereObject::DOFade(float value, float time, std::function<void()> callback) {
  const auto sprite = GetSceneObject().GetComponentInChildren<Platform::Engine::SpriteRenderer>(true);
  if (!sprite) return;
  // A fade still running is stopped first, so two tweens never drive the sprite at once.
  if (fadeTween) fadeTween->Kill();
  fadeTween = SortSpriteFade(sprite, value, time);
  if (!fadeTween) return;
  const auto self = Platform::Engine::HandleOf(this);
  fadeTween->OnComplete([self, callback = std::move(callback)] {
    // The finished tween is released before the callback, which may therefore start another fade.
    // The callback runs even if the prop is gone by then.
    if (HomeAtmosphereObject* prop = self.Get()) prop->fadeTween = nullptr;
    if (callback) callback();
  });
}

void HomeAtmosphereObject::OnRemoved() {
  LifecycleComp::OnRemoved();
  DisposeEffect();
}
