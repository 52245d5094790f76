#pragma once

// ABVersionWriter: the one writer of the persistent "ABVersion.dat", the
// only file the client writes in these layouts. A save writes the wrapped
// record to a temporary file beside the target and renames it over the
// target, so an interrupted or failed save leaves the previous file whole.
// A save asked for while one runs is deferred and performed right after
// it; only the newest deferred record is written.
//
// Threading: main thread only.

#include <filesystem>
#include <memory>

class ABResVersion;

class ABVersionWriter {
 public:
  explicit ABVersionWriter(std::filesystem::path target) : mTarget(std::move(target)) {}

  // Writes `localABVersion` to the target. A failure is logged as an error
  // entry; the previous file stays and a deferred save still runs.
  void SaveLocalABVersion(const std::shared_ptr<ABResVersion>& localABVersion);

  const std::filesystem::path& Target() const noexcept { return mTarget; }
  bool IsSaving() const noexcept { return isABVersionSaveing; }

 private:
  // One save; false when it failed.
  bool SaveOnce(const ABResVersion& record);

  std::filesystem::path mTarget;
  bool isABVersionSaveing = false;
  bool willSaveABVersion = false;
  std::shared_ptr<ABResVersion> willSaveVersionFile;
};
