// The facade's instance rows: spawning, despawning and the sweeps. Bundle
// mode goes to the pool manager; local mode copies templates straight
// from the local folder and destroys what it is given back.

#include "platform/assets/builtin_resources.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "resources/asset_bundle_manager.h"
#include "resources/resource_data_manager.h"
#include "resources/resource_manager.h"
#include "resources/resource_pool.h"
#include "resources/resource_pool_manager.h"
#include "resources/resource_spawn_handle.h"

// Code templates are served by path, so even in bundle mode they are copied here. Such a copy
// belongs to no pool, and Despawn later destroys it instead of parking it.
ResourceManager::GameObject ResourceManager::Spawn(std::string_view path) {
  if (ResourceType == ::ResourceType::Stream && !HasCodeTemplate(path)) return Spawn(ShortPathToHash(path));
  const std::shared_ptr<Platform::Assets::ObjectTemplate> model = Load<Platform::Assets::ObjectTemplate>(path);
  return model != nullptr ? ResourcePool::CopyTemplate(*model) : GameObject();
}

// The hash is turned back into a path in local mode only, where the path overload never returns
// here, so the two cannot call each other in a loop. A hash without a path gives an empty handle.
ResourceManager::GameObject ResourceManager::Spawn(uint64_t pathHash) {
  if (ResourceType == ::ResourceType::Stream) return ResourcePoolManager::Instance()->Spawn(pathHash);
  const CommonLang::Str path = HashToPath(pathHash);
  return path.IsNull() ? GameObject() : Spawn(path.view());
}

std::shared_ptr<ResourceSpawnHandle> ResourceManager::SpawnAsync(std::string_view path, LoadingPriority priority) {
  if (ResourceType == ::ResourceType::Stream && !HasCodeTemplate(path)) return SpawnAsync(ShortPathToHash(path), priority);
  auto handle = std::make_shared<ResourceSpawnHandle>();
  // Load and copy finish before the handle is returned, so it is done even on failure; `success`
  // tells the two apart.
  handle->m_gameObject = Spawn(path);
  handle->success = static_cast<bool>(handle->m_gameObject);
  handle->spawnID = handle->m_gameObject.InstanceId();
  handle->isDone = true;
  handle->progress = 1;
  return handle;
}

std::shared_ptr<ResourceSpawnHandle> ResourceManager::SpawnAsync(uint64_t pathHash, LoadingPriority priority) {
  if (ResourceType == ::ResourceType::Stream) return ResourcePoolManager::Instance()->SpawnAsync(pathHash, priority);
  const CommonLang::Str path = HashToPath(pathHash);
  // A hash without a path goes on as an empty path, so the caller still gets a finished handle,
  // not a null pointer.
  return SpawnAsync(path.IsNull() ? std::string_view() : path.view(), priority);
}

void ResourceManager::Despawn(const GameObject& gameObject, DespawnType despawnType) {
  if (ResourceType == ::ResourceType::Stream) {
    ResourcePoolManager::Instance()->Despawn(gameObject, despawnType);
    return;
  }
  // Nothing happens for an instance that is already gone.
  if (Platform::Engine::SceneObject* object = gameObject.Get()) object->GetRuntime().Destroy(object);
}

void ResourceManager::UnloadUnusedAssets() {
  if (ResourceType == ::ResourceType::Stream) {
    // Pools go first: a cleared pool gives its template back, which the asset sweep after it can
    // then count as unused.
    ResourcePoolManager::Instance()->UnloadUnusedPool();
    ResourceDataManager::Instance()->UnloadUnusedAssets();
    return;
  }
  Platform::Assets::BuiltinResources::UnloadUnusedAssets();
}

void ResourceManager::ClearAssets() {
  if (ResourceType == ::ResourceType::Stream) {
    // Same order, one layer further: pools give back templates, the data manager drops what is
    // unused, and the bundle sweep gets the paths listed after that.
    ResourcePoolManager::Instance()->ClearPool();
    const std::shared_ptr<ResourceDataManager> data = ResourceDataManager::Instance();
    data->UnloadUnusedAssets();
    AssetBundleManager::Instance()->UnloadUnusedAssets(data->GetResourcePathList());
  }
  Platform::Assets::BuiltinResources::UnloadUnusedAssets();
}
