/*
 * Reads the version fields in file order and compares them from the first to the last; an equal
 * version does not count as new.
 */
#include "resources/game_cdn_ab_version.h"

#include "resources/res_file_codec.h"

void GameCDNABVersion::Decode(ResFileReader& reader) {
  BV = reader.ReadByte();
  MV = reader.ReadByte();
  SV = reader.ReadInt16();
}

void GameCDNABVersion::Decode(std::span<const uint8_t> file) {
  ResFileReader reader(file, FileName);
  Decode(reader);
}

bool GameCDNABVersion::IsNewVersion(uint8_t bv, uint8_t mv, int16_t sv) const noexcept {
  if (BV != bv) return BV > bv;
  if (MV != mv) return MV > mv;
  return SV > sv;
}
