/*
 * Checks an ordered key and value text format, from single lines up to files, and its binding to
 * the fields of registered types. Text passes through ParseLine or ParseText into entries, and
 * LoadFields converts the entries to the field types; saving goes the other way. Settings keeps
 * its values in static fields, so the fixture resets them before each test. Values written with
 * the default float format have two decimals, which limits what a round trip can preserve.
 */
#include "base/binding/properties.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/tests/support/binding_test_types.h"
#include "base/tests/support/temp_dir.h"

namespace BindingTest {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Keeps the iteration order, so comparing with a vector checks the order of the entries as well as
// their content.
Entries EntriesOf(const Properties& p) {
  Entries out;
  for (const auto& e : p) out.emplace_back(e.Key.str(), e.Value.str());
  return out;
}

// Binary mode leaves line ends as they are stored, so the comparison also covers them. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PropertiesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterBindingTestTypes(TypeRegistry::Global()); }
  // Static fields outlive a test, so without this reset the outcome would depend on the order of
  // the tests. The file round trip also calls it to wipe the values between saving and loading.
  void SetUp() override {
    Settings::Port = 80;
    Settings::Host = "localhost";
    Settings::Ratio = 1;
    Settings::Verbose = false;
    Settings::Paint = Color::Red;
  }
};

TEST_F(PropertiesTest, ParsesOneLine) {
  struct Case {
    const char* line;
    const char* separator;
    bool stored;
    const char* key;
    const char* value;
  };
  // The first separator splits the line, so "a=b=c" gives "a" and "b=c". A line without the
  // separator or with # as its first visible character stores nothing, while an empty key is
  // accepted.
  const Case cases[] = {
      {"  name = Knight  ", "=", true, "name", "Knight"},
      {"# name = x", "=", false, "", ""},
      {"   # indented comment = x", "=", false, "", ""},
      {"novalue", "=", false, "", ""},
      {"", "=", false, "", ""},
      {"k::v", "::", true, "k", "v"},
      {"k::v", "=", false, "", ""},
      {"= orphan", "=", true, "", "orphan"},
      {"a=b=c", "=", true, "a", "b=c"},
      {"Content-Type: text/html", ":", true, "Content-Type", "text/html"},
      {"\xe3\x80\x80wide = \xe5\x80\xbc\xe3\x80\x80", "=", true, "wide",
       "\xe5\x80\xbc"},  // U+3000 is white space
  };
  for (const Case& c : cases) {
    Properties p;
    EXPECT_EQ(p.ParseLine(c.line, c.separator), c.stored) << c.line;
    if (c.stored) {
      EXPECT_EQ(EntriesOf(p), (Entries{{c.key, c.value}})) << c.line;
    } else {
      EXPECT_EQ(p.Count(), 0) << c.line;
    }
  }
}

TEST_F(PropertiesTest, ContinuesLinesEndingInBackslash) {
  Properties p;
  // The backslash and the line end go, and so do the blanks that start the next line, but blanks
  // before the backslash stay. Thus "x", "y " and "z" join to "xy z". A backslash at the very end
  // of the text has nothing to join and is dropped.
  EXPECT_EQ(p.ParseText("a = 1 \\\n2\nb = x\\\r\n  y \\\n z\nc = 3\\", "="), 3);
  EXPECT_EQ(EntriesOf(p), (Entries{{"a", "1 2"}, {"b", "xy z"}, {"c", "3"}}));
}

TEST_F(PropertiesTest, LoadsTheSampleFile) {
  auto p = Properties::LoadFromResource(Str(TestData("base/props/sample.properties")), "=");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(EntriesOf(*p), (Entries{{"name", "Knight"},
                                    {"title", "The Brave"},
                                    {"a", "1 2"},
                                    {"path", "C:\\\\data"},
                                    {"", "orphan"},
                                    {"host", "127.0.0.1=alt"},
                                    {"tail", "3"}}));
  // Lines without the "::" separator are skipped, so the same file yields a single entry here.
  auto colons = Properties::LoadFromResource(Str(TestData("base/props/sample.properties")), "::");
  EXPECT_EQ(EntriesOf(*colons), (Entries{{"k", "v"}}));
  // A file that does not exist gives null and does not throw.
  EXPECT_EQ(Properties::LoadFromResource("no/such.properties", "="), nullptr);
}

TEST_F(PropertiesTest, WritesEntriesInMapOrderWithoutEscaping) {
  Properties p;
  p.ParseText("a = 1\nb = 2\na = 3\n", "=");
  EXPECT_EQ(p.ToParseString("="), "a=3\nb=2\n");  // a replaced value keeps its place
  // This is written as " k=v=w ". The first = splits it again, so the one inside the value
  // survives while the outer blanks are trimmed.
  p.Put(" k", "v=w ");
  Properties back;
  back.ParseText(p.ToParseString("="), "=");
  EXPECT_EQ(back.Get("k"), "v=w");  // blanks at the ends do not survive
}

TEST_F(PropertiesTest, SubPropertiesCutThePrefix) {
  Properties p;
  p.ParseText("net.port = 80\ndb.port = 5\nnet. = root\n", "=");
  auto sub = p.SubProperties("net.");
  // The key equal to the prefix is kept with an empty name, and db.port is left out.
  EXPECT_EQ(EntriesOf(*sub), (Entries{{"port", "80"}, {"", "root"}}));
}

TEST_F(PropertiesTest, AddAllReplacesExistingKeys) {
  Properties p;
  p.Put("a", "1");
  HashMap<Str, Str> more;
  more.Put("b", "2");
  more.Put("a", "9");
  p.AddAll(more);
  // The new value of "a" takes the old place, although "more" received it after "b".
  EXPECT_EQ(EntriesOf(p), (Entries{{"a", "9"}, {"b", "2"}}));
}

TEST_F(PropertiesTest, LoadsAndSavesInstanceFields) {
  Config cfg;
  Properties p;
  p.ParseText("count = 5\nname = Bob\nratio = 0.25\npaint = blue\nlevels = 1,2,3\nother = x\n",
              "=");
  // Config has no field for the key "other", and that entry is passed over without an error.
  p.LoadFields(cfg);
  EXPECT_EQ(cfg.count, 5);
  EXPECT_EQ(cfg.name, "Bob");
  EXPECT_EQ(cfg.ratio, 0.25f);
  EXPECT_EQ(cfg.paint, Color::Blue);
  ASSERT_NE(cfg.levels, nullptr);
  EXPECT_EQ(cfg.levels->Length(), 3);

  Properties saved;
  saved.SaveFields(cfg);
  EXPECT_EQ(saved.ToParseString("="), "count=5\nname=Bob\nratio=0.25\npaint=Blue\nlevels=1,2,3\n");
}

TEST_F(PropertiesTest, EmptyValuesResetFieldsAndBadOnesFail) {
  Config cfg;
  Properties p;
  p.ParseText("count = 5\nname = Bob\nratio = oops\n", "=");
  EXPECT_THROW(p.LoadFields(cfg), FormatException);
  EXPECT_EQ(cfg.count, 5);  // fields before the failing one keep their values
  EXPECT_EQ(cfg.name, "Bob");

  Properties empty;
  // A key with nothing after the separator is still an entry. Its empty value reads as null, which
  // resets the number to 0 and the string to null.
  empty.ParseText("count =\nname =\npaint = purple\n", "=");
  empty.LoadFields(cfg);
  EXPECT_EQ(cfg.count, 0);
  EXPECT_TRUE(cfg.name.IsNull());
  EXPECT_EQ(cfg.paint, Color{});  // no value gives the type's default

  Properties bad;
  bad.ParseText("count = abc\n", "=");
  EXPECT_THROW(bad.LoadFields(cfg), FormatException);
}

TEST_F(PropertiesTest, StaticFieldsRoundTripThroughAFile) {
  CommonLang::testing::TempDir dir;
  const std::string file = dir.File("settings.txt");
  Settings::Port = 8080;
  Settings::Host = "example.org";
  Settings::Ratio = 1.0f / 3.0f;
  Settings::Verbose = true;
  Settings::Paint = Color::Green;
  Properties::SaveStaticFieldsToFile(file, TypeOf<Settings>());
  // The file form puts blanks around the separator, unlike ToParseString("=") above. The constant
  // Limit is written as well.
  EXPECT_EQ(
      ReadFile(file),
      "Port = 8080\nHost = example.org\nRatio = 0.33\nVerbose = True\nPaint = Green\nLimit = 99\n");

  // Puts the starting values back, so the values checked below must come from the file.
  SetUp();
  Properties::LoadStaticFieldsFromFile(file,
                                       TypeOf<Settings>());  // the constant is not loaded back
  EXPECT_EQ(Settings::Port, 8080);
  EXPECT_EQ(Settings::Host, "example.org");
  EXPECT_EQ(Settings::Ratio, 0.33f);  // rounded by the float format
  EXPECT_TRUE(Settings::Verbose);
  EXPECT_EQ(Settings::Paint, Color::Green);
}

TEST_F(PropertiesTest, StaticFieldsFileSkipsTheByteOrderMarkAndMayBeMissing) {
  CommonLang::testing::TempDir dir;
  const std::string file = dir.File("bom.txt");
  // The first three bytes are the UTF-8 byte order mark; left in place they would become part of
  // the key "Port". The temporary stream is closed at the end of this statement, so the content is
  // on disk before the load.
  std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBFPort=9\r\nHost = h\r\n";
  Properties::LoadStaticFieldsFromFile(file, TypeOf<Settings>());
  EXPECT_EQ(Settings::Port, 9);
  EXPECT_EQ(Settings::Host, "h");

  // Loading from a missing file is accepted without effect, so Port keeps its 9. Saving into a
  // missing directory throws.
  Properties::LoadStaticFieldsFromFile(dir.File("missing.txt"), TypeOf<Settings>());
  EXPECT_EQ(Settings::Port, 9);
  EXPECT_THROW(Properties::SaveStaticFieldsToFile(dir.File("no/dir/x.txt"), TypeOf<Settings>()),
               IOException);
}

}  // namespace
}  // namespace BindingTest
