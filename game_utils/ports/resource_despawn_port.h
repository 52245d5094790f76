#pragma once

// ResourceDespawnPort: the resource layer's despawn of scene objects, as
// the utilities call it. The resource layer installs its despawn (pooled
// instances go back to their pools); until then, and after an empty hook
// is installed, an object is destroyed at the end of the frame
// (Runtime::Destroy). An absent or destroyed object is ignored.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class SceneObject;
}

namespace GameUtils {

enum class DespawnType : int32_t { Destroy = 0, Inactive = 1, Invisible = 2 };

class ResourceDespawnPort {
 public:
  using DespawnHandler =
      std::function<void(Platform::Engine::SceneObject& object, DespawnType type)>;

  // Hands `object` to the installed despawn, or destroys it.
  static void Despawn(const Platform::Engine::Handle<Platform::Engine::SceneObject>& object,
                      DespawnType type);
  // Installs the despawn (an empty one uninstalls it).
  static void SetDespawnHandler(DespawnHandler handler);
};

// The stand-in for the resource layer's owner-scoped loader until that
// layer supplies its own: it loads nothing, and destroys objects through
// ResourceDespawnPort with DespawnType::Destroy whatever type is passed.
class PoolAssetLoader {
 public:
  // Unloads what this loader loaded (nothing); it stays usable.
  void Destroy() { ++mDestroyCount; }
  void DestroyGameObject(const Platform::Engine::Handle<Platform::Engine::SceneObject>& object,
                         DespawnType type);
  int32_t DestroyCount() const noexcept { return mDestroyCount; }

 private:
  int32_t mDestroyCount = 0;
};

}  // namespace GameUtils
