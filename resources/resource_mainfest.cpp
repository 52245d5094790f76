/*
 * Turns the asset map and the bundle set into static lookup tables, in one go through Build or
 * over several frames through AsyncBuild. Both pass the entries through AddEntry first and the
 * bundle states through AddBundleStates last, and both need SetRecords beforehand. Neither step
 * overwrites what a table holds, so a second build only adds new hashes and bundle names. A lookup
 * by an unknown hash, short path or bundle name gives an empty or null value.
 */
#include "resources/resource_mainfest.h"

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "resources/ab_res_map.h"
#include "resources/ab_res_version.h"
#include "resources/resource_hash.h"

void ResourceMainfest::SetRecords(std::shared_ptr<ABResMap> map, std::shared_ptr<ABResVersion> version) {
  mMap = std::move(map);
  mVersion = std::move(version);
}

void ResourceMainfest::LoadMainfest() {
  if (!m_loaded) Build();
}

void ResourceMainfest::LoadMainfestGetMap() {
  if (!m_loaded) Build();
}

void ResourceMainfest::ReloadMainfest() { Build(); }

void ResourceMainfest::Build() {
  // Asked before the records are handed over, it stays unloaded, so the
  // load once they are there builds it.
  if (!mMap || !mVersion) {
    throw CommonLang::InvalidOperationException("ResourceMainfest: the asset map and bundle set are not set");
  }
  m_loaded = true;
  for (const Entry& entry : mMap->allMaps) AddEntry(entry);
  AddBundleStates(*mVersion);
}

bool ResourceMainfest::AddEntry(const Entry& entry) {
  // Kept for parity with the bundle build and stored manifests: the first
  // entry of a hash wins, the stored hash is the key as written, and a
  // repeated hash adds none of its dependency edges.
  const uint64_t key = GetPathHash(entry);
  if (m_hashToData.contains(key)) return false;
  m_hashToData.emplace(key, entry);
  // Entries with different hashes can share a short path; the first keeps it, and GetExpPath
  // answers with that one.
  m_resToPath.try_emplace(entry->shortPath, entry);
  for (const auto& dep : entry->DependAsset) m_dependData.Add(entry->BundleName, dep->BundleName);
  return true;
}

void ResourceMainfest::AddBundleStates(const ABResVersion& version) {
  for (const auto& e : version.allFileInfos) {
    const ABFileInfo& info = *e.Value;
    // Skipping known names keeps a reload from changing a state or listing a bundle for preload
    // twice.
    if (m_bundleState.contains(info.fileName)) continue;
    BundleState state{info.fileName, false, info.perload, true};
    m_bundleState.emplace(info.fileName, state);
    if (state.preload) m_preLoadBundle.push_back(state);
  }
}

Platform::Engine::Routine ResourceMainfest::LoadMainfestGetMapASync(ProgressCallback progressCallback) {
  AsyncBuild build(std::move(progressCallback));
  while (build.Step()) co_await Platform::Engine::NextFrame{};
}

bool ResourceMainfest::AsyncBuild::Step() {
  auto report = [this](int32_t progress) {
    if (mProgress) mProgress(progress);
  };
  if (mPhase == 0) {
    if (m_loaded) return false;
    mProgressValue = 0;
    // The qualified name reaches the outer class's static, which this object's own mMap hides. The
    // copies keep both records alive and unchanged across frames, even if SetRecords swaps them
    // between two steps.
    mMap = ResourceMainfest::mMap;
    mVersion = ResourceMainfest::mVersion;
    if (!mMap || !mVersion) {
      throw CommonLang::InvalidOperationException("ResourceMainfest: the asset map and bundle set are not set");
    }
    // Set before any entry goes in, so a LoadMainfest call between two steps does not start a
    // second build.
    m_loaded = true;
    mPhase = 1;
  }
  if (mPhase == 1) {
    while (mNext < mMap->allMaps.size()) {
      // Only new entries count, and the equality holds once, so this pause comes once. With 1000
      // new entries the first Step adds 600 and reports 5, the second adds 400, and the third adds
      // the bundle states and reports 100.
      if (AddEntry(mMap->allMaps[mNext++]) && ++mAdded == kAsyncPauseEntries) {
        mProgressValue += 5;
        report(mProgressValue);
        return true;
      }
    }
    mPhase = 2;
    return true;  // a frame after the last entry
  }
  if (mPhase == 2) {
    AddBundleStates(*mVersion);
    mProgressValue = 100;
    report(mProgressValue);
    mPhase = 3;
  }
  return false;
}

uint64_t ResourceMainfest::GetPathHash(const CommonLang::Str& path) {
  const uint64_t hash = ResourceHash::FNVHashForPath(path);
  if (hash == 0) Fun::LogErr(std::string("hashId = 0 path = ") + path.str());
  return hash;
}

uint64_t ResourceMainfest::GetPathHash(const Entry& map) {
  const uint64_t key = map->pathHash;
  const auto data = m_hashToData.find(key);
  const bool hasBundle = data != m_hashToData.end() && !data->second->BundleName.empty();
  // AddEntry calls this before it fills m_hashToData, so a new hash is entered here whether or not
  // it has a bundle.
  if (!hasBundle && !m_hashToPath.contains(key)) m_hashToPath.emplace(key, map);
  return key;
}

std::string ResourceMainfest::GetBundleName(uint64_t hashId) {
  // Empty means an unknown hash or an entry without a bundle; IsAssetBundleResource treats the two
  // alike.
  const auto it = m_hashToData.find(hashId);
  return it == m_hashToData.end() ? std::string() : it->second->BundleName;
}

std::string ResourceMainfest::GetPathName(uint64_t hashId) {
  const auto it = m_hashToData.find(hashId);
  return it == m_hashToData.end() ? std::string() : it->second->AssetPath;
}

CommonLang::Str ResourceMainfest::GetHashPath(uint64_t hashId) {
  const auto it = m_hashToPath.find(hashId);
  return it == m_hashToPath.end() ? CommonLang::Str() : CommonLang::Str(it->second->AssetPath);
}

CommonLang::Str ResourceMainfest::GetExpPath(std::string_view path) {
  const auto it = m_resToPath.find(std::string(path));
  return it == m_resToPath.end() ? CommonLang::Str() : CommonLang::Str(it->second->AssetPath);
}

std::string ResourceMainfest::GetNoExpName(std::string_view assetPath) {
  const size_t dot = assetPath.rfind('.');
  if (dot == std::string_view::npos) throw CommonLang::ArgumentException("The path has no extension.", "assetPath");
  // Only the last extension goes: "UI/a.b.png" gives "UI/a.b".
  return std::string(assetPath.substr(0, dot));
}

BundleState ResourceMainfest::GetBundleState(std::string_view bundleName) {
  const auto it = m_bundleState.find(std::string(bundleName));
  return it == m_bundleState.end() ? BundleState{} : it->second;
}

std::string ResourceMainfest::GetDependValue(int32_t id) {
  std::string value;
  m_dependData.GetValueByID(id, value);
  return value;
}

void ResourceMainfest::TEST_Reset() {
  m_loaded = false;
  m_hashToPath.clear();
  m_hashToData.clear();
  m_resToPath.clear();
  m_bundleState.clear();
  m_dependData = {};
  m_preLoadBundle.clear();
  mMap.reset();
  mVersion.reset();
}
