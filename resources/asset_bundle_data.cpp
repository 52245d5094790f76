#include "resources/asset_bundle_data.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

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
    if (UseStream) {
      std::vector<uint8_t> buffer;
      {
        ABStream stream(path, CommonLang::FileMode::Open);
        const int64_t length = stream.Length();
        if (length < 0 || static_cast<uint64_t>(length) > Platform::Assets::AssetBundle::kMaxBundleBytes) {
          throw CommonLang::IOException("bundle file too large: " + path);
        }
        buffer.resize(static_cast<size_t>(length));
        stream.Read(buffer, 0, static_cast<int32_t>(buffer.size()));
      }
      m_assetBundle = Platform::Assets::AssetBundle::LoadFromMemory(std::move(buffer));
    } else {
      std::error_code error;
      if (!std::filesystem::is_regular_file(path, error)) throw CommonLang::IOException("no bundle file: " + path);
      m_assetBundle = Platform::Assets::AssetBundle::LoadFromFile(path);
    }
  } catch (...) {
    m_readFailed = true;
    // A missing or unreadable file gives no bundle instead of leaving the
    // load: callers of the loads sit in engine callbacks.
    m_assetBundle = nullptr;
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
