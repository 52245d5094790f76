/*
 * Turns the text of a version record into three integers and orders two records by them. Decode
 * reads the texts in the order Encode writes them and then parses, so comparisons and joined texts
 * rest on the numbers, not on `version`.
 */
#include "resources/game_app_version.h"

#include <charconv>
#include <vector>

#include "base/lang/exceptions.h"
#include "resources/res_file_codec.h"

namespace {

// One number of a version text as a decimal i32; false when it is not one.
bool GameAppVersionParseNumber(std::string_view number, int32_t& out) {
  if (number.empty()) return false;
  // from_chars alone would accept a leading minus, so digits are checked first. A number too large
  // for int32, such as 2147483648, fails by its error code.
  for (const char c : number) {
    if (c < '0' || c > '9') return false;
  }
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), out);
  return ec == std::errc() && end == number.data() + number.size();
}

}  // namespace

std::shared_ptr<GameAppVersion> GameAppVersion::ReadVersionFile(const std::filesystem::path& filePath) {
  return ReadWrappedResFile<GameAppVersion>(filePath);
}

void GameAppVersion::Decode(ResFileReader& reader) {
  device = reader.ReadText();
  version = reader.ReadText();
  Parse();
}

void GameAppVersion::Encode(ResFileWriter& writer) const {
  writer.WriteText(device);
  writer.WriteText(version);
}

void GameAppVersion::Parse() {
  int32_t numbers[3] = {0, 0, 0};
  std::string_view rest = version;
  for (int i = 0; i < 3; ++i) {
    const size_t dot = rest.find('.');
    const std::string_view number = rest.substr(0, dot);
    if (!GameAppVersionParseNumber(number, numbers[i]) || (i < 2 && dot == std::string_view::npos)) {
      throw CommonLang::FormatException(std::string(FileName) + ": version '" + version +
                                        "' is not three decimal numbers joined by '.'");
    }
    rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
  }
  // Assigned only after all three parsed, so a throw leaves the old numbers.
  BigV = numbers[0];
  MidV = numbers[1];
  SmlV = numbers[2];
}

GameAppVersion::CompaResult GameAppVersion::Compare(const GameAppVersion& otherVersion) const {
  // 1.2.9 compared with an other version of 1.3.0 gives NewMidV.
  if (otherVersion.BigV != BigV) return otherVersion.BigV < BigV ? CompaResult::OldBigV : CompaResult::NewBigV;
  if (otherVersion.MidV != MidV) return otherVersion.MidV < MidV ? CompaResult::OldMidV : CompaResult::NewMidV;
  if (otherVersion.SmlV != SmlV) return otherVersion.SmlV < SmlV ? CompaResult::OldSmlV : CompaResult::NewSmlV;
  return CompaResult::Equals;
}

std::string GameAppVersion::StrResVersion() const {
  return std::to_string(BigV) + "." + std::to_string(MidV) + "." + std::to_string(SmlV);
}

std::string GameAppVersion::StrMainVersion() const { return std::to_string(BigV) + "." + std::to_string(MidV); }
