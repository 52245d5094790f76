/*
 * Keeps the parked instances of one template in a queue and counts the holders of the live ones.
 * Spawn takes from the front of the queue or falls back to CopyTemplate, and Despawn puts
 * instances back at the end. Clear and Merge empty the queue, and the template goes back to the
 * data manager only when the pool itself is given up.
 */
#include "resources/resource_pool.h"

#include <exception>
#include <utility>

#include "game_utils/fun.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "resources/resource_data_manager.h"

ResourcePool::ResourcePool(uint64_t pathHash, std::shared_ptr<Platform::Assets::Asset> asset)
    : RefCountData(pathHash), m_asset(std::move(asset)) {}

bool ResourcePool::Spawn(GameObject& ret) {
  AddRef();
  // Dead handles are dropped on the way, so one call can shorten the list by more than one: with A
  // destroyed and B alive, both leave and B is returned.
  while (!m_objectList.empty()) {
    GameObject parked = std::move(m_objectList.front());
    m_objectList.pop_front();
    if (!parked) continue;  // destroyed from outside while parked
    ret = std::move(parked);
    return true;
  }
  if (m_asset == nullptr) return false;
  ret = CopyTemplate(*m_asset);
  return false;
}

ResourcePool::GameObject ResourcePool::CopyTemplate(const Platform::Assets::Asset& asset) {
  const auto* model = dynamic_cast<const Platform::Assets::ObjectTemplate*>(&asset);
  const std::string& name = model != nullptr ? model->Description().name : asset.GetName();
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (runtime != nullptr && model != nullptr && !asset.IsUnloaded()) {
    try {
      GameObject made = model->Instantiate(*runtime);
      made->SetName(name);
      return made;
    } catch (const std::exception&) {
      // logged below, as any copy that cannot be made
    }
  }
  Fun::LogErr("Spawn error " + name);
  return {};
}

bool ResourcePool::Despawn(const GameObject& gameObject, DespawnType despawnType) {
  Platform::Engine::SceneObject* object = gameObject.Get();
  if (object == nullptr) return false;
  Release();
  if (despawnType == DespawnType::Inactive || despawnType == DespawnType::Invisible) {
    m_objectList.push_back(gameObject);
    return true;
  }
  object->GetRuntime().Destroy(object);
  return false;
}

// Without `unloadAsset` the template stays, so the pool can still make copies and take back live
// instances.
void ResourcePool::Clear(bool unloadAsset) {
  for (const GameObject& parked : m_objectList)
    if (Platform::Engine::SceneObject* object = parked.Get()) object->GetRuntime().Destroy(object);
  m_objectList.clear();
  if (!unloadAsset) return;
  if (m_asset != nullptr) ResourceDataManager::Instance()->Unload(m_asset);
  m_asset.reset();
}

void ResourcePool::Merge(ResourcePool& data) {
  MergeRefCount(data);
  // The splice must come before the clear: it leaves `data` without parked instances, so
  // Clear(true) only returns its template.
  m_objectList.splice(m_objectList.end(), data.m_objectList);
  data.Clear(true);
}
