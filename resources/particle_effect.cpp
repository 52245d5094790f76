/*
 * Collects the particle systems and materials below one object, plays and stops them, and brings
 * delayed systems back in Update. SetParticleMask has to run before Play or Stop, since both work
 * on the list it fills and return at once while that list is empty. Play and Update share
 * delayTime: above zero it is a running countdown, otherwise Update has nothing to do.
 */
#include "resources/particle_effect.h"

#include <algorithm>
#include <array>

#include "platform/engine/component_registry.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace Tools::Pool {

namespace {

constexpr std::array<std::string_view, 3> kParticleEffectLayerNames = {"BottomLayer", "MiddleLayer",
                                                                       "TopLayer"};

}  // namespace

void ParticleEffect::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<ParticleEffect, LifecycleComp>("ParticleEffect", "Tools.Pool.ParticleEffect");
}

void ParticleEffect::Play(const PlayCallback& /*callback*/, bool setDelay) {
  if (IsDestroy() || particleSystemList.empty()) return;
  if (setDelay) {
    for (const auto& system : particleSystemList) {
      Platform::Engine::ParticleSystem* live = system.Get();
      if (live == nullptr || live->GetStartDelayMultiplier() <= 0) continue;
      live->GetSceneObject().SetActive(false);
      // One countdown serves the whole effect, so a later delayed system overwrites an earlier
      // one: delays of 0.5 and then 0.2 bring both back after 0.2 seconds.
      delayTime = live->GetStartDelayMultiplier();
    }
  }
  // The first system is the effect's root; it plays the ones below it.
  if (Platform::Engine::ParticleSystem* first = particleSystemList.front().Get()) first->Play(true);
}

void ParticleEffect::Stop() {
  if (IsDestroy() || particleSystemList.empty()) return;
  for (const auto& system : particleSystemList)
    if (Platform::Engine::ParticleSystem* live = system.Get()) live->Stop(true);
}

void ParticleEffect::SetParticleMask(std::string_view effectName, Platform::Engine::Transform* /*maskRectTrans*/) {
  EffectName.assign(effectName);
  GetMaskMaterialList();
}

void ParticleEffect::GetMaskMaterialList() {
  particleSystemList = GetSceneObject().GetComponentsInChildren<Platform::Engine::ParticleSystem>(true);
  for (const auto& system : particleSystemList) {
    Platform::Engine::ParticleSystemRenderer* renderer = system->GetRenderer();
    if (renderer == nullptr) continue;
    std::shared_ptr<Platform::Engine::Material> material = renderer->GetMaterial();
    if (material == nullptr) continue;
    // The list is not cleared between collections, so a reused effect adds only materials it does
    // not hold yet. Materials are compared by pointer.
    if (std::find(maskMaterialList.begin(), maskMaterialList.end(), material) == maskMaterialList.end())
      maskMaterialList.push_back(std::move(material));
  }
}

Platform::Engine::Canvas* ParticleEffect::BelongToCanvas() {
  if (Platform::Engine::Canvas* known = _belongToCanvas.Get()) return known;
  // Starts at the parent, so the effect's own name is not tested. The first layer name met ends
  // the walk even when that object has no canvas; the result is then null and the next call
  // searches again.
  for (auto parent = GetTransform().GetParent(); parent; parent = parent->GetParent()) {
    const std::string& name = parent->GetName();
    if (std::find(kParticleEffectLayerNames.begin(), kParticleEffectLayerNames.end(), name) ==
        kParticleEffectLayerNames.end())
      continue;
    _belongToCanvas = parent->GetSceneObject().GetComponent<Platform::Engine::Canvas>();
    break;
  }
  return _belongToCanvas.Get();
}

void ParticleEffect::Update() {
  if (delayTime <= 0) return;
  delayTime -= GetSceneObject().GetRuntime().DeltaTime();
  // With 0.05 left, a frame of 0.02 leaves 0.03 and the wait goes on; the frame that reaches zero
  // or less switches on every listed system still alive.
  if (delayTime > 0) return;
  for (const auto& system : particleSystemList)
    if (Platform::Engine::ParticleSystem* live = system.Get()) live->GetSceneObject().SetActive(true);
  delayTime = 0;
}

}  // namespace Tools::Pool
