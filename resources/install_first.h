#pragma once

// InstallFirst: the first install (or the repair of incomplete installed
// data) from the package: its "Version.dat" into the persistent folder,
// then each packaged bundle file that the installed record lacks or holds
// with another digest, one at a time, then its "ABMap.dat". The installed
// record takes each file's entry once the file is in place and is saved
// after every file, so an interrupted install resumes with what is
// missing. A package without "ABVersion.dat" goes on to the server with
// an empty set. A package file that cannot be read or fails its check
// shows the download-failed dialog, whose retry runs the step again.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

class ABResVersion;

class GameAppVersion;
class GameResUploading;

class InstallFirst : public std::enable_shared_from_this<InstallFirst> {
 public:
  // `localABVersion` may be null: nothing installed yet.
  InstallFirst(std::weak_ptr<GameResUploading> owner, std::shared_ptr<ABResVersion> localABVersion)
      : localABVersion(std::move(localABVersion)), mOwner(std::move(owner)) {}

  void Start();

  std::shared_ptr<GameAppVersion> localAppVersion;
  std::shared_ptr<ABResVersion> packageABVersion;
  std::shared_ptr<ABResVersion> localABVersion;
  int32_t copyProgress = 0;

 private:
  void CopyPackageResToLocal();
  void GameVersionComplete();
  void CopyABVersionToTemp();
  // Reads the package's set and copies what the installed record lacks.
  void ABVersionToTempComplete();
  void CopyMapComplete();
  void ToLocalAndServer();
  void ToEmptyPackage();
  void Fail();
  void Finish();

  std::weak_ptr<GameResUploading> mOwner;
};
