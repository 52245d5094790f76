/*
 * Tests JsonReader, which parses through nlohmann::json but bounds the nesting depth and can
 * refuse repeated keys. TryParse returns a discarded value and fills in a Fault, while Parse and
 * ParseFile throw a JsonReadError that names the source. The tests compare accepted texts with the
 * library's own result and check for refused ones which fault is reported.
 */
#include "base/files/json_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using CommonLang::JsonReadError;
using CommonLang::JsonReader;

// Wraps the number 1 in the given brackets: two levels give [[1]]. The depth of the text therefore
// equals the argument.
std::string Nested(int levels, const char* open = "[", const char* close = "]") {
  std::string text;
  for (int i = 0; i < levels; ++i) text += open;
  text += "1";
  for (int i = 0; i < levels; ++i) text += close;
  return text;
}

// Two levels give {"a":{"a":1}}, the object counterpart of the nested arrays.
std::string NestedObjects(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "{\"a\":";
  text += "1";
  text += std::string(static_cast<size_t>(levels), '}');
  return text;
}

TEST(JsonReaderTest, RefusesTextsTooDeepOrMalformedAndReadsTheRest) {
  const std::string tooDeep = JsonReader::TooDeepCause();
  // Where a text has two faults, the one met first decides: "deep, then malformed" is reported as
  // too deep, "malformed, then deep" as a parse error. Brackets inside a string do not count as
  // nesting. The depth of 100000 is far past the bound and must be refused rather than followed
  // down.
  struct Case {
    const char* label;
    std::string text;
    bool reads;
    std::string cause;  // a part of the refusal
  } cases[] = {
      {"flat", R"({"a":[1,2,{"b":null}]})", true, ""},
      {"arrays at the bound", Nested(JsonReader::kMaxDepth), true, ""},
      {"objects at the bound", NestedObjects(JsonReader::kMaxDepth), true, ""},
      {"arrays one past", Nested(JsonReader::kMaxDepth + 1), false, tooDeep},
      {"objects one past", NestedObjects(JsonReader::kMaxDepth + 1), false, tooDeep},
      {"a hundred thousand deep", Nested(100000), false, tooDeep},
      {"deep and cut off", std::string(100000, '['), false, tooDeep},
      {"deep inside a string", "\"" + std::string(100000, '[') + "\"", true, ""},
      {"deep, then malformed", "{\"a\":" + Nested(100000) + ",", false, tooDeep},
      {"malformed, then deep", "{\"a\" 1," + Nested(100000) + "}", false, "parse error"},
      {"no JSON", "{\"a\":", false, "parse error"},
      {"empty", "", false, "parse error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    JsonReader::Fault fault;
    const nlohmann::json read = JsonReader::TryParse(c.text, &fault);
    EXPECT_EQ(!read.is_discarded(), c.reads);
    if (c.reads) continue;
    EXPECT_NE(fault.cause.find(c.cause), std::string::npos) << fault.cause;
    // Only the rows that expect the depth message may set the flag; a plain syntax error must
    // leave it clear.
    EXPECT_EQ(fault.tooDeep, c.cause == tooDeep);
    try {
      JsonReader::Parse(c.text, "the file.json");
      ADD_FAILURE() << "not refused";
    } catch (const JsonReadError& e) {
      // Searching backwards from position 0 can match only at the start, so the given name has to
      // come first in the message.
      EXPECT_EQ(std::string(e.what()).rfind("the file.json: ", 0), 0u) << e.what();
    }
  }
}

// The document is the library parser's own, for every kind of value.
TEST(JsonReaderTest, BuildsWhatTheLibraryParserBuilds) {
  // The texts include the largest unsigned 64-bit integer, an escaped character, an empty key, and
  // keys repeated within one object, for which the last value must win as in the library.
  const char* texts[] = {
      "null", "true", "-12", "18446744073709551615", "1.5e3", "\"t\\u00e9xt\"", "[]", "{}",
      R"({"b":[1,{"c":[null,false]},"x"],"a":{"k":2,"k":3},"a":4})",
      R"([[[]],[{}],{"":[{"d":-0.0}]}])",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(JsonReader::TryParse(text), nlohmann::json::parse(text));
    // Comparing the dumped text makes key order count, and the sign of -0.0 too, which a numeric
    // comparison would ignore.
    EXPECT_EQ(JsonReader::TryParse<nlohmann::ordered_json>(text).dump(), nlohmann::ordered_json::parse(text).dump());
  }
  JsonReader::Fault fault;
  EXPECT_TRUE(JsonReader::TryParse("{\"a\": tru}", &fault).is_discarded());
  // Bytes are counted from one: the tenth is the closing brace, where "tru" turns out not to be
  // "true".
  EXPECT_EQ(fault.byte, 10u);
  EXPECT_FALSE(fault.tooDeep);
}

TEST(JsonReaderTest, BoundsEveryDocumentKind) {
  const std::string deep = NestedObjects(100000);
  EXPECT_TRUE(JsonReader::TryParse<nlohmann::ordered_json>(deep).is_discarded());
  // The last argument replaces the default bound: with 2, three levels are refused and two are
  // read.
  EXPECT_TRUE(JsonReader::TryParse(Nested(3), nullptr, 2).is_discarded());
  EXPECT_EQ(JsonReader::TryParse(Nested(2), nullptr, 2), nlohmann::json::parse("[[1]]"));
  const auto ordered = JsonReader::Parse<nlohmann::ordered_json>(R"({"b":1,"a":2})", "t");
  // ordered_json keeps the order of the text, so "b" stays first; the plain json type would sort
  // "a" before it.
  EXPECT_EQ(ordered.begin().key(), "b");
}

// A reader that must see every key refuses a key met twice in one object,
// saying which; the same key in two objects is no repeat.
TEST(JsonReaderTest, UniqueKeysRefuseAKeyTwiceInOneObject) {
  const JsonReader::Rules unique{.uniqueKeys = true};
  JsonReader::Fault fault;
  EXPECT_TRUE(JsonReader::TryParse(R"({"a":{"k":1},"b":{"k":2,"k":3}})", unique, &fault).is_discarded());
  EXPECT_TRUE(fault.duplicateKey);
  EXPECT_FALSE(fault.tooDeep);
  EXPECT_EQ(fault.cause, "key 'k' appears twice in one object");
  EXPECT_EQ(JsonReader::TryParse(R"({"a":{"k":1},"b":{"k":2}})", unique, &fault),
            nlohmann::json::parse(R"({"a":{"k":1},"b":{"k":2}})"));
  EXPECT_EQ(JsonReader::TryParse(R"({"k":1,"k":2})")["k"], 2);  // otherwise the last value, as the library keeps it
  // The stricter rule leaves the library's own errors in place. 1e999 does not fit a double and
  // keeps the library's id 406, and the cut-off array keeps the syntax error id 101.
  EXPECT_TRUE(JsonReader::TryParse("[1e999]", unique, &fault).is_discarded());
  EXPECT_EQ(fault.id, 406);
  EXPECT_TRUE(JsonReader::TryParse("[1,", unique, &fault).is_discarded());
  EXPECT_EQ(fault.id, 101);
}

TEST(JsonReaderTest, ParseFileNamesTheFile) {
  // The process id keeps test runs going on at the same time from sharing a file.
  const std::filesystem::path deep =
      std::filesystem::temp_directory_path() / ("json-reader-deep-" + std::to_string(getpid()) + ".json");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read below.
  std::ofstream(deep) << Nested(100000);
  const std::filesystem::path missing = deep.string() + ".missing";
  // A folder opens as a stream and fails only when read.
  const std::filesystem::path folder = deep.string() + ".folder";
  std::filesystem::create_directories(folder);
  for (const auto& [file, cause] : {std::pair{deep, JsonReader::TooDeepCause()}, std::pair{missing, std::string("cannot read")},
                                    std::pair{folder, std::string("cannot read")}}) {
    try {
      JsonReader::ParseFile(file);
      ADD_FAILURE() << file << " read";
    } catch (const JsonReadError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(file.string()), std::string::npos) << what;
      EXPECT_NE(what.find(cause), std::string::npos) << what;
    }
  }
  std::filesystem::remove(deep);
  std::filesystem::remove(folder);
}

TEST(JsonReaderTest, MemberReadsInPlace) {
  const nlohmann::json doc = nlohmann::json::parse(R"({"users":[1,2],"n":3})");
  // Equal addresses show that Member refers into the document and makes no copy, so the result is
  // valid only as long as the document is.
  EXPECT_EQ(&JsonReader::Member(doc, "users"), &doc["users"]);
  EXPECT_TRUE(JsonReader::Member(doc, "none").is_null());
  // Asking an array for a named member gives null, as a missing key does, instead of throwing.
  EXPECT_TRUE(JsonReader::Member(doc["users"], "n").is_null());
}

}  // namespace
