/*
 * Holds the corners of a map battle's border and answers position questions from them. The setters
 * take logic cells, turned into positions through the scene's map, or ready positions, and then
 * derive the centre. The outside tests, random points and rebounds read those corners, so a setter
 * has to run first. Collides tries the sides in a fixed order, takes the contact point from the
 * matching side test and rewrites the caller's step.
 */
#include "battle_rules/scenes/map_scene_bord.h"

#include "base/lang/numeric.h"
#include "base/math/c_math.h"
#include "base/math/math_wrapper.h"
#include "battle_rules/maps/battle_map_data.h"
#include "battle_rules/scenes/idle_queue.h"
#include "battle_rules/scenes/map_battle_scene.h"
#include "battle_rules/scenes/ten_thousandths.h"

namespace HalvoCommon {

using CommonLang::New;
using CommonLang::Ref;

namespace {

constexpr float kPI = 3.1415927f;
constexpr float kTwoPI = 6.2831855f;
// Corrected points lie this far inside the side, so testing them again does not report that same
// side.
constexpr float kClampInset = 0.001f;
constexpr float kReboundInset = 0.002f;

SceneBorder::Vector2 Middle(const SceneBorder::Vector2& a, const SceneBorder::Vector2& b) {
  return SceneBorder::Vector2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
}

}  // namespace

// The cast gives null for a scene of another kind; CellPos then answers (0, 0) for every cell.
MapSceneBord::MapSceneBord(HalvoBaseScene* scene_) : mapBattleScene(dynamic_cast<MapBattleScene*>(scene_)) {
  scene = scene_;
}

Ref<MapSceneBord> MapSceneBord::GetMapSceneBord(HalvoBaseScene* scene) {
  Ref<MapSceneBord> bord = IdlePool<MapSceneBord>().Take();
  if (bord == nullptr) return New<MapSceneBord>(scene);
  // A pooled border was reset when it was given back, so it has no scene until Set runs.
  bord->Set(scene);
  return bord;
}

void MapSceneBord::PutMapSceneBord(const Ref<MapSceneBord>& bord) {
  if (bord == nullptr) return;
  // Has to come before Give: once pooled, the border can be taken for another scene, and it must
  // not keep the old one.
  bord->Reset();
  IdlePool<MapSceneBord>().Give(bord);
}

void MapSceneBord::Set(HalvoBaseScene* scene_) {
  SceneBorder::Set(scene_);
  mapBattleScene = dynamic_cast<MapBattleScene*>(scene_);
}

void MapSceneBord::Reset() {
  SceneBorder::Reset();
  mapBattleScene = nullptr;
  for (Vector2* v : {&posLT, &posRT, &posRB, &posLB, &posMT, &posMR, &posMB, &posML}) *v = Vector2();
  outx = outy = -1;
  collidesX = collidesY = tempDir = 0;
}

SceneBorder::Vector2 MapSceneBord::CellPos(int32_t col, int32_t row) const {
  const HalvoMapBattle::BattleMapData* map = mapBattleScene != nullptr ? mapBattleScene->MapData().get() : nullptr;
  if (map == nullptr) return Vector2();
  const Ref<Vector2> pos = map->ToLogicPosition(col, row);
  // A cell for which the map returns no position also becomes (0, 0).
  return pos != nullptr ? *pos : Vector2();
}

void MapSceneBord::SetOuterRing(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d) {
  // The four points are the corners of the ring one cell outside the border, in the order left
  // top, right top, right bottom, left bottom. Corners (0, 10) and (20, 10) put posMT at (10, 10).
  posMT = Middle(a, b);
  posMR = Middle(b, c);
  posMB = Middle(d, c);
  posML = Middle(a, d);
}

void MapSceneBord::CenterFromSides() {
  const HalvoMapBattle::BattleMapData* map = mapBattleScene != nullptr ? mapBattleScene->MapData().get() : nullptr;
  const float centerY = map != nullptr ? map->centerPos->y : 0.0f;
  sceneCenterPos->x = (posLT.x + posRT.x) * 0.5f;
  // The y is shifted by the map's centerPos while x is not: top 10, bottom 2 and centerPos y 6
  // give 0. SetColRow derives the centre without this shift.
  sceneCenterPos->y = (posLT.y + posLB.y) * 0.5f - centerY;
}

void MapSceneBord::SetColRow(int32_t colLeft, int32_t colRight, int32_t rowTop, int32_t rowBottom) {
  colLT = colLeft;
  rowLT = rowTop;
  colRT = colRight;
  rowRT = rowTop;
  colRB = colRight;
  rowRB = rowBottom;
  colLB = colLeft;
  rowLB = rowBottom;
  posLT = CellPos(colLT, rowLT);
  posRT = CellPos(colRT, rowRT);
  posRB = CellPos(colRB, rowRB);
  posLB = CellPos(colLB, rowLB);
  sceneCenterPos->x = (posLT.x + posRB.x) * 0.5f;
  sceneCenterPos->y = (posLT.y + posRB.y) * 0.5f;
  // Row numbers grow towards the bottom, so the ring outside the top is rowTop - 1 and the one
  // outside the bottom rowBottom + 1.
  SetOuterRing(CellPos(colLeft - 1, rowTop - 1), CellPos(colRight + 1, rowTop - 1),
               CellPos(colRight + 1, rowBottom + 1), CellPos(colLeft - 1, rowBottom + 1));
}

void MapSceneBord::SetBorderSidePosition(float ltX, float ltY, float rtX, float rtY, float lbX, float lbY,
                                         float rbX, float rbY) {
  // Only the corners and the centre change here; the cell numbers and the side middles keep their
  // earlier values.
  posLT = Vector2(ltX, ltY);
  posRT = Vector2(rtX, rtY);
  posLB = Vector2(lbX, lbY);
  posRB = Vector2(rbX, rbY);
  CenterFromSides();
}

void MapSceneBord::SetBorderSideColRow(int32_t colLT_, int32_t rowLT_, int32_t colRT_, int32_t rowRT_,
                                       int32_t colRB_, int32_t rowRB_, int32_t colLB_, int32_t rowLB_) {
  // The border effect cells start out equal to the border's own cells; SetColRow leaves them
  // alone.
  borderEffectLTCol = colLT = colLT_;
  borderEffectLTRow = rowLT = rowLT_;
  borderEffectRTCol = colRT = colRT_;
  borderEffectRTRow = rowRT = rowRT_;
  borderEffectRBCol = colRB = colRB_;
  borderEffectRBRow = rowRB = rowRB_;
  borderEffectLBCol = colLB = colLB_;
  borderEffectLBRow = rowLB = rowLB_;
  posLT = CellPos(colLT, rowLT);
  posRT = CellPos(colRT, rowRT);
  posRB = CellPos(colRB, rowRB);
  posLB = CellPos(colLB, rowLB);
  // Reads the corners, so it must follow the four CellPos calls.
  CenterFromSides();
  SetOuterRing(CellPos(colLT - 1, rowLT - 1), CellPos(colRT + 1, rowRT - 1), CellPos(colRB + 1, rowRB + 1),
               CellPos(colLB - 1, rowLB + 1));
}

// --- Outside tests ---

bool MapSceneBord::IsInSceneBorder(const Vector2& pos) {
  outx = -1;
  outy = -1;
  // The first matching side corrects one axis only. With the top at 10 and the right side at 20,
  // (25, 12) gives (25, 9.999), which is still beyond the right side. The comparisons are strict,
  // so a point exactly on a side is inside.
  if (pos.y > posLT.y) {
    outx = pos.x;
    outy = posLT.y - kClampInset;
  } else if (pos.x > posRT.x) {
    outx = posRT.x - kClampInset;
    outy = pos.y;
  } else if (pos.y < posRB.y) {
    outx = pos.x;
    outy = posRB.y + kClampInset;
  } else if (pos.x < posLT.x) {
    outx = posLT.x + kClampInset;
    outy = pos.y;
  } else {
    return false;
  }
  return true;
}

bool MapSceneBord::CheckTopLine(float ux, float uy, float& x, float& y) const {
  // Each of these four tests looks at its own side alone. Go by the returned bool, because -1 can
  // also be a real coordinate.
  x = y = -1;
  if (uy > posLT.y) {
    x = ux;
    y = posLT.y - kClampInset;
  }
  return posLT.y < uy;
}

bool MapSceneBord::CheckRightLine(float ux, float uy, float& x, float& y) const {
  x = y = -1;
  if (ux > posRT.x) {
    x = posRT.x - kClampInset;
    y = uy;
  }
  return posRT.x < ux;
}

bool MapSceneBord::CheckBottomLine(float ux, float uy, float& x, float& y) const {
  x = y = -1;
  if (uy < posRB.y) {
    x = ux;
    y = posRB.y + kClampInset;
  }
  return uy < posRB.y;
}

bool MapSceneBord::CheckLeftLine(float ux, float uy, float& x, float& y) const {
  x = y = -1;
  if (ux < posLT.x) {
    x = posLT.x + kClampInset;
    y = uy;
  }
  return ux < posLT.x;
}

// --- Random points ---

Ref<SceneBorder::Vector2> MapSceneBord::GetRandomScenePosInBorder() {
  // The + 1 keeps the left side itself out of the draw, as it does for the bottom below. Swapping
  // the two draws would give other points from the same random sequence.
  const int32_t x = scene->RandomNextInt(ToTenThousandths(posLT.x) + 1, ToTenThousandths(posRT.x));
  const int32_t y = scene->RandomNextInt(ToTenThousandths(posLB.y) + 1, ToTenThousandths(posLT.y));
  return New<Vector2>(static_cast<float>(x) / 10000.0f, static_cast<float>(y) / 10000.0f);
}

Ref<SceneBorder::Vector2> MapSceneBord::GetRandomScenePosInBorderSide() {
  // The integer division picks the side, so 25000 gives 2, the bottom. The length of a side does
  // not affect its chance.
  const int32_t side = scene->RandomNextInt(0, 39999) / 10000;
  auto ret = New<Vector2>();
  switch (side) {
    case 0:
      GetRandomPosInLine(posLT, posRT, *ret);
      break;
    case 1:
      GetRandomPosInLine(posRT, posRB, *ret);
      break;
    case 2:
      GetRandomPosInLine(posRB, posLB, *ret);
      break;
    default:
      GetRandomPosInLine(posLB, posLT, *ret);
      break;
  }
  return ret;
}

void MapSceneBord::GetRandomPosInLine(const Vector2& pos1, const Vector2& pos2, Vector2& ret) {
  const float length = CommonLang::CMath::getDistance(pos1.x, pos1.y, pos2.x, pos2.y);
  // Drawn before the length test, so a side of no length uses up a random number like any other
  // and later draws stay in step.
  const float d = static_cast<float>(scene->RandomNextInt(0, ToTenThousandths(length))) / 10000.0f;
  // A side of no length has no direction: the point is its end.
  if (length == 0.0f) {
    ret = pos1;
    return;
  }
  const float nx = (pos2.x - pos1.x) / length;
  const float ny = (pos2.y - pos1.y) / length;
  // Walks d along the unit vector: from (0, 0) towards (10, 0) a draw of 25000 gives (2.5, 0).
  ret = Vector2(pos1.x + nx * d, pos1.y + ny * d);
}

// --- Rebound ---

bool MapSceneBord::LineLineIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                                     float y4, float& ox, float& oy) {
  ox = oy = 0;
  const float rx = x2 - x1;
  const float ry = y2 - y1;
  const float sx = x4 - x3;
  const float sy = y4 - y3;
  const float den = rx * sy - ry * sx;
  // Parallel lines, and segments of no length, stop here before the division; the output stays (0,
  // 0).
  if (den == 0.0f) return false;
  // u is the position along the second segment and t along the first, both from 0 to 1. For (0,
  // 0)-(4, 4) and (0, 2)-(4, 2), den is -16, u and t are 0.5, and the point is (2, 2).
  const float u = (rx * (y1 - y3) - ry * (x1 - x3)) / den;
  if (!(0.0f <= u && u <= 1.0f)) return false;
  const float t = ((y1 - y3) * sx - (x1 - x3) * sy) / den;
  if (!(0.0f <= t && t <= 1.0f)) return false;
  ox = x1 + rx * t;
  oy = y1 + ry * t;
  return true;
}

bool MapSceneBord::CollidesTopLine(float sx, float sy, float fx, float fy, float& cx, float& cy) const {
  // Only the end point is looked at here; kept for result parity.
  if (!(fy > posLT.y)) return false;
  // The step can pass the side's height without crossing the segment, for example beyond a corner;
  // the contact is then put on that height at the start's x.
  if (!LineLineIntersect(sx, sy, fx, fy, posLT.x, posLT.y, posRT.x, posRT.y, cx, cy)) {
    cx = sx;
    cy = posLT.y;
  }
  return true;
}

bool MapSceneBord::CollidesBottomLine(float sx, float sy, float fx, float fy, float& cx, float& cy) const {
  // Either end beyond the side is enough, so a step that starts outside is also caught; the left
  // and right tests do the same.
  if (!(sy < posLB.y || fy < posLB.y)) return false;
  if (!LineLineIntersect(sx, sy, fx, fy, posLB.x, posLB.y, posRB.x, posRB.y, cx, cy)) {
    cx = sx;
    cy = posLB.y;
  }
  return true;
}

bool MapSceneBord::CollidesLeftLine(float sx, float sy, float fx, float fy, float& cx, float& cy) const {
  if (!(sx < posLT.x || fx < posLT.x)) return false;
  if (!LineLineIntersect(sx, sy, fx, fy, posLT.x, posLT.y, posLB.x, posLB.y, cx, cy)) {
    cx = posLT.x;
    cy = sy;
  }
  return true;
}

bool MapSceneBord::CollidesRightLine(float sx, float sy, float fx, float fy, float& cx, float& cy) const {
  if (!(posRT.x < sx || posRT.x < fx)) return false;
  if (!LineLineIntersect(sx, sy, fx, fy, posRT.x, posRT.y, posRB.x, posRB.y, cx, cy)) {
    cx = posRT.x;
    cy = sy;
  }
  return true;
}

float MapSceneBord::Collides(const Vector2& pos, float distance, float direction, float& dx, float& dy) {
  tempX = pos.x + dx;
  tempY = pos.y + dy;
  tempDir = direction;
  float newDir;
  // The first matching side wins, so a step over a corner is reflected at one side per call, top
  // and bottom before left and right.
  if (CollidesTopLine(pos.x, pos.y, tempX, tempY, collidesX, collidesY)) {
    // Pulls the contact point inside, so the reflected step does not begin on the side itself.
    collidesY -= kReboundInset;
    // Flips the vertical part of the direction: straight up, π/2, becomes 3π/2.
    newDir = kTwoPI - direction;
  } else if (CollidesBottomLine(pos.x, pos.y, tempX, tempY, collidesX, collidesY)) {
    collidesY += kReboundInset;
    newDir = kTwoPI - direction;
  } else if (CollidesLeftLine(pos.x, pos.y, tempX, tempY, collidesX, collidesY)) {
    collidesX += kReboundInset;
    // Flips the horizontal part: π/4 becomes 3π/4. The result is not normalised, so 3π/2 becomes
    // -π/2.
    newDir = kPI - direction;
  } else if (CollidesRightLine(pos.x, pos.y, tempX, tempY, collidesX, collidesY)) {
    collidesX -= kReboundInset;
    newDir = kPI - direction;
  } else {
    // No side was met: dx and dy keep the caller's step.
    return direction;
  }
  const float stepX = static_cast<float>(CommonLang::MathCos(newDir)) * distance;
  const float stepY = static_cast<float>(CommonLang::MathSin(newDir)) * distance;
  // The full distance is walked again from the contact point, and the step is then expressed from
  // pos. From (0, 9) straight up by 2 with the top at 10, the contact y is 9.998, the end y is
  // 7.998 and dy becomes -1.002.
  dx = (collidesX + stepX) - pos.x;
  dy = (collidesY + stepY) - pos.y;
  return newDir;
}

float MapSceneBord::CalculateReflectionAngle(float direction, const Vector2& p1, const Vector2& p2) {
  const double a = CommonLang::MathAtan2(static_cast<double>(p2.y - p1.y), static_cast<double>(p2.x - p1.x));
  // Mirrors the direction about the line's angle a, which equals 2a - direction: π/4 on a
  // horizontal line gives -π/4, returned as 7π/4. At most one turn is added.
  double result = a - (static_cast<double>(direction) - a);
  if (result < 0) result += 6.283185307179586;
  return static_cast<float>(result);
}

}  // namespace HalvoCommon
