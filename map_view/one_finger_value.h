#pragma once

// OneFingerValue and TwoFingerValue: the gesture records the scene maps'
// touch handler (MapTouchFinger) keeps between steps: where the touch
// began on the screen and on the map, the camera position drags start
// from, the last drag sample, the long-press timer and the click test;
// and the pinch's start.
//
// One-finger states: None → Begin on a touch; Begin → Move (a drag) or
// Long (a long press); Long → LongMove (a drag after it); Clear returns
// to None from any state. Positions are vectors made once and reused;
// screen points are pixels, map points map-plane positions.
//
// Threading: main thread only.

#include <cstdint>

#include "game_utils/c_vector.h"

class MapOneFingerData;
class MapTwoFingerData;

class OneFingerValue {
 public:
  static constexpr int32_t OneFingerStatus_None = 0;
  static constexpr int32_t OneFingerStatus_Begin = 1;
  static constexpr int32_t OneFingerStatus_Move = 2;
  static constexpr int32_t OneFingerStatus_Long = 3;
  static constexpr int32_t OneFingerStatus_LongMove = 4;

  CVector2 beginFingerPos;
  CVector2 beginMapPos;
  // The camera position drags start from; the drag code moves it along.
  CVector2 cameraPos;
  CVector2 lastCameraPos;
  // The screen point of the last accepted drag sample.
  CVector2 pressFingerPos;
  // The previous pressMapPos.
  CVector2 lastPressPos;
  CVector2 pressMapPos;
  CVector2 beginLongFingerPos;
  CVector2 beginLongMapPos;
  CVector2 endFingerPos;
  // Never filled.
  CVector2 endMapPos;
  int32_t oneFingerStatus = OneFingerStatus_None;
  // Click radius in pixels; 0 asks for the very begin point.
  float CheckClickLimitRadiu = 0;
  // Map distance moved so far.
  float totalMoveDis = 0;
  // Radians: the direction in which drags move the camera.
  float moveDirection = 0;
  // Seconds held without moving.
  float pressTime = 0;

  bool IsClear() const noexcept { return oneFingerStatus == OneFingerStatus_None; }
  // Clears every position, the timer, the distance and the direction;
  // state None.
  void Clear();
  void BeginTouch(const MapOneFingerData& sample, float mapX, float mapY, float cameraX,
                  float cameraY);
  // Only from Begin: state Long.
  void BeginLongTouch(const MapOneFingerData& sample, float mapX, float mapY);
  // Nothing in None; Begin becomes Move and Long becomes LongMove.
  void BeginDrag(const MapOneFingerData& sample, float mapX, float mapY, float cameraX,
                 float cameraY);
  void BeginDrag(float direction);
  // The release lies within the click radius of the begin point.
  bool CheckTriggerClick() const;
  // False in None; stores the release point; true in Move, Long and
  // LongMove; in Begin the click test.
  bool EndTouch(const MapOneFingerData& sample);
  // The last drag step in map units.
  float DragPower() const;

  // True when the squared distance of the points is at most sr².
  static bool includeRoundPoint(float sx, float sy, float sr, float px, float py) noexcept;

 private:
  void ToDragState() noexcept;
};

class TwoFingerValue {
 public:
  // The points at the pinch start.
  CVector2 lastTwoFinger1Point;
  CVector2 lastTwoFinger2Point;
  float lastTwoFingerDis = 0;
  float lastCameraSize = 0;
  // No pinch runs.
  bool clear = true;

  void StartTwoFinger(float distance, float cameraSize);
  // Both sample points equal the start points exactly.
  bool Equals(const MapTwoFingerData& sample) const;
  void ClearTwoFinger();
};
