/*
 * Keeps the state of one-finger and two-finger gestures and decides whether a finished touch was a
 * tap. BeginTouch leaves the drag flag and distance alone, so ClearOneFinger has to run between
 * touches, or an old drag counts against the next tap.
 */
#include "map_view/one_finger_param.h"

#include "base/math/c_math.h"

namespace {

constexpr float kOneFingerParamClickDrag = 0.01f;

}  // namespace

void OneFingerParam::BeginTouch(float x, float y, float cameraX, float cameraY, float fingerX,
                                float fingerY, int32_t touchMapGrid) {
  BeginAt(x, y, cameraX, cameraY);
  beginFingerX = fingerX;
  beginFingerY = fingerY;
  this->touchMapGrid = touchMapGrid;
}

// True means a tap. A started drag still passes while its distance is below the scaled limit: with
// configScale 100 the limit is 1, so 0.5 passes and 1 does not.
bool OneFingerParam::EndTouch(float x, float y, float fingerX, float fingerY, int32_t endMapGrid) {
  endX = x;
  endY = y;
  this->endMapGrid = endMapGrid;
  if (startDrag && !(totalDragDis < configScale * kOneFingerParamClickDrag)) return false;
  // With no radius, the finger must lift exactly where it landed.
  if (radiu == 0) return beginFingerX == fingerX && beginFingerY == fingerY;
  return CommonLang::CMath::includeRoundPoint(beginFingerX, beginFingerY, radiu, fingerX, fingerY);
}

void FingerDragParam::BeginDrag(float speed, float direction) {
  startDrag = true;
  dragSpeed = speed;
  dragDirection = direction;
}

void FingerDragParam::BeginAt(float x, float y, float cameraX, float cameraY) {
  beginX = x;
  beginY = y;
  lastCameraX = cameraX;
  lastCameraY = cameraY;
}

// The last camera position is kept here; BeginAt overwrites it.
void FingerDragParam::ClearDrag() {
  endX = endY = 0;
  beginX = beginY = 0;
  startDrag = false;
  totalDragDis = 0;
  outBlockX = outBlockY = 0;
  dragSpeed = 0;
  dragDirection = 0;
}

void OneFingerParam::ClearOneFinger() {
  isClear = false;
  touchMapGrid = 0;
  ClearDrag();
}

void TwoFingerParam::StartTwoFinger(float distance, float cameraSize) {
  clear = false;
  lastTwoFingerDis = distance;
  lastCameraSize = cameraSize;
  speed = 0;
}

void TwoFingerParam::ClearTwoFinger() {
  clear = true;
  lastTwoFingerDis = 0;
  lastCameraSize = 0;
  speed = 0;
}
