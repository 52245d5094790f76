/*
 * Exercises the split of CSV text into trimmed cells and the lookups on the result. Load turns the
 * table into plain strings so that whole grids can be compared, and the lookup test probes rows
 * and columns on both sides of the valid range, where the table answers with null, -1 or "empty"
 * and does not throw.
 */
#include "base/binding/csv_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CommonLang {
namespace {

using Grid = std::vector<std::vector<std::string>>;

Grid Load(const char* text) {
  CsvTable t;
  t.LoadFromText(text);
  Grid out;
  for (const auto& row : *t.Cells) {
    out.emplace_back();
    for (const Str& cell : *row) out.back().push_back(cell.str());
  }
  return out;
}

TEST(CsvTableTest, SplitsRowsAndCells) {
  struct Case {
    const char* text;
    Grid cells;
  };
  const Case cases[] = {
      {"a,b\nc", {{"a", "b"}, {"c"}}},
      {"a,b\nc\n", {{"a", "b"}, {"c"}, {""}}},
      {"a,b\r\nc\r\n", {{"a", "b"}, {"c"}, {""}}},  // '\r' goes with the trimming
      {"", {{""}}},
      {"\"x, y\",z", {{"x, y", "z"}}},
      {"\" a \",b", {{"a", "b"}}},
      {"a\"\"b", {{"ab"}}},  // a cell cannot hold a quote
      {" 1 ,\t2\t", {{"1", "2"}}},
      // A quote open at a row end stays open: the row ends, commas do not split.
      {"\"a\nb,c\",d\ne,f", {{"a"}, {"b,c", "d"}, {"e", "f"}}},
      {"\"open\nx,y\nz", {{"open"}, {"x,y"}, {"z"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Load(c.text), c.cells) << c.text;
}

TEST(CsvTableTest, LooksUpCellsSafely) {
  CsvTable t;
  EXPECT_TRUE(t.GetCell(0, 0).IsNull());  // a new table has no cells
  EXPECT_EQ(t.MaxRow, 0);
  EXPECT_EQ(t.GetColumnCount(0), -1);
  EXPECT_TRUE(t.IsEmptyRow(0));

  t.LoadFromText("a,b\nc\n");
  // The final newline opens a third row with one empty cell, so MaxRow is 3. MaxColumn is the
  // width of the widest row.
  EXPECT_EQ(t.MaxRow, 3);
  EXPECT_EQ(t.MaxColumn, 2);
  // The column comes first, then the row: (1, 0) is "b" and (0, 1) is "c".
  EXPECT_EQ(t.GetCell(1, 0), "b");
  EXPECT_EQ(t.GetCell(0, 1), "c");
  EXPECT_TRUE(t.GetCell(1, 1).IsNull());
  EXPECT_TRUE(t.GetCell(-1, 0).IsNull());
  EXPECT_TRUE(t.GetCell(0, -1).IsNull());
  EXPECT_TRUE(t.GetCell(0, 3).IsNull());
  EXPECT_EQ(t.GetColumnCount(1), 1);
  // Row 2 has one column and still counts as empty below; -1 is kept for rows that do not exist.
  EXPECT_EQ(t.GetColumnCount(2), 1);
  EXPECT_EQ(t.GetColumnCount(3), -1);
  EXPECT_EQ(t.GetColumnCount(-1), -1);
  EXPECT_FALSE(t.IsEmptyRow(1));
  EXPECT_TRUE(t.IsEmptyRow(2));
  EXPECT_TRUE(t.IsEmptyRow(-1));
  EXPECT_TRUE(t.IsEmptyRow(9));

  t.LoadFromText(" , \n");
  EXPECT_TRUE(t.IsEmptyRow(0));
}

}  // namespace
}  // namespace CommonLang
