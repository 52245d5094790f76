// Fun's text helpers beyond the first few: GB2312 bytes, UTF-16 units,
// the letter-and-digit check, per-level value texts and the two paths.

#include <iconv.h>

#include <cerrno>
#include <regex>
#include <string>

#include "base/binding/dyn.h"
#include "base/binding/type_meta.h"
#include "base/binding/type_of.h"
#include "base/lang/utf.h"
#include "game_utils/fun.h"
#include "game_utils/ports/sprite_path_port.h"

namespace {

// One conversion descriptor per call: iconv_t keeps shift state and is
// not safe to share between threads.
class FunTextsGb2312 {
 public:
  // When iconv_open fails the constructor throws, so the destructor does not run and iconv_close
  // never receives the invalid descriptor.
  FunTextsGb2312() : mCd(iconv_open("GB2312", "UTF-8")) {
    if (mCd == reinterpret_cast<iconv_t>(-1))
      throw CommonLang::NotSupportedException("The GB2312 encoding is not available.");
  }
  ~FunTextsGb2312() { iconv_close(mCd); }
  // A copy would hold the same descriptor, and both destructors would close it.
  FunTextsGb2312(const FunTextsGb2312&) = delete;
  FunTextsGb2312& operator=(const FunTextsGb2312&) = delete;

  // Appends the GB2312 bytes of one character's UTF-8 form; false when
  // GB2312 has no such character.
  bool Append(std::string& out, std::string utf8) {
    // Ample room, as a GB2312 character takes at most two bytes in this encoding.
    char buffer[8];
    char* in = utf8.data();
    size_t inLeft = utf8.size();
    char* to = buffer;
    size_t toLeft = sizeof buffer;
    iconv(mCd, nullptr, nullptr, nullptr, nullptr);  // fresh state for each character
    // Nothing is appended on failure, so the caller is free to write a substitute in the
    // character's place.
    if (iconv(mCd, &in, &inLeft, &to, &toLeft) == static_cast<size_t>(-1)) return false;
    out.append(buffer, static_cast<size_t>(to - buffer));
    return true;
  }

 private:
  iconv_t mCd;
};

// The decimal text of value / 100, without trailing zeros ("15", "15.5").
std::string FunTextsHundredths(int32_t value) {
  // Widened first, because negating the smallest 32-bit value would overflow in 32 bits.
  const int64_t v = value;
  const int64_t magnitude = v < 0 ? -v : v;
  // The sign is written separately from the whole part, which would lose it when that part is 0:
  // -50 becomes "-0.5".
  std::string text = (v < 0 ? "-" : "") + std::to_string(magnitude / 100);
  const int64_t cents = magnitude % 100;
  if (cents != 0) {
    text += '.';
    // The tens digit is written even when it is 0, so 1505 gives "15.05". The last digit is
    // written only when it is not 0, so 1550 gives "15.5".
    text += static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
  }
  return text;
}

}  // namespace

// Converts one character at a time, so a character GB2312 lacks costs a single '?' and the text
// around it is kept.
CommonLang::Ref<CommonLang::ByteArray> Fun::GetEncodingByteValue(std::string_view text) {
  FunTextsGb2312 gb;
  std::string bytes;
  for (size_t pos = 0; pos < text.size();) {
    // Decoding also moves pos past the character, which is why the loop header has no step of its
    // own.
    const char32_t cp = CommonLang::DecodeUtf8At(text, pos);
    std::string one;
    CommonLang::AppendUtf8(one, cp);
    // The replacement character is tested first, so undecodable input becomes '?' without a
    // conversion attempt. A U+FFFD really present in the text ends up the same way.
    if (cp == CommonLang::kReplacementChar || !gb.Append(bytes, std::move(one))) bytes += '?';
  }
  return CommonLang::New<CommonLang::ByteArray>(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// Splits by UTF-16 unit and not by character: a character above U+FFFF takes two elements, and the
// array's length is the UTF-16 length, not the byte count.
CommonLang::Ref<CommonLang::Array<CommonLang::Str>> Fun::GetStringSubstring(std::string_view text) {
  const std::u16string units = CommonLang::Utf8ToUtf16(text);
  auto parts =
      CommonLang::New<CommonLang::Array<CommonLang::Str>>(static_cast<int32_t>(units.size()));
  for (size_t i = 0; i < units.size(); ++i)
    (*parts)[static_cast<int32_t>(i)] = GetStringToChar(units[i]);
  return parts;
}

// Splits at the same places as GetStringSubstring, but gives the raw units instead of strings.
CommonLang::Ref<CommonLang::Array<char16_t>> Fun::GetStringToCharArray(std::string_view text) {
  const std::u16string units = CommonLang::Utf8ToUtf16(text);
  return CommonLang::New<CommonLang::Array<char16_t>>(
      std::span<const char16_t>(units.data(), units.size()));
}

std::string Fun::GetStringToChar(char16_t character) {
  return CommonLang::Utf16ToUtf8(std::u16string_view(&character, 1));
}

bool Fun::CheckUnionForShortRegex(char16_t character) {
  // Static, so the pattern is compiled once, on the first call, and reused.
  static const std::regex pattern{std::string(RegexNumAndLetter)};
  // The cast below depends on this too: U+0141 cut down to one byte would be 0x41 and pass as 'A'.
  if (character > 0x7F) return false;  // the pattern names ASCII only
  return std::regex_match(std::string(1, static_cast<char>(character)), pattern);
}

// The level counts from 1 and stops at the last entry: with 100, 250 and 400, level 2 reads 250
// and level 9 reads 400. If the field's name starts with "Value", the number is hundredths of a
// percent, so 250 is shown as "2.5%"; otherwise it is shown as it is.
std::string Fun::GetLevelStr(const CommonLang::MemberMeta& field, const CommonLang::Object& row,
                             int32_t level) {
  if (level < 1) throw CommonLang::ArgumentOutOfRangeException("level", "The level starts at 1.");
  // Compares the descriptions by address, so just a field declared as a list of int32_t passes.
  // This has to hold before the cast of the field's value below.
  if (&field.ValueType() != &CommonLang::TypeOf<CommonLang::List<int32_t>>())
    throw CommonLang::InvalidCastException(field.Name() + " holds no list of int.");
  const auto values =
      CommonLang::DynCast<CommonLang::Ref<CommonLang::List<int32_t>>>(field.GetValue(&row));
  if (values == nullptr) throw CommonLang::ArgumentNullException(field.Name());
  // With no entries the index below would be -1, since the level is capped at the count before 1
  // is taken off.
  if (values->Count() == 0)
    throw CommonLang::ArgumentOutOfRangeException(field.Name(), "The list is empty.");
  const int32_t value = (*values)[std::min(level, values->Count()) - 1];
  if (field.Name().starts_with("Value")) return FunTextsHundredths(value) + "%";
  return std::to_string(value);
}

// Finds the field on the row's own type, then leaves the level and list checks to the other
// overload. An unknown name throws here, before the field is used.
std::string Fun::GetLevelStr(std::string_view fieldName, const CommonLang::Object& row,
                             int32_t level) {
  const CommonLang::MemberMeta* field = row.GetTypeMeta().GetField(fieldName);
  if (field == nullptr)
    throw CommonLang::ArgumentException(
        row.GetTypeMeta().FullName() + " has no field " + std::string(fieldName), "fieldName");
  return GetLevelStr(*field, row, level);
}

std::string Fun::GetSpritePath(const std::string& key) {
  return SpritePathPort::GetSpritePath(key);
}

// None, DoSomething, DoAction, Job and Follow have no case of their own and get the garrison icon,
// as does any number outside the enumeration.
std::string Fun::GetTeamStatusPath(UnitStatusEnum status) {
  switch (status) {
    case UnitStatusEnum::Idle:
    case UnitStatusEnum::BattleOver:
      return "UIAtlas/PersonStageUI/PersonStage_View_Bg_Wait";
    case UnitStatusEnum::Move:
      return "UIAtlas/PersonStageUI/PersonStage_View_Bg_Explore";
    case UnitStatusEnum::Battle:
      return "UIAtlas/PersonStageUI/PersonStage_View_Bg_Battle";
    case UnitStatusEnum::HangUp:
      return "ArtAtlas/Army/MarchTeam_Rally_icon_Friend";
    case UnitStatusEnum::AutoExplore:
      return "ArtAtlas/Army/MarchTeam_Investigate_icon";
    default:
      return "ArtAtlas/Army/MarchTeam_Garrison_icon_Friend";
  }
}
