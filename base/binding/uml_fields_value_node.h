#pragma once

// UmlFieldsValueNode: an object or value record shown member by member,
// one child per public instance field (neither static, constant nor
// init-only), named after the field. A field that holds null still gets a
// child, without children of its own.

#include "base/binding/uml_value_node.h"

namespace CommonLang {

class UmlFieldsValueNode : public UmlValueNode {
 public:
  UmlFieldsValueNode(Str name, const TypeMeta& type, Dyn owner)
      : UmlValueNode(std::move(name), type, std::move(owner)) {}

  void GenChilds() override;
  // Stores `value` into the child's field on this node's value.
  void SetFieldValue(const UmlValueNode& child, const Dyn& value) override;
};

}  // namespace CommonLang
