/*
 * Scans an owner class once for members of the accepted types and builds two views of them: a list
 * sorted by name and a map from name to record. The public constructor delegates twice, first
 * joining the value type with the compatible ones, then collecting, so that both views come from
 * one scan. Writes look the record up in the map and convert the value before storing it.
 */
#include "base/binding/fields_map.h"

#include <algorithm>

namespace CommonLang {
namespace {

std::vector<const TypeMeta*> WithFieldType(const TypeMeta& fieldType,
                                           std::span<const TypeMeta* const> more) {
  std::vector<const TypeMeta*> types{&fieldType};
  types.insert(types.end(), more.begin(), more.end());
  return types;
}

// Compares description addresses, so a derived or convertible type does not match.
bool IsOneOf(const TypeMeta& type, const std::vector<const TypeMeta*>& types) {
  return std::find(types.begin(), types.end(), &type) != types.end();
}

// Fields, then properties, then parameterless methods, each in the
// type's own member order.
std::vector<Ref<MemberDescAttribute>> Collect(const TypeMeta& objType,
                                              const std::vector<const TypeMeta*>& types) {
  std::vector<Ref<MemberDescAttribute>> found;
  for (const MemberMeta* f : objType.Fields())
    if (IsOneOf(f->ValueType(), types)) found.push_back(New<MemberDescAttribute>(f));
  for (const MemberMeta* p : objType.Properties())
    if (IsOneOf(p->ValueType(), types)) found.push_back(New<MemberDescAttribute>(p));
  for (const MemberMeta* m : objType.Methods())
    if (m->ParameterCount() == 0 && IsOneOf(m->ValueType(), types))
      found.push_back(New<MemberDescAttribute>(m));
  return found;
}

List<Ref<MemberDescAttribute>> SortedByName(const std::vector<Ref<MemberDescAttribute>>& found) {
  List<Ref<MemberDescAttribute>> list;
  list.AddRange(found);
  list.Sort([](const Ref<MemberDescAttribute>& a, const Ref<MemberDescAttribute>& b) {
    return a->CompareTo(*b);
  });
  return list;
}

// A later Put under the same name wins, and Collect lists methods last: a method Size hides a
// field Size here, while ListFields holds both.
HashMap<Str, Ref<MemberDescAttribute>> ByName(const std::vector<Ref<MemberDescAttribute>>& found) {
  HashMap<Str, Ref<MemberDescAttribute>> map;
  for (const auto& desc : found) map.Put(Str(desc->DataField->Name()), desc);
  return map;
}

}  // namespace

FieldsMap::FieldsMap(const TypeMeta& objType, const TypeMeta& fieldType,
                     std::span<const TypeMeta* const> compatibilityTypes)
    : FieldsMap(objType, fieldType, WithFieldType(fieldType, compatibilityTypes)) {}

// `types` is copied for the next constructor, not moved: argument order is unspecified, and a move
// could empty it before Collect reads it.
FieldsMap::FieldsMap(const TypeMeta& objType, const TypeMeta& fieldType,
                     std::vector<const TypeMeta*> types)
    : FieldsMap(objType, fieldType, types, Collect(objType, types)) {}

FieldsMap::FieldsMap(const TypeMeta& objType, const TypeMeta& fieldType,
                     std::vector<const TypeMeta*> types, const Found& found)
    : ObjectType(&objType),
      FieldType(&fieldType),
      CompatibilityTypes(std::move(types)),
      ListFields(SortedByName(found)),
      fieldmap(ByName(found)) {}

Ref<MemberDescAttribute> FieldsMap::GetFieldDesc(std::string_view fieldName) const {
  return fieldmap.Get(Str(fieldName));
}

void FieldsMap::SetValue(Object* owner, std::string_view fieldName, const Dyn& value) const {
  const Ref<MemberDescAttribute> desc = GetFieldDesc(fieldName);
  if (desc == nullptr) return;
  // ConvertTo runs outside the record's own try block, so its exception reaches the caller.
  desc->SetValue(owner, ConvertTo(value, *desc->FieldType));
}

}  // namespace CommonLang
