#pragma once

// MapFingerTouchSwitches: the script-set switches a scene map's view
// offers its touch handler through IMapFingerTouch (the three blocks, the
// drag break and the long-press time), kept once for every view that
// answers touches; the views decide what the switches mean. By default a
// view drags nothing itself and ignores long presses. MapCameraOn
// is the answer they share on the one map camera.
//
// Threading: main thread only.

#include "map_view/i_map_finger_touch.h"

class MapFingerTouchSwitches : public IMapFingerTouch {
 public:
  bool BlockScale() const override { return blockScale; }
  void BlockScale(bool value) override { blockScale = value; }
  bool BlockTouch() const override { return blockTouch; }
  void BlockTouch(bool value) override { blockTouch = value; }
  bool BlockClick() const override { return blockClick; }
  void BlockClick(bool value) override { blockClick = value; }
  bool IsBreakDragCamera() const override { return isBreakDragCamera; }
  void IsBreakDragCamera(bool value) override { isBreakDragCamera = value; }
  float TriggerLongTouchTime() const override { return triggerLongTouchTime; }
  void TriggerLongTouchTime(float value) override { triggerLongTouchTime = value; }

  // No drags of the view's own and no long presses, unless a view says
  // otherwise.
  void OnCancelSelfDrag(int32_t /*mapPoint*/, float /*mapX*/, float /*mapY*/) override {}
  bool OnUseSelfDrag() override { return false; }
  void OnSelfDrag(float /*mapX*/, float /*mapY*/) override {}
  void OnLongTouch(int32_t /*mapPoint*/, float /*mapX*/, float /*mapY*/) override {}
  void OnLongTouchEnd(int32_t /*mapPoint*/, float /*mapX*/, float /*mapY*/) override {}
  void OnLongDrag(float /*mapX*/, float /*mapY*/) override {}

  // True while the map camera (MapMain::MapCamera) exists and is on.
  static bool MapCameraOn();

 protected:
  bool blockScale = false;
  bool blockTouch = false;
  bool blockClick = false;
  bool isBreakDragCamera = false;
  float triggerLongTouchTime = 0;
};
