#include "base/math/display_node.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/pools/list_object_pool.h"

namespace CommonLang {
namespace {

using Geometry::Vector2;

// A translation-only transform: local = parent - translation.
class TranslateTransform : public ITransform {
 public:
  Vector2 Translation() const override { return mTranslation; }
  void SetTranslation(Vector2 value) override { mTranslation = value; }
  // Rotation and scale are kept just to be read back; the point conversions below ignore them.
  float Rotation() const override { return mRotation; }
  void SetRotation(float value) override { mRotation = value; }
  Vector2 Scale() const override { return mScale; }
  void SetScale(Vector2 value) override { mScale = value; }
  // Changes the points in place. With translation (1, 0) the local point (0, 5) becomes (1, 5).
  void LocalToParent(std::span<Vector2> pts) override {
    for (auto& p : pts) p = p + mTranslation;
  }
  // The exact inverse of LocalToParent, which the round trips in the conversion test rely on.
  void ParentToLocal(std::span<Vector2> pts) override {
    for (auto& p : pts) p = p - mTranslation;
  }

 private:
  Vector2 mTranslation;
  float mRotation = 0;
  Vector2 mScale{1, 1};
};

// Constructing one makes it the current factory, through the base class, so merely declaring an
// object of this type has an effect.
class TranslateFactory : public Factory {
 public:
  std::unique_ptr<ITransform> CreateTransform() override { return std::make_unique<TranslateTransform>(); }
};

// Records the drawing calls, naming a transform by its translation's x.
class RecordingGraphics : public IGraphics {
 public:
  void PushTransform() override { calls.push_back("push"); }
  void Transform(ITransform& trans) override {
    // The cast drops fractions, so nodes in a drawing test need different whole x translations to
    // be told apart: x = 2 is logged as "t2".
    calls.push_back("t" + std::to_string(static_cast<int>(trans.Translation().X)));
  }
  void PopTransform() override { calls.push_back("pop"); }
  std::vector<std::string> calls;
};

// A node hit inside [0, size) on both axes of its own space, that records
// its drawing.
class BoxNode : public DisplayNode {
 public:
  // With the default size 0 no point satisfies X >= 0 and X < 0, so such a node is never hit
  // itself. A null log turns recording off.
  explicit BoxNode(float size = 0, RecordingGraphics* log = nullptr) : mSize(size), mLog(log) {}
  bool OnHitTest(Vector2 p) override { return p.X >= 0 && p.Y >= 0 && p.X < mSize && p.Y < mSize; }
  void OnDrawBegin(IGraphics&) override {
    // Logged before the throw below, so a node whose drawing fails still shows its "begin" entry.
    if (mLog) mLog->calls.push_back("begin " + Name.str());
    if (mFailOnDraw) throw std::runtime_error("draw failed");
  }
  void OnDrawAfter(IGraphics&) override {
    if (mLog) mLog->calls.push_back("after " + Name.str());
  }
  bool mFailOnDraw = false;

 private:
  float mSize;
  // Not owned. The graphics object must outlive any drawing of this node.
  RecordingGraphics* mLog;
};

class DisplayNodeTest : public ::testing::Test {
 protected:
  // Makes a node of size 0, which is never hit, and which logs to the fixture's graphics. Only the
  // x translation can be chosen.
  Ref<DisplayNode> Node(const char* name, float tx = 0) {
    auto n = New<BoxNode>(0, &graphics);
    n->Name = name;
    n->SetTranslation(Vector2(tx, 0));
    return n;
  }
  // Relies on short names: children a, b and c give "abc", which shows their order at a glance.
  static std::string Names(const DisplayNode& parent) {
    std::string out;
    for (int32_t i = 0; i < parent.NumChildren(); ++i) out += parent.GetChildAt(i)->Name.str();
    return out;
  }
  // Turns a failure into its message. Only exceptions derived from the library's Exception are
  // caught; others escape and fail the test.
  template <class Fn>
  static std::string MessageOf(Fn fn) {
    try {
      fn();
    } catch (const Exception& e) {
      return e.Message();
    }
    return "no error";
  }

  // A member, so it is constructed before the test body and is already current when Node() builds
  // the first node.
  TranslateFactory factory;
  RecordingGraphics graphics;
};

constexpr const char* kCycle =
    "An object cannot be added as a child to itself or one of its children (or children's children, etc.)";

TEST_F(DisplayNodeTest, AddingANodeToItselfOrBelowItselfFails) {
  auto root = Node("r"), a = Node("a"), b = Node("b");
  root->AddChild(a);
  a->AddChild(b);
  EXPECT_EQ(MessageOf([&] { a->AddChild(a); }), kCycle);
  // b is below a, so making a its child would close a loop.
  EXPECT_EQ(MessageOf([&] { b->AddChild(a); }), kCycle);
  // The check comes after detaching: a has left root, and keeps b.
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(root->NumChildren(), 0);
  EXPECT_EQ(b->Parent(), a.get());
}

TEST_F(DisplayNodeTest, AddingAnOwnChildOnlyMovesIt) {
  auto p = Node("p"), a = Node("a"), b = Node("b"), c = Node("c");
  p->AddChild(a);
  p->AddChild(b);
  p->AddChild(c);
  // c moves from the end to the front: "abc" becomes "cab".
  p->AddChildAt(c, 0);
  EXPECT_EQ(Names(*p), "cab");
  // An index that is too large is cut to the end for a node that is already a child, whereas a
  // node from elsewhere is refused, as the next test shows.
  p->AddChildAt(c, 99);  // beyond the count: last
  EXPECT_EQ(Names(*p), "abc");
  p->SetChildIndex(a, -1);  // a negative index moves nothing
  EXPECT_EQ(Names(*p), "abc");
}

TEST_F(DisplayNodeTest, AddingABadIndexChangesNothing) {
  auto p = Node("p"), other = Node("o"), x = Node("x");
  other->AddChild(x);
  p->AddChild(Node("a"));
  // p has one child, so 1 is the highest index allowed. This check runs before x is detached,
  // unlike the cycle check, so the failed call leaves both parents as they were.
  EXPECT_EQ(MessageOf([&] { p->AddChildAt(x, 2); }), "Invalid child index");
  EXPECT_EQ(x->Parent(), other.get());  // still linked and listed where it was
  EXPECT_EQ(other->NumChildren(), 1);
  EXPECT_EQ(p->NumChildren(), 1);
  p->AddChildAt(x, -1);  // negative: nothing
  // A null child is ignored without an error.
  p->AddChildAt(nullptr, 0);
  EXPECT_EQ(x->Parent(), other.get());
  p->AddChildAt(x, 1);  // at the count: appended
  EXPECT_EQ(Names(*p), "ax");
}

TEST_F(DisplayNodeTest, AddingAnotherNodesChildDetachesItWithoutDisposing) {
  auto p = Node("p"), q = Node("q"), x = Node("x");
  p->AddChild(x);
  // A node has one parent at a time, so adding it to q also takes it out of p's list.
  q->AddChild(x);
  EXPECT_EQ(p->NumChildren(), 0);
  EXPECT_EQ(x->Parent(), q.get());
  EXPECT_FALSE(x->IsDisposed());
}

TEST_F(DisplayNodeTest, RemovalForms) {
  auto p = Node("p");
  // Empties p and refills it with new nodes a, b, c and d, so each removal form starts from the
  // same state.
  auto fill = [&] {
    p->RemoveAllChildren();
    for (const char* n : {"a", "b", "c", "d"}) p->AddChild(Node(n));
  };
  fill();
  // Both ends are included: 1 to 2 takes out b and c.
  p->RemoveChildren(1, 2);
  EXPECT_EQ(Names(*p), "ad");
  fill();
  // An end of -1 means up to the last child.
  p->RemoveChildren(1, -1);
  EXPECT_EQ(Names(*p), "a");
  fill();
  // An end beyond the count is cut to the last child.
  p->RemoveChildren(2, 99);
  EXPECT_EQ(Names(*p), "ab");
  fill();
  // Holds a reference across the removal, so that the node can still be examined afterwards.
  const Ref<DisplayNode> b = p->GetChildAt(1);
  p->RemoveChild(b, true);
  EXPECT_EQ(b->Parent(), nullptr);
  EXPECT_FALSE(b->IsDisposed());  // removal never disposes
  // Three children are left (a, c, d), so 3 is the first index out of range.
  EXPECT_EQ(MessageOf([&] { p->RemoveChildAt(3); }), "RemoveChild Error :: mChildren Out of Bounds");
  EXPECT_EQ(MessageOf([&] { p->RemoveChildAt(-1); }), "RemoveChild Error :: mChildren Out of Bounds");
  // Adds a second "c", giving "acdc", so that removal by name has two candidates.
  p->AddChild(Node("c"));
  p->RemoveChildByName("c");  // the first one only
  EXPECT_EQ(Names(*p), "adc");
  // A name that no child has is ignored.
  p->RemoveChildByName("zz");
  p->GetChildAt(0)->RemoveFromParent();
  EXPECT_EQ(Names(*p), "dc");
  p->RemoveFromParent();  // no parent: nothing
}

TEST_F(DisplayNodeTest, QueriesAndSwaps) {
  auto p = Node("p"), a = Node("a"), b = Node("b"), stranger = Node("s");
  p->AddChild(a);
  p->AddChild(b);
  a->AddChild(stranger);
  // The search covers the whole subtree: stranger is a grandchild of p.
  EXPECT_TRUE(p->ContainsChild(stranger.get()));
  // A node counts as contained in itself.
  EXPECT_TRUE(p->ContainsChild(p.get()));
  EXPECT_FALSE(a->ContainsChild(b.get()));
  EXPECT_FALSE(p->ContainsChild(nullptr));
  EXPECT_EQ(p->GetChildIndex(b.get()), 1);
  // Unlike ContainsChild, the index lookup considers direct children only, so the grandchild gives
  // -1.
  EXPECT_EQ(p->GetChildIndex(stranger.get()), -1);
  EXPECT_EQ(p->GetChildIndex(nullptr), -1);
  EXPECT_EQ(MessageOf([&] { p->GetChildAt(2); }), "Invalid child index");
  p->SwapChildren(a, b);
  EXPECT_EQ(Names(*p), "ba");
  EXPECT_EQ(MessageOf([&] { p->SwapChildren(a, stranger); }), "Not a child of this container");
  p->SwapChildrenAt(0, 1);
  EXPECT_EQ(Names(*p), "ab");
  EXPECT_EQ(MessageOf([&] { p->SwapChildrenAt(0, 5); }), "Invalid child index");
}

TEST_F(DisplayNodeTest, GetChildrenListsEachLevelBeforeTheSubtrees) {
  auto root = Node("r"), a = Node("a"), b = Node("b");
  root->AddChild(a);
  root->AddChild(b);
  a->AddChild(Node("1"));
  a->AddChild(Node("2"));
  b->AddChild(Node("3"));
  List<Ref<DisplayNode>> flat, deep;
  root->GetChildren(flat, false);
  root->GetChildren(deep, true);
  std::string names;
  for (const auto& n : deep) names += n->Name.str();
  EXPECT_EQ(flat.Count(), 2);
  // The order is a and b, then the children of a, then those of b. A plain depth-first walk would
  // have given "a12b3".
  EXPECT_EQ(names, "ab123");
}

TEST_F(DisplayNodeTest, ForEachChildrenStopsAtTheFirstTrueOnAPooledCopy) {
  auto root = Node("r"), a = Node("a"), b = Node("b");
  root->AddChild(a);
  root->AddChild(b);
  a->AddChild(Node("1"));
  // The pool is shared, so the test compares with this starting count and does not assume zero.
  const int64_t lent = ListObjectPool<Ref<DisplayNode>>::Pool().countActive();
  std::string seen;
  EXPECT_FALSE(root->ForEachChildren(
      [&](DisplayNode& n) {
        seen += n.Name.str();
        // Empties the list being walked at the first call. The walk goes on over its copy, and
        // still reaches node 1 because a keeps its own children.
        root->RemoveAllChildren();  // does not disturb the walk
        return false;
      },
      true));
  EXPECT_EQ(seen, "ab1");
  EXPECT_EQ(ListObjectPool<Ref<DisplayNode>>::Pool().countActive(), lent);  // copies went back

  // The first walk left root empty, so both children are put back; a still has node 1.
  root->AddChild(a);
  root->AddChild(b);
  seen.clear();
  EXPECT_TRUE(root->ForEachChildren([&](DisplayNode& n) { seen += n.Name.str(); return n.Name == "1"; }, true));
  EXPECT_EQ(seen, "ab1");
  // Without recursion node 1 is never offered to the callback, so the same condition now yields
  // false.
  EXPECT_FALSE(root->ForEachChildren([&](DisplayNode& n) { return n.Name == "1"; }, false));
  EXPECT_EQ(MessageOf([&] {
              root->ForEachChildren([](DisplayNode&) -> bool { throw Exception("boom"); }, false);
            }),
            "boom");
  // The count is back to the start even after a callback threw and after a walk that stopped
  // early.
  EXPECT_EQ(ListObjectPool<Ref<DisplayNode>>::Pool().countActive(), lent);
}

TEST_F(DisplayNodeTest, HitTestReturnsTheTopmostHittableNode) {
  // Size 0, so root is never the result itself, yet its children are still tested.
  auto root = New<BoxNode>();
  auto under = New<BoxNode>(10), over = New<BoxNode>(10);
  under->Name = "under";
  over->Name = "over";
  over->SetTranslation(Vector2(5, 0));
  root->AddChild(under);
  root->AddChild(over);
  EXPECT_EQ(root->HitTest(Vector2(6, 1)), over.get());   // both cover it; the later wins
  EXPECT_EQ(root->HitTest(Vector2(2, 1)), under.get());  // over's own space starts at x = 5
  // In over's space x is 16 - 5 = 11, beyond its size of 10, and 16 is beyond under as well.
  EXPECT_EQ(root->HitTest(Vector2(16, 1)), nullptr);     // the plain root is never hit
  auto plain = Node("p");
  plain->AddChild(Node("q"));
  EXPECT_EQ(plain->HitTest(Vector2(0, 0)), nullptr);
}

TEST_F(DisplayNodeTest, RootNeedsADisplayRoot) {
  auto top = Node("top"), child = Node("c");
  top->AddChild(child);
  // The topmost node is an ordinary one, so there is no root to report.
  EXPECT_EQ(child->Root(), nullptr);
  auto root = New<DisplayRoot>();
  root->AddChild(top);
  EXPECT_EQ(child->Root(), root.get());
  EXPECT_EQ(root->Root(), root.get());
}

TEST_F(DisplayNodeTest, CoordinateConversionWalksThePath) {
  auto root = New<DisplayRoot>();
  root->SetTranslation(Vector2(100, 0));
  auto mid = Node("m", 10), leaf = Node("l", 1);
  // A parentless node leaves points unchanged, even with a translation.
  EXPECT_EQ(root->LocalToRoot(Vector2(1, 2)), Vector2(1, 2));
  EXPECT_EQ(root->RootToLocal(Vector2(1, 2)), Vector2(1, 2));
  root->AddChild(mid);
  mid->AddChild(leaf);
  // Up to and including the topmost node's transform.
  EXPECT_EQ(leaf->LocalToRoot(Vector2(0, 0)), Vector2(111, 0));
  // 111 is 1 from leaf, 10 from mid and 100 from root. The root's translation counts for nodes
  // below it, though it had no effect when root itself was asked.
  EXPECT_EQ(leaf->RootToLocal(Vector2(111, 0)), Vector2(0, 0));
  // A single step applies the leaf's own translation of 1 and nothing from its ancestors.
  EXPECT_EQ(leaf->LocalToParent(Vector2(0, 5)), Vector2(1, 5));
  EXPECT_EQ(leaf->ParentToLocal(Vector2(1, 5)), Vector2(0, 5));
  Vector2 pts[2] = {{0, 0}, {1, 1}};
  // Converts the whole array in place: (1, 1) becomes (112, 1), and the reverse call restores it.
  leaf->TransformLocalToRoot(pts);
  EXPECT_EQ(pts[1], Vector2(112, 1));
  leaf->TransformRootToLocal(pts);
  EXPECT_EQ(pts[1], Vector2(1, 1));
  List<DisplayNode*> path;
  // The path runs from the topmost node down to the leaf.
  leaf->SceneGraphTreePath(path);
  ASSERT_EQ(path.Count(), 3);
  EXPECT_EQ(path[0], root.get());
  EXPECT_EQ(path[2], leaf.get());
}

TEST_F(DisplayNodeTest, VisitDrawsDepthFirstAndAlwaysPops) {
  // The x translations 1, 2 and 3 serve as labels in the log: "t2" is the transform of a.
  auto root = Node("r", 1), a = Node("a", 2), b = Node("b", 3);
  root->AddChild(a);
  root->AddChild(b);
  root->Visit(graphics);
  EXPECT_EQ(graphics.calls,
            (std::vector<std::string>{"push", "t1", "begin r", "push", "t2", "begin a", "after a", "pop", "push",
                                      "t3", "begin b", "after b", "pop", "after r", "pop"}));
  graphics.calls.clear();
  // The cast holds because Node() creates nothing but BoxNode objects.
  static_cast<BoxNode&>(*b).mFailOnDraw = true;
  EXPECT_THROW(root->Visit(graphics), std::runtime_error);
  // The failure in b skips "after b" and "after r", but the three pushes are still matched by
  // three pops, so the graphics state stays balanced.
  EXPECT_EQ(graphics.calls, (std::vector<std::string>{"push", "t1", "begin r", "push", "t2", "begin a", "after a",
                                                      "pop", "push", "t3", "begin b", "pop", "pop"}));
}

TEST_F(DisplayNodeTest, DisposeOnlyMarks) {
  auto p = Node("p"), c = Node("c");
  p->AddChild(c);
  p->Dispose();
  EXPECT_TRUE(p->IsDisposed());
  // A second call is allowed and changes nothing that is checked here.
  p->Dispose();
  EXPECT_EQ(p->NumChildren(), 1);
}

TEST_F(DisplayNodeTest, DestroyingAParentClearsItsChildrensBackLinks) {
  auto c = Node("c");
  {
    // This is the only reference to the parent, so it is destroyed at the end of the block while c
    // lives on.
    auto p = Node("p");
    p->AddChild(c);
  }
  EXPECT_EQ(c->Parent(), nullptr);
  EXPECT_EQ(c->Root(), nullptr);
  EXPECT_EQ(c->LocalToRoot(Vector2(1, 1)), Vector2(1, 1));
}

// Uses TEST and not TEST_F, because the fixture's factory member would already be current.
TEST(DisplayNodeFactoryTest, TheLatestFactoryIsCurrentAndANodeNeedsOne) {
  EXPECT_EQ(Factory::Instance(), nullptr);
  EXPECT_THROW(New<DisplayNode>(), InvalidOperationException);
  {
    TranslateFactory first;
    TranslateFactory second;
    // The factory constructed last wins while both are alive.
    EXPECT_EQ(Factory::Instance(), &second);
    auto node = New<DisplayNode>();
    node->SetTranslation(Vector2(2, 3));
    EXPECT_EQ(node->Translation(), Vector2(2, 3));
    node->SetRotation(1.5f);
    EXPECT_EQ(node->Rotation(), 1.5f);
  }
  // Both factories have been destroyed by now, and no pointer to either is left behind.
  EXPECT_EQ(Factory::Instance(), nullptr);
}

}  // namespace
}  // namespace CommonLang
