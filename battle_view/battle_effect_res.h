#pragma once

// BaseBattleEffectRes: the shared resource entry of one battle effect file
// ("Prefabs/Spell/<F>/<F>"). It spawns the file's instances, counts the
// live ones and releases the shared assets it registered once the pool
// lets it go. One kind per way the effect is animated:
// - BattleEffectAnimatorRes: an animator on the instance's root; keeps the
//   controller and clips of the first instance and plays the first clip's
//   state on every instance; records the textures its sprites have shown.
// - BattleEffectLineRes: a line renderer; records its materials and their
//   main textures.
// - BattleEffectParticelsRes: particle systems, maybe a timeline; records
//   the particle materials and the timeline of the first instance.
// Every name is registered once per entry with GameUsedResComp (when one
// exists) and released by DestroyRes.
//
// Made only by Create (the pool's factory). Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine_object.h"

class AssetLoader;

namespace Platform::Assets {
class Texture;
}
namespace Platform::Engine {
struct AnimationClip;
struct AnimatorController;
class SceneObject;
class Transform;
}  // namespace Platform::Engine

enum class EffectAnimationTypeEnum : int32_t { Animator = 0, Particels = 1, Line = 2 };

class BaseBattleEffectRes : public std::enable_shared_from_this<BaseBattleEffectRes> {
 public:
  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;

  static constexpr std::string_view BaseEffectPath = "Prefabs/Spell/";
  // Filled with BaseEffectPath, the file name and the file name again.
  static constexpr std::string_view FormatPrefabUrl = "{0}{1}/{2}";

  virtual ~BaseBattleEffectRes() = default;
  BaseBattleEffectRes(const BaseBattleEffectRes&) = delete;
  BaseBattleEffectRes& operator=(const BaseBattleEffectRes&) = delete;

  // A new entry of the kind `effectType` for `fileName`; null for a value
  // outside the enumeration.
  static std::shared_ptr<BaseBattleEffectRes> Create(const std::string& fileName,
                                                     EffectAnimationTypeEnum effectType);
  // Returns "Prefabs/Spell/" + `fileName` + "/" + `fileName`.
  static std::string PrefabUrl(std::string_view fileName);

  // Returns true: the kinds load their assets with their first instance.
  virtual bool LoadRes(AssetLoader& assetLoader);
  // Releases the shared assets the entry registered and forgets them.
  virtual void DestroyRes(AssetLoader& assetLoader) = 0;
  // Spawns an instance under `parent` (on its layer) with its marker
  // component, does the kind's work and counts it; empty when the file
  // does not spawn.
  virtual GameObject CreateObject(AssetLoader& assetLoader, Platform::Engine::Transform* parent) = 0;

  // One more live instance; cancels a pending release.
  void AddRefCount() noexcept {
    ++refCount;
    destroyTime = 0;
  }
  // One live instance less; true iff none is left.
  bool ReduceRefCount() noexcept { return --refCount < 1; }

  std::string fileName;
  EffectAnimationTypeEnum effectAnimationType = EffectAnimationTypeEnum::Animator;
  int32_t refCount = 0;
  // Engine time (s) after which a cached entry may be released; 0 while
  // instances live.
  float destroyTime = 0;

 protected:
  BaseBattleEffectRes() = default;

  // Spawns PrefabUrl(fileName) under `parent`, gives it the parent's layer
  // and a marker bound to this entry; empty when nothing spawned.
  GameObject SpawnInstance(AssetLoader& assetLoader, Platform::Engine::Transform* parent);
};

class BattleEffectAnimatorRes final : public BaseBattleEffectRes {
 public:
  void DestroyRes(AssetLoader& assetLoader) override;
  GameObject CreateObject(AssetLoader& assetLoader, Platform::Engine::Transform* parent) override;

  // Records and registers `texture` the first time its name is met.
  void SetTexture(const std::shared_ptr<Platform::Assets::Texture>& texture);

  std::vector<std::shared_ptr<Platform::Engine::AnimationClip>> animClips;
  std::shared_ptr<Platform::Engine::AnimatorController> animCtrl;
  std::vector<std::string> animTextures;
};

// The kinds that record the materials their renderers share.
class BattleEffectMaterialRes : public BaseBattleEffectRes {
 public:
  void DestroyRes(AssetLoader& assetLoader) override;

  std::vector<std::string> allMaterials;
  std::vector<std::string> allTextures;
  // The spawned path, as its error message names it.
  std::string resPath;

 protected:
  // SpawnInstance with the path kept in resPath; a file that does not
  // spawn is logged as an error naming `kind`.
  GameObject SpawnRecorded(AssetLoader& assetLoader, Platform::Engine::Transform* parent,
                           std::string_view kind);
};

class BattleEffectLineRes final : public BattleEffectMaterialRes {
 public:
  // Records the line's materials and their main textures.
  GameObject CreateObject(AssetLoader& assetLoader, Platform::Engine::Transform* parent) override;
};

// allTextures stays empty: particle materials are recorded without their
// textures.
class BattleEffectParticelsRes final : public BattleEffectMaterialRes {
 public:
  void DestroyRes(AssetLoader& assetLoader) override;
  GameObject CreateObject(AssetLoader& assetLoader, Platform::Engine::Transform* parent) override;

  // The timeline the instance plays; empty for none.
  std::string timelineAsset;

 private:
  bool mRecorded = false;  // the first instance's materials are recorded
};
