#pragma once

// GameCDNABVersion: the three-number bundle version of "CDNABVersion.dat",
// exactly four bytes without a length in front: BV and MV unsigned bytes,
// SV an i16.

#include <cstdint>
#include <span>
#include <string_view>

class ResFileReader;

class GameCDNABVersion {
 public:
  static constexpr std::string_view FileName = "CDNABVersion.dat";

  // Reads BV, MV, SV.
  void Decode(ResFileReader& reader);
  // Decodes the four bytes at the start of `file`; throws FormatException
  // when it is shorter.
  void Decode(std::span<const uint8_t> file);
  void Set(uint8_t bv, uint8_t mv, int16_t sv) noexcept {
    BV = bv;
    MV = mv;
    SV = sv;
  }
  // True iff the stored version is greater than (bv, mv, sv): BV and MV
  // compared unsigned, SV signed.
  bool IsNewVersion(uint8_t bv, uint8_t mv, int16_t sv) const noexcept;

  uint8_t BV = 0;
  uint8_t MV = 0;
  int16_t SV = 0;
};
