#pragma once

// Helpers shared by the XML binding and the workbook reader.

#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "base/binding/reflection_util.h"

namespace CommonLang::detail {

// The node's name as the editor documents see it: the element's name, or
// "#text", "#cdata-section", "#comment", "#document" and so on.
std::string_view XmlNodeName(const pugi::xml_node& node);

// The texts and CDATA sections below `node`, joined in document order.
std::string XmlInnerText(const pugi::xml_node& node);

// True iff `name` is a well-formed XML element name.
bool IsXmlName(std::string_view name);

}  // namespace CommonLang::detail
