/*
 * Runs the first install as a chain of callbacks: the application version file, the package's
 * bundle record, the bundle files, then the handover to the owner. Each pending callback holds a
 * shared pointer to the step and so keeps it alive until the chain ends. The owner is held weakly,
 * and once it is gone the handovers are skipped. Failures meet in Fail, while the normal ends and
 * an answered retry go through Finish, which drops the records.
 */
#include "resources/install_first.h"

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

void InstallFirst::Start() {
  std::error_code error;
  // The error_code overload reports a failure without throwing, and a folder that already exists
  // is no error.
  std::filesystem::create_directories(GameResUploading::Places().TempVersionFileDir, error);
  // Later steps write through this pointer without a test, so it must be set before the chain
  // starts.
  if (!localABVersion) localABVersion = std::make_shared<ABResVersion>();
  CopyPackageResToLocal();
}

void InstallFirst::Fail() {
  auto self = shared_from_this();
  if (auto owner = mOwner.lock()) {
    owner->ShowDownloadNetErrNotice([self] {
      // The record has to be passed on before Finish sets it to null. It carries the entries of
      // files already copied, which the retry need not copy again.
      if (auto again = self->mOwner.lock()) again->ToInstallFirst(self->localABVersion);
      self->Finish();
    });
  }
}

void InstallFirst::CopyPackageResToLocal() {
  const VersionUpdate::Places& places = GameResUploading::Places();
  auto self = shared_from_this();
  Resource::ResMain::CopyFile(
      "GameVersion", places.StreammingVersionPath, places.PersistentVersionPath,
      [self] { self->GameVersionComplete(); }, [self](const std::string& /*error*/) { self->Fail(); });
}

void InstallFirst::GameVersionComplete() {
  const VersionUpdate::Places& places = GameResUploading::Places();
  try {
    localAppVersion = GameAppVersion::ReadVersionFile(places.PersistentVersionPath);
  } catch (const std::exception& e) {
    Fun::LogErr(std::string("GameResUploading InstallFirst package Version.dat unreadable: ") + e.what());
    Fail();
    return;
  }
  std::error_code error;
  std::filesystem::create_directories(places.PersistentResourceDir, error);
  if (GameApp* app = GameApp::Registered()) app->FirstRunGameApp(localAppVersion->version);
  auto self = shared_from_this();
  Resource::ResMain::HasStreamFile("LocalABVersion", places.StreammingABVersionPath, [self](bool readable) {
    // A package without a bundle record is a valid case, not a failure, so it does not lead to the
    // dialog.
    if (readable) {
      self->CopyABVersionToTemp();
    } else {
      self->ToEmptyPackage();
    }
  });
}

void InstallFirst::ToEmptyPackage() {
  // Keeps the step alive through the handover, even if the owner lets go of it there. Finish comes
  // last because it clears the records being passed.
  const auto self = shared_from_this();
  if (auto owner = mOwner.lock()) owner->ToEmptyLocalAndServer(localAppVersion, localABVersion);
  Finish();
}

void InstallFirst::CopyABVersionToTemp() {
  const VersionUpdate::Places& places = GameResUploading::Places();
  auto self = shared_from_this();
  Resource::ResMain::CopyFile(
      "ABVersion", places.StreammingABVersionPath, places.TempVersionABVersionPath,
      [self] { self->ABVersionToTempComplete(); }, [self](const std::string& /*error*/) { self->Fail(); });
}

void InstallFirst::ABVersionToTempComplete() {
  try {
    packageABVersion = ABResVersion::ReadFile(GameResUploading::Places().TempVersionABVersionPath);
  } catch (const std::exception& e) {
    Fun::LogErr(std::string("GameResUploading InstallFirst package ABVersion.dat unreadable: ") + e.what());
    Fail();
    return;
  }
  // Set before the first file is copied: the record is saved after every file, so even a partial
  // one names its device.
  localABVersion->device = packageABVersion->device;
  auto self = shared_from_this();
  BundleFileInstall::CopyPackageSet(
      "CopyABRes", mOwner, packageABVersion, localABVersion, [self](int32_t percent) { self->copyProgress = percent; },
      [self] { self->Fail(); }, [self] { self->CopyMapComplete(); });
}

void InstallFirst::CopyMapComplete() {
  // The version fields change only now, with the files in place. An install stopped after 3 of 10
  // files leaves a record with three new entries and its earlier version, so it does not pass for
  // complete.
  localABVersion->mapFileSize = packageABVersion->mapFileSize;
  localABVersion->mapFileVersion = packageABVersion->mapFileVersion;
  localABVersion->version = packageABVersion->version;
  localABVersion->strVersion = packageABVersion->strVersion;
  if (auto owner = mOwner.lock()) owner->SaveLocalABVersion(localABVersion);
  ToLocalAndServer();
}

void InstallFirst::ToLocalAndServer() {
  const auto self = shared_from_this();
  if (auto owner = mOwner.lock()) owner->ToLocalAndServer(localAppVersion, localABVersion);
  Finish();
}

void InstallFirst::Finish() {
  std::error_code error;
  // The temporary record does not exist when the package has no bundle set; the ignored error code
  // covers that.
  std::filesystem::remove(GameResUploading::Places().TempVersionABVersionPath, error);
  localAppVersion = nullptr;
  packageABVersion = nullptr;
  localABVersion = nullptr;
}
