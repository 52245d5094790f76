#pragma once

// MapSceneBord: the border of a map battle, an axis-aligned rectangle set
// by the scene script on the battle map's logic grid (or as positions).
// It tells whether a point lies beyond a side and where the nearest inside
// point is, draws random points inside it or on its sides from the scene's
// random source, and reflects rebounding objects that cross it.
//
// The top is posLT.y, the right side posRT.x, the bottom posRB.y (posLB.y
// for collisions) and the left side posLT.x; y grows upward here.
//
// Pooled (GetMapSceneBord/PutMapSceneBord, locked). A border belongs to its
// scene's thread.

#include <cstdint>

#include "battle_rules/scenes/scene_border.h"

namespace HalvoCommon {

class MapBattleScene;

class MapSceneBord : public SceneBorder {
 public:
  MapSceneBord() = default;
  explicit MapSceneBord(HalvoBaseScene* scene);

  static CommonLang::Ref<MapSceneBord> GetMapSceneBord(HalvoBaseScene* scene);
  // Resets and pools; null is ignored.
  static void PutMapSceneBord(const CommonLang::Ref<MapSceneBord>& bord);

  void Set(HalvoBaseScene* scene) override;
  void Reset() override;
  void SetColRow(int32_t colLeft, int32_t colRight, int32_t rowTop, int32_t rowBottom) override;
  void SetBorderSidePosition(float ltX, float ltY, float rtX, float rtY, float lbX, float lbY,
                             float rbX, float rbY) override;
  void SetBorderSideColRow(int32_t colLT, int32_t rowLT, int32_t colRT, int32_t rowRT,
                           int32_t colRB, int32_t rowRB, int32_t colLB, int32_t rowLB) override;

  // True when pos lies beyond a side (first of top, right, bottom, left);
  // (outx, outy) gets the inside point, (-1, -1) when inside.
  bool IsInSceneBorder(const Vector2& pos);
  bool CheckTopLine(float ux, float uy, float& x, float& y) const;
  bool CheckRightLine(float ux, float uy, float& x, float& y) const;
  bool CheckBottomLine(float ux, float uy, float& x, float& y) const;
  bool CheckLeftLine(float ux, float uy, float& x, float& y) const;

  // Drawn in ten-thousandths, x first.
  CommonLang::Ref<Vector2> GetRandomScenePosInBorder();
  // A side by a draw over 0..39999 (top, right, bottom, left), then a
  // point along it.
  CommonLang::Ref<Vector2> GetRandomScenePosInBorderSide();
  void GetRandomPosInLine(const Vector2& pos1, const Vector2& pos2, Vector2& ret);

  // The step (dx, dy) from pos reflected at the first side it crosses
  // (top, bottom, left, right); returns the new direction.
  float Collides(const Vector2& pos, float distance, float direction, float& dx,
                 float& dy) override;

  static float CalculateReflectionAngle(float direction, const Vector2& p1, const Vector2& p2);
  static bool LineLineIntersect(float x1, float y1, float x2, float y2, float x3, float y3,
                                float x4, float y4, float& ox, float& oy);
  bool CollidesTopLine(float sx, float sy, float fx, float fy, float& cx, float& cy) const;
  bool CollidesBottomLine(float sx, float sy, float fx, float fy, float& cx, float& cy) const;
  bool CollidesLeftLine(float sx, float sy, float fx, float fy, float& cx, float& cy) const;
  bool CollidesRightLine(float sx, float sy, float fx, float fy, float& cx, float& cy) const;

  MapBattleScene* mapBattleScene = nullptr;
  Vector2 posLT, posRT, posRB, posLB;
  Vector2 posMT, posMR, posMB, posML;
  float outx = -1, outy = -1;
  float collidesX = 0, collidesY = 0, tempDir = 0;

 private:
  // The logic cell's position on the scene's map; (0, 0) without one.
  Vector2 CellPos(int32_t col, int32_t row) const;
  void SetOuterRing(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d);
  void CenterFromSides();
};

}  // namespace HalvoCommon
