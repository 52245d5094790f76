#include "platform/engine/render/particle_system.h"

#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {

void ParticleSystem::Play(bool withChildren) {
  ForSubtree(withChildren, [](ParticleSystem& system) {
    system.mPlaying = true;
    ++system.mPlayCount;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForSubtree(withChildren, [](ParticleSystem& system) {
    system.mPlaying = false;
    ++system.mStopCount;
  });
}

void ParticleSystem::ForSubtree(bool withChildren, void (*apply)(ParticleSystem& system)) {
  if (!withChildren) {
    apply(*this);
    return;
  }
  for (const Handle<ParticleSystem>& system : GetSceneObject().GetComponentsInChildren<ParticleSystem>(true))
    apply(*system);
}

ParticleSystemRenderer* ParticleSystem::GetRenderer() const {
  return GetSceneObject().GetComponent<ParticleSystemRenderer>().Get();
}

void ParticleSystem::CloneInto(Component& copy) const {
  static_cast<ParticleSystem&>(copy).mStartDelayMultiplier = mStartDelayMultiplier;
}

}  // namespace Platform::Engine
