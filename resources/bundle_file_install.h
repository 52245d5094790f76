#pragma once

// BundleFileInstall: how the update puts a bundle file or an asset map in
// place. Names from bundle lists are confined to the bundle folder. A file
// is first written under a temporary name in the temp folder, then checked
// (a bundle against its entry's size and digest, a map against its size
// and by decoding it) and only then renamed into place, so an installed
// file is always one that was checked, and a failed transfer leaves the
// old file as it was.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/routine.h"
#include "resources/ab_res_version.h"

class ABFileInfo;
class GameResUploading;

class BundleFileInstall {
 public:
  using Progress = std::function<void(const std::string& key, float progress)>;
  using Done = std::function<void()>;

  // Returns `folder` joined with `fileName`, or nothing (logged) when the
  // name is empty, absolute, drive- or scheme-prefixed, holds "..", a
  // backslash or NUL, or the joined path leaves `folder`.
  static std::optional<std::string> BundlePath(std::string_view folder, std::string_view fileName);
  // True iff the file at `path` has `size` bytes and, when `md5` is not
  // empty, that digest (hex digits in either case).
  static bool Matches(const std::string& path, int64_t size, std::string_view md5);

  // Returns the routine that downloads the server's bundle `info` (its own
  // name as the key, progress by `progress`), checks it and puts it in
  // place; then `onDone`, or `onFailed` when the transfer or the check
  // fails.
  static Platform::Engine::Routine DownloadBundle(const ABFileInfo& info, Progress progress, Done onFailed, Done onDone);
  // The same for copying the package's bundle `info`.
  static Platform::Engine::Routine CopyBundle(const ABFileInfo& info, Done onFailed, Done onDone);
  // Returns the routine that copies the package's bundle `fileName` of
  // `package` into place; `installed` then takes the package's entry and
  // `done` runs, or `onFailed` when the copy or the check fails.
  static Platform::Engine::Routine CopyPackageBundle(const ABResVersion& package,
                                                     std::shared_ptr<ABResVersion> installed,
                                                     const std::string& fileName, ABResVersion::UpdateDone done,
                                                     Done onFailed);
  // The copy walk's progress: returns index × 100 ÷ total in whole
  // numbers (0 for no files), shown with text 102 on `owner`'s panel, and
  // saves `installed`.
  static int32_t CopyProgress(GameResUploading& owner, int32_t index, int32_t total,
                              const std::shared_ptr<ABResVersion>& installed);
  // Downloads the server's asset map under the key "DownloadMap" into the
  // persistent folder, checked against `server`'s map size.
  static void DownloadMap(const ABResVersion& server, Progress progress, Done onFailed, Done onDone);
  // Copies the package's asset map under the key "ABMap" the same way.
  static void CopyMap(const ABResVersion& package, Done onFailed, Done onDone);

 private:
  // Checks the file at `temp` and renames it over `target`; false (the
  // temp file removed, the reason logged) when it fails the check.
  static bool PlaceBundle(const std::string& temp, const std::string& target, const ABFileInfo& info);
  static bool PlaceMap(const std::string& temp, int64_t size);
  static bool MoveInto(const std::string& temp, const std::string& target);
};
