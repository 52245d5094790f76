#pragma once

// ABResVersion: the bundle set of "ABVersion.dat": the set's texts, the
// size of its asset map and one ABFileInfo per bundle file, kept by name
// in the order the entries were added (file order when read; the writer
// writes that order).
//
// Not thread-safe: records are handed from step to step of the update on
// the main thread. A walk holds its record (and the record it compares
// with) while it runs, so the step that started it may let go of them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/containers/hash_map.h"
#include "platform/engine/routine.h"
#include "resources/ab_file_info.h"

class ResFileReader;
class ResFileWriter;

class ABResVersion : public std::enable_shared_from_this<ABResVersion> {
 public:
  static constexpr std::string_view FileName = "ABVersion.dat";
  using FileInfos = CommonLang::HashMap<std::string, std::shared_ptr<ABFileInfo>>;
  // Tells the walk that the file is in place (UpdateFinish).
  using UpdateDone = std::function<void(const std::string& fileName)>;
  // Returns the routine that transfers one file and calls `done` with its
  // name once the file is in place.
  using NeedUpdateCallback = std::function<Platform::Engine::Routine(const std::string& fileName, UpdateDone done)>;
  using ForeachCallback = std::function<void(const std::string& fileName, UpdateDone done)>;
  using ProgressCallback = std::function<void(int32_t index, int32_t total)>;
  using FinishCallback = std::function<void()>;

  // Returns the record of the wrapped "ABVersion.dat" at `filePath`.
  // Throws IOException when it cannot be read and FormatException when it
  // is damaged (lengths or counts past its end, a name that leaves the
  // bundle folder, a name listed twice).
  static std::shared_ptr<ABResVersion> ReadFile(const std::filesystem::path& filePath);

  void Decode(ResFileReader& reader);
  // Writes the payload; the count is the current number of entries.
  void Encode(ResFileWriter& writer) const;
  // Returns the payload wrapped in its length, as the file holds it.
  std::vector<uint8_t> EncodeFile() const;

  // Returns the entry named `key`, or null.
  std::shared_ptr<ABFileInfo> GetFileInfo(std::string_view key) const;
  // Returns the entry's size, or -1.
  int32_t FileSize(std::string_view fileName) const;
  // Returns the entry's digest text, or null.
  const std::string* FileMd5(std::string_view fileName) const;
  // Adds or replaces the entry under its file name.
  void PutFileInfo(std::shared_ptr<ABFileInfo> info);

  // True iff `device` and `version` are equal in both records; the
  // entries are not looked at.
  bool Equals(const ABResVersion& other) const noexcept {
    return device == other.device && version == other.version;
  }
  // Returns the bytes that installing this set over `other` transfers:
  // with an empty asset-map version in `other`, every entry of this set and
  // no map; otherwise the map when the two map versions differ plus every
  // entry that `other` lacks or holds with another digest.
  int64_t TotalUpdateSize(const ABResVersion& other) const;
  // Returns the entries of this set that `other` lacks or holds with
  // another digest (all of them when `other` has none), in this set's
  // order. Entries only `other` holds are ignored.
  std::vector<std::shared_ptr<ABFileInfo>> GetUpdateFiles(const ABResVersion& other) const;
  // Clears `updateing` iff `fileName` is `currentUpdateFile`.
  void UpdateFinish(std::string_view fileName);

  // Returns the walk that installs this set over `other`, one file after
  // another: progress (0, total), then per file of GetUpdateFiles(*other),
  // in order: `needUpdateCallback`'s routine run to its end, a wait (one
  // check a frame) until the file is finished, progress (index, total);
  // `finishCallback` after the last (in the first step when there is
  // none). A file that never finishes holds the walk until it is stopped.
  Platform::Engine::Routine UpdateFilesAsync(std::shared_ptr<const ABResVersion> other,
                                             NeedUpdateCallback needUpdateCallback, ProgressCallback progressCallback,
                                             FinishCallback finishCallback);
  // The same walk over every entry, with a plain callback per file.
  Platform::Engine::Routine ForeachAllFilesAsync(ForeachCallback foreachCallback, ProgressCallback progressCallback,
                                                 FinishCallback finishCallback);

  std::string device;
  std::string version;
  std::string strVersion;
  std::string mapFileVersion;
  int32_t mapFileSize = 0;
  FileInfos allFileInfos;
  // The install walk's state; never written to the file.
  std::string currentUpdateFile;
  bool updateing = false;

 private:
  // True iff this set's `info` has to be installed over `other`.
  static bool NeedsUpdate(const ABFileInfo& info, const ABResVersion& other);
  // The walk of both forms over `record` (kept alive by `keep` when it is
  // shared); exactly one of the two callbacks is set.
  static Platform::Engine::Routine Walk(std::shared_ptr<ABResVersion> keep, ABResVersion* record,
                                        std::shared_ptr<const ABResVersion> other, NeedUpdateCallback needUpdate,
                                        ForeachCallback foreach, ProgressCallback progress, FinishCallback finish);
};
