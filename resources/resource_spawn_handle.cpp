/*
 * Replaces or drops the instance a spawn handle holds, destroying the old one through
 * ResourceManager.
 */
#include "resources/resource_spawn_handle.h"

#include "resources/resource_manager.h"

void ResourceSpawnHandle::gameObject(Platform::Engine::Handle<Platform::Engine::SceneObject> value) {
  // The field changes before the despawn runs. Setting the instance already held despawns nothing,
  // so it stays alive.
  const Platform::Engine::Handle<Platform::Engine::SceneObject> before = std::exchange(m_gameObject, std::move(value));
  if (before && !(before == m_gameObject)) ResourceManager::Despawn(before, DespawnType::Destroy);
}

void ResourceSpawnHandle::Clear() {
  if (const Platform::Engine::Handle<Platform::Engine::SceneObject> held = std::exchange(m_gameObject, {})) {
    ResourceManager::Despawn(held, DespawnType::Destroy);
  }
  isInterrupt = true;
  isDone = false;
}
