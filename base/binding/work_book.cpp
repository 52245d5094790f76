/*
 * Reads a workbook in one pass over three nested levels: sheets, rows and cells. Each owner is
 * created before its children because their constructors take it for the back link. The book gets
 * its sheets and name only after the whole tree has been read, and any failure leaves by
 * exception, so no partly filled book is returned.
 */
#include "base/binding/work_book.h"

#include <string>
#include <vector>

#include "base/binding/binding_internal.h"
#include "base/binding/convert.h"

namespace CommonLang {
namespace {

void RequireElement(const XmlNode& node) {
  // Documents parsed by XmlUtil keep comments as nodes, so a comment between two rows is refused
  // here.
  if (node.type() != pugi::node_element)
    throw InvalidCastException("A '" + std::string(detail::XmlNodeName(node)) +
                               "' node stands where a workbook element is needed.");
}

int32_t Index(const XmlNode& node, const char* name) {
  const pugi::xml_attribute attr = node.attribute(name);
  // Only a missing attribute stops here; an empty one goes on to ConvertTo.
  if (!attr)
    throw ArgumentNullException(
        name, "The element '" + std::string(node.name()) + "' has no \"" + name + "\".");
  return DynCast<int32_t>(ConvertTo(Dyn(attr.value()), TypeOf<int32_t>()));
}

}  // namespace

Ref<WorkBook> WorkBook::LoadFromXML(const XmlDocument& doc) {
  const XmlNode root = doc.document_element();
  if (!root) throw XmlException("Root element is missing.");
  auto book = New<WorkBook>();
  std::vector<Ref<Sheet>> sheets;
  for (const XmlNode& sheetNode : root.children()) {
    RequireElement(sheetNode);
    auto sheet = New<Sheet>(book, XmlUtil::GetAttribute(sheetNode, "name"), New<List<Ref<Row>>>());
    for (const XmlNode& rowNode : sheetNode.children()) {
      RequireElement(rowNode);
      auto row = New<Row>(sheet, Index(rowNode, "r"), New<List<Ref<Cell>>>());
      for (const XmlNode& cellNode : rowNode.children()) {
        RequireElement(cellNode);
        // The cell links to the sheet, not the row, and its own "r" is not compared with the
        // row's: a cell with r="5" inside row r="2" keeps 5.
        row->Cells->Add(New<Cell>(sheet, Index(cellNode, "r"), Index(cellNode, "c"),
                                  Str(detail::XmlInnerText(cellNode))));
      }
      sheet->Rows->Add(std::move(row));
    }
    sheets.push_back(std::move(sheet));
  }
  book->Sheets = New<Array<Ref<Sheet>>>(std::span<const Ref<Sheet>>(sheets));
  book->Name = XmlUtil::GetAttribute(root, "name");
  return book;
}

}  // namespace CommonLang
