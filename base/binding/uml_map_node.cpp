/*
 * Shows a map's entries as child nodes and puts changed values back under their keys.
 */
#include "base/binding/uml_map_node.h"

namespace CommonLang {
namespace {

// Bounds-checked, so a map type without type arguments gives null for both the key and the value
// type.
const TypeMeta* GenericArgument(const TypeMeta& type, size_t i) {
  return type.GenericArguments().size() > i ? type.GenericArguments()[i] : nullptr;
}

}  // namespace

UmlMapNode::UmlMapNode(Str name, const TypeMeta& type, Dyn owner)
    : UmlValueNode(std::move(name), type, std::move(owner)),
      GenericKeyType(GenericArgument(type, 0)),
      GenericValueType(GenericArgument(type, 1)) {}

void UmlMapNode::GenChilds() {
  const Object* map = mValue.ObjectRef().get();
  const MapOps* ops = mValue.IsNull() ? nullptr : mValue.Type()->GetMapOps();
  if (map == nullptr || ops == nullptr) return;
  ops->forEach(*map, [&](const Dyn& key, const Dyn& value) {
    if (value.IsNull()) return;
    // The name is the key's text, but the indexer carries the key itself: an entry keyed by the
    // number 7 is named "7", and SetFieldValue puts under the number, not the text.
    AddChild(key.ToString(), *value.Type(), value, UmlOwnerIndexer::OfKey(key));
  });
}

void UmlMapNode::SetFieldValue(const UmlValueNode& child, const Dyn& value) {
  UmlValueNode* own = OwnChild(child);
  const MapOps* ops = mValue.IsNull() ? nullptr : mValue.Type()->GetMapOps();
  if (own == nullptr || !own->OwnerIndexer().IsKey() || ops == nullptr) return;
  ops->put(*mValue.ObjectRef(), own->OwnerIndexer().Key(), value);
  Rebind(*own, value);
}

}  // namespace CommonLang
