/*
 * Expands an array value into child nodes and writes a child's new value back to the array; the
 * index kept in each child's owner indexer, not its name, links the two directions.
 */
#include "base/binding/uml_array_node.h"

#include <string>

#include "base/binding/property_util.h"
#include "base/lang/exceptions.h"

namespace CommonLang {

UmlArrayNode::UmlArrayNode(Str name, const TypeMeta& type, Dyn owner)
    : UmlValueNode(std::move(name), type, std::move(owner)),
      ElementType(type.ElementType()),
      Rank(type.ArrayRank()) {}

Ref<ListAttribute> UmlArrayNode::ListDesc() const {
  if (!mOwnerIndexer.IsField()) return nullptr;
  return PropertyUtil::GetAttribute<ListAttribute>(*mOwnerIndexer.Field());
}

void UmlArrayNode::GenChilds() {
  const Object* array = mValue.ObjectRef().get();
  const ArrayOps* ops = mValue.IsNull() ? nullptr : mValue.Type()->GetArrayOps();
  if (array == nullptr || ops == nullptr) return;
  const int32_t n = ops->count(*array);
  for (int32_t i = 0; i < n; ++i) {
    const Dyn e = ops->get(*array, i);
    if (e.IsNull()) continue;  // keeps its index, shows nothing
    // An array holding A, null, C yields children "0" and "2"; each is typed by the element's
    // run-time type, so a subclass element shows as what it is.
    AddChild(Str(std::to_string(i)), *e.Type(), e, UmlOwnerIndexer::OfIndex(i));
  }
}

void UmlArrayNode::SetFieldValue(const UmlValueNode& child, const Dyn& value) {
  UmlValueNode* own = OwnChild(child);
  const ArrayOps* ops = mValue.IsNull() ? nullptr : mValue.Type()->GetArrayOps();
  if (own == nullptr || !own->OwnerIndexer().IsIndex() || ops == nullptr) return;
  if (mValue.Type()->ArrayRank() != 1)
    throw ArgumentException("Array was not a one-dimensional array.");
  // The store comes before the rebind, so when it throws the child still shows the old value.
  ops->set(*mValue.ObjectRef(), own->OwnerIndexer().Index(), value);
  Rebind(*own, value);
}

}  // namespace CommonLang
