/*
 * Lays a rectangle out on the scene's grid, converts its corner cells to scene coordinates and
 * bounces moves off its edges. A border comes from the pool through Get, needs RegistHandler next,
 * and then SetColRow or SetBorderSideColRow, which both finish in UpdateCornerPositions. Only
 * after that do the inside tests and Collides have real limits to compare with. Put wipes the
 * scene, the handlers and the layout, so each reuse goes through the same steps again.
 */
#include "battle_rules/scenes/scene_border.h"

#include "base/lang/exceptions.h"
#include "base/math/c_math.h"
#include "base/math/math_wrapper.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/idle_queue.h"

namespace HalvoCommon {

using CommonLang::Ref;

// Scripts read the limits and run the inside tests; the centre and the
// side points can be changed in place but never dropped. Laying the border
// out stays with the scene's station setters.
CL_TYPE(SceneBorder, "HalvoCommon.SceneBorder") {
  using B = SceneBorder;
  using Vector2 = B::Vector2;
  CL_FIELDS(t, x_lt, y_lt, x_rt, y_rt, x_rb, y_rb, x_lb, y_lb, colLT, rowLT, colRT, rowRT, colRB,
            rowRB, colLB, rowLB, borderEffectLTCol, borderEffectLTRow, borderEffectRTCol,
            borderEffectRTRow, borderEffectRBCol, borderEffectRBRow, borderEffectLBCol,
            borderEffectLBRow);
  CL_FIELDS(t, tempX, tempY);
  t.PropertyFn<Ref<HalvoBaseScene>>("scene", [](const B& b) { return CommonLang::RefIfHeld(b.scene); });
  t.PropertyFn<Ref<Vector2>>("sceneCenterPos", [](const B& b) { return b.sceneCenterPos; });
  t.PropertyFn<Ref<CommonLang::List<Ref<Vector2>>>>("sidePoints", [](const B& b) { return b.sidePoints; });
  t.Method("IsInside", &B::IsInside);
  t.Method("CheckLeft", &B::CheckLeft);
  t.Method("CheckRight", &B::CheckRight);
  t.Method("CheckTop", &B::CheckTop);
  t.Method("CheckBottom", &B::CheckBottom);
}

namespace {

constexpr float kPI = 3.1415927f;
// Distance kept from an edge after a rebound, so that the cut move ends strictly inside and the
// next one does not start on the line.
constexpr float kInset = 0.1f;

}  // namespace

// Only the scene is set here; a pooled border has lost its handlers in Reset, so they must be
// registered before any layout.
Ref<SceneBorder> SceneBorder::Get(HalvoBaseScene* scene) {
  Ref<SceneBorder> border = IdlePool<SceneBorder>().Take();
  if (border == nullptr) border = CommonLang::New<SceneBorder>();
  border->Set(scene);
  return border;
}

// Reset runs before the border is pooled, so an idle one keeps neither the scene pointer nor
// whatever the handlers captured. The caller must stop using its reference afterwards.
void SceneBorder::Put(const Ref<SceneBorder>& border) {
  if (border == nullptr) return;
  border->Reset();
  IdlePool<SceneBorder>().Give(border);
}

void SceneBorder::Set(HalvoBaseScene* scene_) { scene = scene_; }

void SceneBorder::Reset() {
  scene = nullptr;
  // The centre and the side point list are emptied in place, not replaced, so they are never null
  // and references held elsewhere still point to the same objects.
  sceneCenterPos->Reset();
  x_lt = y_lt = x_rt = y_rt = x_rb = y_rb = x_lb = y_lb = 0;
  colLT = rowLT = colRT = rowRT = colRB = rowRB = colLB = rowLB = 0;
  borderEffectLTCol = borderEffectLTRow = borderEffectRTCol = borderEffectRTRow = 0;
  borderEffectRBCol = borderEffectRBRow = borderEffectLBCol = borderEffectLBRow = 0;
  sidePoints->Clear();
  posXHandler = nullptr;
  posYHandler = nullptr;
  tempX = tempY = 0;
}

void SceneBorder::RegistHandler(PosHandler onPosX, PosHandler onPosY) {
  posXHandler = std::move(onPosX);
  posYHandler = std::move(onPosY);
}

void SceneBorder::SetColRow(int32_t colLeft, int32_t colRight, int32_t rowTop,
                            int32_t rowBottom) {
  // Checked before anything changes, so a misuse leaves the border as it was.
  if (scene == nullptr) throw CommonLang::InvalidOperationException("SceneBorder has no scene");
  if (!posXHandler || !posYHandler)
    throw CommonLang::InvalidOperationException("SceneBorder handlers are not registered");
  colLT = colLeft;
  rowLT = rowTop;
  colRT = colRight;
  rowRT = rowTop;
  colRB = colRight;
  rowRB = rowBottom;
  colLB = colLeft;
  rowLB = rowBottom;
  for (int32_t col = colLeft + 1; col <= colRight - 1; ++col) {
    sidePoints->Add(scene->ToPosition(col, rowTop + 1));
    sidePoints->Add(scene->ToPosition(col, rowBottom - 1));
  }
  // Starts and ends one row further in, because the column loop has already added the ring's
  // corners. In the 0 to 4 example only row 2 is left, adding two points for eight in all.
  for (int32_t row = rowTop + 2; row <= rowBottom - 2; ++row) {
    sidePoints->Add(scene->ToPosition(colLeft + 1, row));
    sidePoints->Add(scene->ToPosition(colRight - 1, row));
  }
  UpdateCornerPositions();
}

void SceneBorder::SetBorderSidePosition(float, float, float, float, float, float, float, float) {}

// Corners are passed clockwise from the left top. Side points stay as they are, and the scene
// itself is not needed.
void SceneBorder::SetBorderSideColRow(int32_t colLT_, int32_t rowLT_, int32_t colRT_,
                                      int32_t rowRT_, int32_t colRB_, int32_t rowRB_,
                                      int32_t colLB_, int32_t rowLB_) {
  if (!posXHandler || !posYHandler)
    throw CommonLang::InvalidOperationException("SceneBorder handlers are not registered");
  borderEffectLTCol = colLT = colLT_;
  borderEffectLTRow = rowLT = rowLT_;
  borderEffectRTCol = colRT = colRT_;
  borderEffectRTRow = rowRT = rowRT_;
  borderEffectRBCol = colRB = colRB_;
  borderEffectRBRow = rowRB = rowRB_;
  borderEffectLBCol = colLB = colLB_;
  borderEffectLBRow = rowLB = rowLB_;
  UpdateCornerPositions();
}

// After SetColRow the shared rows make no difference, as both top corners have one row and both
// bottom corners another. They matter only when SetBorderSideColRow is given uneven corners.
void SceneBorder::UpdateCornerPositions() {
  // The right top corner takes the left top row and the left bottom corner
  // the right bottom row; kept for result parity.
  x_lt = posXHandler(colLT, rowLT);
  y_lt = posYHandler(colLT, rowLT);
  x_rt = posXHandler(colRT, rowLT);
  y_rt = posYHandler(colRT, rowLT);
  x_rb = posXHandler(colRB, rowRB);
  y_rb = posYHandler(colRB, rowRB);
  x_lb = posXHandler(colLB, rowRB);
  y_lb = posYHandler(colLB, rowRB);
}

float SceneBorder::Collides(const Vector2& pos, float, float direction, float& dx, float& dy) {
  // Stored before any test, so the fields show the uncut end point even when the move is shortened
  // below.
  tempX = pos.x + dx;
  tempY = pos.y + dy;
  if (x_lt < tempX && tempX < x_rt && y_lt < tempY && tempY < y_rb) return direction;
  // Lambdas put off the sine and cosine until an edge is really hit; most of the work is skipped
  // for a move that stays inside.
  const auto sinD = [direction] { return static_cast<float>(CommonLang::MathSin(direction)); };
  const auto cosD = [direction] { return static_cast<float>(CommonLang::MathCos(direction)); };
  using CommonLang::CMath;
  // Horizontal edges negate the angle. With the top at 0, a move from (5, 1) by (2, -2) at -45
  // degrees gets dy = -0.9, then dx = 0.9 to stay on the same line, and returns 45 degrees.
  if (CMath::intersectLine(pos.x, pos.y, tempX, tempY, x_lt, y_lt, x_rt, y_lt)) {
    dy = y_lt - pos.y + kInset;
    dx = dy / sinD() * cosD();
    return -direction;
  }
  if (CMath::intersectLine(pos.x, pos.y, tempX, tempY, x_lt, y_rb, x_rt, y_rb)) {
    dy = y_rb - pos.y - kInset;
    dx = dy / sinD() * cosD();
    return -direction;
  }
  // Vertical edges mirror the angle as pi minus direction, and here dx is fixed first and dy
  // follows from it. With the right edge at 10, a move from x = 9 by 3 at angle 0 is cut to 0.9
  // and returns pi.
  if (CMath::intersectLine(pos.x, pos.y, tempX, tempY, x_lt, y_lt, x_lt, y_rb)) {
    dx = x_lt - pos.x + kInset;
    dy = dx / cosD() * sinD();
    return kPI - direction;
  }
  if (CMath::intersectLine(pos.x, pos.y, tempX, tempY, x_rt, y_lt, x_rt, y_rb)) {
    dx = x_rt - pos.x - kInset;
    dy = dx / cosD() * sinD();
    return kPI - direction;
  }
  // No edge was crossed, for example when the move both starts and ends outside; dx and dy are
  // left alone.
  return direction;
}

}  // namespace HalvoCommon
