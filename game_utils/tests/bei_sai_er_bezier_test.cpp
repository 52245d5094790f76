// Curved routes: the raised middle control point, the sample counts and
// ends of each route form, de Casteljau against a hand-computed cubic, the
// Catmull-Rom neighbours at the route's ends, caller errors, and the
// scratch list going back to its pool.

#include "game_utils/bei_sai_er_bezier.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/pools/list_object_pool.h"

namespace {

using BezierV3 = Platform::Engine::Vector3;

std::vector<BezierV3> BezierPointsOf(const CommonLang::Ref<BeiSaiErBezier::Vector3Array>& route) {
  EXPECT_NE(route, nullptr);
  if (route == nullptr) return {};
  return {route->Span().begin(), route->Span().end()};
}

CommonLang::Ref<CVector3::CVector3List> BezierRouteList(const std::vector<BezierV3>& points) {
  auto list = CVector3::CreateCVector3List();
  for (const BezierV3& p : points) list->Add(CommonLang::New<CVector3>(p));
  return list;
}

TEST(BeiSaiErBezierTest, QuadraticRoutesFollowTheRaisedControlPoint) {
  struct Case {
    std::string name;
    BezierV3 start, final;
    int32_t pointCount;
    float inflection, padding;
    std::vector<BezierV3> expected;  // empty: null
  };
  const std::vector<Case> cases = {
      {"one segment is no route", {0, 0, 0}, {100, 0, 0}, 1, 0.5f, 200, {}},
      {"negative count is no route", {0, 0, 0}, {100, 0, 0}, -3, 0.5f, 200, {}},
      // Control (50, 200, 0): the curve's middle is halfway up.
      {"two segments: start, middle, end", {0, 0, 0}, {100, 0, 0}, 2, 0.5f, 200,
       {{0, 0, 0}, {50, 100, 0}, {100, 0, 0}}},
      // Control (20, 210, 30): the start's height plus padding, x and z
      // from the sums times the inflection.
      {"start height and inflection", {20, 10, 40}, {60, 50, 80}, 2, 0.25f, 200,
       {{20, 10, 40}, {30, 120, 45}, {60, 50, 80}}},
      // Control (50, 200, 0); y = 2 t (1 - t) 200.
      {"four segments", {0, 0, 0}, {100, 0, 0}, 4, 0.5f, 200,
       {{0, 0, 0}, {25, 75, 0}, {50, 100, 0}, {75, 75, 0}, {100, 0, 0}}},
  };
  for (const Case& c : cases) {
    const auto route = BeiSaiErBezier::GetBeiSaiErRoute(c.start, c.final, c.pointCount, c.inflection, c.padding);
    if (c.expected.empty()) {
      EXPECT_EQ(route, nullptr) << c.name;
      continue;
    }
    EXPECT_EQ(BezierPointsOf(route), c.expected) << c.name;
  }
}

TEST(BeiSaiErBezierTest, ExplicitCenterFormMatchesTheComputedControlPoint) {
  const BezierV3 start{20, 10, 40};
  const BezierV3 final{60, 50, 80};
  EXPECT_EQ(BeiSaiErBezier::GetBeiSaiErRoute(start, final, BezierV3{0, 0, 0}, 1), nullptr);
  EXPECT_EQ(BezierPointsOf(BeiSaiErBezier::GetBeiSaiErRoute(start, final, BezierV3{20, 210, 30}, 5)),
            BezierPointsOf(BeiSaiErBezier::GetBeiSaiErRoute(start, final, 5, 0.25f, 200)));
}

TEST(BeiSaiErBezierTest, CubicBezierMatchesTheBernsteinForm) {
  // B(t) = (1-t)^3 P0 + 3t(1-t)^2 P1 + 3t^2(1-t) P2 + t^3 P3, by hand.
  const BeiSaiErBezier::Vector3List controls{{0, 0, 0}, {0, 100, 8}, {100, 100, 8}, {100, 0, 0}};
  const std::vector<BezierV3> expected = {
      {0, 0, 0}, {15.625f, 56.25f, 4.5f}, {50, 75, 6}, {84.375f, 56.25f, 4.5f}, {100, 0, 0}};
  EXPECT_EQ(BezierPointsOf(BeiSaiErBezier::GetBezier(4, controls)), expected);
  EXPECT_EQ(BeiSaiErBezier::Bezier(0.5f, controls), (BezierV3{50, 75, 6}));
  EXPECT_EQ(BeiSaiErBezier::Bezier(0.3f, BeiSaiErBezier::Vector3List{{7, 8, 9}}), (BezierV3{7, 8, 9}));
  // No step: only the first control point.
  EXPECT_EQ(BezierPointsOf(BeiSaiErBezier::GetBezier(0, controls)), (std::vector<BezierV3>{{0, 0, 0}}));
}

TEST(BeiSaiErBezierTest, CatMullRomPassesThroughTheInnerPoints) {
  const BezierV3 p0{-3, 5, 1}, p1{2, -7, 4}, p2{9, 6, -2}, p3{1, 11, 3};
  EXPECT_EQ(BeiSaiErBezier::CalculateCatMullRomPoint(0, p0, p1, p2, p3), p1);
  EXPECT_EQ(BeiSaiErBezier::CalculateCatMullRomPoint(1, p0, p1, p2, p3), p2);
  // y: 0.5 (4 t + 16 t^2 - 12 t^3) at t = 0.5.
  EXPECT_EQ(BeiSaiErBezier::CalculateCatMullRomPoint(0.5f, {0, 0, 0}, {1, 0, 0}, {2, 4, 0}, {3, 0, 0}),
            (BezierV3{1.5f, 2.25f, 0}));
}

TEST(BeiSaiErBezierTest, CatMullRomRouteStopsOneStepShortOfTheEnd) {
  // Two points: p0 = p1 = A, p2 = p3 = B, so x = 50 t + 150 t^2 - 100 t^3.
  const std::vector<BezierV3> two =
      BezierPointsOf(BeiSaiErBezier::GetBezierRoute(BezierRouteList({{0, 0, 0}, {100, 0, 0}}), 4));
  ASSERT_EQ(two.size(), 4u);
  const float xs[] = {0, 20.3125f, 50, 79.6875f};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(two[i], (BezierV3{xs[i], 0, 0})) << i;

  // Three points: each end segment repeats its end point as the outer
  // neighbour.
  const BezierV3 a{0, 0, 0}, b{10, 4, 2}, c{30, -6, 8};
  const std::vector<BezierV3> three = BezierPointsOf(BeiSaiErBezier::GetBezierRoute(BezierRouteList({a, b, c}), 2));
  const std::vector<BezierV3> expected = {
      BeiSaiErBezier::CalculateCatMullRomPoint(0, a, a, b, c),
      BeiSaiErBezier::CalculateCatMullRomPoint(0.5f, a, a, b, c),
      BeiSaiErBezier::CalculateCatMullRomPoint(0, a, b, c, c),
      BeiSaiErBezier::CalculateCatMullRomPoint(0.5f, a, b, c, c),
  };
  EXPECT_EQ(three, expected);
  EXPECT_EQ(three.front(), a);

  EXPECT_TRUE(BezierPointsOf(BeiSaiErBezier::GetBezierRoute(BezierRouteList({a}), 4)).empty());
  EXPECT_TRUE(BezierPointsOf(BeiSaiErBezier::GetBezierRoute(BezierRouteList({a, b, c}), 0)).empty());
}

TEST(BeiSaiErBezierTest, CallerErrorsThrow) {
  const BeiSaiErBezier::Vector3List controls{{0, 0, 0}, {1, 1, 1}};
  EXPECT_THROW(BeiSaiErBezier::GetBezier(-1, controls), CommonLang::ArgumentOutOfRangeException);
  EXPECT_THROW(BeiSaiErBezier::GetBezier(3, BeiSaiErBezier::Vector3List{}), CommonLang::ArgumentException);
  EXPECT_THROW(BeiSaiErBezier::Bezier(0.5f, BeiSaiErBezier::Vector3List{}), CommonLang::ArgumentException);
  EXPECT_THROW(BeiSaiErBezier::GetBezierRoute(nullptr, 4), CommonLang::ArgumentNullException);
  auto withHole = BezierRouteList({{0, 0, 0}, {1, 1, 1}});
  withHole->Add(nullptr);
  EXPECT_THROW(BeiSaiErBezier::GetBezierRoute(withHole, 4), CommonLang::ArgumentNullException);
}

TEST(BeiSaiErBezierTest, ScratchListGoesBackToThePool) {
  const auto& pool = CommonLang::ListObjectPool<BezierV3>::Pool();
  BeiSaiErBezier::GetBeiSaiErRoute({0, 0, 0}, {100, 0, 0}, 8, 0.5f, 200);  // warm: the pool has made one
  const int64_t all = pool.countAll();
  const int64_t idle = pool.countInactive();
  ASSERT_GE(idle, 1);
  for (int i = 0; i < 3; ++i) BeiSaiErBezier::GetBeiSaiErRoute({0, 0, 0}, {100, 0, 0}, 8, 0.5f, 200);
  BeiSaiErBezier::GetBeiSaiErRoute({0, 0, 0}, {100, 0, 0}, {50, 9, 0}, 4);
  EXPECT_EQ(pool.countAll(), all);
  EXPECT_EQ(pool.countInactive(), idle);
}

}  // namespace
