/*
 * Carries one asset load from start to the handles waiting on it. TryLoad sets at most one of the
 * two request fields, IsDone polls whichever is set, and LoadDone turns its result into a counted
 * record and serves the queue. A handle added by a callback while LoadDone runs is served in the
 * same loop.
 */
#include "resources/resource_load_request.h"

#include <utility>

#include "platform/assets/asset_bundle.h"
#include "platform/assets/asset_request.h"
#include "platform/assets/builtin_resources.h"
#include "resources/asset_bundle_manager.h"
#include "resources/resource_data_manager.h"
#include "resources/resource_load_handle.h"
#include "resources/resource_mainfest.h"
#include "resources/resource_manager.h"

ResourceLoadRequest::ResourceLoadRequest(uint64_t id, Platform::Assets::AssetKind type, int32_t priority)
    : RequestBase<ResourceData>(id, priority), m_type(type) {}

ResourceLoadRequest::~ResourceLoadRequest() = default;

void ResourceLoadRequest::AddLoadHandle(std::shared_ptr<ResourceLoadHandle> loadHandle) {
  if (loadHandle != nullptr) m_loadList.push_back(std::move(loadHandle));
}

bool ResourceLoadRequest::TryLoad() {
  if (ResourceMainfest::IsAssetBundleResource(m_id)) {
    // Kept for parity with the bundle build: the bundle reference stays
    // taken when the asset turns out missing.
    m_assetBundle = ResourceSingleton<AssetBundleManager>::Instance()->Load(m_id);
  }
  // A null from the bundle manager also lands in the built-in branch, not just a hash without a
  // bundle.
  if (m_assetBundle != nullptr) {
    const std::string name = ResourceMainfest::GetPathName(m_id);
    if (!name.empty()) m_assetBundleRequest = m_assetBundle->LoadAssetAsync(name, m_type);
    if (m_assetBundleRequest == nullptr) return false;
    m_assetBundleRequest->SetPriority(m_priority);
  } else {
    const CommonLang::Str hashPath = ResourceMainfest::GetHashPath(m_id);
    const std::shared_ptr<Platform::Assets::BuiltinResources>& builtins = ResourceManager::GetBuiltinResources();
    if (!hashPath.empty() && builtins != nullptr) {
      m_resourceRequest = builtins->LoadAsync(ResourceDataManager::BuiltinPath(hashPath.view()), m_type);
    }
    if (m_resourceRequest == nullptr) return false;
    m_resourceRequest->SetPriority(m_priority);
  }
  return RequestBase<ResourceData>::TryLoad();
}

bool ResourceLoadRequest::IsDone() {
  if (m_assetBundleRequest != nullptr) return m_assetBundleRequest->IsDone();
  if (m_resourceRequest != nullptr) return m_resourceRequest->IsDone();
  // With no request started there is nothing to wait for; LoadDone then finds no asset and answers
  // the handles with null.
  return true;
}

bool ResourceLoadRequest::LoadDone() {
  // If a callback throws, another LoadDone call must serve the remaining handles from the same
  // record, which already carries the counts taken.
  if (!m_dataMade) {
    m_dataMade = true;
    std::shared_ptr<Platform::Assets::Asset> asset;
    if (m_assetBundleRequest != nullptr) {
      asset = m_assetBundleRequest->GetAsset();
    } else if (m_resourceRequest != nullptr) {
      asset = m_resourceRequest->GetAsset();
    }
    if (asset != nullptr) m_data = std::make_shared<ResourceData>(m_id, m_type, std::move(asset));
  }
  // Each handle leaves the list before its callback runs, so a callback
  // that throws stops this frame's work without serving anyone twice.
  while (!m_loadList.empty()) {
    const std::shared_ptr<ResourceLoadHandle> handle = std::move(m_loadList.front());
    m_loadList.pop_front();
    if (handle == nullptr || handle->isInterrupt) continue;
    handle->m_asset = m_data ? m_data->asset() : nullptr;
    handle->isDone = true;
    // Counted before the callback, so the record already covers an asset the callback gives back
    // at once.
    if (m_data != nullptr) m_data->AddRef();
    if (handle->callback) {
      const ResourceLoadHandle::Callback callback = std::exchange(handle->callback, nullptr);
      // asset() moves the pointer out, so a later Clear on the handle does not unload what the
      // callback received. Without a callback the asset stays in the handle for Clear.
      callback(handle->asset());
    }
  }
  m_assetBundleRequest = nullptr;
  m_resourceRequest = nullptr;
  m_assetBundle = nullptr;
  return RequestBase<ResourceData>::LoadDone();
}
