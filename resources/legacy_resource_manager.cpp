/*
 * Shares loaded assets by reference count and keeps the one installed manager in a process-wide
 * slot. Acquire and Release work on a table keyed by type and name, calling the backend only for
 * assets not in it. The slot and the table have separate locks, and Despawn calls the backend with
 * neither held.
 */
#include "resources/legacy_resource_manager.h"

#include <utility>

#include "base/lang/exceptions.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

struct ResourceManagerSlot {
  std::mutex lock;
  std::shared_ptr<LegacyResourceManager> manager;
};

ResourceManagerSlot& TheResourceManager() {
  static ResourceManagerSlot slot;
  return slot;
}

}  // namespace

LegacyResourceManager::LegacyResourceManager(std::unique_ptr<Resource::IResourceBackend> backend)
    : mBackend(std::move(backend)) {
  // Checked once here, because the other methods use the backend without a test.
  if (mBackend == nullptr) throw CommonLang::ArgumentNullException("backend");
}

std::shared_ptr<LegacyResourceManager> LegacyResourceManager::Instance() {
  ResourceManagerSlot& slot = TheResourceManager();
  const std::lock_guard<std::mutex> guard(slot.lock);
  // Returns a shared pointer copied under the lock, so the caller's manager stays alive even if
  // another is installed meanwhile.
  return slot.manager;
}

void LegacyResourceManager::Install(std::shared_ptr<LegacyResourceManager> manager) {
  ResourceManagerSlot& slot = TheResourceManager();
  const std::lock_guard<std::mutex> guard(slot.lock);
  slot.manager = std::move(manager);
}

std::string LegacyResourceManager::EntryKey(std::string_view name, Resource::AssetType type) {
  std::string key = std::to_string(static_cast<int32_t>(type));
  key += ':';
  key += name;
  return key;
}

bool LegacyResourceManager::Has(std::string_view name) {
  const std::lock_guard<std::mutex> guard(mLock);
  return mBackend->Has(name);
}

std::shared_ptr<const Resource::Asset> LegacyResourceManager::Acquire(std::string_view name,
                                                                Resource::AssetType type) {
  // Held through the backend's load, so two threads asking for the same asset load it once. The
  // mutex is not recursive: a backend must not call back into this manager from Load or Has.
  const std::lock_guard<std::mutex> guard(mLock);
  std::string key = EntryKey(name, type);
  if (const auto it = mLoaded.find(key); it != mLoaded.end()) {
    ++it->second.refs;
    return it->second.asset;
  }
  std::shared_ptr<const Resource::Asset> asset = mBackend->Load(name, type);
  // A miss is not remembered; the next Acquire asks the backend again.
  if (asset == nullptr) return nullptr;
  mLoaded.emplace(std::move(key), Loaded{asset, 1});
  return asset;
}

void LegacyResourceManager::Release(std::string_view name, Resource::AssetType type, int32_t count) {
  const std::lock_guard<std::mutex> guard(mLock);
  const auto it = mLoaded.find(EntryKey(name, type));
  if (it == mLoaded.end()) return;
  it->second.refs -= count;
  // Taking more than is held also removes the entry: 2 references less 5 gives -3. Only the table
  // forgets the asset; whoever still has a shared pointer keeps the object.
  if (it->second.refs <= 0) mLoaded.erase(it);
}

int32_t LegacyResourceManager::RefCount(std::string_view name, Resource::AssetType type) const {
  const std::lock_guard<std::mutex> guard(mLock);
  const auto it = mLoaded.find(EntryKey(name, type));
  return it == mLoaded.end() ? 0 : it->second.refs;
}

void LegacyResourceManager::Despawn(const Platform::Engine::Handle<Platform::Engine::SceneObject>& object,
                              DespawnType type) {
  Platform::Engine::SceneObject* live = object.Get();
  if (live == nullptr) return;
  // The local shared pointer keeps the manager and its backend alive through TakeBack, even if a
  // hook installs another one.
  if (const std::shared_ptr<LegacyResourceManager> manager = Instance()) {
    // Unlocked: parking or destroying an instance runs its hooks, which may
    // load assets.
    if (manager->mBackend->TakeBack(*live, type)) return;
  }
  // Reached when no manager is installed or its backend did not take the object back.
  live->GetRuntime().Destroy(live);
}
