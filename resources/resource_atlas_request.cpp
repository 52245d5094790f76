#include "resources/resource_atlas_request.h"

#include <utility>

#include "platform/assets/asset_bundle.h"
#include "platform/assets/asset_request.h"
#include "resources/asset_bundle_manager.h"
#include "resources/resource_atlas_handle.h"
#include "resources/resource_mainfest.h"

ResourceAtlasRequest::ResourceAtlasRequest(uint64_t id, int32_t priority)
    : RequestBase<ResourceAtlasData>(id, priority) {}

ResourceAtlasRequest::~ResourceAtlasRequest() = default;

void ResourceAtlasRequest::AddLoadHandle(std::shared_ptr<ResourceAtlasHandle> loadHandle) {
  if (loadHandle != nullptr) m_loadList.push_back(std::move(loadHandle));
}

bool ResourceAtlasRequest::TryLoad() {
  if (ResourceMainfest::IsAssetBundleResource(m_id)) {
    m_assetBundle = ResourceSingleton<AssetBundleManager>::Instance()->Load(m_id);
  }
  if (m_assetBundle != nullptr) {
    const std::string name = ResourceMainfest::GetPathName(m_id);
    if (!name.empty()) m_assetBundleRequest = m_assetBundle->LoadAssetWithSubAssetsAsync(name);
    if (m_assetBundleRequest == nullptr) return false;
    m_assetBundleRequest->SetPriority(m_priority);
  }
  return RequestBase<ResourceAtlasData>::TryLoad();
}

bool ResourceAtlasRequest::IsDone() { return m_assetBundleRequest == nullptr || m_assetBundleRequest->IsDone(); }

bool ResourceAtlasRequest::LoadDone() {
  if (!m_dataMade) {
    m_dataMade = true;
    if (m_assetBundleRequest != nullptr && !m_assetBundleRequest->GetAllAssets().empty()) {
      m_data = std::make_shared<ResourceAtlasData>(m_id, m_assetBundleRequest->GetAllAssets());
    }
  }
  while (!m_loadList.empty()) {
    const std::shared_ptr<ResourceAtlasHandle> handle = std::move(m_loadList.front());
    m_loadList.pop_front();
    if (handle == nullptr || handle->isInterrupt) continue;
    handle->m_assets = m_data ? m_data->Sprites() : ResourceAtlasHandle::AssetList{};
    handle->isDone = true;
    if (m_data != nullptr) m_data->AddRef();
    if (handle->atlasCallback) {
      const ResourceAtlasHandle::AtlasCallback callback = std::exchange(handle->atlasCallback, nullptr);
      callback(handle->Assets());
    }
  }
  m_assetBundleRequest = nullptr;
  m_assetBundle = nullptr;
  return RequestBase<ResourceAtlasData>::LoadDone();
}
