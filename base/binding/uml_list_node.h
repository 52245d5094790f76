#pragma once

// UmlListNode: a list, one child per non-null item, named by its index in
// decimal; a null item takes its index but gets no child.

#include "base/binding/uml_value_node.h"

namespace CommonLang {

class UmlListNode : public UmlValueNode {
 public:
  UmlListNode(Str name, const TypeMeta& type, Dyn owner);

  // The ListAttribute of the owner field; null when there is none.
  Ref<ListAttribute> ListDesc() const;
  // The list; null when there is none.
  Ref<Object> ListValue() const { return mValue.ObjectRef(); }

  void GenChilds() override;
  // Replaces the item at the child's index.
  void SetFieldValue(const UmlValueNode& child, const Dyn& value) override;

  // The type argument of a generic list type; null otherwise.
  const TypeMeta* const GenericElementType;
};

}  // namespace CommonLang
