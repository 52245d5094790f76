/*
 * Reads names and text from pugixml nodes and tests whether a string can serve as an element name.
 * The functions share no state and leave the tree as it is.
 */
#include "base/binding/binding_internal.h"

namespace CommonLang::detail {

std::string_view XmlNodeName(const pugi::xml_node& node) {
  switch (node.type()) {
    case pugi::node_element:
    case pugi::node_pi:
    case pugi::node_declaration:
      return node.name();
    case pugi::node_pcdata:
      return "#text";
    case pugi::node_cdata:
      return "#cdata-section";
    case pugi::node_comment:
      return "#comment";
    case pugi::node_document:
      return "#document";
    case pugi::node_doctype:
      return "#doctype";
    case pugi::node_null:
      break;
  }
  return "";
}

std::string XmlInnerText(const pugi::xml_node& node) {
  if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) return node.value();
  std::string out;
  // Iterative walk: documents may nest deeper than the stack allows.
  pugi::xml_node cur = node.first_child();
  // Only elements are entered, so comments add nothing. In <a>x<b>y</b>z</a> the walk takes x,
  // enters b for y, climbs back to b because y has no sibling, then takes z; the next climb
  // reaches `node` and ends the loop, giving "xyz".
  while (cur && cur != node) {
    if (cur.type() == pugi::node_pcdata || cur.type() == pugi::node_cdata) out.append(cur.value());
    if (cur.type() == pugi::node_element && cur.first_child()) {
      cur = cur.first_child();
      continue;
    }
    while (cur && cur != node && !cur.next_sibling()) cur = cur.parent();
    if (cur && cur != node) cur = cur.next_sibling();
  }
  return out;
}

bool IsXmlName(std::string_view name) {
  if (name.empty()) return false;
  const auto start = [](unsigned char c) {
    // Bytes from 0x80 up are accepted undecoded, so non-ASCII UTF-8 letters pass anywhere in a
    // name.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
  };
  if (!start(static_cast<unsigned char>(name[0]))) return false;
  for (const char ch : name.substr(1)) {
    const auto c = static_cast<unsigned char>(ch);
    if (!start(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
  }
  return true;
}

}  // namespace CommonLang::detail
