#pragma once

// Tools::Pool::ParticleEffectPool: lends UI particle effects by effect
// name. Each name gets its own LifecycleCompPool of ParticleEffect (20
// idle effects at most) under the cache root; new effects are spawned from
// their template path through the class's own AssetLoader. A lent effect
// comes named after its effect, at local position zero, with its mask
// materials collected, playing.
//
// The cache root is the map's cache node; until the map installs one
// (SetCacheRoot) there is none, and Get makes no pool for a new name: it
// logs an error and gives nothing.
//
// Threading: main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "game_utils/lifecycle_comp_pool.h"
#include "platform/engine/engine_object.h"
#include "resources/asset_loader.h"
#include "resources/particle_effect.h"

namespace Platform::Engine {
class SceneObject;
class Transform;
}  // namespace Platform::Engine

namespace Tools::Pool {

class ParticleEffectPool {
 public:
  using EffectPool = LifecycleCompPool<ParticleEffect, ::AssetLoader>;
  using Effect = Platform::Engine::Handle<ParticleEffect>;
  static constexpr int32_t kEffectCapacity = 20;

  // The one pool, made on first use.
  static ParticleEffectPool& Instance();

  // Lends a playing effect of `effectName` under `parentTrans`, spawned
  // from `path` when none is idle; empty when it cannot be made. The mask
  // rectangle is not used.
  Effect Get(std::string_view effectName, Platform::Engine::Transform* parentTrans,
             Platform::Engine::Transform* maskRectTrans, std::string_view path, bool setDelay);
  // Takes an effect back into its name's pool; nothing for a name without
  // a pool.
  void Put(const Effect& particleEffect);
  // Lends and plays an effect of a name that has a pool; nothing for
  // another name.
  void Replay(std::string_view effectName, Platform::Engine::Transform* parentTrans, bool setDelay);

  // The pools' load function: spawns effectPath under `parentTrans`.
  static Platform::Engine::Handle<Platform::Engine::SceneObject> CreateEffect(Platform::Engine::Transform* parentTrans);
  // The pools' reset function: disposes, moves under `parent` at scale
  // one and switches the object off.
  static void ResetBubbleObj(const Effect& particleEffect, Platform::Engine::Transform* parent);

  // The cache node of the effects' pools (the map's cache root).
  static void SetCacheRoot(Platform::Engine::Handle<Platform::Engine::Transform> cacheRoot) {
    CacheRoot = std::move(cacheRoot);
  }

  // Test hook: forgets the pools, the loader and the cache root.
  static void TEST_Reset();

  // The template path of the effect being made.
  static inline std::string effectPath;
  static inline std::unordered_map<std::string, std::unique_ptr<EffectPool>> EffectDic;
  static inline std::unique_ptr<ParticleEffectPool> instance;
  static inline std::unique_ptr<::AssetLoader> assetLoader;

 private:
  ParticleEffectPool() = default;
  // The pool of `effectName`; null when it has none.
  static EffectPool* PoolOf(std::string_view effectName);

  static inline Platform::Engine::Handle<Platform::Engine::Transform> CacheRoot;
  // The template path each name was last lent from, so that a Replay of
  // a name with no idle effect spawns that name's effect.
  static inline std::unordered_map<std::string, std::string> EffectPaths;
};

}  // namespace Tools::Pool
