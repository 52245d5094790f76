#pragma once

// LegacyAssetLoader: an owner-scoped loader over the installed LegacyResourceManager.
// Every load takes one reference to the asset, kept until Destroy (or the
// loader's end); a path this loader holds gives the same object again.
//
// Paths: IsExist puts kAssetRoot ("Assets/ABResource/") in front of a
// path unless it already contains "ABResource"; LoadSync names its asset
// the same way, so "LuaScripts/Main/Main" and
// "Assets/ABResource/LuaScripts/Main/Main" are one asset, and a path that
// contains "ABResource" anywhere but at the front of the root names
// nothing. A refused path (see resource_backend.h) reads as absent to
// IsExist and throws CommonLang::PathRefusedException from LoadSync.
//
// The loader binds to the manager installed when it first loads or asks;
// if that manager goes away, what the loader held is simply forgotten.
// Without an installed manager IsExist and LoadSync throw
// CommonLang::InvalidOperationException.
//
// Threading: a loader belongs to its owner's thread (the main thread);
// keys are unique across threads.

#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/engine_object.h"
#include "resources/asset.h"
#include "resources/legacy_resource_manager.h"

class LegacyAssetLoader {
 public:
  // An empty loader with the next key.
  LegacyAssetLoader();
  // Releases what it still holds.
  ~LegacyAssetLoader();
  LegacyAssetLoader(const LegacyAssetLoader&) = delete;
  LegacyAssetLoader& operator=(const LegacyAssetLoader&) = delete;

  // The decimal text of the process-wide counter when it was made.
  const std::string& Key() const noexcept { return mKey; }

  // The full asset name of `path` (the prefix rule above).
  static std::string AssetName(std::string_view path);

  // The asset at `path` as T (Resource::TextAsset, Resource::GameObjectAsset),
  // with one more reference; null when there is none.
  template <class T>
  requires std::derived_from<T, Resource::Asset> std::shared_ptr<const T> LoadSync(
      std::string_view path) {
    return std::static_pointer_cast<const T>(LoadAsset(path, T::kType));
  }
  // True when the resource manager has the asset at `path`.
  bool IsExist(std::string_view path);
  // Releases every reference this loader took; it stays usable and empty.
  void Destroy();
  // Hands a live `object` to LegacyResourceManager::Despawn with
  // DespawnType::Destroy, whatever `type` is; an absent or destroyed one is
  // ignored.
  void DestroyGameObject(const Platform::Engine::Handle<Platform::Engine::SceneObject>& object,
                         DespawnType type);

  // The references this loader holds on the asset at `path` as `type`.
  int32_t HeldCount(std::string_view path, Resource::AssetType type) const;
  // The number of distinct assets it holds.
  size_t HeldAssets() const noexcept { return mHeld.size(); }

 private:
  struct Held {
    std::string name;
    Resource::AssetType type = Resource::AssetType::Text;
    std::shared_ptr<const Resource::Asset> asset;
    int32_t refs = 0;
  };
  std::shared_ptr<const Resource::Asset> LoadAsset(std::string_view path, Resource::AssetType type);
  std::shared_ptr<LegacyResourceManager> Manager();

  std::string mKey;
  std::weak_ptr<LegacyResourceManager> mManager;
  bool mBound = false;
  std::map<std::string, Held, std::less<>> mHeld;  // by type and asset name
};
