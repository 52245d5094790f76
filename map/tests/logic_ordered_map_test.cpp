// The insertion-ordered map of the logic maps: order through removals,
// replacements and re-adds, against a plain list model over many random
// operations (gaps closed on the way), and the slot-wise walk.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "map/logic_ordered_map.h"

namespace {

using Pairs = std::vector<std::pair<int64_t, int>>;

// Pairs are collected in walking order, so comparing the result checks the order as well as the
// contents.
Pairs Contents(LogicOrderedMap<int64_t, int>& map) {
  Pairs pairs;
  map.ForEach([&](int64_t key, int value) { pairs.emplace_back(key, value); });
  return pairs;
}

TEST(LogicOrderedMapTest, KeepsInsertionOrderThroughRemovalsAndReplacements) {
  LogicOrderedMap<int64_t, int> map;
  EXPECT_TRUE(map.TryAdd(30, 1));
  EXPECT_TRUE(map.TryAdd(-5, 2));
  EXPECT_TRUE(map.TryAdd(7, 3));
  EXPECT_FALSE(map.TryAdd(-5, 9));
  // Set and Erase answer the value that was there before, or 0 when the key was absent.
  EXPECT_EQ(map.Set(30, 4), 1);  // in place
  EXPECT_EQ(map.Erase(-5), 2);
  EXPECT_EQ(map.Erase(-5), 0);
  EXPECT_EQ(map.Set(-5, 5), 0);  // back in, at the end
  // Replacing 30 kept its place at the front, while -5 lost its place when it was erased and came
  // back last.
  EXPECT_EQ(Contents(map), (Pairs{{30, 4}, {7, 3}, {-5, 5}}));
  ASSERT_NE(map.Find(7), nullptr);
  EXPECT_EQ(*map.Find(7), 3);
  EXPECT_EQ(map.Find(8), nullptr);
  EXPECT_EQ(map.size(), 3u);

  std::vector<int> walked;  // slot by slot, gaps skipped
  for (size_t slot = 0; slot < map.SlotCount(); ++slot)
    if (int* value = map.ValueAt(slot)) walked.push_back(*value);
  EXPECT_EQ(walked, (std::vector<int>{4, 3, 5}));
  // A slot past the end answers null, as a gap does.
  EXPECT_EQ(map.ValueAt(map.SlotCount()), nullptr);

  map.Clear();
  EXPECT_TRUE(map.empty());
  EXPECT_FALSE(map.Contains(30));
}

// The model is a plain vector in insertion order, searched from the front: slow, but simple enough
// to check the map against.
TEST(LogicOrderedMapTest, AgreesWithAListModelOverRandomChurn) {
  LogicOrderedMap<int64_t, int> map;
  Pairs model;
  // A fixed seed gives the same operations on each run, so a failing op number can be reproduced.
  std::mt19937 random(57);
  for (int op = 0; op < 20000; ++op) {
    // Keys run from -50 to 249. So small a range makes adds, replacements and removals often meet
    // a key that is present, and it includes negative keys.
    const int64_t key = static_cast<int64_t>(random() % 300) - 50;
    const auto at =
        std::find_if(model.begin(), model.end(), [key](const auto& p) { return p.first == key; });
    switch (random() % 3) {
      case 0:
        // The expectation reads at before the model grows, since emplace_back may invalidate the
        // iterator.
        EXPECT_EQ(map.TryAdd(key, op), at == model.end());
        if (at == model.end()) model.emplace_back(key, op);
        break;
      case 1:
        map.Set(key, op);
        if (at == model.end())
          model.emplace_back(key, op);
        else
          at->second = op;
        break;
      default:
        // The old value is compared first, because erasing from the model invalidates at.
        EXPECT_EQ(map.Erase(key), at == model.end() ? 0 : at->second);
        if (at != model.end()) model.erase(at);
        break;
    }
    ASSERT_EQ(map.size(), model.size()) << op;
    // Erased slots may linger but not pile up: with 100 entries, at most 216 slots are allowed.
    EXPECT_LE(map.SlotCount(), 2 * model.size() + 16) << op;  // gaps are closed
  }
  EXPECT_EQ(Contents(map), model);
  // The walk has matched already; this checks that lookups by key still lead to the right entries
  // after slots have moved.
  for (const auto& [key, value] : model) EXPECT_EQ(*map.Find(key), value);
}

}  // namespace
