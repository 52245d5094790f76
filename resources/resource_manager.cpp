/*
 * Serves asset loads by path or by hash and sends each to one of two back ends according to
 * ResourceType. In Stream mode a path becomes a hash through the manifest and the data and bundle
 * managers do the work; otherwise the path becomes a key of LocalResFullPaths and the local folder
 * is read at once. SetABResVersion must run before the manifest is built, and SetLocalFolder
 * before local loads can find files. Templates registered in code are tried first in loads by
 * path, in both modes. The asynchronous forms return handles that are already done when the local
 * folder served them.
 */
#include "resources/resource_manager.h"

#include <map>
#include <system_error>
#include <utility>

#include "base/lang/composite_format.h"
#include "game_utils/fun.h"
#include "platform/assets/asset_bundle.h"
#include "platform/assets/builtin_resources.h"
#include "platform/engine/engine_log.h"
#include "resources/ab_res_map.h"
#include "resources/ab_res_version.h"
#include "resources/asset_bundle_manager.h"
#include "resources/resource_atlas_handle.h"
#include "resources/resource_config.h"
#include "resources/resource_data_manager.h"
#include "resources/resource_hash.h"
#include "resources/resource_load_handle.h"
#include "resources/resource_mainfest.h"
#include "resources/resource_pool_manager.h"
#include "resources/resource_stream_handle.h"
#include "resources/resource_time_control.h"
#include "resources/resource_updater.h"

using Platform::Assets::AssetKind;
using Platform::Engine::EngineLog;

namespace {

constexpr std::string_view kResourceManagerPrefix = "Assets/ABResource/";

// Asset sources set from outside, kept apart from the class's own statics; TEST_Reset drops them
// all by assigning an empty value.
struct ResourceManagerSources {
  std::shared_ptr<Platform::Assets::BuiltinResources> builtins;
  std::shared_ptr<Platform::Assets::BuiltinResources> local;
  // The transparent comparison lets lookups take a string_view without building a string.
  std::map<std::string, std::shared_ptr<const Platform::Engine::ObjectDescription>, std::less<>> codeTemplates;
};

ResourceManagerSources& ResourceManagerSourcesOf() {
  // Built on first use, so code that runs during static initialisation can already register
  // sources.
  static ResourceManagerSources sources;
  return sources;
}

bool ResourceManagerIsStream() { return ResourceManager::ResourceType == ResourceType::Stream; }

std::shared_ptr<ResourceDataManager> ResourceManagerData() {
  return ResourceSingleton<ResourceDataManager>::Instance();
}

// Folder and atlas short path of a sprite path: "A/B/icon.png" gives
// "A/B" and "A/B/B".
bool ResourceManagerAtlasOf(std::string_view path, std::string& folder, std::string& atlas) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return false;
  folder = std::string(path.substr(0, slash));
  const size_t parent = folder.rfind('/');
  // A folder without a parent is its own name: "A/icon.png" gives folder "A" and atlas "A/A".
  atlas = folder + "/" + (parent == std::string::npos ? folder : folder.substr(parent + 1));
  return true;
}

}  // namespace

// --- set-up ---

void ResourceManager::SetABResVersion(std::shared_ptr<::ABResVersion> abVersion) {
  // Null is ignored and the records of an earlier call stay in force.
  if (abVersion == nullptr) return;
  ABVersion = std::move(abVersion);
  try {
    // The leading "::" names the global class; inside ResourceManager the plain name is the static
    // member.
    ABResMap = ::ABResMap::ReadFile(ResourceConfig::ABMapPath());
  } catch (...) {
    // No readable map: the manifest is built from the version record alone.
    EngineLog::CurrentException("ResourceManager::SetABResVersion");
    // Without this, a failed read would leave the map of an earlier version paired with the new
    // version record.
    ABResMap = nullptr;
  }
  // Reached on both outcomes, so the manifest's records always match the two members. It does not
  // build the tables; a later load or reload does.
  ResourceMainfest::SetRecords(ABResMap, ABVersion);
}

void ResourceManager::SetLocalFolder(const std::filesystem::path& folder) {
  // The index describes one folder only, so keys from an earlier folder must go before the new
  // ones are entered.
  LocalResFullPaths.clear();
  ResourceManagerSourcesOf().local = Platform::Assets::BuiltinResources::FromFolder(folder);
  // With an error code the walk does not throw for a folder that is missing or cannot be listed;
  // it ends there and the index keeps what was entered so far.
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    // generic_string gives "/" separators on every platform, which the keys and the prefixed paths
    // rely on.
    const std::string relative = it->path().lexically_relative(folder).generic_string();
    // The key drops the extension: "UI/icon.png" is entered as "UI/icon" with the value
    // "Assets/ABResource/UI/icon.png".
    const std::string shortPath = ResourceDataManager::BuiltinPath(relative);
    // The first file of a short path wins.
    LocalResFullPaths.try_emplace(shortPath, std::string(kResourceManagerPrefix) + relative);
  }
}

void ResourceManager::SetBuiltinResources(std::shared_ptr<Platform::Assets::BuiltinResources> resources) {
  ResourceManagerSourcesOf().builtins = std::move(resources);
}

const std::shared_ptr<Platform::Assets::BuiltinResources>& ResourceManager::GetBuiltinResources() noexcept {
  // Returns the shared slot itself, so a reference held by a caller shows the result of a later
  // SetBuiltinResources.
  return ResourceManagerSourcesOf().builtins;
}

const std::shared_ptr<Platform::Assets::BuiltinResources>& ResourceManager::GetLocalResources() noexcept {
  return ResourceManagerSourcesOf().local;
}

void ResourceManager::SetCodeTemplate(const std::string& path,
                                      std::shared_ptr<const Platform::Engine::ObjectDescription> description) {
  auto& templates = ResourceManagerSourcesOf().codeTemplates;
  // Null takes the template away, after which loads of that path go to the bundles or the local
  // folder again.
  if (description == nullptr) {
    templates.erase(path);
    return;
  }
  templates[path] = std::move(description);
}

// --- paths ---

uint64_t ResourceManager::PathToHash(std::string_view path) {
  // Hashes the path as given, with no prefix added, so callers pass the full asset path. Case and
  // slash direction do not matter: "UI\Icon.png" and "ui/icon.png" give the same hash.
  return ResourceMainfest::GetPathHash(CommonLang::Str(path));
}

CommonLang::Str ResourceManager::HashToPath(uint64_t pathHash) { return ResourceMainfest::GetHashPath(pathHash); }

std::string ResourceManager::FullPath(const std::string& path, std::string_view suffix) {
  // Cached under the path alone: the first suffix used with a path stays.
  const auto [it, added] = AllFullSuffixPath.try_emplace(path);
  // try_emplace leaves an empty string for a new path, filled in here. FullPath("UI/a", ".png")
  // stores "Assets/ABResource/UI/a.png", and a later call for "UI/a" with another suffix returns
  // that same text.
  if (added) it->second = std::string(kResourceManagerPrefix) + path + std::string(suffix);
  return it->second;
}

std::string ResourceManager::FullPath(const std::string& path) {
  // Uses a cache of its own, so a path stored with a suffix by the other overload is not returned
  // here.
  const auto [it, added] = AllFullPath.try_emplace(path);
  if (added) it->second = std::string(kResourceManagerPrefix) + path;
  return it->second;
}

// Goes from short path to hash in three steps: "UI/icon" gets the prefix, the manifest turns
// "Assets/ABResource/UI/icon" into the asset path with its extension, and that path is hashed.
uint64_t ResourceManager::ShortPathToHash(std::string_view path) {
  // A short path the bundle set does not hold has no hash; the load that
  // asked reports the failure by its path.
  const CommonLang::Str assetPath = ResourceMainfest::GetExpPath(FullPath(std::string(path)));
  // Leaving here also avoids the log line that GetPathHash writes for a hash of 0.
  if (assetPath.IsNull()) return 0;
  return ResourceMainfest::GetPathHash(assetPath);
}

// --- loads ---

void ResourceManager::LogLoadFailed(std::string_view path, std::string_view typeName) {
  Fun::OutputLog(2, CommonLang::Format("[ResourceManager]Failed to load({0}, {1})", {path, typeName}));
}

void ResourceManager::LogLoadFailed(uint64_t pathHash, std::string_view typeName) {
  EngineLog::Error(CommonLang::Format("[ResourceManager]Failed to load({0}, {1})", {pathHash, typeName}));
}

bool ResourceManager::HasCodeTemplate(std::string_view path) {
  return ResourceManagerSourcesOf().codeTemplates.contains(path);
}

ResourceManager::AssetPtr ResourceManager::CodeTemplate(std::string_view path, AssetKind kind) {
  // Other kinds fall through, so a sprite or text asset with the same path as a template can still
  // be loaded.
  if (kind != AssetKind::Any && kind != AssetKind::Template) return nullptr;
  const auto& templates = ResourceManagerSourcesOf().codeTemplates;
  const auto found = templates.find(path);
  if (found == templates.end()) return nullptr;
  const size_t slash = path.rfind('/');
  // Each call makes a new template object around the shared description, named after the last path
  // segment: "UI/Panel" becomes "Panel".
  return std::make_shared<Platform::Assets::ObjectTemplate>(
      std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)), found->second);
}

ResourceManager::AssetPtr ResourceManager::TryLoadAsset(std::string_view path, AssetKind kind) {
  // Templates the code builds stand for art no bundle or folder ships, in
  // either mode.
  if (AssetPtr made = CodeTemplate(path, kind)) return made;
  // Ends in the hash overload, which in Stream mode does not come back here, so the two overloads
  // cannot call each other endlessly.
  if (ResourceManagerIsStream()) return TryLoadAsset(ShortPathToHash(path), kind);
  const std::shared_ptr<Platform::Assets::BuiltinResources>& local = GetLocalResources();
  // Accepts the path with or without the prefix and with or without its extension; the folder is
  // then read by the key found.
  const std::optional<std::string> key = FindLocalKey(path);
  if (local == nullptr || !key) return nullptr;
  return local->Load(*key, kind);
}

ResourceManager::AssetPtr ResourceManager::TryLoadAsset(uint64_t pathHash, AssetKind kind) {
  // Templates built in code are registered by path, so a load by hash in Stream mode does not find
  // them.
  if (ResourceManagerIsStream()) return ResourceManagerData()->Load(pathHash, kind);
  // Outside Stream mode a hash has to be turned back into a path by the manifest, so its tables
  // must be built even though the file comes from the local folder.
  const CommonLang::Str path = HashToPath(pathHash);
  if (path.IsNull()) return nullptr;
  return TryLoadAsset(path.view(), kind);
}

std::shared_ptr<ResourceLoadHandle> ResourceManager::LoadAsyncAsset(std::string_view path, AssetKind kind,
                                                                    std::string_view typeName,
                                                                    LoadingPriority priority) {
  // A path with a code template stays out of the queue: TryLoadAsset below answers it at once. If
  // the kind asked for is not a template, that same call loads from the bundles, still
  // synchronously.
  if (ResourceManagerIsStream() && !HasCodeTemplate(path))
    return LoadAsyncAsset(ShortPathToHash(path), kind, typeName, priority, false);
  auto handle = std::make_shared<ResourceLoadHandle>();
  handle->m_asset = TryLoadAsset(path, kind);
  if (handle->m_asset == nullptr) LogLoadFailed(path, typeName);
  // Done even when the load failed, so a caller waiting on the handle goes on; it has to test the
  // asset for null.
  handle->isDone = true;
  handle->progress = 1.0f;
  return handle;
}

std::shared_ptr<ResourceLoadHandle> ResourceManager::LoadAsyncAsset(uint64_t pathHash, AssetKind kind,
                                                                    std::string_view typeName,
                                                                    LoadingPriority priority, bool /*isAtlas*/) {
  // The type name is not passed on here; it serves only the failure log of the path overload.
  if (ResourceManagerIsStream()) return ResourceManagerData()->LoadAsync(pathHash, kind, priority);
  const CommonLang::Str path = HashToPath(pathHash);
  return LoadAsyncAsset(path.view(), kind, typeName, priority);
}

std::optional<std::vector<uint8_t>> ResourceManager::LoadStream(std::string_view path) {
  if (ResourceManagerIsStream()) return ResourceManagerData()->LoadStream(ShortPathToHash(path));
  // The cast turns both a missing asset and one of another type into null, so the caller gets
  // nullopt for either, which is distinct from a file with no bytes.
  const auto text = std::dynamic_pointer_cast<Platform::Assets::TextAsset>(TryLoadAsset(path, AssetKind::Text));
  if (text == nullptr) return std::nullopt;
  return text->Bytes();
}

std::shared_ptr<ResourceStreamHandle> ResourceManager::LoadStreamAsync(std::string_view path) {
  // Callers must expect null in Stream mode. Otherwise the bytes are read before the handle is
  // returned, and a failed read still gives a finished handle.
  if (ResourceManagerIsStream()) {
    ShortPathToHash(path);  // the hash is made and nothing loads it
    return nullptr;
  }
  auto handle = std::make_shared<ResourceStreamHandle>();
  handle->bytes = LoadStream(path);
  handle->isDone = true;
  handle->progress = 1.0f;
  return handle;
}

std::shared_ptr<ResourceAtlasHandle> ResourceManager::LoadAtlasAsync(std::string_view atlasPath,
                                                                     LoadingPriority priority) {
  // Hashes the atlas path directly, unlike the loads above that resolve a short path, so it must
  // be the full asset path such as GetAtlasFullName returns.
  if (ResourceManagerIsStream()) return ResourceManagerData()->LoadAtlasAsync(PathToHash(atlasPath), priority);
  auto handle = std::make_shared<ResourceAtlasHandle>();
  for (const std::shared_ptr<Platform::Assets::Sprite>& sprite : TryToLoadAllSprites(atlasPath)) {
    // Null entries from TryToLoadAllSprites are kept, so users of the handle must test each asset.
    handle->m_assets.push_back(sprite);
  }
  handle->isDone = true;
  handle->progress = 1.0f;
  return handle;
}

std::vector<std::shared_ptr<Platform::Assets::Sprite>> ResourceManager::TryToLoadAllSprites(
    std::string_view assetFullPath) {
  if (assetFullPath.empty()) {
    EngineLog::Error("未找到资源：" + std::string(assetFullPath));
    return {};
  }
  AssetList assets;
  if (ResourceManagerIsStream()) {
    assets = ResourceManagerData()->LoadAtlasAllSprites(PathToHash(assetFullPath));
  } else if (const std::shared_ptr<Platform::Assets::BuiltinResources>& local = GetLocalResources()) {
    // A path missing from the local index leaves the list empty and logs nothing.
    if (const std::optional<std::string> key = FindLocalKey(assetFullPath)) assets = local->LoadAll(*key);
  }
  std::vector<std::shared_ptr<Platform::Assets::Sprite>> sprites;
  sprites.reserve(assets.size());
  // An asset that is not a sprite becomes a null entry instead of being dropped, so the result has
  // the same length and order as the assets loaded.
  for (const AssetPtr& asset : assets) sprites.push_back(std::dynamic_pointer_cast<Platform::Assets::Sprite>(asset));
  return sprites;
}

void ResourceManager::UnloadLoadSprites(std::string_view assetFullPath) {
  // Pass the same path as to TryToLoadAllSprites, since the atlas is found again by its hash.
  // Outside Stream mode this does nothing.
  if (ResourceManagerIsStream()) ResourceManagerData()->UnloadAtlas(PathToHash(assetFullPath));
}

void ResourceManager::Unload(const AssetPtr& asset) {
  // The mode is read at the time of the call, so an asset should be given back in the mode it was
  // loaded in; otherwise it goes to the wrong back end.
  if (ResourceManagerIsStream()) {
    ResourceManagerData()->Unload(asset);
    return;
  }
  Platform::Assets::BuiltinResources::UnloadAsset(asset.get());
}

// --- bundles and lookups ---

bool ResourceManager::IsExist(std::string_view resourcePath) {
  // Answers for bundles only: outside Stream mode the result is false even for a file the local
  // folder holds.
  if (!ResourceManagerIsStream()) return false;
  // Looks the path up as given, so it must already carry the "Assets/ABResource/" prefix, unlike
  // the paths given to ShortPathToHash. An unknown path resolves to null, which hashes to 0 and is
  // logged.
  return ResourceMainfest::IsAssetBundleResource(
      ResourceMainfest::GetPathHash(ResourceMainfest::GetExpPath(resourcePath)));
}

void ResourceManager::UnloadAssetBundle(std::string_view path) {
  if (!ResourceManagerIsStream() || path.empty()) return;
  // Hashes through ResourceHash rather than PathToHash, so a hash of 0 is not logged. The path
  // must be the one LoadAssetBundle was given, up to case and slash direction.
  ResourceSingleton<AssetBundleManager>::Instance()->Unload(ResourceHash::FNVHashForPath(CommonLang::Str(path)));
}

void ResourceManager::UnloadAssetBundleBySimplePath(std::string_view simplePath) {
  if (!ResourceManagerIsStream() || simplePath.empty()) return;
  // Resolves the short path to the full asset path first; the result is the same hash as
  // UnloadAssetBundle makes from that full path.
  ResourceSingleton<AssetBundleManager>::Instance()->Unload(
      ResourceHash::FNVHashForPath(ResourceMainfest::GetExpPath(simplePath)));
}

void ResourceManager::ReloadAssetBundle() {
  if (ResourceManagerIsStream()) ResourceSingleton<AssetBundleManager>::Instance()->ReloadAssetBundle();
}

std::shared_ptr<Platform::Assets::AssetBundle> ResourceManager::LoadAssetBundle(std::string_view path) {
  // Only an empty path is turned away; the mode is not checked, so bundles can be loaded in Local
  // mode too, while UnloadAssetBundle does nothing there.
  if (path.empty()) return nullptr;
  return ResourceSingleton<AssetBundleManager>::Instance()->Load(ResourceHash::FNVHashForPath(CommonLang::Str(path)));
}

bool ResourceManager::IsBundleExist(std::string_view path) {
  // Asks the manifest alone, in either mode, and takes the full asset path where IsExist takes a
  // short one.
  return ResourceMainfest::IsAssetBundleResource(ResourceHash::FNVHashForPath(CommonLang::Str(path)));
}

CommonLang::Str ResourceManager::GetAtlasFullName(std::string_view path) {
  std::string folder;
  std::string atlas;
  // A path without a folder belongs to no atlas and gives null.
  if (!ResourceManagerAtlasOf(path, folder, atlas)) return nullptr;
  // The manifest needs the prefixed form here: "Assets/ABResource/UI/Main/icon.png" looks up
  // "Assets/ABResource/UI/Main/Main". The local lookup below takes it with or without the prefix.
  if (ResourceManagerIsStream()) return ResourceMainfest::GetExpPath(atlas);
  return GetAssetDatabasePath(atlas);
}

std::optional<std::string> ResourceManager::FindLocalKey(std::string_view path) {
  std::string_view key = path;
  if (key.starts_with(kResourceManagerPrefix)) key.remove_prefix(kResourceManagerPrefix.size());
  // The unchanged key is tried first because a key can contain a dot: "icon.v2.png" is indexed as
  // "icon.v2", and stripping first would look for "icon".
  if (LocalResFullPaths.contains(std::string(key))) return std::string(key);
  // Up to two extensions: a local atlas path gets ".png" put after its
  // own file extension by the shared atlas names.
  std::string bare(key);
  for (int strip = 0; strip < 2; ++strip) {
    std::string shorter = ResourceDataManager::BuiltinPath(bare);
    // Nothing left to strip, so a second round would only repeat the same lookup.
    if (shorter == bare) break;
    bare = std::move(shorter);
    if (LocalResFullPaths.contains(bare)) return bare;
  }
  return std::nullopt;
}

CommonLang::Str ResourceManager::FindLocalFullPath(std::string_view path) {
  const std::optional<std::string> key = FindLocalKey(path);
  if (!key) return nullptr;
  // at() cannot throw here, since FindLocalKey returns only keys it has just found in the index.
  return CommonLang::Str(LocalResFullPaths.at(*key));
}

CommonLang::Str ResourceManager::GetAssetDatabasePath(std::string_view path) { return FindLocalFullPath(path); }

ResourceManager::AssetPtr ResourceManager::TryToLoadSpriteAtlas(std::string_view path) {
  std::string folder;
  std::string atlas;
  // The atlas is resolved in both modes, so a sprite without one is reported in Local mode as
  // well, although only Stream mode goes on to load.
  const CommonLang::Str atlasPath = ResourceManagerAtlasOf(path, folder, atlas)
                                        ? (ResourceManagerIsStream() ? ResourceMainfest::GetExpPath(atlas)
                                                                     : GetAssetDatabasePath(atlas))
                                        : CommonLang::Str();
  if (atlasPath.empty()) {
    EngineLog::Error("未找到资源：" + std::string(path));
    return nullptr;
  }
  if (!ResourceManagerIsStream()) return nullptr;
  // The path is known to contain a "/" here, since without one atlasPath would be empty and the
  // method would have returned.
  const std::string spriteName(path.substr(path.rfind('/') + 1));
  const std::shared_ptr<ResourceDataManager> data = ResourceManagerData();
  // An asset already held under the sprite's own hash is returned without loading the atlas.
  if (AssetPtr held = data->TryGetAsset(PathToHash(path))) return held;
  for (const AssetPtr& asset : data->LoadAssetWithSubAssets(PathToHash(atlasPath.view()), folder, AssetKind::Any)) {
    // Matches by containment and takes the first hit, so "icon" is also satisfied by a sub-asset
    // named "icon_big" that comes earlier in the list.
    if (asset != nullptr && asset->GetName().find(spriteName) != std::string::npos) return asset;
  }
  return nullptr;
}

// Drops everything derived from the installed bundles but keeps ResourceType, the local index and
// the registered sources. The manifest loses its records as well, so SetABResVersion must run
// again before the next build.
void ResourceManager::ResetBundleState() {
  ResourceSingleton<ResourcePoolManager>::TEST_Reset();
  ResourceSingleton<ResourceDataManager>::TEST_Reset();
  ResourceSingleton<AssetBundleManager>::TEST_Reset();
  ResourceUpdater::TEST_Reset();
  ResourceTimeControl::TEST_Reset();
  ResourceMainfest::TEST_Reset();
  ABResMap = nullptr;
  ABVersion = nullptr;
  AllFullSuffixPath.clear();
  AllFullPath.clear();
}

void ResourceManager::TEST_Reset() {
  ResourceSingleton<ResourceDataManager>::TEST_Reset();
  ResourceSingleton<AssetBundleManager>::TEST_Reset();
  ResourceUpdater::TEST_Reset();
  ResourceTimeControl::TEST_Reset();
  // The "::" is needed because the static member ResourceType hides the enum of the same name.
  ResourceType = ::ResourceType::Local;
  LocalResFullPaths.clear();
  ABResMap = nullptr;
  ABVersion = nullptr;
  AllFullSuffixPath.clear();
  AllFullPath.clear();
  // Releases the built-in resources, the local folder and the code templates, which
  // ResetBundleState leaves in place.
  ResourceManagerSourcesOf() = {};
}
