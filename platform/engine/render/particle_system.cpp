/*
 * Runs a particle emitter on frame time. Update passes the frame's delta to Simulate, which ages
 * and drops particles first, then uses up the start delay, moves the pass time and emits. Play and
 * Stop only switch state and counters, on one system or a whole subtree, and leave the live
 * particles alone.
 */
#include "platform/engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/described_params.h"
#include "platform/engine/render/material_params.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {

void ParticleSystem::Play(bool withChildren) {
  ForSubtree(withChildren, [](ParticleSystem& system) {
    // Calling Play on a running system only raises the count; time, delay and carry restart only
    // from the stopped state.
    if (!system.mPlaying) {
      system.mTime = 0;
      system.mDelayLeft = system.mStartDelay;
      system.mEmitCarry = 0;
    }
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

// Takes a plain function pointer, so the lambdas passed in cannot capture and work only through
// their argument.
void ParticleSystem::ForSubtree(bool withChildren, void (*apply)(ParticleSystem& system)) {
  if (!withChildren) {
    apply(*this);
    return;
  }
  for (const Handle<ParticleSystem>& system : GetSceneObject().GetComponentsInChildren<ParticleSystem>(true))
    apply(*system);
}

void ParticleSystem::Simulate(float dt) {
  float step = dt * mSimulationSpeed;
  if (step <= 0) return;
  // Ageing comes before the playing check so that particles of a stopped system still die out, and
  // before emission so that the dead free room under the cap.
  for (Particle& p : mParticles) p.remainingLifetime -= step;
  std::erase_if(mParticles, [](const Particle& p) { return p.remainingLifetime <= 0; });
  if (!mPlaying) return;
  if (mDelayLeft > 0) {
    // Only the rest of the step after the delay counts: with 0.25 s of delay left and a step of 1,
    // 0.75 s go to time and emission.
    const float used = std::min(mDelayLeft, step);
    mDelayLeft -= used;
    step -= used;
    if (step <= 0) return;
  }
  mTime += step;
  // The zero check keeps fmod from dividing by zero; a system with no duration runs until stopped.
  // When looping with duration 5, a time of 5.5 wraps to 0.5.
  if (mTime >= mDuration && mDuration > 0) {
    if (mLoop) {
      mTime = std::fmod(mTime, mDuration);
    } else {
      mTime = mDuration;
      mPlaying = false;
    }
  }
  // At rate 10 and steps of 0.25 the first step yields 2.5, so 2 particles and a carry of 0.5; the
  // next reaches 3 and emits 3.
  mEmitCarry += mEmissionRate * step;
  while (mEmitCarry >= 1) {
    mEmitCarry -= 1;
    // A full system still uses up the carry, so blocked particles are lost and do not burst out
    // once room appears.
    if (static_cast<int32_t>(mParticles.size()) >= mMaxParticles) continue;
    mParticles.push_back({GetTransform().GetPosition(), mStartLifetime, mStartLifetime});
  }
}

int32_t ParticleSystem::GetParticles(std::vector<Particle>& out) const {
  out = mParticles;
  return static_cast<int32_t>(out.size());
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles, int32_t count) {
  // A negative count becomes 0 before the unsigned cast, where it would otherwise turn huge. The
  // cap is never negative, as SetMaxParticles clamps it.
  const size_t n = std::min<size_t>(std::min<size_t>(particles.size(), count < 0 ? 0 : static_cast<size_t>(count)),
                                    static_cast<size_t>(mMaxParticles));
  mParticles.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
  std::erase_if(mParticles, [](const Particle& p) { return p.remainingLifetime <= 0; });
}

ParticleSystemRenderer* ParticleSystem::GetRenderer() const {
  return GetSceneObject().GetComponent<ParticleSystemRenderer>().Get();
}

void ParticleSystem::ApplyParams(const nlohmann::json& params) {
  RequireKnownParams(params, {"duration", "loop", "startDelay", "simulationSpeed", "maxParticles",
                              "emissionRate", "startLifetime", "startDelayMultiplier", "materials",
                              "sortingOrder"});
  ReadParam(params, "duration", mDuration);
  ReadParam(params, "loop", mLoop);
  ReadParam(params, "startDelay", mStartDelay);
  ReadParam(params, "simulationSpeed", mSimulationSpeed);
  int32_t max = mMaxParticles;
  ReadParam(params, "maxParticles", max);
  // Goes through the setter so that a negative cap from the params becomes 0.
  SetMaxParticles(max);
  ReadParam(params, "emissionRate", mEmissionRate);
  ReadParam(params, "startLifetime", mStartLifetime);
  ReadParam(params, "startDelayMultiplier", mStartDelayMultiplier);
  if (params.contains("materials")) {
    ParticleSystemRenderer* renderer = GetRenderer();
    // Settings read above stay applied when this throws.
    if (renderer == nullptr)
      throw CommonLang::FormatException("materials: the object has no ParticleSystemRenderer before it");
    renderer->SetSharedMaterials(MaterialsFromParams(params["materials"]));
  }
  if (params.contains("sortingOrder")) {
    ParticleSystemRenderer* renderer = GetRenderer();
    if (renderer == nullptr)
      throw CommonLang::FormatException("sortingOrder: the object has no ParticleSystemRenderer before it");
    int32_t order = renderer->GetSortingOrder();
    ReadParam(params, "sortingOrder", order);
    renderer->SetSortingOrder(order);
  }
}

void ParticleSystem::Update() { Simulate(GetSceneObject().GetRuntime().DeltaTime()); }

void ParticleSystem::CloneInto(Component& copy) const {
  // Play state, counters, time and particles are left at their defaults in the copy.
  auto& other = static_cast<ParticleSystem&>(copy);
  other.mStartDelayMultiplier = mStartDelayMultiplier;
  other.mDuration = mDuration;
  other.mLoop = mLoop;
  other.mStartDelay = mStartDelay;
  other.mSimulationSpeed = mSimulationSpeed;
  other.mMaxParticles = mMaxParticles;
  other.mEmissionRate = mEmissionRate;
  other.mStartLifetime = mStartLifetime;
}

}  // namespace Platform::Engine
