#pragma once

// A small retained-mode 2D display tree. DisplayNode objects form a tree
// with ordered children; each node owns a local transform made by the
// current Factory; the tree is drawn depth first against an IGraphics sink
// that stacks transforms; points convert between a node's space, its
// parent's and the root's; a hit test finds the topmost node under a
// point. ITransform, IGraphics and Factory are implemented by users of the
// tree.
//
// Ownership: a node owns its children (Refs) and its transform; the parent
// link is a raw back link that a destroyed parent clears. Nodes are held by
// Ref. Threading: a tree is used from one thread (single-point conversions
// share the node's scratch buffer).

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/math/geometry.h"

namespace CommonLang {

class ITransform {
 public:
  virtual ~ITransform() = default;
  virtual Geometry::Vector2 Translation() const = 0;
  virtual void SetTranslation(Geometry::Vector2 value) = 0;
  virtual float Rotation() const = 0;
  virtual void SetRotation(float value) = 0;
  virtual Geometry::Vector2 Scale() const = 0;
  virtual void SetScale(Geometry::Vector2 value) = 0;
  // Converts every point in place from the node's space to its parent's.
  virtual void LocalToParent(std::span<Geometry::Vector2> pts) = 0;
  // Converts every point in place from the parent's space to the node's.
  virtual void ParentToLocal(std::span<Geometry::Vector2> pts) = 0;
};

class IGraphics {
 public:
  virtual ~IGraphics() = default;
  virtual void PushTransform() = 0;
  // Applies a node's transform on top of the current one.
  virtual void Transform(ITransform& trans) = 0;
  virtual void PopTransform() = 0;
};

// The maker of node transforms. The most recently constructed factory is
// the current one; destroying it leaves no current factory.
class Factory {
 public:
  Factory() { sInstance.store(this); }
  virtual ~Factory() {
    Factory* self = this;
    sInstance.compare_exchange_strong(self, nullptr);
  }
  Factory(const Factory&) = delete;
  Factory& operator=(const Factory&) = delete;

  // Returns the current factory, or null.
  static Factory* Instance() { return sInstance.load(); }

  virtual std::unique_ptr<ITransform> CreateTransform() = 0;

 private:
  inline static std::atomic<Factory*> sInstance{nullptr};
};

class DisplayRoot;

class DisplayNode : public Object {
 public:
  // Makes a detached node with a fresh transform from the current factory.
  // Throws InvalidOperationException when there is none.
  DisplayNode();
  ~DisplayNode() override;
  DisplayNode(const DisplayNode&) = delete;
  DisplayNode& operator=(const DisplayNode&) = delete;

  // Stored for drawing code; the tree itself never reads them.
  Str Name;
  float Alpha = 0.0f;
  uint32_t Color = 0;

  // ---- Transform (passed straight through) ----
  Geometry::Vector2 Translation() const { return transform->Translation(); }
  void SetTranslation(Geometry::Vector2 value) { transform->SetTranslation(value); }
  float Rotation() const { return transform->Rotation(); }
  void SetRotation(float value) { transform->SetRotation(value); }
  Geometry::Vector2 Scale() const { return transform->Scale(); }
  void SetScale(Geometry::Vector2 value) { transform->SetScale(value); }

  DisplayNode* Parent() const { return parent; }
  int32_t NumChildren() const { return static_cast<int32_t>(children.size()); }
  // Returns the first DisplayRoot walking up from this node itself, or null.
  DisplayRoot* Root() const;

  // ---- Tree edits (the `dispose` flags have no effect: removal never
  // disposes the child) ----

  void AddChild(const Ref<DisplayNode>& child);
  // Does nothing for a null child or a negative index. A child of this node
  // only moves (SetChildIndex). Otherwise throws IndexOutOfRangeException
  // ("Invalid child index") for an index above NumChildren before anything
  // changes; then detaches the child from its former parent, then fails
  // with ArgumentException when this node is the child or lies below it
  // (the child stays detached), else links it in at `index`.
  void AddChildAt(const Ref<DisplayNode>& child, int32_t index);
  // Moves a child to min(index, count without it); does nothing when
  // `child` is not a child or `index` is negative.
  void SetChildIndex(const Ref<DisplayNode>& child, int32_t index);
  void RemoveChild(const Ref<DisplayNode>& child, bool dispose = false);
  // Throws IndexOutOfRangeException ("RemoveChild Error :: mChildren Out of
  // Bounds") for a bad index.
  void RemoveChildAt(int32_t index, bool dispose = false);
  // Removes the first child whose Name equals `name` exactly, if any.
  void RemoveChildByName(const Str& name, bool dispose = false);
  // Removes the children from beginIndex to endIndex (a negative or too
  // large end means the last child).
  void RemoveChildren(int32_t beginIndex, int32_t endIndex, bool dispose = false);
  void RemoveAllChildren(bool dispose = false);
  void RemoveFromParent(bool dispose = false);

  // ---- Queries ----

  // Returns true iff `child` is this node or one of its descendants.
  bool ContainsChild(const DisplayNode* child) const;
  // Returns the index of `child`, or -1.
  int32_t GetChildIndex(const DisplayNode* child) const;
  // Throws IndexOutOfRangeException ("Invalid child index") for a bad index.
  Ref<DisplayNode> GetChildAt(int32_t index) const;
  // Throws ArgumentException ("Not a child of this container") unless both
  // are children.
  void SwapChildren(const Ref<DisplayNode>& child1, const Ref<DisplayNode>& child2);
  void SwapChildrenAt(int32_t index1, int32_t index2);
  // Appends the children in order; with `recursion`, then each child's
  // listing in order (each node's children together, before their
  // subtrees).
  void GetChildren(List<Ref<DisplayNode>>& list, bool recursion) const;
  // Calls `action` on each child in order, then with `recursion` walks each
  // child's subtree; stops at the first true and returns true. Walks a
  // pooled copy of the children, so edits made by `action` do not disturb
  // it.
  bool ForEachChildren(const std::function<bool(DisplayNode&)>& action, bool recursion);
  // Inserts this node, then each ancestor, at the front of `ret`: the root
  // comes first and this node last.
  void SceneGraphTreePath(List<DisplayNode*>& ret);

  // ---- Coordinate conversion (in place) ----

  void TransformLocalToParent(std::span<Geometry::Vector2> pts);
  void TransformParentToLocal(std::span<Geometry::Vector2> pts);
  // Applies this node's LocalToParent and each ancestor's up to the
  // topmost; a node without a parent leaves the points unchanged.
  void TransformLocalToRoot(std::span<Geometry::Vector2> pts);
  // Applies ParentToLocal from the topmost node down to this one; a node
  // without a parent leaves the points unchanged.
  void TransformRootToLocal(std::span<Geometry::Vector2> pts);
  Geometry::Vector2 LocalToParent(Geometry::Vector2 p);
  Geometry::Vector2 ParentToLocal(Geometry::Vector2 p);
  Geometry::Vector2 LocalToRoot(Geometry::Vector2 p);
  Geometry::Vector2 RootToLocal(Geometry::Vector2 p);

  // ---- Drawing, hit testing, disposal ----

  virtual void Dispose() { Dispose(true); }
  virtual void Dispose(bool disposing);
  bool IsDisposed() const { return disposedValue; }
  // Pushes a transform on `g`, applies this node's, draws (OnDrawBegin,
  // the children in index order, OnDrawAfter) and pops it again, also when
  // a step fails.
  virtual void Visit(IGraphics& g);
  virtual void OnDrawBegin(IGraphics& g);
  virtual void OnDrawAfter(IGraphics& g);
  // Returns the topmost (last drawn) node under `point` (in this node's
  // space): the children from the last down, each with the point in its
  // own space, then this node if OnHitTest accepts it; else null.
  virtual DisplayNode* HitTest(Geometry::Vector2 point);
  // Plain nodes are never hit themselves.
  virtual bool OnHitTest(Geometry::Vector2 localPoint);

 private:
  std::unique_ptr<ITransform> transform;
  std::array<Geometry::Vector2, 1> temp_pts{};
  bool disposedValue = false;
  std::vector<Ref<DisplayNode>> children;
  DisplayNode* parent = nullptr;
};

// Marks the top of a tree.
class DisplayRoot : public DisplayNode {
 public:
  DisplayRoot() = default;
};

}  // namespace CommonLang
