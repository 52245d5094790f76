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

class ABFileInfo;
class ABResVersion;
class GameResUploading;

class BundleFileInstall {
 public:
  using Progress = std::function<void(const std::string& key, float progress)>;
  using Done = std::function<void()>;

  // Returns `folder` joined with `fileName`, or nothing (logged) when the
  // name is empty, absolute, drive- or scheme-prefixed, holds "..", a
  // backslash or NUL, or the joined path leaves `folder`. In a local
  // folder the path is the file's real place (ConfinedFolder::
  // WritablePath): nothing (logged, naming the file) when a folder on its
  // way or the file itself links out of `folder`.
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
  // Copies the package's bundle files that `installed` lacks or holds with
  // another digest, one at a time on the keyed walk `key` (a walk left from
  // an earlier attempt is stopped first): each file is checked and put in
  // place, `installed` takes its entry, the progress (whole per cent, 0
  // for no files) goes to `onProgress` and to the panel with text 102, and
  // `installed` is saved. Then the package's asset map. Ends in `onDone`,
  // or in `onFailed` at the first file that fails.
  static void CopyPackageSet(std::string_view key, std::weak_ptr<GameResUploading> owner,
                             std::shared_ptr<ABResVersion> package, std::shared_ptr<ABResVersion> installed,
                             std::function<void(int32_t percent)> onProgress, Done onFailed, Done onDone);
  // Downloads the server's asset map under the key "DownloadMap" into the
  // persistent folder, checked against `server`'s map size.
  static void DownloadMap(const ABResVersion& server, Progress progress, Done onFailed, Done onDone);
  // Copies the package's asset map under the key "ABMap" the same way.
  static void CopyMap(const ABResVersion& package, Done onFailed, Done onDone);

 private:
  // Returns the finish callback of a transfer: `place` (check and move the
  // file), then `onDone` when it succeeded, else `onFailed`.
  static Done Placing(std::function<bool()> place, Done onFailed, Done onDone);
  // Checks the file at `temp` and renames it over `target`; false (the
  // temp file removed, the reason logged) when it fails the check.
  static bool PlaceBundle(const std::string& temp, const std::string& target, const ABFileInfo& info);
  static bool PlaceMap(const std::string& temp, int64_t size);
  static bool MoveInto(const std::string& temp, const std::string& target);
};
