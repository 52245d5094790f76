#include "platform/engine/render/particle_system.h"

#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {

void ParticleSystem::Play(bool withChildren) {
  if (!withChildren) {
    mPlaying = true;
    ++mPlayCount;
    return;
  }
  for (const Handle<ParticleSystem>& system : GetSceneObject().GetComponentsInChildren<ParticleSystem>(true))
    system->Play(false);
}

void ParticleSystem::Stop(bool withChildren) {
  if (!withChildren) {
    mPlaying = false;
    ++mStopCount;
    return;
  }
  for (const Handle<ParticleSystem>& system : GetSceneObject().GetComponentsInChildren<ParticleSystem>(true))
    system->Stop(false);
}

ParticleSystemRenderer* ParticleSystem::GetRenderer() const {
  return GetSceneObject().GetComponent<ParticleSystemRenderer>().Get();
}

void ParticleSystem::CloneInto(Component& copy) const {
  static_cast<ParticleSystem&>(copy).mStartDelayMultiplier = mStartDelayMultiplier;
}

}  // namespace Platform::Engine
