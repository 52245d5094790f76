#pragma once

// The fixture of the counted resource stack's tests: a runtime stepped by
// hand, a manual resource clock, a persistent folder of this process with
// bundles built in the test (scrambled as the build tool writes them), and
// the asset map and bundle set handed to the manifest.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/screen.h"
#include "resources/ab_file_info.h"
#include "resources/ab_map.h"
#include "resources/ab_res_map.h"
#include "resources/ab_res_version.h"
#include "resources/ab_stream.h"
#include "resources/asset_bundle_data.h"
#include "resources/asset_bundle_manager.h"
#include "resources/path_tool.h"
#include "resources/resource_clock.h"
#include "resources/resource_data_manager.h"
#include "resources/resource_hash.h"
#include "resources/resource_mainfest.h"
#include "resources/resource_manager.h"
#include "resources/resource_updater.h"
#include "resources/version_update.h"

namespace ResourceStackTest {

// The persistent folder of this test process, set before anything reads
// the installed places (they are computed once per process) and again at
// every set-up, since other suites of the program point it elsewhere.
inline const std::filesystem::path& PersistentFolder() {
  static const CommonLang::testing::TempDir folder;
  if (Platform::Engine::Application::PersistentDataPath() != folder.Path().string() ||
      CommonComponent::PathTool::GetPersistentDataPath() != folder.Path().string()) {
    Platform::Engine::Application::SetPersistentDataPath(folder.Path().string());
    CommonComponent::PathTool::TEST_Reset();
  }
  return folder.Path();
}

inline std::filesystem::path BundleFolder() {
  PersistentFolder();
  return VersionUpdate::Current().PersistentResourceDir;
}

// "UI/Icon" → "Assets/ABResource/UI/Icon.<ext>".
inline std::string AssetPathOf(const std::string& shortPath, const std::string& ext) {
  return "Assets/ABResource/" + shortPath + "." + ext;
}

inline uint64_t HashOf(const std::string& assetPath) {
  return ResourceHash::FNVHashForPath(CommonLang::Str(assetPath));
}

class Fixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 32;

  void SetUp() override {
    ASSERT_EQ(std::filesystem::path(BundleFolder()).parent_path(), PersistentFolder())
        << "the installed places were computed before the fixture set the persistent folder";
    std::filesystem::remove_all(BundleFolder());
    std::filesystem::create_directories(BundleFolder());
    ResourceManager::TEST_Reset();
    ResourceMainfest::TEST_Reset();
    AssetBundleData::UseStream = true;
    mMap = std::make_shared<ABResMap>();
    mVersion = std::make_shared<ABResVersion>();
    mRuntime = std::make_unique<Platform::Engine::Runtime>();
  }

  void TearDown() override {
    ResourceManager::TEST_Reset();
    mRuntime.reset();
    ResourceMainfest::TEST_Reset();
  }

  // Lists the asset `assetPath` in `bundle` (empty: no bundle), with the
  // bundles its dependencies live in, in the map's order.
  uint64_t AddAsset(const std::string& assetPath, const std::string& bundle,
                    const std::vector<std::string>& depends = {}) {
    auto entry = std::make_shared<BundleManager::ABMap>();
    entry->AssetPath = assetPath;
    entry->shortPath = assetPath.substr(0, assetPath.rfind('.'));
    entry->pathHash = HashOf(assetPath);
    entry->BundleName = bundle;
    for (size_t i = 0; i < depends.size(); ++i) {
      auto dep = std::make_shared<BundleManager::ABMap>();
      dep->AssetPath = "Assets/ABResource/Dep/" + std::to_string(i) + "_" + depends[i] + ".x";
      dep->BundleName = depends[i];
      entry->DependAsset.push_back(dep);
    }
    mMap->allMaps.push_back(entry);
    return entry->pathHash;
  }

  // Lists bundle `name` in the bundle set and writes its file, scrambled.
  void AddBundle(const std::string& name, const Platform::Assets::BundleBuilder& builder, bool preload = false) {
    ListBundle(name, preload);
    WriteBundle(name, builder);
  }
  void ListBundle(const std::string& name, bool preload = false) {
    auto info = std::make_shared<ABFileInfo>();
    info->fileName = name;
    info->perload = preload;
    mVersion->PutFileInfo(info);
  }
  void WriteBundle(const std::string& name, const Platform::Assets::BundleBuilder& builder) {
    const std::vector<uint8_t> bytes = builder.Build();
    ABStream stream((BundleFolder() / name).string(), CommonLang::FileMode::Create);
    stream.Write(std::span<const uint8_t>(bytes));
  }

  // Hands the records to the manifest and builds it; bundle mode.
  void Install() {
    ResourceMainfest::SetRecords(mMap, mVersion);
    ResourceMainfest::LoadMainfest();
    ResourceManager::ResourceType = ResourceType::Stream;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) mRuntime->Step(kFrame);
  }

  std::shared_ptr<AssetBundleManager> Bundles() { return ResourceSingleton<AssetBundleManager>::Instance(); }
  std::shared_ptr<ResourceDataManager> Data() { return ResourceSingleton<ResourceDataManager>::Instance(); }

  // The bundle record's count; -1 when there is no record.
  int64_t BundleRefs(const std::string& name) {
    const std::shared_ptr<AssetBundleData> data = Bundles()->TEST_GetBundleData(name);
    return data ? static_cast<int64_t>(data->RefCount()) : -1;
  }
  bool BundleLoaded(const std::string& name) {
    const std::shared_ptr<AssetBundleData> data = Bundles()->TEST_GetBundleData(name);
    return data != nullptr && data->GetAssetBundle() != nullptr;
  }
  // The asset record's count; -1 when there is no record.
  int64_t AssetRefs(uint64_t hash) {
    const std::shared_ptr<ResourceData> data = Data()->_GetResourceData(hash);
    return data ? static_cast<int64_t>(data->RefCount()) : -1;
  }

  // How many entries of the capture read exactly `line` ("Type: text").
  int64_t Count(const std::string& line) const {
    const std::vector<std::string> lines = mLog.Lines();
    return std::count(lines.begin(), lines.end(), line);
  }

  ScopedResourceManualClock mClock;
  Platform::Engine::LogCapture mLog;
  std::shared_ptr<ABResMap> mMap;
  std::shared_ptr<ABResVersion> mVersion;
  std::unique_ptr<Platform::Engine::Runtime> mRuntime;
};

}  // namespace ResourceStackTest
