#pragma once

// ResourceSpawnHandle: the handle of an asynchronous spawn; the result is
// the instance made.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/engine/engine_object.h"
#include "platform/engine/scene_object.h"
#include "resources/resource_handle_base.h"

class ResourceSpawnHandle : public ResourceHandleBase {
 public:
  using Callback = std::function<void(Platform::Engine::Handle<Platform::Engine::SceneObject> gameObject)>;

  // Returns the instance and clears the field.
  Platform::Engine::Handle<Platform::Engine::SceneObject> gameObject() { return std::exchange(m_gameObject, {}); }
  // Despawns the instance held before (ResourceManager::Despawn, Destroy)
  // and holds `value`.
  void gameObject(Platform::Engine::Handle<Platform::Engine::SceneObject> value);
  // Despawns the instance held (Destroy), then interrupted and not done.
  void Clear() override;

  Platform::Engine::Handle<Platform::Engine::SceneObject> m_gameObject;
  bool success = false;
  // The instance's engine instance id.
  int32_t spawnID = 0;
  // Run once with the instance (or an empty handle) when it arrives.
  Callback callback;
};
