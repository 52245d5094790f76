#pragma once

// UmlValueNode: a node of the value-model tree that shows one value: the
// object that holds it (its owner, the parent node's value), where in the
// owner it sits (its indexer), and the value itself. Its children are
// made from the value by GenChilds, and a child's value is replaced in
// the owner, in place, through SetFieldValue.
//
// The tree holds references to the object and its parts, not copies:
// SetValue reaches the object at once, and a change made to the object
// directly is seen by a node only when it is bound again.
//
// Not thread-safe: a tree and the objects it shows belong to one thread.

#include <cstdint>

#include "base/binding/desc_attributes.h"
#include "base/binding/dyn.h"
#include "base/binding/type_meta.h"
#include "base/binding/uml_node.h"

namespace CommonLang {

// Where a value sits in its owner: a field (its MemberMeta), an element
// index of an array or list, or a map key; none for the top value node.
//
// Identity, as UmlUtils::StructEquals compares it, follows the object
// model these trees come from, where an index or a key held by value is
// boxed into a new object each time a tree is built:
// - a field is the one MemberMeta that every tree shares;
// - an element index, and a key held by value (number, enum, value
//   record), gets a fresh box object of its own when the indexer is made,
//   so element nodes of two trees never match (copies of one indexer,
//   such as a child's indexer kept when it is rebound, do);
// - an object key is that object;
// - a text key matches an equal text (it stands for the map's own text,
//   which two trees of one map share).
class UmlOwnerIndexer {
 public:
  UmlOwnerIndexer() = default;  // none
  static UmlOwnerIndexer OfField(const MemberMeta& field);
  static UmlOwnerIndexer OfIndex(int32_t index);
  static UmlOwnerIndexer OfKey(const Dyn& key);

  bool IsNull() const { return mKind == Kind::None; }
  bool IsField() const { return mKind == Kind::Field; }
  bool IsIndex() const { return mKind == Kind::Index; }
  bool IsKey() const { return mKind == Kind::Key; }
  // The field; null unless IsField.
  const MemberMeta* Field() const { return mField; }
  // The element index; -1 unless IsIndex.
  int32_t Index() const { return mIndex; }
  // The key; null unless IsKey.
  const Dyn& Key() const { return mKey; }

  // Returns true iff both are the very same indexer object (see above).
  bool SameAs(const UmlOwnerIndexer& other) const;

 private:
  enum class Kind : uint8_t { None, Field, Index, Key };
  Kind mKind = Kind::None;
  const MemberMeta* mField = nullptr;
  int32_t mIndex = -1;
  Dyn mKey;
  Ref<Object> mBox;  // the identity of an index or of a key held by value
};

class UmlValueNode : public UmlNode {
 public:
  // The deepest a tree goes below its top value node; deeper means a
  // cyclic object graph, which fails with InvalidOperationException.
  static constexpr int32_t kMaxDepth = 512;

  // The parent when it is a value node, else null.
  UmlValueNode* ParentValueNode() const;
  const UmlOwnerIndexer& OwnerIndexer() const { return mOwnerIndexer; }
  const Dyn& OwnerObject() const { return mOwnerObject; }
  // The type the node was made for; never changes.
  const TypeMeta* ValueType() const { return mValueType; }
  const Dyn& Value() const { return mValue; }
  // The description of the owner field; null unless the indexer is a
  // field that has one.
  Ref<DescAttribute> FieldDesc() const;
  // True for the top value node only.
  bool IsRoot() const { return mOwnerObject.IsNull(); }
  // True when the value type is shown as a leaf.
  bool IsLeaf() const { return IsLeafType(*mValueType); }
  // True for primitives, enums and the types a text can be assigned to
  // (text itself, the root object type and the interfaces of text).
  static bool IsLeafType(const TypeMeta& type);

  // Shows `value`, held in the owner at `key`: rebuilds the subtree.
  void BindValue(const Dyn& value, const UmlOwnerIndexer& key);
  // Makes the children from the value; every child is made, bound and
  // appended in turn.
  virtual void GenChilds() = 0;
  // Stores `value` through the parent (its SetFieldValue); nothing for a
  // node without a value-node parent.
  void SetValue(const Dyn& value);
  // Stores `value` for the own child named like `child` and rebinds that
  // child; nothing when there is no such child. A store failure propagates
  // and the child keeps its binding.
  virtual void SetFieldValue(const UmlValueNode& child, const Dyn& value) = 0;

 protected:
  UmlValueNode(Str name, const TypeMeta& type, Dyn owner);

  // Makes the child `name` for `value` (of `type`), owned by this node's
  // value at `key`, binds and appends it.
  void AddChild(Str name, const TypeMeta& type, const Dyn& value, const UmlOwnerIndexer& key);
  // The own child named like `child`, when it is a value node; else null.
  UmlValueNode* OwnChild(const UmlValueNode& child) const;
  // Binds the own child again after its value was stored.
  static void Rebind(UmlValueNode& own, const Dyn& value);

  const TypeMeta* const mValueType;
  const Dyn mOwnerObject;
  UmlOwnerIndexer mOwnerIndexer;
  Dyn mValue;

 private:
  int32_t mDepth = 0;
};

}  // namespace CommonLang
