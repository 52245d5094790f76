/*
 * Lends particle effects from one pool per effect name and starts them playing. Get makes a name's
 * pool on the first request, remembers the template path and prepares the effect the pool hands
 * out; Put finds the pool again through the effect's EffectName. The pools spawn through
 * CreateEffect, which is given no path, so Get and Replay set the shared effectPath before they
 * ask a pool for an effect.
 */
#include "resources/particle_effect_pool.h"

#include <utility>

#include "platform/engine/engine_log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace Tools::Pool {

ParticleEffectPool& ParticleEffectPool::Instance() {
  if (instance == nullptr) {
    // The constructor is private, so std::make_unique cannot reach it.
    instance.reset(new ParticleEffectPool());
    assetLoader = std::make_unique<::AssetLoader>();
  }
  return *instance;
}

ParticleEffectPool::Effect ParticleEffectPool::Get(std::string_view effectName, Platform::Engine::Transform* parentTrans,
                                                   Platform::Engine::Transform* maskRectTrans, std::string_view path,
                                                   bool setDelay) {
  EffectPool* pool = PoolOf(effectName);
  if (pool == nullptr) {
    Platform::Engine::Transform* cacheRoot = CacheRoot.Get();
    // Only a name without a pool needs the root. The pool is built from a dereferenced root, so a
    // null one has to end the call here; names that already have a pool are lent without this
    // test.
    if (cacheRoot == nullptr) {
      Platform::Engine::EngineLog::Error("[ParticleEffectPool] no cache root for effect " + std::string(effectName));
      return {};
    }
    auto made = std::make_unique<EffectPool>(&ParticleEffectPool::CreateEffect, &ParticleEffectPool::ResetBubbleObj,
                                             *cacheRoot, kEffectCapacity);
    pool = made.get();
    EffectDic.emplace(std::string(effectName), std::move(made));
  }
  effectPath.assign(path);
  // The latest path wins: after a Get with "a" and another with "b" for the same name, Replay
  // spawns from "b".
  EffectPaths[std::string(effectName)] = effectPath;
  Effect effect = pool->Get(parentTrans);
  ParticleEffect* live = effect.Get();
  if (live == nullptr) return {};
  live->GetSceneObject().SetName(std::string(effectName));
  live->GetTransform().SetLocalPosition({0, 0, 0});
  // Has to come before Play: it fills the system list that Play needs, and it sets the EffectName
  // by which Put finds the pool.
  live->SetParticleMask(effectName, maskRectTrans);
  live->Play(nullptr, setDelay);
  return effect;
}

void ParticleEffectPool::Put(const Effect& particleEffect) {
  const ParticleEffect* live = particleEffect.Get();
  if (live == nullptr) return;
  if (EffectPool* pool = PoolOf(live->EffectName)) pool->Put(particleEffect);
}

void ParticleEffectPool::Replay(std::string_view effectName, Platform::Engine::Transform* parentTrans, bool setDelay) {
  EffectPool* pool = PoolOf(effectName);
  if (pool == nullptr) return;
  if (const auto known = EffectPaths.find(std::string(effectName)); known != EffectPaths.end())
    effectPath = known->second;
  // Kept as the effects' users expect: no mask is set here, so a new
  // effect has no systems listed and plays nothing until a Get lends it.
  if (ParticleEffect* live = pool->Get(parentTrans).Get()) live->Play(nullptr, setDelay);
}

Platform::Engine::Handle<Platform::Engine::SceneObject> ParticleEffectPool::CreateEffect(
    Platform::Engine::Transform* parentTrans) {
  // Called for its side effect: it makes assetLoader along with the instance, so the next line has
  // a loader even when nobody has asked for the pool yet.
  Instance();
  return assetLoader->LoadGameObjectSync(effectPath, Platform::Engine::HandleOf(parentTrans));
}

void ParticleEffectPool::ResetBubbleObj(const Effect& particleEffect, Platform::Engine::Transform* parent) {
  ParticleEffect* live = particleEffect.Get();
  if (live == nullptr) return;
  live->Dispose();
  live->GetTransform().SetParent(parent);
  live->GetTransform().SetLocalScale({1, 1, 1});
  live->GetSceneObject().SetActive(false);  // kept: the borrower switches it on
}

void ParticleEffectPool::TEST_Reset() {
  EffectDic.clear();
  EffectPaths.clear();
  effectPath.clear();
  CacheRoot = {};
  assetLoader.reset();
  instance.reset();
}

ParticleEffectPool::EffectPool* ParticleEffectPool::PoolOf(std::string_view effectName) {
  // The map's keys are std::string with the default hash, so the view is copied into a string for
  // the lookup.
  const auto found = EffectDic.find(std::string(effectName));
  return found == EffectDic.end() ? nullptr : found->second.get();
}

}  // namespace Tools::Pool
