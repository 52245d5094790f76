/*
 * Tests a doubly linked list whose links live inside the elements, so it stores pointers to nodes
 * it does not own and a node can be in one list at a time. The cases cover linking and unlinking,
 * the errors for wrong nodes, enumeration while the list changes, copying to an array, and what
 * happens when a node or a list is destroyed first. Contents are usually checked in both
 * directions, since the forward and backward links can break independently.
 */
#include "base/containers/fast_link_list.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

// Inherits its links, so lists take the address of an Item, and the Item must stay where it is
// while linked.
struct Item : FastLinkNode {
  explicit Item(int i) : id(i) {}
  int id;
};

using ItemList = FastLinkList<Item>;

// Follows the forward links only; IdsBackward covers the others.
std::vector<int> Ids(const ItemList& list) {
  std::vector<int> ids;
  for (Item* item : list) ids.push_back(item->id);
  return ids;
}

// Walks back from last, so a broken m_prev chain shows.
std::vector<int> IdsBackward(const ItemList& list) {
  std::vector<int> ids;
  // The cast is valid because an ItemList is given nothing but Item objects.
  for (FastLinkNode* n = list.Last(); n != nullptr; n = n->Prev()) ids.push_back(static_cast<Item*>(n)->id);
  return ids;
}

// Catches InvalidOperationException alone, so another exception type escapes and fails the test.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const InvalidOperationException& e) {
    return e.Message();
  }
  return "no error";
}

class FastLinkListTest : public ::testing::Test {
 protected:
  // Needs all three items to be unlinked: a second call without Clear() in between would throw.
  void AddAll() {
    for (auto& item : items) list.Add(&item);
  }

  // Declared before the list so the list goes first and unlinks them.
  std::array<Item, 3> items{Item(1), Item(2), Item(3)};
  ItemList list;
};

TEST_F(FastLinkListTest, AddsAtTheTailAndLinksNeighbours) {
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Head(), nullptr);
  EXPECT_EQ(list.Last(), nullptr);
  EXPECT_FALSE(list.IsReadOnly());
  AddAll();
  EXPECT_EQ(list.Count(), 3);
  EXPECT_FALSE(list.IsEmpty());
  EXPECT_EQ(list.Head(), &items[0]);
  EXPECT_EQ(list.Last(), &items[2]);
  EXPECT_EQ(items[0].Prev(), nullptr);
  EXPECT_EQ(items[1].Prev(), &items[0]);
  EXPECT_EQ(items[1].Next(), &items[2]);
  EXPECT_EQ(items[2].Next(), nullptr);
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(IdsBackward(list), (std::vector<int>{3, 2, 1}));
}

TEST_F(FastLinkListTest, AddOfALinkedNodeFailsAndChangesNothing) {
  AddAll();
  ItemList other;
  // Declared after other, so it is destroyed first while still linked. That works because a dying
  // node unlinks itself.
  Item loose(9);
  other.Add(&loose);
  // The three calls cover a node already in this list, a node of this list offered to another, and
  // the reverse. All are refused with the same message.
  EXPECT_EQ(MessageOf([&] { list.Add(&items[1]); }), "Node is already in a List !");
  EXPECT_EQ(MessageOf([&] { other.Add(&items[1]); }), "Node is already in a List !");
  EXPECT_EQ(MessageOf([&] { list.Add(&loose); }), "Node is already in a List !");
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(IdsBackward(list), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(other.Count(), 1);
  EXPECT_EQ(other.Head(), &loose);
  EXPECT_EQ(loose.Next(), nullptr);
}

TEST_F(FastLinkListTest, RemoveOfANodeThisListDoesNotHoldFails) {
  AddAll();
  ItemList other;
  Item inOther(8);
  Item loose(9);
  other.Add(&inOther);
  // A node held by another list and a node held by none are refused alike.
  EXPECT_EQ(MessageOf([&] { list.Remove(&inOther); }), "Node is not contains in this list !");
  EXPECT_EQ(MessageOf([&] { list.Remove(&loose); }), "Node is not contains in this list !");
  EXPECT_EQ(MessageOf([&] { other.Remove(&items[0]); }), "Node is not contains in this list !");
  EXPECT_EQ(list.Count(), 3);
  EXPECT_TRUE(other.Contains(&inOther));
}

TEST_F(FastLinkListTest, RemoveRelinksAroundHeadMiddleAndLast) {
  struct Case {
    int removeAt;
    std::vector<int> left;
  };
  // Each row gives the position removed and the ids that remain: removing position 1 leaves 1 and
  // 3.
  const Case cases[] = {{0, {2, 3}}, {1, {1, 3}}, {2, {1, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removeAt);
    // Frees the items left linked by the previous round, which AddAll would otherwise refuse.
    list.Clear();
    AddAll();
    Item& removed = items[static_cast<size_t>(c.removeAt)];
    EXPECT_TRUE(list.Remove(&removed));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(Ids(list), c.left);
    EXPECT_EQ(IdsBackward(list), (std::vector<int>{c.left[1], c.left[0]}));
    // The new ends must not point outwards. After removing position 0, item 2 is the head and its
    // Prev must have been reset.
    EXPECT_EQ(list.Head()->Prev(), nullptr);
    EXPECT_EQ(list.Last()->Next(), nullptr);
    EXPECT_FALSE(list.Contains(&removed));
    // The removed node's own links are cleared too, so it keeps no pointer into the list.
    EXPECT_EQ(removed.Prev(), nullptr);
    EXPECT_EQ(removed.Next(), nullptr);
  }
}

TEST_F(FastLinkListTest, RemovingTheOnlyNodeEmptiesTheList) {
  list.Add(&items[0]);
  list.Remove(&items[0]);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Head(), nullptr);
  EXPECT_EQ(list.Last(), nullptr);
  // Adding again shows that both ends were reset: a stale last pointer would chain the new node
  // behind the removed one.
  list.Add(&items[1]);
  EXPECT_EQ(list.Head(), &items[1]);
  EXPECT_EQ(list.Last(), &items[1]);
}

TEST_F(FastLinkListTest, ContainsIsTrueOnlyForNodesOfThisList) {
  AddAll();
  ItemList other;
  Item inOther(8);
  Item loose(9);
  other.Add(&inOther);
  EXPECT_TRUE(list.Contains(&items[2]));
  EXPECT_FALSE(list.Contains(&inOther));
  EXPECT_FALSE(list.Contains(&loose));
  // Null is a valid question here and gives false, whereas Add and Remove throw for it.
  EXPECT_FALSE(list.Contains(nullptr));
}

TEST_F(FastLinkListTest, NullNodeIsRefused) {
  EXPECT_THROW(list.Add(nullptr), ArgumentNullException);
  EXPECT_THROW(list.Remove(nullptr), ArgumentNullException);
  EXPECT_TRUE(list.IsEmpty());
}

TEST_F(FastLinkListTest, ClearFreesEveryNodeForAnotherList) {
  AddAll();
  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Head(), nullptr);
  ItemList other;
  for (auto& item : items) {
    EXPECT_FALSE(list.Contains(&item));
    EXPECT_EQ(item.Prev(), nullptr);
    EXPECT_EQ(item.Next(), nullptr);
    // Would throw if the item still counted as a member of the cleared list.
    other.Add(&item);
  }
  EXPECT_EQ(Ids(other), (std::vector<int>{1, 2, 3}));
  other.Clear();
}

TEST_F(FastLinkListTest, EnumeratorWalksHeadToLastAndResets) {
  AddAll();
  ItemList::Enumerator e = list.GetEnumerator();
  // The enumerator starts before the first node, so MoveNext must be called before Current is of
  // use.
  EXPECT_EQ(e.Current(), nullptr);
  std::vector<int> seen;
  while (e.MoveNext()) seen.push_back(e.Current()->id);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  // Goes back to the position before the head, not onto it.
  e.Reset();
  EXPECT_EQ(e.Current(), nullptr);
  ASSERT_TRUE(e.MoveNext());
  EXPECT_EQ(e.Current(), &items[0]);
  e.Dispose();
  EXPECT_EQ(e.Current(), nullptr);

  ItemList empty;
  EXPECT_FALSE(empty.GetEnumerator().MoveNext());
  // Range-for over an empty list therefore runs no iteration.
  EXPECT_EQ(empty.begin(), empty.end());
}

TEST_F(FastLinkListTest, RemovingTheCurrentNodeEndsTheWalk) {
  AddAll();
  ItemList::Enumerator e = list.GetEnumerator();
  ASSERT_TRUE(e.MoveNext());
  // Removal clears the node's Next, so the enumerator standing on it has nowhere to go and items 2
  // and 3 are not visited.
  list.Remove(e.Current());
  EXPECT_FALSE(e.MoveNext());
  EXPECT_EQ(Ids(list), (std::vector<int>{2, 3}));

  // Range-for follows the same rule.
  std::vector<int> visited;
  // The list holds 2 and 3 now. The loop visits 2, removes it and ends, so 3 stays; a loop like
  // this cannot be used to empty a list.
  for (Item* item : list) {
    visited.push_back(item->id);
    list.Remove(item);
  }
  EXPECT_EQ(visited, (std::vector<int>{2}));
  EXPECT_EQ(Ids(list), (std::vector<int>{3}));
}

TEST_F(FastLinkListTest, NodesAddedAtTheTailDuringAWalkAreVisited) {
  list.Add(&items[0]);
  ItemList::Enumerator e = list.GetEnumerator();
  std::vector<int> seen;
  while (e.MoveNext()) {
    seen.push_back(e.Current()->id);
    // Appends while the enumerator stands on the last node. The new node is still found because
    // the next link is read when MoveNext is called.
    if (e.Current() == &items[0]) list.Add(&items[1]);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));

  seen.clear();
  for (Item* item : list) {
    seen.push_back(item->id);
    if (item == &items[1]) list.Add(&items[2]);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST_F(FastLinkListTest, CopyToWritesFromTheIndexAndFailsWhenShort) {
  AddAll();
  std::array<Item*, 5> wide{};
  // The index is an offset into the target, so slot 0 and slot 4 keep their null.
  list.CopyTo(wide, 1);
  EXPECT_EQ(wide, (std::array<Item*, 5>{nullptr, &items[0], &items[1], &items[2], nullptr}));

  std::array<Item*, 3> narrow{};
  // Three items from index 1 need four slots. The copy fails on reaching the end, after two items
  // have been written, so the target is left partly filled.
  EXPECT_THROW(list.CopyTo(narrow, 1), IndexOutOfRangeException);
  EXPECT_EQ(narrow, (std::array<Item*, 3>{nullptr, &items[0], &items[1]}));

  std::array<Item*, 3> untouched{};
  // A negative index fails before anything is written.
  EXPECT_THROW(list.CopyTo(untouched, -1), IndexOutOfRangeException);
  EXPECT_EQ(untouched, (std::array<Item*, 3>{}));
}

TEST(FastLinkListLifetimeTest, DestroyingALinkedNodeUnlinksIt) {
  ItemList list;
  Item first(1);
  Item last(3);
  list.Add(&first);
  {
    // Destroyed at the end of the block while it stands between two nodes, which must then be
    // joined to each other.
    Item middle(2);
    list.Add(&middle);
    list.Add(&last);
  }
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(first.Next(), &last);
  EXPECT_EQ(last.Prev(), &first);
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 3}));

  auto only = std::make_unique<Item>(4);
  ItemList single;
  single.Add(only.get());
  // The node is both head and last, so its destruction must reset both ends of the list.
  only.reset();
  EXPECT_TRUE(single.IsEmpty());
  EXPECT_EQ(single.Head(), nullptr);
  EXPECT_EQ(single.Last(), nullptr);
}

TEST(FastLinkListLifetimeTest, DestroyingAListFreesItsNodes) {
  Item a(1);
  Item b(2);
  {
    // The list dies before its nodes, the reverse of the case above, and must leave them unlinked.
    ItemList list;
    list.Add(&a);
    list.Add(&b);
  }
  EXPECT_EQ(a.Next(), nullptr);
  EXPECT_EQ(b.Prev(), nullptr);
  ItemList other;
  // Would throw if b still counted as a member of the destroyed list.
  other.Add(&b);
  other.Add(&a);
  EXPECT_EQ(Ids(other), (std::vector<int>{2, 1}));
}

TEST(FastLinkListLifetimeTest, ACopiedNodeStartsUnlinked) {
  ItemList list;
  Item a(1);
  list.Add(&a);
  // The copy takes the id but neither the links nor the membership, so it can be added to the same
  // list as its source.
  Item copy(a);
  EXPECT_EQ(copy.id, 1);
  EXPECT_FALSE(list.Contains(&copy));
  list.Add(&copy);
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 1}));
  // Both nodes are linked at this point. Copying the links along with the id would break the
  // chain, so a must still be followed by copy.
  copy = a;  // assignment keeps both nodes' links
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(a.Next(), &copy);
}

}  // namespace
}  // namespace CommonLang
