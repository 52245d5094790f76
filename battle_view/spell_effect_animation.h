#pragma once

// SpellEffectAnimation: one shown effect file of a battle (a pooled
// instance from "Prefabs/Spell/<name>"), its order, life and loop.
// SpellEffectAnimatorAnimation: the animator kind, which also serves as
// the battle host's feature background animation.
//
// This is the small part the render units need now; the next issue
// completes both (the effect pool, frames of life, sounds).
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "battle_flow/battle_main.h"
#include "platform/engine/engine_object.h"

class AssetLoader;
class BaseBattleObject;
class IBattleView;

namespace Platform::Engine {
class Animator;
class SceneObject;
class SpriteRenderer;
class Transform;
}  // namespace Platform::Engine

enum class SpellEffectKind : int32_t { Particle = 0, Animator = 1 };

class SpellEffectAnimation {
 public:
  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using Callback = std::function<void()>;

  // The effect `name` under `parent` through `loader`, of the animator
  // kind; null when the file does not load.
  static std::shared_ptr<SpellEffectAnimation> LoadSpellAnimation(AssetLoader& loader, const std::string& name,
                                                                  Platform::Engine::Transform* parent,
                                                                  IBattleView* battleObject);

  SpellEffectAnimation(std::string name, IBattleView* battleObject, GameObject instance);
  virtual ~SpellEffectAnimation();

  const std::string& Name() const noexcept { return name; }
  const GameObject& Instance() const noexcept { return instance; }
  // Sorting order of every renderer under the instance.
  void SetSortingOrder(int32_t order);
  int32_t SortingOrder() const noexcept { return sortingOrder; }
  // Starts (again); `finished` runs once the life has run out (never for
  // a looped play).
  void Play(bool loop, Callback finished);
  // Ages the play by the battle step (IntervalTime).
  void Update();
  bool IsPlaying() const noexcept { return playing; }
  void DisposeAudio() {}
  // Destroys the instance.
  void Destroy();

  SpellEffectKind kind = SpellEffectKind::Animator;
  bool isLoop = false;
  // Seconds of one play; 0 runs until stopped.
  float AnimationLifeTime = 0;
  IBattleView* battleObject = nullptr;

 protected:
  std::string name;
  GameObject instance;
  int32_t sortingOrder = 0;
  bool playing = false;
  float elapsed = 0;
  Callback onFinished;
};

class SpellEffectAnimatorAnimation : public SpellEffectAnimation, public BattleMain::FeatureBgAnimation {
 public:
  SpellEffectAnimatorAnimation(std::string name, IBattleView* battleObject, GameObject instance);

  void SetAnimation(const Platform::Engine::Handle<Platform::Engine::SpriteRenderer>& renderer,
                    const Platform::Engine::Handle<Platform::Engine::Animator>& animator);
  // The animator's state length, or 0 without one.
  float StateLength() const;

  // ---- the host's feature background pool ----
  GameObject Object() const override { return instance; }
  void Reset() override;

  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> spriteRenderer;
  Platform::Engine::Handle<Platform::Engine::Animator> animator;
};
