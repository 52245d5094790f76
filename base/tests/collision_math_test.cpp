#include "base/math/collision_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/math/geometry.h"

namespace CommonLang {
namespace {

using Geometry::Vector2;
using Result = CollisionMath::CircleLineCollisionResult;

TEST(GeometryVector2Test, NormalizesInPlaceAndByCopy) {
  Vector2 v(3, 4);
  const Vector2 copy = Vector2::Normalize(v);
  EXPECT_EQ(v, Vector2(3, 4));  // the static form leaves its argument
  EXPECT_FLOAT_EQ(copy.X, 0.6f);
  EXPECT_FLOAT_EQ(copy.Y, 0.8f);
  v.Normalize();
  EXPECT_EQ(v, copy);
  EXPECT_EQ(Vector2(3, 4).Length(), 5.0f);
  EXPECT_EQ(Vector2(3, 4).LengthSquared(), 25.0f);
  EXPECT_EQ(Vector2::Dot(Vector2(1, 2), Vector2(3, -4)), -5.0f);
  EXPECT_EQ(2.0f * Vector2(1, -2), Vector2(1, -2) * 2.0f);
}

TEST(GeometryVector2Test, NormalizingZeroGivesNotANumber) {
  Vector2 zero = Vector2::Zero;
  zero.Normalize();
  EXPECT_TRUE(std::isnan(zero.X));
  EXPECT_TRUE(std::isnan(zero.Y));
}

TEST(CollisionMathTest, CirclesTouchingIntersect) {
  EXPECT_TRUE(CollisionMath::CircleCircleIntersect(Vector2(0, 0), 1, Vector2(2, 0), 1));
  EXPECT_FALSE(CollisionMath::CircleCircleIntersect(Vector2(0, 0), 1, Vector2(2.001f, 0), 1));
}

TEST(CollisionMathTest, SegmentsCrossTouchOrMissAsTheTableSays) {
  struct Case {
    Vector2 a, b, c, d;
    bool meets;
    Vector2 point;
  };
  const Case cases[] = {
      {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},    // crossing
      {{0, 0}, {1, 0}, {1, 0}, {1, 1}, true, {1, 0}},    // shared end point
      {{0, 0}, {2, 0}, {1, 0}, {3, 0}, false, {0, 0}},   // collinear overlap: zero denominator
      {{0, 0}, {1, 1}, {0, 1}, {1, 2}, false, {0, 0}},   // parallel
      {{0, 0}, {1, 0}, {2, -1}, {2, 1}, false, {0, 0}},  // the lines cross beyond b
      {{0, 0}, {4, 0}, {2, 1}, {2, 3}, false, {0, 0}},   // the lines cross before c
  };
  for (const Case& c : cases) {
    Vector2 point(9, 9);
    EXPECT_EQ(CollisionMath::LineLineIntersect(c.a, c.b, c.c, c.d, point), c.meets) << c.a.X << "," << c.c.X;
    EXPECT_EQ(point, c.point);
    EXPECT_EQ(CollisionMath::LineLineIntersect(c.a, c.b, c.c, c.d), c.meets);
  }
}

TEST(CollisionMathTest, CircleOnSegmentFillsTheRecord) {
  Result r;
  EXPECT_TRUE(CollisionMath::CircleLineCollide(Vector2(1, 1), 1, Vector2(0, 0), Vector2(2, 0), r));
  EXPECT_TRUE(r.Collision);
  EXPECT_EQ(r.Point, Vector2(1, 0));
  EXPECT_EQ(r.Normal, Vector2(0, 1));
  EXPECT_EQ(r.Distance, 0.0f);
  EXPECT_TRUE(CollisionMath::CircleLineCollide(Vector2(1, 1), 1, Vector2(0, 0), Vector2(2, 0)));
}

TEST(CollisionMathTest, FarCircleClampsToTheEndAndKeepsTheOldDistance) {
  Result r;
  r.Distance = 7;
  EXPECT_FALSE(CollisionMath::CircleLineCollide(Vector2(5, 1), 2, Vector2(0, 0), Vector2(2, 0), r));
  EXPECT_FALSE(r.Collision);
  EXPECT_EQ(r.Point, Vector2(2, 0));   // t clamped to 1
  EXPECT_EQ(r.Normal, Vector2(3, 1));  // not normalised: d2 = 10 > 4
  EXPECT_EQ(r.Distance, 7.0f);
  EXPECT_FALSE(CollisionMath::CircleLineCollide(Vector2(5, 1), 2, Vector2(0, 0), Vector2(2, 0)));
}

TEST(CollisionMathTest, ZeroLengthSegmentNeverCollidesAndLeavesTheRecord) {
  Result r;
  r.Collision = true;
  r.Point = Vector2(4, 4);
  r.Normal = Vector2(5, 5);
  r.Distance = 6;
  EXPECT_FALSE(CollisionMath::CircleLineCollide(Vector2(1, 1), 10, Vector2(1, 1), Vector2(1, 1), r));
  EXPECT_TRUE(r.Collision);
  EXPECT_EQ(r.Point, Vector2(4, 4));
  EXPECT_EQ(r.Normal, Vector2(5, 5));
  EXPECT_EQ(r.Distance, 6.0f);
  EXPECT_FALSE(CollisionMath::CircleLineCollide(Vector2(1, 1), 10, Vector2(1, 1), Vector2(1, 1)));
}

TEST(CollisionMathTest, CentreOnTheSegmentCollidesWithTheRadiusAndAZeroNormal) {
  Result r;
  EXPECT_TRUE(CollisionMath::CircleLineCollide(Vector2(1, 0), 3, Vector2(0, 0), Vector2(2, 0), r));
  EXPECT_EQ(r.Distance, 3.0f);
  EXPECT_EQ(r.Point, Vector2(1, 0));
  EXPECT_EQ(r.Normal, Vector2(0, 0));  // no direction to normalise
}

TEST(CollisionMathTest, WindingNumberHandlesBothOrientations) {
  const std::vector<Vector2> ccw = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  const std::vector<Vector2> cw = {{0, 2}, {2, 2}, {2, 0}, {0, 0}};
  for (const auto* square : {&ccw, &cw}) {
    EXPECT_TRUE(CollisionMath::PointInPolygon(Vector2(1, 1), *square));
    EXPECT_FALSE(CollisionMath::PointInPolygon(Vector2(3, 1), *square));
    EXPECT_FALSE(CollisionMath::PointInPolygon(Vector2(1, 3), *square));
  }
  EXPECT_FALSE(CollisionMath::PointInPolygon(Vector2(0, 0), {}));
  // A concave "C": its mouth is outside.
  const std::vector<Vector2> c = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {3, 2}, {3, 3}, {0, 3}};
  EXPECT_TRUE(CollisionMath::PointInPolygon(Vector2(0.5f, 1.5f), c));
  EXPECT_FALSE(CollisionMath::PointInPolygon(Vector2(2, 1.5f), c));
}

TEST(CollisionMathTest, IsLeftSignFollowsTheTurn) {
  EXPECT_GT(CollisionMath::isLeft(Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)), 0.0f);
  EXPECT_LT(CollisionMath::isLeft(Vector2(0, 0), Vector2(1, 0), Vector2(0, -1)), 0.0f);
  EXPECT_EQ(CollisionMath::isLeft(Vector2(0, 0), Vector2(1, 0), Vector2(5, 0)), 0.0f);
}

TEST(CollisionMathTest, MoveToByRadiansNarrowsEachProduct) {
  const Vector2 p = CollisionMath::MoveToByRadians(Vector2(1, 1), 0, 2);
  EXPECT_EQ(p, Vector2(3, 1));
  const Vector2 q = CollisionMath::MoveToByRadians(Vector2(0, 0), 1.5707964f, 2);
  EXPECT_EQ(q.Y, 2.0f);
  EXPECT_EQ(q.X, static_cast<float>(std::cos(static_cast<double>(1.5707964f)) * 2.0));
}

}  // namespace
}  // namespace CommonLang
