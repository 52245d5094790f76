/*
 * Maps path hashes to bundles through the manifest and keeps one counted record per bundle name in
 * a dictionary. Loading and unloading walk the same dependency list, so the references that one
 * takes the other can give back. A release that leaves a record unloadable only queues its name;
 * the per-frame step later checks the record again before it drops the bundle, so a bundle taken
 * again in the meantime survives.
 */
#include "resources/asset_bundle_manager.h"

#include <algorithm>

#include "platform/assets/asset_bundle.h"
#include "resources/asset_bundle_data.h"
#include "resources/resource_config.h"
#include "resources/resource_mainfest.h"
#include "resources/resource_updater.h"

AssetBundleManager::AssetBundleManager() = default;

std::shared_ptr<Platform::Assets::AssetBundle> AssetBundleManager::Load(uint64_t hashID) {
  const std::string bundleName = ResourceMainfest::GetBundleName(hashID);
  if (bundleName.empty()) return nullptr;
  const std::shared_ptr<AssetBundleData> data = _LoadAssetBundleDataWithDepend(bundleName);
  return data ? data->GetAssetBundle() : nullptr;
}

void AssetBundleManager::Unload(uint64_t hashID) {
  // A hash the manifest does not know gives an empty name, on which the call returns without
  // touching a count.
  _UnloadAssetBundleDataWithDepend(ResourceMainfest::GetBundleName(hashID));
}

void AssetBundleManager::UnloadUnusedAssets(std::span<const uint64_t> resHashs) {
  for (const uint64_t hash : resHashs) Unload(hash);
}

void AssetBundleManager::ReloadAssetBundle() {
  // The queue is not cleared here. A name left in it is thrown out by the per-frame step when it
  // finds no record, or one that may not be unloaded.
  _UnloadUnloadingAssetBundle(true);
  ResourceMainfest::ReloadMainfest();
  _LoadPreLoadBundle();
}

bool AssetBundleManager::Init() {
  if (ResourceUpdater* updater = ResourceUpdater::Instance()) {
    updater->RegisterUpdater(ResourceUpdater::UpdaterDelegate(this, &AssetBundleManager::Update));
  }
  _LoadPreLoadBundle();
  return ResourceSingleton<AssetBundleManager>::Init();
}

bool AssetBundleManager::UnInit() {
  if (ResourceUpdater* updater = ResourceUpdater::TryGetInstance()) {
    // Names the same object and method as Init did, since the delegate itself is not kept.
    updater->UnRegisterUpdater(ResourceUpdater::UpdaterDelegate(this, &AssetBundleManager::Update));
  }
  return ResourceSingleton<AssetBundleManager>::UnInit();
}

void AssetBundleManager::Update() { _UpdateCacheBundeList(false); }

std::shared_ptr<AssetBundleData> AssetBundleManager::TEST_GetBundleData(const std::string& bundleName) const {
  return FindBundleData(bundleName);
}

std::vector<std::string> AssetBundleManager::TEST_UnloadQueue() const {
  return {m_cacheUnloadBundle.begin(), m_cacheUnloadBundle.end()};
}

std::shared_ptr<AssetBundleData> AssetBundleManager::FindBundleData(const std::string& bundleName) const {
  const auto found = m_assetBundleDict.find(bundleName);
  return found == m_assetBundleDict.end() ? nullptr : found->second;
}

std::shared_ptr<AssetBundleData> AssetBundleManager::_LoadAssetBundleDataWithDepend(const std::string& bundleName) {
  // The manifest chains dependencies by id, with -1 as the end. A dependency that fails to load
  // does not stop the bundle: the results are ignored here.
  for (int32_t id = ResourceMainfest::GetDependFirst(bundleName); id != -1; id = ResourceMainfest::GetDependNext(id)) {
    _LoadAssetBundleData(ResourceMainfest::GetDependValue(id));
  }
  return _LoadAssetBundleData(bundleName);
}

std::shared_ptr<AssetBundleData> AssetBundleManager::_LoadAssetBundleData(const std::string& bundleName) {
  std::shared_ptr<AssetBundleData> data = FindBundleData(bundleName);
  if (data == nullptr) {
    data = std::make_shared<AssetBundleData>(bundleName);
    data->Load();
    // A file that could not be read leaves no record, so the next load
    // reads it again; a bundle the engine refused keeps its empty record.
    if (data->ReadFailed()) return nullptr;
    m_assetBundleDict.emplace(bundleName, data);
  }
  // New and found records alike take their reference here, so two loads of one bundle need two
  // unloads.
  _UpdateBundleDataRef(data, true);
  return data;
}

void AssetBundleManager::_UnloadAssetBundleDataWithDepend(const std::string& bundleName) {
  if (bundleName.empty()) return;
  const std::shared_ptr<AssetBundleData> data = FindBundleData(bundleName);
  if (data == nullptr) return;
  for (int32_t id = ResourceMainfest::GetDependFirst(bundleName); id != -1; id = ResourceMainfest::GetDependNext(id)) {
    if (const std::shared_ptr<AssetBundleData> depend = FindBundleData(ResourceMainfest::GetDependValue(id))) {
      _UpdateBundleDataRef(depend, false);
      if (depend->Unloadable()) _UnloadBundleData(depend);
    }
  }
  _UpdateBundleDataRef(data, false);
  if (data->Unloadable()) _UnloadBundleData(data);
}

// Queues the name and leaves the bundle loaded. A name still queued keeps its old place, so the
// queue holds no duplicates.
void AssetBundleManager::_UnloadBundleData(const std::shared_ptr<AssetBundleData>& bundleData) {
  if (bundleData == nullptr || !bundleData->Unloadable()) return;
  const std::string& name = bundleData->GetBundleName();
  if (std::find(m_cacheUnloadBundle.begin(), m_cacheUnloadBundle.end(), name) != m_cacheUnloadBundle.end()) return;
  if (m_cacheUnloadBundle.size() >= static_cast<size_t>(ResourceConfig::MAX_CACHE_BUNDLE_SIZE)) {
    // Held across the forced step so that it cannot be the one unloaded.
    bundleData->AddRef();
    // The forced step removes exactly one name, stale or not: a queue of 20 falls to 19 and is
    // back at 20 after the push.
    _UpdateCacheBundeList(true);
    bundleData->Release();
  }
  m_cacheUnloadBundle.push_back(name);
}

// Looks at the front name alone. A front bundle that has not timed out holds back the names behind
// it until it leaves or a forced step removes it.
void AssetBundleManager::_UpdateCacheBundeList(bool force) {
  if (m_cacheUnloadBundle.empty()) return;
  // A copy, because pop_front destroys the element while the name is still needed for the erase.
  const std::string name = m_cacheUnloadBundle.front();
  const std::shared_ptr<AssetBundleData> data = FindBundleData(name);
  if (data == nullptr || !data->Unloadable()) {
    m_cacheUnloadBundle.pop_front();  // taken again or gone: it stays loaded
    return;
  }
  if (force || data->TimeOut()) {
    m_cacheUnloadBundle.pop_front();
    data->Unload(false);
    m_assetBundleDict.erase(name);
  }
}

void AssetBundleManager::_UnloadUnloadingAssetBundle(bool all) {
  // Names are gathered first, since erasing from the dictionary inside the loop over it would
  // invalidate the iterator. With `all` set, held and preloaded bundles go too.
  std::vector<std::string> names;
  for (const auto& [name, data] : m_assetBundleDict) {
    if (all || data->Unloadable()) names.push_back(name);
  }
  for (const std::string& name : names) {
    if (const std::shared_ptr<AssetBundleData> data = FindBundleData(name)) data->Unload(false);
    m_assetBundleDict.erase(name);
  }
}

void AssetBundleManager::_LoadPreLoadBundle() {
  // A copy: loading may not change the list, but the list is the
  // manifest's and a rebuild could.
  const std::vector<BundleState> states = ResourceMainfest::GetPreloadBundleList();
  // Dependencies are not followed here: a bundle that a preload bundle needs is loaded only when
  // the list names it too. Each entry takes one reference.
  for (const BundleState& state : states) _LoadAssetBundleData(state.bundleName);
}

void AssetBundleManager::_UpdateBundleDataRef(const std::shared_ptr<AssetBundleData>& bundleData, bool addRef) {
  if (bundleData == nullptr) return;
  if (addRef) {
    bundleData->AddRef();
  } else {
    bundleData->Release();
  }
}
