/*
 * Builds a small resource world, partly on disk and partly in memory, in which prefabs are found
 * by path hash through a bundle. PoolWorld turns its templates into one bundle file and, under the
 * same paths, into map entries, then loads the manifest that ties hash, path and bundle name
 * together. Tests reach the result through Pools() and Hash(), move time with Step() and read the
 * captured log with Count(). The singletons belong to the whole process, so one world may live at
 * a time.
 */
#pragma once

// A bundle-mode resource world for the pool tests: a stepped runtime with
// the pools' component types, a manual resource clock, one scrambled
// bundle file holding the given templates (short path → document) in the
// stack fixture's persistent folder, and the manifest over it. Everything
// process-wide is reset on both ends.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/io/file_stream.h"
#include "base/lang/str.h"
#include "frame/global_node.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "resources/ab_file_info.h"
#include "resources/ab_map.h"
#include "resources/ab_res_map.h"
#include "resources/ab_res_version.h"
#include "resources/ab_stream.h"
#include "resources/asset_bundle_data.h"
#include "resources/particle_effect_pool.h"
#include "resources/resource_clock.h"
#include "resources/resource_hash.h"
#include "resources/resource_mainfest.h"
#include "resources/resource_manager.h"
#include "resources/resource_pool_manager.h"
#include "resources/resource_time_control.h"
#include "resources/resource_updater.h"
#include "resources/resources_components.h"
#include "resources/tests/resource_stack_fixture.h"

namespace PoolTestSupport {

inline constexpr float kPoolFrame = 1.0f / 32;

struct PoolTemplate {
  std::string shortPath;  // "Prefabs/Box"
  std::string document;   // an object template document
};

// Adds the root folder and the ending: "Prefabs/Box" becomes
// "Assets/ABResource/Prefabs/Box.prefab". Bundle, map and hash all use this one form.
inline std::string PoolAssetPath(std::string_view shortPath) {
  return "Assets/ABResource/" + std::string(shortPath) + ".prefab";
}

inline void PoolResetProcessState() {
  ResourceSingleton<ResourcePoolManager>::TEST_Reset();
  Tools::Pool::ParticleEffectPool::TEST_Reset();
  ResourceManager::TEST_Reset();
  ResourceMainfest::TEST_Reset();
  ResourceUpdater::TEST_Reset();
  ResourceTimeControl::TEST_Reset();
}

class PoolWorld {
 public:
  explicit PoolWorld(const std::vector<PoolTemplate>& templates) {
    GameUtils::RegisterGameUtilsComponents(runtime.Registry());
    GlobalNode::RegisterType(runtime.Registry());
    RegisterResourcesComponents(runtime.Registry());
    // Has to come before WriteBundle, which hands the manifest its records; a reset after it would
    // undo that.
    PoolResetProcessState();
    WriteBundle(templates);
    ResourceManager::ResourceType = ResourceType::Stream;
  }
  // A destructor's body runs before the members are destroyed, so the pools are reset while the
  // runtime still exists.
  ~PoolWorld() { PoolResetProcessState(); }
  PoolWorld(const PoolWorld&) = delete;
  PoolWorld& operator=(const PoolWorld&) = delete;

  // Hashes the full path with its ending, the same value WriteBundle stores as pathHash. A hash of
  // the short path alone would not match the entry.
  static uint64_t Hash(std::string_view shortPath) {
    return ResourceHash::FNVHashForPath(CommonLang::Str(PoolAssetPath(shortPath)));
  }
  static ResourcePoolManager& Pools() { return *ResourcePoolManager::Instance(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(kPoolFrame);
  }
  // The number of captured entries whose text is `text`.
  int Count(std::string_view text) const {
    int n = 0;
    for (const Platform::Engine::LogEntry& entry : log.Entries()) n += entry.text == text ? 1 : 0;
    return n;
  }

  // Declared first, so the manual clock is in place before the runtime is built and is given up
  // after the runtime is gone.
  ScopedResourceManualClock clock;
  Platform::Engine::Runtime runtime;
  Platform::Engine::LogCapture log;

 private:
  void WriteBundle(const std::vector<PoolTemplate>& templates) {
    // Counts over the whole process, so successive worlds write pools_1, pools_2 and so on, and a
    // later world does not pick up the file of an earlier one.
    static int sBundleCount = 0;
    const std::string bundle = "pools_" + std::to_string(++sBundleCount);
    Platform::Assets::BundleBuilder builder;
    auto map = std::make_shared<ABResMap>();
    for (const PoolTemplate& t : templates) {
      builder.AddTemplate(PoolAssetPath(t.shortPath), t.document);
      auto entry = std::make_shared<BundleManager::ABMap>();
      entry->AssetPath = PoolAssetPath(t.shortPath);
      // Unlike AssetPath, this path carries no .prefab ending.
      entry->shortPath = "Assets/ABResource/" + t.shortPath;
      entry->pathHash = Hash(t.shortPath);
      entry->BundleName = bundle;
      map->allMaps.push_back(entry);
    }
    const std::filesystem::path dir = ResourceStackTest::BundleFolder();
    std::filesystem::create_directories(dir);
    AssetBundleData::UseStream = true;
    const std::vector<uint8_t> bytes = builder.Build();
    {
      // The inner block ends the stream's life before the manifest is loaded, so the bundle is no
      // longer open for writing by then.
      ABStream out((dir / bundle).string(), CommonLang::FileMode::Create);
      out.Write(std::span<const uint8_t>(bytes));
    }
    auto version = std::make_shared<ABResVersion>();
    auto info = std::make_shared<ABFileInfo>();
    // The same name as BundleName in the entries above; it links a map entry to its file record.
    info->fileName = bundle;
    version->PutFileInfo(info);
    ResourceMainfest::SetRecords(map, version);
    ResourceMainfest::LoadMainfest();
  }
};

}  // namespace PoolTestSupport
