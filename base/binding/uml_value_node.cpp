/*
 * Builds the value tree from the top down and sends edits back up through the parent. BindValue
 * records the value and drops the old children. It then calls GenChilds, and each AddChild made
 * there binds the new child in turn, so one call rebuilds a whole subtree. SetValue goes the other
 * way, handing the new value to the parent, where OwnChild and Rebind help refresh the affected
 * child.
 */
#include "base/binding/uml_value_node.h"

#include "base/binding/property_util.h"
#include "base/binding/uml_document.h"
#include "base/lang/exceptions.h"

namespace CommonLang {

UmlOwnerIndexer UmlOwnerIndexer::OfField(const MemberMeta& field) {
  UmlOwnerIndexer k;
  k.mKind = Kind::Field;
  k.mField = &field;
  return k;
}

UmlOwnerIndexer UmlOwnerIndexer::OfIndex(int32_t index) {
  UmlOwnerIndexer k;
  k.mKind = Kind::Index;
  k.mIndex = index;
  k.mKey = Dyn(index);
  k.mBox = New<Object>();  // a new box per index: no two element nodes share one
  return k;
}

UmlOwnerIndexer UmlOwnerIndexer::OfKey(const Dyn& key) {
  UmlOwnerIndexer k;
  k.mKind = Kind::Key;
  k.mKey = key;
  if (key.ObjectRef() != nullptr) {
    k.mBox = key.ObjectRef();  // an object, or the box a value record was read into
  } else if (!key.IsText()) {
    k.mBox = New<Object>();  // a number or enum, boxed afresh
  }
  return k;
}

bool UmlOwnerIndexer::SameAs(const UmlOwnerIndexer& other) const {
  if (mKind != other.mKind) return false;
  switch (mKind) {
    case Kind::None:
      return true;
    case Kind::Field:
      return mField == other.mField;
    case Kind::Index:
      // Boxes are compared, not numbers: two OfIndex(3) calls give indexers that differ, while a
      // copy of either matches its source.
      return mBox == other.mBox;
    case Kind::Key:
      if (mKey.IsText() && other.mKey.IsText()) return mKey.Text() == other.mKey.Text();
      // The null test keeps two keys without a box from matching.
      return mBox != nullptr && mBox == other.mBox;
  }
  return false;
}

UmlValueNode::UmlValueNode(Str name, const TypeMeta& type, Dyn owner)
    : UmlNode(std::move(name)), mValueType(&type), mOwnerObject(std::move(owner)) {}

UmlValueNode* UmlValueNode::ParentValueNode() const {
  return dynamic_cast<UmlValueNode*>(ParentNode());
}

Ref<DescAttribute> UmlValueNode::FieldDesc() const {
  if (!mOwnerIndexer.IsField()) return nullptr;
  return PropertyUtil::GetAttribute<DescAttribute>(*mOwnerIndexer.Field());
}

bool UmlValueNode::IsLeafType(const TypeMeta& type) {
  return type.IsPrimitive() || type.IsEnum() || type.IsAssignableFrom(StringType());
}

void UmlValueNode::BindValue(const Dyn& value, const UmlOwnerIndexer& key) {
  mValue = value;
  mOwnerIndexer = key;
  // GenChilds appends, so the old children must go first; mValue is already set because AddChild
  // passes it on as the owner.
  ClearChilds();
  GenChilds();
}

void UmlValueNode::SetValue(const Dyn& value) {
  if (UmlValueNode* parent = ParentValueNode()) parent->SetFieldValue(*this, value);
}

void UmlValueNode::AddChild(Str name, const TypeMeta& type, const Dyn& value,
                            const UmlOwnerIndexer& key) {
  // Object graphs handed to the tree are trees; a cycle would recurse
  // without end, so the depth is bounded instead.
  if (mDepth >= kMaxDepth) throw InvalidOperationException("Object graph is too deep or cyclic.");
  Ref<UmlValueNode> child = UmlDocument::CreateValueNode(std::move(name), type, mValue);
  // Set before binding, because BindValue can recurse into the child's own AddChild, which tests
  // this depth: a node at 511 may add a child at 512, and that child can add none.
  child->mDepth = mDepth + 1;
  child->BindValue(value, key);
  AppendChild(child);
}

UmlValueNode* UmlValueNode::OwnChild(const UmlValueNode& child) const {
  return dynamic_cast<UmlValueNode*>(GetChild(child.Name).get());
}

void UmlValueNode::Rebind(UmlValueNode& own, const Dyn& value) {
  // Copying the indexer keeps its box; a new one from OfIndex would no longer match earlier
  // copies.
  const UmlOwnerIndexer key = own.mOwnerIndexer;
  own.BindValue(value, key);
}

}  // namespace CommonLang
