/*
 * Checks the planar helpers in MathVector: stepping, turning, measuring, building new vectors and
 * pushing round bodies apart. Results are mostly compared exactly, some by bit pattern, so a
 * change in the order of operations or in where a double is narrowed to float can fail a test even
 * if the formula stays equivalent. Where a helper has forms for vectors and for loose x and y
 * values, the same input is often run through both to show that they agree.
 */
#include "base/math/math_vector.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "base/math/t_vector2.h"
#include "base/math/vector2.h"

namespace CommonLang {
namespace {

using Vector::Vector2;

// Expected floats computed by testdata/gen/geometry_floats.py.
float Bits(uint32_t b) { return std::bit_cast<float>(b); }

// A body with a fixed radius. moveImpact changes positions through the setters, so the tests read
// the outcome from the same objects.
class Body : public IRoundObject {
 public:
  Body(float x, float y, float radius) : mX(x), mY(y), mRadius(radius) {}
  float X() const override { return mX; }
  void SetX(float value) override { mX = value; }
  float Y() const override { return mY; }
  void SetY(float value) override { mY = value; }
  float RadiusSize() const override { return mRadius; }

 private:
  float mX, mY, mRadius;
};

TEST(MathVectorTest, PolarStepsNarrowEachProductOnce) {
  Vector2 v(1, 1);
  MathVector::move(v, 2, -3);
  EXPECT_TRUE(v.Equals(Vector2(3, -2)));
  TVector2 t(0, 0);
  // Angle 0 puts the whole step on x: 33 / 1000 × 100 is about 3.3, and y stays exactly 0.
  MathVector::movePolar(t, 0.0f, 100.0f, 33.0f);  // 33 / 1000 × 100 in float
  EXPECT_EQ(std::bit_cast<uint32_t>(t.x), 0x40533333u);
  EXPECT_EQ(t.y, 0.0f);
  float x = 0, y = 0;
  MathVector::movePolar(x, y, 0.0f, 100.0f, 33.0f);
  EXPECT_EQ(x, t.x);
  MathVector::movePolar(x, y, 1.5707964f, 2.0f);
  EXPECT_EQ(y, 2.0f);
  // The cosine of the float nearest to a quarter turn is not quite zero, so the expected x
  // includes that small term.
  EXPECT_EQ(x, t.x + static_cast<float>(std::cos(static_cast<double>(1.5707964f)) * 2.0));
  EXPECT_EQ(MathVector::getDistanceSpeedTime(100, 33), Bits(0x40533333));
}

TEST(MathVectorTest, MoveToArrivesPerAxisAndStrictly) {
  struct Case {
    float dx, dy, distance;
    bool arrived;
    float x, y;
  };
  // Arrival compares each axis with the distance on its own. In the last case the gap of 4 is not
  // below 4, so one step of 4 is taken along the slope: 4 × 0.6 = 2.4 and 4 × 0.8 = 3.2.
  const Case cases[] = {
      {3, 3, 3.5f, true, 3, 3},                               // straight line 4.24, yet arrives
      {3, 0, 3, false, 3, 0},                                 // |gap| < distance is strict
      {3, 4, 4, false, Bits(0x4019999A), Bits(0x404CCCCD)},   // one step along atan2(4, 3)
  };
  for (const Case& c : cases) {
    Vector2 v;
    EXPECT_EQ(MathVector::moveTo(v, c.dx, c.dy, c.distance), c.arrived) << c.dx << "," << c.dy;
    EXPECT_EQ(v.x, c.x);
    EXPECT_EQ(v.y, c.y);
    float x = 0, y = 0;
    EXPECT_EQ(MathVector::moveTo(x, y, c.dx, c.dy, c.distance), c.arrived);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  Vector2 v;
  // This step ends exactly on the target but still reports false; only the next call finds a gap
  // of 0, which is below 3.
  MathVector::moveTo(v, 3, 0, 3);
  EXPECT_TRUE(MathVector::moveTo(v, 3, 0, 3));  // the next call lands
}

// The given angle steers the steps and the target only decides arrival. With steps of 4, x goes 0,
// 4, 8; then the gaps of 2 and 1 are both below 4, and the point jumps to (10, 1).
TEST(MathVectorTest, MoveToAlongADirectionLandsOnTheLastStep) {
  float x = 0, y = 0;
  EXPECT_FALSE(MathVector::moveTo(x, y, 10, 1, 0.0f, 4));  // far: along the direction, not the target
  EXPECT_EQ(x, 4.0f);
  EXPECT_EQ(y, 0.0f);
  EXPECT_FALSE(MathVector::moveTo(x, y, 10, 1, 0.0f, 4));
  EXPECT_TRUE(MathVector::moveTo(x, y, 10, 1, 0.0f, 4));  // both gaps within the step
  EXPECT_EQ(x, 10.0f);
  EXPECT_EQ(y, 1.0f);
}

// Only the named axis changes. The step goes towards the target from either side, 5 to 7 and back
// to 5, and a gap smaller than the step lands exactly instead of overshooting.
TEST(MathVectorTest, MoveToXAndY) {
  Vector2 v(5, 7);
  EXPECT_FALSE(MathVector::moveToX(v, 5, 0));  // gap 0 is not below distance 0
  EXPECT_EQ(v.x, 5.0f);
  EXPECT_FALSE(MathVector::moveToX(v, 10, 2));
  EXPECT_EQ(v.x, 7.0f);
  EXPECT_FALSE(MathVector::moveToX(v, 0, 2));
  EXPECT_EQ(v.x, 5.0f);
  EXPECT_TRUE(MathVector::moveToX(v, 6, 2));
  EXPECT_EQ(v.x, 6.0f);
  EXPECT_EQ(v.y, 7.0f);
  EXPECT_FALSE(MathVector::moveToY(v, 0, 3));
  EXPECT_EQ(v.y, 4.0f);
  EXPECT_TRUE(MathVector::moveToY(v, 3, 3));
  EXPECT_EQ(v.y, 3.0f);
  EXPECT_EQ(v.x, 6.0f);
}

TEST(MathVectorTest, ScaleAndRotateForms) {
  Vector2 v(2, 3);
  MathVector::scale(v, 2);
  EXPECT_TRUE(v.Equals(Vector2(4, 6)));
  MathVector::scale(v, 0.5f, -1);
  EXPECT_TRUE(v.Equals(Vector2(2, -6)));
  float x = 2, y = 3;
  MathVector::scale(x, y, 3, 0);
  EXPECT_EQ(x, 6.0f);
  EXPECT_EQ(y, 0.0f);

  // Worked out in double and then narrowed, giving a tiny value instead of 0, so r.x is compared
  // with it.
  const float c = static_cast<float>(std::cos(static_cast<double>(1.5707964f)));
  Vector2 r(1, 0);
  MathVector::rotate(r, 1.5707964f);
  EXPECT_EQ(r.x, c);
  EXPECT_EQ(r.y, 1.0f);

  // (1, 0) about the pivot (1, 1) by a quarter turn, every form alike.
  Vector2 a(1, 0), b(1, 0);
  const Vector2 pivot(1, 1);
  // The offset from the pivot is (0, -1); a quarter turn makes it (1, 0), and adding the pivot
  // back gives (2, 1).
  MathVector::rotate(a, pivot, 1.5707964f);
  MathVector::rotate(b, 1, 1, 1.5707964f);
  float fx = 1, fy = 0;
  MathVector::rotate(fx, fy, 1, 1, 1.5707964f);
  for (const Vector2* p : {&a, &b}) {
    EXPECT_EQ(p->x, Bits(0x40000000));
    EXPECT_EQ(p->y, Bits(0x3F800000));
  }
  EXPECT_EQ(fx, a.x);
  EXPECT_EQ(fy, a.y);
  Vector2 self(3, 4);
  MathVector::rotate(self, self, 2.0f);  // the pivot is read before the writes
  EXPECT_TRUE(self.Equals(Vector2(3, 4)));
}

// getDirection returns the sign as -1, 0 or 1, with NaN and negative zero both giving 0. The
// two-point forms measure from the first point to the second, so (1, 1) to (1, 3) has the same
// angle as (0, 2).
TEST(MathVectorTest, Measures) {
  EXPECT_EQ(MathVector::getDirection(-0.0f), 0.0f);
  EXPECT_EQ(MathVector::getDirection(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_EQ(MathVector::getDirection(-2), -1.0f);
  EXPECT_EQ(MathVector::getDirection(0.1f), 1.0f);
  EXPECT_EQ(MathVector::getDegree(0.0f, 0.0f), 0.0f);
  EXPECT_EQ(MathVector::getDegree(0.0f, 1.0f), static_cast<float>(std::atan2(1.0, 0.0)));
  EXPECT_EQ(MathVector::getDegree(1, 1, 1, 3), MathVector::getDegree(0.0f, 2.0f));
  const Vector2 a(1, 1), b(4, 5);
  EXPECT_EQ(MathVector::getDegree(a, b), MathVector::getDegree(3.0f, 4.0f));
  EXPECT_EQ(MathVector::getDegree(b), MathVector::getDegree(4.0f, 5.0f));
  EXPECT_EQ(MathVector::getDistance(a, b), 5.0f);
  EXPECT_EQ(MathVector::getDistanceSquare(a, b), 25.0f);
  EXPECT_EQ(MathVector::getDistance(0, 0, -3, -4), 5.0f);
  EXPECT_EQ(MathVector::vectorDot(a, b), 9.0f);
  EXPECT_EQ(MathVector::vectorDot(1, 2, 3, 4), 11.0f);
}

TEST(MathVectorTest, NewVectorsLeaveTheArgumentsAndThePool) {
  // The count must be the same at the end: the results are new vectors and are not drawn from the
  // Vector2 pool.
  const int32_t pooled = Vector2::PoolCount();
  const Vector2 a(3, 4), b(1, -1);
  EXPECT_TRUE(MathVector::vectorAdd(a, b)->Equals(Vector2(4, 3)));
  EXPECT_TRUE(MathVector::vectorSub(a, b)->Equals(Vector2(2, 5)));
  EXPECT_TRUE(MathVector::vectorScale(a, 2)->Equals(Vector2(6, 8)));
  const Ref<Vector2> polar = MathVector::vectorAdd(a, 0.0f, 2);
  EXPECT_TRUE(polar->Equals(Vector2(5, 4)));
  // The vector (3, 4) has length 5, so 5 more along its own direction gives (6, 8). The comparison
  // allows for rounding in the angle functions.
  const Ref<Vector2> longer = MathVector::vectorAdd(a, 5.0f);  // along its own direction
  EXPECT_FLOAT_EQ(longer->x, 6.0f);
  EXPECT_FLOAT_EQ(longer->y, 8.0f);
  EXPECT_TRUE(a.Equals(Vector2(3, 4)));
  EXPECT_EQ(Vector2::PoolCount(), pooled);
}

TEST(MathVectorTest, ImpactPushesABodyOnTheSamePointAlongPlusX) {
  Body obj(0, 0, 1), other(0, 0, 1);
  std::vector<IRoundObject*> bodies = {&obj, &other};
  // With a step of 0 the object stays put, but overlapping bodies are still pushed out to the sum
  // of the radii, 1 + 1 = 2. The object is in the collection itself and must not push itself.
  MathVector::moveImpact(bodies, obj, 0.0f, 0.0f, 0, 1);
  EXPECT_EQ(other.X(), 2.0f);  // the direction of a zero vector is 0
  EXPECT_EQ(other.Y(), 0.0f);
  EXPECT_EQ(obj.X(), 0.0f);
}

TEST(MathVectorTest, ImpactAtTheDepthLimitMovesOnlyTheObject) {
  Body obj(0, 0, 1), other(0.5f, 0, 1);
  std::vector<IRoundObject*> bodies = {&obj, &other};
  // The depth already equals the limit: the object takes its step of 1, and the other body stays
  // at 0.5 although the two overlap.
  MathVector::moveImpact(bodies, obj, 0.0f, 1.0f, 3, 3);
  EXPECT_EQ(obj.X(), 1.0f);
  EXPECT_EQ(other.X(), 0.5f);
}

TEST(MathVectorTest, ImpactChainsUntilMaxDepth) {
  struct Case {
    int32_t maxDepth;
    float bx, cx;
  };
  // A at 0 pushes B (overlap 0.5) to 2; B pushes C (overlap 0.8) to 4 only
  // while B's own call is still below the limit.
  const Case cases[] = {{2, 2.0f, 4.0f}, {1, 2.0f, 3.2f}, {0, 1.5f, 3.2f}};
  for (const Case& c : cases) {
    // Built anew for each case, because moveImpact changes the positions. This collection holds
    // the bodies by value, while the other impact tests pass pointers or Refs.
    std::vector<Body> bodies = {Body(0, 0, 1), Body(1.5f, 0, 1), Body(3.2f, 0, 1)};
    MathVector::moveImpact(bodies, bodies[0], 0.0f, 0.0f, 0, c.maxDepth);
    EXPECT_EQ(bodies[0].X(), 0.0f) << c.maxDepth;
    EXPECT_EQ(bodies[1].X(), c.bx) << c.maxDepth;
    EXPECT_EQ(bodies[2].X(), c.cx) << c.maxDepth;
  }
}

TEST(MathVectorTest, ImpactWalksRefCollections) {
  std::vector<Ref<Body>> bodies = {New<Body>(0, 0, 1), New<Body>(0, 1, 1)};
  MathVector::moveImpact(bodies, *bodies[0], 0.0f, 0.0f, 0, 1);
  EXPECT_EQ(bodies[1]->Y(), 2.0f);  // pushed straight up
  // The angle is narrowed to float before its cosine is taken, so x ends slightly off zero, and
  // the expected value repeats the same steps.
  const double up = static_cast<float>(std::atan2(1.0, 0.0));  // the float quarter turn
  EXPECT_EQ(bodies[1]->X(), static_cast<float>(std::cos(up) * 1.0));
}

}  // namespace
}  // namespace CommonLang
