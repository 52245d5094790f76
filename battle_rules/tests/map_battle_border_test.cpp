/*
 * Checks the rectangular border of a map battle: pulling points inside, rebounding moves, drawing
 * random points and laying out its corners from logic cells. The geometry tests replace the border
 * with a small square so that results can be worked out by hand. IsInSceneBorder and Collides
 * leave their results in fields of the shared border object, so those have to be read before the
 * next call. CheckBorder applies the same clamping to a unit.
 */
#include "battle_rules/scenes/map_scene_bord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/tests/support/scripted_random.h"
#include "battle_rules/maps/battle_map_data.h"
#include "battle_rules/tests/kit/map_battle_kit.h"

namespace HalvoCommon {
namespace {

using CommonLang::New;
using CommonLang::testing::RandomCall;
using CommonLang::testing::ScriptedRandom;
using Testing::MapBattleKit;
using Vector2 = CommonLang::Vector::Vector2;

constexpr float kPI = 3.1415927f;

// A map battle whose border is the square from (-1, -1) to (1, 1).
struct Square {
  // The corners go in as left top, right top, left bottom, right bottom. Init has to come first,
  // because it creates the scene whose border is then overwritten. `bord` is a borrowed pointer
  // into that scene.
  Square() {
    kit.Init();
    bord = kit.scene->MapBorder();
    bord->SetBorderSidePosition(-1, 1, 1, 1, -1, -1, 1, -1);
  }
  MapBattleKit kit;
  MapSceneBord* bord = nullptr;
};

TEST(MapBattleBorderTest, APointOnASideIsInsideAndAPointBeyondIsPulledJustInsideTheFirstSide) {
  Square s;
  for (const Vector2& p : {Vector2(-1, 0), Vector2(1, 0), Vector2(0, 1), Vector2(0, -1), Vector2(1, 1)}) {
    EXPECT_FALSE(s.bord->IsInSceneBorder(p)) << p.x << "," << p.y;
    // Both outputs read -1 when nothing was pulled in. That is also a real coordinate on this
    // square, so the return value has to be checked first.
    EXPECT_EQ(s.bord->outx, -1.0f);
    EXPECT_EQ(s.bord->outy, -1.0f);
  }
  struct Case {
    Vector2 pos;
    float x, y;
  };
  // A pulled point lands 0.001 inside its side: 1.5 becomes 0.999. For (1.5, 1.5) the top is
  // handled first and the search stops there, so x stays 1.5.
  for (const Case& c : std::vector<Case>{{Vector2(0, 1.5f), 0, 0.999f},
                                         {Vector2(1.5f, 0), 0.999f, 0},
                                         {Vector2(0, -1.5f), 0, -0.999f},
                                         {Vector2(-1.5f, 0), -0.999f, 0},
                                         {Vector2(1.5f, 1.5f), 1.5f, 0.999f}}) {
    // True means the point lies beyond a side, the reverse of what the name suggests.
    EXPECT_TRUE(s.bord->IsInSceneBorder(c.pos));
    EXPECT_FLOAT_EQ(s.bord->outx, c.x) << c.pos.x << "," << c.pos.y;
    EXPECT_FLOAT_EQ(s.bord->outy, c.y) << c.pos.x << "," << c.pos.y;
  }
}

TEST(MapBattleBorderTest, AStartedUnitIsClampedOnOneSidePerCheckTopFirst) {
  Square s;
  s.kit.scene->InitFirstFormations(s.kit.Side(0, 1), s.kit.Side(1, 0), true, false);
  auto* unit = s.kit.Units().at(0);
  unit->setPos(1.5f, 1.5f);
  s.kit.scene->CheckBorder(*unit);
  EXPECT_FLOAT_EQ(unit->X(), 1.5f);  // not started yet
  unit->IsStart = true;
  s.kit.scene->CheckBorder(*unit);
  EXPECT_FLOAT_EQ(unit->X(), 1.5f);
  EXPECT_FLOAT_EQ(unit->Y(), 0.999f);
  // The first check fixed only y, so this second one finds the right side and brings x in.
  s.kit.scene->CheckBorder(*unit);
  EXPECT_FLOAT_EQ(unit->X(), 0.999f);
  EXPECT_FLOAT_EQ(unit->Y(), 0.999f);
}

TEST(MapBattleBorderTest, AReboundMirrorsTheDirectionAndEndsAFullStepBeyondTheHit) {
  Square s;
  const float step = 0.2f;
  const float d = kPI / 4;
  struct Case {
    const char* side;
    Vector2 pos;
    float direction;
    float expected;
  };
  // The top turns d into a full circle less d, so 45 degrees becomes 315. The right side turns it
  // into half a circle less d, which gives 135.
  for (const Case& c : std::vector<Case>{{"top", Vector2(0, 0.9f), d, 6.2831855f - d},
                                         {"right", Vector2(0.9f, 0), d, kPI - d}}) {
    // Passed in as the planned step and rewritten by Collides when a side is hit.
    float dx = std::cos(c.direction) * step;
    float dy = std::sin(c.direction) * step;
    const float turned = s.bord->Collides(c.pos, step, c.direction, dx, dy);
    EXPECT_FLOAT_EQ(turned, c.expected) << c.side;
    const float endX = c.pos.x + dx;
    const float endY = c.pos.y + dy;
    // The unit ends the whole 0.2 from the hit point, not just the part of the step that was left
    // over.
    EXPECT_NEAR(std::hypot(endX - s.bord->collidesX, endY - s.bord->collidesY), step, 1e-5f) << c.side;
    EXPECT_TRUE(!s.bord->IsInSceneBorder(Vector2(endX, endY))) << c.side;
  }
  EXPECT_FLOAT_EQ(s.bord->collidesX, 0.998f);  // the right side hit, moved back inside

  // Only the end point counts for the top; either point for the others.
  float dx = 0.5f;
  float dy = 0;
  // The move starts left of the border and ends inside at -0.7, yet it still turns round. Below, a
  // start above the top that ends inside at 0.7 keeps its direction and step.
  EXPECT_FLOAT_EQ(s.bord->Collides(Vector2(-1.2f, 0), 0.5f, 0.0f, dx, dy), kPI);
  dx = 0;
  dy = -0.5f;
  EXPECT_FLOAT_EQ(s.bord->Collides(Vector2(0, 1.2f), 0.5f, -kPI / 2, dx, dy), -kPI / 2);
  EXPECT_FLOAT_EQ(dy, -0.5f);
}

TEST(MapBattleBorderTest, RandomPointsAreDrawnInTenThousandthsXFirstAndASideByItsDraw) {
  Square s;
  auto random = New<ScriptedRandom>();
  random->QueueInts({5000, -2500, 25000, 5000});
  s.kit.probe->UseRandom(random);
  auto inside = s.kit.scene->GetRandomScenePosInBorder();
  EXPECT_FLOAT_EQ(inside->x, 0.5f);
  EXPECT_FLOAT_EQ(inside->y, -0.25f);
  // The second draw of 5000 is 0.5 measured from the right corner, so x is 1 - 0.5 = 0.5.
  auto side = s.kit.scene->GetRandomScenePosInBorderSide();  // 25000: the bottom, from right to left
  EXPECT_FLOAT_EQ(side->x, 0.5f);
  EXPECT_FLOAT_EQ(side->y, -1.0f);
  EXPECT_EQ(random->Calls(), (std::vector<RandomCall>{RandomCall::Range(-9998, 10000), RandomCall::Range(-9998, 10000),
                                                      RandomCall::Range(0, 39999), RandomCall::Range(0, 20000)}));
}

TEST(MapBattleBorderTest, LogicCellsSetTheCornersCentreAndOuterRing) {
  MapBattleKit kit;
  kit.Init();
  MapSceneBord& b = *kit.scene->MapBorder();
  const auto& map = *kit.scene->MapData();
  const auto at = [&](int32_t col, int32_t row) { return *map.ToLogicPosition(col, row); };
  EXPECT_EQ(b.colLT, 10);
  EXPECT_EQ(b.rowLB, 50);
  EXPECT_FLOAT_EQ(b.posRB.x, at(50, 50).x);
  EXPECT_FLOAT_EQ(b.posRB.y, at(50, 50).y);
  EXPECT_FLOAT_EQ(b.sceneCenterPos->x, (at(10, 10).x + at(50, 50).x) * 0.5f);
  // The outer ring lies one cell outside the corners, at 9 and 51 against 10 and 50. Its top
  // middle is the mean of its two top corners.
  EXPECT_FLOAT_EQ(b.posMT.y, (at(9, 9).y + at(51, 9).y) * 0.5f);
  MapSceneBord::PutMapSceneBord(nullptr);  // ignored
}

}  // namespace
}  // namespace HalvoCommon
