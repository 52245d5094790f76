#pragma once

// ResourceManager: the static facade through which the client loads,
// spawns, despawns and unloads assets by short path (relative to
// "Assets/ABResource/", without extension: "Prefabs/Map/GameMap").
//
// Two modes. In bundle mode (ResourceType Stream) every call goes to the
// bundle, asset and pool managers, keyed by the path hash of the asset path
// the manifest gives (GetExpPath(FullPath(path))). In local mode (Local,
// the initial value) assets come from an unpacked development folder
// (SetLocalFolder): LocalResFullPaths maps each short path found there to
// its file, and loads read it through the built-in resources over that
// folder; without a folder local mode finds nothing.
//
// Typed loads map T to the engine's asset kind (ResourceAssetKind<T>):
// Asset (any kind), TextAsset, Texture, Sprite, MaterialAsset, Timeline,
// ObjectTemplate, SpriteFont. A load never throws for a missing asset: it
// logs and gives nothing.
//
// Threading: main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/lang/str.h"
#include "platform/assets/asset.h"
#include "platform/engine/engine_object.h"
#include "resources/despawn_type.h"
#include "resources/loading_priority.h"
#include "resources/resource_asset_kind.h"

namespace Platform::Assets {
class AssetBundle;
class BuiltinResources;
}  // namespace Platform::Assets
namespace Platform::Engine {
class SceneObject;
struct ObjectDescription;
}  // namespace Platform::Engine
class ABResMap;
class ABResVersion;
class ResourceLoadHandle;
class ResourceAtlasHandle;
class ResourceSpawnHandle;
class ResourceStreamHandle;

enum class ResourceType : int32_t { Local = 0, Stream = 1 };

class ResourceManager {
 public:
  using AssetPtr = std::shared_ptr<Platform::Assets::Asset>;
  using AssetList = std::vector<AssetPtr>;
  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;

  ResourceManager() = delete;

  // The mode: Local until the resource boot sets Stream.
  static inline ::ResourceType ResourceType = ::ResourceType::Local;
  // Local mode's asset table: short path → "Assets/ABResource/" + the
  // file's path below the local folder (with extension).
  static inline std::unordered_map<std::string, std::string> LocalResFullPaths;
  // The installed asset map and bundle version record.
  static inline std::shared_ptr<::ABResMap> ABResMap;
  static inline std::shared_ptr<::ABResVersion> ABVersion;
  // Full-path caches, keyed by the short path alone.
  static inline std::unordered_map<std::string, std::string> AllFullSuffixPath;
  static inline std::unordered_map<std::string, std::string> AllFullPath;
  static constexpr std::string_view FormatStrFullSuffixPath = "Assets/ABResource/{0}{1}";
  static constexpr std::string_view FormatStrFullPath = "Assets/ABResource/{0}";

  // --- set-up ---
  // With a record: keeps it, reads the installed asset map
  // (ResourceConfig::ABMapPath) and hands both to the manifest's next
  // build. Nothing for null.
  static void SetABResVersion(std::shared_ptr<::ABResVersion> abVersion);
  // Serves local mode from `folder`: fills LocalResFullPaths from the files
  // found below it (short path = the relative path without extension).
  static void SetLocalFolder(const std::filesystem::path& folder);
  // The engine's built-in resources (assets the manifest names no bundle
  // for); none by default.
  static void SetBuiltinResources(std::shared_ptr<Platform::Assets::BuiltinResources> resources);
  static const std::shared_ptr<Platform::Assets::BuiltinResources>& GetBuiltinResources() noexcept;
  // The built-in resources over the local folder; null without one.
  static const std::shared_ptr<Platform::Assets::BuiltinResources>& GetLocalResources() noexcept;
  // An object template built in code, served at the short path `path`
  // ahead of the local folder and the bundles (each load a new asset over
  // the same description; bundle mode spawns it by copy, unpooled); null
  // removes it.
  static void SetCodeTemplate(const std::string& path,
                              std::shared_ptr<const Platform::Engine::ObjectDescription> description);
  static bool HasCodeTemplate(std::string_view path);

  // --- paths ---
  static uint64_t PathToHash(std::string_view path);
  static CommonLang::Str HashToPath(uint64_t pathHash);
  // "Assets/ABResource/" + path + suffix, cached under `path`: the first
  // suffix used with a path stays.
  static std::string FullPath(const std::string& path, std::string_view suffix);
  // "Assets/ABResource/" + path, cached.
  static std::string FullPath(const std::string& path);

  // --- loads ---
  // TryLoad<T>; nothing logs "[ResourceManager]Failed to load({0}, {1})"
  // with the path and T's name (level 2).
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    std::shared_ptr<T> asset = TryLoad<T>(path);
    if (asset == nullptr) LogLoadFailed(path, ResourceAssetKind<T>::kName);
    return asset;
  }
  // The same by hash; the failure is an engine error entry.
  template <class T>
  static std::shared_ptr<T> Load(uint64_t pathHash) {
    std::shared_ptr<T> asset = TryLoad<T>(pathHash);
    if (asset == nullptr) LogLoadFailed(pathHash, ResourceAssetKind<T>::kName);
    return asset;
  }
  // Returns the asset at `path` as a T, with one reference; null when
  // there is none or it is of another type (whose reference stays taken).
  template <class T>
  static std::shared_ptr<T> TryLoad(std::string_view path) {
    return std::dynamic_pointer_cast<T>(TryLoadAsset(path, ResourceAssetKind<T>::kKind));
  }
  template <class T>
  static std::shared_ptr<T> TryLoad(uint64_t pathHash) {
    return std::dynamic_pointer_cast<T>(TryLoadAsset(pathHash, ResourceAssetKind<T>::kKind));
  }
  // Returns a handle that turns done with the asset (local mode: done at
  // once with Load<T>(path)).
  template <class T>
  static std::shared_ptr<ResourceLoadHandle> LoadAsync(std::string_view path,
                                                       LoadingPriority priority = LoadingPriority::Normal) {
    return LoadAsyncAsset(path, ResourceAssetKind<T>::kKind, ResourceAssetKind<T>::kName, priority);
  }
  // `isAtlas` is not used.
  template <class T>
  static std::shared_ptr<ResourceLoadHandle> LoadAsync(uint64_t pathHash, LoadingPriority priority,
                                                       bool isAtlas = false) {
    return LoadAsyncAsset(pathHash, ResourceAssetKind<T>::kKind, ResourceAssetKind<T>::kName, priority, isAtlas);
  }
  // The bytes of the text asset at `path`, or none.
  static std::optional<std::vector<uint8_t>> LoadStream(std::string_view path);
  // Bundle mode: null. Local mode: a done handle with LoadStream(path).
  static std::shared_ptr<ResourceStreamHandle> LoadStreamAsync(std::string_view path);
  // `atlasPath` is an asset path (with prefix and extension).
  static std::shared_ptr<ResourceAtlasHandle> LoadAtlasAsync(std::string_view atlasPath,
                                                             LoadingPriority priority = LoadingPriority::Normal);
  // The atlas's assets as sprites (an asset that is not a sprite, such as
  // the atlas texture itself, is a null entry); empty when none.
  static std::vector<std::shared_ptr<Platform::Assets::Sprite>> TryToLoadAllSprites(std::string_view assetFullPath);
  static void UnloadLoadSprites(std::string_view assetFullPath);
  // Gives back one reference of a loaded asset.
  static void Unload(const AssetPtr& asset);

  // --- instances (resource_manager_spawn.cpp) ---
  static GameObject Spawn(std::string_view path);
  static GameObject Spawn(uint64_t pathHash);
  static std::shared_ptr<ResourceSpawnHandle> SpawnAsync(std::string_view path,
                                                         LoadingPriority priority = LoadingPriority::Normal);
  static std::shared_ptr<ResourceSpawnHandle> SpawnAsync(uint64_t pathHash, LoadingPriority priority);
  static void Despawn(const GameObject& gameObject, DespawnType despawnType);
  static void UnloadUnusedAssets();
  static void ClearAssets();

  // --- bundles and lookups ---
  // `resourcePath` already carries the "Assets/ABResource/" prefix.
  static bool IsExist(std::string_view resourcePath);
  static void UnloadAssetBundle(std::string_view path);
  static void UnloadAssetBundleBySimplePath(std::string_view simplePath);
  static void ReloadAssetBundle();
  static std::shared_ptr<Platform::Assets::AssetBundle> LoadAssetBundle(std::string_view path);
  static bool IsBundleExist(std::string_view path);
  // The atlas asset path of a full sprite path with its suffix
  // ("Assets/ABResource/UIAtlas/Common/icon.png" → the asset path of
  // "Assets/ABResource/UIAtlas/Common/Common"); null when none.
  static CommonLang::Str GetAtlasFullName(std::string_view path);
  // The local table's entry for `path` (a short path, or a full one with
  // the prefix, with or without extension), or null.
  static CommonLang::Str FindLocalFullPath(std::string_view path);
  static CommonLang::Str GetAssetDatabasePath(std::string_view path);
  // The sprite named by the last segment of `path` out of its folder's
  // atlas; null when none.
  static AssetPtr TryToLoadSpriteAtlas(std::string_view path);

  // Drops what bundle mode holds (the loaded bundles and assets, the
  // pools, the manifest, the set's records), so a start later in the
  // process boots on its own set; folders and code templates stay.
  // Called with no instance of a pool alive.
  static void ResetBundleState();

  // Test hook: local mode, empty tables and caches, no folders, and every
  // manager of this layer uninitialised (the pool manager resets itself).
  static void TEST_Reset();

 private:
  static AssetPtr TryLoadAsset(std::string_view path, Platform::Assets::AssetKind kind);
  // The code's template at `path` as a new asset; null when there is none
  // or `kind` takes no template.
  static AssetPtr CodeTemplate(std::string_view path, Platform::Assets::AssetKind kind);
  static AssetPtr TryLoadAsset(uint64_t pathHash, Platform::Assets::AssetKind kind);
  static std::shared_ptr<ResourceLoadHandle> LoadAsyncAsset(std::string_view path, Platform::Assets::AssetKind kind,
                                                            std::string_view typeName, LoadingPriority priority);
  static std::shared_ptr<ResourceLoadHandle> LoadAsyncAsset(uint64_t pathHash, Platform::Assets::AssetKind kind,
                                                            std::string_view typeName, LoadingPriority priority,
                                                            bool isAtlas);
  static void LogLoadFailed(std::string_view path, std::string_view typeName);
  static void LogLoadFailed(uint64_t pathHash, std::string_view typeName);
  // The local table's key for `path` (see FindLocalFullPath).
  static std::optional<std::string> FindLocalKey(std::string_view path);
  // The path hash of the asset path the manifest gives for FullPath(path).
  static uint64_t ShortPathToHash(std::string_view path);
};
