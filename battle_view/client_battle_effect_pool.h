#pragma once

// ClientBattleEffectPool: the one engine component that makes battle
// effect instances for the whole client. It keeps one resource entry per
// effect file, lists the live instances of each file by their scene
// objects' instance ids, and when a file's last instance goes keeps its
// entry cached for CacheTime seconds of engine time; a cleaning routine
// releases at most one expired entry every 0.1 s. A reload of a cached
// file takes its entry back and cancels the release.
//
// ClientBattleEffectResComp: the marker on every instance's scene object,
// tying it to its entry. An instance destroyed without DestroyEffectObj
// gives its reference back when its marker goes.
//
// One pool at a time, reached through Instance() (null before one is made
// and once it is destroyed). Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/containers/hash_map.h"
#include "battle_view/battle_effect_res.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"

class AssetLoader;

namespace Platform::Engine {
class ComponentRegistry;
class Transform;
}  // namespace Platform::Engine

class ClientBattleEffectResComp : public Platform::Engine::Behaviour {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Activates or deactivates the instance; nothing once destroyed.
  void SetActive(bool active);
  // True iff not destroyed and the instance is active in the hierarchy.
  bool IsActive() const;

  std::string fileName;
  std::shared_ptr<BaseBattleEffectRes> res;
  // Set when the instance is handed back or the marker is removed.
  bool IsDestroy = false;

 protected:
  // Reports the textures the instance's sprites show (animator kind).
  void Update() override;
  void OnDestroy() override;
};

class ClientBattleEffectPool : public Platform::Engine::Behaviour {
 public:
  using EffectComp = Platform::Engine::Handle<ClientBattleEffectResComp>;
  using ResPtr = std::shared_ptr<BaseBattleEffectRes>;
  using ResMap = CommonLang::HashMap<std::string, ResPtr>;

  // Seconds an entry without instances stays cached.
  static constexpr float CacheTime = 120;
  // Seconds between two cleaning passes.
  static constexpr float waitSecond = 0.1f;

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Adds the pool to the battle host's scene object with `assetLoader`
  // when no pool exists and the host has its component; else nothing.
  // The pool keeps a pointer to `assetLoader`: it must outlive the pool.
  static void CreateBattleEffectPool(AssetLoader& assetLoader);
  // Adds a pool to `host` (the battle host's object, or a tool's); it
  // becomes Instance().
  static Platform::Engine::Handle<ClientBattleEffectPool> CreateOn(Platform::Engine::SceneObject& host,
                                                                   AssetLoader& assetLoader);
  // The pool, or null.
  static ClientBattleEffectPool* Instance();
  // Forgets the pool (tests start clean).
  static void ResetForTests();

  // A new instance of `fileName` under `parent`, of the kind `type` when
  // the file has no entry yet (an entry keeps the kind it was made with);
  // its marker, or empty (logged) when it cannot be made or `fileName` is
  // not a plain name (empty, or holding a separator or "..").
  EffectComp LoadEffectObject(const std::string& fileName, EffectAnimationTypeEnum type,
                              Platform::Engine::Transform* parent);
  // Unlists and despawns the instance of `comp` and drops its reference;
  // nothing for an absent or destroyed marker.
  void DestroyEffectObj(const EffectComp& comp);
  // Drops one reference of `res`; at none left it is cached until engine
  // time now + CacheTime.
  void UnloadBattleEffectRes(const ResPtr& res);
  // The entry of `fileName`, taken back from the cache when cached; null
  // when there is none.
  ResPtr FindEffectRes(const std::string& fileName);
  // False iff `fileName` is not empty and lists the instance `instanceId`.
  bool EffectResCompIsDestroy(const std::string& fileName, int32_t instanceId) const;

  bool isRunning = false;
  // Set by CreateOn; null: the battle host's loader.
  AssetLoader* assetLoader = nullptr;
  ResMap allLoadedRes;
  ResMap allCachedRes;
  // File name -> instance ids of the live instances' scene objects.
  CommonLang::HashMap<std::string, std::vector<int32_t>> ResObjKey;
  bool IsDestroy = false;

 protected:
  // A pool made while none lives becomes Instance().
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  friend class ClientBattleEffectResComp;

  AssetLoader& Loader() const;
  // Runs CleanPass every waitSecond while the pool runs.
  static Platform::Engine::Routine CleaningRoutine(Platform::Engine::Handle<ClientBattleEffectPool> pool);
  // Releases the first expired cached entry, if any.
  void CleanPass();
  // Caches `res` until engine time now + CacheTime.
  void CacheRes(const ResPtr& res);
  // Takes `instanceId` off the list of `fileName`; false when not listed.
  bool Unlist(const std::string& fileName, int32_t instanceId);

  Platform::Engine::RoutineHandle mCleaning;
};
