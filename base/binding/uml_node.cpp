/*
 * Keeps a node's children twice, in a list for ordered reading and in a map for lookup by name;
 * AppendChild and ClearChilds change both together. AppendChild only marks the list as out of
 * order, and ChildNodes sorts it on the next read.
 */
#include "base/binding/uml_node.h"

#include "base/binding/name_order.h"
#include "base/lang/composite_format.h"
#include "base/lang/exceptions.h"

namespace CommonLang {

UmlNode::UmlNode(Str name) : Name(std::move(name)), Attributes(New<HashMap<Str, Dyn>>()) {}

UmlNode::~UmlNode() {
  ClearChilds();
}

void UmlNode::AppendChild(const Ref<UmlNode>& child) {
  if (child == nullptr) throw ArgumentNullException("child");
  if (child->mParent != nullptr) {
    throw Exception(FormatOf("Child already have a parent : child={0} parent={1}", child->Name,
                             child->mParent->Name));
  }
  // Walking up from this node meets the child if it is this node or an ancestor; attaching it
  // would close an ownership cycle.
  for (const UmlNode* n = this; n != nullptr; n = n->mParent)
    if (n == child.get())
      throw InvalidOperationException(
          "A node cannot become a child of itself or of its own subtree.");
  // Every check comes before the first change, so a refused child leaves
  // the tree as it was.
  if (mChildNodesMap.ContainsKey(child->Name)) throw DuplicateKeyException();

  mChildNodesMap.Add(child->Name, child);
  const int32_t n = mChildNodes.Count();
  // While the list is sorted, comparing with its last child is enough: with A and C present,
  // adding D keeps the flag and adding B clears it.
  if (mSorted && n > 0 && child->CompareTo(*mChildNodes[n - 1]) < 0) mSorted = false;
  mChildNodes.Add(child);
  child->mParent = this;
}

const List<Ref<UmlNode>>& UmlNode::ChildNodes() const {
  if (!mSorted) {
    mChildNodes.Sort([](const Ref<UmlNode>& a, const Ref<UmlNode>& b) { return a->CompareTo(*b); });
    mSorted = true;
  }
  return mChildNodes;
}

void UmlNode::ClearChilds() {
  // Children may outlive this node through other references, so their back pointers are cleared
  // before the list lets go of them.
  for (const auto& c : mChildNodes) c->mParent = nullptr;
  mChildNodes.Clear();
  mChildNodesMap.Clear();
  mSorted = true;
}

Ref<UmlNode> UmlNode::GetChild(const Str& key) const {
  if (key.IsNull()) return nullptr;
  return mChildNodesMap.Get(key);
}

int UmlNode::CompareTo(const UmlNode& other) const {
  return CompareNames(Name, other.Name);
}

}  // namespace CommonLang
