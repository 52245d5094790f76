// The facade's instance rows: spawning, despawning and the sweeps.

#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "resources/resource_manager.h"
#include "resources/resource_spawn_handle.h"

ResourceManager::GameObject ResourceManager::Spawn(std::string_view /*path*/) { return {}; }

ResourceManager::GameObject ResourceManager::Spawn(uint64_t /*pathHash*/) { return {}; }

std::shared_ptr<ResourceSpawnHandle> ResourceManager::SpawnAsync(std::string_view /*path*/,
                                                                 LoadingPriority /*priority*/) {
  return nullptr;
}

std::shared_ptr<ResourceSpawnHandle> ResourceManager::SpawnAsync(uint64_t /*pathHash*/, LoadingPriority /*priority*/) {
  return nullptr;
}

void ResourceManager::Despawn(const GameObject& gameObject, DespawnType /*despawnType*/) {
  Platform::Engine::SceneObject* object = gameObject.Get();
  if (object == nullptr) return;
  object->GetRuntime().Destroy(object);
}

void ResourceManager::UnloadUnusedAssets() {}

void ResourceManager::ClearAssets() {}
