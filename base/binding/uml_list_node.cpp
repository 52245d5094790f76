/*
 * Shows a list's items as child nodes and writes a changed item back through the list operations
 * of the value's run-time type.
 */
#include "base/binding/uml_list_node.h"

#include <string>

#include "base/binding/property_util.h"

namespace CommonLang {

UmlListNode::UmlListNode(Str name, const TypeMeta& type, Dyn owner)
    : UmlValueNode(std::move(name), type, std::move(owner)),
      GenericElementType(type.IsGeneric() ? type.GenericArguments()[0] : nullptr) {}

Ref<ListAttribute> UmlListNode::ListDesc() const {
  // The attribute is read from a field, so a list reached through an index or a key gets null
  // here.
  if (!mOwnerIndexer.IsField()) return nullptr;
  return PropertyUtil::GetAttribute<ListAttribute>(*mOwnerIndexer.Field());
}

void UmlListNode::GenChilds() {
  const Object* list = mValue.ObjectRef().get();
  const ListOps* ops = mValue.IsNull() ? nullptr : mValue.Type()->GetListOps();
  if (list == nullptr || ops == nullptr) return;
  const int32_t n = ops->count(*list);
  for (int32_t i = 0; i < n; ++i) {
    const Dyn e = ops->get(*list, i);
    // Skipping without renumbering keeps names and indices in step: after a null at 0, the item at
    // 1 is named "1", and a later set reaches slot 1.
    if (e.IsNull()) continue;  // keeps its index, shows nothing
    AddChild(Str(std::to_string(i)), *e.Type(), e, UmlOwnerIndexer::OfIndex(i));
  }
}

void UmlListNode::SetFieldValue(const UmlValueNode& child, const Dyn& value) {
  UmlValueNode* own = OwnChild(child);
  const ListOps* ops = mValue.IsNull() ? nullptr : mValue.Type()->GetListOps();
  if (own == nullptr || !own->OwnerIndexer().IsIndex() || ops == nullptr) return;
  ops->set(*mValue.ObjectRef(), own->OwnerIndexer().Index(), value);
  Rebind(*own, value);
}

}  // namespace CommonLang
