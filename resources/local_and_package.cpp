/*
 * Decides from the files on disk whether the game needs a first install, an install over old data,
 * or the comparison with the server. Start checks that the installed files exist, CheckGameVersion
 * reads the installed version, and the package's version file is then copied to the temp folder
 * and read in CopyFinished. Check compares the two and picks the exit. Each exit hands over to the
 * owner first and then calls Finish; Fail leaves the step unfinished so that it can be run again.
 */
#include "resources/local_and_package.h"

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "game_utils/fun.h"
#include "resources/ab_res_version.h"
#include "resources/game_app_version.h"
#include "resources/game_res_uploading.h"
#include "resources/res_main.h"

namespace {

// The error_code form does not throw: a path that cannot be queried counts as missing, which leads
// Start to a first install.
bool PackageStepExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace

// Also the entry for a retry, so it relies on nothing from an earlier run: localVersion and
// packageVersion are read afresh on the way to Check. A failure to create the folder is ignored
// here.
void LocalAndPackage::Start() {
  const VersionUpdate::Places& places = GameResUploading::Places();
  std::error_code error;
  std::filesystem::create_directories(places.TempVersionFileDir, error);  // the persistent folder with it
  Fun::OutputLog(3, std::string("GameResUploading LocalAndPackage Start"));
  // The version files describe the resource folder, so all three must be there; one missing is
  // enough for a first install.
  if (!PackageStepExists(places.PersistentResourceDir) || !PackageStepExists(places.PersistentVersionPath) ||
      !PackageStepExists(places.PersistentABVersionPath)) {
    ToInstallFirst();
    return;
  }
  CheckGameVersion();
}

void LocalAndPackage::CheckGameVersion() {
  const VersionUpdate::Places& places = GameResUploading::Places();
  try {
    localVersion = GameAppVersion::ReadVersionFile(places.PersistentVersionPath);
  } catch (const std::exception& e) {
    // Damaged installed data is installed again from the package.
    Fun::LogErr(std::string("GameResUploading LocalAndPackage installed Version.dat unreadable: ") + e.what());
    ToInstallFirst();
    return;
  }
  std::error_code error;
  // Removes a copy left by an earlier run, so that it cannot be taken for the package's current
  // one. A missing file is no error here.
  std::filesystem::remove(places.TempVersionVersionPath, error);
  CopyGameVersionFromStreamingToLocal();
}

void LocalAndPackage::CopyGameVersionFromStreamingToLocal() {
  const VersionUpdate::Places& places = GameResUploading::Places();
  Fun::OutputLog(3, std::string("GameResUploading LocalAndPackage CopyGameVersionFromStreamingToLocal"));
  // The callbacks hold the step alive until the copy ends, so the object must be owned by a
  // shared_ptr.
  auto self = shared_from_this();
  Resource::ResMain::CopyFile(
      "CopyVersion", places.StreammingVersionPath, places.TempVersionVersionPath, [self] { self->CopyFinished(); },
      [self](const std::string& /*error*/) { self->Fail(); });
}

// Relies on CheckGameVersion having set localVersion, which is dereferenced below and in Check.
void LocalAndPackage::CopyFinished() {
  Fun::OutputLog(3, std::string("GameResUploading LocalAndPackage CopyFinished"));
  try {
    packageVersion = GameAppVersion::ReadVersionFile(GameResUploading::Places().TempVersionVersionPath);
  } catch (const std::exception& e) {
    Fun::LogErr(std::string("GameResUploading LocalAndPackage package Version.dat unreadable: ") + e.what());
    Fail();
    return;
  }
  Fun::OutputLog(3, "GameResUploading LocalAndPackage CheckGameVersion  packageVersion = {" +
                        packageVersion->StrResVersion());
  Fun::OutputLog(3, "GameResUploading LocalAndPackage CheckGameVersion  localVersion = {" +
                        localVersion->StrResVersion());
  Check();
}

void LocalAndPackage::Check() {
  using R = GameAppVersion::CompaResult;
  // The Old results describe the argument, here the installed version, as seen from the package.
  // All three levels count, unlike in LocalAndServer::CheckVersion, where the smallest is left to
  // the resource check.
  switch (packageVersion->Compare(*localVersion)) {
    case R::OldBigV:
    case R::OldMidV:
    case R::OldSmlV:
      ToInstallNewClient();  // a newer package over the old data
      break;
    default:
      ToCheckABVersion();  // the installed version is the package's or newer
      break;
  }
}

// A missing file and a damaged one both give null; just the damaged one is logged.
std::shared_ptr<ABResVersion> LocalAndPackage::ReadInstalledABVersion() {
  const std::string& path = GameResUploading::Places().PersistentABVersionPath;
  if (!PackageStepExists(path)) return nullptr;
  try {
    return ABResVersion::ReadFile(path);
  } catch (const std::exception& e) {
    Fun::LogErr(std::string("GameResUploading LocalAndPackage installed ABVersion.dat unreadable: ") + e.what());
    return nullptr;
  }
}

void LocalAndPackage::ToCheckABVersion() {
  Fun::OutputLog(3, std::string("GameResUploading LocalAndPackage ToCheckABVersion"));
  localABVersion = ReadInstalledABVersion();
  // A file that reads well but carries an empty version is treated like a missing one.
  if (localABVersion && !localABVersion->version.empty()) {
    ToLocalAndServer();
  } else {
    ToInstallFirst();
  }
}

// The resource version is read here because this path skips ToCheckABVersion; the owner may
// receive null.
void LocalAndPackage::ToInstallNewClient() {
  localABVersion = ReadInstalledABVersion();
  if (auto owner = mOwner.lock()) owner->ToInstallNewClient(localABVersion);
  Finish();
}

void LocalAndPackage::ToLocalAndServer() {
  Fun::OutputLog(3, "GameResUploading LocalAndPackage ToLocalAndServer  localVersion = {" +
                        localVersion->StrResVersion());
  // Must come before Finish, which sets localVersion to null.
  if (auto owner = mOwner.lock()) owner->ToLocalAndServer(localVersion, localABVersion);
  Finish();
}

// localABVersion is null when Start or CheckGameVersion leads here on a first run, and may be an
// object with an empty version when ToCheckABVersion does.
void LocalAndPackage::ToInstallFirst() {
  if (auto owner = mOwner.lock()) owner->ToInstallFirst(localABVersion);
  Finish();
}

// Finish is not called, and the retry holds the step alive while the dialog is open. With the
// owner gone nothing more happens.
void LocalAndPackage::Fail() {
  auto self = shared_from_this();
  if (auto owner = mOwner.lock()) owner->ShowDownloadNetErrNotice([self] { self->Start(); });
}

// localABVersion is left as it is; the temp copy is removed whether or not it was made.
void LocalAndPackage::Finish() {
  std::error_code error;
  std::filesystem::remove(GameResUploading::Places().TempVersionVersionPath, error);
  packageVersion = nullptr;
  localVersion = nullptr;
}
