#pragma once

// ModelCacheManager: hero model objects kept by model id for the scripts.
// Every id is served from one hero template. Release destroys the cached
// objects and the loader and empties the cache, so a later request loads
// afresh instead of handing out a destroyed object.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

#include "game_utils/mono_singleton_t.h"
#include "platform/engine/engine_object.h"

class AssetLoader;

namespace Platform::Engine {
class ComponentRegistry;
class SceneObject;
}  // namespace Platform::Engine

class ModelCacheManager : public MonoSingletonT<ModelCacheManager> {
 public:
  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;

  static constexpr std::string_view kHeroPrefabPath = "Prefabs/Unit/Hero_Water_501";

  ModelCacheManager();
  ~ModelCacheManager() override;

  // Registers "ModelCacheManager".
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Returns the cached object of `modelID`, else loads the hero template
  // and caches it; empty (and nothing cached) when the load fails.
  GameObject GetHeroPrefab(int32_t modelID);
  // The same, handed to `callback` at once.
  void GetHeroPrefab(int32_t modelID, const std::function<void(GameObject)>& callback);
  // Deactivates the cached object of `modelID`, if any.
  void CachePrefab(int32_t modelID);
  void Release();

  std::unique_ptr<AssetLoader> assetLoader;
  std::map<int32_t, GameObject> modelCachePrefabs;
};

// The components of the damage numbers, model cache and chat payload area.
void RegisterUiDamageComponents(Platform::Engine::ComponentRegistry& registry);
