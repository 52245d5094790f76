/*
 * Compares the installed game with the server's and leads to a new client, a resource download or
 * straight to loading. The addresses are shared by the whole process and are built from one base
 * address plus an optional version folder, which constructing a step with a version sets. A step
 * then runs Start, CheckNet, the version file download, CheckVersion, the resource version
 * download and AfterServerABVersion, each download continuing in its callback. A failed download
 * or an unreadable file goes to ShowRetry, which begins again at Start.
 */
#include "resources/local_and_server.h"

#include <exception>
#include <utility>

#include "frame/game_app.h"
#include "frame/game_setting.h"
#include "game_utils/fun.h"
#include "platform/device/network_reachability.h"
#include "platform/device/url_opener.h"
#include "resources/ab_res_version.h"
#include "resources/game_app_version.h"
#include "resources/game_res_uploading.h"
#include "resources/ports/update_ui_port.h"
#include "resources/res_main.h"
#include "resources/version_update.h"

namespace {

// resUrl is the input and the other addresses are derived from it; built tells whether they have
// been.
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

// The parts are joined with nothing between them, so resUrl and a folder that is not empty must
// end in a slash. With resUrl "R/" and folder "V/", bundleUrl becomes "R/V/android/AB/bundle/".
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

// Drops the version folder too; it comes back with the next ResetResUrl.
void LocalAndServer::SetResUrl(std::string url) {
  LocalAndServerState().resUrl = std::move(url);
  LocalAndServerBuild("");
}

void LocalAndServer::ResetResUrl(std::string_view localVersion) {
  // Fills in the default base when no address was set; otherwise the addresses would begin with
  // the version folder.
  LocalAndServerBuilt();
  LocalAndServerBuild(std::string(localVersion) + "/");
}

// These return references into the shared places: a reference that is kept shows the new address
// after SetResUrl or ResetResUrl.
const std::string& LocalAndServer::RES_URL() { return LocalAndServerBuilt().resUrl; }
const std::string& LocalAndServer::RES_BUNDLE_URL() { return LocalAndServerBuilt().bundleUrl; }
const std::string& LocalAndServer::RES_MAP_FILE_URL() { return LocalAndServerBuilt().mapFileUrl; }
const std::string& LocalAndServer::RES_ABVERSION_FILE_URL() { return LocalAndServerBuilt().abVersionFileUrl; }
const std::string& LocalAndServer::RES_VERSION_FILE_URL() { return LocalAndServerBuilt().versionFileUrl; }
const std::string& LocalAndServer::RES_CDNABVERSION_FILE_URL() { return LocalAndServerBuilt().cdnAbVersionFileUrl; }
const std::string& LocalAndServer::APP_DOWNLOAD_URL() { return LocalAndServerBuilt().appDownloadUrl; }

// Percent-encodes the file name byte by byte and keeps slashes, so that names with folders still
// work. A space, 0x20, becomes "%20"; a character of several UTF-8 bytes becomes one such group
// per byte.
std::string LocalAndServer::BundleUrl(std::string_view fileName) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = RES_BUNDLE_URL();
  for (const char ch : fileName) {
    // A plain char may be negative, and the shift below would then index outside kHex.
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

// Clears built as well, so the next read falls back to the default address.
void LocalAndServer::TEST_Reset() { LocalAndServerState() = {}; }

// ---- the step ----

LocalAndServer::LocalAndServer(std::weak_ptr<GameResUploading> owner, std::shared_ptr<GameAppVersion> localVersion_,
                               std::shared_ptr<ABResVersion> localABVersion_)
    : localVersion(std::move(localVersion_)), localABVersion(std::move(localABVersion_)), mOwner(std::move(owner)) {
  // Changes the addresses for the whole process, not just for this step.
  if (localVersion) ResetResUrl(localVersion->StrResVersion());
}

void LocalAndServer::LogStep(std::string_view what) const {
  Fun::OutputLog(3, "GameResUploading " + std::string(LogName()) + " " + std::string(what));
}

void LocalAndServer::Start() {
  LogStep("Start");
  CheckNet();
}

// While there is no network the step waits in the notice, whose callback holds it alive.
void LocalAndServer::CheckNet() {
  if (Platform::Device::CurrentNetworkReachability() == Platform::Device::NetworkReachability::NotReachable) {
    auto self = shared_from_this();
    if (auto owner = mOwner.lock()) owner->ShowNoNetNotice([self] { self->ResumeCheckNet(); });
    return;
  }
  DownloadGameVersion();
}

// Runs the whole step again, so the version file is downloaded anew even when the resource version
// file was the one that failed.
void LocalAndServer::ShowRetry() {
  auto self = shared_from_this();
  if (auto owner = mOwner.lock()) owner->ShowDownloadNetErrNotice([self] { self->Start(); });
}

void LocalAndServer::DownloadGameVersion() {
  LogStep("DownloadGameVersion");
  auto self = shared_from_this();
  Resource::ResMain::DownloadFile(
      "DownloadVersion", RES_VERSION_FILE_URL(), GameResUploading::Places().TempVersionVersionPath, nullptr,
      [self](const std::string& /*key*/) { self->ShowRetry(); }, [self] { self->VersionDownloadFinished(); });
}

// On false the retry dialog has already been asked for, so the caller just returns.
bool LocalAndServer::ReadServerVersion() {
  try {
    serverVersion = GameAppVersion::ReadVersionFile(GameResUploading::Places().TempVersionVersionPath);
    return true;
  } catch (const std::exception& e) {
    // A damaged download is a failed one.
    Fun::LogErr("GameResUploading " + std::string(LogName()) + " server Version.dat unreadable: " + e.what());
    ShowRetry();
    return false;
  }
}

// Needs localVersion, though the constructor accepts null for it.
void LocalAndServer::VersionDownloadFinished() {
  if (!ReadServerVersion()) return;
  LogStep("VersionDownloadFinished  localVersion = {" + localVersion->StrResVersion());
  LogStep("VersionDownloadFinished  serverVersion = {" + serverVersion->StrResVersion());
  CheckVersion();
}

void LocalAndServer::CheckVersion() {
  using R = GameAppVersion::CompaResult;
  // The result describes the installed version against the server's. With 2.3.1 on the server, an
  // installed 2.2.5 is behind in the second number and needs a new client, while 2.3.0 goes on to
  // the resource check, as does a newer one.
  const R result = serverVersion->Compare(*localVersion);
  if (result == R::OldBigV || result == R::OldMidV) {
    ToDownloadNewClient();  // the installed application is behind in its first or second number
  } else {
    ToResVersionCheck();
  }
}

// Finish is not called here, because GoToAppDownloadUrl still needs serverVersion for the address.
void LocalAndServer::ToDownloadNewClient() {
  if (auto owner = mOwner.lock()) owner->ToDownloadNewClient();
}

// The agree button holds the step alive through self; the quit button needs no step.
void LocalAndServer::StartDownloadNewClient() {
  using Resource::ResMain;
  auto self = shared_from_this();
  Resource::UpdateUiPort::Get().ShowNetError(
      ResMain::LocalLanguage(GameResUploading::kTextTitle), ResMain::LocalLanguage(GameResUploading::kTextNewClient),
      ResMain::LocalLanguage(GameResUploading::kTextAgree), [self] { self->GoToAppDownloadUrl(); },
      ResMain::LocalLanguage(GameResUploading::kTextQuit), [] { GameResUploading::CloseGame(); }, false);
}

// The configured address wins over the one built from the server's version. CloseGame comes before
// OpenURL, so it has to return for the page to be opened.
void LocalAndServer::GoToAppDownloadUrl() {
  const bool hasApkUrl = GameSetting::HasApkUrl();
  GameResUploading::CloseGame();
  const std::string url = hasApkUrl ? GameSetting::APKUrl : AppUrl(serverVersion ? serverVersion->version : "");
  Platform::Device::CurrentUrlOpener().OpenURL(url);
}

void LocalAndServer::ToResVersionCheck() {
  LogStep("ToResVersionCheck");
  // The installed version is published before the download, so it is set even when the download
  // fails.
  if (GameApp* app = GameApp::Registered()) {
    app->GameAppVersion = localVersion->version;
    app->MainGameAppVersion = localVersion->StrResVersion();
  }
  auto self = shared_from_this();
  Resource::ResMain::DownloadFile(
      "DownloadABVersion", RES_ABVERSION_FILE_URL(), GameResUploading::Places().TempVersionABVersionPath, nullptr,
      [self](const std::string& /*key*/) { self->ShowRetry(); }, [self] { self->ABVersionDownloadFinished(); });
}

void LocalAndServer::ABVersionDownloadFinished() {
  LogStep("ABVersionDownloadFinished");
  try {
    serverABVersion = ABResVersion::ReadFile(GameResUploading::Places().TempVersionABVersionPath);
  } catch (const std::exception& e) {
    Fun::LogErr("GameResUploading " + std::string(LogName()) + " server ABVersion.dat unreadable: " + e.what());
    ShowRetry();
    return;
  }
  AfterServerABVersion();
}

// Without an installed resource version there is nothing to compare, and the resources are
// downloaded.
void LocalAndServer::AfterServerABVersion() {
  if (localABVersion && serverABVersion->Equals(*localABVersion)) {
    ToResLoading();
  } else {
    ToDownloadFromServer();
  }
}

// Reached when both resource versions are equal, so the local one is handed on. The owner chooses
// between loading with and without the uploading display.
void LocalAndServer::ToResLoading() {
  const auto self = shared_from_this();  // the driver may let go of this step meanwhile
  LogStep("ToResLoading");
  if (auto owner = mOwner.lock()) {
    if (owner->UpLoadingUI()) {
      owner->ToUIResLoading(localABVersion);
    } else {
      owner->ToResLoading(localABVersion);
    }
  }
  Finish();
}

void LocalAndServer::ToDownloadFromServer() {
  // Keeps the step alive until Finish if the owner drops it during the call.
  const auto self = shared_from_this();
  if (auto owner = mOwner.lock()) owner->ToDownloadFromServer(localVersion, localABVersion, serverABVersion);
  Finish();
}

// Has to follow the hand-over, which passes these members on. The step cannot be started again
// afterwards, since VersionDownloadFinished reads through localVersion.
void LocalAndServer::Finish() {
  localVersion = nullptr;
  serverVersion = nullptr;
  localABVersion = nullptr;
  serverABVersion = nullptr;
}
