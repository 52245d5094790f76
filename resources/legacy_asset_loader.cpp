/*
 * Loads assets for one owner and remembers how many references it took, so that all of them can be
 * given back together. LoadAsset takes a reference from the manager and counts it in mHeld;
 * Destroy, which the destructor also calls, returns the counted total. The manager is held weakly,
 * so a loader never keeps it alive.
 */
#include "resources/legacy_asset_loader.h"

#include <atomic>
#include <utility>

#include "base/lang/exceptions.h"
#include "platform/engine/scene_object.h"

namespace {

constexpr std::string_view kLegacyAssetLoaderMark = "ABResource";

std::atomic<int64_t>& LegacyAssetLoaderCounter() {
  // Atomic, so loaders made on different threads still get different keys.
  static std::atomic<int64_t> counter{0};
  return counter;
}

std::string LegacyAssetLoaderHeldKey(const std::string& name, Resource::AssetType type) {
  // The type is part of the key, so one name loaded as two types makes two entries with separate
  // counts.
  return std::to_string(static_cast<int32_t>(type)) + ":" + name;
}

}  // namespace

LegacyAssetLoader::LegacyAssetLoader() : mKey(std::to_string(LegacyAssetLoaderCounter().fetch_add(1))) {}

LegacyAssetLoader::~LegacyAssetLoader() {
  Destroy();
}

std::string LegacyAssetLoader::AssetName(std::string_view path) {
  if (path.find(kLegacyAssetLoaderMark) != std::string_view::npos) return std::string(path);
  std::string name(Resource::kAssetRoot);
  name += path;
  return name;
}

std::shared_ptr<LegacyResourceManager> LegacyAssetLoader::Manager() {
  // The flag tells a loader that was never bound from one whose manager is gone, which the weak
  // pointer alone cannot. A bound loader never moves to another manager, where its counts would
  // mean nothing. The throw comes before binding, so a later call can try again.
  if (!mBound) {
    std::shared_ptr<LegacyResourceManager> manager = LegacyResourceManager::Instance();
    if (manager == nullptr)
      throw CommonLang::InvalidOperationException("no resource manager is installed");
    mManager = manager;
    mBound = true;
    return manager;
  }
  std::shared_ptr<LegacyResourceManager> manager = mManager.lock();
  if (manager == nullptr)
    throw CommonLang::InvalidOperationException("the loader's resource manager is gone");
  return manager;
}

std::shared_ptr<const Resource::Asset> LegacyAssetLoader::LoadAsset(std::string_view path,
                                                              Resource::AssetType type) {
  const std::shared_ptr<LegacyResourceManager> manager = Manager();
  const std::string name = AssetName(path);
  std::shared_ptr<const Resource::Asset> asset = manager->Acquire(name, type);
  // Leaves before mHeld is touched, so a missing asset makes no entry.
  if (asset == nullptr) return nullptr;
  Held& held = mHeld[LegacyAssetLoaderHeldKey(name, type)];
  // A null asset marks an entry that the lookup has just created. Two loads of one path end with
  // refs at 2, matching the two references taken from the manager.
  if (held.asset == nullptr) held = Held{name, type, asset, 0};
  ++held.refs;
  return held.asset;
}

bool LegacyAssetLoader::IsExist(std::string_view path) {
  return Manager()->Has(AssetName(path));
}

void LegacyAssetLoader::Destroy() {
  // Locks the pointer directly instead of calling Manager(), which can throw and would bind an
  // unbound loader; the destructor runs this too.
  if (const std::shared_ptr<LegacyResourceManager> manager = mManager.lock()) {
    for (const auto& [key, held] : mHeld) manager->Release(held.name, held.type, held.refs);
  }
  // Emptied even when the manager is gone, and a second call then has nothing to release.
  mHeld.clear();
}

void LegacyAssetLoader::DestroyGameObject(
    const Platform::Engine::Handle<Platform::Engine::SceneObject>& object, DespawnType /*type*/) {
  if (object.Get() == nullptr) return;
  LegacyResourceManager::Despawn(object, DespawnType::Destroy);
}

int32_t LegacyAssetLoader::HeldCount(std::string_view path, Resource::AssetType type) const {
  // Looks only at the loader's own table, so asking neither binds the loader nor needs a manager.
  const auto it = mHeld.find(LegacyAssetLoaderHeldKey(AssetName(path), type));
  return it == mHeld.end() ? 0 : it->second.refs;
}
