/*
 * Checks the rectangular border of a battle scene and the segment intersection in SceneTools. A
 * border is taken with Get, given two handlers that turn a column and row into x and y, laid out
 * from cells, and handed back with Put. The layout fills the corner coordinates and side points
 * that the inside checks and the rebound then work on. Handlers have to be registered before the
 * layout, which otherwise throws.
 */
#include "battle_rules/scenes/scene_border.h"

#include <gtest/gtest.h>

#include "base/lang/exceptions.h"
#include "battle_rules/scenes/scene_tools.h"
#include "battle_rules/tests/kit/test_battle_scene.h"

namespace HalvoCommon {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using Testing::TestBattleScene;
using Vector2 = CommonLang::Vector::Vector2;

constexpr float kPI = 3.1415927f;
constexpr float kQuarter = 0.78539819f;  // pi / 4

class SceneBorderTest : public ::testing::Test {
 protected:
  // The handlers return the column as x and the row as y, so cells and coordinates have the same
  // numbers and the border spans x from 0 to 10 and y from 0 to 8. They must be registered before
  // SetColRow.
  void SetUp() override {
    border = SceneBorder::Get(scene.get());
    border->RegistHandler([](int32_t col, int32_t) { return static_cast<float>(col); },
                          [](int32_t, int32_t row) { return static_cast<float>(row); });
    border->SetColRow(0, 10, 0, 8);
  }
  // The border goes back while its scene is still alive, and the scene is disposed of after that.
  void TearDown() override {
    SceneBorder::Put(border);
    scene->Dispose();
  }

  Ref<TestBattleScene> scene = New<TestBattleScene>();
  Ref<SceneBorder> border;
};

TEST_F(SceneBorderTest, SidePointsRunAlongTheTopAndBottomThenTheLeftAndRight) {
  // Side points lie one cell inside the border. Columns 1 to 9 give a top and a bottom point each,
  // 18 in all; rows 2 to 6 give a left and a right point each, 10 more. Rows 1 and 7 are left out
  // of the second group because the first already holds those corners.
  ASSERT_EQ(border->sidePoints->Count(), 18 + 10);
  const auto at = [&](int32_t i) {
    const Ref<Vector2>& p = (*border->sidePoints)[i];
    return std::make_pair(p->x, p->y);
  };
  EXPECT_EQ(at(0), std::make_pair(1.0f, 1.0f));
  EXPECT_EQ(at(1), std::make_pair(1.0f, 7.0f));
  EXPECT_EQ(at(17), std::make_pair(9.0f, 7.0f));
  EXPECT_EQ(at(18), std::make_pair(1.0f, 2.0f));
  EXPECT_EQ(at(19), std::make_pair(9.0f, 2.0f));
  EXPECT_EQ(at(27), std::make_pair(9.0f, 6.0f));
  EXPECT_EQ(border->x_lt, 0.0f);
  EXPECT_EQ(border->y_lt, 0.0f);
  EXPECT_EQ(border->x_rt, 10.0f);
  EXPECT_EQ(border->y_rb, 8.0f);
  EXPECT_EQ(border->x_lb, 0.0f);
  EXPECT_EQ(border->y_lb, 8.0f);
  // Appended, not replaced.
  border->SetColRow(0, 3, 0, 3);
  // Columns 1 and 2 give two points each and no row is left between 2 and 1, so this layout adds 4
  // to the 28 already there.
  EXPECT_EQ(border->sidePoints->Count(), 28 + 4);
}

TEST_F(SceneBorderTest, InsideIncludesTheLines) {
  EXPECT_TRUE(border->IsInside(0, 0));
  EXPECT_TRUE(border->IsInside(10, 8));
  EXPECT_TRUE(border->IsInside(5, 4));
  EXPECT_FALSE(border->IsInside(10.01f, 4));
  EXPECT_FALSE(border->IsInside(5, -0.01f));
  // The single-edge checks are strict: a point on the line has not crossed it, which agrees with
  // IsInside counting the lines as inside.
  EXPECT_TRUE(border->CheckLeft(-0.1f));
  EXPECT_FALSE(border->CheckLeft(0));
  EXPECT_TRUE(border->CheckRight(10.1f));
  EXPECT_TRUE(border->CheckTop(-0.1f));
  EXPECT_FALSE(border->CheckBottom(8));
}

TEST_F(SceneBorderTest, CollidesReboundsAtTheFirstEdgeCrossed) {
  struct Case {
    const char* name;
    float x, y, direction, dx, dy;
    float outDirection, outDx, outDy;
  };
  // A hit on the top or bottom negates the direction, and one on the left or right gives pi minus
  // it. The move is cut at the edge and each non-zero component then shortened by 0.1. For "top",
  // (5, 1) moving by (2, -2) meets y = 0 at (6, 0), a move of (1, -1), which becomes (0.9, -0.9).
  const Case cases[] = {
      {"inside", 5, 4, 0.3f, 1, 1, 0.3f, 1, 1},
      {"top", 5, 1, -kQuarter, 2, -2, kQuarter, 0.9f, -0.9f},
      {"bottom", 5, 7, kQuarter, 2, 2, -kQuarter, 0.9f, 0.9f},
      {"left", 1, 4, 3 * kQuarter, -2, 2, kPI - 3 * kQuarter, -0.9f, 0.9f},
      {"right", 9, 4, kQuarter, 2, 2, kPI - kQuarter, 0.9f, 0.9f},
      // Not strictly inside, and the segment touches the right edge.
      {"end on edge", 5, 4, 0, 5, 0, kPI, 4.9f, 0},
      {"no crossing", -5, 4, 0, 1, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Collides rewrites the move through these references, so each case works on copies.
    float dx = c.dx;
    float dy = c.dy;
    const float direction = border->Collides(Vector2(c.x, c.y), 99, c.direction, dx, dy);
    EXPECT_EQ(direction, c.outDirection);
    EXPECT_NEAR(dx, c.outDx, 1e-5);
    EXPECT_NEAR(dy, c.outDy, 1e-5);
    // tempX and tempY keep the end point of the full move, before any cut at the edge.
    EXPECT_EQ(border->tempX, c.x + c.dx);
    EXPECT_EQ(border->tempY, c.y + c.dy);
  }
}

TEST_F(SceneBorderTest, SideColRowSetsTheEffectCellsAndCorners) {
  // The arguments are column and row pairs in the order left top, right top, right bottom, left
  // bottom.
  border->SetBorderSideColRow(1, 1, 9, 2, 9, 7, 1, 6);
  EXPECT_EQ(border->borderEffectRTRow, 2);
  EXPECT_EQ(border->borderEffectLBRow, 6);
  EXPECT_EQ(border->rowRT, 2);
  EXPECT_EQ(border->x_lt, 1.0f);
  EXPECT_EQ(border->x_rt, 9.0f);
  // The right top corner uses the left top row, the left bottom corner the
  // right bottom row.
  EXPECT_EQ(border->y_rt, 1.0f);
  EXPECT_EQ(border->y_lb, 7.0f);
  EXPECT_EQ(border->y_rb, 7.0f);
  // The 28 points come from SetUp; this way of laying out adds none.
  EXPECT_EQ(border->sidePoints->Count(), 28);
}

TEST_F(SceneBorderTest, LayingOutWithoutHandlersFailsAndChangesNothing) {
  // A second border is taken because SetUp has already given the shared one its handlers.
  auto bare = SceneBorder::Get(scene.get());
  EXPECT_THROW(bare->SetColRow(0, 10, 0, 8), CommonLang::InvalidOperationException);
  EXPECT_THROW(bare->SetBorderSideColRow(1, 1, 9, 1, 9, 7, 1, 7),
               CommonLang::InvalidOperationException);
  EXPECT_EQ(bare->sidePoints->Count(), 0);
  EXPECT_EQ(bare->colRT, 0);
  SceneBorder::Put(bare);
}

TEST_F(SceneBorderTest, PutResetsTheBorder) {
  auto other = SceneBorder::Get(scene.get());
  other->RegistHandler([](int32_t c, int32_t) { return static_cast<float>(c); },
                       [](int32_t, int32_t r) { return static_cast<float>(r); });
  other->SetColRow(0, 4, 0, 4);
  other->sceneCenterPos->x = 3;
  SceneBorder::Put(other);
  // The local reference keeps the object alive after Put, so its cleared fields can still be read.
  EXPECT_EQ(other->scene, nullptr);
  EXPECT_EQ(other->sidePoints->Count(), 0);
  EXPECT_EQ(other->x_rt, 0.0f);
  EXPECT_EQ(other->colRB, 0);
  EXPECT_EQ(other->sceneCenterPos->x, 0.0f);
  EXPECT_FALSE(other->posXHandler);
  SceneBorder::Put(nullptr);
}

TEST(SceneToolsTest, LineLineIntersect) {
  struct Case {
    const char* name;
    float l1[4], l2[4];
    bool meets;
    float ox, oy;
  };
  // Each segment is x1, y1, x2, y2. In "beyond the other" the infinite lines cross at (2, 0), but
  // the second segment starts at y = 1, so there is no meeting. Parallel and collinear segments
  // count as not meeting, even where they overlap.
  const Case cases[] = {
      {"crossing", {0, 0, 2, 2}, {0, 2, 2, 0}, true, 1, 1},
      {"parallel", {0, 0, 2, 0}, {0, 1, 2, 1}, false, 0, 0},
      {"collinear", {0, 0, 2, 0}, {1, 0, 3, 0}, false, 0, 0},
      {"touching ends", {0, 0, 1, 1}, {1, 1, 2, 0}, true, 1, 1},
      {"short of it", {0, 0, 1, 0}, {2, -1, 2, 1}, false, 0, 0},
      {"beyond the other", {0, 0, 4, 0}, {2, 1, 2, 3}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting at 7 shows that the outputs are set to 0 when the segments do not meet, not left as
    // they were.
    float ox = 7;
    float oy = 7;
    EXPECT_EQ(SceneTools::LineLineIntersect(c.l1[0], c.l1[1], c.l1[2], c.l1[3], c.l2[0], c.l2[1],
                                            c.l2[2], c.l2[3], ox, oy),
              c.meets);
    EXPECT_EQ(ox, c.ox);
    EXPECT_EQ(oy, c.oy);
  }
}

}  // namespace
}  // namespace HalvoCommon
