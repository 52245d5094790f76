// XmlUtil: writing values as binding-form elements and reading them back.

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "base/binding/binding_internal.h"
#include "base/binding/convert.h"
#include "base/binding/parser.h"
#include "base/binding/property_util.h"
#include "base/binding/reflection_util.h"
#include "base/binding/text_internal.h"
#include "base/binding/xml_serializable_attribute.h"
#include "base/binding/xml_util.h"

namespace CommonLang {

namespace {

// Whether the name `name` begins with `prefix`, or is `whole`; compared
// in place, without measuring the name first.
bool HasPrefix(const char* name, std::string_view prefix) {
  for (const char c : prefix)
    if (*name++ != c) return false;
  return true;
}

// Names are short: a loop in line beats a call into the C library.
bool IsNamed(const char* name, std::string_view whole) {
  for (const char c : whole)
    if (*name++ != c) return false;
  return *name == '\0';
}

// Whether a node handle is empty, read off the handle, which is one
// pointer, instead of a call into the parser for each test.
static_assert(sizeof(XmlNode) == sizeof(const void*) && std::is_trivially_copyable_v<XmlNode>);
bool IsEmpty(const XmlNode& node) noexcept {
  return std::bit_cast<const void*>(node) == nullptr;
}

// The types that attributes of one read name, by exact spelling: a few
// names recur through a whole document, and each costs a registry look-up
// under its lock otherwise. Known types only, and only the first few.
class NamedTypes {
 public:
  // XmlUtil::GetTypeFromAttribute(e, attribute).
  const TypeMeta* Find(const XmlNode& e, const char* attribute) {
    const char* const name = e.attribute(attribute).value();  // "" when missing
    if (*name == '\0') return nullptr;
    for (const auto& [known, type] : mKnown)
      if (IsNamed(name, known)) return type;
    const TypeMeta* type = ReflectionUtil::GetType(name);
    if (type != nullptr && mKnown.size() < kMaxKnown) mKnown.emplace_back(name, type);
    return type;
  }

 private:
  static constexpr size_t kMaxKnown = 8;
  std::vector<std::pair<std::string, const TypeMeta*>> mKnown;
};

}  // namespace

struct XmlUtil::ReadContext {
  bool cloning;
  const ErrorHandler* error;
  const MemberErrorHandler* memberError;
  // Paths given so far; past the limit a document full of faults costs no
  // walk over its siblings per fault.
  mutable int pathsGiven = 0;
  // Array slots asked for beyond the items given, over the whole read.
  mutable int64_t unfilled = 0;
  mutable NamedTypes types;
  // Converters are registered at start-up; a read takes the registry as
  // it finds it when it begins.
  const bool scalarParsers = Parser::HasScalarParsers();
};

namespace {

constexpr std::string_view kPropertyPrefix = "property.";

// Arrays whose "ranges" ask for more slots than this, and more than the
// element has children, are refused before anything is allocated; so is
// an array whose slots beyond its children would take one read's total
// of such slots past it (many small arrays asking for empty slots would
// otherwise turn a few bytes each into megabytes).
constexpr int64_t kMaxUnfilledSlots = 65535;

// Interfaces are reference types too; value records are not.
bool IsReference(const TypeMeta& type) {
  return type.IsClass() || type.IsInterface();
}

bool TakesText(const TypeMeta& type) {
  return type.IsAssignableFrom(StringType());
}

XmlNode AppendElement(XmlNode parent, std::string_view name) {
  if (!detail::IsXmlName(name))
    throw XmlException("The name '" + std::string(name) + "' is not a valid XML element name.");
  return parent.append_child(std::string(name).c_str());
}

void SetText(XmlNode e, const Str& text) {
  if (!text.IsNullOrEmpty()) e.append_child(pugi::node_pcdata).set_value(text.c_str());
}

[[noreturn]] void TooDeep() {
  throw InvalidOperationException("The object graph is too deep or cyclic to be bound as XML.");
}

// The public properties of a type, each name once (an override hides the
// declaration it overrides), in name order.
std::vector<const MemberMeta*> SortedProperties(const TypeMeta& type) {
  PropertyUtil::MemberList list;
  for (const MemberMeta* p : type.Properties()) {
    const bool seen = std::any_of(list.begin(), list.end(),
                                  [&](const MemberMeta* q) { return q->Name() == p->Name(); });
    if (!seen) list.push_back(p);
  }
  return PropertyUtil::SortProperties(list);
}

std::vector<const MemberMeta*> SortedInstanceFields(const TypeMeta& type) {
  PropertyUtil::MemberList list;
  for (const MemberMeta* f : type.Fields())
    if (!f->IsStatic()) list.push_back(f);
  return PropertyUtil::SortFields(list);
}

// Whether the marked property takes part in this write or read.
bool Serialises(const MemberMeta& property, bool cloning) {
  const auto attr = PropertyUtil::GetAttribute<XmlSerializableAttribute>(property);
  if (attr == nullptr || attr->NoSerialize()) return false;
  return !(cloning && attr->IgnoreClone());
}

[[noreturn]] void Unrelated(const TypeMeta& named, const TypeMeta& bound, std::string_view where) {
  throw InvalidCastException("The type '" + named.FullName() + "' named by '" + std::string(where) +
                             "' is not a '" + bound.FullName() + "'.");
}

[[noreturn, gnu::cold]] void UnrelatedAt(const XmlNode& e, const char* attribute,
                                         const TypeMeta& named, const TypeMeta& bound) {
  Unrelated(named, bound, std::string(detail::XmlNodeName(e)) + "/@" + attribute);
}

// The type an attribute names, checked against what it must fit.
const TypeMeta* NamedType(const XmlNode& e, const char* attribute, const TypeMeta* bound,
                          NamedTypes& types) {
  const TypeMeta* named = types.Find(e, attribute);
  if (named != nullptr && bound != nullptr && !bound->IsAssignableFrom(*named))
    UnrelatedAt(e, attribute, *named, *bound);
  return named;
}

// A running item type moves to the type an item names, when it fits the
// declared one. The item is read with the type running before it: what
// it names itself comes first in the read.
void Advance(const TypeMeta*& running, const TypeMeta* named, const TypeMeta* bound) {
  if (named != nullptr && (bound == nullptr || bound->IsAssignableFrom(*named))) running = named;
}

[[gnu::cold]] std::string_view JoinedText(const XmlNode& node, std::string& scratch) {
  scratch = detail::XmlInnerText(node);
  return scratch;
}

// The element's inner text (XmlInnerText); in place when it is one text
// node, as value elements are, else joined into `scratch`.
std::string_view InnerText(const XmlNode& node, std::string& scratch) {
  const XmlNode first = node.first_child();
  const pugi::xml_node_type t = first.type();  // node_null when there is none
  if (t == pugi::node_null) return {};
  if ((t == pugi::node_pcdata || t == pugi::node_cdata) && IsEmpty(first.next_sibling()))
    return first.value();
  return JoinedText(node, scratch);
}

[[noreturn, gnu::cold]] void NotAnElement(const XmlNode& node) {
  if (!node) throw InvalidOperationException("An element is missing.");
  throw InvalidCastException("A '" + std::string(detail::XmlNodeName(node)) +
                             "' node stands where an element is needed.");
}

[[noreturn, gnu::cold]] void NoType(const XmlNode& node) {
  const Str named = XmlUtil::GetAttribute(node, "type");
  throw InvalidOperationException(
      "No type for element '" + std::string(node.name()) + "'" +
      (named.IsNullOrEmpty() ? std::string() : " (unknown type '" + named.str() + "')") + ".");
}

Dyn ReadNumber(const XmlNode& node, const TypeMeta& type) {
  std::string scratch;
  const std::string_view text = InnerText(node, scratch);
  return text.empty() ? Dyn() : PrimitiveFromText(text, type);
}

constexpr int kMaxMemberPaths = 64;

// "Root/Member/element[2]": element names from the root down; an index
// among same-named siblings where there are several.
std::string ElementPath(const XmlNode& node) {
  std::vector<std::string> parts;
  for (XmlNode n = node; n && n.type() != pugi::node_document; n = n.parent()) {
    const std::string_view name = detail::XmlNodeName(n);
    int before = 0;
    int after = 0;
    for (XmlNode s = n.previous_sibling(); s; s = s.previous_sibling())
      if (detail::XmlNodeName(s) == name) ++before;
    for (XmlNode s = n.next_sibling(); s; s = s.next_sibling())
      if (detail::XmlNodeName(s) == name) ++after;
    std::string part(name);
    if (before + after > 0) part += "[" + std::to_string(before) + "]";
    parts.push_back(std::move(part));
  }
  std::string path;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += *it;
  }
  return path;
}

}  // namespace

void XmlUtil::ReportMember(const XmlNode& node, const std::exception& e, const ReadContext& ctx) {
  if (ctx.memberError == nullptr || !*ctx.memberError) return;
  const bool named = ctx.pathsGiven < kMaxMemberPaths;
  if (named) ++ctx.pathsGiven;
  (*ctx.memberError)(named ? ElementPath(node) : std::string("..."), e);
}

// ---- Writing ----

Ref<XmlDocument> XmlUtil::ObjectToXml(const Dyn& data, const Str& root_name, bool cloning) {
  if (root_name.IsNull() && data.IsNull()) throw ArgumentNullException("data");
  auto doc = New<XmlDocument>();
  XmlNode root = AppendElement(
      *doc, root_name.IsNull() ? std::string_view(data.Type()->Name()) : root_name.view());
  Write(root, data, cloning, 0);
  return doc;
}

void XmlUtil::ObjectToXmlElement(XmlNode data_element, const Dyn& data, bool cloning) {
  Write(data_element, data, cloning, 0);
}

void XmlUtil::Write(XmlNode e, const Dyn& data, bool cloning, int depth) {
  if (data.IsNull()) return;
  if (depth > kMaxDepth) TooDeep();
  const TypeMeta& type = *data.Type();
  if (type.IsPrimitive() || type.IsEnum() || TakesText(type)) {
    SetText(e, Parser::ObjectToString(data));
    return;
  }
  if (type.IsArray()) return WriteArray(e, data, cloning, depth);
  if (!IsReference(type) || data.IsBoxed() || data.ObjectRef() == nullptr)
    return;  // a value record
  if (type.IsMap()) return WriteMap(e, data, cloning, depth);
  if (type.IsList()) return WriteList(e, data, cloning, depth);
  WriteRecord(e, data, cloning, depth);
}

void XmlUtil::ObjectToXMLElementArray(XmlNode e, const Dyn& array, bool cloning) {
  WriteArray(e, array, cloning, 0);
}

void XmlUtil::WriteArray(XmlNode e, const Dyn& array, bool cloning, int depth) {
  const TypeMeta& type = *array.Type();
  const ArrayOps* ops = type.GetArrayOps();
  if (ops == nullptr)
    throw NotSupportedException("Arrays of type " + type.FullName() + " cannot be written.");
  const Object& obj = *array.ObjectRef();
  auto lengths = New<Array<int32_t>>(type.ArrayRank());
  for (int32_t d = 0; d < type.ArrayRank(); ++d) (*lengths)[d] = ops->length(obj, d);
  SetTypeToAttribute(e, "type", type);
  SetTypeToAttribute(e, "element_type", *type.ElementType());
  e.append_attribute("rank").set_value(std::to_string(type.ArrayRank()).c_str());
  e.append_attribute("ranges").set_value(Parser::ObjectToString(Dyn(lengths)).c_str());
  const int32_t n = ops->count(obj);
  for (int32_t i = 0; i < n; ++i)
    Write(e.append_child("element"), ops->get(obj, i), cloning, depth + 1);
}

void XmlUtil::ObjectToXMLElementList(XmlNode e, const Dyn& list, bool cloning) {
  WriteList(e, list, cloning, 0);
}

void XmlUtil::WriteList(XmlNode e, const Dyn& list, bool cloning, int depth) {
  const TypeMeta& type = *list.Type();
  const ListOps* ops = type.GetListOps();
  if (ops == nullptr)
    throw NotSupportedException("Lists of type " + type.FullName() + " cannot be written.");
  const bool generic = type.IsGeneric();
  if (generic) SetTypeToAttribute(e, "element_type", *type.GenericArguments()[0]);
  const Object& obj = *list.ObjectRef();
  const int32_t n = ops->count(obj);
  for (int32_t i = 0; i < n; ++i) {
    const Dyn item = ops->get(obj, i);
    XmlNode child = e.append_child("element");
    if (!generic) {
      if (item.IsNull())
        throw InvalidOperationException(
            "A null item of a list without element type has no type to write.");
      SetTypeToAttribute(child, "type", *item.Type());
    }
    Write(child, item, cloning, depth + 1);
  }
}

void XmlUtil::ObjectToXMLElementMap(XmlNode e, const Dyn& map, bool cloning) {
  WriteMap(e, map, cloning, 0);
}

void XmlUtil::WriteMap(XmlNode e, const Dyn& map, bool cloning, int depth) {
  const TypeMeta& type = *map.Type();
  const MapOps* ops = type.GetMapOps();
  if (ops == nullptr)
    throw NotSupportedException("Maps of type " + type.FullName() + " cannot be written.");
  const bool generic = type.IsGeneric() && type.GenericArguments().size() >= 2;
  if (generic) {
    SetTypeToAttribute(e, "key_type", *type.GenericArguments()[0]);
    SetTypeToAttribute(e, "value_type", *type.GenericArguments()[1]);
  }
  ops->forEach(*map.ObjectRef(), [&](const Dyn& key, const Dyn& value) {
    XmlNode entry = e.append_child("element");
    XmlNode k = entry.append_child("key");
    XmlNode v = entry.append_child("value");
    if (!generic) {
      if (value.IsNull())
        throw InvalidOperationException(
            "A null value of a map without value type has no type to write.");
      SetTypeToAttribute(k, "type", *key.Type());
      SetTypeToAttribute(v, "type", *value.Type());
    }
    Write(k, key, cloning, depth + 1);
    Write(v, value, cloning, depth + 1);
  });
}

void XmlUtil::WriteRecord(XmlNode e, const Dyn& record, bool cloning, int depth) {
  const TypeMeta& type = *record.Type();
  const Object* obj = record.ObjectRef().get();
  SetTypeToAttribute(e, "type", type);
  for (const MemberMeta* field : SortedInstanceFields(type)) {
    const Dyn value = field->GetValue(obj);
    if (value.IsNull()) continue;
    Write(AppendElement(e, field->Name()), value, cloning, depth + 1);
  }
  for (const MemberMeta* property : SortedProperties(type)) {
    if (!Serialises(*property, cloning)) continue;
    const Dyn value = property->GetValue(obj);
    if (value.IsNull()) continue;
    Write(AppendElement(e, std::string(kPropertyPrefix) + property->Name()), value, cloning,
          depth + 1);
  }
}

// ---- Reading ----

Dyn XmlUtil::XmlToObject(const Ref<XmlDocument>& doc, const ErrorHandler& error) {
  if (doc == nullptr) throw ArgumentNullException("doc");
  const TypeMeta* type = GetTypeFromAttribute(doc->document_element(), "type");
  const ReadContext ctx{false, &error, nullptr, 0, 0, {}};
  // No declared type: whatever registered class the root names.
  return Read(doc->document_element(), type, nullptr, ctx, 0);
}

Dyn XmlUtil::XmlToObject(const TypeMeta* type, const Ref<XmlDocument>& doc,
                         const ErrorHandler& error) {
  return XmlToObject(type, doc, false, error);
}

Dyn XmlUtil::XmlToObjectChecked(const TypeMeta* type, const Ref<XmlDocument>& doc,
                                const MemberErrorHandler& error) {
  if (doc == nullptr) throw ArgumentNullException("doc");
  const ErrorHandler none;
  const ReadContext ctx{false, &none, &error, 0, 0, {}};
  return Read(doc->document_element(), type, type, ctx, 0);
}

Dyn XmlUtil::XmlToObject(const TypeMeta* type, const Ref<XmlDocument>& doc, bool cloning,
                         const ErrorHandler& error) {
  if (doc == nullptr) throw ArgumentNullException("doc");
  return ObjectFromXmlElement(doc->document_element(), type, cloning, error);
}

Dyn XmlUtil::ObjectFromXmlElement(const XmlNode& data_element, const TypeMeta* type, bool cloning,
                                  const ErrorHandler& error) {
  const ReadContext ctx{cloning, &error, nullptr, 0, 0, {}};
  return Read(data_element, type, type, ctx, 0);
}

Dyn XmlUtil::Read(const XmlNode& node, const TypeMeta* fallback, const TypeMeta* bound,
                  const ReadContext& ctx, int depth, bool isElement, const TypeMeta** named) {
  try {
    // A missing node is no element either.
    if (!isElement && node.type() != pugi::node_element) NotAnElement(node);
    if (depth > kMaxDepth) TooDeep();
    // The effective type: a known type named by "type", else the declared one.
    const TypeMeta* type = NamedType(node, "type", bound, ctx.types);
    if (named != nullptr) *named = type;
    if (type == nullptr) type = fallback;
    if (type == nullptr) NoType(node);
    // Most elements are numbers: their text is read in place, without
    // the parser's registry or a copy.
    if (type->IsPrimitive() && !ctx.scalarParsers) return ReadNumber(node, *type);
    return ReadAs(node, *type, ctx, depth);
  } catch (const std::exception& e) {
    log().Warn(e.what(), e);
    if (ctx.error != nullptr && *ctx.error) (*ctx.error)(e);
    ReportMember(node, e, ctx);
    return Dyn();
  }
}

Dyn XmlUtil::ReadAs(const XmlNode& node, const TypeMeta& type, const ReadContext& ctx, int depth) {
  std::string scratch;
  if (type.IsPrimitive() || type.IsEnum()) {
    const Str text(InnerText(node, scratch));
    Dyn value = Parser::StringToObject(text, type);
    // An unknown enumeration name is no value and no warning; a checked
    // read still hears of it, since the member silently keeps its default.
    if (value.IsNull() && !text.IsNullOrEmpty() && ctx.memberError != nullptr && *ctx.memberError)
      ReportMember(node, FormatException("'" + text.str() + "' is no value of " + type.FullName() + "."), ctx);
    return value;
  }
  if (TakesText(type)) return Dyn(Str(InnerText(node, scratch)));
  if (type.IsArray()) return ReadArray(node, type, ctx, depth);
  if (!IsReference(type)) return Dyn();  // a value record is not restored
  if (type.IsMap()) return ReadMap(node, type, ctx, depth);
  if (type.IsList()) return ReadList(node, type, ctx, depth);
  return ReadRecord(node, type, ctx, depth);
}

Dyn XmlUtil::ObjectFromXMLElementArray(const XmlNode& e, const TypeMeta& type, bool cloning,
                                       const ErrorHandler& error) {
  const ReadContext ctx{cloning, &error, nullptr, 0, 0, {}};
  return ReadArray(e, type, ctx, 0);
}

Dyn XmlUtil::ReadArray(const XmlNode& node, const TypeMeta& type, const ReadContext& ctx,
                       int depth) {
  // "rank" must be a number, although "ranges" alone gives the shape.
  const Str rank = GetAttribute(node, "rank");
  if (Parser::StringToObject(rank, TypeOf<int32_t>()).IsNull())
    throw FormatException("The array element '" + std::string(node.name()) + "' has no \"rank\".");
  const TypeMeta* element = ctx.types.Find(node, "element_type");
  if (element == nullptr)
    throw InvalidOperationException("Unknown element_type '" +
                                    GetAttribute(node, "element_type").str() + "'.");
  const auto lengths = DynCast<Ref<Array<int32_t>>>(
      Parser::StringToObject(GetAttribute(node, "ranges"), TypeOf<Ref<Array<int32_t>>>()));
  if (lengths == nullptr)
    throw ArgumentNullException("lengths", "The array element has no \"ranges\".");
  const TypeMeta* arrayType = element->ArrayTypeOf(lengths->Length());
  if (arrayType == nullptr || arrayType->GetArrayOps() == nullptr)
    throw NotSupportedException("No array of rank " + std::to_string(lengths->Length()) + " of " +
                                element->FullName() + " is known.");
  if (!type.IsAssignableFrom(*arrayType))
    Unrelated(*arrayType, type, std::string(node.name()) + "/@element_type");
  int64_t slots = 1;
  for (const int32_t n : *lengths) {
    if (n < 0) throw OverflowException("Arithmetic operation resulted in an overflow.");
    slots *= n;
    if (slots > INT32_MAX) throw OverflowException("Array dimensions exceeded supported range.");
  }
  const int64_t children = std::distance(node.children().begin(), node.children().end());
  if (slots > std::max(kMaxUnfilledSlots, children))
    throw OverflowException("The array asks for " + std::to_string(slots) + " slots but holds " +
                            std::to_string(children) + " items.");
  const int64_t unfilled = std::max<int64_t>(slots - children, 0);
  if (unfilled > kMaxUnfilledSlots - ctx.unfilled)
    throw OverflowException("The arrays of the document ask for more than " +
                            std::to_string(kMaxUnfilledSlots) + " slots beyond their items.");
  ctx.unfilled += unfilled;
  Ref<Object> array = element->CreateArray(lengths->Span());
  const ArrayOps& ops = *arrayType->GetArrayOps();
  int32_t k = 0;
  for (const XmlNode& child : node.children()) {
    // Every child node takes a slot, comments included.
    const Dyn item = Read(child, element, element, ctx, depth + 1);
    if (k >= slots)
      throw IndexOutOfRangeException("The array has more items than its " + std::to_string(slots) +
                                     " slots.");
    ops.set(*array, k, item);
    ++k;
  }
  return Dyn(array);
}

Dyn XmlUtil::ObjectFromXMLElementList(const XmlNode& e, const TypeMeta& type, bool cloning,
                                      const ErrorHandler& error) {
  const ReadContext ctx{cloning, &error, nullptr, 0, 0, {}};
  return ReadList(e, type, ctx, 0);
}

Dyn XmlUtil::ReadList(const XmlNode& node, const TypeMeta& type, const ReadContext& ctx,
                      int depth) {
  const ListOps* ops = type.GetListOps();
  if (ops == nullptr)
    throw NotSupportedException("Lists of type " + type.FullName() + " cannot be read.");
  const TypeMeta* bound = type.IsGeneric() ? type.GenericArguments()[0] : nullptr;
  const TypeMeta* running = NamedType(node, "element_type", bound, ctx.types);
  const Dyn list = type.CreateInstance();
  Object& obj = *list.ObjectRef();
  for (const XmlNode& child : node.children()) {
    const TypeMeta* named = nullptr;
    const Dyn item = Read(child, running, bound, ctx, depth + 1, false, &named);
    Advance(running, named, bound);
    if (item.IsNull() && bound != nullptr && bound->IsValueType())
      detail::ThrowNullListItem(*bound);
    ops->add(obj, item);
  }
  return list;
}

Dyn XmlUtil::ObjectFromXMLElementMap(const XmlNode& e, const TypeMeta& type, bool cloning,
                                     const ErrorHandler& error) {
  const ReadContext ctx{cloning, &error, nullptr, 0, 0, {}};
  return ReadMap(e, type, ctx, 0);
}

Dyn XmlUtil::ReadMap(const XmlNode& node, const TypeMeta& type, const ReadContext& ctx, int depth) {
  const MapOps* ops = type.GetMapOps();
  if (ops == nullptr)
    throw NotSupportedException("Maps of type " + type.FullName() + " cannot be read.");
  const bool generic = type.IsGeneric() && type.GenericArguments().size() >= 2;
  const TypeMeta* keyBound = generic ? type.GenericArguments()[0] : nullptr;
  const TypeMeta* valueBound = generic ? type.GenericArguments()[1] : nullptr;
  const TypeMeta* keyType = NamedType(node, "key_type", keyBound, ctx.types);
  const TypeMeta* valueType = NamedType(node, "value_type", valueBound, ctx.types);
  const Dyn map = type.CreateInstance();
  Object& obj = *map.ObjectRef();
  for (const XmlNode& entry : node.children()) {
    // The first child is the key, the second the value; names unchecked.
    const XmlNode keyNode = entry.first_child();
    const XmlNode valueNode = keyNode ? keyNode.next_sibling() : XmlNode();
    const TypeMeta* keyNamed = nullptr;
    const TypeMeta* valueNamed = nullptr;
    const Dyn key = Read(keyNode, keyType, keyBound, ctx, depth + 2, false, &keyNamed);
    const Dyn value = Read(valueNode, valueType, valueBound, ctx, depth + 2, false, &valueNamed);
    Advance(keyType, keyNamed, keyBound);
    Advance(valueType, valueNamed, valueBound);
    if (key.IsNull()) throw ArgumentNullException("key");
    if (value.IsNull() && valueBound != nullptr && valueBound->IsValueType())
      throw ArgumentNullException(
          "value", "A null value cannot be stored in a map of " + valueBound->FullName() + ".");
    if (ops->containsKey(obj, key))
      throw DuplicateKeyException("An item with the same key has already been added. Key: " +
                                  key.ToString().str());
    ops->put(obj, key, value);
  }
  return map;
}

Dyn XmlUtil::ReadRecord(const XmlNode& node, const TypeMeta& type, const ReadContext& ctx,
                        int depth) {
  // ReflectionUtil::CreateInstance for a type that is no array, without
  // copying its name for a failure that rarely comes.
  Dyn made;
  try {
    made = type.CreateInstance();
  } catch (...) {
    throw Exception(type.FullName(), std::current_exception());
  }
  Object* obj = made.ObjectRef().get();
  if (obj == nullptr) return Dyn();
  // Fields come in this order when the writer wrote them: each child is
  // tried against the next one before it is looked up by name.
  const std::span<const MemberMeta* const> inOrder = type.InstanceFieldsByName();
  size_t next = 0;
  for (XmlNode child = node.first_child(); !IsEmpty(child); child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const char* const cname = child.name();
    const bool isProperty = HasPrefix(cname, kPropertyPrefix);
    const MemberMeta* member = nullptr;
    if (!isProperty && next < inOrder.size() && IsNamed(cname, inOrder[next]->Name())) {
      member = inOrder[next++];
    } else if (isProperty) {
      member = type.GetProperty(std::string_view(cname).substr(kPropertyPrefix.size()));
      if (member == nullptr || !Serialises(*member, ctx.cloning)) continue;
    } else {
      // Instance fields only: the writer never writes static ones, and data
      // must not reach process-wide state.
      member = type.GetField(cname);
      if (member == nullptr || member->IsStatic()) continue;
    }
    const TypeMeta* valueType = &member->ValueType();
    const Dyn value = Read(child, valueType, valueType, ctx, depth + 1, true);
    if (!value.IsNull()) member->SetValue(obj, value);
  }
  return made;
}

void XmlUtil::ObjectFieldsFromXMLElement(const XmlNode& data_element, Object& data, bool cloning,
                                         const ErrorHandler& error) {
  const ReadContext ctx{cloning, &error, nullptr, 0, 0, {}};
  const TypeMeta& type = TypeOf(data);
  for (const XmlNode& child : data_element.children()) {
    if (child.type() != pugi::node_element) continue;
    const std::string_view name = child.name();
    if (detail::StartsWith(name, kPropertyPrefix)) continue;
    const MemberMeta* field = type.GetField(name);
    if (field == nullptr || field->IsStatic()) continue;
    field->SetValue(&data, Read(child, &field->ValueType(), &field->ValueType(), ctx, 1));
  }
}

// ---- Copies ----

Dyn XmlUtil::CloneDynamic(const Dyn& src) {
  if (src.IsNull()) return src;
  const TypeMeta& type = *src.Type();
  if (type.IsPrimitive() || type.IsEnum() || TakesText(type) || src.IsBoxed()) return src;
  if (!IsReference(type)) return src;
  const Ref<XmlDocument> doc = ObjectToXml(src, "cloning", true);
  return XmlToObject(&type, doc, true, nullptr);
}

}  // namespace CommonLang
