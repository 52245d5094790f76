/*
 * Turns a map file name into a decoded, view-ready map and keeps one copy per name. Both the
 * direct and the routine-based load end in LoadData, which checks the name, tries the cache, then
 * reads, decodes, prepares and stores. The raw byte load goes around the cache. A failed load
 * stores nothing, so the next request for that name reads the file again.
 */
#include "battle_rules/maps/battle_map_files.h"

#include <optional>

#include "base/files/confined_folder.h"
#include "base/lang/exceptions.h"
#include "base/lang/routine.h"

namespace HalvoMapBattle {

using CommonLang::Ref;

namespace {

CommonLang::ConfinedFolder MapFolder(const std::filesystem::path& folder) {
  return CommonLang::ConfinedFolder(folder, "the map folder", "map file name");
}

}  // namespace

// Only the name is examined here, so an empty folder path is enough.
void CheckMapFileName(std::string_view name) { MapFolder({}).CheckName(name); }

CommonLang::Ref<BattleMapData> FolderMapFactory::Cache::Find(const std::string& name) {
  std::lock_guard<std::mutex> lock(mLock);
  const auto it = mMaps.find(name);
  return it == mMaps.end() ? nullptr : it->second;
}

CommonLang::Ref<BattleMapData> FolderMapFactory::Cache::Add(const std::string& name,
                                                            CommonLang::Ref<BattleMapData> map) {
  std::lock_guard<std::mutex> lock(mLock);
  // try_emplace keeps the first entry: if two threads both miss on "tiny.map" and decode it, the
  // later Add drops its own map and both callers get the same one.
  return mMaps.try_emplace(name, std::move(map)).first->second;
}

FolderMapFactory::FolderMapFactory(std::filesystem::path folder, std::shared_ptr<Cache> cache)
    : mFolder(std::move(folder)), mCache(std::move(cache)) {
  if (mCache == nullptr) mCache = std::make_shared<Cache>();
}

namespace {

std::optional<std::vector<uint8_t>> ReadFile(const std::filesystem::path& folder, const std::string& name) {
  return MapFolder(folder).ReadFile(name);
}

// The cache lock is held only inside Find and Add, so a slow read or decode does not hold up loads
// of other maps.
CommonLang::Ref<BattleMapData> LoadData(const std::filesystem::path& folder, FolderMapFactory::Cache& cache,
                                        const std::string& name) {
  CheckMapFileName(name);
  if (auto cached = cache.Find(name)) return cached;
  const std::string file = "battle map '" + (folder / name).string() + "'";
  const auto bytes = ReadFile(folder, name);
  if (!bytes) throw MapDataException(file + ": not found");
  Ref<BattleMapData> map;
  try {
    map = BattleMapData::Decode(*bytes);
  } catch (const MapDataException& e) {
    throw MapDataException(file + ": " + e.Message());
  }
  try {
    // Must come before Add: InitView writes to the map, and once cached the map is shared with
    // other threads as read-only.
    map->InitView();
  } catch (const CommonLang::KeyNotFoundException&) {
    // The battle lays the map out by this layer.
    throw MapDataException(file + ": no \"" + std::string(BattleMapData::BlockLayer) + "\" layer");
  }
  return cache.Add(name, std::move(map));
}

// Holds what it needs by value, so it may outlive the source.
CommonLang::CoRoutine LoadSteps(std::filesystem::path folder, std::shared_ptr<FolderMapFactory::Cache> cache,
                                std::string name, HalvoCommon::IMapFactory::MapCallback callback) {
  auto map = LoadData(folder, *cache, name);
  // Without a callback the load still fills the cache.
  if (callback) callback(std::move(map));
  co_return;
}

}  // namespace

std::vector<uint8_t> FolderMapFactory::LoadMapFile(const std::string& mapFileName) {
  auto bytes = ReadFile(mFolder, mapFileName);
  // A missing file and a file of zero bytes look the same to the caller.
  return bytes ? std::move(*bytes) : std::vector<uint8_t>();
}

CommonLang::Ref<BattleMapData> FolderMapFactory::LoadMapData(const std::string& mapFileName) {
  return LoadData(mFolder, *mCache, mapFileName);
}

std::shared_ptr<CommonLang::IRoutine> FolderMapFactory::LoadMapDataAsync(const std::string& mapFileName,
                                                                         MapCallback callback) {
  // A refused name throws at the call itself; a missing or malformed map shows only when the
  // routine runs.
  CheckMapFileName(mapFileName);
  return std::make_shared<CommonLang::CoRoutine>(LoadSteps(mFolder, mCache, mapFileName, std::move(callback)));
}

FolderBattleMapFactory::FolderBattleMapFactory(std::filesystem::path folder) : mFolder(std::move(folder)) {}

std::shared_ptr<HalvoCommon::IMapFactory> FolderBattleMapFactory::CreateMapFactory() {
  return std::make_shared<FolderMapFactory>(mFolder, mCache);
}

std::unique_ptr<FolderBattleMapFactory> InstallBattleMaps(std::filesystem::path folder) {
  return std::make_unique<FolderBattleMapFactory>(std::move(folder));
}

}  // namespace HalvoMapBattle
