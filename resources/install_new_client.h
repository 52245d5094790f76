#pragma once

// InstallNewClient: a newer application package installed over older
// data. When the package's bundle set differs from the installed one (not
// the same `device` and `version`), the changed packaged bundle files are
// copied one at a time as in InstallFirst, then the package's "ABMap.dat";
// the installed record takes the package's map and `version` but keeps its
// own `strVersion`. Then the package's "Version.dat" replaces the
// installed one and the step goes on to the server: with the installed
// set, or with an empty one when neither side has a set. A package file
// that cannot be read or fails its check shows the download-failed
// dialog, whose retry runs the step again.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

class ABResVersion;

class GameAppVersion;
class GameResUploading;

class InstallNewClient : public std::enable_shared_from_this<InstallNewClient> {
 public:
  InstallNewClient(std::weak_ptr<GameResUploading> owner, std::shared_ptr<ABResVersion> localABVersion)
      : localABVersion(std::move(localABVersion)), mOwner(std::move(owner)) {}

  void Start() { CheckABVersion(); }
  void CheckABVersion();

  std::shared_ptr<ABResVersion> localABVersion;
  std::shared_ptr<ABResVersion> packageABVersion;
  int32_t copyProgress = 0;

 private:
  void CopyABVersionToTempFinish();
  // Copies the changed package files, then the package's map.
  void CopyUpdateFiles();
  void CopyMapComplete();
  void CopyGameVersionToLocal();
  void CopyGameVersionFinish();
  void ToLocalAndServer(std::shared_ptr<GameAppVersion> localVersion);
  void Fail();
  void Finish();

  std::weak_ptr<GameResUploading> mOwner;
};
