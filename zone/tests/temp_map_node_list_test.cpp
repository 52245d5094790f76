/*
 * Checks the linked lists a path search keeps its nodes in. Nodes carry their own links and a mark
 * of the list they are in, so a node can be in one list at a time and must be removed or cleared
 * before it joins another. The tests follow insertion order through removals, the refusal of wrong
 * adds and removes, and the choice of the cheapest node, including ties, NaN and infinity.
 */
#include "zone/space/temp_map_node_list.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "base/lang/exceptions.h"
#include "zone/space/map_node.h"

namespace CommonAI::Zone::Helper {
namespace {

// A node whose costs the test sets through a search step on itself.
class CostNode final : public MapNode {
 public:
  explicit CostNode(float g) : mG(g) {}
  void Dispose() override {}
  std::span<MapNode* const> Nexts() override { return {}; }
  bool TestCross(MapNode&) override { return true; }
  float GetG(MapNode&) override { return mG; }
  float GetH(MapNode&) override { return 0; }

 private:
  float mG;
};

struct Scored {
  // With GetH fixed at 0, the total cost of the node comes out as f. The node keeps the address of
  // its neighbour member, so a Scored must stay where it was built.
  explicit Scored(float f) : node(f), temp(&node) { temp.setFather(temp, temp); }
  // Declared before temp, because temp's initializer takes its address and members are built in
  // declaration order.
  CostNode node;
  TempMapNode temp;
};

// Walks the list from the head and writes each node's index in items, so "023" means items 0, 2
// and 3 in that order. Indexes must stay below 10 to read as one digit each.
std::string Order(const TempMapNodeList& list, const Scored* items, int n) {
  std::string text;
  for (TempMapNode* t = list.head(); t != nullptr; t = t->Next())
    for (int i = 0; i < n; ++i)
      if (&items[i].temp == t) text += std::to_string(i);
  return text;
}

TEST(TempMapNodeListTest, KeepsInsertionOrderThroughRemovals) {
  Scored s[4] = {Scored(1), Scored(1), Scored(1), Scored(1)};
  TempMapNodeList::OpenList list;
  for (auto& x : s) list.add(x.temp);
  EXPECT_EQ(Order(list, s, 4), "0123");
  // The removals cover a middle node, then the head, then the tail, and at last the sole remaining
  // node, as each relinks different ends.
  list.remove(s[1].temp);
  EXPECT_EQ(Order(list, s, 4), "023");
  list.remove(s[0].temp);
  list.remove(s[3].temp);
  EXPECT_EQ(Order(list, s, 4), "2");
  EXPECT_EQ(list.head(), list.last());
  // A removed node loses its list mark and its links; a leftover mark would make the next add
  // refuse it.
  EXPECT_EQ(s[3].temp.CurList(), nullptr);
  EXPECT_EQ(s[3].temp.Prev(), nullptr);
  list.remove(s[2].temp);
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(list.last(), nullptr);
}

TEST(TempMapNodeListTest, RefusesNodesInTheWrongList) {
  Scored a(1);
  TempMapNodeList::OpenList open;
  TempMapNodeList::CloseList close;
  open.add(a.temp);
  EXPECT_TRUE(open.contains(a.temp));
  EXPECT_FALSE(close.contains(a.temp));
  try {
    close.add(a.temp);
    ADD_FAILURE() << "added twice";
  } catch (const CommonLang::Exception& e) {
    EXPECT_EQ(e.Message(), "Node is already in a List !");
  }
  try {
    // The node is still in the open list here, as the refused add did not move it.
    close.remove(a.temp);
    ADD_FAILURE() << "removed from a list it is not in";
  } catch (const CommonLang::Exception& e) {
    EXPECT_EQ(e.Message(), "Node is not contains in this list !");
  }
  // clear must detach each node and not just empty the list, or the add to the close list below
  // would be refused.
  open.clear();
  EXPECT_TRUE(open.isEmpty());
  EXPECT_EQ(a.temp.CurList(), nullptr);
  close.add(a.temp);  // free again after clear
  EXPECT_TRUE(close.contains(a.temp));
}

struct MinCase {
  const char* name;
  std::vector<float> costs;
  int expected;  // index, -1 for none
};

// The expected index is that of a scan from the head that starts at the largest float and takes a
// node when its cost is strictly smaller. For 3, 2, 2, 5 it takes index 0, then 1; the second 2 is
// not smaller, so 1 stays. NaN compares false with everything, and neither the largest float nor
// infinity is below the start.
TEST(TempMapNodeListTest, GetMinFTakesTheEarliestOfTheSmallest) {
  constexpr float kMax = std::numeric_limits<float>::max();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const MinCase cases[] = {
      {"empty", {}, -1},
      {"tie goes to the earlier", {3, 2, 2, 5}, 1},
      {"smallest last", {3, 2, 1}, 2},
      {"NaN is skipped", {nan, 4, nan}, 1},
      {"only NaN", {nan}, -1},
      {"largest finite is not below the start", {kMax, kInf}, -1},
      {"-0 equals 0", {0.0f, -0.0f}, 0},
      {"0 equals -0", {-0.0f, 0.0f}, 0},
      {"NaN before a number", {nan, kInf, 7, nan, 7}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The items are held by pointer so that their addresses stay put while the vector grows; the
    // list links straight to them.
    std::vector<std::unique_ptr<Scored>> items;
    TempMapNodeList::OpenList list;
    for (float f : c.costs) {
      items.push_back(std::make_unique<Scored>(f));
      list.add(items.back()->temp);
    }
    TempMapNode* min = list.getMinF();
    EXPECT_EQ(min, c.expected < 0 ? nullptr : &items[c.expected]->temp);
    list.clear();
  }
}

TEST(TempMapNodeListTest, OpenListChoiceFollowsRemovalsAndLateAdds) {
  // The costs by index are 5, 3, 3, 1, 3, 2. The first four are added at once, the last two later.
  Scored s[6] = {Scored(5), Scored(3), Scored(3), Scored(1), Scored(3), Scored(2)};
  TempMapNodeList::OpenList list;
  for (int i = 0; i < 4; ++i) list.add(s[i].temp);
  EXPECT_EQ(list.getMinF(), &s[3].temp);
  list.remove(s[3].temp);
  EXPECT_EQ(list.getMinF(), &s[1].temp);  // the earlier of the two 3s
  list.remove(s[2].temp);                 // not the minimum
  list.add(s[4].temp);                    // a later 3 does not win
  EXPECT_EQ(list.getMinF(), &s[1].temp);
  list.remove(s[1].temp);
  // Items 1, 2 and 3 are gone by now, leaving 5 and the late 3, so item 4 wins at last.
  EXPECT_EQ(list.getMinF(), &s[4].temp);
  list.add(s[5].temp);
  EXPECT_EQ(list.getMinF(), &s[5].temp);
  // Being chosen as the minimum does not move or remove a node: 0, 4 and 5 stand in the order they
  // were added.
  EXPECT_EQ(Order(list, s, 6), "045");
  list.clear();
  EXPECT_EQ(list.getMinF(), nullptr);
  list.add(s[2].temp);  // a node removed earlier can come back
  EXPECT_EQ(list.getMinF(), &s[2].temp);
}

}  // namespace
}  // namespace CommonAI::Zone::Helper
