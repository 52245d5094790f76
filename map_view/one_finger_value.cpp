/*
 * Tracks a one-finger touch through its states and a two-finger pinch from its start. BeginTouch
 * opens the record, BeginLongTouch and the BeginDrag overloads move it on, and EndTouch judges the
 * release but leaves the state alone, so Clear must follow before the next touch.
 */
#include "map_view/one_finger_value.h"

#include "map_view/map_finger_core.h"

// CheckClickLimitRadiu survives, being a setting and not part of a touch.
void OneFingerValue::Clear() {
  for (CVector2* v : {&beginFingerPos, &beginMapPos, &cameraPos, &lastCameraPos, &pressFingerPos,
                      &lastPressPos, &pressMapPos, &beginLongFingerPos, &beginLongMapPos,
                      &endFingerPos, &endMapPos})
    v->Clear();
  pressTime = 0;
  totalMoveDis = 0;
  moveDirection = 0;
  oneFingerStatus = OneFingerStatus_None;
}

void OneFingerValue::BeginTouch(const MapOneFingerData& sample, float mapX, float mapY,
                                float cameraX, float cameraY) {
  oneFingerStatus = OneFingerStatus_Begin;
  beginFingerPos.Set(sample.Point);
  beginMapPos.Set(mapX, mapY);
  // The press point starts at the begin point; the timer, distance and direction keep their old
  // values, which only Clear resets.
  pressMapPos.Set(mapX, mapY);
  cameraPos.Set(cameraX, cameraY);
}

void OneFingerValue::BeginLongTouch(const MapOneFingerData& sample, float mapX, float mapY) {
  if (oneFingerStatus != OneFingerStatus_Begin) return;
  oneFingerStatus = OneFingerStatus_Long;
  beginLongFingerPos.Set(sample.Point);
  beginLongMapPos.Set(mapX, mapY);
}

void OneFingerValue::ToDragState() noexcept {
  if (oneFingerStatus == OneFingerStatus_Begin)
    oneFingerStatus = OneFingerStatus_Move;
  else if (oneFingerStatus == OneFingerStatus_Long)
    oneFingerStatus = OneFingerStatus_LongMove;
}

void OneFingerValue::BeginDrag(const MapOneFingerData& sample, float mapX, float mapY,
                               float cameraX, float cameraY) {
  if (oneFingerStatus == OneFingerStatus_None) return;
  ToDragState();
  pressFingerPos.Set(sample.Point);
  pressMapPos.Set(mapX, mapY);
  // Both press points get the same position, so DragPower is 0 right after a drag begins.
  lastPressPos.Set(mapX, mapY);
  cameraPos.Set(cameraX, cameraY);
  lastCameraPos.Set(cameraX, cameraY);
}

// Changes state and direction only; the stored points stay as they are.
void OneFingerValue::BeginDrag(float direction) {
  if (oneFingerStatus == OneFingerStatus_None) return;
  ToDragState();
  moveDirection = direction;
}

bool OneFingerValue::CheckTriggerClick() const {
  if (CheckClickLimitRadiu == 0) return beginFingerPos.Equals(endFingerPos);
  return includeRoundPoint(beginFingerPos.x, beginFingerPos.y, CheckClickLimitRadiu,
                           endFingerPos.x, endFingerPos.y);
}

bool OneFingerValue::EndTouch(const MapOneFingerData& sample) {
  if (oneFingerStatus == OneFingerStatus_None) return false;
  // Must be stored before the click test, which reads it.
  endFingerPos.Set(sample.Point);
  if (oneFingerStatus == OneFingerStatus_Begin) return CheckTriggerClick();
  return true;
}

float OneFingerValue::DragPower() const {
  return lastPressPos.Distance(pressMapPos);
}

bool OneFingerValue::includeRoundPoint(float sx, float sy, float sr, float px, float py) noexcept {
  const float dx = sx - px;
  const float dy = sy - py;
  // Comparing squares avoids a root. With radius 5, (10, 10) to (13, 14) gives 9 + 16 = 25 <= 25,
  // so the rim counts as inside.
  return dx * dx + dy * dy <= sr * sr;
}

void TwoFingerValue::StartTwoFinger(float distance, float cameraSize) {
  clear = false;
  lastTwoFingerDis = distance;
  lastCameraSize = cameraSize;
}

bool TwoFingerValue::Equals(const MapTwoFingerData& sample) const {
  // The order of the fingers matters: the same two points swapped do not match.
  return sample.Point1.Equals(lastTwoFinger1Point) && sample.Point2.Equals(lastTwoFinger2Point);
}

void TwoFingerValue::ClearTwoFinger() {
  lastTwoFinger1Point.Clear();
  lastTwoFinger2Point.Clear();
  lastTwoFingerDis = 0;
  lastCameraSize = 0;
  clear = true;
}
