/*
 * Runs one download attempt as a chain of callbacks: the sizes are summed, the network state picks
 * a prompt, the player's consent starts a keyed walk over the changed files, and the asset map and
 * the loading step follow. Callbacks that lead back into the object capture a shared pointer to
 * it, so it outlives the dialogs and routines holding them, while the owner is held weakly and may
 * be gone. Progress adds the share of the file in transfer to the bytes already in place. Finish
 * drops the records, so it has to come last on every path.
 */
#include "resources/download_from_server.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "frame/coroutine_mgr.h"
#include "frame/game_app.h"
#include "game_utils/format_tools.h"
#include "platform/device/network_reachability.h"
#include "resources/bundle_file_install.h"
#include "resources/game_app_version.h"
#include "resources/game_res_uploading.h"
#include "resources/local_and_server.h"
#include "resources/ports/update_ui_port.h"
#include "resources/res_main.h"

namespace {

// The whole bytes of `size` at `progress` (0 to 1).
int64_t DownloadPartOf(int64_t size, float progress) {
  // The clamp keeps a progress outside 0 to 1 from giving a negative part or more than the file.
  // The cast below cuts the fraction: 1001 bytes at 0.5 give 500.5, so 500.
  const double part = static_cast<double>(size) * std::clamp(static_cast<double>(progress), 0.0, 1.0);
  return static_cast<int64_t>(part);
}

}  // namespace

DownloadFromServer::DownloadFromServer(std::weak_ptr<GameResUploading> owner,
                                       std::shared_ptr<GameAppVersion> localVersion_,
                                       std::shared_ptr<ABResVersion> localABVersion_,
                                       std::shared_ptr<ABResVersion> serverABVersion_)
    : serverABVersion(std::move(serverABVersion_)),
      localABVersion(std::move(localABVersion_)),
      localVersion(std::move(localVersion_)),
      sb(StringBuilderPool::Instance().Get()),
      mOwner(std::move(owner)) {
  // Reads the member, because the parameter `localVersion_` has been moved from by now.
  if (localVersion) LocalAndServer::ResetResUrl(localVersion->StrResVersion());
  // Start dereferences the installed record, so a missing one becomes a default-constructed one.
  if (!localABVersion) localABVersion = std::make_shared<ABResVersion>();
}

DownloadFromServer::~DownloadFromServer() {
  if (sb) StringBuilderPool::Instance().Put(std::move(sb));
}

void DownloadFromServer::Start() {
  totalDownloadSize = serverABVersion->TotalUpdateSize(*localABVersion);
  currentDownloadSize = 0;
  // Formatted before CheckNet, since the prompt and the progress texts insert StrTotalSize.
  StrTotalSize = FormatTools::FormateFileSize(totalDownloadSize);
  CheckNet();
}

void DownloadFromServer::CheckNet() {
  using Platform::Device::NetworkReachability;
  auto self = shared_from_this();
  switch (Platform::Device::CurrentNetworkReachability()) {
    case NetworkReachability::NotReachable:
      // Retrying checks the network again from the top. With the owner gone no dialog appears and
      // the attempt goes no further.
      if (auto owner = mOwner.lock()) owner->ShowNoNetNotice([self] { self->ResumeCheckNet(); });
      break;
    case NetworkReachability::ViaMobileData:
      ToNormalNetRequest();
      break;
    // Any state other than the two above gets the Wi-Fi prompt.
    default:
      ToWifiNetRequest();
      break;
  }
}

void DownloadFromServer::ShowSizePrompt(int32_t textId) {
  using Resource::ResMain;
  auto self = shared_from_this();
  Resource::UpdateUiPort::Get().ShowNetError(
      ResMain::LocalLanguage(GameResUploading::kTextTitle), GameResUploading::LocalTextWith(textId, StrTotalSize),
      ResMain::LocalLanguage(GameResUploading::kTextQuit), [] { GameResUploading::CloseGame(); },
      ResMain::LocalLanguage(GameResUploading::kTextAgree), [self] { self->ToAgree(); }, false);
}

void DownloadFromServer::ToAgree() {
  auto self = shared_from_this();
  CoroutineMgr& coroutines = CoroutineMgr::CheckedInstance();
  coroutines.StopKeyCor(kWalkKey);  // a walk left over from an earlier attempt
  coroutines.StarCor(kWalkKey,
                     serverABVersion->UpdateFilesAsync(
                         localABVersion,
                         [self](const std::string& fileName, ABResVersion::UpdateDone done) {
                           return self->DownloadABFile(fileName, std::move(done));
                         },
                         [self](int32_t current, int32_t total) { self->DownloadProgress(current, total); },
                         [self] { self->DownloadABComplete(); }),
                     true);
}

// The retry passes the records on before Finish sets them to null; ToLocalAndServer receives its
// own copies of the pointers, so the new comparison keeps them.
void DownloadFromServer::Fail() {
  auto self = shared_from_this();
  if (auto owner = mOwner.lock()) {
    owner->ShowDownloadNetErrNotice([self] {
      if (auto again = self->mOwner.lock()) again->ToLocalAndServer(self->localVersion, self->localABVersion);
      self->Finish();
    });
  }
}

Platform::Engine::Routine DownloadFromServer::DownloadABFile(const std::string& fileName,
                                                             ABResVersion::UpdateDone callback) {
  const std::shared_ptr<ABFileInfo> info = serverABVersion->GetFileInfo(fileName);
  auto self = shared_from_this();
  // A name without a server entry ends in the failure dialog, and `callback` is not called, so the
  // file is not reported as done.
  if (!info) {
    Fail();
    return {};
  }
  return BundleFileInstall::DownloadBundle(
      *info, [self](const std::string& key, float progress) { self->DownloadSizeProgress(key, progress); },
      [self] { self->Fail(); },
      [self, info, callback = std::move(callback)] {
        // Stores a copy, so the installed record and the server's do not share one entry object.
        // `callback` comes last, when the entry, the save and the byte count are settled.
        self->localABVersion->PutFileInfo(std::make_shared<ABFileInfo>(*info));
        if (auto owner = self->mOwner.lock()) owner->SaveLocalABVersion(self->localABVersion);
        self->currentDownloadSize += info->size;
        callback(info->fileName);
      });
}

void DownloadFromServer::ShowBytes(int64_t bytes) {
  tempDownloadSize = bytes;
  downloadProgress = 0;
  if (totalDownloadSize > 0) {
    // Rounding down keeps 100 for a full count: 1999 of 2000 bytes is 99.95, shown as 99. Working
    // in double avoids overflowing 64 bits when multiplying by 100.
    const double percent = std::floor(static_cast<double>(bytes) * 100.0 / static_cast<double>(totalDownloadSize));
    downloadProgress = static_cast<int32_t>(std::clamp(percent, 0.0, 100.0));
  }
  *sb = FormatTools::FormateFileSize(bytes);
  *sb += "/";
  *sb += StrTotalSize;
  if (auto owner = mOwner.lock()) {
    owner->SetProgress(downloadProgress, GameResUploading::LocalTextWith(GameResUploading::kTextDownloading, *sb));
  }
  // Left empty between calls, so the pool does not get old text back with the builder.
  sb->clear();
}

void DownloadFromServer::DownloadSizeProgress(const std::string& key, float progress) {
  const std::shared_ptr<ABFileInfo> info = serverABVersion->GetFileInfo(key);
  fileDownloadSize = info ? DownloadPartOf(info->size, progress) : 0;
  // With 300 bytes in place and a 200-byte file half done, this shows 400. An unknown key adds 0.
  ShowBytes(currentDownloadSize + fileDownloadSize);
}

void DownloadFromServer::DownloadABComplete() {
  // With equal map versions nothing is fetched, yet DownloadMapComplete still runs, because it is
  // what copies the set versions and saves the record.
  if (localABVersion->mapFileVersion == serverABVersion->mapFileVersion) {
    DownloadMapComplete();
    return;
  }
  auto self = shared_from_this();
  BundleFileInstall::DownloadMap(
      *serverABVersion, [self](const std::string& key, float progress) { self->DownloadMapProgress(key, progress); },
      [self] { self->Fail(); }, [self] { self->DownloadMapComplete(); });
}

void DownloadFromServer::DownloadMapProgress(const std::string& /*key*/, float progress) {
  fileDownloadSize = DownloadPartOf(serverABVersion->mapFileSize, progress);
  ShowBytes(currentDownloadSize + fileDownloadSize);
}

// Runs only once the files and the map are dealt with, so an update broken off earlier leaves the
// old set version in the installed record.
void DownloadFromServer::DownloadMapComplete() {
  localABVersion->mapFileSize = serverABVersion->mapFileSize;
  localABVersion->mapFileVersion = serverABVersion->mapFileVersion;
  localABVersion->version = serverABVersion->version;
  localABVersion->strVersion = serverABVersion->strVersion;
  if (auto owner = mOwner.lock()) owner->SaveLocalABVersion(localABVersion);
  ToResLoading();
}

void DownloadFromServer::ToResLoading() {
  const auto self = shared_from_this();
  if (GameApp* app = GameApp::Registered()) {
    app->HotUpdateSuccess(localVersion ? localVersion->version : std::string(), localABVersion->strVersion);
  }
  // Must precede Finish, which sets localABVersion to null.
  if (auto owner = mOwner.lock()) owner->ToUIResLoading(localABVersion);
  Finish();
}

void DownloadFromServer::Finish() {
  serverABVersion = nullptr;
  localABVersion = nullptr;
  localVersion = nullptr;
  if (sb) StringBuilderPool::Instance().Put(std::move(sb));
}
