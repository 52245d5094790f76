// UI text formatting: amounts and short forms, countdowns, file sizes,
// picture-font texts, composite formats, the short-code check, and the
// stream text of typed values against the generated cases.

#include "game_utils/format_tools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/binding/type_builder.h"
#include "base/io/externalizable.h"
#include "base/io/input_stream.h"
#include "base/io/output_stream.h"
#include "base/lang/composite_format.h"
#include "base/lang/exceptions.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "game_utils/used_res_font_port.h"
#include "tolvane_paths.h"

namespace FormatToolsTestTypes {
// Runs FormatTools over tables of inputs and compares the exact text. Unit words and picture-font
// indexes reach it through two replaceable hooks, so the fixture installs a small language table
// before each test, empties the picture-font cache, and removes both hooks afterwards. The stream
// tests read typed values from a case file, write them through FormateToStreamString, compare the
// text and read it back through DecodeStreamString. Errors there arrive as messages in a callback,
// which the tests collect in a vector.
enum class Quality : int32_t { Green = 2, Purple = 4 };
CL_ENUM_DECLARE(Quality);
// Supplies the type record that the enum-value test obtains through ClTypeOf.
CL_ENUM(Quality, "FormatToolsTest.Quality", Green, Purple) {}
}  // namespace FormatToolsTestTypes

namespace {

using CommonLang::Dyn;
using CommonLang::Str;

// The language table of the tests: English words, and count texts whose
// "{0}" takes the number.
const std::map<int32_t, std::string>& FormatToolsTestLanguage() {
  static const std::map<int32_t, std::string> table = {
      {910010011, "day"},         {910010012, "hour"},      {910010013, "minute"},
      {910010014, "second"},      {910210121, "myriad"},    {910210131, "hundred-million"},
      {911110041, "{0} days"},    {911110042, "{0} hours"}, {911110043, "{0} minutes"},
      {911110044, "{0} seconds"}, {911110045, "moments"},
  };
  return table;
}

class FormatToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The words must be in place before a format call, as they are looked up while the text is
    // built.
    InstallLanguage(FormatToolsTestLanguage());
    // The cache is shared by the whole program, so a text cached with one test's font would
    // otherwise be answered in the next.
    FormatTools::TEST_ClearPicFontCache();
  }
  void TearDown() override {
    // Both hooks are global and would otherwise carry this test's words and fonts into later ones.
    ConfigToolsHooks::GetLanguageValue = nullptr;
    GameUtils::UsedResFontPort::Install(nullptr);
  }
  static void InstallLanguage(std::map<int32_t, std::string> table) {
    // The closure owns its table, so the hook stays valid after the caller's map is gone.
    ConfigToolsHooks::GetLanguageValue = [table = std::move(table)](int32_t id) {
      const auto it = table.find(id);
      // An unknown id comes out as "?" and its number, so a lookup of the wrong id is readable in
      // the failed comparison.
      return it != table.end() ? it->second : "?" + std::to_string(id);
    };
  }
};

// ---- Numbers ----

struct FormatToolsNumCase {
  int64_t value;
  // Used by the formatNumValue table alone; the other tables share the struct and leave it false.
  bool changeStyle;
  const char* expected;
};

TEST_F(FormatToolsTest, FormatNumValuePlainGroupedOrShortByLength) {
  // The length of the text decides, minus sign included: -99 has three characters and stays plain,
  // -999 has four and is grouped. With changeStyle, values from a million up are counted in ten
  // thousands and cut to one decimal: 1234567 / 10000 = 123.4567 gives 123.4. A negative value
  // keeps its groups even then.
  const FormatToolsNumCase cases[] = {
      {0, false, "0"},
      {5, false, "5"},
      {999, false, "999"},
      {-99, false, "-99"},
      {-999, false, "-999"},  // four characters: grouped
      {1234, false, "1,234"},
      {1234, true, "1,234"},
      {999999, true, "999,999"},
      {1000000, true, "100myriad"},
      {1234567, true, "123.4myriad"},
      {1234567, false, "1,234,567"},
      {123456789, true, "1.2hundred-million"},
      {-1234567, true, "-1,234,567"},
      {9007199254740993, false, "9,007,199,254,740,993"},  // past a double's exact range
      {std::numeric_limits<int64_t>::max(), false, "9,223,372,036,854,775,807"},
      {std::numeric_limits<int64_t>::min(), false, "-9,223,372,036,854,775,808"},
  };
  for (const FormatToolsNumCase& c : cases)
    EXPECT_EQ(FormatTools::formatNumValue(c.value, c.changeStyle), c.expected)
        << c.value << " changeStyle " << c.changeStyle;
}

TEST_F(FormatToolsTest, GroupingAgreesWithTheCompositePatternWhereThatIsExact) {
  for (const int64_t v :
       {int64_t{0}, int64_t{5}, int64_t{-5}, int64_t{42}, int64_t{-99}, int64_t{999}, int64_t{1000},
        int64_t{-1000}, int64_t{-9999}, int64_t{65536}, int64_t{123456789012}}) {
    // This pattern writes at least two digits, 5 as "05". The English form does the same, but
    // formatNumValue writes "5", so the latter is compared only from four characters on.
    const std::string pattern = CommonLang::FormatOf("{0:0,0}", v);
    const size_t length = std::to_string(v).size();
    if (v < 1 || length <= 4) {
      EXPECT_EQ(FormatTools::formatCurrencyENNumValue(v), pattern) << v;
    }
    if (length >= 4) {
      EXPECT_EQ(FormatTools::formatNumValue(v, false), pattern) << v;
    }
  }
}

TEST_F(FormatToolsTest, ChineseShortFormCutsItsOneDecimal) {
  // The decimal is cut, not rounded, and a zero decimal disappears: 10999 / 10000 = 1.0999 gives
  // "1", 19999 gives "1.9". Cutting also keeps 99999999 at 9999.9 of the smaller unit instead of
  // tipping it into the next.
  const FormatToolsNumCase cases[] = {
      {0, false, "0"},
      {999, false, "999"},
      {1234, false, "1,234"},
      {10500, false, "1myriad"},
      {10999, false, "1myriad"},
      {19999, false, "1.9myriad"},
      {12345, false, "1.2myriad"},
      {99999999, false, "9999.9myriad"},
      {100000000, false, "1hundred-million"},
      {109999999, false, "1hundred-million"},
      {110000000, false, "1.1hundred-million"},
      {123456789, false, "1.2hundred-million"},
      {std::numeric_limits<int64_t>::max(), false, "92233720368.5hundred-million"},
      {-12345, false, "-1myriad"},  // a negative value takes its length's rule
  };
  for (const FormatToolsNumCase& c : cases)
    EXPECT_EQ(FormatTools::formatCurrencyNumValue(c.value), c.expected) << c.value;
}

TEST_F(FormatToolsTest, EnglishShortFormDropsTheRemainder) {
  // Whole units only: 12999 / 1000 gives 12K and 999999 stays 999K rather than becoming 1M. Below
  // 10000 the grouped pattern applies with its two-digit minimum, and -1234567 is grouped without
  // a unit.
  const FormatToolsNumCase cases[] = {
      {5, false, "05"},
      {0, false, "00"},
      {-5, false, "-05"},
      {12, false, "12"},
      {999, false, "999"},
      {1500, false, "1,500"},
      {9999, false, "9,999"},
      {10000, false, "10K"},
      {12999, false, "12K"},
      {999999, false, "999K"},
      {1000000, false, "1M"},
      {1234567, false, "1M"},
      {999999999, false, "999M"},
      {1234567890, false, "1B"},
      {std::numeric_limits<int64_t>::max(), false, "9223372036B"},
      {-1234567, false, "-1,234,567"},
  };
  for (const FormatToolsNumCase& c : cases)
    EXPECT_EQ(FormatTools::formatCurrencyENNumValue(c.value), c.expected) << c.value;
}

TEST_F(FormatToolsTest, UnitWordsComeFromTheLanguageHookAtEachCall) {
  EXPECT_EQ(FormatTools::formatCurrencyNumValue(10500), "1myriad");
  // Replacing the table between two equal calls shows that the words are not kept from the first.
  InstallLanguage({{910210121, "W"}, {910010011, "d"}});
  EXPECT_EQ(FormatTools::formatCurrencyNumValue(10500), "1W");
  EXPECT_EQ(FormatTools::SetCountdown_1(90061), "1d 01:01:01");
  ConfigToolsHooks::GetLanguageValue = nullptr;  // no table yet: empty words
  EXPECT_EQ(FormatTools::formatCurrencyNumValue(10500), "1");
  // 3725 s is 1 hour and 2 minutes; with both words empty the two numbers run together as "12".
  EXPECT_EQ(FormatTools::SetCountdown(3725), "12");
  // Here the number itself sits inside the language text, so an empty text leaves nothing at all.
  EXPECT_EQ(FormatTools::SetCountdown_OutTime(7200), "");
}

TEST_F(FormatToolsTest, FormatPositionPutsTwoBlanksBetween) {
  EXPECT_EQ(FormatTools::formatPosition(3, -4), "X:3  Y:-4");
  EXPECT_EQ(FormatTools::formatPosition(0, 120), "X:0  Y:120");
}

// ---- Times ----

struct FormatToolsTimeCase {
  const char* form;
  // The styles share one signature, which lets a single table drive them through plain function
  // pointers; seconds or milliseconds depends on the function chosen.
  std::string (*format)(int64_t);
  int64_t value;
  const char* expected;
};

TEST_F(FormatToolsTest, CountdownStyles) {
  // 90061 = 86400 + 3600 + 60 + 1, so each field is visible. Style 3 folds days into hours, giving
  // 25; style 4 drops the hours, so 3600 shows 00:00. Milliseconds are cut to whole seconds, and
  // negative spans show zero. The day style counts the day that has begun: 0 is day 1 and 86400000
  // is day 2.
  const FormatToolsTimeCase cases[] = {
      {"1", FormatTools::SetCountdown_1, 90061, "1day 01:01:01"},
      {"1", FormatTools::SetCountdown_1, -5, "00:00:00"},
      {"1", FormatTools::SetCountdown_1, 0, "00:00:00"},
      {"1", FormatTools::SetCountdown_1, 59, "00:00:59"},
      {"1", FormatTools::SetCountdown_1, 86399, "23:59:59"},
      {"1", FormatTools::SetCountdown_1, 86400, "1day 00:00:00"},
      {"1", FormatTools::SetCountdown_1, 864005, "10day 00:00:05"},
      {"2", FormatTools::SetCountdown_2, 90061, "1day 01:01:01"},
      {"2", FormatTools::SetCountdown_2, -5, "00:00:00"},
      {"ms", FormatTools::SetCountdown_Milliseconds, 90061999, "1day 01:01:01"},
      {"ms", FormatTools::SetCountdown_Milliseconds, -1500, "00:00:00"},
      {"3", FormatTools::SetCountdown_3, 90061, "25:01:01"},
      {"3", FormatTools::SetCountdown_3, 360000, "100:00:00"},
      {"3", FormatTools::SetCountdown_3, -1, "00:00:00"},
      {"3ms", FormatTools::SetCountdown_3_Milliseconds, 3725999, "01:02:05"},
      {"4", FormatTools::SetCountdown_4, 3725, "02:05"},
      {"4", FormatTools::SetCountdown_4, 59, "00:59"},
      {"4", FormatTools::SetCountdown_4, 3600, "00:00"},
      {"4", FormatTools::SetCountdown_4, 7199, "59:59"},
      {"4", FormatTools::SetCountdown_4, -3, "00:00"},
      {"day", FormatTools::SetTimeStyle_Day, 0, "1day"},
      {"day", FormatTools::SetTimeStyle_Day, 86399999, "1day"},
      {"day", FormatTools::SetTimeStyle_Day, 86400000, "2day"},
      {"day", FormatTools::SetTimeStyle_Day, -5, "1day"},
  };
  for (const FormatToolsTimeCase& c : cases)
    EXPECT_EQ(c.format(c.value), c.expected) << "style " << c.form << " of " << c.value;
}

TEST_F(FormatToolsTest, UnitCountdownShowsAtMostTwoUnits) {
  // The largest unit brings at most the next smaller one with it. A zero hour or minute is left
  // out, so 86400 is "1day" and 3659 is "1hour", but zero seconds after minutes are written, as in
  // 120. Negative input is not clamped: -30 gives an empty text.
  const std::pair<int64_t, const char*> cases[] = {
      {90061, "1day1hour"},
      {3725, "1hour2minute"},
      {125, "2minute5second"},
      {120, "2minute0second"},
      {45, "45second"},
      {0, "0second"},
      {86400, "1day"},
      {172860, "2day"},  // a minute past whole days is not shown
      {3600, "1hour"},
      {3659, "1hour"},
      {-30, ""},
      {-61, ""},
      {-120, "0second"},  // a whole negative number of minutes
      {-3600, "0second"},
  };
  for (const auto& [t, expected] : cases) EXPECT_EQ(FormatTools::SetCountdown(t), expected) << t;
}

TEST_F(FormatToolsTest, UnitCountdownResultOutlivesTheNextCall) {
  const std::string first = FormatTools::SetCountdown(45);
  // The second call must not disturb the first result, as a buffer shared between calls would.
  const std::string second = FormatTools::SetCountdown(90061);
  EXPECT_EQ(first, "45second");
  EXPECT_EQ(second, "1day1hour");
}

TEST_F(FormatToolsTest, SpanInItsLargestUnit) {
  // One unit, cut downwards: 200000 / 86400 = 2.3 gives 2 days, and 3599 is still 59 minutes. Zero
  // and less use the text without a number; 999 ms also lands there because it is 0 whole seconds.
  const FormatToolsTimeCase cases[] = {
      {"s", FormatTools::SetCountdown_OutTime, 0, "moments"},
      {"s", FormatTools::SetCountdown_OutTime, -10, "moments"},
      {"s", FormatTools::SetCountdown_OutTime, 1, "1 seconds"},
      {"s", FormatTools::SetCountdown_OutTime, 59, "59 seconds"},
      {"s", FormatTools::SetCountdown_OutTime, 60, "1 minutes"},
      {"s", FormatTools::SetCountdown_OutTime, 3599, "59 minutes"},
      {"s", FormatTools::SetCountdown_OutTime, 7200, "2 hours"},
      {"s", FormatTools::SetCountdown_OutTime, 86399, "23 hours"},
      {"s", FormatTools::SetCountdown_OutTime, 86400, "1 days"},
      {"s", FormatTools::SetCountdown_OutTime, 200000, "2 days"},
      {"ms", FormatTools::SetCountdown_OutTime_M, 59999, "59 seconds"},
      {"ms", FormatTools::SetCountdown_OutTime_M, 999, "moments"},
  };
  for (const FormatToolsTimeCase& c : cases)
    EXPECT_EQ(c.format(c.value), c.expected) << c.form << " " << c.value;
}

TEST_F(FormatToolsTest, SpanTextsAreCompositeFormats) {
  // The language text is itself a format, so {0:00} pads 2 to 02. The text for zero is returned as
  // it stands, and a malformed one such as {x} throws to the caller.
  InstallLanguage({{911110042, "{0:00}h left"}, {911110045, "{0} now"}, {911110043, "{x} min"}});
  EXPECT_EQ(FormatTools::SetCountdown_OutTime(7200), "02h left");
  EXPECT_EQ(FormatTools::SetCountdown_OutTime(0), "{0} now");  // not filled
  EXPECT_THROW(FormatTools::SetCountdown_OutTime(60), CommonLang::FormatException);
}

// ---- File sizes ----

TEST_F(FormatToolsTest, FileSizesInBytesKilobytesAndMebibytes) {
  // The unit is chosen from the byte count before rounding. 1048575 is one byte short of the next
  // unit, so it stays in KB although 1023.999 is written as 1024.00. There is no unit above M.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0B"},
      {1023, "1023B"},
      {1024, "1.00KB"},
      {1029, "1.00KB"},  // 1.0048828125
      {1030, "1.01KB"},  // 1.005859375
      {1035, "1.01KB"},
      {1152, "1.13KB"},  // 1.125 exactly: half away from zero
      {1536, "1.50KB"},
      {1048575, "1024.00KB"},
      {FormatTools::ByteSize_M, "1.00M"},
      {FormatTools::ByteSize_M * 3 / 2, "1.50M"},
      {int64_t{5} << 30, "5120.00M"},
      {std::numeric_limits<int64_t>::max(), "8796093022208.00M"},
  };
  for (const auto& [bytes, expected] : cases)
    EXPECT_EQ(FormatTools::FormateFileSize(bytes), expected) << bytes;
}

// ---- Picture fonts ----

// Digit font "num" ('0'..'9' at 10..19, '+' at 20, no '-'); character
// font "pic" ('A' 1, 'B' 2, U+65E5 3). Records the units it is asked for.
class FormatToolsFakeFonts : public GameUtils::UsedResFontPort {
 public:
  bool GetNumsIndex(std::string_view key, int32_t number, bool useAdd,
                    std::vector<int32_t>& indices) override {
    // Refusing an unknown font leaves indices untouched; the formatter turns this answer into a
    // null text.
    if (key != "num") return false;
    // Zero takes no plus sign, even when one is asked for.
    const std::string text = (number > 0 && useAdd ? "+" : "") + std::to_string(number);
    for (const char c : text)
      indices.push_back(c == '+' ? 20 : c >= '0' && c <= '9' ? 10 + (c - '0') : 0);
    return true;
  }
  int32_t GetCharIndex(std::string_view key, char16_t character) override {
    // Recorded before the font is checked, so lookups in unknown fonts count as well.
    asked.push_back(character);
    if (key != "pic") return -1;
    const auto it = chars.find(character);
    // Index 0 means the font lacks the character, while -1 above means there is no such font.
    return it != chars.end() ? it->second : 0;
  }

  // Public so that a test can change a sprite index midway and see whether a result was cached.
  std::map<char16_t, int32_t> chars = {{u'A', 1}, {u'B', 2}, {u'\u65e5', 3}};
  std::u16string asked;
};

TEST_F(FormatToolsTest, NumberSpritesFromTheDigitFont) {
  // Without an installed port the result is null rather than an empty text.
  EXPECT_TRUE(FormatTools::FormatNumSpritesText("num", 12, false).IsNull());  // no fonts yet
  GameUtils::UsedResFontPort::Install(std::make_shared<FormatToolsFakeFonts>());
  const struct {
    const char* key;
    int32_t value;
    bool useAdd;
    // A Str rather than a char pointer, so that a null result can be expected as such.
    Str expected;
  } cases[] = {
      {"num", 12, false, "<sprite=11><sprite=12>"},
      {"num", 12, true, "<sprite=20><sprite=11><sprite=12>"},
      {"num", 0, true, "<sprite=10>"},
      {"num", -3, true, "<sprite=0><sprite=13>"},
      {"other", 5, false, Str()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatTools::FormatNumSpritesText(c.key, c.value, c.useAdd), c.expected)
        << c.key << " " << c.value;
}

TEST_F(FormatToolsTest, PictureFontTextOneSpritePerUtf16Unit) {
  // The test keeps its own share of the fake, to inspect asked after the port has taken it.
  auto fonts = std::make_shared<FormatToolsFakeFonts>();
  GameUtils::UsedResFontPort::Install(fonts);
  const struct {
    const char* key;
    const char* text;
    const char* expected;
  } cases[] = {
      {"pic", "AB\u65e5x", "<sprite=1><sprite=2><sprite=3><sprite=0>"},
      {"none", "AB", "<sprite=-1><sprite=-1>"},
      {"pic", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatTools::FormatPicFontText(c.key, c.text), c.expected) << c.key << " " << c.text;

  // Drops the units recorded by the table above, so that the comparison covers the next call
  // alone.
  fonts->asked.clear();
  // One code point outside the 16-bit range is two UTF-16 units, each looked up on its own;
  // neither is in the font, hence two sprites with index 0.
  EXPECT_EQ(FormatTools::FormatPicFontText("pic", "\U0001F600"), "<sprite=0><sprite=0>");
  EXPECT_EQ(fonts->asked, std::u16string(u"\U0001F600"));  // both surrogates

  GameUtils::UsedResFontPort::Install(nullptr);
  // With no port each unit still produces a sprite, index -1, where the number form returns null.
  EXPECT_EQ(FormatTools::FormatPicFontText("pic", "A"), "<sprite=-1>");
}

TEST_F(FormatToolsTest, KeyTextFormSplitsAtUnderscoresAndIsCachedByTheWholeText) {
  auto fonts = std::make_shared<FormatToolsFakeFonts>();
  GameUtils::UsedResFontPort::Install(fonts);
  // The part before the first underscore names the font, the next is the text, and further parts
  // are dropped. An empty font name is simply unknown, but a key without an underscore throws.
  EXPECT_EQ(FormatTools::FormatPicFontText("pic_AB"), "<sprite=1><sprite=2>");
  EXPECT_EQ(FormatTools::FormatPicFontText("pic_BA_ignored"), "<sprite=2><sprite=1>");
  EXPECT_EQ(FormatTools::FormatPicFontText("pic_"), "");
  EXPECT_EQ(FormatTools::FormatPicFontText("_AB"), "<sprite=-1><sprite=-1>");
  EXPECT_THROW(FormatTools::FormatPicFontText("picAB"), CommonLang::ArgumentException);

  // The font changes; the cached text does not, the two-argument form does.
  fonts->chars[u'A'] = 7;
  // Cleared so that an empty record afterwards proves the cached answer asked the font nothing.
  fonts->asked.clear();
  EXPECT_EQ(FormatTools::FormatPicFontText("pic_AB"), "<sprite=1><sprite=2>");
  EXPECT_TRUE(fonts->asked.empty());
  // The form with separate font and text bypasses the cache and sees the new index 7.
  EXPECT_EQ(FormatTools::FormatPicFontText("pic", "AB"), "<sprite=7><sprite=2>");
}

TEST_F(FormatToolsTest, PictureFontCacheStopsGrowingAtItsLimit) {
  auto fonts = std::make_shared<FormatToolsFakeFonts>();
  GameUtils::UsedResFontPort::Install(fonts);
  // Distinct texts fill the cache to its limit. Their font is unknown to the fake, yet the results
  // take up room all the same.
  for (size_t i = 0; i < FormatTools::kPicFontCacheLimit; ++i)
    FormatTools::FormatPicFontText("fill_" + std::to_string(i));
  // The first round shows that a full cache still gives a correct result; the second, asking the
  // font again, shows that the result was not stored.
  for (int round = 0; round < 2; ++round) {
    fonts->asked.clear();
    EXPECT_EQ(FormatTools::FormatPicFontText("pic_BBA"), "<sprite=2><sprite=2><sprite=1>");
    EXPECT_EQ(fonts->asked, u"BBA") << "built again in round " << round;
  }
}

// ---- Composite formats and small checks ----

TEST_F(FormatToolsTest, CompositeFormatsFillInOrder) {
  EXPECT_EQ(FormatTools::FormatString("{0}", Dyn(5)), "5");
  EXPECT_EQ(FormatTools::FormatString("{0:0,0}", Dyn(int64_t{5})), "05");
  EXPECT_EQ(FormatTools::FormatString("{0:0,0}", Dyn(int64_t{1234567})), "1,234,567");
  EXPECT_EQ(FormatTools::FormatString("Lv.{0}", Dyn("max")), "Lv.max");
  const Dyn values[] = {Dyn(1), Dyn(7)};
  // Values are picked by index, and {1:00} pads 7 to two digits.
  EXPECT_EQ(FormatTools::FormatStringMore("{0}:{1:00}", values), "1:07");
  // Doubled braces stand for literal ones, so this reads as "{", then {1}, then "}".
  EXPECT_EQ(FormatTools::FormatStringMore("{{{1}}}", values), "{7}");
}

TEST_F(FormatToolsTest, MalformedCompositeFormatsAreRefused) {
  const Dyn one[] = {Dyn(1)};
  // With one value, index 1 is out of range. The others are unclosed or stray braces, an index
  // that is no number or is negative, and a number format that does not exist; all raise the same
  // exception type.
  for (const char* format : {"{1}", "{0", "0}", "{x}", "{0:Q}", "{-1}", "{0:0,0"})
    EXPECT_THROW(FormatTools::FormatStringMore(format, one), CommonLang::FormatException) << format;
}

TEST_F(FormatToolsTest, EnumValueOfTheFirstElement) {
  // The null pointer is never read; its type alone selects the record for Quality. 4 is Purple.
  const Dyn quality = Dyn::Enum(ClTypeOf(static_cast<FormatToolsTestTypes::Quality*>(nullptr)), 4);
  const Dyn enumFirst[] = {quality, Dyn(9)};
  // Only the first element counts; the 9 behind it has no effect.
  EXPECT_EQ(FormatTools::GetEnumValue(enumFirst), 4);
  const Dyn intFirst[] = {Dyn(7)};
  EXPECT_EQ(FormatTools::GetEnumValue(intFirst), 7);
  const Dyn byteFirst[] = {Dyn(uint8_t{200})};
  EXPECT_EQ(FormatTools::GetEnumValue(byteFirst), 200);

  EXPECT_THROW(FormatTools::GetEnumValue({}), CommonLang::ArgumentException);
  const Dyn text[] = {Dyn("Purple")};
  // The name of an enum member is not parsed; text is refused by its type.
  EXPECT_THROW(FormatTools::GetEnumValue(text), CommonLang::InvalidCastException);
  const Dyn wide[] = {Dyn(int64_t{1} << 40)};
  // 2^40 does not fit an int32 and must raise an error; keeping its low 32 bits would silently
  // give 0.
  EXPECT_THROW(FormatTools::GetEnumValue(wide), CommonLang::OverflowException);
}

TEST_F(FormatToolsTest, NullOrEmptyText) {
  EXPECT_TRUE(FormatTools::IsStrIsNullOrEmpty(Str()));
  EXPECT_TRUE(FormatTools::IsStrIsNullOrEmpty(Str("")));
  // A blank is content: nothing is trimmed before the check.
  EXPECT_FALSE(FormatTools::IsStrIsNullOrEmpty(Str(" ")));
}

TEST_F(FormatToolsTest, ShortCodeCheck) {
  // Accepted are two to five characters, here letters, digits and the signs of !@#$%^&*. "AB\n"
  // guards the end of the check: a pattern whose end anchor tolerates a final line break would let
  // it pass.
  const std::pair<const char*, bool> cases[] = {
      {"A", false},    {"AB12", true},     {"ABCDEF", false}, {"AB", true},     {"ABCDE", true},
      {"a!@#$", true}, {"%^&*", true},     {"", false},       {"AB CD", false}, {"AB-1", false},
      {"AB\n", false}, {"\u00e91", false}, {"AB_", false},    {"(AB)", false},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(FormatTools::CheckContentIsLegitimate(text), expected) << "\"" << text << "\"";
}

// ---- Stream text ----

struct FormatToolsStreamValue {
  std::string kind;  // U8, S32, S64, Bool, UTF
  int64_t number = 0;
  // Null and empty are different values here, because the comparisons after decoding tell them
  // apart.
  Str text;
  bool fails = false;  // the read that meets the end
};

struct FormatToolsStreamCase {
  std::string name;
  std::string text;
  std::vector<FormatToolsStreamValue> values;
  // "ok" is written and read back, "read" is only read, "eof" runs past the end while reading,
  // "base64" is refused before reading, and "overflow:" with a size must fail while writing.
  std::string expect;
};

std::string FormatToolsReadFile(const std::string& path) {
  // Binary mode keeps line ends as stored, which matters because the text is compared exactly.
  std::ifstream in(path, std::ios::binary);
  // Reports an unreadable file but does not stop; the caller then goes on with an empty text.
  EXPECT_TRUE(in) << path;
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string FormatToolsUnhex(std::string_view hex) {
  std::string out;
  // Two digits make one byte, "6162" becoming "ab"; a single digit left at the end is ignored.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

std::string FormatToolsUnescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept. Elsewhere \n and \t stand for
    // the characters that separate rows and fields, and any other escaped character stands for
    // itself.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out.push_back(text[i]);
      continue;
    }
    const char c = text[++i];
    out.push_back(c == 'n' ? '\n' : c == 't' ? '\t' : c);
  }
  return out;
}

FormatToolsStreamValue FormatToolsParseValue(const std::string& token) {
  FormatToolsStreamValue v;
  const size_t colon = token.find(':');
  v.kind = token.substr(0, colon);
  const std::string body = token.substr(colon + 1);
  // Tested before the kind, since "?" is neither hex nor a number and would fail to parse below.
  if (body == "?") {
    v.fails = true;
  } else if (v.kind == "UTF") {
    // "UTF:~" is a null text, while "UTF:" with nothing behind it is an empty one.
    if (body == "~") {
      v.text = Str();
    } else if (const size_t star = body.find('*'); star != std::string::npos) {
      // "61*3" repeats the decoded unit to give "aaa", which keeps very long texts short in the
      // table.
      const std::string unit = FormatToolsUnhex(body.substr(0, star));
      std::string text;
      for (int n = std::stoi(body.substr(star + 1)); n > 0; --n) text += unit;
      v.text = Str(std::move(text));
    } else {
      v.text = Str(FormatToolsUnhex(body));
    }
  } else {
    v.number = std::stoll(body);
  }
  return v;
}

std::vector<FormatToolsStreamCase> FormatToolsStreamCases() {
  const std::string folder = std::string(TOLVANE_TESTDATA) + "/app/stream_text/";
  std::istringstream lines(FormatToolsReadFile(folder + "cases.tsv"));
  std::vector<FormatToolsStreamCase> cases;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    // Split by hand so that empty fields survive, also at the end of a row. When no tab is left,
    // the oversized count makes substr take the rest of the line.
    for (size_t start = 0;;) {
      const size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    EXPECT_EQ(fields.size(), 4u) << line;
    // A row with the wrong number of fields is reported, then skipped, because the code below
    // indexes four of them.
    if (fields.size() != 4) continue;
    FormatToolsStreamCase c;
    c.name = fields[0];
    // A leading "@" names a file whose content is used raw; escapes are resolved only in text
    // written inline.
    c.text = fields[1].starts_with("@") ? FormatToolsReadFile(folder + fields[1].substr(1))
                                        : FormatToolsUnescape(fields[1]);
    std::istringstream tokens(fields[2]);
    // Tokens are separated by blanks, which works because text values are written in hex.
    for (std::string token; tokens >> token;) c.values.push_back(FormatToolsParseValue(token));
    c.expect = fields[3];
    cases.push_back(std::move(c));
  }
  return cases;
}

void FormatToolsPut(CommonLang::OutputStream& s, const FormatToolsStreamValue& v) {
  // Whatever is none of the four named kinds counts as UTF, and FormatToolsGet makes the same
  // choice, so both must be extended together.
  if (v.kind == "U8")
    FormatTools::OutputStreamPutU8(s, static_cast<uint8_t>(v.number));
  else if (v.kind == "S32")
    FormatTools::OutputStreamPutS32(s, static_cast<int32_t>(v.number));
  else if (v.kind == "S64")
    FormatTools::OutputStreamPutS64(s, v.number);
  else if (v.kind == "Bool")
    FormatTools::OutputStreamPutBool(s, v.number != 0);
  else
    FormatTools::OutputStreamPutUTF(s, v.text);
}

// Reads one value of `kind`: its number, or its text for UTF.
FormatToolsStreamValue FormatToolsGet(CommonLang::InputStream& s, const std::string& kind) {
  FormatToolsStreamValue v;
  v.kind = kind;
  if (kind == "U8")
    v.number = FormatTools::InputStreamGetU8(s);
  else if (kind == "S32")
    v.number = FormatTools::InputStreamGetS32(s);
  else if (kind == "S64")
    v.number = FormatTools::InputStreamGetS64(s);
  else if (kind == "Bool")
    v.number = FormatTools::InputStreamGetBool(s) ? 1 : 0;
  else
    v.text = FormatTools::InputStreamGetUTF(s);
  return v;
}

struct FormatToolsDecoded {
  bool called = false;  // decodeFunc ran
  std::vector<FormatToolsStreamValue> values;
  std::vector<std::string> failures;
};

FormatToolsDecoded FormatToolsDecode(const Str& text,
                                     const std::vector<FormatToolsStreamValue>& reads) {
  FormatToolsDecoded out;
  FormatTools::DecodeStreamString(
      text,
      [&](CommonLang::InputStream& s) {
        out.called = true;
        // When a read throws, its push_back does not happen, so values holds exactly the reads
        // that succeeded before it.
        for (const FormatToolsStreamValue& r : reads)
          out.values.push_back(FormatToolsGet(s, r.kind));
      },
      [&](const std::string& message) { out.failures.push_back(message); });
  return out;
}

TEST_F(FormatToolsTest, StreamTextGeneratedCases) {
  const std::vector<FormatToolsStreamCase> cases = FormatToolsStreamCases();
  // Without this a missing or cut table would let the loop pass with little or nothing checked.
  ASSERT_GE(cases.size(), 30u);
  for (const FormatToolsStreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<FormatToolsStreamValue> good;
    for (const FormatToolsStreamValue& v : c.values)
      if (!v.fails) good.push_back(v);

    if (c.expect == "ok" || c.expect.starts_with("overflow:")) {
      std::vector<std::string> failures;
      const Str written = FormatTools::FormateToStreamString(
          [&](CommonLang::OutputStream& s) {
            for (const FormatToolsStreamValue& v : good) FormatToolsPut(s, v);
          },
          [&](const std::string& message) { failures.push_back(message); });
      if (c.expect == "ok") {
        // The written text must match character for character, not merely decode to the same
        // values.
        EXPECT_EQ(written, Str(c.text));
        EXPECT_TRUE(failures.empty());
      } else {
        EXPECT_TRUE(written.IsNull());
        ASSERT_EQ(failures.size(), 1u);
        // The message quotes the text that did not fit, so the overflowing value has to stand last
        // in its row. substr(9) removes "overflow:" and leaves the expected size.
        EXPECT_EQ(failures[0],
                  "PutUTF overflow : " + good.back().text.str() + "\nSize=" + c.expect.substr(9));
        // A failed write has no text to read back, so the decoding half does not apply.
        continue;
      }
    }

    // All values are requested, the one marked as failing too, since it is that read which has to
    // hit the end.
    const FormatToolsDecoded decoded = FormatToolsDecode(Str(c.text), c.values);
    if (c.expect == "ok" || c.expect == "read") {
      // An empty text never reaches the decode function, so there are no values to compare either.
      EXPECT_EQ(decoded.called, !c.text.empty());
      // front() is evaluated only if the expectation fails, when the vector has an element.
      EXPECT_TRUE(decoded.failures.empty()) << decoded.failures.front();
      if (c.text.empty()) continue;
      ASSERT_EQ(decoded.values.size(), c.values.size());
      for (size_t i = 0; i < c.values.size(); ++i) {
        EXPECT_EQ(decoded.values[i].number, c.values[i].number) << i;
        EXPECT_EQ(decoded.values[i].text, c.values[i].text) << i;
      }
    } else if (c.expect == "eof") {
      EXPECT_TRUE(decoded.called);
      ASSERT_EQ(decoded.failures.size(), 1u);
      EXPECT_EQ(decoded.failures[0], "EOF of stream");
      ASSERT_EQ(decoded.values.size(), good.size());  // the reads before the end all worked
      for (size_t i = 0; i < good.size(); ++i) {
        EXPECT_EQ(decoded.values[i].number, good[i].number) << i;
        EXPECT_EQ(decoded.values[i].text, good[i].text) << i;
      }
    } else {
      // Any other word in the table stops the test here, so a misspelt expectation cannot pass
      // unnoticed.
      ASSERT_EQ(c.expect, "base64");
      EXPECT_FALSE(decoded.called);
      ASSERT_EQ(decoded.failures.size(), 1u);
      EXPECT_TRUE(decoded.failures[0].starts_with("Stream text is not Base64: "))
          << decoded.failures[0];
    }
  }
}

TEST_F(FormatToolsTest, StreamTextOfTheEdgeCaseByHand) {
  const Str text = FormatTools::FormateToStreamString(
      [](CommonLang::OutputStream& s) {
        FormatTools::OutputStreamPutS32(s, 1);
        FormatTools::OutputStreamPutUTF(s, Str(""));
      },
      [](const std::string& message) { FAIL() << message; });
  // Four bytes of the number, lowest first, and two bytes of text length 0 make six bytes, which
  // is eight Base64 characters without padding.
  EXPECT_EQ(text, "AQAAAAAA");  // 01 00 00 00 00 00
  int32_t number = 0;
  Str read;
  std::vector<std::string> failures;
  FormatTools::DecodeStreamString(
      text,
      [&](CommonLang::InputStream& s) {
        number = FormatTools::InputStreamGetS32(s);
        read = FormatTools::InputStreamGetUTF(s);
        // This read has no byte left and fails; the two values stored before it must keep their
        // results.
        FormatTools::InputStreamGetU8(s);
      },
      [&](const std::string& message) { failures.push_back(message); });
  EXPECT_EQ(number, 1);
  EXPECT_EQ(read, Str(""));
  EXPECT_EQ(failures, std::vector<std::string>{"EOF of stream"});
}

TEST_F(FormatToolsTest, AbsentOrEmptyStreamTextDoesNothing) {
  for (const Str& text : {Str(), Str("")}) {
    bool called = false;
    // Both callbacks set the same flag, so a call to either one would be noticed.
    FormatTools::DecodeStreamString(
        text, [&](CommonLang::InputStream&) { called = true; },
        [&](const std::string&) { called = true; });
    EXPECT_FALSE(called);
    // Not even a missing failure function is noticed.
    EXPECT_NO_THROW(FormatTools::DecodeStreamString(text, nullptr, nullptr));
  }
}

TEST_F(FormatToolsTest, CallbackFailuresReachTheFailureFunctionOnce) {
  std::vector<std::string> failures;
  // One listener for all calls below, so the final list checks their order and that each failure
  // was reported just once.
  const auto hear = [&](const std::string& message) { failures.push_back(message); };

  EXPECT_TRUE(FormatTools::FormateToStreamString(
                  [](CommonLang::OutputStream& s) {
                    // Something is written before the throw to show that a partial stream is
                    // discarded: the result is null, not the text of the 5.
                    s.PutS32(5);
                    throw CommonLang::InvalidOperationException("no role yet");
                  },
                  hear)
                  .IsNull());
  // An int carries no message, so a fixed text with the function's name stands in; exceptions with
  // a message pass it on unchanged.
  EXPECT_TRUE(FormatTools::FormateToStreamString([](CommonLang::OutputStream&) { throw 42; }, hear)
                  .IsNull());
  // An absent callback is reported like any other failure and does not throw.
  EXPECT_TRUE(FormatTools::FormateToStreamString(nullptr, hear).IsNull());
  FormatTools::DecodeStreamString(
      Str("AQAAAAAA"), [](CommonLang::InputStream&) { throw std::runtime_error("bad field"); },
      hear);
  FormatTools::DecodeStreamString(Str("AQAAAAAA"), nullptr, hear);
  EXPECT_EQ(failures, (std::vector<std::string>{
                          "no role yet",
                          "FormateToStreamString: encodeFunc failed with an unknown error",
                          "FormateToStreamString: encodeFunc is absent",
                          "bad field",
                          "DecodeStreamString: decodeFunc is absent",
                      }));
}

TEST_F(FormatToolsTest, MissingFailureFunctionIsTheCallersError) {
  // Thrown although the encode function would succeed: the missing failure function is an error
  // whether or not it would be called.
  EXPECT_THROW(FormatTools::FormateToStreamString([](CommonLang::OutputStream&) {}, nullptr),
               CommonLang::ArgumentNullException);
  // The text has to hold something, here one byte, because empty text returns before the functions
  // are looked at.
  EXPECT_THROW(FormatTools::DecodeStreamString(
                   Str("AQ=="), [](CommonLang::InputStream&) {}, nullptr),
               CommonLang::ArgumentNullException);
}

// Answers no ids; only its address matters.
class FormatToolsNoCodec : public CommonLang::IExternalizableFactory {
 public:
  int32_t GetTypeID(const CommonLang::TypeMeta&) override { return 0; }
  const CommonLang::TypeMeta* GetType(int32_t) override { return nullptr; }
};

TEST_F(FormatToolsTest, StreamsCarryTheCallersCodec) {
  FormatToolsNoCodec codec;
  CommonLang::IExternalizableFactory* seenByWriter = nullptr;
  CommonLang::IExternalizableFactory* seenByReader = nullptr;
  const auto fail = [](const std::string& message) { FAIL() << message; };
  const Str text = FormatTools::FormateToStreamString(
      [&](CommonLang::OutputStream& s) {
        seenByWriter = s.Factory();
        // One value must be written: an empty text would keep the decode function from running and
        // leave seenByReader null.
        s.PutBool(true);
      },
      fail, &codec);
  FormatTools::DecodeStreamString(
      text, [&](CommonLang::InputStream& s) { seenByReader = s.Factory(); }, fail, &codec);
  // Pointers are compared, so each stream must hand out the caller's own factory object and not a
  // copy.
  EXPECT_EQ(seenByWriter, &codec);
  EXPECT_EQ(seenByReader, &codec);
}

}  // namespace
