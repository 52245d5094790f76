/*
 * Derives the version, map and bundle locations by joining fixed names to two roots: the package's
 * asset address and the persistent folder. The result for this run is kept from its first use, so
 * a data path set later changes ApplicationDataPath but not Current.
 */
#include "resources/version_update.h"

#include <mutex>

#include "base/ext/c_md5.h"
#include "resources/path_tool.h"

namespace {

// A function-local static is made on first use, so the lock exists even for a call during static
// initialisation.
std::mutex& VersionUpdateLock() {
  static std::mutex lock;
  return lock;
}

std::string& VersionUpdateDataPath() {
  static std::string path;
  return path;
}

}  // namespace

std::string VersionUpdate::Join(std::string_view left, std::string_view right) {
  std::string out(left);
  // "a" and "a/" joined with "b" both give "a/b"; an empty left side gives "/b".
  if (out.empty() || out.back() != '/') out += '/';
  out += right;
  return out;
}

VersionUpdate::Places VersionUpdate::Compute(std::string_view persistent, std::string_view applicationDataPath) {
  Places p;
  const std::string package = "jar:file://" + std::string(applicationDataPath) + "!/assets/";
  p.StreamingAssetsPath = package;
  p.StreammingVersionPath = Join(package, VersionName);
  p.StreammingABVersionPath = Join(package, ABVersionName);
  p.StreammingMapPath = Join(package, MapName);
  p.StreammingResourceDir = Join(package, ResourceDir);
  p.PersistentVersionPath = Join(persistent, VersionName);
  p.PersistentABVersionPath = Join(persistent, ABVersionName);
  p.PersistentMapPath = Join(persistent, MapName);
  p.PersistentResourceDir = Join(persistent, ResourceDir);
  // The temp, cdn and stream folders must be set before the paths built on them.
  p.TempVersionFileDir = Join(persistent, TempDir);
  p.TempVersionVersionPath = Join(p.TempVersionFileDir, VersionName);
  p.TempVersionABVersionPath = Join(p.TempVersionFileDir, ABVersionName);
  p.TempCDNVersionFileDir = Join(persistent, TempCDNDir);
  p.TempCDNABVersionPath = Join(p.TempCDNVersionFileDir, CDNABVersionName);
  p.LocalStreamDir = Join(persistent, StreamDirName);
  p.LocalStreamVersionPath = Join(p.LocalStreamDir, VersionName);
  p.TempVerisionMapPath = Join(p.TempVersionFileDir, MapName);
  p.TempBundlesDir = Join(p.TempVersionFileDir, ResourceDir);
  return p;
}

const VersionUpdate::Places& VersionUpdate::Current() {
  static const Places places =
      Compute(CommonComponent::PathTool::GetPersistentDataPath(), ApplicationDataPath());
  return places;
}

std::string VersionUpdate::ApplicationDataPath() {
  // The path is copied while the lock is held, so the caller's string is its own.
  const std::lock_guard<std::mutex> guard(VersionUpdateLock());
  return VersionUpdateDataPath();
}

void VersionUpdate::SetApplicationDataPath(std::string path) {
  const std::lock_guard<std::mutex> guard(VersionUpdateLock());
  VersionUpdateDataPath() = std::move(path);
}

std::string VersionUpdate::GetMD5(const std::string& file) {
  try {
    return CommonLang::CMD5::CalculateMD5(CommonLang::Str(file)).str();
  } catch (...) {
    return {};  // an unreadable file has no digest
  }
}
