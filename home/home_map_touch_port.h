#pragma once

// IHomeMapTouch: the rules that turn the map's touches into taps, long
// presses, building drags and the building edit mode on the player's own
// home. The controller is the camera layer's touch receiver and hands
// every touch to the one its view installs; without one it takes no
// touch and lets the camera move and zoom.

#include <functional>

#include "map_view/i_map_ctrl_event.h"

class IHomeMapTouch : public IMapCtrlEvent {
 public:
  // The long-press status: 2 is the building edit mode.
  virtual bool IsEditStatus() const = 0;
  virtual void SetBuildingEdit(bool isConstruction, std::function<void()> closeCallback) = 0;
  virtual void BuildingLongPressFinish() = 0;
  // The edit panel's two buttons.
  virtual void CancelDrag(bool isConstruction) = 0;
  virtual void ConfirmDrag(bool isConstruction) = 0;
};
