#pragma once

// SceneBorder: the rectangular border that keeps a battle scene's units
// inside, laid out on the scene's grid of columns and rows: its corner cells
// and their scene coordinates, the cells where its side effect is drawn, the
// points just inside its sides, and the inside and rebound tests the battle
// scenes use when a unit or a projectile reaches the edge.
//
// Borders are pooled process-wide (Get/Put); the pool is locked. A border
// itself belongs to its scene's thread.

#include <cstdint>
#include <functional>

#include "base/binding/type_builder.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/math/vector2.h"

namespace HalvoCommon {

class HalvoBaseScene;

class SceneBorder : public CommonLang::Object {
  CL_REFLECT(SceneBorder)
 public:
  using Vector2 = CommonLang::Vector::Vector2;
  // A cell's scene x or y.
  using PosHandler = std::function<float(int32_t col, int32_t row)>;

  SceneBorder() = default;

  // An idle border from the pool (or a new one), Set to the scene.
  static CommonLang::Ref<SceneBorder> Get(HalvoBaseScene* scene);
  // Resets the border and pools it; null is ignored.
  static void Put(const CommonLang::Ref<SceneBorder>& border);

  virtual void Set(HalvoBaseScene* scene);
  // Scene and handlers cleared, centre (0, 0), every cell and coordinate
  // 0, side points dropped.
  virtual void Reset();
  // Corner cells from the four lines, the points one cell inside (appended
  // to sidePoints) and the corner coordinates. Needs the scene and the
  // handlers.
  virtual void SetColRow(int32_t colLeft, int32_t colRight, int32_t rowTop, int32_t rowBottom);
  // Does nothing.
  virtual void SetBorderSidePosition(float ltX, float ltY, float rtX, float rtY, float lbX,
                                     float lbY, float rbX, float rbY);
  // The cells become both the side-effect cells and the corner cells; the
  // corner coordinates follow. Needs the handlers.
  virtual void SetBorderSideColRow(int32_t colLT, int32_t rowLT, int32_t colRT, int32_t rowRT,
                                   int32_t colRB, int32_t rowRB, int32_t colLB, int32_t rowLB);
  // A move from `pos` by (dx, dy) along `direction`: when its end point is
  // not strictly inside and the move crosses an edge (top, bottom, left,
  // right, the first that does), the move is cut to 0.1 inside that edge
  // and the mirrored direction is returned; otherwise `direction`.
  // `distance` is not used.
  virtual float Collides(const Vector2& pos, float distance, float direction, float& dx,
                         float& dy);

  void RegistHandler(PosHandler onPosX, PosHandler onPosY);

  // The rectangle including its lines.
  bool IsInside(float x, float y) const noexcept {
    return x_lt <= x && x <= x_rt && y_lt <= y && y <= y_rb;
  }
  bool CheckLeft(float x) const noexcept { return x < x_lt; }
  bool CheckRight(float x) const noexcept { return x > x_rt; }
  bool CheckTop(float y) const noexcept { return y < y_lt; }
  bool CheckBottom(float y) const noexcept { return y > y_rb; }

  HalvoBaseScene* scene = nullptr;
  CommonLang::Ref<Vector2> sceneCenterPos = CommonLang::New<Vector2>();

  float x_lt = 0, y_lt = 0;
  float x_rt = 0, y_rt = 0;
  float x_rb = 0, y_rb = 0;
  float x_lb = 0, y_lb = 0;

  int32_t colLT = 0, rowLT = 0;
  int32_t colRT = 0, rowRT = 0;
  int32_t colRB = 0, rowRB = 0;
  int32_t colLB = 0, rowLB = 0;

  int32_t borderEffectLTCol = 0, borderEffectLTRow = 0;
  int32_t borderEffectRTCol = 0, borderEffectRTRow = 0;
  int32_t borderEffectRBCol = 0, borderEffectRBRow = 0;
  int32_t borderEffectLBCol = 0, borderEffectLBRow = 0;

  // Scene positions of the cells one step inside the border.
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<Vector2>>> sidePoints =
      CommonLang::New<CommonLang::List<CommonLang::Ref<Vector2>>>();

  PosHandler posXHandler;
  PosHandler posYHandler;

  // The end point of the last tested move.
  float tempX = 0, tempY = 0;

 private:
  void UpdateCornerPositions();
};

}  // namespace HalvoCommon
