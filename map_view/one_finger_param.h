#pragma once

// OneFingerParam and TwoFingerParam: the gesture records the map objects'
// touch core (MapTouchFingerCore) keeps between steps: where the touch
// began (map and screen), its cell, the camera target a drag moves, the
// last drag step, the point where a refused step met the bounds polygon,
// and the click test; and the running pinch.
//
// A touch has begun while its begin map point is not (0, 0).
//
// Threading: main thread only.

#include <cstdint>

// The drag state every touch camera keeps, whatever its units: where the
// touch began and ended, the camera target a drag moves, the last drag
// step and the point where a refused step met the bounds.
class FingerDragParam {
 public:
  // Click radius, in the units of the begin point's test.
  float radiu = 0;
  float beginX = 0, beginY = 0;
  float endX = 0, endY = 0;
  bool startDrag = false;
  // The camera target of the drag.
  float lastCameraX = 0, lastCameraY = 0;
  // Distance of the last drag step.
  float dragSpeed = 0;
  // Radians: the direction of the finger's last step.
  float dragDirection = 0;
  float totalDragDis = 0;
  float outBlockX = 0, outBlockY = 0;

  void BeginDrag(float speed, float direction);

 protected:
  void BeginAt(float x, float y, float cameraX, float cameraY);
  // Forgets the begin and end points and the drag; keeps radiu and the
  // camera target.
  void ClearDrag();
};

class OneFingerParam : public FingerDragParam {
 public:
  // radiu is in pixels here.
  float beginFingerX = 0, beginFingerY = 0;
  int32_t touchMapGrid = 0;
  int32_t endMapGrid = 0;
  // The map's zoom factor.
  float configScale = 0;
  bool isClear = false;

  // Both begin coordinates are 0.
  bool IsClear() const noexcept { return beginX == 0 && beginY == 0; }
  void BeginTouch(float x, float y, float cameraX, float cameraY, float fingerX, float fingerY,
                  int32_t touchMapGrid);
  // Stores the release; true for a click: within `radiu` pixels of the
  // begin point (exactly on it for radius 0) after no drag or a drag of
  // less than configScale × 0.01.
  bool EndTouch(float x, float y, float fingerX, float fingerY, int32_t endMapGrid);
  // Keeps the begin finger point, the camera target, endMapGrid, radiu
  // and configScale.
  void ClearOneFinger();
};

class TwoFingerParam {
 public:
  // Pixels; for scroll input the last scroll amount.
  float lastTwoFingerDis = 0;
  float lastCameraSize = 0;
  // The last size change.
  float speed = 0;
  bool clear = true;

  void StartTwoFinger(float distance, float cameraSize);
  void ClearTwoFinger();
};
