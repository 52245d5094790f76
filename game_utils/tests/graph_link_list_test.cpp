// The key-to-chain store: chains newest first, stable node numbers, key
// numbers in order of first use, and ids and keys it does not know.

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/lang/str.h"
#include "game_utils/graph_link_list.h"

namespace {

using GraphLinkTextList = CommonComponent::GraphLinkList<CommonLang::Str, CommonLang::Str>;
using GraphLinkIntList = CommonComponent::GraphLinkList<std::string, int>;

// Follows a key's chain from GetFirstID through GetNextID until -1 and collects the values in that
// order; an unknown key gives an empty vector because its first id is already -1. Each id on the
// way must resolve to a value. type_identity_t keeps the key out of template deduction, so K and V
// come from the list and a literal such as "A" converts to the key type.
template <class K, class V>
std::vector<V> GraphLinkWalk(const CommonComponent::GraphLinkList<K, V>& list, const std::type_identity_t<K>& key) {
  std::vector<V> values;
  for (int32_t id = list.GetFirstID(key); id != -1; id = list.GetNextID(id)) {
    V value{};
    EXPECT_TRUE(list.GetValueByID(id, value));
    values.push_back(value);
  }
  return values;
}

// (A, 1), (B, 2), (A, 3) in a store made with (V, E).
GraphLinkIntList GraphLinkSample(int32_t V, int32_t E) {
  // The three nodes get ids 0, 1 and 2 in order of Add. A's chain is therefore 2 then 0, and B's
  // is 1 alone.
  GraphLinkIntList list(V, E);
  list.Add("A", 1);
  list.Add("B", 2);
  list.Add("A", 3);
  return list;
}

TEST(GraphLinkListTest, ChainsRunNewestFirstWithNumbersInOrderOfAddition) {
  struct Shape {
    // headsAfter is the larger of V and the two keys in use: V = 0 or 1 grows to 2, V = 4 stays at
    // 4. E, the second constructor argument, leaves the count alone.
    int32_t V, E, headsAfter;
  };
  // Reserved room changes nothing but the heads made in advance.
  for (const Shape s : {Shape{0, 0, 2}, Shape{4, 0, 4}, Shape{1, 8, 2}}) {
    const GraphLinkIntList list = GraphLinkSample(s.V, s.E);
    const std::string shape = "V=" + std::to_string(s.V) + " E=" + std::to_string(s.E);
    EXPECT_EQ(list.TEST_KeyNumber("A"), 0) << shape;
    EXPECT_EQ(list.TEST_KeyNumber("B"), 1) << shape;
    EXPECT_EQ(list.GetFirstID("A"), 2) << shape;
    EXPECT_EQ(list.GetNextID(2), 0) << shape;
    EXPECT_EQ(list.GetNextID(0), -1) << shape;
    EXPECT_EQ(list.GetFirstID("B"), 1) << shape;
    EXPECT_EQ(list.GetNextID(1), -1) << shape;
    EXPECT_EQ(GraphLinkWalk(list, "A"), (std::vector<int>{3, 1})) << shape;
    EXPECT_EQ(GraphLinkWalk(list, "B"), std::vector<int>{2}) << shape;
    EXPECT_EQ(list.TEST_HeadCount(), s.headsAfter) << shape;
  }
}

TEST(GraphLinkListTest, UnknownKeysAndIdsGiveMinusOneAndTheDefault) {
  const GraphLinkIntList list = GraphLinkSample(0, 0);
  const GraphLinkIntList empty;
  EXPECT_EQ(list.GetFirstID("C"), -1);
  EXPECT_EQ(empty.GetFirstID("A"), -1);
  EXPECT_EQ(list.TEST_KeyNumber("C"), -1);
  // What one id must give: the next id, whether a value is found, and what the output then holds.
  // The sample has ids 0 to 2, so 3 is the first one past the end.
  struct IdCase {
    int32_t id;
    int32_t next;
    bool found;
    int value;
  };
  const IdCase cases[] = {{-1, -1, false, 0}, {-5, -1, false, 0}, {0, -1, true, 1},
                          {1, -1, true, 2},   {2, 0, true, 3},    {3, -1, false, 0}};
  for (const IdCase& c : cases) {
    // Starts at 99 so that a miss has to overwrite it: a failed lookup writes the default 0
    // instead of leaving the caller's value.
    int value = 99;
    EXPECT_EQ(list.GetNextID(c.id), c.next) << c.id;
    EXPECT_EQ(list.GetValueByID(c.id, value), c.found) << c.id;
    EXPECT_EQ(value, c.value) << c.id;
    EXPECT_EQ(empty.GetNextID(c.id), -1) << c.id;
  }
}

TEST(GraphLinkListTest, TextKeysMatchByContentAndRepeatedValuesComeOutTwice) {
  GraphLinkTextList deps;
  deps.Add(CommonLang::Str("ui/main"), CommonLang::Str("shared/font"));
  deps.Add(CommonLang::Str("ui/main"), CommonLang::Str("shared/atlas"));
  // This key is joined at run time, so it can match the first two only by content. Its value
  // repeats the first one and still gets a node of its own.
  deps.Add(CommonLang::Str(std::string("ui/") + "main"), CommonLang::Str("shared/font"));
  const std::vector<CommonLang::Str> expected{CommonLang::Str("shared/font"), CommonLang::Str("shared/atlas"),
                                              CommonLang::Str("shared/font")};
  EXPECT_EQ(GraphLinkWalk(deps, CommonLang::Str("ui/main")), expected);

  CommonLang::Str value("stale");
  // Three nodes hold ids 0 to 2, so id 3 is unknown and "stale" must be replaced.
  EXPECT_FALSE(deps.GetValueByID(3, value));
  EXPECT_TRUE(value.IsNull());  // the default text is absent, not empty
}

TEST(GraphLinkListTest, NodeNumbersStayValidWhileTheStoreGrows) {
  GraphLinkIntList list;
  list.Add("first", 7);
  // Taken while the store holds one node; the same id must still lead to 7 after a thousand more
  // are added.
  const int32_t id = list.GetFirstID("first");
  for (int i = 0; i < 1000; ++i) list.Add("k" + std::to_string(i % 37), i);
  int value = 0;
  EXPECT_TRUE(list.GetValueByID(id, value));
  EXPECT_EQ(value, 7);
  EXPECT_EQ(list.GetFirstID("first"), id);
  // i % 37 gives the keys k0 to k36, which is 37, and "first" makes 38. Repeated keys add nodes
  // but no heads.
  EXPECT_EQ(list.TEST_HeadCount(), 38);
  EXPECT_EQ(GraphLinkWalk(list, "k36").size(), 27u);  // 36, 73, ... 998
}

TEST(GraphLinkListTest, NegativeRoomAndNullKeysAreRefused) {
  EXPECT_THROW(GraphLinkIntList(-1, 0), CommonLang::ArgumentOutOfRangeException);
  EXPECT_THROW(GraphLinkIntList(0, -1), CommonLang::ArgumentOutOfRangeException);
  GraphLinkTextList list;
  EXPECT_THROW(list.Add(CommonLang::Str(), CommonLang::Str("x")), CommonLang::ArgumentNullException);
  // A null key throws on lookup as well, unlike an unknown key, which gives -1.
  EXPECT_THROW(list.GetFirstID(CommonLang::Str()), CommonLang::ArgumentNullException);
}

}  // namespace
