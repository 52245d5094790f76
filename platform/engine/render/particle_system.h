#pragma once

// ParticleSystem: an emitter on an object. Play and Stop record whether
// the system runs and count the calls; the main settings (duration, loop,
// start delay, simulation speed, particle cap) are kept as set. Particles
// are simulated only as far as callers read them: while playing on a live
// object, Simulate(dt) emits `emissionRate` particles a second (with a
// fractional carry, so the count is deterministic), ages the live ones and
// drops those whose remaining lifetime runs out. The live particles can be
// read and written back (GetParticles / SetParticles).
//
// Play and Stop with `withChildren` act on every system of the object's
// subtree, inactive objects included, depth first in sibling order. Stop
// keeps the particles that are alive (they die out by their lifetime).
//
// Described params: "duration", "loop", "startDelay", "simulationSpeed",
// "maxParticles", "emissionRate", "startLifetime", "startDelayMultiplier",
// and "materials" — a list of {"name", "texture": [name, w, h]} put into
// the object's ParticleSystemRenderer (which must come first on the
// object), each a new material with its own main texture.
//
// A copy made by Runtime::Instantiate takes the settings; it has played
// nothing yet and has no particles.
//
// Threading: main thread only.

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/described_component.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {

class ParticleSystemRenderer;

struct Particle {
  Vector3 position;
  float remainingLifetime = 0;
  float startLifetime = 0;
};

class ParticleSystem final : public Behaviour, public IDescribedComponent {
 public:
  // 0 by default.
  float GetStartDelayMultiplier() const noexcept { return mStartDelayMultiplier; }
  void SetStartDelayMultiplier(float multiplier) noexcept { mStartDelayMultiplier = multiplier; }

  // One pass in seconds; 5 by default.
  float GetDuration() const noexcept { return mDuration; }
  void SetDuration(float duration) noexcept { mDuration = duration; }
  bool GetLoop() const noexcept { return mLoop; }
  void SetLoop(bool loop) noexcept { mLoop = loop; }
  float GetStartDelay() const noexcept { return mStartDelay; }
  void SetStartDelay(float delay) noexcept { mStartDelay = delay; }
  // 1 by default.
  float GetSimulationSpeed() const noexcept { return mSimulationSpeed; }
  void SetSimulationSpeed(float speed) noexcept { mSimulationSpeed = speed; }
  // 1000 by default.
  int32_t GetMaxParticles() const noexcept { return mMaxParticles; }
  void SetMaxParticles(int32_t max) noexcept { mMaxParticles = max < 0 ? 0 : max; }
  float GetEmissionRate() const noexcept { return mEmissionRate; }
  void SetEmissionRate(float rate) noexcept { mEmissionRate = rate; }

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  bool IsPlaying() const noexcept { return mPlaying; }
  int32_t PlayCount() const noexcept { return mPlayCount; }
  int32_t StopCount() const noexcept { return mStopCount; }
  // Seconds into the current pass (after the start delay); wraps while
  // looping, stops the system at the end of a pass otherwise.
  float GetTime() const noexcept { return mTime; }

  // Advances the simulation by `dt` × simulation speed.
  void Simulate(float dt);
  int32_t GetParticleCount() const noexcept { return static_cast<int32_t>(mParticles.size()); }
  // Copies the live particles into `out` (resized) and returns their count.
  int32_t GetParticles(std::vector<Particle>& out) const;
  // Replaces the live particles with the first `count` of `particles`
  // (capped at the maximum); a particle without remaining life is dropped.
  void SetParticles(const std::vector<Particle>& particles, int32_t count);

  // The renderer on this object; null when it has none.
  ParticleSystemRenderer* GetRenderer() const;

  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void Update() override;
  void CloneInto(Component& copy) const override;

 private:
  // Applies `apply` to this system, or with `withChildren` to every system
  // of the subtree (inactive objects included).
  void ForSubtree(bool withChildren, void (*apply)(ParticleSystem& system));

  float mStartDelayMultiplier = 0;
  float mDuration = 5;
  bool mLoop = true;
  float mStartDelay = 0;
  float mSimulationSpeed = 1;
  int32_t mMaxParticles = 1000;
  float mEmissionRate = 0;
  float mStartLifetime = 1;
  bool mPlaying = false;
  int32_t mPlayCount = 0;
  int32_t mStopCount = 0;
  float mTime = 0;
  float mDelayLeft = 0;
  float mEmitCarry = 0;
  std::vector<Particle> mParticles;
};

}  // namespace Platform::Engine
