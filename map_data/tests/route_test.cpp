/*
 * Checks routes made by one helper: when a key exists, how two routes are compared and joined, how
 * one is turned round, and how parts of its path are cut out. A route without a path is the
 * recurring counterexample: it has no key, equals and connects to nothing here, and has no
 * opposite. Several tests read the source route again after working on its result, since the two
 * must not share a path.
 */
#include <gtest/gtest.h>

#include <optional>

#include "map_data/route.h"

namespace {

using Cells = std::vector<int32_t>;

// The zones default to 1, 2 and 3, so a test that leaves them out expects a key that begins with
// 1_2_3.
std::shared_ptr<Route> RouteTestMake(int32_t start, int32_t final, std::optional<Cells> path, int32_t zone = 1,
                                     int32_t startZone = 2, int32_t finalZone = 3) {
  auto route = std::make_shared<Route>();
  route->zoneId = zone;
  route->startPoint = start;
  route->startToZoneId = startZone;
  route->finalPoint = final;
  route->finalToZoneId = finalZone;
  route->path = std::move(path);
  return route;
}

TEST(RouteTest, KeyIsBuiltOnlyForARouteWithAPath) {
  const auto empty = RouteTestMake(10, 13, std::nullopt);
  EXPECT_EQ(empty->Key(), nullptr);
  EXPECT_EQ(empty->Count(), 0);
  EXPECT_FALSE(empty->IsValid());
  // Not kept while there is no path: a path given later gets its key.
  empty->path = Cells{10, 13};
  ASSERT_NE(empty->Key(), nullptr);
  EXPECT_EQ(*empty->Key(), "1_2_3_10_13");

  const auto route = RouteTestMake(10, 13, Cells{10, 11, 12, 13}, 4, 5, 6);
  EXPECT_EQ(*route->Key(), "4_5_6_10_13");
  EXPECT_EQ(route->Count(), 4);
  const auto copy = route->Clone();
  // route's key was already built before Clone, so the 12 in the copy's key shows that the copy
  // does not carry the old text along.
  copy->finalPoint = 12;
  copy->path->pop_back();
  EXPECT_EQ(*copy->Key(), "4_5_6_10_12");
  EXPECT_EQ(*route->path, (Cells{10, 11, 12, 13}));
}

TEST(RouteTest, SameAndConnectedRoutes) {
  const auto a = RouteTestMake(10, 13, Cells{10, 13});
  const auto sameDoors = RouteTestMake(10, 13, Cells{10, 11, 13});
  const auto next = RouteTestMake(13, 20, Cells{13, 20});
  const auto before = RouteTestMake(5, 10, Cells{5, 10});
  const auto noPath = RouteTestMake(10, 13, std::nullopt);
  EXPECT_TRUE(a->IsSameRoute(*sameDoors));
  // Equal doors are not enough: a route without a path is not the same as one with a path.
  EXPECT_FALSE(a->IsSameRoute(*noPath));
  EXPECT_FALSE(a->IsSameRoute(*next));
  EXPECT_TRUE(a->IsConnect(*next));    // next starts at a's final door
  EXPECT_TRUE(a->IsConnect(*before));  // before ends at a's start door
  EXPECT_FALSE(a->IsConnect(*sameDoors));
  EXPECT_FALSE(a->IsConnect(*noPath));
}

TEST(RouteTest, ConnectToRouteExtendsTheJoiningRoute) {
  const auto tail = RouteTestMake(13, 20, Cells{13, 14, 20}, 1, 2, 9);

  const auto head = RouteTestMake(10, 13, Cells{10, 11, 13}, 1, 2, 3);
  // The argument is the one that grows. tail starts at 13, where head ends, so head takes over
  // tail's final door and zone, and its path gets 14 and 20 but not a second 13.
  tail->ConnectToRoute(*head);
  EXPECT_EQ(head->finalPoint, 20);
  EXPECT_EQ(head->finalToZoneId, 9);
  EXPECT_EQ(head->startPoint, 10);
  EXPECT_EQ(*head->path, (Cells{10, 11, 13, 14, 20}));

  const auto blank = RouteTestMake(-1, -1, std::nullopt, 1, 7, 7);
  // With no path and both points at -1, the argument takes tail's points and path whole.
  tail->ConnectToRoute(*blank);
  EXPECT_EQ(blank->startPoint, 13);
  EXPECT_EQ(blank->finalPoint, 20);
  EXPECT_EQ(*blank->path, (Cells{13, 14, 20}));
  blank->path->push_back(99);
  EXPECT_EQ(tail->Count(), 3);  // the joined route got its own copy

  const auto elsewhere = RouteTestMake(30, 31, Cells{30, 31});
  tail->ConnectToRoute(*elsewhere);
  EXPECT_EQ(*elsewhere->path, (Cells{30, 31}));
  const auto pathless = RouteTestMake(20, 30, std::nullopt);
  const auto target = RouteTestMake(10, 20, Cells{10, 20});
  // The points meet at 20, but the caller has no path to give, so target stays as it was.
  pathless->ConnectToRoute(*target);
  EXPECT_EQ(target->finalPoint, 20);
  EXPECT_EQ(*target->path, (Cells{10, 20}));
}

TEST(RouteTest, OppositeRouteSwapsDoorsAndReversesThePath) {
  EXPECT_EQ(RouteTestMake(1, 2, std::nullopt)->ToOppositeDirectionRoute(), nullptr);
  const auto route = RouteTestMake(10, 13, Cells{10, 11, 13}, 4, 5, 6);
  const auto back = route->ToOppositeDirectionRoute();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->zoneId, 4);
  EXPECT_EQ(back->startPoint, 13);
  EXPECT_EQ(back->startToZoneId, 6);
  EXPECT_EQ(back->finalPoint, 10);
  EXPECT_EQ(back->finalToZoneId, 5);
  EXPECT_EQ(*back->path, (Cells{13, 11, 10}));
  EXPECT_EQ(*route->path, (Cells{10, 11, 13}));
}

TEST(RouteTest, StepRouteAndCopyPath) {
  const auto route = RouteTestMake(1, 6, Cells{1, 2, 3, 2, 5, 6});
  struct Case {
    int32_t from, to;
    std::optional<Cells> cells;
  } steps[] = {
      {2, 5, Cells{2, 3, 2, 5}},  // from the first occurrence
      {5, 2, Cells{5, 2, 3, 2}},  // backwards along the path
      {3, 3, Cells{3}},
      {1, 9, std::nullopt},
      {9, 1, std::nullopt},
  };
  for (const Case& c : steps) EXPECT_EQ(route->GetStepRouteInPath(c.from, c.to), c.cells) << c.from << "->" << c.to;
  EXPECT_EQ(RouteTestMake(1, 2, std::nullopt)->GetStepRouteInPath(1, 2), std::nullopt);

  // CopyPath takes positions, both included, and reads backwards when from is larger: 4 to 2 gives
  // the cells 5, 2, 3. Positions -1 and 6 lie outside the six-cell path and give no value.
  struct CopyCase {
    int32_t from, to;
    std::optional<Cells> cells;
  } copies[] = {{0, 2, Cells{1, 2, 3}}, {4, 2, Cells{5, 2, 3}}, {-1, 2, std::nullopt}, {0, 6, std::nullopt}};
  for (const CopyCase& c : copies) EXPECT_EQ(route->CopyPath(c.from, c.to), c.cells) << c.from << ".." << c.to;
}

}  // namespace
