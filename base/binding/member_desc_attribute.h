#pragma once

// MemberDescAttribute: one member that a field map reads and writes (a
// public field, a property or a parameterless method), with its own
// description and its value type. A plain record, not an attribute.
//
// Reads and writes go to the owner object every time; the record holds no
// values. Failures inside a member access are logged at ERROR on
// PropertyUtil's logger and swallowed. Immutable once built, so it may be
// read from any thread; the owner objects follow their own rules.

#include "base/binding/desc_attributes.h"
#include "base/binding/dyn.h"
#include "base/binding/type_meta.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonLang {

class MemberDescAttribute : public Object {
 public:
  // Throws ArgumentException "Error MemberDescAttribute : " when `field`
  // is null (every described member is a field, a property or a method).
  explicit MemberDescAttribute(const MemberMeta* field);

  // Returns the member's value on `owner` (a field's value, a property
  // through its getter, a method's result); null after a logged failure.
  Dyn GetValue(Object* owner) const;
  // Stores `value` (a field, a property through its setter, a method
  // called with it as its one argument); a failure is logged and nothing
  // else happens.
  void SetValue(Object* owner, const Dyn& value) const;

  // Returns "[desc]" when the member has a description, else "".
  Str ToDescString() const;
  // Returns "Name() [desc]" for a method, "Name [desc]" otherwise.
  Str ToString() const override;
  // Orders by member name (the system's name order).
  int CompareTo(const MemberDescAttribute& other) const;

  // The member's own description; null when it has none.
  const Ref<DescAttribute> Desc;
  const MemberMeta* const DataField;
  // The field's or property's type, or the method's return type.
  const TypeMeta* const FieldType;
};

}  // namespace CommonLang
