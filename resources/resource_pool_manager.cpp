/*
 * Maps path hashes to pools and live instance ids to path hashes, so that an instance can be given
 * back without naming its template. Spawn loads a missing template at once, while SpawnAsync
 * queues a request that Update drives and _OnRequestDone turns into a pool. Despawn parks
 * instances under one of two holder objects and counts them in m_deSpawnCount; above the limit,
 * the pool at the front of the LRU list loses its parked instances. The public spawn, despawn and
 * clearing calls start with _Refresh, which drops state tied to a replaced data manager, so
 * lookups must come after it.
 */
#include "resources/resource_pool_manager.h"

#include <string>
#include <utility>

#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/resource_config.h"
#include "resources/resource_data_manager.h"
#include "resources/resource_spawn_handle.h"
#include "resources/resource_updater.h"

namespace {

// UnInit builds its delegate anew instead of keeping the registered one, so registering and
// unregistering must both use the same manager and step.
ResourceUpdater::UpdaterDelegate PoolManagerStep(ResourcePoolManager* manager, void (ResourcePoolManager::*step)()) {
  return ResourceUpdater::UpdaterDelegate(manager, step);
}

}  // namespace

ResourcePoolManager::GameObject ResourcePoolManager::Spawn(uint64_t pathHash) {
  _Refresh();
  GameObject ret;
  if (std::shared_ptr<ResourcePool> pool = _GetResourcePool(pathHash)) {
    // Counted by what left the list: parked instances destroyed from
    // outside are dropped on the way.
    const int32_t parked = pool->GetObjectCount();
    pool->Spawn(ret);
    m_deSpawnCount -= parked - pool->GetObjectCount();
  } else if (std::shared_ptr<Platform::Assets::Asset> asset =
                 ResourceDataManager::Instance()->Load(pathHash, Platform::Assets::AssetKind::Template)) {
    // The returned pool is the one to spawn from: if the hash already has a pool, the new one is
    // merged into it and left empty.
    const std::shared_ptr<ResourcePool> added =
        _AddResourcePool(std::make_shared<ResourcePool>(pathHash, std::move(asset)));
    const int32_t parked = added->GetObjectCount();
    added->Spawn(ret);
    m_deSpawnCount -= parked - added->GetObjectCount();
  }
  // Only a real instance is recorded; a failed copy leaves `ret` empty and no id behind.
  if (Platform::Engine::SceneObject* object = ret.Get()) {
    m_spawnID2PathHash[object->GetInstanceID()] = pathHash;
    _UpdateGameObjectState(*object);
  }
  return ret;
}

std::shared_ptr<ResourceSpawnHandle> ResourcePoolManager::SpawnAsync(uint64_t pathHash, LoadingPriority priority) {
  _Refresh();
  auto handle = std::make_shared<ResourceSpawnHandle>();
  // Calls for the same path share one pending request, each with its own handle. The first call's
  // priority stays; a later one is not applied.
  std::shared_ptr<ResourceSpawnRequest> request = m_loader->TryGetRequest(pathHash);
  if (request == nullptr) {
    request = std::make_shared<ResourceSpawnRequest>(pathHash, static_cast<int32_t>(priority));
    request->OnLoadDone.push_back([this](RequestBase<ResourcePool>& done) { _OnRequestDone(done); });
    // Until the request ends its instances have no entry in m_spawnID2PathHash, so their ids wait
    // here for a Despawn that comes early.
    request->OnSpawned = [this, pathHash](int32_t spawnID) { m_pendingSpawnID2PathHash[spawnID] = pathHash; };
    m_loader->PushRequst(request);
  }
  request->AddSpawnHandle(handle);
  return handle;
}

void ResourcePoolManager::Despawn(const GameObject& gameObject, DespawnType despawnType) {
  Platform::Engine::SceneObject* object = gameObject.Get();
  if (object == nullptr) return;
  _Refresh();
  const auto live = m_spawnID2PathHash.find(object->GetInstanceID());
  if (live == m_spawnID2PathHash.end()) {
    // Given back by its own callback: uncounted when its request ends.
    if (m_pendingSpawnID2PathHash.erase(object->GetInstanceID()) > 0)
      m_pendingDespawned.insert(object->GetInstanceID());
    object->GetRuntime().Destroy(object);  // not one of ours, or no pool for it yet
    return;
  }
  const uint64_t pathHash = live->second;
  m_spawnID2PathHash.erase(live);
  const std::shared_ptr<ResourcePool> pool = _GetResourcePool(pathHash);
  // Reached when the pool was cleared while this instance was live, as ClearPool does not forget
  // live ids.
  if (pool == nullptr) {
    object->GetRuntime().Destroy(object);
    Platform::Engine::EngineLog::Error("[ResourcePoolManager]Failed to find resource pool for gameObject(" +
                                       object->GetName() + ")");
    return;
  }
  // Runs before this instance is parked, so the count may pass the limit by one. With a limit of
  // 2, the third parking makes 3, and the next despawn sees 3 > 2 and evicts.
  _OnCacheFull();
  if (despawnType == DespawnType::Inactive || despawnType == DespawnType::Invisible) {
    _EnsureHolders();
    Platform::Engine::Transform* holder =
        despawnType == DespawnType::Inactive ? m_inactiveParent.Get() : m_invisibleParent.Get();
    object->GetTransform().SetParent(holder);  // local placement kept
  }
  // True means parked; a destroyed instance changes neither the count nor the LRU order.
  if (pool->Despawn(gameObject, despawnType)) {
    ++m_deSpawnCount;
    _AddCacheValue(pool);
  }
}

void ResourcePoolManager::UnloadUnusedPool() {
  _Refresh();
  // Keys are collected first because _ClearResourcePool removes entries from the map being walked.
  // Pools that still have holders are skipped.
  for (const auto& entry : m_pathHash2Pool)
    if (entry.Value->IsRefZero()) m_clearList.push_back(entry.Key);
  for (const uint64_t pathHash : m_clearList) _ClearResourcePool(pathHash);
  m_clearList.clear();
}

// Unlike UnloadUnusedPool, this takes pools with live instances too.
void ResourcePoolManager::ClearPool() {
  _Refresh();
  for (const auto& entry : m_pathHash2Pool) m_clearList.push_back(entry.Key);
  for (const uint64_t pathHash : m_clearList) _ClearResourcePool(pathHash);
  m_clearList.clear();
}

// Holders and updater may not be available yet; _EnsureHolders runs again when an instance is
// parked, and _Refresh registers with an updater that appears later.
bool ResourcePoolManager::Init() {
  _EnsureHolders();
  m_loader = std::make_unique<RequestLoader<ResourceSpawnRequest, ResourcePool>>();
  m_dataManager = ResourceDataManager::Instance();
  if (ResourceUpdater* updater = ResourceUpdater::Instance()) {
    updater->RegisterUpdater(PoolManagerStep(this, &ResourcePoolManager::Update));
    m_updater = Platform::Engine::HandleOf(updater);
  }
  return ResourceSingleton::Init();
}

bool ResourcePoolManager::UnInit() {
  // Uses the remembered updater, not the current instance, so the step is removed from the one it
  // was registered with.
  if (ResourceUpdater* updater = m_updater.Get())
    updater->UnRegisterUpdater(PoolManagerStep(this, &ResourcePoolManager::Update));
  m_updater = {};
  for (Platform::Engine::Transform* holder : {m_inactiveParent.Get(), m_invisibleParent.Get()})
    if (holder != nullptr) holder->GetSceneObject().GetRuntime().Destroy(&holder->GetSceneObject());
  m_inactiveParent = {};
  m_invisibleParent = {};
  return ResourceSingleton::UnInit();
}

void ResourcePoolManager::Update() {
  if (m_loader != nullptr) m_loader->Update();
}

void ResourcePoolManager::_Refresh() {
  const std::shared_ptr<ResourceDataManager> data = ResourceDataManager::Instance();
  if (m_dataManager.lock() != data) {
    // Clear(true) would hand the old templates to the data manager that is current now, which did
    // not load them, so only the parked instances are destroyed.
    for (const auto& entry : m_pathHash2Pool) entry.Value->Clear(false);
    m_pathHash2Pool.Clear();
    m_spawnID2PathHash.clear();
    m_pendingSpawnID2PathHash.clear();
    m_pendingDespawned.clear();
    m_cacheMap.clear();
    m_lruList.clear();
    m_deSpawnCount = 0;
    m_loader = std::make_unique<RequestLoader<ResourceSpawnRequest, ResourcePool>>();
    m_dataManager = data;
  }
  ResourceUpdater* updater = ResourceUpdater::Instance();
  // Also true when the remembered updater was destroyed, since its handle then gives null; the
  // step moves to the new one.
  if (updater != nullptr && updater != m_updater.Get()) {
    updater->RegisterUpdater(PoolManagerStep(this, &ResourcePoolManager::Update));
    m_updater = Platform::Engine::HandleOf(updater);
  }
}

// Each holder is checked on its own, so one that was destroyed is made again without touching the
// other. Without a runtime nothing is made.
void ResourcePoolManager::_EnsureHolders() {
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (runtime == nullptr) return;
  if (!m_inactiveParent) {
    GameObject holder = runtime->CreateObject("ResourcePoolInactive");
    holder->SetActive(false);
    holder->SetPersistent(true);
    m_inactiveParent = Platform::Engine::HandleOf(&holder->GetTransform());
  }
  if (!m_invisibleParent) {
    GameObject holder = runtime->CreateObject("ResourcePoolInvisible");
    holder->GetTransform().SetPosition({kInvisibleX, kInvisibleY, kInvisibleZ});
    holder->SetPersistent(true);
    m_invisibleParent = Platform::Engine::HandleOf(&holder->GetTransform());
  }
}

std::shared_ptr<ResourcePool> ResourcePoolManager::_GetResourcePool(uint64_t pathHash) const {
  const std::shared_ptr<ResourcePool>* found = m_pathHash2Pool.Find(pathHash);
  return found == nullptr ? nullptr : *found;
}

std::shared_ptr<ResourcePool> ResourcePoolManager::_AddResourcePool(const std::shared_ptr<ResourcePool>& resourcePool) {
  if (std::shared_ptr<ResourcePool> existing = _GetResourcePool(resourcePool->Id())) {
    // Counted before the merge, which empties the incoming list: 3 parked instances there add 3
    // here, but would add 0 afterwards.
    m_deSpawnCount += resourcePool->GetObjectCount();
    existing->Merge(*resourcePool);
    return existing;
  }
  m_pathHash2Pool.Add(resourcePool->Id(), resourcePool);
  return resourcePool;
}

void ResourcePoolManager::_UpdateGameObjectState(Platform::Engine::SceneObject& gameObject) {
  // Takes a reused instance out of its holder, whose inactive state or far position would
  // otherwise still apply to it.
  gameObject.GetTransform().SetParent(nullptr);
}

// Evicts one whole pool per call, the one whose last parking is oldest. The pool stays registered
// with its template, because its live instances may still come back.
void ResourcePoolManager::_OnCacheFull() {
  if (m_deSpawnCount <= ResourceConfig::MAX_POOL_COUNT) return;
  const std::shared_ptr<ResourcePool> pool = _GetCacheFirst();
  if (pool == nullptr) return;
  m_deSpawnCount -= pool->GetObjectCount();
  pool->Clear(false);
  _RemoveCacheValue(pool->Id());
}

// Removing first keeps one node per pool and moves it to the end. The map stores the list
// iterator, so removal needs no search.
void ResourcePoolManager::_AddCacheValue(const std::shared_ptr<ResourcePool>& pool) {
  _RemoveCacheValue(pool->Id());
  m_cacheMap[pool->Id()] = m_lruList.insert(m_lruList.end(), pool);
}

void ResourcePoolManager::_RemoveCacheValue(uint64_t pathHash) {
  const auto found = m_cacheMap.find(pathHash);
  if (found == m_cacheMap.end()) return;
  m_lruList.erase(found->second);
  m_cacheMap.erase(found);
}

std::shared_ptr<ResourcePool> ResourcePoolManager::_GetCacheFirst() const {
  return m_lruList.empty() ? nullptr : m_lruList.front();
}

void ResourcePoolManager::_ClearResourcePool(uint64_t pathHash) {
  // This shared pointer keeps the pool alive after the map lets go of it.
  const std::shared_ptr<ResourcePool> pool = _GetResourcePool(pathHash);
  if (pool == nullptr) return;
  m_pathHash2Pool.Remove(pathHash);
  // Kept: an empty pool's LRU node stays; the next overflow takes it, as
  // its one pool for that despawn.
  if (const int32_t parked = pool->GetObjectCount(); parked > 0) {
    m_deSpawnCount -= parked;
    _RemoveCacheValue(pathHash);
  }
  pool->Clear(true);
}

void ResourcePoolManager::_OnRequestDone(RequestBase<ResourcePool>& requestBase) {
  auto* request = dynamic_cast<ResourceSpawnRequest*>(&requestBase);
  if (request == nullptr) {
    Platform::Engine::EngineLog::Error("[ResourcePoolManager]Invalid request.");
    return;
  }
  const std::shared_ptr<ResourcePool>& made = request->asset();
  if (made == nullptr) {
    Platform::Engine::EngineLog::Error("[ResourcePoolManager]Invalid resource pool.");
    return;
  }
  // From here the instances' pool can be found by hash, so their ids can move from pending to
  // live.
  const std::shared_ptr<ResourcePool> pool = _AddResourcePool(made);
  for (const std::shared_ptr<ResourceSpawnHandle>& handle : request->spawnHandleList()) {
    if (!handle->success) continue;
    m_pendingSpawnID2PathHash.erase(handle->spawnID);
    // Despawn has already destroyed this instance during its callback but had no pool to release,
    // so the holder is taken away now.
    if (m_pendingDespawned.erase(handle->spawnID) > 0) {
      pool->Release();
      continue;
    }
    // A failed emplace means the id is already recorded as live; the existing entry stays and this
    // handle's object is destroyed.
    if (m_spawnID2PathHash.emplace(handle->spawnID, request->Id()).second) continue;
    Platform::Engine::SceneObject* held = handle->m_gameObject.Get();
    Platform::Engine::EngineLog::Error("[ResourcePoolManager]Duplicated spawn id for gameObject(" +
                                       (held != nullptr ? held->GetName() : std::string("Unknown")) + ")");
    if (held != nullptr) held->GetRuntime().Destroy(held);
  }
}
