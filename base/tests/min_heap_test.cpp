#include "base/containers/min_heap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CommonLang {
namespace {

// A route point: ordered by cost, equal only to itself.
class Point : public Object {
 public:
  Point(int cost, std::string name) : cost(cost), name(std::move(name)) {}
  int CompareTo(const Point& o) const { return (cost > o.cost) - (cost < o.cost); }
  int cost;
  std::string name;
};

using Heap = MinHeap<Ref<Point>>;

std::string Drain(Heap& heap) {
  std::string out;
  while (heap.Count() > 0) out += heap.Pop()->name;
  return out;
}

std::string Layout(const Heap& heap) {
  std::string out;
  for (const auto& p : heap.Items()) out += p->name;
  return out;
}

TEST(MinHeapTest, EmptyHeapGivesDefault) {
  Heap heap;
  EXPECT_EQ(heap.Peek(), nullptr);
  EXPECT_EQ(heap.Pop(), nullptr);
  EXPECT_EQ(heap.Count(), 0);
  MinHeap<int> ints;
  EXPECT_EQ(ints.Pop(), 0);
}

TEST(MinHeapTest, TieOrderIsFixed) {
  struct Case {
    std::vector<std::pair<int, const char*>> adds;
    const char* popOrder;
  };
  const Case cases[] = {
      {{{1, "a"}, {1, "b"}, {1, "c"}}, "acb"},  // equal items are not first-in, first-out
      {{{5, "x"}, {3, "y"}}, "yx"},
      {{{2, "a"}, {1, "b"}, {1, "c"}, {1, "d"}}, "bdca"},
      {{{1, "a"}, {1, "b"}, {1, "c"}, {1, "d"}, {1, "e"}}, "aedcb"},
      {{{1, "a"}}, "a"},
  };
  for (const auto& c : cases) {
    Heap heap;
    for (const auto& [cost, name] : c.adds) heap.Add(New<Point>(cost, name));
    EXPECT_EQ(Drain(heap), c.popOrder);
  }
}

TEST(MinHeapTest, RemoveSiftsTheMovedItemTheRightWay) {
  Heap heap;
  std::vector<Ref<Point>> p;
  // Layout after these adds: a(1) b(5) c(2) d(6) e(7) f(3)
  for (auto [cost, name] : std::vector<std::pair<int, const char*>>{{1, "a"}, {5, "b"}, {2, "c"}, {6, "d"}, {7, "e"}, {3, "f"}}) {
    p.push_back(New<Point>(cost, name));
    heap.Add(p.back());
  }
  ASSERT_EQ(Layout(heap), "abcdef");

  // f(3) moves into d's place under b(5): smaller than its parent, so up.
  EXPECT_TRUE(heap.Remove(p[3]));
  EXPECT_EQ(Layout(heap), "afcbe");

  // e(7) moves into the root: it sinks.
  EXPECT_TRUE(heap.Remove(p[0]));
  EXPECT_EQ(Layout(heap), "cfeb");

  // Removing the last position only drops it.
  EXPECT_TRUE(heap.Remove(p[1]));
  EXPECT_EQ(Layout(heap), "cfe");

  EXPECT_FALSE(heap.Remove(New<Point>(2, "c")));  // equal cost, other object
  EXPECT_EQ(heap.Count(), 3);
  EXPECT_EQ(Drain(heap), "cfe");
}

TEST(MinHeapTest, RemoveTakesFirstOccurrenceOnly) {
  Heap heap;
  auto a = New<Point>(1, "a");
  auto b = New<Point>(2, "b");
  heap.Add(a);
  heap.Add(b);
  heap.Add(a);
  EXPECT_TRUE(heap.Remove(a));
  EXPECT_EQ(heap.Count(), 2);
  EXPECT_EQ(Drain(heap), "ab");
}

TEST(MinHeapTest, ClearKeepsWorking) {
  MinHeap<int> heap;
  for (int v : {5, 1, 4}) heap.Add(v);
  heap.Clear();
  EXPECT_EQ(heap.Count(), 0);
  heap.Add(2);
  EXPECT_EQ(heap.Peek(), 2);
}

}  // namespace
}  // namespace CommonLang
