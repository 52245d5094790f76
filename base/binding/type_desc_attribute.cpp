#include "base/binding/type_desc_attribute.h"

#include "base/binding/desc_lookup.h"
#include "base/binding/name_order.h"
#include "base/lang/exceptions.h"

namespace CommonLang {

TypeDescAttribute::TypeDescAttribute(const TypeMeta& type) : Desc(PropertyDesc::GetDesc(type)), DataType(&type) {}

Str TypeDescAttribute::ToString() const {
  if (Desc == nullptr) throw InvalidOperationException("The type " + DataType->FullName() + " has no description.");
  return Desc->Desc();
}

int TypeDescAttribute::CompareTo(const TypeDescAttribute& other) const {
  return CompareNames(ToString(), other.ToString());
}

Str TypeDescAttribute::GetDescText(const TypeMeta& type) {
  const Ref<DescAttribute> desc = PropertyDesc::GetDesc(type);
  return desc == nullptr || desc->Desc().IsNull() ? Str("") : desc->Desc();
}

Str TypeDescAttribute::GetCatgoryName(const TypeMeta& type) {
  const Ref<DescAttribute> desc = PropertyDesc::GetDesc(type);
  return desc == nullptr || desc->Category().IsNull() ? Str("") : desc->Category();
}

}  // namespace CommonLang
