#pragma once

// UmlLeafValueNode: a number, enum value or text. It has no children, and
// setting a child's value does nothing.

#include "base/binding/uml_value_node.h"

namespace CommonLang {

class UmlLeafValueNode : public UmlValueNode {
 public:
  UmlLeafValueNode(Str name, const TypeMeta& type, Dyn owner)
      : UmlValueNode(std::move(name), type, std::move(owner)) {}

  void GenChilds() override {}
  void SetFieldValue(const UmlValueNode&, const Dyn&) override {}
};

}  // namespace CommonLang
