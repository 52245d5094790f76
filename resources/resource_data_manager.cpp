#include "resources/resource_data_manager.h"

#include <utility>

#include "base/lang/composite_format.h"
#include "platform/assets/asset_bundle.h"
#include "platform/assets/builtin_resources.h"
#include "platform/engine/engine_log.h"
#include "resources/asset_bundle_manager.h"
#include "resources/resource_atlas_handle.h"
#include "resources/resource_load_handle.h"
#include "resources/resource_mainfest.h"
#include "resources/resource_manager.h"
#include "resources/resource_updater.h"

using Platform::Assets::AssetKind;
using Platform::Engine::EngineLog;

ResourceDataManager::ResourceDataManager()
    : m_loader(std::make_unique<RequestLoader<ResourceLoadRequest, ResourceData>>()) {}

std::string ResourceDataManager::BuiltinPath(std::string_view hashPath) {
  const size_t slash = hashPath.rfind('/');
  const size_t dot = hashPath.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string(hashPath);
  return std::string(hashPath.substr(0, dot));
}

ResourceDataManager::AssetList ResourceDataManager::LoadFromSource(uint64_t pathHash, AssetKind type, bool all) {
  AssetList assets;
  if (ResourceMainfest::IsAssetBundleResource(pathHash)) {
    // Kept for parity with the bundle build: the bundle references stay
    // taken when the asset turns out missing from its bundle.
    const std::shared_ptr<Platform::Assets::AssetBundle> bundle =
        ResourceSingleton<AssetBundleManager>::Instance()->Load(pathHash);
    const std::string name = ResourceMainfest::GetPathName(pathHash);
    if (bundle != nullptr && !name.empty()) {
      if (all) {
        assets = bundle->LoadAssetWithSubAssets(name, type);
      } else if (AssetPtr asset = bundle->LoadAsset(name, type)) {
        assets.push_back(std::move(asset));
      }
    }
  }
  if (assets.empty()) {
    const CommonLang::Str hashPath = ResourceMainfest::GetHashPath(pathHash);
    const std::shared_ptr<Platform::Assets::BuiltinResources>& builtins = ResourceManager::GetBuiltinResources();
    if (!hashPath.empty() && builtins != nullptr) {
      const std::string path = BuiltinPath(hashPath.view());
      if (all) {
        assets = builtins->LoadAll(path, type);
      } else if (AssetPtr asset = builtins->Load(path, type)) {
        assets.push_back(std::move(asset));
      }
    }
  }
  return assets;
}

ResourceDataManager::AssetPtr ResourceDataManager::Load(uint64_t pathHash, AssetKind type) {
  if (const std::shared_ptr<ResourceData> data = _GetResourceData(pathHash)) {
    data->AddRef();
    return data->asset();
  }
  AssetList found = LoadFromSource(pathHash, type, false);
  if (found.empty()) return nullptr;
  auto data = std::make_shared<ResourceData>(pathHash, type, std::move(found.front()));
  data->AddRef();
  _AddResourceData(data);
  return data->asset();
}

ResourceDataManager::AssetPtr ResourceDataManager::TryGetAsset(uint64_t pathHash) {
  const std::shared_ptr<ResourceData> data = _GetResourceData(pathHash);
  if (data == nullptr) return nullptr;
  data->AddRef();
  return data->asset();
}

std::shared_ptr<ResourceLoadHandle> ResourceDataManager::LoadAsync(uint64_t pathHash, AssetKind type,
                                                                   LoadingPriority priority) {
  auto handle = std::make_shared<ResourceLoadHandle>();
  if (const std::shared_ptr<ResourceData> data = _GetResourceData(pathHash)) {
    if (data->type() != type) {
      EngineLog::Error(std::string("resourceData.type = ") + Platform::Assets::AssetKindName(data->type()) +
                       " type = " + Platform::Assets::AssetKindName(type) + " hash = " + std::to_string(pathHash));
    }
    data->AddRef();
    handle->m_asset = data->asset();
    handle->isDone = true;
    handle->progress = 1.0f;
    return handle;
  }
  if (m_loader == nullptr) m_loader = std::make_unique<RequestLoader<ResourceLoadRequest, ResourceData>>();
  std::shared_ptr<ResourceLoadRequest> request = m_loader->TryGetRequest(pathHash);
  if (request == nullptr) {
    request = std::make_shared<ResourceLoadRequest>(pathHash, type, static_cast<int32_t>(priority));
    request->OnLoadDone.push_back([this](RequestBase<ResourceData>& done) { _OnRequestDone(done); });
    m_loader->PushRequst(request);
  }
  request->AddLoadHandle(handle);
  return handle;
}

std::optional<std::vector<uint8_t>> ResourceDataManager::LoadStream(uint64_t pathHash) {
  const auto text = std::dynamic_pointer_cast<Platform::Assets::TextAsset>(Load(pathHash, AssetKind::Text));
  if (text == nullptr) return std::nullopt;
  return text->Bytes();
}

ResourceDataManager::AssetList ResourceDataManager::LoadAtlasAllSprites(uint64_t atlaspathHash) {
  if (const std::shared_ptr<ResourceAtlasData> atlas = _GetResourceAtlasData(atlaspathHash)) {
    atlas->AddRef();
    return atlas->Sprites();
  }
  AssetList sprites = LoadFromSource(atlaspathHash, AssetKind::Any, true);
  if (sprites.empty()) return {};
  auto atlas = std::make_shared<ResourceAtlasData>(atlaspathHash, sprites);
  atlas->AddRef();
  _AddResourceAtlasData(atlas);
  return sprites;
}

std::shared_ptr<ResourceAtlasHandle> ResourceDataManager::LoadAtlasAsync(uint64_t pathHash, LoadingPriority priority) {
  auto handle = std::make_shared<ResourceAtlasHandle>();
  if (const std::shared_ptr<ResourceAtlasData> atlas = _GetResourceAtlasData(pathHash)) {
    atlas->AddRef();
    handle->m_assets = atlas->Sprites();
    handle->isDone = true;
    handle->progress = 1.0f;
    return handle;
  }
  std::shared_ptr<ResourceAtlasRequest> request = m_atlasLoader.TryGetRequest(pathHash);
  if (request == nullptr) {
    request = std::make_shared<ResourceAtlasRequest>(pathHash, static_cast<int32_t>(priority));
    request->OnLoadDone.push_back([this](RequestBase<ResourceAtlasData>& done) { _OnAtlasRequestDone(done); });
    m_atlasLoader.PushRequst(request);
  }
  request->AddLoadHandle(handle);
  return handle;
}

ResourceDataManager::AssetList ResourceDataManager::LoadAssetWithSubAssets(uint64_t atlaspathHash,
                                                                           const std::string& atlasPath,
                                                                           AssetKind type) {
  AssetList assets = LoadFromSource(atlaspathHash, type, true);
  for (const AssetPtr& asset : assets) {
    if (asset == nullptr) continue;
    auto data = std::make_shared<ResourceData>(ResourceManager::PathToHash(atlasPath + "/" + asset->GetName()), type,
                                               asset);
    data->AddRef();
    _AddResourceData(data);
  }
  return assets;
}

void ResourceDataManager::Unload(const AssetPtr& asset) {
  if (asset == nullptr) return;
  const auto found = m_assetID2PathHash.find(asset->GetInstanceID());
  if (found != m_assetID2PathHash.end()) {
    const uint64_t hash = found->second;
    if (const std::shared_ptr<ResourceData> data = _GetResourceData(hash)) {
      if (!data->Release()) return;
      m_pathHash2Data.Remove(hash);
      Platform::Assets::BuiltinResources::UnloadAsset(asset.get());
      ResourceSingleton<AssetBundleManager>::Instance()->Unload(hash);
      return;
    }
    EngineLog::Warning("[ResourceDataManager]Unload Failed to get resource data for asset(" + asset->GetName() + ")");
  }
  Platform::Assets::BuiltinResources::UnloadAsset(asset.get());
}

void ResourceDataManager::UnloadAtlas(uint64_t atlaspathHash) {
  const std::shared_ptr<ResourceAtlasData> atlas = _GetResourceAtlasData(atlaspathHash);
  if (atlas == nullptr || !atlas->Release()) return;
  RemoveResourceAtlasData(atlas);
  for (const AssetPtr& sprite : atlas->Sprites()) {
    if (sprite != nullptr) Unload(sprite);
  }
  ResourceSingleton<AssetBundleManager>::Instance()->Unload(atlaspathHash);
}

void ResourceDataManager::UnloadUnusedAssets() {
  std::vector<uint64_t> unused;
  for (const auto& entry : m_pathHash2Data) {
    if (entry.Value == nullptr || entry.Value->IsRefZero()) unused.push_back(entry.Key);
  }
  if (unused.empty()) return;
  for (const uint64_t hash : unused) m_pathHash2Data.Remove(hash);
  // The assets themselves are left to the engine's unused-asset sweep.
  ResourceSingleton<AssetBundleManager>::Instance()->UnloadUnusedAssets(unused);
}

const std::vector<uint64_t>& ResourceDataManager::GetResourcePathList() {
  m_tempPathList.clear();
  for (const auto& entry : m_pathHash2Data) m_tempPathList.push_back(entry.Key);
  return m_tempPathList;
}

bool ResourceDataManager::Init() {
  if (ResourceUpdater* updater = ResourceUpdater::Instance()) {
    updater->RegisterUpdater(ResourceUpdater::UpdaterDelegate(this, &ResourceDataManager::UpdateLoader));
    updater->RegisterUpdater(ResourceUpdater::UpdaterDelegate(this, &ResourceDataManager::UpdateAtlasLoader));
  }
  return ResourceSingleton<ResourceDataManager>::Init();
}

bool ResourceDataManager::UnInit() {
  if (ResourceUpdater* updater = ResourceUpdater::TryGetInstance()) {
    updater->UnRegisterUpdater(ResourceUpdater::UpdaterDelegate(this, &ResourceDataManager::UpdateLoader));
    updater->UnRegisterUpdater(ResourceUpdater::UpdaterDelegate(this, &ResourceDataManager::UpdateAtlasLoader));
  }
  m_loader.reset();
  return ResourceSingleton<ResourceDataManager>::UnInit();
}

void ResourceDataManager::UpdateLoader() {
  if (m_loader != nullptr) m_loader->Update();
}

void ResourceDataManager::UpdateAtlasLoader() { m_atlasLoader.Update(); }

std::shared_ptr<ResourceData> ResourceDataManager::_GetResourceData(uint64_t pathHash) const {
  const std::shared_ptr<ResourceData>* found = m_pathHash2Data.Find(pathHash);
  return found == nullptr ? nullptr : *found;
}

std::shared_ptr<ResourceAtlasData> ResourceDataManager::_GetResourceAtlasData(uint64_t pathHash) const {
  const std::shared_ptr<ResourceAtlasData>* found = m_pathHash2AtlasData.Find(pathHash);
  return found == nullptr ? nullptr : *found;
}

void ResourceDataManager::_AddResourceData(const std::shared_ptr<ResourceData>& resourceData) {
  if (const std::shared_ptr<ResourceData> existing = _GetResourceData(resourceData->Id())) {
    existing->MergeRefCount(*resourceData);
    return;
  }
  m_pathHash2Data.Put(resourceData->Id(), resourceData);
  if (resourceData->asset() != nullptr) m_assetID2PathHash[resourceData->asset()->GetInstanceID()] = resourceData->Id();
}

void ResourceDataManager::_AddResourceAtlasData(const std::shared_ptr<ResourceAtlasData>& atlasData) {
  if (const std::shared_ptr<ResourceAtlasData> existing = _GetResourceAtlasData(atlasData->Id())) {
    existing->MergeRefCount(*atlasData);
    return;
  }
  m_pathHash2AtlasData.Put(atlasData->Id(), atlasData);
}

void ResourceDataManager::RemoveResourceAtlasData(const std::shared_ptr<ResourceAtlasData>& atlasData) {
  if (atlasData != nullptr) m_pathHash2AtlasData.Remove(atlasData->Id());
}

void ResourceDataManager::_OnRequestDone(RequestBase<ResourceData>& requestBase) {
  auto* request = dynamic_cast<ResourceLoadRequest*>(&requestBase);
  if (request == nullptr) {
    EngineLog::Error("[ResourceDataManager]Invalid request.");
    return;
  }
  if (request->asset() == nullptr) {
    EngineLog::Error("[ResourceDataManager]Invalid resource data.");
    return;
  }
  _AddResourceData(request->asset());
}

void ResourceDataManager::_OnAtlasRequestDone(RequestBase<ResourceAtlasData>& requestBase) {
  auto* request = dynamic_cast<ResourceAtlasRequest*>(&requestBase);
  if (request == nullptr || request->asset() == nullptr) return;
  _AddResourceAtlasData(request->asset());
}
