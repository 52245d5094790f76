#pragma once

// ABResVersion: the bundle set of "ABVersion.dat": the set's texts, the
// size of its asset map and one ABFileInfo per bundle file, kept by name
// in the order the entries were added (file order when read; the writer
// writes that order).
//
// Not thread-safe: records are handed from step to step of the update on
// the main thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/containers/hash_map.h"
#include "resources/ab_file_info.h"

class ResFileReader;
class ResFileWriter;

class ABResVersion {
 public:
  static constexpr std::string_view FileName = "ABVersion.dat";
  using FileInfos = CommonLang::HashMap<std::string, std::shared_ptr<ABFileInfo>>;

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
};
