/*
 * Registers the descriptions of the editor attributes and holds the code of the two that carry
 * lists. ListAttribute works its element types out once, in its constructor, and does not change
 * them afterwards. OptionalValueAttribute copies its choices on the way in and on the way out, so
 * no caller shares the stored array.
 */
#include "base/binding/desc_attributes.h"

#include <algorithm>

#include "base/binding/reflection_util.h"
#include "base/binding/type_builder.h"
#include "base/lang/exceptions.h"

namespace CommonLang {

CL_TYPE(DescAttribute, "CommonLang.DescAttribute", Attribute) { CL_FIELDS(t, desc, category, editable, detail); }

CL_TYPE(DependOnPropertyAttribute, "CommonLang.DependOnPropertyAttribute", Attribute) {
  CL_FIELDS(t, property_name, expect);
}

CL_TYPE(ListAttribute, "CommonLang.ListAttribute", Attribute) {}

CL_TYPE(TableClassAttribute, "CommonLang.TableClassAttribute", Attribute) { CL_FIELDS(t, id_field); }

CL_TYPE(ExpandableAttribute, "CommonLang.ExpandableAttribute", Attribute) {}

CL_TYPE(NotNullAttribute, "CommonLang.NotNullAttribute", Attribute) {}

CL_TYPE(OptionalValueAttribute, "CommonLang.OptionalValueAttribute", Attribute) {
  // Bound through the accessor pair rather than the field, so reflected access takes the lock and
  // copies too.
  t.Property("Values", &OptionalValueAttribute::Values, &OptionalValueAttribute::SetValues);
}

CL_TYPE(Int32ColorAttribute, "CommonLang.Int32ColorAttribute", Attribute) {}

CL_TYPE(FilePathAttribute, "CommonLang.FilePathAttribute", Attribute) {}

CL_TYPE(DirectoryPathAttribute, "CommonLang.DirectoryPathAttribute", Attribute) {}

ListAttribute::ListAttribute(const std::vector<const TypeMeta*>& types) {
  auto add = [this](const TypeMeta* type) {
    // Compares description addresses, so a repeat is found by identity, not by name.
    if (std::find(elementTypes.begin(), elementTypes.end(), type) != elementTypes.end())
      throw ArgumentException("Duplicate type in list : " + type->FullName(), "types");
    elementTypes.push_back(type);
  };
  for (const TypeMeta* type : types) {
    if (type == nullptr) throw ArgumentNullException("types");
    if (!type->IsAbstract()) {
      add(type);
      continue;
    }
    // When the scan finds no subclass, an abstract type adds nothing and raises no error.
    for (const TypeMeta* sub : ReflectionUtil::GetNoneVirtualSubTypes(*type)) add(sub);
  }
}

Ref<Array<Str>> OptionalValueAttribute::Values() const {
  std::lock_guard<std::mutex> g(mLock);
  return mValues == nullptr ? nullptr : New<Array<Str>>(*mValues);
}

void OptionalValueAttribute::SetValues(const Ref<Array<Str>>& values) {
  // The copy is made before locking, so allocation does not hold up readers.
  Ref<Array<Str>> copy = values == nullptr ? nullptr : New<Array<Str>>(*values);
  std::lock_guard<std::mutex> g(mLock);
  mValues = std::move(copy);
}

}  // namespace CommonLang
