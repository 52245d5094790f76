/*
 * Reads, writes and names one member through its MemberMeta, choosing by member kind between a
 * value access and a call. Exceptions derived from std::exception stop here: they are logged and
 * the caller sees null, or nothing after a write. FieldsMap builds these records, sorts them with
 * CompareTo and converts values before calling SetValue.
 */
#include "base/binding/member_desc_attribute.h"

#include <exception>

#include "base/binding/name_order.h"
#include "base/binding/property_util.h"
#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

// Called from the first member initialiser, so a null field throws before FieldType dereferences
// it.
const MemberMeta* Checked(const MemberMeta* field) {
  if (field == nullptr) throw ArgumentException("Error MemberDescAttribute : ");
  return field;
}

void LogFailure(const std::exception& e) {
  PropertyUtil::log().Error(e.what(), e);
}

}  // namespace

MemberDescAttribute::MemberDescAttribute(const MemberMeta* field)
    : Desc(PropertyUtil::GetAttribute<DescAttribute>(*Checked(field))),
      DataField(field),
      FieldType(&field->ValueType()) {}

Dyn MemberDescAttribute::GetValue(Object* owner) const {
  if (DataField == nullptr) return Dyn();
  try {
    switch (DataField->Kind()) {
      case MemberKind::Field:
      case MemberKind::Property:
        return DataField->GetValue(owner);
      case MemberKind::Method:
        return DataField->Invoke(owner, {});
    }
  } catch (const std::exception& e) {
    LogFailure(e);
  }
  // Reached after a logged failure; the caller cannot tell this null from a member that holds
  // null.
  return Dyn();
}

void MemberDescAttribute::SetValue(Object* owner, const Dyn& value) const {
  if (DataField == nullptr) return;
  try {
    switch (DataField->Kind()) {
      case MemberKind::Field:
      case MemberKind::Property:
        DataField->SetValue(owner, value);
        return;
      case MemberKind::Method: {
        const Dyn args[] = {value};
        DataField->Invoke(owner, args);
        return;
      }
    }
  } catch (const std::exception& e) {
    LogFailure(e);
  }
}

Str MemberDescAttribute::ToDescString() const {
  if (Desc == nullptr) return Str::Empty();
  return Str("[") + Desc->Desc() + "]";
}

Str MemberDescAttribute::ToString() const {
  // The space belongs to `call`, so without a description the text ends in one: "Size() ".
  const char* call = DataField->IsMethod() ? "() " : " ";
  return Str(DataField->Name()) + call + ToDescString();
}

int MemberDescAttribute::CompareTo(const MemberDescAttribute& other) const {
  return CompareNames(DataField->Name(), other.DataField->Name());
}

}  // namespace CommonLang
