/*
 * Runs the particle systems below one scene object as a timed effect. OnInit gathers them into a
 * parameter block, Play starts them and zeroes the clocks, and OnUpdate adds up frame time until a
 * pass is over, then begins another or calls Stop. Stop reports the end through CallPlayFinished,
 * while ResetEffectComp halts without reporting. Play and SetSortingOrder call OnInit themselves,
 * so it has to stay cheap to repeat.
 */
#include "anim/effects/particels_effect_comp.h"

#include "anim/effects/effect_res_kinds.h"
#include "base/lang/exceptions.h"
#include "game_utils/particels_order_set.h"
#include "game_utils/transform_helper.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

using Platform::Engine::ParticleSystem;

std::shared_ptr<AClientEffectRes> ParticelsEffectComp::Res() const { return effectRes; }

void ParticelsEffectComp::SetRes(std::shared_ptr<AClientEffectRes> value) {
  // A resource of another kind fails the cast and leaves effectRes null.
  effectRes = std::dynamic_pointer_cast<ParticelsEffectRes>(std::move(value));
}

void ParticelsEffectComp::OnInit() {
  if (isDestroy) return;
  // An effect may be made under an inactive parent: take its components anyway.
  particles = GetSceneObject().GetComponentsInChildren<ParticleSystem>(true);
  // The block is built once and kept by later calls. One given through SetParticelsParam is used
  // as it is, and baseSpeed then stays unset.
  if (particelsParam == nullptr) {
    // Thrown before anything is stored, so a later call tries again.
    if (particles.empty()) throw CommonLang::InvalidOperationException("the effect has no particle systems");
    auto param = std::make_shared<ParticelsAnimationParam>();
    param->particles = particles;
    param->main = particles.front();
    param->totalTime = param->main->GetDuration();
    baseSpeed.emplace();
    for (const auto& system : particles) {
      const auto* renderer = system->GetRenderer();
      param->fristRenderEnabled.push_back(renderer != nullptr && renderer->IsEnabled());
      // One speed is pushed per system, in the order of particles, because SetTimeScale pairs the
      // two lists by index.
      baseSpeed->push_back(system->GetSimulationSpeed());
    }
    particelsParam = std::move(param);
  }
  SetEnabled(true);
}

bool ParticelsEffectComp::Play(bool loop) {
  if (!Alive()) return false;
  OnInit();
  lifeTime = 0;
  isLoop = loop;
  isPlaying = true;
  if (!GetSceneObject().ActiveSelf()) GetSceneObject().SetActive(true);
  for (const auto& s : particelsParam->particles)
    if (ParticleSystem* system = s.Get()) system->Play();
  particelsParam->playTime = 0;
  return true;
}

void ParticelsEffectComp::OnUpdate() {
  // The clocks run on frame time rather than on the state of the systems, so a pass ends even if a
  // system is still emitting.
  if (isDestroy || !Alive() || !isPlaying) return;
  const float dt = GetSceneObject().GetRuntime().DeltaTime();
  particelsParam->playTime += dt;
  lifeTime += dt;
  if (particelsParam->playTime < particelsParam->totalTime) return;
  ++lifePlayCount;
  // The limits are tested at a pass end and not in between. With a totalTime of 2 and a
  // configLifeTime of 3, a looping effect goes on past 3 and stops at about 4. A limit of 0 is
  // off.
  if ((configLifePlayCount >= 1 && configLifePlayCount == lifePlayCount) ||
      (configLifeTime > 0 && lifeTime >= configLifeTime) || !isLoop) {
    Stop();
    return;
  }
  particelsParam->playTime = 0;
}

void ParticelsEffectComp::StopSystems() {
  if (particelsParam == nullptr) return;
  for (const auto& s : particelsParam->particles)
    if (ParticleSystem* system = s.Get()) system->Stop(true);
  // A block given from outside need not list main among its particles, so main is stopped on its
  // own as well.
  if (ParticleSystem* main = particelsParam->main.Get()) main->Stop(true);
}

void ParticelsEffectComp::Stop() {
  if (!Alive()) return;
  // Cleared before CallPlayFinished, so whoever is told of the end already sees the effect as not
  // playing.
  isPlaying = false;
  StopSystems();
  CallPlayFinished();
}

void ParticelsEffectComp::StopAndClear() {
  if (!Alive()) return;
  Stop();
  QueueDestroy();
}

bool ParticelsEffectComp::EnableRender(bool enable) {
  if (!Alive() || particelsParam == nullptr) return false;
  // Hiding just deactivates the object and leaves the renderers' own switches alone.
  if (enable)
    for (const auto& s : particelsParam->particles)
      if (ParticleSystem* system = s.Get())
        if (auto* renderer = system->GetRenderer()) renderer->SetEnabled(true);
  GetSceneObject().SetActive(enable);
  return true;
}

void ParticelsEffectComp::SetSortingOrder(const std::string& sortingLayer, int32_t order) {
  if (!Alive()) return;
  OnInit();
  // A ParticelsOrderSet on the object takes over the sorting entirely; the loop below serves
  // objects without one and passes over disabled renderers.
  if (const auto orderSet = GetSceneObject().GetComponent<ParticelsOrderSet>()) {
    orderSet->SetSortingLayer(sortingLayer);
    orderSet->SetSortingOrder(order);
    return;
  }
  for (const auto& s : particelsParam->particles) {
    ParticleSystem* system = s.Get();
    auto* renderer = system != nullptr ? system->GetRenderer() : nullptr;
    if (renderer == nullptr || !renderer->IsEnabled()) continue;
    renderer->SetSortingLayerName(sortingLayer);
    renderer->SetSortingOrder(order);
  }
}

void ParticelsEffectComp::ResetEffectComp() {
  if (!Alive()) return;
  isPlaying = false;
  lifeTime = 0;
  EnableRender(false);
  StopSystems();
  SetPlayFinished(nullptr);
}

EffectCompHandle ParticelsEffectComp::Copy(Platform::Engine::Transform* parent) {
  if (isDestroy || !Alive()) return {};
  const auto copy = GetSceneObject().GetRuntime().Instantiate(GetSceneObject(), parent);
  if (!copy) return {};
  return copy->GetComponent<ParticelsEffectComp>();
}

void ParticelsEffectComp::SetTimeScale(float timeScale) {
  if (particles.empty() || !baseSpeed) return;
  // Scales the recorded speed, not the present one, so repeated calls do not build up: a base of 2
  // becomes 1 at scale 0.5 and 2 again at scale 1. Both lengths are checked because OnInit
  // refreshes particles but not baseSpeed.
  for (size_t i = 0; i < particles.size() && i < baseSpeed->size(); ++i)
    if (ParticleSystem* system = particles[i].Get()) system->SetSimulationSpeed((*baseSpeed)[i] * timeScale);
}
