#pragma once

// Description lookups on the type descriptions: the DescAttribute of a
// type or member, the ListAttribute of a member, and the described
// concrete subclasses of a base. Reads only; safe from any thread once
// registration is over.

#include <vector>

#include "base/binding/desc_attributes.h"
#include "base/binding/type_desc_attribute.h"
#include "base/binding/type_meta.h"
#include "base/binding/type_registry.h"

namespace CommonLang {

class PropertyDesc {
 public:
  // Returns the description of the type, else of its nearest described
  // base class; null when none.
  static Ref<DescAttribute> GetDesc(const TypeMeta& type);
  // Returns the description declared on the member itself; null when none.
  static Ref<DescAttribute> GetDesc(const MemberMeta& field);
  // Returns the list attribute declared on the member itself; null when none.
  static Ref<ListAttribute> GetListDesc(const MemberMeta& field);
};

class ReflectionDesc {
 public:
  // Returns the concrete subclasses of `superType` (itself included when
  // concrete) that have a description, their own or a base class's, one
  // per full name (a later module's replaces an earlier one's), ordered
  // by description text and then by full name. A module whose scan fails
  // is left out.
  static std::vector<Ref<TypeDescAttribute>> GetNoneVirtualSubDescTypes(const TypeMeta& superType);
  // The same over one module; failures propagate.
  static std::vector<Ref<TypeDescAttribute>> GetNoneVirtualSubDescTypes(const TypeMeta& superType,
                                                                         const CodeModule& module);
};

}  // namespace CommonLang
