/*
 * Exercises the CSV loader from whole tables down to single cells. List and map loads match the
 * header's names to record fields, turn each cell into the field's type, and split nested values
 * with one separator for elements and another for the parts of a record. A cell that fails to
 * convert is logged to the console and its row is kept, whereas a duplicate key, a wrong key type
 * or an unknown key name makes the whole call throw. The file-based tests compare both the records
 * and the exact log lines.
 */
#include "base/binding/csv_parser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/lang/console.h"
#include "base/tests/support/binding_test_types.h"

namespace BindingTest {
namespace {

// Binary mode keeps the bytes as they are, so the "\r\n" row ends of a CRLF file reach the parser.
// A file that cannot be opened yields empty text, which shows up later as a missing record and not
// as an error here.
Str ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return Str(s.str());
}

// A logged line holds the message twice and carries its own "\r\n", so that line end is part of
// the text compared.
std::string Error(const std::string& message) {
  return "CsvParser - " + message + " : " + message + "\r\n";
}

// A null array becomes an empty vector, so comparisons made through this helper cannot tell null
// from empty.
std::vector<int32_t> Ints(const Ref<Array<int32_t>>& a) {
  return a == nullptr ? std::vector<int32_t>{} : std::vector<int32_t>(a->begin(), a->end());
}

class CsvParserTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterBindingTestTypes(TypeRegistry::Global()); }
};

// A failed ASSERT here returns from this helper only; the calling test goes on to compare the log
// lines.
void CheckRecords(const Ref<List<Ref<CsvRecord>>>& list) {
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), 3);  // the blank row is skipped
  const CsvRecord& knight = *(*list)[0];
  EXPECT_EQ(knight.id, 1);
  EXPECT_EQ(knight.name, "Knight");
  EXPECT_EQ(Ints(knight.tags), (std::vector<int32_t>{2, 3}));
  ASSERT_NE(knight.pairs, nullptr);
  ASSERT_EQ(knight.pairs->Count(), 2);
  EXPECT_EQ((*knight.pairs)[1]->a, 2);
  EXPECT_EQ((*knight.pairs)[1]->b, "b");
  ASSERT_NE(knight.notes, nullptr);
  EXPECT_EQ(std::vector<Str>(knight.notes->begin(), knight.notes->end()),
            (std::vector<Str>{"x", "y"}));
  EXPECT_EQ(knight.paint, Color::Blue);
  EXPECT_EQ(knight.table, nullptr);  // maps have no cell form

  const CsvRecord& mage = *(*list)[1];
  EXPECT_EQ(mage.id, 2);
  EXPECT_EQ(Ints(mage.tags), (std::vector<int32_t>{4}));
  EXPECT_EQ(mage.pairs, nullptr);  // an empty cell is too few pieces for a Pair
  ASSERT_NE(mage.notes, nullptr);
  EXPECT_EQ(mage.notes->Count(), 1);
  // An empty cell for a list of text gives one null element, not an empty list.
  EXPECT_TRUE((*mage.notes)[0].IsNull());
  EXPECT_EQ(mage.paint, Color::Green);

  const CsvRecord& rogue = *(*list)[2];
  EXPECT_EQ(rogue.id, -1);  // the bad cell is skipped; the row goes on
  EXPECT_EQ(rogue.name, "Rogue");
  EXPECT_EQ(Ints(rogue.tags), (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(rogue.pairs, nullptr);
  EXPECT_EQ(rogue.paint, Color::Red);  // an unknown name is no value
}

// The order follows the rows: the mage's empty pairs cell, then the rogue's id, then the rogue's
// pairs cell. The rogue's unknown paint name adds no line.
const std::vector<std::string> kExpectedErrors = {
    Error("The text '' has 1 pieces for the 2 fields of BindingTest.Pair."),
    Error("Input string was not in a correct format."),
    Error("The text '3' has 1 pieces for the 2 fields of BindingTest.Pair."),
};

TEST_F(CsvParserTest, LoadsRecordsByHeaderAndLogsBadCells) {
  for (const char* file : {"base/csv/records.csv", "base/csv/records_crlf.csv"}) {
    SCOPED_TRACE(file);
    // The capture is made anew for each file, so the lines of one load cannot count towards the
    // next.
    ScopedConsoleCapture capture;
    const auto list =
        CsvParser::LoadCSVObjectList<CsvRecord>(ReadFile(TestData(file)), 0, 0, u';', u'|');
    CheckRecords(list);
    EXPECT_EQ(capture.TakeLines(), kExpectedErrors);
  }
}

TEST_F(CsvParserTest, HeaderRowAndFirstColumnCanMove) {
  // The two ones skip the "junk" row and the "#" column, so 9 is not read and the id comes from 7.
  const auto list =
      CsvParser::LoadCSVObjectList<CsvRecord>("junk\n#,id,name\n9,7,Seven\n", 1, 1, u';', u'|');
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ((*list)[0]->id, 7);
  EXPECT_EQ((*list)[0]->name, "Seven");
}

TEST_F(CsvParserTest, LoadsKeyedRecords) {
  ScopedConsoleCapture capture;
  const auto map = CsvParser::LoadCSVObjectMap<int32_t, CsvRecord>(
      ReadFile(TestData("base/csv/records.csv")), "id", 0, 0, u';', u'|');
  ASSERT_EQ(map->Count(), 2);  // the row whose key fails to convert has none
  EXPECT_EQ(map->Get(1)->name, "Knight");
  EXPECT_EQ(map->Get(2)->name, "Mage");

  // An empty key leaves its row out in the same way as a malformed one: "b" is dropped and the
  // load still succeeds.
  const auto partial =
      CsvParser::LoadCSVObjectMap<int32_t, CsvRecord>("id,name\n1,a\n,b\n", "id", 0, 0, u';', u'|');
  ASSERT_EQ(partial->Count(), 1);
  EXPECT_EQ(partial->Get(1)->name, "a");
}

TEST_F(CsvParserTest, WholeCallFailures) {
  // Two rows with key 1 end the load with an exception; neither the first nor the last row wins.
  EXPECT_THROW((CsvParser::LoadCSVObjectMap<int32_t, CsvRecord>("id,name\n1,a\n1,b\n", "id", 0, 0,
                                                                u';', u'|')),
               DuplicateKeyException);
  // The key type must suit the key field: id works as an int32_t key above but is refused as Str,
  // although the row itself is well formed.
  EXPECT_THROW(
      (CsvParser::LoadCSVObjectMap<Str, CsvRecord>("id,name\n1,a\n", "id", 0, 0, u';', u'|')),
      InvalidCastException);
  try {
    CsvParser::LoadCSVObjectMap<int32_t, CsvRecord>("id\n1\n", "nope", 0, 0, u';', u'|');
    FAIL() << "no failure";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "keyName[nope] not found !");
  }
  EXPECT_THROW(
      CsvParser::LoadCSVObjectList<CommonLangTest::NoDefault>("value\n1\n", 0, 0, u';', u'|'),
      Exception);
}

TEST_F(CsvParserTest, ConvertsSingleCells) {
  const Dyn tags = CsvParser::TextStreamToAny("1;;3", TypeOf<Ref<Array<int32_t>>>(), u';', u'|');
  EXPECT_EQ(Ints(DynCast<Ref<Array<int32_t>>>(tags)),
            (std::vector<int32_t>{1, 0, 3}));  // empty pieces kept
  // The text that gives {1, 0, 3} as an array throws as a list, so the two containers treat an
  // empty piece of a number differently.
  EXPECT_THROW(CsvParser::TextStreamToAny("1;;3", TypeOf<Ref<List<int32_t>>>(), u';', u'|'),
               ArgumentNullException);
  EXPECT_TRUE(CsvParser::TextStreamToAny("1", TypeOf<Ref<HashMap<int32_t, int32_t>>>(), u';', u'|')
                  .IsNull());
  EXPECT_EQ(DynCast<int32_t>(CsvParser::TextStreamToAny(" 5 ", TypeOf<int32_t>(), u';', u'|')), 5);
  // A wide separator works as well as an ASCII one.
  const Dyn wide = CsvParser::TextStreamToAny(
      "a\xef\xbc\x9b"
      "b",
      TypeOf<Ref<List<Str>>>(), u'\uff1b', u'|');
  EXPECT_EQ(DynCast<Ref<List<Str>>>(wide)->Count(), 2);

  // Surplus pieces are ignored, so "extra" is dropped, and an empty piece leaves its field at 0.
  // Too few pieces throw, as "4" does for the two fields of Pair.
  auto pair =
      DynCast<Ref<Pair>>(CsvParser::TextStreamToObject("4,four,extra", TypeOf<Pair>(), u','));
  EXPECT_EQ(pair->a, 4);
  EXPECT_EQ(pair->b, "four");
  pair = DynCast<Ref<Pair>>(CsvParser::TextStreamToObject(",x", TypeOf<Pair>(), u','));
  EXPECT_EQ(pair->a, 0);
  EXPECT_THROW(CsvParser::TextStreamToObject("4", TypeOf<Pair>(), u','), IndexOutOfRangeException);
  EXPECT_TRUE(
      CsvParser::TextStreamToObject("1", TypeOf<Point>(), u',').IsNull());  // value records: none

  // Enums, text and the object type count as primitive here along with numbers, but Decimal does
  // not.
  EXPECT_TRUE(CsvParser::IsTypePrimitive(TypeOf<int32_t>()));
  EXPECT_TRUE(CsvParser::IsTypePrimitive(TypeOf<Color>()));
  EXPECT_TRUE(CsvParser::IsTypePrimitive(TypeOf<Str>()));
  EXPECT_TRUE(CsvParser::IsTypePrimitive(ObjectType()));
  EXPECT_FALSE(CsvParser::IsTypePrimitive(TypeOf<Pair>()));
  EXPECT_FALSE(CsvParser::IsTypePrimitive(TypeOf<Decimal>()));
}

}  // namespace
}  // namespace BindingTest
