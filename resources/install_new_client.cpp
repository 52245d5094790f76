/*
 * Brings installed data up to a newer package through a chain of callbacks. The package's bundle
 * record is copied to a temporary file and compared with the installed one; only a difference
 * leads to copying bundle files, and all successful paths meet in CopyGameVersionToLocal. The
 * version file therefore changes last, after the bundle record is saved. Callbacks share ownership
 * of the step, the owner is held weakly, and Finish drops the records once the step is handed over
 * or retried.
 */
#include "resources/install_new_client.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "frame/game_app.h"
#include "game_utils/fun.h"
#include "resources/ab_res_version.h"
#include "resources/bundle_file_install.h"
#include "resources/game_app_version.h"
#include "resources/game_res_uploading.h"
#include "resources/res_main.h"

void InstallNewClient::Fail() {
  auto self = shared_from_this();
  if (auto owner = mOwner.lock()) {
    owner->ShowDownloadNetErrNotice([self] {
      // Passed on before Finish clears it. If the step began without a record and has since made
      // one, the retry receives that one.
      if (auto again = self->mOwner.lock()) again->ToInstallNewClient(self->localABVersion);
      self->Finish();
    });
  }
}

void InstallNewClient::CheckABVersion() {
  const VersionUpdate::Places& places = GameResUploading::Places();
  auto self = shared_from_this();
  Resource::ResMain::HasStreamFile("LocalABVersion", places.StreammingABVersionPath, [self](bool readable) {
    // With nothing packaged to compare, the installed record stays as it was given, possibly null;
    // ToLocalAndServer handles both cases.
    if (!readable) {
      Fun::OutputLog(3, std::string("GameResUploading InstallNewClient EmptyLocal"));
      self->CopyGameVersionToLocal();
      return;
    }
    const VersionUpdate::Places& at = GameResUploading::Places();
    Resource::ResMain::CopyFile(
        "CopyABVersion", at.StreammingABVersionPath, at.TempVersionABVersionPath,
        [self] { self->CopyABVersionToTempFinish(); }, [self](const std::string& /*error*/) { self->Fail(); });
  });
}

void InstallNewClient::CopyABVersionToTempFinish() {
  try {
    packageABVersion = ABResVersion::ReadFile(GameResUploading::Places().TempVersionABVersionPath);
  } catch (const std::exception& e) {
    Fun::LogErr(std::string("GameResUploading InstallNewClient package ABVersion.dat unreadable: ") + e.what());
    Fail();
    return;
  }
  if (!localABVersion) {
    // Installed data whose record was unreadable: install the package's set afresh.
    localABVersion = std::make_shared<ABResVersion>();
    // Only the device is taken over here; the version waits for CopyMapComplete, when the files
    // are in place.
    localABVersion->device = packageABVersion->device;
  }
  // Equal sets copy no bundle files and leave the saved record untouched; only the version file
  // remains to be replaced.
  if (packageABVersion->Equals(*localABVersion)) {
    CopyGameVersionToLocal();
  } else {
    CopyUpdateFiles();
  }
}

void InstallNewClient::CopyUpdateFiles() {
  auto self = shared_from_this();
  BundleFileInstall::CopyPackageSet(
      "CopyABUpdateFiles", mOwner, packageABVersion, localABVersion,
      [self](int32_t percent) { self->copyProgress = percent; }, [self] { self->Fail(); },
      [self] { self->CopyMapComplete(); });
}

void InstallNewClient::CopyMapComplete() {
  // Runs after the files and the map are copied, so the saved record never claims the new version
  // early. If the version file then fails to copy and the devices match, a retry finds equal sets
  // and goes straight to that file.
  localABVersion->mapFileSize = packageABVersion->mapFileSize;
  localABVersion->mapFileVersion = packageABVersion->mapFileVersion;
  localABVersion->version = packageABVersion->version;  // strVersion stays the installed one
  if (auto owner = mOwner.lock()) owner->SaveLocalABVersion(localABVersion);
  CopyGameVersionToLocal();
}

void InstallNewClient::CopyGameVersionToLocal() {
  const VersionUpdate::Places& places = GameResUploading::Places();
  auto self = shared_from_this();
  Resource::ResMain::CopyFile(
      "CompGVersion", places.StreammingVersionPath, places.PersistentVersionPath,
      [self] { self->CopyGameVersionFinish(); }, [self](const std::string& /*error*/) { self->Fail(); });
}

void InstallNewClient::CopyGameVersionFinish() {
  // Set here as well because the path without bundle copying reports no progress of its own, and
  // the display should still end full.
  copyProgress = 100;
  if (auto owner = mOwner.lock()) {
    owner->SetProgress(copyProgress, Resource::ResMain::LocalLanguage(GameResUploading::kTextCopying));
  }
  std::shared_ptr<GameAppVersion> localVersion;
  try {
    // Reads the installed copy, not the packaged file, so a damaged copy is noticed before the
    // handover.
    localVersion = GameAppVersion::ReadVersionFile(GameResUploading::Places().PersistentVersionPath);
  } catch (const std::exception& e) {
    Fun::LogErr(std::string("GameResUploading InstallNewClient package Version.dat unreadable: ") + e.what());
    Fail();
    return;
  }
  ToLocalAndServer(std::move(localVersion));
}

void InstallNewClient::ToLocalAndServer(std::shared_ptr<GameAppVersion> localVersion) {
  const auto self = shared_from_this();
  if (auto owner = mOwner.lock()) {
    // Null only if the step got no installed record and the package has no bundle set either. The
    // application is told of the new version only in the first branch, since that call needs the
    // bundle version too.
    if (localABVersion) {
      if (GameApp* app = GameApp::Registered()) app->InstallNewGameVersion(localVersion->version, localABVersion->version);
      owner->ToLocalAndServer(localVersion, localABVersion);
    } else {
      owner->ToEmptyLocalAndServer(localVersion, std::make_shared<ABResVersion>());
    }
  }
  // Comes after the handover, which still reads localABVersion, and also runs when the owner is
  // gone.
  Finish();
}

void InstallNewClient::Finish() {
  std::error_code error;
  // The file is absent when no bundle record was copied; the error code keeps that from throwing.
  std::filesystem::remove(GameResUploading::Places().TempVersionABVersionPath, error);
  localABVersion = nullptr;
  packageABVersion = nullptr;
}
