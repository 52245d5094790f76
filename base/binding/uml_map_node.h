#pragma once

// UmlMapNode: a map, one child per entry whose value is not null, in the
// map's key order, named by the key's text form. Two keys with one text
// form cannot both be shown: building such a tree fails.

#include "base/binding/uml_value_node.h"

namespace CommonLang {

class UmlMapNode : public UmlValueNode {
 public:
  UmlMapNode(Str name, const TypeMeta& type, Dyn owner);

  // The map; null when there is none.
  Ref<Object> MapValue() const { return mValue.ObjectRef(); }

  void GenChilds() override;
  // Sets the entry under the child's key.
  void SetFieldValue(const UmlValueNode& child, const Dyn& value) override;

  // The two type arguments of a generic map type; null otherwise.
  const TypeMeta* const GenericKeyType;
  const TypeMeta* const GenericValueType;
};

}  // namespace CommonLang
