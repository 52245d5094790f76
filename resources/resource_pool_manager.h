#pragma once

// ResourcePoolManager: the bundle-mode instance pools under
// ResourceManager, one ResourcePool per template path hash. Spawning takes
// a parked instance or makes a new one from the template (which the
// resource data manager holds for the pool); despawning destroys the
// instance or parks it under one of two holders that survive scene
// changes: a deactivated one (Inactive) or an active one far out of view
// (Invisible). At most MAX_POOL_COUNT (1024) instances stay parked in all:
// past that, each despawn first empties the least recently despawned-into
// pool (its template stays). Asynchronous spawns run as requests in the
// manager's loader, stepped by ResourceUpdater under the frame's budget.
//
// An instance is live (recorded by instance id) from its spawn to its
// despawn; parked instances are not recorded. Asynchronous instances are
// recorded when their request ends, after their callbacks ran; one that a
// callback gives back before then is destroyed (its pool is not there yet)
// and uncounted when the request ends, so it is never recorded.
//
// Reached as ResourceSingleton<ResourcePoolManager>::Instance().
//
// Threading: main thread only.

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/containers/hash_map.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/transform.h"
#include "resources/despawn_type.h"
#include "resources/loading_priority.h"
#include "resources/request_loader.h"
#include "resources/resource_pool.h"
#include "resources/resource_singleton.h"
#include "resources/resource_spawn_request.h"

namespace Platform::Engine {
class SceneObject;
class Transform;
}  // namespace Platform::Engine
class ResourceDataManager;
class ResourceSpawnHandle;
class ResourceUpdater;

class ResourcePoolManager : public ResourceSingleton<ResourcePoolManager> {
 public:
  static constexpr const char* kTypeName = "ResourcePoolManager";
  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  // World position of the invisible holder.
  static constexpr float kInvisibleX = -6666, kInvisibleY = -88888, kInvisibleZ = -6666;

  // Returns an instance of the template at `pathHash`, at the scene root;
  // empty when the template does not load or cannot be copied.
  GameObject Spawn(uint64_t pathHash);
  // Returns a handle that turns done with a new instance (one request per
  // hash however many callers wait).
  std::shared_ptr<ResourceSpawnHandle> SpawnAsync(uint64_t pathHash, LoadingPriority priority);
  // Parks or destroys an instance of the pools; any other object is
  // destroyed. Nothing for no object.
  void Despawn(const GameObject& gameObject, DespawnType despawnType);
  // Clears every pool without live instances, with its template.
  void UnloadUnusedPool();
  // Clears every pool, with its template.
  void ClearPool();

  // Makes the holders and the loader and registers the loader's step.
  bool Init() override;
  // Unregisters the step and destroys both holders with what is parked.
  bool UnInit() override;

  // Views for the facade and tests.
  int32_t DespawnCount() const noexcept { return m_deSpawnCount; }
  std::shared_ptr<ResourcePool> TEST_Pool(uint64_t pathHash) const { return _GetResourcePool(pathHash); }
  int32_t TEST_PoolCount() const noexcept { return m_pathHash2Pool.Count(); }
  int32_t TEST_LiveCount() const noexcept { return static_cast<int32_t>(m_spawnID2PathHash.size()); }
  int32_t TEST_LruCount() const noexcept { return static_cast<int32_t>(m_lruList.size()); }
  Platform::Engine::Transform* TEST_InactiveParent() const { return m_inactiveParent.Get(); }
  Platform::Engine::Transform* TEST_InvisibleParent() const { return m_invisibleParent.Get(); }
  const RequestLoader<ResourceSpawnRequest, ResourcePool>* TEST_Loader() const noexcept { return m_loader.get(); }

 private:
  friend class ResourceSingleton<ResourcePoolManager>;
  using LruList = std::list<std::shared_ptr<ResourcePool>>;

  ResourcePoolManager() = default;

  void Update();
  // Starts over when the data manager under the pools was made anew (the
  // templates the pools hold belong to the one before, which is gone), and
  // registers the loader's step with the updater in use when it is
  // another. In the client neither happens after Init; tests reset the
  // stack between runtimes.
  void _Refresh();
  // Makes a holder that is missing (first use, or destroyed with its
  // runtime).
  void _EnsureHolders();
  std::shared_ptr<ResourcePool> _GetResourcePool(uint64_t pathHash) const;
  // Registers `resourcePool`, or merges it into the pool of its hash and
  // returns that one.
  std::shared_ptr<ResourcePool> _AddResourcePool(const std::shared_ptr<ResourcePool>& resourcePool);
  void _UpdateGameObjectState(Platform::Engine::SceneObject& gameObject);
  void _OnCacheFull();
  void _AddCacheValue(const std::shared_ptr<ResourcePool>& pool);
  void _RemoveCacheValue(uint64_t pathHash);
  std::shared_ptr<ResourcePool> _GetCacheFirst() const;
  void _ClearResourcePool(uint64_t pathHash);
  void _OnRequestDone(RequestBase<ResourcePool>& requestBase);

  std::weak_ptr<ResourceDataManager> m_dataManager;
  Platform::Engine::Handle<ResourceUpdater> m_updater;
  Platform::Engine::Handle<Platform::Engine::Transform> m_inactiveParent;
  Platform::Engine::Handle<Platform::Engine::Transform> m_invisibleParent;
  std::vector<uint64_t> m_clearList;
  std::unordered_map<int32_t, uint64_t> m_spawnID2PathHash;
  // Instances of requests not ended yet, and those of them despawned.
  std::unordered_map<int32_t, uint64_t> m_pendingSpawnID2PathHash;
  std::unordered_set<int32_t> m_pendingDespawned;
  CommonLang::HashMap<uint64_t, std::shared_ptr<ResourcePool>> m_pathHash2Pool;
  std::unique_ptr<RequestLoader<ResourceSpawnRequest, ResourcePool>> m_loader;
  std::unordered_map<uint64_t, LruList::iterator> m_cacheMap;
  LruList m_lruList;  // least recently despawned-into first
  int32_t m_deSpawnCount = 0;
};
