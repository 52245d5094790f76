#include "resources/asset_bundle_data.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "base/files/confined_folder.h"
#include "base/lang/composite_format.h"
#include "platform/assets/asset_bundle.h"
#include "platform/engine/engine_log.h"
#include "resources/ab_stream.h"
#include "resources/resource_config.h"
#include "resources/resource_mainfest.h"

AssetBundleData::AssetBundleData(std::string bundleName) : m_name(std::move(bundleName)) {}

AssetBundleData::~AssetBundleData() = default;

bool AssetBundleData::Load() {
  const BundleState state = ResourceMainfest::GetBundleState(m_name);
  if (state.bundleName.empty()) {
    Platform::Engine::EngineLog::Error(
        CommonLang::Format("[AssetBundleData] bundleState not found bundleId={0}.", {m_id}));
    return false;
  }
  m_unloadable = state.canunload && !state.preload;
  std::string path = state.bundleName;  // the url logged when the name is refused
  m_readFailed = false;
  try {
    path = ResourceConfig::FormatPath(state.bundleName, state.export_);
    // The file's real path must lie in the bundle folder: a link that
    // leads out is refused, naming the file.
    const CommonLang::ConfinedFolder folder(ResourceConfig::BundleFolder(state.export_), "the bundle folder",
                                            "bundle file");
    if (UseStream) {
      // Read whole, then unscrambled as ABStream reads a file in one call.
      std::optional<std::vector<uint8_t>> buffer =
          folder.ReadPath(path, Platform::Assets::AssetBundle::kMaxBundleBytes);
      if (!buffer) throw CommonLang::IOException("no bundle file: " + path);
      ABStream::Scramble(*buffer);
      m_assetBundle = Platform::Assets::AssetBundle::LoadFromMemory(std::move(*buffer));
    } else {
      const std::optional<std::filesystem::path> real = folder.ResolvePath(path);
      std::error_code error;
      if (!real || !std::filesystem::is_regular_file(*real, error))
        throw CommonLang::IOException("no bundle file: " + path);
      m_assetBundle = Platform::Assets::AssetBundle::LoadFromFile(real->string());
    }
  } catch (const std::exception& e) {
    m_readFailed = true;
    // A missing, unreadable or refused file gives no bundle instead of
    // leaving the load: callers of the loads sit in engine callbacks.
    m_assetBundle = nullptr;
    Platform::Engine::EngineLog::Error(std::string("[AssetBundleData] ") + e.what());
  }
  if (m_assetBundle == nullptr) {
    Platform::Engine::EngineLog::Error("[AssetBundleData] load asset bundle failed, url=" + path);
  }
  return m_assetBundle != nullptr;
}

void AssetBundleData::Unload(bool unloadAllLoadedObjects) {
  if (m_assetBundle == nullptr) return;
  m_assetBundle->Unload(unloadAllLoadedObjects);
  m_assetBundle = nullptr;
}

bool AssetBundleData::TimeOut() const { return ElapsedMilliseconds() > ResourceConfig::BUNDLE_TIME_OUT; }
