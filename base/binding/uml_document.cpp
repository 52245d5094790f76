/*
 * Turns one object into a node tree: the constructor creates the top node, binds the object to it
 * and attaches it, while CreateValueNode picks the node class from the traits of the type.
 */
#include "base/binding/uml_document.h"

#include "base/binding/property_util.h"
#include "base/binding/type_of.h"
#include "base/binding/uml_array_node.h"
#include "base/binding/uml_fields_value_node.h"
#include "base/binding/uml_leaf_value_node.h"
#include "base/binding/uml_list_node.h"
#include "base/binding/uml_map_node.h"
#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

// Returns its argument so that the check can sit inside the base-class initializer, ahead of the
// first TypeOf on the data.
const Dyn& NotNull(const Dyn& data) {
  if (data.IsNull()) throw ArgumentNullException("data");
  return data;
}

}  // namespace

UmlDocument::UmlDocument(const Dyn& data)
    : UmlNode(Str(TypeOf(NotNull(data)).Name())),
      Data(data),
      DocumentElement(CreateValueNode("Document", TypeOf(data), Dyn())),
      mDataTypeDesc(PropertyUtil::GetAttribute<TableClassAttribute>(TypeOf(data))) {
  // The top value has no owning field, index or key, hence the default indexer.
  DocumentElement->BindValue(data, UmlOwnerIndexer());
  AppendChild(DocumentElement);
}

Ref<UmlValueNode> UmlDocument::CreateValueNode(Str name, const TypeMeta& type, const Dyn& owner) {
  if (type.IsArray()) return New<UmlArrayNode>(std::move(name), type, owner);
  if (UmlValueNode::IsLeafType(type)) return New<UmlLeafValueNode>(std::move(name), type, owner);
  if (type.IsMap()) return New<UmlMapNode>(std::move(name), type, owner);
  if (type.IsList()) return New<UmlListNode>(std::move(name), type, owner);
  return New<UmlFieldsValueNode>(std::move(name), type, owner);
}

}  // namespace CommonLang
