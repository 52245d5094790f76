#pragma once

// IMapCtrlEvent: the control receiver of a map's camera layer (the
// player's home map implements it). The camera layer reports zoom changes
// to it; the touch core reports touches, clicks, drags and pinches and
// asks it whether a drag or a zoom may go on.
//
// Positions are map view positions; sizes are the camera's orthographic
// size.
//
// Threading: main thread only.

#include <cstdint>

class IMapCtrlEvent {
 public:
  virtual ~IMapCtrlEvent() = default;

  // A click: the cell where the touch began and the release point.
  virtual void OnClick(int32_t col, int32_t row, float mapPosX, float mapPosY) = 0;
  virtual void OnDoubleClick(int32_t col, int32_t row) = 0;
  // Returns whether the camera may be dragged now; false cancels the rest
  // of the touch.
  virtual bool DragTouch(float x, float y, float totalDragDis) = 0;
  // The finger during a drag that moves no camera.
  virtual void OnDrag(float dragX, float dragY) = 0;
  // Returns whether the camera may take this size.
  virtual bool ScaleTouch(float size) = 0;
  // The camera size changed (or was settled again).
  virtual void OnScale(float size) = 0;
  virtual void OnTouch(int32_t col, int32_t row, float mapPosX, float mapPosY) = 0;
  virtual void OnTouchEnd(int32_t col, int32_t row, float totalDragDis) = 0;
  virtual void OnTwoTouch() = 0;
  virtual void OnTwoTouchEnd() = 0;
  virtual void OnTouchOnUI() = 0;
};
