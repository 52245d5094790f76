/*
 * Describes the abstract Attribute type and supplies the two non-template helpers of type
 * registration, one for simple names and one for field order.
 */
#include "base/binding/type_builder.h"

namespace CommonLang {

CL_ABSTRACT_TYPE(Attribute, "CommonLang.Attribute") {}

const TypeMeta& Attribute::GetTypeMeta() const { return StaticType(); }

}  // namespace CommonLang

namespace CommonLang::detail {

std::string SimpleName(std::string_view fullName) {
  // A name with neither separator comes back whole.
  const size_t cut = fullName.find_last_of(".+");
  return std::string(cut == std::string_view::npos ? fullName : fullName.substr(cut + 1));
}

void CheckFieldOrder(const TypeMeta& type, const char* name, ptrdiff_t offset, ptrdiff_t& last) {
  // Equal offsets fail too, so registering a field twice throws.
  if (offset <= last) {
    throw InvalidOperationException("Field " + std::string(name) + " of " + type.FullName() +
                                    " is registered out of declaration order.");
  }
  last = offset;
}

}  // namespace CommonLang::detail
