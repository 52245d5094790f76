/*
 * Pins the chat JSON dialect from both sides: a strict writer that escapes everything outside
 * printable ASCII, and a reader that is lenient inside strings but strict about structure. Values
 * are built or parsed into an IMJsonValue tree, then written back or read through typed helpers
 * that throw FormatException on a wrong type. RawNonAscii works on finished JSON text instead,
 * turning non-ASCII escapes back into UTF-8.
 */
#include "im/core/im_json.h"

#include <gtest/gtest.h>

#include <string>

#include "base/lang/exceptions.h"

namespace {

using CommonLang::Str;

// The string value of {"v":<literal>}.
std::string ReadV(const std::string& literal) {
  // The literal is pasted in as it stands, so it must be a complete JSON value, quotes included.
  const IMJsonValue object = IMJson::ParseObject("{\"v\":" + literal + "}");
  return object.Find("v")->AsString();
}

TEST(IMJsonTest, WritesStringsWithTheChatEscapes) {
  struct Case {
    const char* name;
    std::string text;
    std::string json;
  };
  // Characters above U+FFFF become two escapes: U+1F600 less 0x10000 is 0xF600, whose upper ten
  // bits 0x3D give D83D and lower ten bits 0x200 give DE00.
  const Case cases[] = {
      {"ascii passes", "a b~", "\"a b~\""},
      {"quote and backslash", "q\"b\\", "\"q\\\"b\\\\\""},
      {"named controls", "\b\t\n\f\r", "\"\\b\\t\\n\\f\\r\""},
      {"other control", std::string("\x01", 1), "\"\\u0001\""},
      {"delete", "\x7F", "\"\\u007F\""},
      {"non-ascii upper hex", "\xC3\xA9", "\"\\u00E9\""},
      {"pair as two escapes", "\xF0\x9F\x98\x80", "\"\\uD83D\\uDE00\""},
      {"slash passes", "a/b", "\"a/b\""},
  };
  for (const Case& c : cases) {
    std::string out;
    IMJson::AppendString(out, Str(c.text));
    EXPECT_EQ(out, c.json) << c.name;
  }
  // A default-made Str is a null text and is written as the bare word null, not as an empty pair
  // of quotes.
  std::string out;
  IMJson::AppendString(out, Str());
  EXPECT_EQ(out, "null");
}

TEST(IMJsonTest, WritesValuesInOrderWithoutBlanks) {
  IMJsonValue object = IMJsonValue::Object();
  object.Set("z", IMJsonValue::Integer(-9007199254740993));
  IMJsonValue list = IMJsonValue::Array();
  list.Append(IMJsonValue::Integer(1));
  list.Append(IMJsonValue::Bool(false));
  list.Append(IMJsonValue());
  object.Set("a", std::move(list));
  object.Set("s", IMJsonValue::String(Str("x")));
  object.Set("n", IMJsonValue::String(Str()));
  // Setting an existing key keeps its first position, so z still comes before a while its value
  // changes to 7.
  object.Set("z", IMJsonValue::Integer(7));  // replaced in place
  EXPECT_EQ(IMJson::Write(object), "{\"z\":7,\"a\":[1,false,null],\"s\":\"x\",\"n\":null}");
}

TEST(IMJsonTest, ReadsStringsLeniently) {
  struct Case {
    const char* name;
    std::string literal;
    std::string text;
  };
  const Case cases[] = {
      {"standard escapes", R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
      {"apostrophe escape", R"("it\'s")", "it's"},
      {"raw controls", "\"a\nb\tc\x01\"", "a\nb\tc\x01"},
      {"raw utf-8", "\"h\xC3\xA9llo\"", "h\xC3\xA9llo"},
      {"escaped pair", R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
      {"lower-case hex", R"("\u00e9")", "\xC3\xA9"},
      {"lone high surrogate", R"("\uD800x")", "\xEF\xBF\xBDx"},
      {"lone low surrogate", R"("\uDC00")", "\xEF\xBF\xBD"},
      {"malformed raw byte", "\"a\xFF\"", "a\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadV(c.literal), c.text) << c.name;
}

TEST(IMJsonTest, ReadsNumbersAndStructure) {
  const IMJsonValue v =
      IMJson::Parse(R"( {"i":-42,"big":9223372036854775807,"over":9223372036854775808,
      "d":1.5e2,"t":true,"n":null,"a":[{"k":[]}],"i":3} )");
  ASSERT_TRUE(v.IsObject());
  EXPECT_EQ(v.Members().size(), 7u);  // the repeated "i" keeps its first place
  EXPECT_EQ(v.Members()[0].first, "i");
  EXPECT_EQ(v.Find("i")->AsInt64(), 3);
  EXPECT_EQ(v.Find("big")->AsInt64(), INT64_MAX);
  // One past INT64_MAX no longer fits an integer, so the value is kept as a Double rather than
  // wrapped or refused.
  EXPECT_EQ(v.Find("over")->GetKind(), IMJsonValue::Kind::Double);
  EXPECT_EQ(v.Find("d")->AsDouble(), 150.0);
  EXPECT_TRUE(v.Find("t")->AsBool());
  EXPECT_TRUE(v.Find("n")->IsNull());
  EXPECT_TRUE(v.Find("a")->Items()[0].Find("k")->IsArray());
  EXPECT_EQ(v.Find("missing"), nullptr);
}

TEST(IMJsonTest, RefusesMalformedText) {
  const char* cases[] = {
      "",           " ",      "{",       "{\"a\":}",    "{\"a\" 1}", "{a:1}", "[1,]",
      "{\"a\":1,}", "\"open", "\"\\x\"", "\"\\u12G4\"", "\"\\u12\"", "01",    "-",
      "1.",         "1e",     "nul",     "{} {}",       "'single'",  "NaN",
  };
  // Leniency ends at the grammar: trailing commas, bare keys, leading zeros, unknown escapes and a
  // second value after the first are each refused.
  for (const char* text : cases) {
    EXPECT_THROW(IMJson::Parse(text), CommonLang::FormatException) << text;
  }
  EXPECT_THROW(IMJson::ParseObject("[1]"), CommonLang::FormatException);
}

TEST(IMJsonTest, RefusesNestingDeeperThanTheLimit) {
  // Nesting just under the limit must still parse, so the refusal below comes from depth and not
  // from nested arrays as such.
  const int32_t depth = IMJson::kMaxDepth;
  EXPECT_NO_THROW(IMJson::Parse(std::string(depth - 1, '[') + std::string(depth - 1, ']')));
  // Far deeper than the stack could take without the limit.
  const std::string hostile(1000000, '[');
  EXPECT_THROW(IMJson::Parse(hostile), CommonLang::FormatException);
}

TEST(IMJsonTest, TypedMemberReads) {
  // 4294967297 is 2^32 + 1, so ReadInt32 keeps the low 32 bits and gives 1 instead of throwing. A
  // null is accepted for a string but not for a number, a missing key throws, and 1.0 is refused
  // as an integer although it is whole.
  const IMJsonValue v = IMJson::ParseObject(
      R"({"s":"x","n":null,"i":4294967297,"neg":-1,"f":1.0,"num":5,"str":"5"})");
  EXPECT_EQ(IMJson::ReadString(v, "s"), "x");
  EXPECT_TRUE(IMJson::ReadString(v, "n").IsNull());
  EXPECT_EQ(IMJson::ReadInt64(v, "i"), 4294967297);
  EXPECT_EQ(IMJson::ReadInt32(v, "i"), 1);
  EXPECT_EQ(IMJson::ReadInt32(v, "neg"), -1);
  EXPECT_THROW(IMJson::ReadString(v, "num"), CommonLang::FormatException);
  EXPECT_THROW(IMJson::ReadString(v, "missing"), CommonLang::FormatException);
  EXPECT_THROW(IMJson::ReadInt64(v, "str"), CommonLang::FormatException);
  EXPECT_THROW(IMJson::ReadInt64(v, "f"), CommonLang::FormatException);
  EXPECT_THROW(IMJson::ReadInt32(v, "n"), CommonLang::FormatException);
}

TEST(IMJsonTest, RawNonAsciiPutsBackOnlyNonAsciiEscapes) {
  struct Case {
    const char* name;
    std::string json;
    std::string raw;
  };
  // An escaped backslash has to be consumed as a pair; otherwise the u00E9 after it would be taken
  // for an escape and the meaning of the text would change. U+007F stays escaped because it is
  // still ASCII.
  const Case cases[] = {
      {"bmp", R"("\u00E9")", "\"\xC3\xA9\""},
      {"pair joins", R"("\uD83D\uDE00")", "\"\xF0\x9F\x98\x80\""},
      {"controls and delete kept", R"("\u0001\n\u007F")", R"("\u0001\n\u007F")"},
      {"quote and backslash kept", R"("\"\\")", R"("\"\\")"},
      {"escaped backslash before u", R"("\\u00E9")", R"("\\u00E9")"},
      {"lone surrogate kept", R"("\uD800")", R"("\uD800")"},
  };
  for (const Case& c : cases) EXPECT_EQ(IMJson::RawNonAscii(c.json), c.raw) << c.name;
}

}  // namespace
