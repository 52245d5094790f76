#include "resources/local_and_server.h"

#include "resources/version_update.h"

namespace {

struct LocalAndServerPlaces {
  std::string resUrl;
  std::string bundleUrl;
  std::string mapFileUrl;
  std::string abVersionFileUrl;
  std::string versionFileUrl;
  std::string cdnAbVersionFileUrl;
  std::string appDownloadUrl;
  bool built = false;
};

LocalAndServerPlaces& LocalAndServerState() {
  static LocalAndServerPlaces places;
  return places;
}

void LocalAndServerBuild(std::string_view folder) {
  LocalAndServerPlaces& p = LocalAndServerState();
  const std::string base = p.resUrl + std::string(folder);
  p.bundleUrl = base + "android/AB/bundle/";
  p.mapFileUrl = base + "android/AB/" + std::string(VersionUpdate::MapName);
  p.abVersionFileUrl = base + "android/AB/" + std::string(VersionUpdate::ABVersionName);
  p.versionFileUrl = base + "android/version/" + std::string(VersionUpdate::VersionName);
  p.cdnAbVersionFileUrl = base + "android/version/" + std::string(VersionUpdate::CDNABVersionName);
  p.appDownloadUrl = base + "android/app/";
  p.built = true;
}

// The places, the default's unversioned form until an address is set.
const LocalAndServerPlaces& LocalAndServerBuilt() {
  LocalAndServerPlaces& p = LocalAndServerState();
  if (!p.built) {
    p.resUrl = std::string(LocalAndServer::kDefaultResUrl);
    LocalAndServerBuild("");
  }
  return p;
}

}  // namespace

void LocalAndServer::SetResUrl(std::string url) {
  LocalAndServerState().resUrl = std::move(url);
  LocalAndServerBuild("");
}

void LocalAndServer::ResetResUrl(std::string_view localVersion) {
  LocalAndServerBuilt();
  LocalAndServerBuild(std::string(localVersion) + "/");
}

const std::string& LocalAndServer::RES_URL() { return LocalAndServerBuilt().resUrl; }
const std::string& LocalAndServer::RES_BUNDLE_URL() { return LocalAndServerBuilt().bundleUrl; }
const std::string& LocalAndServer::RES_MAP_FILE_URL() { return LocalAndServerBuilt().mapFileUrl; }
const std::string& LocalAndServer::RES_ABVERSION_FILE_URL() { return LocalAndServerBuilt().abVersionFileUrl; }
const std::string& LocalAndServer::RES_VERSION_FILE_URL() { return LocalAndServerBuilt().versionFileUrl; }
const std::string& LocalAndServer::RES_CDNABVERSION_FILE_URL() { return LocalAndServerBuilt().cdnAbVersionFileUrl; }
const std::string& LocalAndServer::APP_DOWNLOAD_URL() { return LocalAndServerBuilt().appDownloadUrl; }

std::string LocalAndServer::BundleUrl(std::string_view fileName) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = RES_BUNDLE_URL();
  for (const char ch : fileName) {
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      url += ch;
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 0xF];
    }
  }
  return url;
}

std::string LocalAndServer::AppUrl(std::string_view serverVersion) {
  return APP_DOWNLOAD_URL() + std::string(VersionUpdate::AppFileName) + "-" + std::string(serverVersion) + "." +
         std::string(APP_SUFFIX);
}

void LocalAndServer::TEST_Reset() { LocalAndServerState() = {}; }
