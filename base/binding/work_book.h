#pragma once

// WorkBook, Sheet, Row and Cell: a spreadsheet read from its XML form.
//
//   root   "name"          the workbook
//     *    "name"          a sheet
//       *  "r"             a row
//         * "r", "c"       a cell; its inner text is the cell's text
//
// Element names are not looked at and indexes are taken as written.
// XCSVMeta pairs such a document with the spreadsheet file it came from.
//
// Children link back to their owners weakly: a sheet held alone after its
// workbook is gone sees no workbook. Not thread-safe.

#include <cstdint>
#include <filesystem>

#include "base/binding/xml_util.h"
#include "base/lang/array.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonLang {

class Sheet;
class Row;
class Cell;

class WorkBook : public Object {
 public:
  WorkBook() = default;

  // A new workbook from the XML form. Throws when a child at the sheet,
  // row or cell level is not an element, and when an "r" or "c" is missing
  // or not a decimal integer.
  static Ref<WorkBook> LoadFromXML(const XmlDocument& doc);

  Ref<Array<Ref<Sheet>>> Sheets;
  Str Name;
};

class Sheet : public Object {
 public:
  Sheet(const Ref<WorkBook>& ownWB, Str name, Ref<List<Ref<Row>>> rows)
      : OwnWorkBook(ownWB), Name(std::move(name)), Rows(std::move(rows)) {}

  WeakRef<WorkBook> OwnWorkBook;
  Str Name;
  Ref<List<Ref<Row>>> Rows;
};

class Row : public Object {
 public:
  Row(const Ref<Sheet>& ownSheet, int32_t r, Ref<List<Ref<Cell>>> cells)
      : OwnSheet(ownSheet), RowIndex(r), Cells(std::move(cells)) {}

  WeakRef<Sheet> OwnSheet;
  int32_t RowIndex;
  Ref<List<Ref<Cell>>> Cells;
};

class Cell : public Object {
 public:
  Cell(const Ref<Sheet>& ownSheet, int32_t r, int32_t c, Str text)
      : OwnSheet(ownSheet), RowIndex(r), ColumnIndex(c), Text(std::move(text)) {}

  // The cell's text.
  Str ToString() const override { return Text; }

  WeakRef<Sheet> OwnSheet;
  int32_t RowIndex;
  int32_t ColumnIndex;
  Str Text;
};

// A workbook document and the spreadsheet file it was made from.
struct XCSVMeta {
  Ref<XmlDocument> Doc;
  std::filesystem::path XlsFile;
};

}  // namespace CommonLang
