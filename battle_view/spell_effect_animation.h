#pragma once

// SpellEffectAnimation: what drives one shown battle effect, a pooled
// instance of an effect file made by ClientBattleEffectPool. It knows the
// instance's main renderer, plays it, keeps its remaining life, loop flag,
// speed, pause and sound, sets its sorting order and hands the instance
// back to the pool. One kind per effect resource kind: animator (here),
// particles (spell_effect_particel_animation.h) and line
// (spell_effect_line_animation.h).
//
// SpellEffectAnimatorAnimation also serves as the battle host's feature
// background animation (BattleMain::FeatureBgAnimation).
//
// Sound: the effect's sound is played through the battle view, which
// answers the id it stores in audioInstanceId; stop (DisposeAudio), pause
// and time scale reach that sound of the view's sound component by that
// id. The animator kind's finish and Reset stop it the same way. A sound
// that ends by itself clears audioInstanceId (the view reuses ids).
//
// Ownership: held by shared_ptr; battleObject is a back link that must
// outlive the animation (the view owns its effects).
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle_flow/battle_main.h"
#include "platform/engine/engine_object.h"

class AssetLoader;
class BaseBattleObject;
class ClientBattleEffectResComp;
class IBattleView;
enum class EffectAnimationTypeEnum : int32_t;

namespace Platform::Engine {
class Animator;
class Renderer;
class SceneObject;
class Transform;
}  // namespace Platform::Engine

class SpellEffectAnimation {
 public:
  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using EffectComp = Platform::Engine::Handle<ClientBattleEffectResComp>;
  using RendererRef = Platform::Engine::Handle<Platform::Engine::Renderer>;

  // An animation of the kind the script layer's effect-type hook gives
  // `fileName`, on a new pooled instance under `parent`; null when the
  // hook answers -1 or is unset, when there is no pool or the pool cannot
  // make the instance, or when the instance lacks what its kind needs
  // ("LoadSpellAnimation Error fileName = " is logged and the instance
  // goes back to the pool). `assetLoader` is not used: the pool has its
  // own. `battleObject` must be a BaseBattleObject or null.
  static std::shared_ptr<SpellEffectAnimation> LoadSpellAnimation(AssetLoader& assetLoader,
                                                                  const std::string& fileName,
                                                                  Platform::Engine::Transform* parent,
                                                                  IBattleView* battleObject);

  SpellEffectAnimation(std::string fileName, BaseBattleObject* battleObject, EffectComp effectComp);
  virtual ~SpellEffectAnimation();
  SpellEffectAnimation(const SpellEffectAnimation&) = delete;
  SpellEffectAnimation& operator=(const SpellEffectAnimation&) = delete;

  // ---- overridable, in slot order ----
  virtual void Pause(bool pause);
  virtual EffectAnimationTypeEnum Type() const = 0;
  // Stores it; a null renderer logs "Renderer = null " + fileName.
  virtual void SetRenderer(const RendererRef& renderer);
  // The main renderer's sorting order, when there is one.
  virtual void SetSortingOrder(int32_t order);
  virtual void SetTimeScale(float timeScale);
  // Per frame (through the effect's component); nothing here.
  virtual void Update() {}
  // Back to the pool while it is enabled, else destroyed through the
  // view's loader.
  virtual void Destroy();
  // Activates Object; starts the sound unless one plays already.
  virtual void Play();

  // Counts the life down by `detalMS` seconds (sic); true once it has run
  // out (the sound is stopped then). Never while paused.
  bool UpdateAnimation(float detalMS);
  // Stops the effect's sound, when one plays.
  void DisposeAudio();

  // The instance's scene object while its marker exists, else null.
  GameObject Object() const;
  // The main renderer's scene object, or null.
  GameObject RenderObject() const;
  bool HasSound() const noexcept { return !soundPath.empty(); }
  bool IsPause() const noexcept { return isPause; }

  BaseBattleObject* battleObject = nullptr;
  std::string fileName;
  bool isLoop = false;
  // Remaining life in seconds.
  float lifeMS = 0;
  RendererRef renderer;
  std::string soundPath;
  // The engine instance id of effectComp.
  int32_t instanceId = 0;
  bool IsValid = false;
  float speed = 1;
  EffectComp effectComp;
  bool isPause = false;
  // The view's id of the playing sound; 0 while none plays.
  int32_t audioInstanceId = 0;

 protected:
  // Plays soundPath through the view; its id lands in audioInstanceId.
  void PlayEffectSound();

 private:
  // Lets a sound that starts late find out whether this animation is gone.
  std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

// The animator kind.
class SpellEffectAnimatorAnimation : public SpellEffectAnimation, public BattleMain::FeatureBgAnimation {
 public:
  using Callback = std::function<void()>;

  SpellEffectAnimatorAnimation(std::string fileName, BaseBattleObject* battleObject, EffectComp effectComp);

  EffectAnimationTypeEnum Type() const override;
  // Also records baseOrders from every renderer under the main one.
  void SetRenderer(const RendererRef& renderer) override;
  void SetSortingOrder(int32_t order) override;
  void SetTimeScale(float timeScale) override;
  void Pause(bool pause) override;
  void Update() override;

  // Binds the animator and sets IsValid.
  void SetAnimation(const Platform::Engine::Handle<Platform::Engine::Animator>& animator);
  using SpellEffectAnimation::Play;
  // Plays animationHash from 0 (when the animator has it) and the sound
  // (always); `playFinishCallback` runs once a not looped play completes.
  void Play(bool isLoop, Callback playFinishCallback);
  // Length in seconds of the animator's current state on layer 0.
  float AnimationLifeTime() const;
  // Plays once more, unless looped or without animator.
  void Replay();

  // ---- the host's feature background pool ----
  GameObject Object() const override { return SpellEffectAnimation::Object(); }
  // Paused, callback dropped, animator off, sound stopped.
  void Reset() override;

  std::string animationName;
  Platform::Engine::Handle<Platform::Engine::Animator> animator;
  // Sorting order of every renderer under the main renderer when it was
  // set, in GetComponentsInChildren order.
  std::vector<int32_t> baseOrders;
  Callback playFinishedCallback;
  int32_t animationHash = 0;

 private:
  // Ends a not looped play: animator off, callback run once, sound off.
  void FinishPlay();
};

// A new pooled instance of the animator kind of `fileName` under `parent`,
// wrapped with the first sprite renderer and the first animator under it
// (no effect-type hook asked; feature backgrounds); null without a pool or
// when the pool cannot make it.
std::shared_ptr<SpellEffectAnimatorAnimation> MakeAnimatorAnimation(const std::string& fileName,
                                                                    BaseBattleObject* battleObject,
                                                                    Platform::Engine::Transform* parent);
