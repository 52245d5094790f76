// Placement arithmetic and world placement through the parent chain:
// Euler angles in the engine's order (z, then x, then y) against rotations
// built from axis turns, round trips, and world position and rotation set
// and read under rotated, scaled parents.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/placement_math.h"
#include "platform/engine/runtime.h"

namespace Platform::Engine {
namespace {

constexpr float kPlacementTol = 1e-5f;

Quaternion PlacementAxis(float x, float y, float z, float degrees) {
  const double half = degrees * 3.14159265358979323846 / 360;
  const float s = static_cast<float>(std::sin(half));
  return {x * s, y * s, z * s, static_cast<float>(std::cos(half))};
}

// Compares rotations: q and -q are the same rotation.
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b) {
  const float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
  const float d = std::max({std::fabs(a.x - sign * b.x), std::fabs(a.y - sign * b.y),
                            std::fabs(a.z - sign * b.z), std::fabs(a.w - sign * b.w)});
  if (d < kPlacementTol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w
                                       << ") vs (" << b.x << ", " << b.y << ", " << b.z << ", "
                                       << b.w << ")";
}

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = kPlacementTol) {
  if (std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

// Angles compare on the circle: 359.99999 and 0 are neighbours.
::testing::AssertionResult NearAngles(const Vector3& a, const Vector3& b) {
  auto gap = [](float u, float v) {
    const float d = std::fabs(std::fmod(u - v + 720.0f, 360.0f));
    return std::min(d, 360.0f - d);
  };
  if (gap(a.x, b.x) < 1e-3f && gap(a.y, b.y) < 1e-3f && gap(a.z, b.z) < 1e-3f)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST(EnginePlacementMathTest, EulerBuildsZThenXThenYAndReadsBack) {
  struct Case {
    Vector3 euler;
    Quaternion expected;  // from axis turns, or worked out apart from the engine
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, {}},
      {{90, 0, 0}, PlacementAxis(1, 0, 0, 90)},
      {{0, 90, 0}, PlacementAxis(0, 1, 0, 90)},
      {{0, 0, 90}, PlacementAxis(0, 0, 1, 90)},
      {{0, 270, 0}, PlacementAxis(0, 1, 0, -90)},
      {{30, 45, 60}, {0.3919038f, 0.2005621f, 0.3604234f, 0.8223632f}},
      {{350, 200, 10}, {-0.1005819f, -0.9760080f, -0.0704282f, 0.1798098f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.euler.x << ", " << c.euler.y << ", " << c.euler.z);
    const Quaternion q = QuaternionFromEuler(c.euler);
    EXPECT_TRUE(SameRotation(q, c.expected));
    EXPECT_TRUE(SameRotation(q, PlacementAxis(0, 1, 0, c.euler.y) * PlacementAxis(1, 0, 0, c.euler.x) *
                                    PlacementAxis(0, 0, 1, c.euler.z)));
    EXPECT_TRUE(NearAngles(EulerFromQuaternion(q), c.euler));
    EXPECT_TRUE(SameRotation(QuaternionFromEulerRadians(c.euler * kDegToRad), q));
  }
}

TEST(EnginePlacementMathTest, AnglesReadBackInRangeAndAtTheGimbal) {
  struct Case {
    Vector3 euler;
    Vector3 readBack;
  };
  const std::vector<Case> cases = {
      {{-90, 0, 0}, {270, 0, 0}},    // negative angles come back in [0, 360)
      {{0, -30, 400}, {0, 330, 40}},
      {{180, 0, 0}, {0, 180, 180}},  // the same rotation, spelled with x in [-90, 90]
      {{90, 30, 20}, {90, 10, 0}},   // x = 90: y and z turn about one axis, z reads 0
      {{-90, 30, 20}, {270, 50, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.euler.x << ", " << c.euler.y << ", " << c.euler.z);
    const Vector3 angles = EulerFromQuaternion(QuaternionFromEuler(c.euler));
    EXPECT_TRUE(NearAngles(angles, c.readBack));
    for (float a : {angles.x, angles.y, angles.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    EXPECT_TRUE(SameRotation(QuaternionFromEuler(angles), QuaternionFromEuler(c.euler)));
  }
  // A quaternion of any length reads as its direction.
  EXPECT_TRUE(NearAngles(EulerFromQuaternion(Quaternion{0, 0, 3, 3}), {0, 0, 90}));
  EXPECT_TRUE(NearAngles(EulerFromQuaternion(Quaternion{0, 0, 0, 0}), {0, 0, 0}));
}

TEST(EnginePlacementMathTest, ProductAppliesRightFactorFirst) {
  // (90, 0, 90) turns x to y about z first, then y to z about x. Turning
  // about x first would leave x alone and end at y.
  const Vector3 turned = QuaternionFromEuler({90, 0, 90}) * Vector3{1, 0, 0};
  EXPECT_TRUE(Near(turned, {0, 0, 1}));
  const Quaternion xThenZ = PlacementAxis(0, 0, 1, 90) * PlacementAxis(1, 0, 0, 90);
  EXPECT_TRUE(Near(xThenZ * Vector3{1, 0, 0}, {0, 1, 0}));

  const Quaternion a = QuaternionFromEuler({10, 20, 30});
  const Quaternion b = QuaternionFromEuler({-40, 50, 60});
  const Vector3 v{1, -2, 3};
  EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
  EXPECT_TRUE(SameRotation(Quaternion{0, 2, 0, 2} * Inverse(Quaternion{0, 2, 0, 2}), {}));
  EXPECT_TRUE(Near(Inverse(a) * (a * v), v));
}

class EnginePlacementTest : public ::testing::Test {
 protected:
  Transform& Make(const std::string& name, Transform* parent = nullptr) {
    return mRuntime.CreateObject(name, parent)->GetTransform();
  }

  Runtime mRuntime;
};

TEST_F(EnginePlacementTest, WorldValuesComposeThroughRotatedScaledParents) {
  Transform& root = Make("Root");
  root.SetLocalPosition({10, 0, 0});
  root.SetLocalEulerAngles({0, 0, 90});
  root.SetLocalScale({2, 2, 2});
  Transform& child = Make("Child", &root);
  child.SetLocalPosition({1, 0, 0});
  child.SetLocalEulerAngles({0, 0, 90});

  EXPECT_TRUE(Near(child.GetPosition(), {10, 2, 0}));  // (1, 0, 0) scaled, turned, moved
  EXPECT_TRUE(NearAngles(child.GetEulerAngles(), {0, 0, 180}));
  EXPECT_TRUE(Near(child.TransformPoint({1, 0, 0}), {8, 2, 0}));

  child.SetPosition({10, 4, 0});
  EXPECT_TRUE(Near(child.GetLocalPosition(), {2, 0, 0}));
  child.SetEulerAngles({0, 0, 0});
  EXPECT_TRUE(NearAngles(child.GetLocalEulerAngles(), {0, 0, 270}));
  EXPECT_TRUE(SameRotation(child.GetRotation(), {}));
}

TEST_F(EnginePlacementTest, WorldSetsReadBackUnderNestedUnevenScale) {
  Transform& root = Make("Root");
  root.SetLocalPosition({3, -1, 2});
  root.SetLocalEulerAngles({20, 40, 60});
  root.SetLocalScale({2, 0.5f, 3});
  Transform& mid = Make("Mid", &root);
  mid.SetLocalPosition({1, 2, -1});
  mid.SetLocalEulerAngles({-30, 10, 75});
  mid.SetLocalScale({1.5f, 1, 0.25f});
  Transform& leaf = Make("Leaf", &mid);

  const std::vector<Vector3> positions = {{0, 0, 0}, {5, -7, 2.5f}, {-100, 40, 0.125f}};
  for (const Vector3& p : positions) {
    // Float error grows with the size of the point and the scales undone.
    const float tol = 1e-5f * (4 + std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}));
    leaf.SetPosition(p);
    EXPECT_TRUE(Near(leaf.GetPosition(), p, tol));
    EXPECT_TRUE(Near(mid.InverseTransformPoint(mid.TransformPoint(p)), p, tol));
  }
  const std::vector<Vector3> rotations = {{0, 0, 0}, {30, 45, 60}, {300, 10, 200}};
  for (const Vector3& e : rotations) {
    leaf.SetEulerAngles(e);
    EXPECT_TRUE(SameRotation(leaf.GetRotation(), QuaternionFromEuler(e)));
    EXPECT_TRUE(NearAngles(leaf.GetEulerAngles(), e));
  }
  // Placement on a root is the local one, stored as given.
  root.SetPosition({1, 2, 3});
  root.SetRotation({0, 0, 2, 2});
  EXPECT_EQ(root.GetLocalPosition(), (Vector3{1, 2, 3}));
  EXPECT_EQ(root.GetLocalRotation(), (Quaternion{0, 0, 2, 2}));
  EXPECT_TRUE(SameRotation(root.GetRotation(), PlacementAxis(0, 0, 1, 90)));
}

TEST_F(EnginePlacementTest, ChildWorldFollowsParentAndFlatAxisStaysFinite) {
  Transform& parent = Make("Parent");
  Transform& child = Make("Child", &parent);
  child.SetLocalPosition({0, 1, 0});
  EXPECT_TRUE(Near(child.GetPosition(), {0, 1, 0}));

  parent.SetLocalPosition({5, 5, 5});
  parent.SetLocalEulerAngles({90, 0, 0});  // y turns to z
  EXPECT_TRUE(Near(child.GetPosition(), {5, 5, 6}));
  EXPECT_TRUE(NearAngles(child.GetEulerAngles(), {90, 0, 0}));
  EXPECT_EQ(child.GetLocalPosition(), (Vector3{0, 1, 0}));  // moving the parent keeps locals

  // A flattened axis has no inverse: the world set gives zero there.
  parent.SetLocalRotation({});
  parent.SetLocalScale({1, 0, 1});
  child.SetPosition({6, 9, 7});
  EXPECT_EQ(child.GetLocalPosition(), (Vector3{1, 0, 2}));
  EXPECT_TRUE(Near(child.GetPosition(), {6, 5, 7}));
}

}  // namespace
}  // namespace Platform::Engine
