#pragma once

// LocalAndPackage: the update's first comparison, the package's
// "Version.dat" against the installed one. Installed data that is missing
// or damaged leads to a first install; a newer package to installing it
// over the old data; otherwise the installed set goes on to the server
// comparison. The package's copy is read through the temp folder.
//
// Threading: main thread only.

#include <memory>

class ABResVersion;
class GameAppVersion;
class GameResUploading;

class LocalAndPackage : public std::enable_shared_from_this<LocalAndPackage> {
 public:
  explicit LocalAndPackage(std::weak_ptr<GameResUploading> owner) : mOwner(std::move(owner)) {}

  void Start();

  std::shared_ptr<GameAppVersion> packageVersion;
  std::shared_ptr<GameAppVersion> localVersion;
  std::shared_ptr<ABResVersion> localABVersion;

 private:
  void CheckGameVersion();
  void CopyGameVersionFromStreamingToLocal();
  void CopyFinished();
  void Check();
  void ToCheckABVersion();
  void ToInstallFirst();
  void ToInstallNewClient();
  void ToLocalAndServer();
  // A package "Version.dat" that cannot be copied or read: the
  // download-failed dialog, whose retry runs this step again.
  void Fail();
  void Finish();
  // The persistent "ABVersion.dat" when it exists and can be read.
  static std::shared_ptr<ABResVersion> ReadInstalledABVersion();

  std::weak_ptr<GameResUploading> mOwner;
};
