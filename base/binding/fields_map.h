#pragma once

// FieldsMap: for one owner class and one value type, the table from member
// name to the members that hold such a value: the public fields (static
// and constant ones too), properties and parameterless methods whose type
// is the value type or one of the compatible types given (exact type, no
// assignability). Reads convert the member's value to the type asked for.
//
// Built once by its constructor and never changed afterwards, so any
// number of threads may read one table without a lock. The owner objects
// are read and written on the caller's thread.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/binding/convert.h"
#include "base/binding/member_desc_attribute.h"
#include "base/binding/type_meta.h"
#include "base/binding/type_of.h"
#include "base/containers/hash_map.h"
#include "base/lang/list.h"

namespace CommonLang {

class FieldsMap : public Object {
 public:
  // Builds the table of `objType`'s members whose type is `fieldType` or
  // one of `compatibilityTypes`.
  FieldsMap(const TypeMeta& objType, const TypeMeta& fieldType,
            std::span<const TypeMeta* const> compatibilityTypes = {});

  // Returns the member's record; null when the name is not in the table.
  Ref<MemberDescAttribute> GetFieldDesc(std::string_view fieldName) const;

  // Returns the member's value on `owner` converted to T (ConvertTo: an
  // unsigned value beyond T's range throws OverflowException, a 64-bit
  // float narrows by rounding). T's default value when the name is not in
  // the table. A null value (or a logged read failure) throws
  // InvalidCastException for a number or bool T and stays null for text.
  template <class T>
  T GetValue(Object* owner, std::string_view fieldName) const {
    const Ref<MemberDescAttribute> desc = GetFieldDesc(fieldName);
    if (desc == nullptr) return T{};
    return DynCast<T>(ConvertTo(desc->GetValue(owner), TypeOf<T>()));
  }
  template <class T, class U>
  T GetValue(const Ref<U>& owner, std::string_view fieldName) const {
    return GetValue<T>(static_cast<Object*>(owner.get()), fieldName);
  }

  // Converts `value` to the member's own type and stores it; nothing when
  // the name is not in the table. A conversion failure throws; a failure
  // of the store itself is logged (see MemberDescAttribute).
  void SetValue(Object* owner, std::string_view fieldName, const Dyn& value) const;
  template <class U>
  void SetValue(const Ref<U>& owner, std::string_view fieldName, const Dyn& value) const {
    SetValue(static_cast<Object*>(owner.get()), fieldName, value);
  }

  const TypeMeta* const ObjectType;
  const TypeMeta* const FieldType;
  // FieldType, then the compatible types as given.
  const std::vector<const TypeMeta*> CompatibilityTypes;
  // Every member taken, sorted by member name.
  const List<Ref<MemberDescAttribute>> ListFields;
  // Member name to record; of two members with one name, the later one.
  const HashMap<Str, Ref<MemberDescAttribute>> fieldmap;

 private:
  using Found = std::vector<Ref<MemberDescAttribute>>;
  FieldsMap(const TypeMeta& objType, const TypeMeta& fieldType, std::vector<const TypeMeta*> types);
  FieldsMap(const TypeMeta& objType, const TypeMeta& fieldType, std::vector<const TypeMeta*> types,
            const Found& found);
};

}  // namespace CommonLang
