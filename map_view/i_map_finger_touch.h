#pragma once

// IMapFingerTouch: a scene map object as its touch handler
// (MapTouchFinger) sees it. The handler reads the blocks, the drag break
// and the long-press time, and reports touches, clicks, long presses, the
// object's own drags and touches over UI. `point` is a cell index; x, y a
// map-plane point.
//
// Threading: main thread only.

#include <cstdint>

class IMapFingerTouch {
 public:
  virtual ~IMapFingerTouch() = default;

  virtual bool BlockScale() const = 0;
  virtual void BlockScale(bool value) = 0;
  virtual bool BlockTouch() const = 0;
  virtual void BlockTouch(bool value) = 0;
  virtual bool BlockClick() const = 0;
  virtual void BlockClick(bool value) = 0;
  // Drags move no camera.
  virtual bool IsBreakDragCamera() const = 0;
  virtual void IsBreakDragCamera(bool value) = 0;
  virtual bool IsBlockTouch() const = 0;
  virtual bool IsBlockScale() const = 0;
  virtual bool IsBlockClick() const = 0;
  virtual bool IsValid() const = 0;
  // Seconds a still finger takes to become a long press.
  virtual float TriggerLongTouchTime() const = 0;
  virtual void TriggerLongTouchTime(float value) = 0;

  virtual void OnTouchMap(int32_t point, float x, float y) = 0;
  virtual void OnClickMap(int32_t point, float x, float y) = 0;
  virtual void OnCancelSelfDrag(int32_t point, float x, float y) = 0;
  // True while the object drags something itself (the camera stays).
  virtual bool OnUseSelfDrag() = 0;
  virtual void OnSelfDrag(float x, float y) = 0;
  virtual void OnLongTouch(int32_t point, float x, float y) = 0;
  virtual void OnLongTouchEnd(int32_t point, float x, float y) = 0;
  virtual void OnLongDrag(float x, float y) = 0;
  virtual void OnTouchUI() = 0;
};
