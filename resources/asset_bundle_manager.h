#pragma once

// AssetBundleManager: the loaded asset bundles, counted. Loading an asset
// by path hash loads its bundle and the bundles that bundle depends on (one
// level, each as often as the manifest lists it), one reference on each;
// Unload gives those references back. A bundle nobody holds is queued and
// unloaded (without the objects loaded from it) at the first frame at
// which it is first in the queue after 30 s without use; the queue holds at
// most 20 names, and a release that finds it full forces the oldest out at
// once. Preload bundles are loaded at Init and never unloaded.
//
// Reached as ResourceSingleton<AssetBundleManager>::Instance(); its
// per-frame step runs from ResourceUpdater.
//
// Threading: main thread only.

#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "resources/resource_singleton.h"

namespace Platform::Assets {
class AssetBundle;
}
class AssetBundleData;

class AssetBundleManager : public ResourceSingleton<AssetBundleManager> {
 public:
  static constexpr const char* kTypeName = "AssetBundleManager";

  // Returns the bundle holding the asset `hashID`, loading it and its
  // dependencies with one reference each; null when the manifest names no
  // bundle for the hash (the references are taken all the same when the
  // bundle is listed but could not be loaded).
  std::shared_ptr<Platform::Assets::AssetBundle> Load(uint64_t hashID);
  // Gives back the references Load(hashID) took.
  void Unload(uint64_t hashID);
  // Unload for every hash of `resHashs`, in order.
  void UnloadUnusedAssets(std::span<const uint64_t> resHashs);
  // Drops every bundle, rebuilds the manifest and loads the preload
  // bundles again.
  void ReloadAssetBundle();

  // Registers Update with ResourceUpdater and loads the preload bundles.
  bool Init() override;
  // Unregisters Update.
  bool UnInit() override;
  // The per-frame step: one look at the oldest queued name.
  void Update();

  // Test views: the record of `bundleName` (null when none) and the unload
  // queue, oldest first.
  std::shared_ptr<AssetBundleData> TEST_GetBundleData(const std::string& bundleName) const;
  std::vector<std::string> TEST_UnloadQueue() const;

 private:
  friend class ResourceSingleton<AssetBundleManager>;
  AssetBundleManager();

  std::shared_ptr<AssetBundleData> _LoadAssetBundleDataWithDepend(const std::string& bundleName);
  std::shared_ptr<AssetBundleData> _LoadAssetBundleData(const std::string& bundleName);
  void _UnloadAssetBundleDataWithDepend(const std::string& bundleName);
  void _UnloadBundleData(const std::shared_ptr<AssetBundleData>& bundleData);
  void _UpdateCacheBundeList(bool force);
  void _UnloadUnloadingAssetBundle(bool all);
  void _LoadPreLoadBundle();
  void _UpdateBundleDataRef(const std::shared_ptr<AssetBundleData>& bundleData, bool addRef);
  std::shared_ptr<AssetBundleData> FindBundleData(const std::string& bundleName) const;

  std::list<std::string> m_cacheUnloadBundle;
  std::unordered_map<std::string, std::shared_ptr<AssetBundleData>> m_assetBundleDict;
};
