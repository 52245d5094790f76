#pragma once

// XmlUtil: the object-XML binding and small helpers over XML documents.
//
// Binding form: every value is one element.
//   primitive, enum, string  text = Parser::ObjectToString(value)
//   record                   "type" = run-time full name; one child per
//                            non-null public field, named as the field, in
//                            name order; then "property." + name per
//                            marked property (XmlSerializableAttribute)
//   array                    "type", "element_type", "rank", "ranges";
//                            one "element" per item, row-major
//   list                     "element_type"; one "element" per item
//   map                      "key_type", "value_type"; one "element" per
//                            entry holding "key" then "value"
//   value record, null       nothing
// The graph is written as a tree: an object reached twice is written
// twice. A graph deeper than kMaxDepth (a cycle) fails to write, and a
// document nested deeper fails to read at that depth.
//
// Reading never fails to the caller of ObjectFromXmlElement: the innermost
// element whose reading fails logs one warning, reports to `error` and
// reads as null; its parent goes on. Class names in "type" attributes are
// looked up in the type registry and must fit the declared type of the
// member, item, key or value before anything is created; an unknown name
// counts as absent, an unrelated one is a failure of that element.
//
// Documents are pugixml trees, parsed with comments, declarations and
// processing instructions kept; no external entity or document is ever
// fetched. Written text is indented UTF-8 beginning with a declaration.
//
// Every operation is re-entrant and may run on any thread; objects being
// written or read must not change meanwhile.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "base/binding/dyn.h"
#include "base/binding/type_meta.h"
#include "base/binding/type_of.h"
#include "base/io/stream.h"
#include "base/lang/array.h"
#include "base/lang/exceptions.h"
#include "base/log/logger.h"

namespace CommonLang {

using XmlDocument = pugi::xml_document;
using XmlNode = pugi::xml_node;

// A document that cannot be parsed, or a name that is not an XML name.
CL_DECLARE_EXCEPTION(XmlException, Exception, "The XML document is not well formed.");

class XmlUtil {
 public:
  // Receives each failure caught while reading; may be null.
  using ErrorHandler = std::function<void(const std::exception&)>;

  static constexpr int kMaxDepth = 512;

  // The logger named "XmlUtil".
  static Logger& log();

  // --- Documents ---

  // Parses the resource; null when it does not exist.
  static Ref<XmlDocument> LoadXML(const Str& path);
  static Ref<XmlDocument> LoadXML(std::span<const uint8_t> data);
  static Ref<XmlDocument> LoadXML(const ByteArray& data) { return LoadXML(data.Span()); }
  // Parses the rest of the stream; closes it when asked, also on failure.
  static Ref<XmlDocument> LoadXML(Stream& input, bool autoDisposeStream);
  // Parses UTF-8 text; an encoding named in its declaration is ignored.
  static Ref<XmlDocument> FromString(std::string_view xmltext);
  // The parse failures of these throw XmlException.

  // Creates or truncates the file and writes the document as SaveXML does.
  static void SaveXML(const std::string& path, const XmlDocument& xml);
  // Writes indented text with a declaration, UTF-8 with a byte-order mark,
  // then flushes; closes the stream when asked, also on failure.
  static void SaveXML(Stream& output, const XmlDocument& doc, bool autoDisposeStream);
  // ObjectToXml(mData, null) written like SaveXML.
  static void SaveToXML(Stream& output, const Dyn& mData, bool autoDisposeStream);
  // The document as indented text with a declaration, without a mark.
  static std::string ToString(const XmlDocument& doc);
  // The value of the element's first child when it is a text node; null
  // otherwise.
  static Str GetTextValue(const XmlNode& e);

  // --- Binding ---

  // A new document whose root element (named `root_name`, or the run-time
  // type's short name when null) holds `data` in binding form. Members
  // marked IgnoreClone are left out when `cloning`. Write failures (a
  // cyclic graph, a name that is not an XML name) reach the caller.
  static Ref<XmlDocument> ObjectToXml(const Dyn& data, const Str& root_name = Str(),
                                      bool cloning = false);

  // Reads the root with the type its "type" attribute names (none when
  // missing or unknown: a warning and null). Throws ArgumentNullException
  // without a document.
  static Dyn XmlToObject(const Ref<XmlDocument>& doc, const ErrorHandler& error);
  static Dyn XmlToObject(const TypeMeta* type, const Ref<XmlDocument>& doc,
                         const ErrorHandler& error);
  static Dyn XmlToObject(const TypeMeta* type, const Ref<XmlDocument>& doc, bool cloning,
                         const ErrorHandler& error);
  // Reads the root as a T; T's default when it reads as null.
  template <class T>
  static T XmlToObject(const Ref<XmlDocument>& doc, const ErrorHandler& error);

  // Receives each failure caught while reading with the path of the
  // element it was caught at ("UnitInfo/Skills/element[1]/Level"), "..."
  // past the first 64 of one read; also an enumeration name the type does
  // not know, which plain reads pass over without a warning.
  using MemberErrorHandler = std::function<void(const std::string& member, const std::exception&)>;
  // XmlToObject(type, doc, false, ...) for loaders that refuse faulty
  // data: the same logging and result, each failure also to `error`.
  static Dyn XmlToObjectChecked(const TypeMeta* type, const Ref<XmlDocument>& doc,
                                const MemberErrorHandler& error);

  // A deep copy through the binding form: strings, numbers, enums and value
  // records are returned as they are; members marked IgnoreClone, private
  // state and unmarked properties keep what the copy's constructor set;
  // floating values pass through the float format (1/3 becomes 0.33).
  template <class T>
  static T CloneObject(const T& src);

  // Writes `data` into the element, which already has its name.
  static void ObjectToXmlElement(XmlNode data_element, const Dyn& data, bool cloning);
  // The value the element holds, read with `type` as the declared type;
  // null on failure.
  static Dyn ObjectFromXmlElement(const XmlNode& data_element, const TypeMeta* type, bool cloning,
                                  const ErrorHandler& error);
  // Fills the public fields of `data` from the element's children by name
  // ("property." children ignored); each child is assigned even when it
  // reads as null. A failure while assigning reaches the caller.
  static void ObjectFieldsFromXMLElement(const XmlNode& data_element, Object& data, bool cloning,
                                         const ErrorHandler& error);

  // The collection forms. The readers throw on a failure of the
  // collection's own (more children than slots, a duplicate or null key, a
  // null item in a list of values, an unrelated element type); failures
  // of single items are caught as above.
  static void ObjectToXMLElementArray(XmlNode e, const Dyn& array, bool cloning);
  static Dyn ObjectFromXMLElementArray(const XmlNode& e, const TypeMeta& type, bool cloning,
                                       const ErrorHandler& error);
  static void ObjectToXMLElementList(XmlNode e, const Dyn& list, bool cloning);
  static Dyn ObjectFromXMLElementList(const XmlNode& e, const TypeMeta& type, bool cloning,
                                      const ErrorHandler& error);
  static void ObjectToXMLElementMap(XmlNode e, const Dyn& map, bool cloning);
  static Dyn ObjectFromXMLElementMap(const XmlNode& e, const TypeMeta& type, bool cloning,
                                     const ErrorHandler& error);

  // Sets attribute `name` to the type's full name.
  static void SetTypeToAttribute(XmlNode e, const char* name, const TypeMeta& type);
  // The registered type the attribute names; `defaultType` (null) when the
  // attribute is missing, empty or names no known type.
  static const TypeMeta* GetTypeFromAttribute(const XmlNode& e, const char* name,
                                              const TypeMeta* defaultType = nullptr);

  // --- Lookups ---

  // False with `value` null when the attribute is missing, or when
  // `NotNull` and it is empty; otherwise true with its value.
  static bool TryGetAttribute(const XmlNode& e, const char* key, Str& value, bool NotNull = false);
  static Str GetAttribute(const XmlNode& e, const char* key, bool NotNull = false);
  // The first child node whose name equals `childName` exactly (texts are
  // "#text", comments "#comment"); an empty node when there is none.
  static XmlNode FindChild(const XmlNode& e, std::string_view childName);

 private:
  struct ReadContext;
  static Dyn CloneDynamic(const Dyn& src);
  static void Write(XmlNode e, const Dyn& data, bool cloning, int depth);
  static void WriteArray(XmlNode e, const Dyn& array, bool cloning, int depth);
  static void WriteList(XmlNode e, const Dyn& list, bool cloning, int depth);
  static void WriteMap(XmlNode e, const Dyn& map, bool cloning, int depth);
  static void WriteRecord(XmlNode e, const Dyn& record, bool cloning, int depth);
  // `isElement`: the node is known to be an element. `named` receives the
  // known type its "type" attribute names, when it is looked up and fits.
  static Dyn Read(const XmlNode& node, const TypeMeta* fallback, const TypeMeta* bound,
                  const ReadContext& ctx, int depth, bool isElement = false,
                  const TypeMeta** named = nullptr);
  static Dyn ReadAs(const XmlNode& node, const TypeMeta& type, const ReadContext& ctx, int depth);
  static void ReportMember(const XmlNode& node, const std::exception& e, const ReadContext& ctx);
  static Dyn ReadArray(const XmlNode& node, const TypeMeta& type, const ReadContext& ctx,
                       int depth);
  static Dyn ReadList(const XmlNode& node, const TypeMeta& type, const ReadContext& ctx, int depth);
  static Dyn ReadMap(const XmlNode& node, const TypeMeta& type, const ReadContext& ctx, int depth);
  static Dyn ReadRecord(const XmlNode& node, const TypeMeta& type, const ReadContext& ctx,
                        int depth);
};

template <class T>
T XmlUtil::XmlToObject(const Ref<XmlDocument>& doc, const ErrorHandler& error) {
  const Dyn value = XmlToObject(&TypeOf<T>(), doc, false, error);
  T out{};
  if (value.IsNull() || !DynTraits<T>::TryUnbox(value, out)) return T{};
  return out;
}

template <class T>
T XmlUtil::CloneObject(const T& src) {
  const Dyn copy = CloneDynamic(ToDyn(src));
  if (copy.IsNull()) return T{};
  return DynCast<T>(copy);
}

}  // namespace CommonLang
