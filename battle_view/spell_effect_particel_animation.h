#pragma once

// SpellEffectParticelAnimation: the particle kind of effect animation. An
// instance either plays its particle systems directly, re-timed by the
// battle's time scale through their simulation speeds, or is driven by a
// timeline director, which is re-timed instead (its particle systems keep
// their speeds).
//
// The engine's director has no playable graph of its own: its graph is
// taken as valid while it has a timeline, the root playable's speed is
// kept in timelineSpeed and its end is the director having stopped after
// Play. Pausing particle systems without a director switches the systems
// off (their time and particles hold) and on again.
//
// Threading: main thread only.

#include <memory>
#include <vector>

#include "battle_view/spell_effect_animation.h"

namespace Platform::Assets {
class Timeline;
}
namespace Platform::Engine {
class ParticleSystem;
class PlayableDirector;
}  // namespace Platform::Engine

class SpellEffectParticelAnimation : public SpellEffectAnimation {
 public:
  SpellEffectParticelAnimation(std::string fileName, BaseBattleObject* battleObject, EffectComp effectComp);

  EffectAnimationTypeEnum Type() const override;
  // Without a director also records baseSpeeds.
  void SetRenderer(const RendererRef& renderer) override;
  // Every other renderer under the main one gets `order` added.
  void SetSortingOrder(int32_t order) override;
  void SetTimeScale(float timeScale) override;
  void Pause(bool pause) override;
  void Play() override;

  // True when the director's graph is valid and has played to its end.
  bool updateDirector() const;

  std::vector<Platform::Engine::Handle<Platform::Engine::ParticleSystem>> psList;
  Platform::Engine::Handle<Platform::Engine::ParticleSystem> ps;
  std::vector<float> baseSpeeds;
  Platform::Engine::Handle<Platform::Engine::PlayableDirector> director;
  std::shared_ptr<Platform::Assets::Timeline> timeline;
  // The director's duration, seconds.
  float timelineLifeMS = 0;
  Platform::Engine::Handle<Platform::Engine::Animator> timelineAnimator;
  // The speed of the director's root playable.
  float timelineSpeed = 1;

 private:
  bool directorPlayed = false;
};
