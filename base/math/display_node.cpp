/*
 * Keeps a tree in which a child's parent link and its entry in the parent's list change together.
 * AddChildAt sets the link and RemoveChildAt clears it, and the other edits end in one of them or
 * only reorder the list. Drawing walks the children in index order, while hit testing walks them
 * backwards so that the last drawn is asked first. Conversions to and from the root chain the
 * transforms found along the parent links.
 */
#include "base/math/display_node.h"

#include <algorithm>
#include <utility>

#include "base/lang/exceptions.h"
#include "base/pools/list_object_pool.h"

namespace CommonLang {

namespace {

constexpr const char* kCycleMessage =
    "An object cannot be added as a child to itself or one of its children (or children's children, etc.)";
constexpr const char* kRemoveOutOfBoundsMessage = "RemoveChild Error :: mChildren Out of Bounds";
constexpr const char* kInvalidIndexMessage = "Invalid child index";
constexpr const char* kNotAChildMessage = "Not a child of this container";

std::unique_ptr<ITransform> NewTransform() {
  // A Factory must be alive before the first node is constructed; without one the exception leaves
  // the DisplayNode constructor and no node comes to exist.
  Factory* factory = Factory::Instance();
  if (factory == nullptr) throw InvalidOperationException("No Factory has been constructed for display nodes.");
  return factory->CreateTransform();
}

}  // namespace

DisplayNode::DisplayNode() : transform(NewTransform()) {}

DisplayNode::~DisplayNode() {
  // Children held by other Refs outlive this node, so their raw back links are cleared before the
  // list itself is released.
  for (const auto& child : children)
    if (child->parent == this) child->parent = nullptr;
}

DisplayRoot* DisplayNode::Root() const {
  for (const DisplayNode* n = this; n != nullptr; n = n->parent)
    if (auto* root = dynamic_cast<const DisplayRoot*>(n)) return const_cast<DisplayRoot*>(root);
  return nullptr;
}

// ---- Tree edits ----

void DisplayNode::AddChild(const Ref<DisplayNode>& child) { AddChildAt(child, NumChildren()); }

void DisplayNode::AddChildAt(const Ref<DisplayNode>& child, int32_t index) {
  if (child == nullptr || index < 0) return;
  // A child already listed here only moves. Going through removal and insertion instead would
  // shift the list under an index that was checked against the old count.
  if (child->parent == this) {
    SetChildIndex(child, index);
    return;
  }
  // Checked before anything changes, so no child is left linked to a node
  // that does not list it.
  if (index > NumChildren()) throw IndexOutOfRangeException(kInvalidIndexMessage);
  if (child->parent != nullptr) child->parent->RemoveChild(child, true);
  // Walks from this node up to the top; meeting the child there means that linking would close a
  // loop, and the upward walks in Root or ContainsChild would never end. With A above B, adding A
  // to B meets A on the second step.
  for (const DisplayNode* n = this; n != nullptr; n = n->parent)
    if (n == child.get()) throw ArgumentException(kCycleMessage, "child");
  child->parent = this;
  children.insert(children.begin() + index, child);
}

void DisplayNode::SetChildIndex(const Ref<DisplayNode>& child, int32_t index) {
  const int32_t at = GetChildIndex(child.get());
  if (at < 0 || index < 0) return;
  // The extra Ref keeps the node alive across the erase, and stays valid even if `child` refers to
  // the very list slot being erased.
  Ref<DisplayNode> keep = child;
  children.erase(children.begin() + at);
  // The target counts positions after the erase: in [A, B, C], moving A to 2 leaves [B, C] and
  // then gives [B, C, A]; an index of 9 gives the same.
  const int32_t to = std::min(index, NumChildren());
  children.insert(children.begin() + to, std::move(keep));
}

void DisplayNode::RemoveChild(const Ref<DisplayNode>& child, bool dispose) {
  const int32_t at = GetChildIndex(child.get());
  if (at >= 0) RemoveChildAt(at, dispose);
}

void DisplayNode::RemoveChildAt(int32_t index, bool /*dispose*/) {
  if (index < 0 || index >= NumChildren()) throw IndexOutOfRangeException(kRemoveOutOfBoundsMessage);
  DisplayNode& child = *children[static_cast<size_t>(index)];
  if (child.parent != this) return;
  // The link is cleared first because the erase may drop the last Ref, after which `child` can't
  // be touched.
  child.parent = nullptr;
  children.erase(children.begin() + index);  // may destroy the child
}

void DisplayNode::RemoveChildByName(const Str& name, bool dispose) {
  for (int32_t i = 0; i < NumChildren(); ++i) {
    if (children[static_cast<size_t>(i)]->Name == name) {
      RemoveChildAt(i, dispose);
      return;
    }
  }
}

void DisplayNode::RemoveChildren(int32_t beginIndex, int32_t endIndex, bool dispose) {
  if (endIndex < 0 || endIndex >= NumChildren()) endIndex = NumChildren() - 1;
  // Each removal shifts the rest down, so the same index is removed n times: 1 to 3 of five
  // children means three removals at index 1. An empty list gives -1 - 0 + 1 = 0 passes. The
  // 64-bit count can't overflow for extreme arguments.
  for (int64_t n = static_cast<int64_t>(endIndex) - beginIndex + 1; n > 0; --n) RemoveChildAt(beginIndex, dispose);
}

void DisplayNode::RemoveAllChildren(bool dispose) { RemoveChildren(0, -1, dispose); }

void DisplayNode::RemoveFromParent(bool dispose) {
  if (parent == nullptr) return;
  const int32_t at = parent->GetChildIndex(this);
  if (at >= 0) parent->RemoveChildAt(at, dispose);  // may destroy this node
}

// ---- Queries ----

bool DisplayNode::ContainsChild(const DisplayNode* child) const {
  // Climbing from `child` costs its depth, where searching down would cost the size of the whole
  // subtree.
  for (const DisplayNode* n = child; n != nullptr; n = n->parent)
    if (n == this) return true;
  return false;
}

int32_t DisplayNode::GetChildIndex(const DisplayNode* child) const {
  if (child == nullptr) return -1;
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i].get() == child) return static_cast<int32_t>(i);
  return -1;
}

Ref<DisplayNode> DisplayNode::GetChildAt(int32_t index) const {
  if (index < 0 || index >= NumChildren()) throw IndexOutOfRangeException(kInvalidIndexMessage);
  return children[static_cast<size_t>(index)];
}

void DisplayNode::SwapChildren(const Ref<DisplayNode>& child1, const Ref<DisplayNode>& child2) {
  const int32_t i1 = GetChildIndex(child1.get());
  const int32_t i2 = GetChildIndex(child2.get());
  if (i1 < 0 || i2 < 0) throw ArgumentException(kNotAChildMessage);
  std::swap(children[static_cast<size_t>(i1)], children[static_cast<size_t>(i2)]);
}

void DisplayNode::SwapChildrenAt(int32_t index1, int32_t index2) {
  // Both indices are checked by GetChildAt before either slot is written, so a bad one throws with
  // the order unchanged.
  Ref<DisplayNode> c1 = GetChildAt(index1);
  Ref<DisplayNode> c2 = GetChildAt(index2);
  children[static_cast<size_t>(index1)] = std::move(c2);
  children[static_cast<size_t>(index2)] = std::move(c1);
}

void DisplayNode::GetChildren(List<Ref<DisplayNode>>& list, bool recursion) const {
  for (const auto& child : children) list.Add(child);
  if (!recursion) return;
  for (size_t i = 0; i < children.size(); ++i) children[i]->GetChildren(list, true);
}

bool DisplayNode::ForEachChildren(const std::function<bool(DisplayNode&)>& action, bool recursion) {
  // The copy holds Refs, so a child that `action` removes stays alive and is still visited, along
  // with its subtree. A child added to this node during the walk isn't visited.
  auto copy = ListObjectPool<Ref<DisplayNode>>::AllocAutoRelease(children);
  const int32_t n = copy->Count();
  for (int32_t i = 0; i < n; ++i)
    if (action(*(*copy)[i])) return true;
  if (recursion) {
    for (int32_t i = 0; i < n; ++i)
      if ((*copy)[i]->ForEachChildren(action, true)) return true;
  }
  return false;
}

void DisplayNode::SceneGraphTreePath(List<DisplayNode*>& ret) {
  for (DisplayNode* n = this; n != nullptr; n = n->parent) ret.Insert(0, n);
}

// ---- Coordinate conversion ----

void DisplayNode::TransformLocalToParent(std::span<Geometry::Vector2> pts) { transform->LocalToParent(pts); }

void DisplayNode::TransformParentToLocal(std::span<Geometry::Vector2> pts) { transform->ParentToLocal(pts); }

void DisplayNode::TransformLocalToRoot(std::span<Geometry::Vector2> pts) {
  // A topmost node returns the points untouched, yet for a node below it the loop does include the
  // topmost node's own transform.
  if (parent == nullptr) return;
  for (DisplayNode* n = this; n != nullptr; n = n->parent) n->transform->LocalToParent(pts);
}

void DisplayNode::TransformRootToLocal(std::span<Geometry::Vector2> pts) {
  if (parent == nullptr) return;
  auto path = ListObjectPool<DisplayNode*>::AllocAutoRelease();
  // The path runs from the topmost node to this one, the reverse of the climb in
  // TransformLocalToRoot, so each ParentToLocal receives points already in its parent's space.
  SceneGraphTreePath(path);
  for (int32_t i = 0; i < path->Count(); ++i) (*path)[i]->transform->ParentToLocal(pts);
}

Geometry::Vector2 DisplayNode::LocalToParent(Geometry::Vector2 p) {
  temp_pts[0] = p;
  TransformLocalToParent(temp_pts);
  return temp_pts[0];
}

Geometry::Vector2 DisplayNode::ParentToLocal(Geometry::Vector2 p) {
  temp_pts[0] = p;
  TransformParentToLocal(temp_pts);
  return temp_pts[0];
}

Geometry::Vector2 DisplayNode::LocalToRoot(Geometry::Vector2 p) {
  temp_pts[0] = p;
  TransformLocalToRoot(temp_pts);
  return temp_pts[0];
}

Geometry::Vector2 DisplayNode::RootToLocal(Geometry::Vector2 p) {
  temp_pts[0] = p;
  TransformRootToLocal(temp_pts);
  return temp_pts[0];
}

// ---- Drawing, hit testing, disposal ----

void DisplayNode::Dispose(bool /*disposing*/) {
  if (!disposedValue) disposedValue = true;
}

void DisplayNode::Visit(IGraphics& g) {
  g.PushTransform();
  try {
    g.Transform(*transform);
    OnDrawBegin(g);
    // The count is read again on each pass, so the loop stays in range when drawing adds or
    // removes children.
    for (int32_t i = 0; i < NumChildren(); ++i) {
      Ref<DisplayNode> child = children[static_cast<size_t>(i)];  // kept alive while it draws
      child->Visit(g);
    }
    OnDrawAfter(g);
  } catch (...) {
    // Balances the push before rethrowing, so a failing node doesn't leave its transform on the
    // sink for whatever its caller draws next.
    g.PopTransform();
    throw;
  }
  g.PopTransform();
}

void DisplayNode::OnDrawBegin(IGraphics& /*g*/) {}

void DisplayNode::OnDrawAfter(IGraphics& /*g*/) {}

DisplayNode* DisplayNode::HitTest(Geometry::Vector2 point) {
  for (int32_t i = NumChildren() - 1; i >= 0; --i) {
    // After removals, i steps down until it is a valid index again.
    if (i >= NumChildren()) continue;  // a hit test above removed children
    Ref<DisplayNode> child = children[static_cast<size_t>(i)];
    // The point is converted one level at a time: each recursive call receives it in that child's
    // own space.
    if (DisplayNode* hit = child->HitTest(child->ParentToLocal(point))) return hit;
  }
  return OnHitTest(point) ? this : nullptr;
}

bool DisplayNode::OnHitTest(Geometry::Vector2 /*localPoint*/) { return false; }

}  // namespace CommonLang
