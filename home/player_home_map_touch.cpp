// The controller's side of touch: every touch goes to the touch rules the
// view installed; the click interval and the guide blocks stay here.

#include <utility>

#include "config/config_main.h"
#include "config/constant_config.h"
#include "home/player_home_map.h"
#include "platform/engine/runtime.h"

// Without installed touch rules the event is dropped; the void forwarders below behave the same
// way.
void PlayerHomeMap::OnClick(int32_t col, int32_t row, float mapPosX, float mapPosY) {
  if (touchRules != nullptr) touchRules->OnClick(col, row, mapPosX, mapPosY);
}

void PlayerHomeMap::OnDoubleClick(int32_t col, int32_t row) {
  if (touchRules != nullptr) touchRules->OnDoubleClick(col, row);
}

// Returns the rules' own answer, or true when none are installed, so a null pointer and a rule
// that agrees look alike to the caller. ScaleTouch follows the same pattern.
bool PlayerHomeMap::DragTouch(float dragPosX, float dragPosY, float totalDragDis) {
  return touchRules == nullptr || touchRules->DragTouch(dragPosX, dragPosY, totalDragDis);
}

void PlayerHomeMap::OnDrag(float dragPosX, float dragPosY) {
  if (touchRules != nullptr) touchRules->OnDrag(dragPosX, dragPosY);
}

bool PlayerHomeMap::ScaleTouch(float distance) {
  return touchRules == nullptr || touchRules->ScaleTouch(distance);
}

void PlayerHomeMap::OnScale(float distance) {
  if (touchRules != nullptr) touchRules->OnScale(distance);
}

void PlayerHomeMap::OnTouch(int32_t col, int32_t row, float mapPosX, float mapPosY) {
  if (touchRules != nullptr) touchRules->OnTouch(col, row, mapPosX, mapPosY);
}

void PlayerHomeMap::OnTouchEnd(int32_t col, int32_t row, float totalDragDis) {
  if (touchRules != nullptr) touchRules->OnTouchEnd(col, row, totalDragDis);
}

void PlayerHomeMap::OnTwoTouch() {
  if (touchRules != nullptr) touchRules->OnTwoTouch();
}

void PlayerHomeMap::OnTwoTouchEnd() {
  if (touchRules != nullptr) touchRules->OnTwoTouchEnd();
}

void PlayerHomeMap::OnTouchOnUI() {
  if (touchRules != nullptr) touchRules->OnTouchOnUI();
}

// The callback is moved on to the rules; with none installed it is neither kept nor called here.
void PlayerHomeMap::SetBuildingEdit(bool isConstruction, Action closeCallback) {
  if (touchRules != nullptr) touchRules->SetBuildingEdit(isConstruction, std::move(closeCallback));
}

void PlayerHomeMap::BuildingLongPressFinish() {
  if (touchRules != nullptr) touchRules->BuildingLongPressFinish();
}

void PlayerHomeMap::CancelDrag(bool isConstruction) {
  if (touchRules != nullptr) touchRules->CancelDrag(isConstruction);
}

void PlayerHomeMap::ConfirmDrag(bool isConstruction) {
  if (touchRules != nullptr) touchRules->ConfirmDrag(isConstruction);
}

// Clears the flags together, so no single kind of gesture stays blocked by an earlier guide step.
void PlayerHomeMap::ResetGuideBlock() {
  GuideBlockTouch = false;
  GuideBlockClick = false;
  GuideBlockDrag = false;
  GuideBlockScale = false;
  GuideBlockDragBuilding = false;
  GuideBlockDragWorker = false;
  GuideBlockDragMap = false;
}

float PlayerHomeMap::MapClickIntervalTime() {
  if (isLocal) return guideMapClickIntervalTime;
  // Zero marks the interval as not read yet. The config holds milliseconds and the cache seconds,
  // so 500 becomes 0.5. While the constants are missing it stays 0 and the next call tries again.
  if (mapClickIntervalTime == 0)
    if (const ConstantConfig* constant = ConfigMain::constant.get())
      mapClickIntervalTime = static_cast<float>(constant->MapClickIntervalTime) / 1000.0f;
  return mapClickIntervalTime;
}

bool PlayerHomeMap::CheckClickInterval() {
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  const float now = runtime != nullptr ? runtime->Time() : 0;
  // True means the click comes too early. With the last accepted click at 10.0 and an interval of
  // 0.5, a click at 10.3 returns true and leaves the stamp alone, so rapid clicks don't extend the
  // wait; one at 10.5 returns false and becomes the new stamp.
  if (now < clickIntervalTime + MapClickIntervalTime()) return true;
  clickIntervalTime = now;
  return false;
}
