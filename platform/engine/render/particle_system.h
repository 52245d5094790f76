#pragma once

// ParticleSystem: an emitter on an object. Nothing is simulated; Play and
// Stop record whether the system runs and count the calls, and the
// start-delay multiplier is kept as set. Its renderer is the
// ParticleSystemRenderer of the same object, when there is one.
//
// Play and Stop with `withChildren` act on every system of the object's
// subtree, inactive objects included, depth first in sibling order.
//
// A copy made by Runtime::Instantiate takes the start-delay multiplier; it
// has played nothing yet.
//
// Threading: main thread only.

#include <cstdint>

#include "platform/engine/component.h"

namespace Platform::Engine {

class ParticleSystemRenderer;

class ParticleSystem final : public Component {
 public:
  // 0 by default.
  float GetStartDelayMultiplier() const noexcept { return mStartDelayMultiplier; }
  void SetStartDelayMultiplier(float multiplier) noexcept { mStartDelayMultiplier = multiplier; }

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  bool IsPlaying() const noexcept { return mPlaying; }
  int32_t PlayCount() const noexcept { return mPlayCount; }
  int32_t StopCount() const noexcept { return mStopCount; }

  // The renderer on this object; null when it has none.
  ParticleSystemRenderer* GetRenderer() const;

 protected:
  void CloneInto(Component& copy) const override;

 private:
  // Applies `apply` to this system, or with `withChildren` to every system
  // of the subtree (inactive objects included).
  void ForSubtree(bool withChildren, void (*apply)(ParticleSystem& system));

  float mStartDelayMultiplier = 0;
  bool mPlaying = false;
  int32_t mPlayCount = 0;
  int32_t mStopCount = 0;
};

}  // namespace Platform::Engine
