#pragma once

// CsvTable: comma-separated text split into a grid of trimmed cells.
//
// Read character by character: '"' toggles the quoted state and is never
// part of a cell (the state carries over row ends, so an unclosed quote
// keeps commas from splitting the following rows); '\n' ends the cell and
// the row, quoted or not; ',' outside quotes ends the cell; anything else
// ('\r' included) joins the cell. The text's end ends the last cell and
// row, so the empty text is one row of one empty cell. Cells are then
// trimmed of white space.
//
// Never fails on any text. Not thread-safe while loading.

#include <cstdint>

#include "base/lang/array.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonLang {

class CsvTable : public Object {
 public:
  CsvTable() = default;

  // Replaces the cells with the grid of `csv_text` (null reads as empty).
  void LoadFromText(const Str& csv_text);

  // The cell's text; null when an index is negative or the row or the
  // column does not exist. The column comes first.
  Str GetCell(int32_t column, int32_t row) const;
  // The number of cells in the row; -1 when the row does not exist.
  int32_t GetColumnCount(int32_t row) const;
  // True when the row does not exist or all its cells are empty.
  bool IsEmptyRow(int32_t row) const;

  // The rows, each an array of cells; rows may differ in length.
  Ref<Array<Ref<Array<Str>>>> Cells;
  int32_t MaxRow = 0;     // number of rows
  int32_t MaxColumn = 0;  // length of the longest row

 private:
  const Array<Str>* RowAt(int32_t row) const;
};

}  // namespace CommonLang
