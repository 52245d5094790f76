#pragma once

// HomeMapTouch: what a touch means on the player's own home. A tap on an
// item goes to the view at touch end; a press of 0.5 s on a building picks
// it up (long-press status 1) and the script layer then opens the
// building edit mode (status 2); in edit mode, or with a building chosen,
// a drag that starts inside the building moves the building instead of
// the camera. The choice itself lives in the view's choice info; the
// controller's guide blocks and click interval are read from it.
//
// The view installs one on its controller when it binds to it.
//
// Ownership: the controller holds this; the view and the controller
// outlive it (the view takes it back when it goes).
//
// Threading: main thread, in the order the touch core delivers the calls.

#include <cstdint>
#include <functional>
#include <memory>

#include "home/home_map_touch_port.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/tween.h"

class HomeBuildingObj;
class HomeMapObject;
class IChoiceMapItem;
class PlayerHomeMap;

class HomeMapTouch final : public IHomeMapTouch {
 public:
  static constexpr float kLongPressSeconds = 0.5f;
  static constexpr float kDragTouchTime = 0.01f;

  HomeMapTouch(PlayerHomeMap& map, HomeMapObject& view);
  ~HomeMapTouch() override;

  // ---- IMapCtrlEvent ----
  void OnClick(int32_t, int32_t, float, float) override {}
  void OnDoubleClick(int32_t, int32_t) override {}
  bool DragTouch(float dragPosX, float dragPosY, float totalDragDis) override;
  void OnDrag(float dragPosX, float dragPosY) override;
  bool ScaleTouch(float distance) override;
  void OnScale(float distance) override;
  void OnTouch(int32_t col, int32_t row, float mapPosX, float mapPosY) override;
  void OnTouchEnd(int32_t col, int32_t row, float totalDragDis) override;
  void OnTwoTouch() override {}
  void OnTwoTouchEnd() override {}
  void OnTouchOnUI() override;

  // ---- IHomeMapTouch ----
  bool IsEditStatus() const override { return buildingLongPressStatus == 2; }
  void SetBuildingEdit(bool isConstruction, std::function<void()> closeCallback) override;
  void BuildingLongPressFinish() override;
  void CancelDrag(bool isConstruction) override;
  void ConfirmDrag(bool isConstruction) override;

  int32_t LongPressStatus() const noexcept { return buildingLongPressStatus; }
  bool IsTouchLongPress() const noexcept { return isTouchLongPress; }
  bool TouchStatus() const noexcept { return touchStatus; }
  float TouchTime() const noexcept { return touchTime; }
  IChoiceMapItem* TouchChoiceMapItem() const noexcept { return touchChoiceMapItem; }
  HomeBuildingObj* TempHomeBuildingObj() const;

 private:
  bool IsConstruction() const;
  bool ChoiceStatus() const;
  bool IsMine() const;
  void CheckLongPress();
  void OnLongPress();
  // The choice info's DragEnd, the arrows and the overlay hidden.
  void EndDrag(bool isConstruction);
  void CancelPick();
  HomeBuildingObj* AliveTemp() const;

  PlayerHomeMap& map;
  HomeMapObject& view;
  int32_t touchCol = 0;
  int32_t touchRow = 0;
  int32_t touchGridIndex = 0;
  IChoiceMapItem* touchChoiceMapItem = nullptr;
  Platform::Engine::Handle<HomeBuildingObj> tempHomeBuildingObj;
  bool touchStatus = false;
  bool dragStatus = false;
  float touchTime = 0;
  Platform::Engine::TweenHandle checkStartLongPress;
  bool isTouchLongPress = false;
  int32_t buildingLongPressStatus = 0;
  // Timers and the edit panel's close handler may come after this is gone.
  std::shared_ptr<char> life = std::make_shared<char>(0);
};
