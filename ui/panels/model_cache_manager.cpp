/*
 * Keeps one loaded object per model id and owns the loader that made them. The loader is created
 * by the first request and dropped by Release, after which the next request starts over with a new
 * one.
 */
#include "ui/panels/model_cache_manager.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "resources/asset_loader.h"

// Constructor and destructor are defined here because the header only forward-declares
// AssetLoader, and unique_ptr needs the complete type to delete it.
ModelCacheManager::ModelCacheManager() = default;
ModelCacheManager::~ModelCacheManager() = default;

void ModelCacheManager::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<ModelCacheManager, Platform::Engine::Behaviour>("ModelCacheManager", "ModelCacheManager");
}

// The id is only the cache key: ids 1 and 2 each trigger a load of the same template and get their
// own entry. A cached object is returned as it stands, so one switched off by CachePrefab comes
// back inactive.
ModelCacheManager::GameObject ModelCacheManager::GetHeroPrefab(int32_t modelID) {
  if (assetLoader == nullptr) assetLoader = std::make_unique<AssetLoader>();
  if (const auto found = modelCachePrefabs.find(modelID); found != modelCachePrefabs.end())
    return found->second;
  GameObject loaded = assetLoader->LoadGameObjectSync(kHeroPrefabPath);
  if (!loaded) return {};
  modelCachePrefabs.emplace(modelID, loaded);
  return loaded;
}

void ModelCacheManager::GetHeroPrefab(int32_t modelID, const std::function<void(GameObject)>& callback) {
  GameObject prefab = GetHeroPrefab(modelID);
  if (callback) callback(prefab);
}

void ModelCacheManager::CachePrefab(int32_t modelID) {
  const auto found = modelCachePrefabs.find(modelID);
  if (found == modelCachePrefabs.end()) return;
  if (Platform::Engine::SceneObject* object = found->second.Get()) object->SetActive(false);
}

void ModelCacheManager::Release() {
  // Entries exist only while the loader that spawned them does.
  if (assetLoader != nullptr) {
    // The objects go first because the loader is what destroys them.
    for (const auto& [id, prefab] : modelCachePrefabs) assetLoader->DestroyGameObject(prefab, DespawnType::Destroy);
    assetLoader->Destroy();
  }
  modelCachePrefabs.clear();
  assetLoader.reset();
}

void RegisterUiDamageComponents(Platform::Engine::ComponentRegistry& registry) {
  ModelCacheManager::RegisterType(registry);
}
