#pragma once

// PropertyUtil: attribute lookups, member sorting, object-graph walks and
// member access by name, on the type descriptions.

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "base/binding/dyn.h"
#include "base/binding/name_order.h"
#include "base/binding/type_meta.h"
#include "base/binding/type_of.h"
#include "base/lang/list.h"
#include "base/log/logger.h"

namespace CommonLang {

// One field found by CollectFieldAttributeValues: the attribute, the field,
// the object that holds it and the field's value.
class FieldAttributeValue : public Object {
 public:
  FieldAttributeValue(Ref<Attribute> attributeData, const MemberMeta* field, Ref<Object> fieldOwner, Dyn fieldValue)
      : AttributeData(std::move(attributeData)),
        Field(field),
        FieldOwner(std::move(fieldOwner)),
        FieldValue(std::move(fieldValue)) {}
  Ref<Attribute> AttributeData;
  const MemberMeta* Field;
  Ref<Object> FieldOwner;
  Dyn FieldValue;
};

template <class TAttr, class TValue>
class TFieldAttributeValue : public Object {
 public:
  // REQUIRES: `value` holds a TValue (throws InvalidCastException).
  TFieldAttributeValue(const MemberMeta* field, Ref<TAttr> attribute, const Dyn& value, Ref<Object> owner)
      : AttributeData(std::move(attribute)), Field(field), FieldOwner(std::move(owner)), FieldValue(DynCast<TValue>(value)) {}
  Ref<TAttr> AttributeData;
  const MemberMeta* Field;
  Ref<Object> FieldOwner;
  TValue FieldValue;
};

class PropertyUtil {
 public:
  using MemberList = std::vector<const MemberMeta*>;

  // The first attribute that is a T declared on the type, else on its
  // base, and so on; never one on the root object type. Null when none.
  template <class T>
  static Ref<T> GetAttribute(const TypeMeta& type) {
    for (const TypeMeta* t = &type; t != nullptr && t != &ObjectType(); t = t->BaseType()) {
      for (const auto& a : t->Attributes())
        if (auto hit = std::dynamic_pointer_cast<T>(a)) return hit;
    }
    return nullptr;
  }
  // The first attribute that is a T declared on the member itself.
  template <class T>
  static Ref<T> GetAttribute(const MemberMeta& member) {
    for (const auto& a : member.Attributes())
      if (auto hit = std::dynamic_pointer_cast<T>(a)) return hit;
    return nullptr;
  }
  // The first attribute of the field that is an instance of `attributeType`.
  static Ref<Attribute> GetAttributeByType(const MemberMeta& field, const TypeMeta& attributeType);
  // The attribute T of the enum member that has this value; null when no
  // member has it.
  template <class T>
  static Ref<T> GetEnumAttribute(const Dyn& value) {
    if (!value.IsEnum()) return nullptr;
    const Str name = value.Type()->EnumName(value.Signed());
    if (name.IsNull()) return nullptr;
    for (const auto& m : value.Type()->EnumMembers()) {
      if (m.name != name.view()) continue;
      for (const auto& a : m.attributes)
        if (auto hit = std::dynamic_pointer_cast<T>(a)) return hit;
      return nullptr;
    }
    return nullptr;
  }

  // Sort members by name (the system's name order); return the same list.
  static MemberList& SortFields(MemberList& fields);
  static MemberList& SortProperties(MemberList& properties);

  // Walks the object graph from `data`, appending every value that is a T:
  // into map values (not keys), collection elements and the non-static
  // fields of objects; value types are not walked into. An object reached
  // twice is collected twice. Throws InvalidOperationException on a graph
  // deeper than kMaxWalkDepth (a cycle).
  template <class T>
  static void CollectFieldTypeValues(const Dyn& data, List<Ref<T>>& collection) {
    Walk(data, 0, [&](const Dyn& v) {
      if (auto hit = std::dynamic_pointer_cast<T>(v.ObjectRef()); hit && !v.IsBoxed()) collection.Add(hit);
    });
  }
  // Walks like the above; a field that carries an attribute of
  // `attributeType` and holds a value is reported and not walked into.
  static void CollectFieldAttributeValues(const Dyn& data, const TypeMeta& attributeType,
                                          List<Ref<FieldAttributeValue>>& collection);
  template <class TAttr, class TValue>
  static void CollectFieldAttributeValuesGeneric(const Dyn& data, List<Ref<TFieldAttributeValue<TAttr, TValue>>>& collection) {
    List<Ref<FieldAttributeValue>> found;
    CollectFieldAttributeValues(data, TypeOf<TAttr>(), found);
    for (const auto& f : found) {
      collection.Add(New<TFieldAttributeValue<TAttr, TValue>>(f->Field, std::dynamic_pointer_cast<TAttr>(f->AttributeData),
                                                              f->FieldValue, f->FieldOwner));
    }
  }

  // A type name as written in source: "HashMap<UnitInfo, SkillTemplate>".
  static std::string ToTypeDefineString(const TypeMeta& type);

  // Reads a field, else a property, else the result of a parameterless
  // method of that name, as a T. Failures are logged at ERROR and the next
  // kind is tried; T's default value when none gives one.
  template <class T>
  static T GetFieldOrPropertyOrMethodValue(const Ref<Object>& componentData, std::string_view fieldName) {
    const TypeMeta& type = TypeOf(*componentData);
    T out{};
    if (const MemberMeta* f = type.GetField(fieldName); f && TryRead(*f, componentData, out, false)) return out;
    if (const MemberMeta* p = type.GetProperty(fieldName); p && TryRead(*p, componentData, out, false)) return out;
    if (const MemberMeta* m = FindMethod(type, fieldName); m && TryRead(*m, componentData, out, true)) return out;
    return T{};
  }

  // A field's value, a property's value through its getter, or null for
  // any other member (or a null member). Failures propagate.
  static Dyn GetMemberValue(const MemberMeta* member, Object* obj);
  // Stores into a field, or through a property's setter; does nothing for
  // other members. Failures propagate.
  static void SetMemberValue(const MemberMeta* member, Object* obj, const Dyn& value);

  static Logger& log();

  static constexpr int kMaxWalkDepth = 512;

 private:
  template <class Visit>
  static void Walk(const Dyn& value, int depth, const Visit& visit);
  static void WalkFieldAttributes(const Dyn& data, const TypeMeta& attributeType, List<Ref<FieldAttributeValue>>& out,
                                  int depth);
  static const MemberMeta* FindMethod(const TypeMeta& type, std::string_view name);
  static void LogReadFailure(const std::exception& e);

  template <class T>
  static bool TryRead(const MemberMeta& member, const Ref<Object>& owner, T& out, bool invoke) {
    try {
      const Dyn v = invoke ? member.Invoke(owner.get(), {}) : member.GetValue(owner.get());
      if (!v.IsNull() && DynTraits<T>::TryUnbox(v, out)) return true;
      throw InvalidCastException("Specified cast is not valid.");
    } catch (const std::exception& e) {
      LogReadFailure(e);
      return false;
    }
  }
};

template <class Visit>
void PropertyUtil::Walk(const Dyn& value, int depth, const Visit& visit) {
  if (value.IsNull()) return;
  if (depth > kMaxWalkDepth) throw InvalidOperationException("Object graph is too deep or cyclic.");
  visit(value);
  const TypeMeta& type = *value.Type();
  if (!type.IsClass() || type.IsPrimitive() || value.ObjectRef() == nullptr || value.IsBoxed()) return;
  const Object& obj = *value.ObjectRef();
  if (const MapOps* map = type.GetMapOps()) {
    map->forEach(obj, [&](const Dyn&, const Dyn& v) { Walk(v, depth + 1, visit); });
    return;
  }
  if (const ListOps* list = type.GetListOps()) {
    const int32_t n = list->count(obj);
    for (int32_t i = 0; i < n; ++i) Walk(list->get(obj, i), depth + 1, visit);
    return;
  }
  if (const ArrayOps* array = type.GetArrayOps()) {
    const int32_t n = array->count(obj);
    for (int32_t i = 0; i < n; ++i) Walk(array->get(obj, i), depth + 1, visit);
    return;
  }
  for (const MemberMeta* f : type.Fields()) {
    if (f->IsStatic()) continue;
    Walk(f->GetValue(&obj), depth + 1, visit);
  }
}

// Orders members by name.
struct FieldSorter {
  int Compare(const MemberMeta* x, const MemberMeta* y) const { return CompareNames(x->Name(), y->Name()); }
};
using PropertySorter = FieldSorter;

// Orders types by full name.
struct TypeComparer {
  int Compare(const TypeMeta* x, const TypeMeta* y) const { return CompareNames(x->FullName(), y->FullName()); }
};

// Orders values by their text forms.
template <class T>
struct ToStringComparer {
  int Compare(const T& x, const T& y) const { return CompareNames(ToDyn(x).ToString(), ToDyn(y).ToString()); }
};

// A growable list with the three constructors data classes use.
template <class T>
class PropertyList : public List<T> {
 public:
  PropertyList() = default;
  explicit PropertyList(std::span<const T> items) {
    for (const auto& v : items) this->Add(v);
  }
  template <class Collection>
    requires requires(const Collection& c) { c.begin(); }
  explicit PropertyList(const Collection& items) {
    for (const auto& v : items) this->Add(v);
  }
};

}  // namespace CommonLang
