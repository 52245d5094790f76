/*
 * Exercises the chain that way points form through LinkNext, count, tail and Dispose, including
 * chains that loop. The forward link keeps the next point alive, while the back link is a plain
 * pointer that must be cleared when its owner goes away or links elsewhere. A looping chain
 * therefore holds itself alive until Dispose cuts the links.
 */
#include "zone/space/way_point.h"

#include <gtest/gtest.h>

#include <vector>

namespace CommonAI::Zone::Helper {
namespace {

using CommonLang::New;
using CommonLang::Ref;

class PlainWayPoint final : public WayPoint {
 public:
  PlainWayPoint() : WayPoint(nullptr) {}
  Ref<WayPoint> Clone() override { return New<PlainWayPoint>(); }
};

std::vector<Ref<WayPoint>> Points(int n) {
  std::vector<Ref<WayPoint>> points;
  for (int i = 0; i < n; ++i) points.push_back(New<PlainWayPoint>());
  return points;
}

struct ChainCase {
  const char* name;
  std::vector<int> nexts;  // nexts[i]: the index point i links to, -1 for none
  int count;               // from point 0
  // Index of the last point reached before the walk would meet a point again. With nexts {1, 2, 3,
  // 1} the walk visits 0, 1, 2, 3, and 3 links back to 1, so the tail is 3 and the count 4.
  int tail;
};

TEST(WayPointTest, WalksEndEvenOnLoopingChains) {
  const ChainCase cases[] = {
      {"single", {-1}, 1, 0},
      {"straight", {1, 2, -1}, 3, 2},
      {"self loop", {0}, 1, 0},
      {"loop back to the start", {1, 2, 0}, 3, 2},
      {"loop into the middle", {1, 2, 3, 1}, 4, 3},
      {"loop at the end", {1, 2, 3, 3}, 4, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto points = Points(static_cast<int>(c.nexts.size()));
    for (size_t i = 0; i < c.nexts.size(); ++i)
      if (c.nexts[i] >= 0) points[i]->LinkNext(points[c.nexts[i]]);
    EXPECT_EQ(points[0]->count(), c.count);
    EXPECT_EQ(points[0]->tail(), points[c.tail].get());
    for (const auto& p : points) p->Dispose();  // breaks the loops
  }
}

TEST(WayPointTest, LinkNextMovesTheBackLinkOnly) {
  auto p = Points(4);
  p[0]->LinkNext(p[1]);
  p[1]->LinkNext(p[2]);
  p[0]->LinkNext(p[3]);
  EXPECT_EQ(p[1]->prev(), nullptr);
  EXPECT_EQ(p[1]->next(), p[2]);  // the old next keeps its own next
  EXPECT_EQ(p[3]->prev(), p[0].get());
  // Counts p[0] and p[3]; p[1] and p[2] are now a chain of their own.
  EXPECT_EQ(p[0]->count(), 2);
  p[0]->LinkNext(nullptr);
  EXPECT_EQ(p[3]->prev(), nullptr);
  EXPECT_EQ(p[0]->tail(), p[0].get());
}

TEST(WayPointTest, ReleasingAPointClearsTheBackLinkOfAKeptNext) {
  auto p = Points(2);
  p[0]->LinkNext(p[1]);
  // Drops the last reference to the point, while the vector still holds p[1].
  p[0] = nullptr;
  EXPECT_EQ(p[1]->prev(), nullptr);
}

TEST(WayPointTest, ReleasesALongChainWithoutDeepRecursion) {
  Ref<WayPoint> root = New<PlainWayPoint>();
  WayPoint* last = root.get();
  for (int i = 0; i < 200000; ++i) {
    auto p = New<PlainWayPoint>();
    // From here the new point is held by its predecessor, so the whole chain hangs on root.
    last->LinkNext(p);
    last = p.get();
  }
  EXPECT_EQ(root->count(), 200001);
  EXPECT_EQ(root->tail(), last);
  root = nullptr;  // would overflow the stack if each point released the next
}

TEST(WayPointTest, DisposeDropsNodeAndLinks) {
  auto p = Points(3);
  p[0]->LinkNext(p[1]);
  p[1]->LinkNext(p[2]);
  p[1]->Tag(p[0]);
  p[1]->Dispose();
  EXPECT_EQ(p[1]->next(), nullptr);
  EXPECT_EQ(p[1]->prev(), nullptr);
  EXPECT_EQ(p[1]->node(), nullptr);
  EXPECT_EQ(p[1]->Tag(), p[0]);  // the tag is the caller's
  p[1]->Tag(nullptr);
}

}  // namespace
}  // namespace CommonAI::Zone::Helper
