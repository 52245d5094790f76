#pragma once

// The game's battle map files: "GameEditor/data/map/" + name, read through
// a loader of the factory's own and decoded by the battle map decoder. Raw
// files and decoded maps are cached for the whole process, so every battle
// on one map shares one decoded, read-only object, and a factory made
// after another was destroyed still finds them. Names come from scene
// data and are resource keys: a name that could leave the resource root
// is refused like a missing file.
//
// Failures are logged on the battle log as "load map failure filename =  "
// + the name (a missing file in the synchronous LoadMapFile is silent)
// and give none.
//
// Threading: a factory's loads run on the main thread (the routines
// through the frame stepping); the caches are locked.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/lang/object.h"
#include "base/lang/routine.h"
#include "battle_rules/scenes/halvo_map_factory.h"
#include "battle_rules/scenes/i_map_factory.h"

class AssetLoader;

class MapFactory final : public HalvoCommon::IMapFactory {
 public:
  using FileCallback = std::function<void(std::optional<std::vector<uint8_t>>)>;

  static constexpr std::string_view PATH_MAP_FILE = "GameEditor/data/map/";
  static constexpr std::string_view LoadFailure = "load map failure filename =  ";

  MapFactory();
  ~MapFactory() override;
  MapFactory(const MapFactory&) = delete;
  MapFactory& operator=(const MapFactory&) = delete;

  // The file's bytes; empty for none.
  std::vector<uint8_t> LoadMapFile(const std::string& mapFileName) override;
  // Gives the loader's assets back and drops it; the caches stay.
  void Destroy() override;
  CommonLang::Ref<HalvoCommon::BattleMapData> LoadMapData(const std::string& mapFileName) override;
  // Ends by handing the decoded map (null for none) to `callback`.
  std::shared_ptr<CommonLang::IRoutine> LoadMapDataAsync(const std::string& mapFileName,
                                                         MapCallback callback) override;
  // Ends by handing the file's bytes (none when it failed) to `callback`.
  std::shared_ptr<CommonLang::IRoutine> LoadMapFile(const std::string& mapFileName, FileCallback callback);

  // Empties the process-wide caches.
  static void ResetForTests();
  // Decoded maps cached so far.
  static size_t CachedMapCount();

 private:
  // The routines hold the loader, not the factory: a scene may drop its
  // factory while a load is on its way.
  static CommonLang::CoRoutine FileSteps(std::shared_ptr<AssetLoader> loader, std::string name,
                                         FileCallback callback);
  static CommonLang::CoRoutine DataSteps(std::shared_ptr<AssetLoader> loader, std::string name,
                                         MapCallback callback);

  std::shared_ptr<AssetLoader> assetLoader;
};

// The game's registered map factory: a new MapFactory per scene.
class BattleMapFactory final : public HalvoCommon::HalvoMapFactory {
 public:
  // Registers a BattleMapFactory unless a map factory is registered.
  static void Init();
  // Drops the factory Init made.
  static void ResetForTests();

  std::shared_ptr<HalvoCommon::IMapFactory> CreateMapFactory() override;
};
