#pragma once

// UmlArrayNode: an array, one child per non-null element, named by its
// flat index in decimal (a multi-dimensional array row by row); a null
// element takes its index but gets no child.

#include <cstdint>

#include "base/binding/uml_value_node.h"

namespace CommonLang {

class UmlArrayNode : public UmlValueNode {
 public:
  UmlArrayNode(Str name, const TypeMeta& type, Dyn owner);

  // The ListAttribute of the owner field; null when there is none.
  Ref<ListAttribute> ListDesc() const;
  // The array; null when there is none.
  Ref<Object> ArrayValue() const { return mValue.ObjectRef(); }

  void GenChilds() override;
  // Stores `value` at the child's index. Throws ArgumentException for a
  // multi-dimensional array (one index cannot address it) and the store's
  // own failure for a value the array cannot hold.
  void SetFieldValue(const UmlValueNode& child, const Dyn& value) override;

  const TypeMeta* const ElementType;
  const int32_t Rank;
};

}  // namespace CommonLang
