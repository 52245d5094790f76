#pragma once

// ABFileInfo: one bundle file of "ABVersion.dat": its name relative to the
// "bundle" folder, its digest text, its size and whether the bundle layer
// loads it at start and keeps it.

#include <cstdint>
#include <string>

class ResFileReader;
class ResFileWriter;

class ABFileInfo {
 public:
  // Smallest encoded entry (two empty texts, the size, the flag): a count
  // promising more entries than fit in what remains is damage.
  static constexpr size_t kMinEncodedBytes = 7;

  // Writes fileName, md5, size, perload.
  void Encode(ResFileWriter& writer) const;
  // Reads the four fields; throws FormatException for a file name that
  // would leave the bundle folder.
  void Decode(ResFileReader& reader);
  // True iff the two digest texts are equal, exactly.
  bool Compare(const ABFileInfo& fileInfo) const noexcept { return md5 == fileInfo.md5; }

  std::string fileName;
  std::string md5;
  int32_t size = 0;
  bool perload = false;
};
