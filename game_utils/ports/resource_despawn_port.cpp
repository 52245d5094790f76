/*
 * Routes each despawn to one installed handler, or to the engine's own destruction while the
 * handler is empty.
 */
#include "game_utils/ports/resource_despawn_port.h"

#include <utility>

#include "platform/engine/runtime.h"

namespace GameUtils {

namespace {
// Main thread only, as every despawn.
ResourceDespawnPort::DespawnHandler& DespawnHook() {
  static ResourceDespawnPort::DespawnHandler hook;
  return hook;
}
}  // namespace

void ResourceDespawnPort::Despawn(
    const Platform::Engine::Handle<Platform::Engine::SceneObject>& object, DespawnType type) {
  Platform::Engine::SceneObject* live = object.Get();
  // The handle is resolved once, before the handler is looked up, so a handler is never called for
  // an absent object.
  if (live == nullptr) return;
  if (const DespawnHandler& hook = DespawnHook()) {
    hook(*live, type);
    return;
  }
  live->GetRuntime().Destroy(live);
}

void ResourceDespawnPort::SetDespawnHandler(DespawnHandler handler) {
  DespawnHook() = std::move(handler);
}

void PoolAssetLoader::DestroyGameObject(
    const Platform::Engine::Handle<Platform::Engine::SceneObject>& object, DespawnType /*type*/) {
  // The caller's type is dropped: Inactive (1) still reaches the handler as Destroy (0).
  ResourceDespawnPort::Despawn(object, DespawnType::Destroy);
}

}  // namespace GameUtils
