#pragma once

// UmlNode: a named node of the value-model tree. Children are kept in the
// system's name order and are found by exact name; two children of one
// node never share a name.
//
// Ownership: a node holds its children; a child's link to its parent is a
// plain back pointer, cleared when the parent goes away or lets go of it.
// Not thread-safe: a tree belongs to the thread that builds and uses it.

#include <cstdint>

#include "base/binding/dyn.h"
#include "base/containers/hash_map.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonLang {

class UmlNode : public Object {
 public:
  explicit UmlNode(Str name);
  ~UmlNode() override;
  UmlNode(const UmlNode&) = delete;
  UmlNode& operator=(const UmlNode&) = delete;

  // The parent; null for a node that is not attached.
  UmlNode* ParentNode() const { return mParent; }
  // The children in name order. Invalidated by any change of them.
  const List<Ref<UmlNode>>& ChildNodes() const;

  // Attaches `child` in name order. Nothing changes when it fails:
  // "Child already have a parent : child={0} parent={1}" when it has a
  // parent, DuplicateKeyException when a child of that name is present,
  // InvalidOperationException when `child` is this node or one of its
  // ancestors.
  void AppendChild(const Ref<UmlNode>& child);
  // Detaches every child.
  void ClearChilds();
  // Returns the child of exactly this name; null when none.
  Ref<UmlNode> GetChild(const Str& key) const;

  // Orders by Name in the system's name order.
  virtual int CompareTo(const UmlNode& other) const;

  // Rename a node only while it is not attached: its parent files it
  // under the name it had when it was appended.
  Str Name;
  // Free for tools; the tree itself puts nothing here.
  Ref<HashMap<Str, Dyn>> Attributes;

 private:
  UmlNode* mParent = nullptr;
  // Appended in turn and put in name order when next asked for (a stable
  // sort, as if each had been inserted in its place): inserting each in
  // place made a node of n children cost n² moves.
  mutable List<Ref<UmlNode>> mChildNodes;
  mutable bool mSorted = true;
  HashMap<Str, Ref<UmlNode>> mChildNodesMap;
};

}  // namespace CommonLang
