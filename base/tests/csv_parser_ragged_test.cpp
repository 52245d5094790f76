// A ragged CSV table: one very wide row among many short ones. The loader
// reads each row only as far as the header names fields and the row has
// cells; reading every row out to the widest row's width made this input
// (under a megabyte) take rows × width steps.

#include <gtest/gtest.h>

#include <string>

#include "base/binding/csv_parser.h"
#include "base/tests/support/binding_test_types.h"

namespace BindingTest {
namespace {

TEST(CsvParserRaggedTest, OneWideRowDoesNotWidenTheOthers) {
  RegisterBindingTestTypes(TypeRegistry::Global());
  constexpr int kWidth = 60000;
  constexpr int kRows = 60000;
  std::string text = "id,name\n5,wide";
  for (int i = 0; i < kWidth; ++i) text += ",x";
  text += '\n';
  for (int i = 0; i < kRows; ++i) text += "7,n\n";

  const auto list = CsvParser::LoadCSVObjectList<CsvRecord>(Str(text), 0, 0, u';', u'|');
  ASSERT_EQ(list->Count(), kRows + 1);
  EXPECT_EQ((*list)[0]->id, 5);
  EXPECT_EQ((*list)[0]->name, "wide");
  EXPECT_EQ((*list)[kRows]->id, 7);
  EXPECT_EQ((*list)[kRows]->name, "n");
}

}  // namespace
}  // namespace BindingTest
