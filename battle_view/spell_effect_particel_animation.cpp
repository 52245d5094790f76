/*
 * Runs an effect in one of two modes, chosen by whether a director is bound. With one, play, pause
 * and re-timing go to the director and its animator; without one, they go to the particle systems.
 * Each override calls the base class first and then adds its own part. SetRenderer records the
 * simulation speeds that SetTimeScale later multiplies, so psList and director have to be filled
 * before it runs.
 */
#include "battle_view/spell_effect_particel_animation.h"

#include <utility>

#include "battle_view/battle_effect_res.h"
#include "platform/assets/asset.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/playable_director.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"

using Platform::Engine::Handle;
using Platform::Engine::ParticleSystem;
using Platform::Engine::PlayableDirector;
using Platform::Engine::Renderer;

namespace {

// The director's graph: there while it has a timeline to play.
bool GraphValid(const PlayableDirector* director) {
  return director != nullptr && director->GetPlayableAsset() != nullptr;
}

// Holds (or lets run again) every particle system under `root`'s object,
// inactive ones included.
void HoldSystems(ParticleSystem& root, bool hold) {
  for (const Handle<ParticleSystem>& system : root.GetSceneObject().GetComponentsInChildren<ParticleSystem>(true))
    system->SetEnabled(!hold);
}

}  // namespace

SpellEffectParticelAnimation::SpellEffectParticelAnimation(std::string fileName, BaseBattleObject* battleObject,
                                                           EffectComp effectComp)
    : SpellEffectAnimation(std::move(fileName), battleObject, std::move(effectComp)) {}

EffectAnimationTypeEnum SpellEffectParticelAnimation::Type() const { return EffectAnimationTypeEnum::Particels; }

void SpellEffectParticelAnimation::SetRenderer(const RendererRef& value) {
  SpellEffectAnimation::SetRenderer(value);
  if (director) return;
  baseSpeeds.clear();
  // A system that is already gone still takes an entry, so baseSpeeds[i] keeps belonging to
  // psList[i].
  for (const Handle<ParticleSystem>& system : psList)
    baseSpeeds.push_back(system ? system->GetSimulationSpeed() : 1.0f);
}

void SpellEffectParticelAnimation::SetSortingOrder(int32_t order) {
  SpellEffectAnimation::SetSortingOrder(order);
  const Renderer* main = renderer.Get();
  if (main == nullptr) return;
  // Kept as found: every call adds `order` again.
  for (const Handle<Renderer>& each : main->GetSceneObject().GetComponentsInChildren<Renderer>(true)) {
    // The search starts at the main renderer's own object and returns that renderer too, so it is
    // skipped here.
    if (each.Get() != main) each->SetSortingOrder(each->GetSortingOrder() + order);
  }
}

void SpellEffectParticelAnimation::SetTimeScale(float timeScale) {
  SpellEffectAnimation::SetTimeScale(timeScale);
  if (director) {
    // Without a timeline neither the animator nor timelineSpeed changes.
    if (!GraphValid(director.Get())) return;
    if (Platform::Engine::Animator* anim = timelineAnimator.Get()) anim->SetSpeed(timeScale);
    timelineSpeed = timeScale;
    return;
  }
  // A system gone since the load is skipped; the others are re-timed.
  for (size_t i = 0; i < psList.size() && i < baseSpeeds.size(); ++i) {
    // Scaling starts from the recorded speed, not the current one, so calls don't compound: base 2
    // at scale 0.5 gives 1, and then at scale 3 gives 6.
    if (ParticleSystem* system = psList[i].Get()) system->SetSimulationSpeed(baseSpeeds[i] * timeScale);
  }
}

void SpellEffectParticelAnimation::Pause(bool pause) {
  SpellEffectAnimation::Pause(pause);
  if (PlayableDirector* timelineDirector = director.Get()) {
    if (pause)
      timelineDirector->Pause();
    else
      timelineDirector->Play();
    return;
  }
  ParticleSystem* first = ps.Get();
  if (first == nullptr) return;
  HoldSystems(*first, pause);
  if (!pause) first->Play(true);
}

void SpellEffectParticelAnimation::Play() {
  SpellEffectAnimation::Play();
  if (PlayableDirector* timelineDirector = director.Get()) {
    timelineDirector->Play();
    directorPlayed = true;
    return;
  }
  if (ParticleSystem* first = ps.Get()) first->Play(true);
}

bool SpellEffectParticelAnimation::updateDirector() const {
  const PlayableDirector* timelineDirector = director.Get();
  // The Paused state alone doesn't mean the end: directorPlayed rules out a director that Play
  // never started, and isPause one that is only being held.
  return GraphValid(timelineDirector) && directorPlayed && !isPause &&
         timelineDirector->GetState() == PlayableDirector::PlayState::Paused;
}
