/*
 * Checks how Fun takes texts apart and builds them: into GB2312 bytes, UTF-16 units and one-unit
 * strings, and from a config row's list into the text for a level. Input texts are UTF-8, and
 * returned arrays are copied into vectors so that a whole result is compared at once. The level
 * texts find their list by field name through the reflection data of a small row class. The sprite
 * path hook is the one piece of shared state, and its test leaves it empty.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/binding/type_builder.h"
#include "base/lang/list.h"
#include "game_utils/fun.h"
#include "game_utils/ports/sprite_path_port.h"

namespace {

// Copies the array into a vector, which gtest can compare and print. The array must not be null.
template <class T>
std::vector<T> FunTextsItems(const CommonLang::Ref<CommonLang::Array<T>>& array) {
  return std::vector<T>(array->begin(), array->end());
}

TEST(FunTextsTest, Gb2312BytesOfKnownTexts) {
  // A Chinese character takes two bytes and an ASCII one a single byte, so "中A" gives three.
  // Whatever cannot be encoded gives one '?' and the rest of the text still follows.
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
      {"", {}},
      {"A1", {0x41, 0x31}},
      {"中A", {0xD6, 0xD0, 0x41}},
      {"汉字", {0xBA, 0xBA, 0xD7, 0xD6}},
      {"a€b", {0x61, '?', 0x62}},     // GB2312 has no euro sign
      {"x\xFFy", {0x78, '?', 0x79}},  // malformed UTF-8
      {"\xF0\x9F\x98\x80", {'?'}},    // beyond the basic plane: one character, one mark
  };
  for (const auto& [text, bytes] : cases)
    EXPECT_EQ(FunTextsItems(Fun::GetEncodingByteValue(text)), bytes) << text;
}

TEST(FunTextsTest, Utf16UnitsCountASurrogatePairTwice) {
  const std::string text = "a中\xF0\x9F\x98\x80";  // a, U+4E2D, U+1F600
  EXPECT_EQ(FunTextsItems(Fun::GetStringToCharArray(text)),
            (std::vector<char16_t>{u'a', 0x4E2D, 0xD83D, 0xDE00}));
  const std::vector<CommonLang::Str> parts = FunTextsItems(Fun::GetStringSubstring(text));
  // Each half of the surrogate pair becomes a string of its own. A lone half is no valid
  // character, so both turn into U+FFFD, whose UTF-8 bytes are EF BF BD.
  EXPECT_EQ(parts, (std::vector<CommonLang::Str>{"a", "中", "\xEF\xBF\xBD", "\xEF\xBF\xBD"}));
  EXPECT_EQ(Fun::GetStringSubstring("")->Length(), 0);
  EXPECT_EQ(Fun::GetStringToChar(0x4E2D), "中");
  EXPECT_EQ(Fun::GetStringToChar(u'Z'), "Z");
  // Counts UTF-8 bytes, 3 + 1, not characters or UTF-16 units.
  EXPECT_EQ(Fun::GetStringLength("中a"), 4);
}

TEST(FunTextsTest, ShortRegexMatchesAsciiDigitsAndLettersOnly) {
  // The false rows include the direct neighbours of each range: '/' and ':' around the digits, '@'
  // and '[' around the capitals, '`' and '{' around the small letters. A bound that is off by one
  // shows up here.
  const std::vector<std::pair<char16_t, bool>> cases = {
      {u'0', true},  {u'9', true},  {u'a', true},    {u'z', true},    {u'A', true},  {u'Z', true},
      {u'_', false}, {u' ', false}, {u'/', false},   {u':', false},   {u'@', false}, {u'[', false},
      {u'`', false}, {u'{', false}, {0x4E2D, false}, {0xFF21, false},  // full-width A
  };
  EXPECT_EQ(Fun::RegexNumAndLetter, "[0-9a-zA-Z]");
  for (const auto& [c, expected] : cases)
    EXPECT_EQ(Fun::CheckUnionForShortRegex(c), expected) << int(c);
}

// A config row with per-level lists.
class FunTextsTestRow : public CommonLang::Object {
  CL_REFLECT(FunTextsTestRow)
  CommonLang::Ref<CommonLang::List<int32_t>> ValueAtk;
  CommonLang::Ref<CommonLang::List<int32_t>> Cost;
  // Wide and Name exist to be refused: GetLevelStr reads lists of 32-bit integers only.
  CommonLang::Ref<CommonLang::List<int64_t>> Wide;
  CommonLang::Str Name;
};

CL_TYPE(FunTextsTestRow, "FunTextsTest.Row") {
  // A field is found by name only if it is listed here.
  CL_FIELDS(t, ValueAtk, Cost, Wide, Name);
}

TEST(FunTextsTest, LevelTextTakesTheLevelsValueClampedToTheList) {
  FunTextsTestRow row;
  row.ValueAtk = CommonLang::New<CommonLang::List<int32_t>>(
      std::initializer_list<int32_t>{1500, 1550, 1555, 5, -250});
  row.Cost = CommonLang::New<CommonLang::List<int32_t>>(
      std::initializer_list<int32_t>{10, 20, 30, 40, 50});
  // Levels count from 1, so level 2 reads the second item, and level 9 of a five-item list reads
  // the fifth. ValueAtk is shown as hundredths with a percent sign and no trailing zeros: 1550
  // gives "15.5%" and 5 gives "0.05%". Cost is shown as it stands.
  const std::vector<std::tuple<std::string, int32_t, std::string>> cases = {
      {"ValueAtk", 1, "15%"},   {"ValueAtk", 2, "15.5%"}, {"ValueAtk", 3, "15.55%"},
      {"ValueAtk", 4, "0.05%"}, {"ValueAtk", 5, "-2.5%"}, {"ValueAtk", 9, "-2.5%"},
      {"Cost", 1, "10"},        {"Cost", 5, "50"},        {"Cost", 9, "50"},
  };
  for (const auto& [field, level, expected] : cases)
    EXPECT_EQ(Fun::GetLevelStr(field, row, level), expected) << field << " " << level;
  // The second overload takes the field itself instead of its name. The assertion stops the test
  // before a null would be dereferenced.
  const CommonLang::MemberMeta* cost = FunTextsTestRow::StaticType().GetField("Cost");
  ASSERT_NE(cost, nullptr);
  EXPECT_EQ(Fun::GetLevelStr(*cost, row, 2), "20");
}

TEST(FunTextsTest, LevelTextFailsForBadLevelsAndFields) {
  FunTextsTestRow row;
  row.Cost = CommonLang::New<CommonLang::List<int32_t>>(std::initializer_list<int32_t>{10});
  row.Wide = CommonLang::New<CommonLang::List<int64_t>>(std::initializer_list<int64_t>{10});
  // Clamping works at the upper end only; 0 and negative levels are errors rather than the first
  // item.
  EXPECT_THROW(Fun::GetLevelStr("Cost", row, 0), CommonLang::ArgumentOutOfRangeException);
  EXPECT_THROW(Fun::GetLevelStr("Cost", row, -3), CommonLang::ArgumentOutOfRangeException);
  EXPECT_THROW(Fun::GetLevelStr("ValueAtk", row, 1), CommonLang::ArgumentNullException);  // no list
  EXPECT_THROW(Fun::GetLevelStr("Missing", row, 1), CommonLang::ArgumentException);
  EXPECT_THROW(Fun::GetLevelStr("Wide", row, 1), CommonLang::InvalidCastException);
  EXPECT_THROW(Fun::GetLevelStr("Name", row, 1), CommonLang::InvalidCastException);
  // The list now exists but is empty, so there is no last item to clamp to.
  row.Cost->Clear();
  EXPECT_THROW(Fun::GetLevelStr("Cost", row, 1), CommonLang::ArgumentOutOfRangeException);
}

TEST(FunTextsTest, SpritePathAsksTheInstalledHookAndFailsWithoutOne) {
  // Clears any handler that is still set, so that the failure without a hook is really what is
  // tested.
  SpritePathPort::SetHandlerGetSpritePath({});
  EXPECT_THROW(Fun::GetSpritePath("icon"), CommonLang::InvalidOperationException);
  SpritePathPort::SetHandlerGetSpritePath([](const std::string& key) { return "Atlas/" + key; });
  EXPECT_EQ(Fun::GetSpritePath("icon"), "Atlas/icon");
  SpritePathPort::SetHandlerGetSpritePath({});
}

}  // namespace
