/*
 * Finds, sorts, reads and writes class members through their MemberMeta, and walks object graphs
 * for fields that carry a given attribute. The walk starts in CollectFieldAttributeValues and
 * recurses through maps, lists, arrays and instance fields, adding its finds to the caller's list.
 * The lookups answer null when nothing fits.
 */
#include "base/binding/property_util.h"

#include <algorithm>

#include "base/log/logger_factory.h"

namespace CommonLang {

Logger& PropertyUtil::log() {
  static const Ref<Logger> logger = LoggerFactory::GetLogger("PropertyUtil");
  return *logger;
}

// Gives the first match in the order of Attributes(); an attribute of a class derived from
// attributeType matches too.
Ref<Attribute> PropertyUtil::GetAttributeByType(const MemberMeta& field, const TypeMeta& attributeType) {
  for (const auto& a : field.Attributes())
    if (attributeType.IsAssignableFrom(TypeOf(*a))) return a;
  return nullptr;
}

PropertyUtil::MemberList& PropertyUtil::SortFields(MemberList& fields) {
  // The stable sort keeps members that compare equal in their incoming order.
  std::stable_sort(fields.begin(), fields.end(),
                   [](const MemberMeta* a, const MemberMeta* b) { return FieldSorter().Compare(a, b) < 0; });
  return fields;
}

PropertyUtil::MemberList& PropertyUtil::SortProperties(MemberList& properties) { return SortFields(properties); }

void PropertyUtil::CollectFieldAttributeValues(const Dyn& data, const TypeMeta& attributeType,
                                               List<Ref<FieldAttributeValue>>& collection) {
  WalkFieldAttributes(data, attributeType, collection, 0);
}

void PropertyUtil::WalkFieldAttributes(const Dyn& data, const TypeMeta& attributeType,
                                       List<Ref<FieldAttributeValue>>& out, int depth) {
  if (data.IsNull()) return;
  // No record is kept of visited objects: one reachable by two paths is walked twice, and a cycle
  // ends only here. Finds added before the throw stay in the list.
  if (depth > kMaxWalkDepth) throw InvalidOperationException("Object graph is too deep or cyclic.");
  const TypeMeta& type = *data.Type();
  const Ref<Object>& obj = data.ObjectRef();
  if (obj == nullptr || data.IsBoxed()) return;  // not a class instance
  // Maps, lists and arrays are tested before the class case so that their items are walked and not
  // their own fields. Of a map only the values are walked, not the keys.
  if (const MapOps* map = type.GetMapOps()) {
    map->forEach(*obj, [&](const Dyn&, const Dyn& v) { WalkFieldAttributes(v, attributeType, out, depth + 1); });
    return;
  }
  if (const ListOps* list = type.GetListOps()) {
    const int32_t n = list->count(*obj);
    for (int32_t i = 0; i < n; ++i) WalkFieldAttributes(list->get(*obj, i), attributeType, out, depth + 1);
    return;
  }
  if (const ArrayOps* array = type.GetArrayOps()) {
    const int32_t n = array->count(*obj);
    for (int32_t i = 0; i < n; ++i) WalkFieldAttributes(array->get(*obj, i), attributeType, out, depth + 1);
    return;
  }
  if (!type.IsClass()) return;
  for (const MemberMeta* f : type.Fields()) {
    if (f->IsStatic()) continue;
    const Dyn value = f->GetValue(obj.get());
    if (value.IsNull()) continue;
    // A field with the attribute is recorded and its value not entered, so attributed fields
    // deeper inside that value are not reported. Null fields were skipped above and give no
    // record.
    if (Ref<Attribute> attr = GetAttributeByType(*f, attributeType)) {
      out.Add(New<FieldAttributeValue>(std::move(attr), f, obj, value));
    } else {
      WalkFieldAttributes(value, attributeType, out, depth + 1);
    }
  }
}

std::string PropertyUtil::ToTypeDefineString(const TypeMeta& type) {
  if (!type.IsGeneric()) return type.Name();
  std::string name = type.Name();
  // Cuts the arity mark: Map`2 with the arguments A and List`1 of B becomes "Map<A, List<B>>".
  const size_t tick = name.find('`');
  if (tick != std::string::npos && tick >= 1) name.resize(tick);
  name += "<";
  const auto args = type.GenericArguments();
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) name += ", ";
    name += ToTypeDefineString(*args[i]);
  }
  name += ">";
  return name;
}

Dyn PropertyUtil::GetMemberValue(const MemberMeta* member, Object* obj) {
  if (member == nullptr) return Dyn();
  if (member->IsField()) return member->GetValue(obj);
  // A property without a getter gives null, which the caller cannot tell from a null value.
  if (member->IsProperty() && member->HasGetter()) return member->GetValue(obj);
  return Dyn();
}

void PropertyUtil::SetMemberValue(const MemberMeta* member, Object* obj, const Dyn& value) {
  if (member == nullptr) return;
  if (member->IsField()) {
    member->SetValue(obj, value);
  } else if (member->IsProperty() && member->HasSetter()) {
    member->SetValue(obj, value);
  }
}

// A method that takes parameters counts as not found, and an exception from the lookup is logged
// and also gives null.
const MemberMeta* PropertyUtil::FindMethod(const TypeMeta& type, std::string_view name) {
  try {
    const MemberMeta* m = type.GetMethod(name);
    return (m != nullptr && m->ParameterCount() == 0) ? m : nullptr;
  } catch (const std::exception& e) {
    LogReadFailure(e);
    return nullptr;
  }
}

void PropertyUtil::LogReadFailure(const std::exception& e) { log().Error(e.what(), e); }

}  // namespace CommonLang
