#pragma once

// ClientEffectResPool: the engine component that owns the effect
// resources, plays effects synchronously and asynchronously, destroys
// components from a queue and unloads resources 120 s after their last
// user has gone (at most 3 per 0.1 s step). It also holds the static
// ready-component pool (Get, Put), keyed by effect file name.
//
// A resource made for a play whose object fails to load has no user; it
// goes to the cache at once, so it is unloaded like any other.
//
// Threading: main thread, except that the ready-component map and the
// destroy queue are locked containers.

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "anim/effects/a_client_effect_res.h"
#include "platform/engine/component.h"

class AssetLoader;

class ClientEffectResPool : public Platform::Engine::Behaviour {
 public:
  using Parent = AClientEffectRes::Parent;
  using CompCallback = AClientEffectRes::CompCallback;

  static constexpr float CacheTime = 120;
  static constexpr int32_t MaxOnceDestroyCount = 3;
  static constexpr float waitSecond = 0.1f;

  // Adds a pool to `gameObject`, using `assetLoader` or a new loader.
  static Platform::Engine::Handle<ClientEffectResPool> CreateEffectResPool(
      Platform::Engine::SceneObject& gameObject, std::shared_ptr<AssetLoader> assetLoader = nullptr);

  EffectCompHandle PlayerEffectByLocalPath(const std::string& fileName, const std::string& localPath,
                                           int32_t animationType, const Parent& parent, bool isLoop);
  void ASyncPlayEffectByLocalPath(const std::string& fileName, const std::string& filePath,
                                  int32_t animationType, const Parent& parent, bool isLoop,
                                  CompCallback callback);
  EffectCompHandle PlayEffect(const std::string& fileName, int32_t animationType, const Parent& parent,
                              bool isLoop);
  void DestroyEffectComp(const EffectCompHandle& effectComp);
  std::shared_ptr<AClientEffectRes> GetEffectResFromPool(const std::string& fileName);

  // The ready-component pool shared by every pool object.
  static EffectCompHandle Get(const std::string& fileName, const std::string& filePath, int32_t type,
                              const Parent& parent, bool isLoop);
  static void Put(const EffectCompHandle& effectComp);
  // Parked components of `fileName` (tests and tools).
  static size_t ParkedCount(const std::string& fileName);
  // Empties the ready-component pool.
  static void ClearReadyPool();
  // The shared pool (Resource::ResMain's); set by whoever makes it, the
  // last pool started when none was set.
  static ClientEffectResPool* Shared();
  static void SetShared(ClientEffectResPool* pool) noexcept;

  // Gives back one use of `res`; caches it when none is left.
  void ReleaseResUse(const std::shared_ptr<AClientEffectRes>& res);

  bool IsDestroy() const noexcept { return isDestroy; }
  bool IsRunning() const noexcept { return isRunning; }
  const std::string& ResPath() const noexcept { return resPath; }
  void SetResPath(std::string path) { resPath = std::move(path); }
  AssetLoader& Loader();

  // Read access for tools and tests.
  const std::map<std::string, std::shared_ptr<AClientEffectRes>>& AllLoadedRes() const noexcept {
    return allLoadedRes;
  }
  const std::vector<std::pair<std::string, std::shared_ptr<AClientEffectRes>>>& AllCachedRes() const noexcept {
    return allCachedRes;
  }
  size_t WillDestroyCount() const;

  // One step of the unload routine (the routine runs it every 0.1 s).
  void UnloadStep();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Moves a resource without users to the cache at now + CacheTime.
  void CacheRes(const std::shared_ptr<AClientEffectRes>& res);
  // A new resource for `fileName`, or none (logged for a load failure).
  std::shared_ptr<AClientEffectRes> FindOrCreate(const std::string& fileName, int32_t animationType,
                                                 bool load, bool& created);
  void CacheIfUnused(const std::shared_ptr<AClientEffectRes>& res, bool created);

  bool isDestroy = false;
  bool isRunning = false;
  std::string resPath;
  std::shared_ptr<AssetLoader> assetLoader;
  std::map<std::string, std::shared_ptr<AClientEffectRes>> allLoadedRes;
  // In the order they were cached, which the unload scan follows.
  std::vector<std::pair<std::string, std::shared_ptr<AClientEffectRes>>> allCachedRes;
  mutable std::mutex willDestroyLock;
  std::deque<EffectCompHandle> willDestroyComp;
};
