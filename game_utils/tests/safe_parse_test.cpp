// Safe parsing: every operation over a table of texts (valid, blanks,
// malformed, out of range, absent), the default handed back on failure and
// the one error line each failure writes.

#include "game_utils/safe_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/binding/type_builder.h"
#include "platform/engine/engine_log.h"

namespace safe_parse_test {

// The values are separate bits, so a list of names has a sum of its own: Red with Blue is 1 + 4 =
// 5. Sums such as 3, 5 and 7 are not members themselves.
enum class SafeParseTestColor : int32_t { Red = 1, Green = 2, Blue = 4 };
CL_ENUM_DECLARE(SafeParseTestColor);
CL_ENUM(SafeParseTestColor, "GameUtilsTest.SafeParseTestColor", Red, Green, Blue) {}

// The 8-bit underlying type makes the accepted range 0 to 255, much narrower than the int32 of the
// other enum. Low and High share no bits, so together they give 201, which still fits.
enum class SafeParseTestByte : uint8_t { Low = 1, High = 200 };
CL_ENUM_DECLARE(SafeParseTestByte);
CL_ENUM(SafeParseTestByte, "GameUtilsTest.SafeParseTestByte", Low, High) {}

}  // namespace safe_parse_test

namespace {

using CommonComponent::SafeParse;
using CommonLang::Str;
using Platform::Engine::LogCapture;
using safe_parse_test::SafeParseTestByte;
using safe_parse_test::SafeParseTestColor;

// One row: the text, whether it parses, and the value it gives (the default
// is set apart from every expected value, so a wrong fallback shows).
template <class T>
struct SafeParseCase {
  // May be null as well as empty; the tables have rows for both.
  Str text;
  bool ok;
  // Read only when `ok` is true, so failing rows carry a mere filler such as 0.
  T value;
};

// The shape shared by the parsers that take just a text, a default and an output. It lets one
// runner serve them all, with the value type as the only difference.
template <class T>
using SafeParseFn = bool (*)(const Str&, T, T&);

// Runs the rows through `parse`, checking result, output and log lines.
template <class T>
void SafeParseRunTable(SafeParseFn<T> parse, const char* name, T defaultValue,
                       const std::vector<SafeParseCase<T>>& rows) {
  // The trace names the parser and quotes the text, and marks a null text, which would otherwise
  // be hard to tell from an empty one in a failure message.
  for (const SafeParseCase<T>& row : rows) {
    SCOPED_TRACE(std::string(name) + "(\"" + row.text.str() + "\")" +
                 (row.text.IsNull() ? " null" : ""));
    // Created anew for each row and before the parse, so the lines it holds belong to this row
    // alone.
    LogCapture capture;
    T result{};
    const bool ok = parse(row.text, defaultValue, result);
    EXPECT_EQ(ok, row.ok);
    // Success must be silent; a right value with a stray log line still fails the row.
    if (row.ok) {
      EXPECT_EQ(result, row.value);
      EXPECT_TRUE(capture.Lines().empty());
    } else {
      // On failure the output must hold the default, not the T{} it started with. Exactly one line
      // is allowed, and it repeats the text as given, blanks included: "4.2" gives "Error: Failed
      // to ParseToInt: 4.2".
      EXPECT_EQ(result, defaultValue);
      EXPECT_EQ(capture.Lines(), std::vector<std::string>{"Error: Failed to " + std::string(name) +
                                                          ": " + row.text.str()});
    }
  }
}

// Blanks around the number and a single sign are accepted, but blanks inside, separators, decimals
// and hex are not. The limits are tested in pairs: 2147483647 parses, while 2147483648 fails
// instead of wrapping. No row expects -99, so a default handed back by mistake is noticed.
TEST(SafeParseTest, ParseToIntTable) {
  SafeParseRunTable<int32_t>(&SafeParse::ParseToInt, "ParseToInt", -99,
                             {
                                 {" 42 ", true, 42},
                                 {"\t12\r\n", true, 12},
                                 {"+7", true, 7},
                                 {"-15", true, -15},
                                 {"2147483647", true, INT32_MAX},
                                 {"-2147483648", true, INT32_MIN},
                                 {"2147483648", false, 0},
                                 {"-2147483649", false, 0},
                                 {"99999999999999999999", false, 0},
                                 {"4.2", false, 0},
                                 {"1,000", false, 0},
                                 {"0x10", false, 0},
                                 {"1 2", false, 0},
                                 {"--1", false, 0},
                                 {"+", false, 0},
                                 {"abc", false, 0},
                                 {"", false, 0},
                                 {"   ", false, 0},
                                 {Str(), false, 0},
                             });
}

// A negative text must fail, not wrap: "-1" gives the default 77, never 4294967295.
TEST(SafeParseTest, ParseToUintTable) {
  SafeParseRunTable<uint32_t>(&SafeParse::ParseToUint, "ParseToUint", 77u,
                              {
                                  {"0", true, 0u},
                                  {" 4294967295 ", true, UINT32_MAX},
                                  {"4294967296", false, 0u},
                                  {"-1", false, 0u},
                                  {"1.0", false, 0u},
                                  {"", false, 0u},
                                  {Str(), false, 0u},
                              });
}

// "2147483648", one past the int32 maximum, has to parse here, which shows that the value does not
// pass through 32 bits. One step beyond either 64-bit limit fails.
TEST(SafeParseTest, ParseToInt64Table) {
  SafeParseRunTable<int64_t>(&SafeParse::ParseToInt64, "ParseToInt64", -1,
                             {
                                 {" 9223372036854775807 ", true, INT64_MAX},
                                 {"-9223372036854775808", true, INT64_MIN},
                                 {"9223372036854775808", false, 0},
                                 {"-9223372036854775809", false, 0},
                                 {"2147483648", true, int64_t{2147483648}},
                                 {"12a", false, 0},
                                 {Str(), false, 0},
                             });
}

// The largest accepted text is above the int64 maximum, so a parser that went through a signed
// 64-bit value would fail this row.
TEST(SafeParseTest, ParseToUint64Table) {
  SafeParseRunTable<uint64_t>(&SafeParse::ParseToUint64, "ParseToUint64", 5u,
                              {
                                  {"18446744073709551615", true, UINT64_MAX},
                                  {"18446744073709551616", false, 0u},
                                  {"-1", false, 0u},
                                  {" 3 ", true, 3u},
                                  {"", false, 0u},
                              });
}

// Unlike the integer parsers, this one takes a thousands comma: "1,234.5" gives 1234.5. A number
// too large for float, such as 1e39, is a failure and not infinity. The runner compares with exact
// equality, so each text must round to the very float written beside it.
TEST(SafeParseTest, ParseToFloatTable) {
  SafeParseRunTable<float>(&SafeParse::ParseToFloat, "ParseToFloat", -0.25f,
                           {
                               {"1.5", true, 1.5f},
                               {" -2.5e3 ", true, -2500.0f},
                               {"+0.125", true, 0.125f},
                               {".5", true, 0.5f},
                               {"1,234.5", true, 1234.5f},
                               {"3.4028235E+38", true, 3.4028235e38f},
                               {"42", true, 42.0f},
                               {"1e39", false, 0.0f},
                               {"-1e39", false, 0.0f},
                               {"1.2.3", false, 0.0f},
                               {"abc", false, 0.0f},
                               {"", false, 0.0f},
                               {Str(), false, 0.0f},
                           });
}

// NaN is not equal to itself, so the table runner's EXPECT_EQ could never pass for it. Infinity is
// accepted when spelled out, though an overflowing number is refused.
TEST(SafeParseTest, ParseToFloatReadsNaNAndInfinity) {
  float result = 0;
  EXPECT_TRUE(SafeParse::ParseToFloat("NaN", 1.0f, result));
  EXPECT_TRUE(std::isnan(result));
  EXPECT_TRUE(SafeParse::ParseToFloat("-Infinity", 1.0f, result));
  EXPECT_EQ(result, -INFINITY);
}

TEST(SafeParseTest, ParseToBoolTable) {
  // Both defaults, so a failure that left the output alone would show.
  for (const bool defaultValue : {false, true}) {
    // Only the two words count, in any letter case and with blanks around them. Digits are
    // refused, so "1" hands back the default, which is false on the first pass and true on the
    // second.
    SafeParseRunTable<bool>(&SafeParse::ParseToBool, "ParseToBool", defaultValue,
                            {
                                {"TRUE", true, true},
                                {"true", true, true},
                                {" True ", true, true},
                                {"fAlSe", true, false},
                                {"\tFalse\n", true, false},
                                {"1", false, false},
                                {"0", false, false},
                                {"yes", false, false},
                                {"truee", false, false},
                                {"", false, false},
                                {Str(), false, false},
                            });
  }
}

// ParseToEnum has an extra argument, so its table has its own runner.
TEST(SafeParseTest, ParseToEnumTable) {
  // The value is held as a plain int32, because several rows expect numbers that no member of the
  // enum has.
  struct Row {
    Str text;
    bool ingoreCase;
    bool ok;
    int32_t value;
  };
  // Names in a list are combined by their bits, and blanks around them are dropped: "red,green"
  // gives 1 | 2 = 3 when case is ignored. One bad name spoils the whole list, as in "red,Green"
  // with case respected. A lone number needs no matching member but must fit int32, and numbers
  // cannot form a list.
  const std::vector<Row> rows = {
      {"Green", false, true, 2},
      {"Green", true, true, 2},
      {"green", false, false, 0},
      {"GREEN", true, true, 2},
      {" Blue ", false, true, 4},
      {"Red, Blue", false, true, 5},
      {"red,green", true, true, 3},
      {"red,Green", false, false, 0},
      {"7", false, true, 7},  // no member has 7
      {"2", false, true, 2},
      {"-3", false, true, -3},
      {" +4 ", false, true, 4},
      {"2147483647", false, true, INT32_MAX},
      {"-2147483648", false, true, INT32_MIN},
      {"2147483648", false, false, 0},  // outside the underlying int32
      {"5000000000", true, false, 0},
      {"1,2", false, false, 0},
      {"3x", false, false, 0},
      {"Purple", true, false, 0},
      {"Red,", false, false, 0},
      {"", false, false, 0},
      {"  ", true, false, 0},
      {Str(), true, false, 0},
  };
  // 100 is neither a member nor a value any row expects, and it differs from the Red that `result`
  // starts with, so a failure has to write it for the check to pass.
  const auto defaultValue = static_cast<SafeParseTestColor>(100);
  for (const Row& row : rows) {
    SCOPED_TRACE("ParseToEnum(\"" + row.text.str() + "\", " + (row.ingoreCase ? "true" : "false") +
                 ")");
    LogCapture capture;
    SafeParseTestColor result = SafeParseTestColor::Red;
    EXPECT_EQ(SafeParse::ParseToEnum(row.text, row.ingoreCase, defaultValue, result), row.ok);
    if (row.ok) {
      // Compared as a number, since a result such as 5 or -3 has no member to compare with.
      EXPECT_EQ(static_cast<int32_t>(result), row.value);
      EXPECT_TRUE(capture.Lines().empty());
    } else {
      EXPECT_EQ(result, defaultValue);
      EXPECT_EQ(capture.Lines(),
                std::vector<std::string>{"Error: Failed to ParseToEnum: " + row.text.str()});
    }
  }
}

// Shows that the range check follows the enum's own underlying type. Cut down to 8 bits, "256"
// would become 0 and "-1" would become 255, yet both must be refused.
TEST(SafeParseTest, ParseToEnumKeepsNumbersInsideTheUnderlyingType) {
  // Failing rows hold 9, the default passed below, so one comparison of `value` serves both
  // outcomes. The names fail here only because case is respected.
  const struct {
    const char* text;
    bool ok;
    int value;
  } rows[] = {{"255", true, 255}, {"200", true, 200}, {"256", false, 9},
              {"-1", false, 9},   {"high", false, 9}, {"high,LOW", false, 9}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    LogCapture capture;
    SafeParseTestByte result = SafeParseTestByte::Low;
    EXPECT_EQ(SafeParse::ParseToEnum(row.text, false, static_cast<SafeParseTestByte>(9), result),
              row.ok);
    EXPECT_EQ(static_cast<int>(result), row.value);
    // Only the number of lines is checked here: none on success, one on failure.
    EXPECT_EQ(capture.Lines().size(), row.ok ? 0u : 1u);
  }
  SafeParseTestByte result = SafeParseTestByte::Low;
  // The same text failed in the rows above; ignoring case makes it parse, to 200 | 1 = 201. That
  // differs from Low, which is both the default and the starting value, so the result must come
  // from the parse.
  EXPECT_TRUE(SafeParse::ParseToEnum("high,LOW", true, SafeParseTestByte::Low, result));
  EXPECT_EQ(static_cast<int>(result), 201);
}

}  // namespace
