#include "resources/local_empty_and_server.h"

#include "game_utils/fun.h"
#include "resources/ab_res_version.h"
#include "resources/bundle_file_install.h"
#include "resources/game_res_uploading.h"

void LocalEmptyAndServer::VersionDownloadFinished() {
  LogStep("VersionDownloadFinished");
  if (!ReadServerVersion()) return;
  CheckVersion();
}

void LocalEmptyAndServer::DownloadMapFile() {
  // The callbacks below each hold this pointer, so the step stays alive until the download drops
  // them.
  auto self = std::static_pointer_cast<LocalEmptyAndServer>(shared_from_this());
  const auto retry = [self] {
    if (auto owner = self->mOwner.lock()) {
      owner->ShowDownloadNetErrNotice([self] {
        if (auto again = self->mOwner.lock()) again->ToEmptyLocalAndServer(self->localVersion, self->localABVersion);
        self->Finish();
      });
    }
  };
  BundleFileInstall::DownloadMap(
      *serverABVersion, [self](const std::string& key, float progress) { self->DownloadMapProgress(key, progress); },
      retry, [self] { self->DownloadMapComplete(); });
}

void LocalEmptyAndServer::DownloadMapComplete() { ToDownloadFromServer(); }

void LocalEmptyAndServer::ToDownloadFromServer() {
  if (localABVersion && serverABVersion) {
    localABVersion->device = serverABVersion->device;
    localABVersion->mapFileVersion = serverABVersion->mapFileVersion;
  }
  LocalAndServer::ToDownloadFromServer();
}
