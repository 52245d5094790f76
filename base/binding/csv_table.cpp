/*
 * Builds the grid in two passes: the first splits the text into growable rows, the second trims
 * each cell and copies it into fixed-length arrays while noting the widest row. The members are
 * replaced only once the whole grid stands. The read methods share RowAt for finding a row and
 * turn its null into their own answer for a missing one.
 */
#include "base/binding/csv_table.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/binding/text_internal.h"

namespace CommonLang {

void CsvTable::LoadFromText(const Str& csv_text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string cell;
  bool quoted = false;
  for (const char c : csv_text.view()) {
    if (c == '"') {
      // The text "a,b",c therefore gives two cells, a,b and c.
      quoted = !quoted;
    } else if (c == '\n') {
      row.push_back(std::move(cell));
      // A moved-from string has no specified content, so it is emptied before the next cell.
      cell.clear();
      rows.push_back(std::move(row));
      row.clear();
    } else if (c == ',' && !quoted) {
      row.push_back(std::move(cell));
      cell.clear();
    } else {
      cell.push_back(c);
    }
  }
  // Runs unconditionally, so a text ending in '\n' gets one more row holding one empty cell.
  row.push_back(std::move(cell));
  rows.push_back(std::move(row));

  auto cells = New<Array<Ref<Array<Str>>>>(static_cast<int32_t>(rows.size()));
  int32_t widest = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    auto out = New<Array<Str>>(static_cast<int32_t>(rows[r].size()));
    for (size_t c = 0; c < rows[r].size(); ++c)
      (*out)[static_cast<int32_t>(c)] = Str(detail::TrimWhite(rows[r][c]));
    widest = std::max(widest, out->Length());
    (*cells)[static_cast<int32_t>(r)] = std::move(out);
  }
  Cells = std::move(cells);
  MaxRow = Cells->Length();
  MaxColumn = widest;
}

const Array<Str>* CsvTable::RowAt(int32_t row) const {
  if (Cells == nullptr || row < 0 || row >= Cells->Length()) return nullptr;
  return (*Cells)[row].get();
}

Str CsvTable::GetCell(int32_t column, int32_t row) const {
  const Array<Str>* cells = RowAt(row);
  if (cells == nullptr || column < 0 || column >= cells->Length()) return Str();
  return (*cells)[column];
}

int32_t CsvTable::GetColumnCount(int32_t row) const {
  const Array<Str>* cells = RowAt(row);
  return cells == nullptr ? -1 : cells->Length();
}

bool CsvTable::IsEmptyRow(int32_t row) const {
  const Array<Str>* cells = RowAt(row);
  if (cells == nullptr) return true;
  return std::all_of(cells->begin(), cells->end(), [](const Str& s) { return s.IsNullOrEmpty(); });
}

}  // namespace CommonLang
