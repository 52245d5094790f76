/*
 * Checks that WorkBook::LoadFromXML builds a book by depth in the XML tree: the root is the book,
 * its children are sheets, theirs are rows and theirs are cells. Sheets and rows point back to
 * their owner through links that must be locked before use. A malformed tree throws, and the
 * exception type tells a wrong kind of node from a missing index or an unreadable one.
 */
#include "base/binding/work_book.h"

#include <gtest/gtest.h>

#include "base/tests/support/binding_test_types.h"

namespace BindingTest {
namespace {

TEST(WorkBookTest, ReadsSheetsRowsAndCells) {
  const auto doc = XmlUtil::LoadXML(Str(TestData("base/xml/workbook.xml")));
  ASSERT_NE(doc, nullptr);
  const auto book = WorkBook::LoadFromXML(*doc);
  EXPECT_EQ(book->Name, "Units");
  ASSERT_EQ(book->Sheets->Length(), 2);

  const Sheet& heroes = *(*book->Sheets)[0];
  EXPECT_EQ(heroes.Name, "Heroes");
  EXPECT_EQ(heroes.OwnWorkBook.lock(), book);
  ASSERT_EQ(heroes.Rows->Count(), 2);
  const Row& second = *(*heroes.Rows)[1];
  EXPECT_EQ(second.RowIndex, 1);
  ASSERT_EQ(second.Cells->Count(), 2);
  EXPECT_EQ((*second.Cells)[0]->ToString(), "1");
  EXPECT_EQ((*second.Cells)[1]->Text, "");
  EXPECT_EQ((*second.Cells)[1]->ColumnIndex, 1);
  EXPECT_EQ(second.OwnSheet.lock().get(), &heroes);

  // Element names are free and indexes are taken as written.
  const Sheet& monsters = *(*book->Sheets)[1];
  EXPECT_EQ(monsters.Name, "Monsters");
  const Cell& orc = *(*(*monsters.Rows)[0]->Cells)[0];
  EXPECT_EQ(orc.RowIndex, 5);
  EXPECT_EQ(orc.ColumnIndex, 2);
  EXPECT_EQ(orc.Text, "Orc chief");
}

TEST(WorkBookTest, RejectsNonElementsAndBadIndexes) {
  // The stray node stands in turn where a row, a cell, a cell and a sheet belong, so each level
  // has to check its own children.
  const char* bad[] = {
      "<b name='x'><s><!-- note --></s></b>",
      "<b><s><r r='0'><!-- note --></r></s></b>",
      "<b><s><r r='0'>text</r></s></b>",
      "<b><!-- note --></b>",
  };
  for (const char* xml : bad)
    EXPECT_THROW(WorkBook::LoadFromXML(*XmlUtil::FromString(xml)), InvalidCastException) << xml;
  EXPECT_THROW(WorkBook::LoadFromXML(*XmlUtil::FromString("<b><s><r /></s></b>")),
               ArgumentNullException);
  EXPECT_THROW(WorkBook::LoadFromXML(*XmlUtil::FromString("<b><s><r r='x' /></s></b>")),
               FormatException);
  // A cell needs a column index besides its row index, so r='0' alone is not enough.
  EXPECT_THROW(
      WorkBook::LoadFromXML(*XmlUtil::FromString("<b><s><r r='0'><c r='0' /></r></s></b>")),
      ArgumentNullException);
  EXPECT_THROW(WorkBook::LoadFromXML(XmlDocument()), XmlException);

  // A root without children is valid: the name stays null, while the sheet array exists with
  // length 0.
  const auto empty = WorkBook::LoadFromXML(*XmlUtil::FromString("<b/>"));
  EXPECT_TRUE(empty->Name.IsNull());
  EXPECT_EQ(empty->Sheets->Length(), 0);
}

TEST(WorkBookTest, MetaPairsADocumentWithItsFile) {
  XCSVMeta meta{XmlUtil::FromString("<b/>"), "units.xlsx"};
  EXPECT_EQ(meta.XlsFile.filename(), "units.xlsx");
  EXPECT_NE(meta.Doc, nullptr);
}

}  // namespace
}  // namespace BindingTest
