/*
 * Creates, plays and ends shown battle effects on instances taken from the effect pool.
 * LoadSpellAnimation asks the hook for the kind, takes an instance and lets Build wrap it;
 * MakeAnimatorAnimation skips the hook. Afterwards speed and isPause decide how fast the animator
 * runs, and audioInstanceId links the animation to its sound. That id arrives through a callback,
 * so a liveness token guards against an animation that is gone by then. The instance goes back
 * through Destroy, not through the destructor.
 */
#include "battle_view/spell_effect_animation.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "battle_flow/battle_view_port.h"
#include "battle_flow/game_module_battle.h"
#include "battle_view/base_battle_object.h"
#include "battle_view/battle_audio_comp.h"
#include "battle_view/battle_effect_res.h"
#include "battle_view/client_battle_effect_pool.h"
#include "battle_view/spell_effect_line_animation.h"
#include "battle_view/spell_effect_particel_animation.h"
#include "game_utils/fun.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/playable_director.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "ui/audio/audio_clamp.h"

using Platform::Engine::Animator;
using Platform::Engine::Handle;
using Platform::Engine::Renderer;
using Platform::Engine::SceneObject;

namespace {

// The source of the view's sound `audioInstanceId`, or null.
Platform::Engine::AudioSource* PlayingSource(BaseBattleObject* view, int32_t audioInstanceId) {
  if (view == nullptr || audioInstanceId == 0) return nullptr;
  BattleAudioComp* audio = view->audioComp.Get();
  if (audio == nullptr) return nullptr;
  const auto it = audio->playingAudioSource.find(audioInstanceId);
  return it != audio->playingAudioSource.end() ? it->second.Get() : nullptr;
}

// The effect resource kind the hook's answer names: 3 line, 2 particles,
// anything else the animator.
EffectAnimationTypeEnum KindOf(int32_t effectType) {
  if (effectType == 3) return EffectAnimationTypeEnum::Line;
  if (effectType == 2) return EffectAnimationTypeEnum::Particels;
  return EffectAnimationTypeEnum::Animator;
}

// Thrown when an instance lacks what its kind needs; becomes the load error.
struct BuildError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Wraps a pooled instance in the animation of its kind. Throws BuildError when a required
// component is missing, and the caller then has to return the instance to the pool.
std::shared_ptr<SpellEffectAnimation> Build(EffectAnimationTypeEnum kind, const std::string& fileName,
                                            BaseBattleObject* view,
                                            const Handle<ClientBattleEffectResComp>& comp) {
  SceneObject& instance = comp->GetSceneObject();
  switch (kind) {
    case EffectAnimationTypeEnum::Animator: {
      auto animation = std::make_shared<SpellEffectAnimatorAnimation>(fileName, view, comp);
      const Handle<Platform::Engine::SpriteRenderer> sprite =
          instance.GetComponentInChildren<Platform::Engine::SpriteRenderer>(true);
      animation->SetRenderer(sprite);
      // SetRenderer runs first, so a missing renderer is also logged with the file name before the
      // throw. The animator below may be absent: the methods that use it check for null.
      if (!sprite) throw BuildError("no sprite renderer");
      animation->animator = instance.GetComponentInChildren<Animator>(true);
      animation->IsValid = true;
      return animation;
    }
    case EffectAnimationTypeEnum::Particels: {
      auto animation = std::make_shared<SpellEffectParticelAnimation>(fileName, view, comp);
      animation->director = instance.GetComponentInChildren<Platform::Engine::PlayableDirector>(true);
      if (Platform::Engine::PlayableDirector* director = animation->director.Get()) {
        animation->timeline = director->GetPlayableAsset();
        // Kept in seconds despite the name: a DurationMs of 1500 becomes 1.5, and no asset gives
        // 0.
        animation->timelineLifeMS =
            animation->timeline != nullptr ? static_cast<float>(animation->timeline->DurationMs()) / 1000.0f : 0;
        animation->timelineAnimator = instance.GetComponentInChildren<Animator>(true);
      }
      animation->psList = instance.GetComponentsInChildren<Platform::Engine::ParticleSystem>(true);
      if (animation->psList.empty()) throw BuildError("no particle system");
      animation->ps = animation->psList.front();
      animation->SetRenderer(Platform::Engine::HandleOf<Renderer>(animation->ps->GetRenderer()));
      animation->IsValid = true;
      return animation;
    }
    case EffectAnimationTypeEnum::Line: {
      auto animation = std::make_shared<SpellEffectLineAnimation>(fileName, view, comp);
      const Handle<Platform::Engine::LineRenderer> line = instance.GetComponent<Platform::Engine::LineRenderer>();
      animation->SetRenderer(line);
      if (!line) throw BuildError("no line renderer");
      // IsValid is not set here: SetLinkEffect sets it, and Update of the line kind does nothing
      // until then.
      return animation;
    }
  }
  throw BuildError("unknown kind");
}

}  // namespace

// ---------------------------------------------------------------- loading

std::shared_ptr<SpellEffectAnimation> SpellEffectAnimation::LoadSpellAnimation(AssetLoader& /*assetLoader*/,
                                                                               const std::string& fileName,
                                                                               Platform::Engine::Transform* parent,
                                                                               IBattleView* battleObject) {
  const auto effectTypeOf = GameModuleBattle::GetSpellEffectTypeFunc;
  if (!effectTypeOf) return nullptr;
  const int32_t effectType = effectTypeOf(CommonLang::Str(fileName));
  if (effectType == -1) return nullptr;
  ClientBattleEffectPool* pool = ClientBattleEffectPool::Instance();
  if (pool == nullptr) return nullptr;
  const EffectAnimationTypeEnum kind = KindOf(effectType);
  const Handle<ClientBattleEffectResComp> comp = pool->LoadEffectObject(fileName, kind, parent);
  if (!comp) return nullptr;
  try {
    // The dynamic_cast gives null for a null battleObject or one of another type, and the
    // animation then runs without sound.
    return Build(kind, fileName, dynamic_cast<BaseBattleObject*>(battleObject), comp);
  } catch (const std::exception&) {
    Fun::LogErr("LoadSpellAnimation Error fileName = " + fileName);
    // The instance would otherwise stay out of the pool for good.
    if (comp) pool->DestroyEffectObj(comp);
    return nullptr;
  }
}

// Unlike Build, this accepts an instance without a sprite renderer or animator: SetRenderer logs
// the null and SetAnimation still marks the result valid.
std::shared_ptr<SpellEffectAnimatorAnimation> MakeAnimatorAnimation(const std::string& fileName,
                                                                    BaseBattleObject* battleObject,
                                                                    Platform::Engine::Transform* parent) {
  ClientBattleEffectPool* pool = ClientBattleEffectPool::Instance();
  if (pool == nullptr) return nullptr;
  const Handle<ClientBattleEffectResComp> comp =
      pool->LoadEffectObject(fileName, EffectAnimationTypeEnum::Animator, parent);
  if (!comp) return nullptr;
  auto animation = std::make_shared<SpellEffectAnimatorAnimation>(fileName, battleObject, comp);
  SceneObject& instance = comp->GetSceneObject();
  animation->SetRenderer(instance.GetComponentInChildren<Platform::Engine::SpriteRenderer>(true));
  animation->SetAnimation(instance.GetComponentInChildren<Animator>(true));
  return animation;
}

// ---------------------------------------------------------------- base

SpellEffectAnimation::SpellEffectAnimation(std::string fileName, BaseBattleObject* battleObject,
                                           EffectComp effectComp)
    : battleObject(battleObject), fileName(std::move(fileName)), effectComp(std::move(effectComp)) {
  // Reads the member, because the parameter of the same name has already been moved from.
  instanceId = this->effectComp.InstanceId();
}

// Leaves the pooled instance alone; giving it back takes a call to Destroy. mAlive goes with the
// object, which turns the callbacks of late sounds into no-ops.
SpellEffectAnimation::~SpellEffectAnimation() = default;

SpellEffectAnimation::GameObject SpellEffectAnimation::Object() const {
  const ClientBattleEffectResComp* comp = effectComp.Get();
  return comp != nullptr ? Platform::Engine::HandleOf(&comp->GetSceneObject()) : GameObject{};
}

SpellEffectAnimation::GameObject SpellEffectAnimation::RenderObject() const {
  const Renderer* main = renderer.Get();
  return main != nullptr ? Platform::Engine::HandleOf(&main->GetSceneObject()) : GameObject{};
}

void SpellEffectAnimation::Pause(bool pause) {
  isPause = pause;
  if (Platform::Engine::AudioSource* source = PlayingSource(battleObject, audioInstanceId)) {
    if (pause)
      source->Pause();
    else
      source->UnPause();
  }
}

void SpellEffectAnimation::SetRenderer(const RendererRef& value) {
  renderer = value;
  if (!value) Fun::OutputLog(2, "Renderer = null " + fileName);
}

void SpellEffectAnimation::SetSortingOrder(int32_t order) {
  if (Renderer* main = renderer.Get()) main->SetSortingOrder(order);
}

void SpellEffectAnimation::SetTimeScale(float timeScale) {
  // Kept for later too: PlayEffectSound starts new sounds at this speed, and the animator kind
  // returns to it after a pause.
  speed = timeScale;
  if (Platform::Engine::AudioSource* source = PlayingSource(battleObject, audioInstanceId))
    source->SetPitch(AudioClampSpeed(timeScale));
}

// Gives the instance up by one of two routes. With an enabled pool it goes back there, unless its
// component is gone or already marked IsDestroy. Otherwise a loader destroys the scene object: the
// view's or, without a view, the battle host's.
void SpellEffectAnimation::Destroy() {
  ClientBattleEffectPool* pool = ClientBattleEffectPool::Instance();
  if (pool != nullptr && pool->IsEnabled()) {
    if (ClientBattleEffectResComp* comp = effectComp.Get(); comp != nullptr && !comp->IsDestroy)
      pool->DestroyEffectObj(effectComp);
    return;
  }
  const GameObject object = Object();
  if (!object) return;
  AssetLoader& loader = battleObject != nullptr ? battleObject->assetLoader : BattleMain::assetLoader();
  loader.DestroyGameObject(object, GameUtils::DespawnType::Destroy);
}

void SpellEffectAnimation::Play() {
  if (SceneObject* object = Object().Get()) object->SetActive(true);
  if (HasSound() && audioInstanceId == 0) PlayEffectSound();
}

void SpellEffectAnimation::PlayEffectSound() {
  if (battleObject == nullptr) return;
  // The callback captures a raw this, so it tests the weak token before touching any member. The
  // view is held by handle for the same reason: it may be gone when the answer comes.
  std::weak_ptr<bool> alive = mAlive;
  const Handle<BaseBattleObject> view = Platform::Engine::HandleOf(battleObject);
  battleObject->PlaySound(soundPath, isLoop, speed, [this, alive, view](int32_t id) {
    if (alive.expired()) return;
    audioInstanceId = id;
    // Ids are the sources' and a source serves the next sound once this one
    // ends: forget the id then, so that a later stop never ends a stranger.
    const BaseBattleObject* owner = view.Get();
    BattleAudioComp* audio = owner != nullptr ? owner->audioComp.Get() : nullptr;
    if (audio == nullptr) return;
    const auto finished = audio->playingAudioFinished.find(id);
    // No entry means there is no end to hook into, so the id stays until something else replaces
    // or clears it.
    if (finished == audio->playingAudioFinished.end()) return;
    // Wraps the handler already registered and calls it first, so whoever set it still hears of
    // the end. The id is compared because a newer sound may have taken its place: if 7 ends while
    // audioInstanceId is 9, the 9 stays.
    finished->second = [previous = std::move(finished->second), this, alive](int32_t ended) {
      if (previous) previous(ended);
      if (!alive.expired() && audioInstanceId == ended) audioInstanceId = 0;
    };
  });
}

// A life of 0 or less is over at the first unpaused call. With lifeMS 0.05 and steps of 0.03 the
// first call leaves 0.02 and returns false; the second passes zero, stops the sound and returns
// true.
bool SpellEffectAnimation::UpdateAnimation(float detalMS) {
  if (isPause) return false;
  if (lifeMS > 0) lifeMS -= detalMS;
  if (lifeMS > 0) return false;
  DisposeAudio();
  return true;
}

void SpellEffectAnimation::DisposeAudio() {
  if (!HasSound() || audioInstanceId == 0) return;
  const int32_t id = audioInstanceId;
  // Cleared before StopSound, so a handler that runs during the stop finds no matching id and a
  // second call does nothing.
  audioInstanceId = 0;
  if (battleObject != nullptr) battleObject->StopSound(id);
}

// ---------------------------------------------------------------- animator kind

SpellEffectAnimatorAnimation::SpellEffectAnimatorAnimation(std::string fileName, BaseBattleObject* battleObject,
                                                           EffectComp effectComp)
    : SpellEffectAnimation(std::move(fileName), battleObject, std::move(effectComp)) {
  // The state to play is named after the file: an effect file fire needs a state fire_Anim in its
  // animator. The member is read since the parameter has been moved from.
  animationName = this->fileName + "_Anim";
  animationHash = Animator::StringToHash(animationName);
}

EffectAnimationTypeEnum SpellEffectAnimatorAnimation::Type() const { return EffectAnimationTypeEnum::Animator; }

void SpellEffectAnimatorAnimation::SetRenderer(const RendererRef& value) {
  SpellEffectAnimation::SetRenderer(value);
  baseOrders.clear();
  const Renderer* main = value.Get();
  if (main == nullptr) return;
  for (const Handle<Renderer>& each : main->GetSceneObject().GetComponentsInChildren<Renderer>(true))
    baseOrders.push_back(each->GetSortingOrder());
}

void SpellEffectAnimatorAnimation::SetSortingOrder(int32_t order) {
  SpellEffectAnimation::SetSortingOrder(order);
  const Renderer* main = renderer.Get();
  // A lone renderer keeps the plain order set above, and its recorded one is not added. With
  // several, each gets order plus its own: baseOrders 0 and 2 with order 10 give 10 and 12, which
  // preserves the layering inside the effect.
  if (main == nullptr || baseOrders.size() <= 1) return;
  const auto all = main->GetSceneObject().GetComponentsInChildren<Renderer>(true);
  for (size_t i = 0; i < all.size() && i < baseOrders.size(); ++i) all[i]->SetSortingOrder(order + baseOrders[i]);
}

void SpellEffectAnimatorAnimation::SetTimeScale(float timeScale) {
  SpellEffectAnimation::SetTimeScale(timeScale);
  // While paused the animator stays at 0 and the new value waits in speed: SetTimeScale(2) during
  // a pause takes effect when Pause(false) applies it.
  if (Animator* anim = animator.Get(); anim != nullptr && !isPause) anim->SetSpeed(timeScale);
}

void SpellEffectAnimatorAnimation::Pause(bool pause) {
  SpellEffectAnimation::Pause(pause);
  if (Animator* anim = animator.Get()) anim->SetSpeed(pause ? 0 : speed);
}

void SpellEffectAnimatorAnimation::SetAnimation(const Handle<Animator>& value) {
  animator = value;
  IsValid = true;
}

void SpellEffectAnimatorAnimation::Play(bool loop, Callback playFinishCallback) {
  isLoop = loop;
  // A looped play does not end in FinishPlay, so its callback is not stored.
  if (!loop) playFinishedCallback = std::move(playFinishCallback);
  if (Animator* anim = animator.Get()) {
    anim->SetEnabled(true);
    if (anim->HasState(0, animationHash)) anim->Play(animationHash, 0, 0);
    // No longer paused: a speed held at 0 by Pause would never finish.
    anim->SetSpeed(speed);
  }
  isPause = false;
  if (HasSound()) PlayEffectSound();
}

void SpellEffectAnimatorAnimation::Update() {
  if (isPause) return;
  Animator* anim = animator.Get();
  // A normalizedTime of 1 is one full pass of the current state, so 0.99 keeps waiting and 1 or
  // more ends or restarts the play.
  if (anim == nullptr || anim->GetCurrentAnimatorStateInfo(0).normalizedTime < 1) return;
  if (!isLoop) {
    FinishPlay();
    return;
  }
  if (anim->HasState(0, animationHash))
    anim->Play(animationHash, 0, 0);
  else
    Platform::Engine::EngineLog::Warning("Animation state '" + animationName + "' not found in the Animator.");
}

void SpellEffectAnimatorAnimation::FinishPlay() {
  if (Animator* anim = animator.Get()) anim->SetEnabled(false);
  // The callback may hand this animation back to a pool; take it first.
  Callback done = std::move(playFinishedCallback);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly; a later
  // finish then runs no old callback.
  playFinishedCallback = nullptr;
  if (done) done();
  DisposeAudio();
}

void SpellEffectAnimatorAnimation::Reset() {
  // Holds Update back until the flag is cleared, so a reset animation does not finish or restart
  // on its own.
  isPause = true;
  playFinishedCallback = nullptr;
  if (Animator* anim = animator.Get()) anim->SetEnabled(false);
  DisposeAudio();
}

float SpellEffectAnimatorAnimation::AnimationLifeTime() const {
  const Animator* anim = animator.Get();
  return anim != nullptr ? anim->GetCurrentAnimatorStateInfo(0).length : 0;
}

// Restarts a play that is not looped without storing a callback: after a finish the old one has
// been taken, so the replay ends without one.
void SpellEffectAnimatorAnimation::Replay() {
  Animator* anim = animator.Get();
  if (isLoop || anim == nullptr) return;
  anim->Play(animationHash, 0, 0);
  anim->SetEnabled(true);
  if (HasSound()) PlayEffectSound();
}
