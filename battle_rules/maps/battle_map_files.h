#pragma once

// Battle maps read from a folder: the map-data source of headless runs and
// tests. A map file name is a resource key inside the folder ("tiny.map",
// "arena/north.map"); names that could leave it, and files whose real path
// (links resolved) lies outside the folder, are refused
// (base/files/confined_folder.h). Decoded maps are cached by name and
// shared by every source of one factory, on any thread (the cache is
// locked; a map itself is read-only).

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "battle_rules/maps/battle_map_data.h"
#include "battle_rules/scenes/halvo_map_factory.h"
#include "battle_rules/scenes/i_map_factory.h"

namespace HalvoMapBattle {

// Throws PathRefusedException (an ArgumentException) for an empty,
// absolute, drive-prefixed, backslashed or NUL-bearing name, or one with
// empty, "." or ".." segments.
void CheckMapFileName(std::string_view mapFileName);

class FolderMapFactory final : public HalvoCommon::IMapFactory {
 public:
  class Cache;

  FolderMapFactory(std::filesystem::path folder, std::shared_ptr<Cache> cache);

  // The file's bytes; empty when there is no such file. Throws
  // PathRefusedException for a name or a file that leaves the folder.
  std::vector<uint8_t> LoadMapFile(const std::string& mapFileName) override;
  void Destroy() override {}
  // The decoded, view-ready map. A battle cannot go on without it, so a
  // map that is missing, does not decode or has no "BlockLayer" throws
  // MapDataException naming the file and the cause; a refused name throws
  // PathRefusedException.
  CommonLang::Ref<BattleMapData> LoadMapData(const std::string& mapFileName) override;
  // Loads in its first step and hands the map to the callback; that step
  // throws as LoadMapData does, and the callback is then not called.
  std::shared_ptr<CommonLang::IRoutine> LoadMapDataAsync(const std::string& mapFileName,
                                                         MapCallback callback) override;

 private:
  std::filesystem::path mFolder;
  std::shared_ptr<Cache> mCache;
};

class FolderMapFactory::Cache {
 public:
  CommonLang::Ref<BattleMapData> Find(const std::string& name);
  // Stores `map` unless one is stored already; returns the stored one.
  CommonLang::Ref<BattleMapData> Add(const std::string& name, CommonLang::Ref<BattleMapData> map);

 private:
  std::mutex mLock;
  std::map<std::string, CommonLang::Ref<BattleMapData>> mMaps;
};

// The registered factory of folder sources; all share one cache.
class FolderBattleMapFactory final : public HalvoCommon::HalvoMapFactory {
 public:
  explicit FolderBattleMapFactory(std::filesystem::path folder);
  std::shared_ptr<HalvoCommon::IMapFactory> CreateMapFactory() override;

 private:
  std::filesystem::path mFolder;
  std::shared_ptr<FolderMapFactory::Cache> mCache = std::make_shared<FolderMapFactory::Cache>();
};

// Registers maps from `folder` for the battles of this process; the
// registration ends with the returned object.
std::unique_ptr<FolderBattleMapFactory> InstallBattleMaps(std::filesystem::path folder);

}  // namespace HalvoMapBattle
