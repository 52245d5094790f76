/*
 * Loads battle map files and decodes them, keeping raw assets and decoded maps in two process-wide
 * caches under one lock. A request looks in its cache first, then checks the name, reads through
 * the factory's own loader, stores the result and returns the stored entry. The synchronous
 * methods do this in one call; the routines do the same over several steps and report through a
 * callback. Decoding builds on the file load in both forms. Destroy ends a factory's own loading
 * but leaves the caches to other factories.
 */
#include "battle_flow/data/map_factory.h"

#include <map>
#include <mutex>
#include <span>

#include "base/lang/exceptions.h"
#include "battle_rules/maps/battle_map_data.h"
#include "battle_rules/maps/battle_map_files.h"
#include "battle_rules/scenes/debug_log.h"
#include "platform/assets/asset.h"
#include "resources/asset_loader.h"

using HalvoCommon::DebugLog;
using HalvoMapBattle::BattleMapData;
using Platform::Assets::TextAsset;

namespace {

// Guards both maps. It is held for lookups and inserts only, not while a file loads or a map
// decodes, so two callers may do the same work; the store helpers then settle on one result.
std::mutex gMapCacheLock;
std::map<std::string, std::shared_ptr<TextAsset>> gLoadedMapDatas;     // allLoadedMapDatas
std::map<std::string, CommonLang::Ref<BattleMapData>> gMapDatas;       // allMapDatas

std::unique_ptr<BattleMapFactory> gMapFactory;  // made by Init on the loading thread

void LogMapFailure(const std::string& name) {
  DebugLog::Error(std::string(MapFactory::LoadFailure) + name);
}

// Turns the name checker's exception into a plain answer, so a refused name takes the same path as
// a file that is not there.
bool IsMapKey(const std::string& name) {
  try {
    HalvoMapBattle::CheckMapFileName(name);
    return true;
  } catch (const CommonLang::ArgumentException&) {
    return false;
  }
}

std::shared_ptr<TextAsset> CachedMapFile(const std::string& name) {
  const std::lock_guard guard(gMapCacheLock);
  const auto it = gLoadedMapDatas.find(name);
  // Holding the pointer does not prove that the asset is still usable, since the loader that
  // produced it may have been destroyed. A dead entry counts as a miss and is loaded again.
  if (it == gLoadedMapDatas.end() || !Platform::Assets::IsAlive(it->second.get())) return nullptr;
  return it->second;
}

// A live entry stored meanwhile wins.
std::shared_ptr<TextAsset> StoreMapFile(const std::string& name, std::shared_ptr<TextAsset> asset) {
  const std::lock_guard guard(gMapCacheLock);
  // The index operator makes a null slot for a new name. A null or dead slot takes the new asset;
  // otherwise the argument is dropped and the caller gets the earlier one.
  std::shared_ptr<TextAsset>& slot = gLoadedMapDatas[name];
  if (!Platform::Assets::IsAlive(slot.get())) slot = std::move(asset);
  return slot;
}

CommonLang::Ref<BattleMapData> CachedMap(const std::string& name) {
  const std::lock_guard guard(gMapCacheLock);
  const auto it = gMapDatas.find(name);
  return it != gMapDatas.end() ? it->second : nullptr;
}

// Decodes and prepares; null when the bytes do not make a map. The first
// stored map stays.
CommonLang::Ref<BattleMapData> DecodeAndStore(const std::string& name, const std::vector<uint8_t>& bytes) {
  CommonLang::Ref<BattleMapData> map = BattleMapData::Create(std::span<const uint8_t>(bytes));
  if (map == nullptr) return nullptr;
  try {
    // Runs before the map enters the cache, so no other battle can pick up a map whose view is not
    // prepared.
    map->InitView();
  } catch (const CommonLang::KeyNotFoundException&) {
    return nullptr;  // no "BlockLayer"
  }
  const std::lock_guard guard(gMapCacheLock);
  // When two callers decoded the same name, try_emplace keeps the first map and returns it to the
  // second as well, so both share one object.
  return gMapDatas.try_emplace(name, std::move(map)).first->second;
}

std::string MapAssetPath(const std::string& name) {
  return std::string(MapFactory::PATH_MAP_FILE) + name;
}

}  // namespace

MapFactory::MapFactory() : assetLoader(std::make_shared<AssetLoader>()) {}

MapFactory::~MapFactory() = default;

std::vector<uint8_t> MapFactory::LoadMapFile(const std::string& mapFileName) {
  if (mapFileName.empty()) {
    LogMapFailure(mapFileName);
    return {};
  }
  if (auto cached = CachedMapFile(mapFileName)) return cached->Bytes();
  // After Destroy the loader is null, so this factory can still serve cached files but reads no
  // new ones.
  if (!IsMapKey(mapFileName) || assetLoader == nullptr) return {};
  std::shared_ptr<TextAsset> asset = assetLoader->LoadSync<TextAsset>(MapAssetPath(mapFileName));
  if (asset == nullptr) return {};
  return StoreMapFile(mapFileName, std::move(asset))->Bytes();
}

// Routines already started hold their own reference to the loader, so the reset here does not
// leave them with a dangling pointer.
void MapFactory::Destroy() {
  if (assetLoader != nullptr) assetLoader->Destroy();
  assetLoader.reset();
}

CommonLang::Ref<BattleMapData> MapFactory::LoadMapData(const std::string& mapFileName) {
  // Returning here, before LoadMapFile sees the empty name, keeps the failure to one log line.
  if (mapFileName.empty()) {
    LogMapFailure(mapFileName);
    return nullptr;
  }
  if (auto cached = CachedMap(mapFileName)) return cached;
  const std::vector<uint8_t> bytes = LoadMapFile(mapFileName);
  CommonLang::Ref<BattleMapData> map = bytes.empty() ? nullptr : DecodeAndStore(mapFileName, bytes);
  if (map == nullptr) LogMapFailure(mapFileName);
  return map;
}

// Loader and name are taken by value because the coroutine outlives the call that made it;
// references to the caller's arguments would dangle after the first suspension.
CommonLang::CoRoutine MapFactory::FileSteps(std::shared_ptr<AssetLoader> loader, std::string name,
                                            FileCallback callback) {
  auto hand = [&callback](std::optional<std::vector<uint8_t>> bytes) {
    if (callback) callback(std::move(bytes));
  };
  if (name.empty()) {
    LogMapFailure(name);
    hand(std::nullopt);
    co_return;
  }
  if (auto cached = CachedMapFile(name)) {
    hand(cached->Bytes());
    co_return;
  }
  if (!IsMapKey(name) || loader == nullptr) {
    hand(std::nullopt);
    co_return;
  }
  struct Arrival {
    std::shared_ptr<TextAsset> asset;
    bool failed = false;
  };
  // Shared with the load callback, which may fire after the routine itself was dropped and must
  // still have somewhere to write.
  auto arrival = std::make_shared<Arrival>();
  loader->LoadAsync<TextAsset>(MapAssetPath(name), [arrival](std::shared_ptr<TextAsset> asset) {
    if (asset == nullptr) {
      // Separates a load that ended without an asset from one still under way; with the pointer
      // alone the wait below would never end on a missing file.
      arrival->failed = true;
    } else {
      arrival->asset = std::move(asset);
    }
  });
  while (arrival->asset == nullptr && !arrival->failed) co_yield 0;
  if (arrival->asset == nullptr) {
    hand(std::nullopt);
    co_return;
  }
  hand(StoreMapFile(name, std::move(arrival->asset))->Bytes());
}

std::shared_ptr<CommonLang::IRoutine> MapFactory::LoadMapFile(const std::string& mapFileName, FileCallback callback) {
  return std::make_shared<CommonLang::CoRoutine>(FileSteps(assetLoader, mapFileName, std::move(callback)));
}

CommonLang::CoRoutine MapFactory::DataSteps(std::shared_ptr<AssetLoader> loader, std::string name,
                                            MapCallback callback) {
  auto hand = [&callback](CommonLang::Ref<BattleMapData> map) {
    if (callback) callback(std::move(map));
  };
  if (name.empty()) {
    LogMapFailure(name);
    hand(nullptr);
    co_return;
  }
  if (auto cached = CachedMap(name)) {
    hand(std::move(cached));
    co_return;
  }
  std::optional<std::vector<uint8_t>> bytes;
  bool done = false;
  // The file routine is stepped by hand inside this one. Its callback writes to bytes and done,
  // which are declared earlier and so outlive it.
  CommonLang::CoRoutine file =
      FileSteps(std::move(loader), name, [&bytes, &done](std::optional<std::vector<uint8_t>> got) {
        bytes = std::move(got);
        done = true;
      });
  while (file.MoveNext()) co_yield 0;
  CommonLang::Ref<BattleMapData> map = done && bytes && !bytes->empty() ? DecodeAndStore(name, *bytes) : nullptr;
  if (map == nullptr) {
    LogMapFailure(name);
    hand(nullptr);
    co_return;
  }
  hand(std::move(map));
  // A freshly decoded map is handed over one step before the routine ends, while a cached map or a
  // failure ends it in the same step.
  co_yield 0;
}

std::shared_ptr<CommonLang::IRoutine> MapFactory::LoadMapDataAsync(const std::string& mapFileName,
                                                                   MapCallback callback) {
  return std::make_shared<CommonLang::CoRoutine>(DataSteps(assetLoader, mapFileName, std::move(callback)));
}

void MapFactory::ResetForTests() {
  const std::lock_guard guard(gMapCacheLock);
  gLoadedMapDatas.clear();
  gMapDatas.clear();
}

size_t MapFactory::CachedMapCount() {
  const std::lock_guard guard(gMapCacheLock);
  return gMapDatas.size();
}

void BattleMapFactory::Init() {
  if (HalvoCommon::HalvoMapFactory::Instance() != nullptr) return;
  gMapFactory = std::make_unique<BattleMapFactory>();
}

void BattleMapFactory::ResetForTests() {
  gMapFactory.reset();
}

std::shared_ptr<HalvoCommon::IMapFactory> BattleMapFactory::CreateMapFactory() {
  return std::make_shared<MapFactory>();
}
