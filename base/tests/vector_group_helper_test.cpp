/*
 * Checks the helpers that arrange a group of points around a centre as a beehive, a circle,
 * concentric rings, a square or by random pushing. Each test builds a group, lets the helper move
 * the points in place and compares the new positions. Ring layouts are compared by exact float
 * bits, the others by coordinates. The random layout takes its numbers from a scripted source, so
 * the tests can also fix how many draws it makes.
 */
#include "base/math/vector_group_helper.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/lang/list.h"
#include "base/math/t_vector2.h"
#include "base/math/vector2.h"
#include "base/tests/support/scripted_random.h"

namespace CommonLang {
namespace {

using testing::RandomCall;
using testing::ScriptedRandom;
using Vector::Vector2;

// Bit patterns computed by testdata/gen/geometry_floats.py.
struct Expected {
  // Holds floats as raw bits so that a difference in the last place counts. For example,
  // 0xBF000001 is the float next to -0.5, not -0.5 itself.
  uint32_t x, y;
};

// Starts the points at (99, 99), a place none of the layouts tested here produces, so a point that
// was never placed fails the comparison.
std::vector<Ref<Vector2>> Points(int n) {
  std::vector<Ref<Vector2>> out;
  for (int i = 0; i < n; ++i) out.push_back(New<Vector2>(99, 99));
  return out;
}

// Comparing bits also tells -0.0 from 0.0, which float equality would not. The sizes are checked
// first because the loop indexes both lists.
void ExpectBits(const std::vector<Ref<Vector2>>& points, const std::vector<Expected>& expected) {
  ASSERT_EQ(points.size(), expected.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(std::bit_cast<uint32_t>(points[i]->x), expected[i].x) << "element " << i << " x " << points[i]->x;
    EXPECT_EQ(std::bit_cast<uint32_t>(points[i]->y), expected[i].y) << "element " << i << " y " << points[i]->y;
  }
}

// Spacing 1 around (0, 0): the six points of the first ring.
const std::vector<Expected> kFirstRing = {
    {0x00000000, 0x00000000}, {0x3F800000, 0x00000000}, {0x3EFFFFFF, 0x3F5DB3D8}, {0xBF000001, 0x3F5DB3D7},
    {0xBF800000, 0xB3BBBD2E}, {0xBEFFFFFD, 0xBF5DB3D8}, {0x3EFFFFFD, 0xBF5DB3D8},
};

const TVector2 kOrigin(0, 0);

// Nine points are the centre, the six of ring one and the first two of ring two. Ring two runs
// along the straight sides of a hexagon: (1.5, 0.866) is halfway between the corners (2, 0) and
// (1, 1.732), and so lies nearer to the centre than they do.
TEST(VectorGroupHelperTest, BeehiveFillsHexagonalRings) {
  auto points = Points(9);
  VectorGroupHelper::DistributeSpacingSizeBeehive(kOrigin, points, 1);
  std::vector<Expected> expected = kFirstRing;
  expected.push_back({0x40000000, 0x00000000});  // (2, 0)
  expected.push_back({0x3FC00000, 0x3F5DB3D7});  // (1.5, 0.866)
  ExpectBits(points, expected);
}

// The spacing is measured along the circle: n points need a circumference of n times the spacing,
// so the radius is n / 2pi. Four points give 0.6366, a quarter turn apart. The tiny values where a
// zero might be expected are rounding left over from the trigonometry. A single point is still
// placed on its circle, 0.159 from the centre, and not at the centre.
TEST(VectorGroupHelperTest, CyclePutsEveryPointOnOneCircle) {
  auto four = Points(4);
  VectorGroupHelper::DistributeSpacingSizeCycle(kOrigin, four, 1);
  ExpectBits(four, {{0x3F22F983, 0x00000000},
                    {0xB2EF0964, 0x3F22F983},
                    {0xBF22F983, 0xB36F0964},
                    {0x32026C46, 0xBF22F983}});  // radius 4 / 2pi
  auto one = Points(1);
  VectorGroupHelper::DistributeSpacingSizeCycle(kOrigin, one, 1);
  ExpectBits(one, {{0x3E22F983, 0x00000000}});  // (1 / 2pi, 0)
}

// Point 0 is the centre, points 1 to 6 fill the first circle, and point 7 opens the next one at
// radius 2. The first seven match the beehive bit for bit.
TEST(VectorGroupHelperTest, RoundFillsConcentricCircles) {
  auto points = Points(8);
  VectorGroupHelper::DistributeSpacingSizeRound(kOrigin, points, 1);
  std::vector<Expected> expected = kFirstRing;
  expected.push_back({0x40000000, 0x00000000});  // (2, 0)
  ExpectBits(points, expected);
}

TEST(VectorGroupHelperTest, RoundRingsHoldTruncatedTwoPiRPoints) {
  // Rings hold 6, 12, 18, 25, 31, 37, 43, 50: each ring starts on +x.
  const int32_t starts[] = {1, 7, 19, 37, 62, 93, 130, 173, 223};
  // Ring r holds 2 pi r points, cut to a whole number: 6.28 gives 6 and 25.13 gives 25. Adding
  // these to the centre point gives the start indexes; ring nine starts at 173 + 50 = 223, so 224
  // points are just enough to reach it.
  auto points = Points(224);
  VectorGroupHelper::DistributeSpacingSizeRound(kOrigin, points, 1);
  for (int32_t r = 1; r <= 9; ++r) {
    const auto& start = points[static_cast<size_t>(starts[r - 1])];
    EXPECT_EQ(start->x, static_cast<float>(r)) << r;
    EXPECT_EQ(start->y, 0.0f) << r;
    if (r > 1) {
      EXPECT_NE(points[static_cast<size_t>(starts[r - 1] - 1)]->y, 0.0f) << r;  // the ring before ended
    }
  }
}

// None of these spacings gives usable rings. The call must still return, with every point on the
// centre (3, 4) and no NaN in the coordinates.
TEST(VectorGroupHelperTest, RoundWithADegenerateSpacingTerminatesOnTheCentre) {
  for (const float spacing : {0.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    auto points = Points(5);
    VectorGroupHelper::DistributeSpacingSizeRound(TVector2(3, 4), points, spacing);
    for (const auto& p : points) {
      EXPECT_EQ(p->x, 3.0f) << spacing;
      EXPECT_EQ(p->y, 4.0f) << spacing;
    }
  }
}

// Only the full rows are centred; leftover points form one more row, filled from the left. Five
// points make two rows of two at y -0.5 and 0.5, and the fifth goes to (-0.5, 1.5). The row widths
// here agree with the rounded square root: 2.24 gives 2, 1.73 gives 2, 1.41 gives 1.
TEST(VectorGroupHelperTest, SquareCentresTheFullRows) {
  struct Case {
    int n;
    std::vector<Vector2> at;
  };
  const Case cases[] = {
      {5, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, 1.5f}}},
      {3, {{-0.5f, 0}, {0.5f, 0}, {-0.5f, 1}}},
      {2, {{0, -0.5f}, {0, 0.5f}}},
      {1, {{0, 0}}},
  };
  for (const Case& c : cases) {
    auto points = Points(c.n);
    VectorGroupHelper::DistributeSpacingSizeSquare(kOrigin, points, 1);
    for (int i = 0; i < c.n; ++i)
      EXPECT_TRUE(points[static_cast<size_t>(i)]->Equals(c.at[static_cast<size_t>(i)]))
          << c.n << " #" << i << " " << points[static_cast<size_t>(i)]->ToString().str();
  }
}

TEST(VectorGroupHelperTest, EmptyGroupsPlaceNothing) {
  std::vector<Ref<Vector2>> none;
  ScriptedRandom random;
  VectorGroupHelper::DistributeSpacingSizeBeehive(kOrigin, none, 1);
  VectorGroupHelper::DistributeSpacingSizeCycle(kOrigin, none, 1);
  VectorGroupHelper::DistributeSpacingSizeRound(kOrigin, none, 1);
  VectorGroupHelper::DistributeSpacingSizeSquare(kOrigin, none, 1);
  VectorGroupHelper::DistributeSpacingSizeRandom(kOrigin, none, 1, random);
  EXPECT_TRUE(random.Calls().empty());
  // Starts from 7 so that the zeros below prove the outputs were written for an empty group and
  // not just left alone.
  float cx = 7, cy = 7;
  VectorGroupHelper::GetCenterOf(none, cx, cy);
  EXPECT_EQ(cx, 0.0f);
  EXPECT_EQ(cy, 0.0f);
}

TEST(VectorGroupHelperTest, RandomPushesCrowdedPointsToTwiceTheSpacing) {
  std::vector<Ref<Vector2>> points = {New<Vector2>(0, 0), New<Vector2>(1, 0)};
  ScriptedRandom random;
  random.QueueDoubles({0.25, 0.75});
  VectorGroupHelper::DistributeSpacingSizeRandom(TVector2(50, 50), points, 1, random);  // centre unused
  // The first point stays and the later one moves. They are 1 apart, less than twice the spacing,
  // so the second is pushed away along the line between them until the distance is 2.
  EXPECT_TRUE(points[0]->Equals(Vector2(0, 0)));
  EXPECT_TRUE(points[1]->Equals(Vector2(2, 0)));
  EXPECT_EQ(random.Calls(), (std::vector<RandomCall>{RandomCall::Double(), RandomCall::Double()}));
}

// The second point is exactly twice the spacing from the first, and the third is farther than that
// from both, so nothing moves. Three numbers are drawn all the same: the random sequence depends
// on the number of elements and not on their positions.
TEST(VectorGroupHelperTest, RandomDrawsOncePerElementEvenWhenNothingMoves) {
  std::vector<Ref<Vector2>> points = {New<Vector2>(0, 0), New<Vector2>(0, 2), New<Vector2>(5, 5)};
  ScriptedRandom random;
  random.QueueDoubles({0.1, 0.2, 0.3});
  VectorGroupHelper::DistributeSpacingSizeRandom(kOrigin, points, 1, random);
  EXPECT_TRUE(points[1]->Equals(Vector2(0, 2)));
  EXPECT_TRUE(points[2]->Equals(Vector2(5, 5)));
  EXPECT_EQ(random.Calls().size(), 3u);
  EXPECT_EQ(random.Remaining(), 0u);
}

TEST(VectorGroupHelperTest, RandomPushesFromAlreadyPushedPositions) {
  std::vector<Ref<Vector2>> points = {New<Vector2>(0, 0), New<Vector2>(1, 0), New<Vector2>(2.5f, 0),
                                      New<Vector2>(0, 0)};
  ScriptedRandom random;
  random.QueueDoubles({0.5, 0.5, 0.5, 0.5});
  VectorGroupHelper::DistributeSpacingSizeRandom(kOrigin, points, 1, random);
  // The first pushes the second to 2 and the fourth (on its point) to 2
  // along +x; the second, from 2, pushes the third to 4 and the fourth to
  // 4; the third, from 4, pushes the fourth to 6.
  const Vector2 expected[] = {{0, 0}, {2, 0}, {4, 0}, {6, 0}};
  for (size_t i = 0; i < points.size(); ++i)
    EXPECT_TRUE(points[i]->Equals(expected[i])) << i << " " << points[i]->ToString().str();
  // The last point has no later one to push, yet it too draws a number, which makes four.
  EXPECT_EQ(random.Calls().size(), 4u);
}

TEST(VectorGroupHelperTest, MoveImpactInnerUsesTheSpacingAsEveryRadius) {
  Vector2 a(0, 0), b(0.5f, 0);
  // The list points at the local vectors, so moves made by the helper can be read directly from a
  // and b.
  std::vector<IVector2*> points = {&a, &b};
  // The first point does not move here, and b goes from 0.5 to 6, twice the spacing of 3.
  VectorGroupHelper::MoveImpactInner(points, a, 3, 0.0f, 0.0f, 0, 1);
  EXPECT_TRUE(b.Equals(Vector2(6, 0)));  // pushed to twice the spacing
  // Now a moves by 1 along +x. It ends 5 from b, less than twice the spacing of 5, so b would be
  // pushed if the move were passed on; with the last two arguments equal it is not.
  VectorGroupHelper::MoveImpactInner(points, a, 5, 0.0f, 1.0f, 1, 1);  // at the limit: only a
  EXPECT_TRUE(a.Equals(Vector2(1, 0)));
  EXPECT_TRUE(b.Equals(Vector2(6, 0)));
}

// The box runs from (0, 0) to (4, 3), so its middle is (2, 1.5). The average of the three points
// would be about (1.67, 1), which tells the two meanings of centre apart.
TEST(VectorGroupHelperTest, CenterOfIsTheMiddleOfTheBoundingBox) {
  std::vector<TVector2> points = {TVector2(0, 0), TVector2(4, 0), TVector2(1, 3)};
  float cx = 0, cy = 0;
  VectorGroupHelper::GetCenterOf(points, cx, cy);
  EXPECT_EQ(cx, 2.0f);
  EXPECT_EQ(cy, 1.5f);
}

TEST(VectorGroupHelperTest, PlacesTheElementsOfAList) {
  List<Ref<Vector2>> list;
  for (int i = 0; i < 3; ++i) list.Add(New<Vector2>());
  VectorGroupHelper::DistributeSpacingSizeSquare(kOrigin, list, 2);
  // Three points at spacing 1 put the third at (-0.5, 1); spacing 2 doubles that to (-1, 2).
  EXPECT_TRUE(list[2]->Equals(Vector2(-1, 2)));
}

}  // namespace
}  // namespace CommonLang
