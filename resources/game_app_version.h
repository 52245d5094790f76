#pragma once

// GameAppVersion: the application version of "Version.dat", a wrapped
// file whose payload is the texts `device` and `version`; `version` is
// three decimal numbers joined by "." ("1.2.3"), parsed into BigV, MidV
// and SmlV on decoding. The client only reads and copies these files.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class ResFileReader;
class ResFileWriter;

class GameAppVersion {
 public:
  static constexpr std::string_view FileName = "Version.dat";

  // How the other version stands against this one.
  enum class CompaResult : int32_t {
    Equals = 0,
    NewBigV = 1,
    OldBigV = 2,
    NewMidV = 3,
    OldMidV = 4,
    NewSmlV = 5,
    OldSmlV = 6,
  };

  // Returns the record of the wrapped "Version.dat" at `filePath`. Throws
  // IOException when it cannot be read and FormatException when it is
  // damaged or its version is not three numbers.
  static std::shared_ptr<GameAppVersion> ReadVersionFile(const std::filesystem::path& filePath);

  // Reads `device` then `version` and parses the version.
  void Decode(ResFileReader& reader);
  // Writes `device` then `version` (the payload only).
  void Encode(ResFileWriter& writer) const;
  // Sets BigV, MidV and SmlV from the first three numbers of `version`;
  // further numbers are ignored. Throws FormatException for fewer numbers or a
  // number that is not decimal.
  void Parse();

  // Returns how `otherVersion` stands against this record; the first
  // differing number decides.
  CompaResult Compare(const GameAppVersion& otherVersion) const;
  // "BigV.MidV.SmlV".
  std::string StrResVersion() const;
  // "BigV.MidV".
  std::string StrMainVersion() const;

  std::string device;
  std::string version;
  int32_t BigV = 0;
  int32_t MidV = 0;
  int32_t SmlV = 0;
};
