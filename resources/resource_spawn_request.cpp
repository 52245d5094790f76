/*
 * Turns one template load into instances for a list of waiting handles. TryLoad starts the load,
 * IsDone polls it and wraps the asset in a pool, and LoadDone spawns from that pool. LoadDone may
 * take several calls, and the handles' isDone flags carry the progress between them.
 */
#include "resources/resource_spawn_request.h"

#include <utility>

#include "platform/assets/asset.h"
#include "platform/engine/scene_object.h"
#include "resources/loading_priority.h"
#include "resources/resource_data_manager.h"
#include "resources/resource_load_handle.h"
#include "resources/resource_spawn_handle.h"
#include "resources/resource_time_control.h"

ResourceSpawnRequest::ResourceSpawnRequest(uint64_t id, int32_t priority) : RequestBase(id, priority) {}

ResourceSpawnRequest::~ResourceSpawnRequest() = default;

void ResourceSpawnRequest::AddSpawnHandle(std::shared_ptr<ResourceSpawnHandle> spawnHandle) {
  if (spawnHandle != nullptr) m_spawnList.push_back(std::move(spawnHandle));
}

bool ResourceSpawnRequest::TryLoad() {
  m_resourceLoadHandle = ResourceDataManager::Instance()->LoadAsync(m_id, Platform::Assets::AssetKind::Template,
                                                                    static_cast<LoadingPriority>(m_priority));
  return RequestBase::TryLoad();
}

bool ResourceSpawnRequest::IsDone() {
  if (m_resourceLoadHandle == nullptr) return true;
  if (!m_resourceLoadHandle->isDone) return false;
  // Without an asset m_data stays null; LoadDone then still ends each waiting handle, with success
  // false and an empty instance.
  if (std::shared_ptr<Platform::Assets::Asset> asset = m_resourceLoadHandle->asset())
    m_data = std::make_shared<ResourcePool>(m_id, std::move(asset));
  m_resourceLoadHandle.reset();
  return true;
}

bool ResourceSpawnRequest::LoadDone() {
  // Walks a copy, so a callback that appends a handle does not disturb the loop.
  tempList.assign(m_spawnList.begin(), m_spawnList.end());
  for (const std::shared_ptr<ResourceSpawnHandle>& handle : tempList) {
    // Skips handles served by an earlier call as well as cancelled ones.
    if (handle->isInterrupt || handle->isDone) continue;
    handle->isDone = true;
    if (m_data != nullptr) m_data->Spawn(handle->m_gameObject);
    handle->success = static_cast<bool>(handle->m_gameObject);
    handle->spawnID = handle->m_gameObject.InstanceId();
    if (handle->success && OnSpawned) OnSpawned(handle->spawnID);
    if (handle->callback) {
      // Emptied before the call, so the callback cannot run twice. gameObject() also empties the
      // handle's field, passing the instance to the callback.
      const ResourceSpawnHandle::Callback callback = std::exchange(handle->callback, nullptr);
      callback(handle->gameObject());
    }
    // Tested after the spawn, so each call serves at least one waiting handle even when the budget
    // is already spent.
    if (ResourceTimeControl::TimeOut()) {
      tempList.clear();
      return false;  // the rest at the next frame
    }
  }
  tempList.clear();
  return RequestBase::LoadDone();
}
