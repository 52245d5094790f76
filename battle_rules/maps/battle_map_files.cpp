#include "battle_rules/maps/battle_map_files.h"

#include <fstream>
#include <iterator>

#include "base/lang/exceptions.h"
#include "base/lang/routine.h"

namespace HalvoMapBattle {

void CheckMapFileName(std::string_view name) {
  auto refuse = [&](const char* why) {
    throw CommonLang::ArgumentException("map file name '" + std::string(name) + "' " + why, "mapFileName");
  };
  if (name.empty()) refuse("is empty");
  if (name.find('\0') != std::string_view::npos) refuse("contains NUL");
  if (name.find('\\') != std::string_view::npos) refuse("contains a backslash");
  if (name.front() == '/') refuse("is absolute");
  if (name.size() >= 2 && name[1] == ':') refuse("has a drive prefix");
  size_t begin = 0;
  while (begin <= name.size()) {
    const size_t end = std::min(name.find('/', begin), name.size());
    const std::string_view segment = name.substr(begin, end - begin);
    if (segment.empty() || segment == "." || segment == "..") refuse("leaves the map folder");
    begin = end + 1;
  }
}

CommonLang::Ref<BattleMapData> FolderMapFactory::Cache::Find(const std::string& name) {
  std::lock_guard<std::mutex> lock(mLock);
  const auto it = mMaps.find(name);
  return it == mMaps.end() ? nullptr : it->second;
}

CommonLang::Ref<BattleMapData> FolderMapFactory::Cache::Add(const std::string& name,
                                                            CommonLang::Ref<BattleMapData> map) {
  std::lock_guard<std::mutex> lock(mLock);
  return mMaps.try_emplace(name, std::move(map)).first->second;
}

FolderMapFactory::FolderMapFactory(std::filesystem::path folder, std::shared_ptr<Cache> cache)
    : mFolder(std::move(folder)), mCache(std::move(cache)) {
  if (mCache == nullptr) mCache = std::make_shared<Cache>();
}

namespace {

std::vector<uint8_t> ReadFile(const std::filesystem::path& folder, const std::string& name) {
  CheckMapFileName(name);
  std::ifstream in(folder / name, std::ios::binary);
  if (!in) return {};
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CommonLang::Ref<BattleMapData> LoadData(const std::filesystem::path& folder, FolderMapFactory::Cache& cache,
                                        const std::string& name) {
  CheckMapFileName(name);
  if (auto cached = cache.Find(name)) return cached;
  const auto bytes = ReadFile(folder, name);
  if (bytes.empty()) return nullptr;
  auto map = BattleMapData::Create(bytes);
  if (map == nullptr) return nullptr;
  try {
    map->InitView();
  } catch (const CommonLang::KeyNotFoundException&) {
    return nullptr;  // a map the battle cannot lay out is not loaded
  }
  return cache.Add(name, std::move(map));
}

// Holds what it needs by value, so it may outlive the source.
CommonLang::CoRoutine LoadSteps(std::filesystem::path folder, std::shared_ptr<FolderMapFactory::Cache> cache,
                                std::string name, HalvoCommon::IMapFactory::MapCallback callback) {
  auto map = LoadData(folder, *cache, name);
  if (callback) callback(std::move(map));
  co_return;
}

}  // namespace

std::vector<uint8_t> FolderMapFactory::LoadMapFile(const std::string& mapFileName) {
  return ReadFile(mFolder, mapFileName);
}

CommonLang::Ref<BattleMapData> FolderMapFactory::LoadMapData(const std::string& mapFileName) {
  return LoadData(mFolder, *mCache, mapFileName);
}

std::shared_ptr<CommonLang::IRoutine> FolderMapFactory::LoadMapDataAsync(const std::string& mapFileName,
                                                                         MapCallback callback) {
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
