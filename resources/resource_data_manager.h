#pragma once

// ResourceDataManager: the bundle-mode asset cache under ResourceManager.
// It loads an asset by path hash and kind from its bundle
// (AssetBundleManager), or from the built-in resources when the manifest
// names no bundle for it; keeps one counted record per loaded asset and
// one per loaded atlas; and gives the bundle references back when the last
// holder unloads. Asynchronous loads become one request per hash, run by
// request loaders from ResourceUpdater under the frame's loading budget.
//
// Missing assets are logged and give nothing; nothing throws to callers.
//
// Reached as ResourceSingleton<ResourceDataManager>::Instance().
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/containers/hash_map.h"
#include "platform/assets/asset.h"
#include "resources/loading_priority.h"
#include "resources/request_loader.h"
#include "resources/resource_atlas_data.h"
#include "resources/resource_atlas_request.h"
#include "resources/resource_data.h"
#include "resources/resource_load_request.h"
#include "resources/resource_singleton.h"

class ResourceLoadHandle;
class ResourceAtlasHandle;

class ResourceDataManager : public ResourceSingleton<ResourceDataManager> {
 public:
  static constexpr const char* kTypeName = "ResourceDataManager";
  using AssetPtr = std::shared_ptr<Platform::Assets::Asset>;
  using AssetList = std::vector<AssetPtr>;

  // Returns the asset at `pathHash` (whatever kind it was first loaded as),
  // taking one reference; null when there is none.
  AssetPtr Load(uint64_t pathHash, Platform::Assets::AssetKind type);
  // Returns the cached asset with one more reference, or null; never loads.
  AssetPtr TryGetAsset(uint64_t pathHash);
  // Returns a handle that turns done when the asset is there (at once for
  // a cached asset).
  std::shared_ptr<ResourceLoadHandle> LoadAsync(uint64_t pathHash, Platform::Assets::AssetKind type,
                                                LoadingPriority priority);
  // Returns the bytes of the text asset at `pathHash` (one reference taken
  // on it), or none.
  std::optional<std::vector<uint8_t>> LoadStream(uint64_t pathHash);
  // Returns the atlas's assets (the atlas and its sub-assets), taking one
  // reference on the atlas record; empty when there is none.
  AssetList LoadAtlasAllSprites(uint64_t atlaspathHash);
  std::shared_ptr<ResourceAtlasHandle> LoadAtlasAsync(uint64_t pathHash, LoadingPriority priority);
  // Returns the atlas's assets and records each as an asset of its own
  // under the hash of atlasPath + "/" + its name; empty when none.
  AssetList LoadAssetWithSubAssets(uint64_t atlaspathHash, const std::string& atlasPath,
                                   Platform::Assets::AssetKind type);
  // Gives back one reference of a loaded asset.
  void Unload(const AssetPtr& asset);
  // Gives back one reference of an atlas.
  void UnloadAtlas(uint64_t atlaspathHash);
  // Drops the asset records nobody holds and gives their bundles back.
  void UnloadUnusedAssets();
  // Returns the path hashes of all asset records, in the map's order, in a
  // list the next call reuses.
  const std::vector<uint64_t>& GetResourcePathList();

  // Registers both loaders' steps with ResourceUpdater.
  bool Init() override;
  // Unregisters them and drops the asset loader.
  bool UnInit() override;

  // The built-in resources' path of an asset path: without its extension,
  // as the built-in resources take paths.
  static std::string BuiltinPath(std::string_view hashPath);

  // The records (null when none); views for the layers above and tests.
  std::shared_ptr<ResourceData> _GetResourceData(uint64_t pathHash) const;
  std::shared_ptr<ResourceAtlasData> _GetResourceAtlasData(uint64_t pathHash) const;
  // Test views: the asset and atlas request loaders.
  const RequestLoader<ResourceLoadRequest, ResourceData>* TEST_Loader() const noexcept { return m_loader.get(); }
  const RequestLoader<ResourceAtlasRequest, ResourceAtlasData>& TEST_AtlasLoader() const noexcept {
    return m_atlasLoader;
  }

 private:
  friend class ResourceSingleton<ResourceDataManager>;
  ResourceDataManager();

  void _AddResourceData(const std::shared_ptr<ResourceData>& resourceData);
  void _AddResourceAtlasData(const std::shared_ptr<ResourceAtlasData>& atlasData);
  void RemoveResourceAtlasData(const std::shared_ptr<ResourceAtlasData>& atlasData);
  void _OnRequestDone(RequestBase<ResourceData>& requestBase);
  void _OnAtlasRequestDone(RequestBase<ResourceAtlasData>& requestBase);
  void UpdateLoader();
  void UpdateAtlasLoader();
  // The bundle asset, else the built-in one, of `pathHash` (steps shared by
  // the loads); `all` loads with sub-assets.
  AssetList LoadFromSource(uint64_t pathHash, Platform::Assets::AssetKind type, bool all);

  std::vector<uint64_t> m_tempPathList;
  std::unordered_map<int32_t, uint64_t> m_assetID2PathHash;
  CommonLang::HashMap<uint64_t, std::shared_ptr<ResourceData>> m_pathHash2Data;
  std::unique_ptr<RequestLoader<ResourceLoadRequest, ResourceData>> m_loader;
  CommonLang::HashMap<uint64_t, std::shared_ptr<ResourceAtlasData>> m_pathHash2AtlasData;
  RequestLoader<ResourceAtlasRequest, ResourceAtlasData> m_atlasLoader;
};
