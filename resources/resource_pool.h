#pragma once

// ResourcePool: the instances of one object template. Spawning hands out
// the oldest parked instance, else a new copy of the template; despawning
// parks the instance (hidden or out of view, the caller has moved it
// already) or destroys it. The count is the number of live instances
// spawned from the pool; the id is the template's path hash. The pool
// holds one reference on its template record until Clear(true).
//
// Threading: main thread only.

#include <cstdint>
#include <list>
#include <memory>

#include "platform/assets/asset.h"
#include "platform/engine/engine_object.h"
#include "resources/despawn_type.h"
#include "resources/ref_count_data.h"

namespace Platform::Engine {
class SceneObject;
}

class ResourcePool : public RefCountData {
 public:
  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;

  ResourcePool(uint64_t pathHash, std::shared_ptr<Platform::Assets::Asset> asset);

  // Adds a holder (also when no instance comes out) and puts an instance
  // in `ret`: the oldest parked one (returns true), else a new copy named
  // exactly as the template, at the scene root (returns false). Without a
  // template, or when the copy fails ("Spawn error " + the template's name
  // as an error entry), `ret` stays empty. A parked instance destroyed
  // from outside is dropped, never handed out.
  bool Spawn(GameObject& ret);
  // Takes a holder away; parks `gameObject` (Inactive, Invisible: returns
  // true) or destroys it at the end of the frame (Destroy: false). False
  // and nothing else for no instance.
  bool Despawn(const GameObject& gameObject, DespawnType despawnType);
  // The number of parked instances.
  int32_t GetObjectCount() const noexcept { return static_cast<int32_t>(m_objectList.size()); }
  // Destroys every parked instance; with `unloadAsset` also gives the
  // template back to the resource data manager and forgets it.
  void Clear(bool unloadAsset);
  // Takes over `data`, a pool of the same template: its count and its
  // parked instances (after this pool's), then clears it with its asset.
  void Merge(ResourcePool& data);

  // Returns a new copy of the template `asset` at the scene root, named
  // exactly as the template's object; empty, with "Spawn error " + its name
  // as an error entry, when it is not a template or cannot be built.
  static GameObject CopyTemplate(const Platform::Assets::Asset& asset);

  // The template; null after Clear(true).
  const std::shared_ptr<Platform::Assets::Asset>& asset() const noexcept { return m_asset; }

 private:
  std::shared_ptr<Platform::Assets::Asset> m_asset;
  std::list<GameObject> m_objectList;  // oldest first
};
