#pragma once

// UmlDocument: the value-model tree of one object. The document node is
// named after the simple name of the object's class and has one child,
// the top value node "Document", under which the whole tree is built, in
// one pass, by the constructor.
//
// A cyclic object graph fails (InvalidOperationException) instead of
// recursing without end; so do two map keys with one text form
// (DuplicateKeyException). Not thread-safe.

#include "base/binding/desc_attributes.h"
#include "base/binding/dyn.h"
#include "base/binding/type_meta.h"
#include "base/binding/uml_node.h"
#include "base/binding/uml_value_node.h"

namespace CommonLang {

class UmlDocument : public UmlNode {
 public:
  // Throws ArgumentNullException when `data` is null.
  explicit UmlDocument(const Dyn& data);

  // The object's TableClassAttribute (base classes searched); null when
  // it has none.
  const Ref<TableClassAttribute>& DataTypeDesc() const { return mDataTypeDesc; }

  // A new, unbound value node of the kind `type` is shown as, first match
  // winning: an array; a leaf (primitive, enum, or a type a text can be
  // assigned to); a map; a list; else a node of fields.
  static Ref<UmlValueNode> CreateValueNode(Str name, const TypeMeta& type, const Dyn& owner);

  const Dyn Data;
  const Ref<UmlValueNode> DocumentElement;

 private:
  Ref<TableClassAttribute> mDataTypeDesc;
};

}  // namespace CommonLang
