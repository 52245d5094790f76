/*
 * Turns finger input on the player's own home map into taps, long presses and building drags.
 * OnTouch records the touched cell and item, DragTouch and OnDrag handle movement, and OnTouchEnd
 * settles the result and resets the touch. buildingLongPressStatus steers it all: 0 is idle, 1
 * means a long press has fired but is not finished, and 2 is edit mode, entered through
 * SetBuildingEdit. The building being worked on is kept as a handle in tempHomeBuildingObj, since
 * its view may be destroyed between two events.
 */
#include "home/view/home_map_touch.h"

#include <memory>
#include <utility>

#include "home/building_location_comp.h"
#include "home/home_building_de.h"
#include "home/player_home.h"
#include "home/player_home_map.h"
#include "home/view/home_building_obj.h"
#include "home/view/home_map_choice_building_info.h"
#include "home/view/home_map_object.h"
#include "map_data/map_basic_data.h"
#include "map_view/choice_map_item_type.h"
#include "map_view/i_choice_map_item.h"
#include "ui/animation/ui_animation_tools.h"
#include "ui/manager/ui_manager.h"
#include "ui/manager/ui_tools.h"

HomeMapTouch::HomeMapTouch(PlayerHomeMap& map, HomeMapObject& view) : map(map), view(view) {}

HomeMapTouch::~HomeMapTouch() {
  // Stops the pending long press, whose callback would otherwise still be scheduled for an object
  // that is gone.
  if (checkStartLongPress && checkStartLongPress->IsActive()) checkStartLongPress->Kill(false);
}

bool HomeMapTouch::IsConstruction() const {
  // HasChoiceBuildingInfo is asked first, so a map without choice info answers false and
  // ChoiceBuildingInfo is not reached.
  return view.HasChoiceBuildingInfo() && view.ChoiceBuildingInfo().IsConstruction();
}

bool HomeMapTouch::ChoiceStatus() const {
  return view.HasChoiceBuildingInfo() && view.ChoiceBuildingInfo().ChoiceBuildingStatus();
}

bool HomeMapTouch::IsMine() const { return map.GetPlayerHome() != nullptr && map.IsMyHome(); }

HomeBuildingObj* HomeMapTouch::TempHomeBuildingObj() const { return tempHomeBuildingObj.Get(); }

HomeBuildingObj* HomeMapTouch::AliveTemp() const {
  HomeBuildingObj* temp = tempHomeBuildingObj.Get();
  return temp != nullptr && !temp->IsDestroy() ? temp : nullptr;
}

void HomeMapTouch::EndDrag(bool isConstruction) {
  // isTouchLongPress is read at this moment, so a caller that wants edit mode passed on must end
  // the drag before clearing the flag.
  view.ChoiceBuildingInfo().DragEnd(isConstruction, isTouchLongPress);
  view.HideSelectedArrows();
  view.VisibleBuildingOccupyArea(false, nullptr);
}

// ---- touch start ----

void HomeMapTouch::OnTouch(int32_t col, int32_t row, float mapPosX, float mapPosY) {
  // IsMine comes first because it also proves that the player home is not null, which the next
  // line relies on.
  if (!IsMine() || map.GuideBlockClick || map.CheckClickInterval()) return;
  const MapBasicData* data = map.GetPlayerHome()->GetMapBasicData().get();
  // Cells count from 0: with a width of 40, columns 0 to 39 pass and 40 is refused.
  if (data == nullptr || col < 0 || row < 0 || col >= data->mapValue.width || row >= data->mapValue.height) return;
  touchCol = col;
  touchRow = row;
  touchGridIndex = data->ToIndex(col, row);
  // Set before the early returns below, since OnTouchEnd ignores a touch that was not accepted
  // here.
  touchStatus = true;
  touchChoiceMapItem = view.GetChoiceMapItem(col, row, mapPosX, mapPosY);
  const bool placing = IsConstruction();
  if (touchChoiceMapItem != nullptr) {
    if (placing) {
      // While a building is being placed, only that building reacts. Touching another one clears
      // the item and the touch ends without starting a drag.
      if (view.ChoiceBuildingInfo().ChoiceBuildingUid() != touchChoiceMapItem->ChoiceMapItemId())
        touchChoiceMapItem = nullptr;
    } else if (buildingLongPressStatus == 2 && touchChoiceMapItem->ItemType() == ChoiceMapItemType::HomeBuilding) {
      auto* building = dynamic_cast<HomeBuildingObj*>(touchChoiceMapItem);
      tempHomeBuildingObj = Platform::Engine::HandleOf(building);
      if (building != nullptr && building->GetHomeBuildingDE() != nullptr &&
          building->GetHomeBuildingDE()->BuildingSub() == HomeMapObject::kSubPort)
        touchChoiceMapItem = nullptr;
    }
    if (touchChoiceMapItem != nullptr) {
      if (buildingLongPressStatus == 2)
        if (HomeBuildingObj* temp = AliveTemp();
            temp != nullptr && touchChoiceMapItem->ChoiceMapItemId() != view.ChoiceBuildingInfo().ChoiceBuildingUid()) {
          EndDrag(placing);
          temp->CancelDrag();
        }
      tempHomeBuildingObj = Platform::Engine::HandleOf(dynamic_cast<HomeBuildingObj*>(touchChoiceMapItem));
    } else if (placing) {
      return;
    }
  }
  if (touchChoiceMapItem == nullptr && placing) return;
  // Runs after tempHomeBuildingObj is set, because OnLongPress later reads the building from
  // there.
  CheckLongPress();
  IChoiceMapItem* item = touchChoiceMapItem;
  if (item == nullptr) return;
  // In edit mode any home building may be dragged. Outside it, the item must be the building
  // already chosen or being placed, and the finger must be within its range.
  if (isTouchLongPress) {
    if (item->ItemType() != ChoiceMapItemType::HomeBuilding) return;
  } else {
    if (!ChoiceStatus() && !placing) return;
    if (item->ChoiceMapItemId() != view.ChoiceBuildingInfo().ChoiceBuildingUid()) return;
    if (!item->IsInChoiceRange(mapPosX, mapPosY)) return;
  }
  // Arms the drag. DragTouch uses this up on its first pass, so one touch can start at most one
  // drag.
  touchTime = kDragTouchTime;
}

void HomeMapTouch::CheckLongPress() {
  if (map.IsLocal() || buildingLongPressStatus == 2 || IsConstruction()) return;
  if (touchChoiceMapItem == nullptr || touchChoiceMapItem->ItemType() != ChoiceMapItemType::HomeBuilding) return;
  // An earlier timer is killed first, so that only the latest touch can become a long press.
  if (checkStartLongPress && checkStartLongPress->IsActive()) checkStartLongPress->Kill(false);
  // The timer may fire after this object is destroyed. The weak token shows that without reading
  // any member.
  std::weak_ptr<char> alive = life;
  checkStartLongPress = UIAnimationTools::OnTweenToDelayed(kLongPressSeconds, [this, alive] {
    if (!alive.expired()) OnLongPress();
  });
}

void HomeMapTouch::OnLongPress() {
  // The building may have gone, or lost its data, while the timer ran; then the status stays as it
  // was and nothing is shown.
  HomeBuildingObj* temp = AliveTemp();
  if (temp == nullptr || temp->GetHomeBuildingDE() == nullptr) return;
  HomeBuildingDE* building = temp->GetHomeBuildingDE();
  if (building->BuildingSub() == HomeMapObject::kSubPort) return;
  buildingLongPressStatus = 1;
  view.HideBuildingInfoUI();
  view.OnChangeDragStatus(building->InstanceId(), true);
  view.OnChangeSelectBubbleShow(building->InstanceId(), false, nullptr);
  view.SetSelectedArrows(view.BuildingRecordOf(building));
  view.OnVisibleBuildingLongPressUI(true, temp);
  view.ShowMapEffectBuildingSelect(building);
}

void HomeMapTouch::CancelPick() {
  // Takes back the drag status that OnLongPress set on the building. The handle is cleared even
  // when the view has gone.
  if (HomeBuildingObj* temp = AliveTemp(); temp != nullptr && temp->GetHomeBuildingDE() != nullptr) {
    view.OnChangeDragStatus(temp->GetHomeBuildingDE()->InstanceId(), false);
    view.OnCancelDragBuilding(view.BuildingRecordOf(temp->GetHomeBuildingDE()));
  }
  tempHomeBuildingObj = {};
}

// ---- moves ----

bool HomeMapTouch::DragTouch(float dragPosX, float dragPosY, float /*totalDragDis*/) {
  dragStatus = true;
  if (!IsMine() || map.GuideBlockDrag || map.GuideBlockDragMap || map.GuideBlockDragBuilding) return false;
  if (view.BreakFingerTouch() || touchChoiceMapItem == nullptr) return true;
  const bool placing = IsConstruction();
  if (!isTouchLongPress) {
    if (!placing) {
      // A moving finger is a pan, so the waiting long press is stopped and its display hidden.
      UIAnimationTools::StopAni(checkStartLongPress);
      view.OnVisibleBuildingLongPressUI(false, nullptr);
    }
    if (!ChoiceStatus() && !placing) {
      // Moving after the long press has fired, but before it finishes, cancels it: the status goes
      // from 1 to 0 and the arrows, effect and choice are removed.
      if (buildingLongPressStatus != 1) return true;
      buildingLongPressStatus = 0;
      view.HideMapEffectBuildingSelect();
      view.HideSelectedArrows();
      view.VisibleBuildingOccupyArea(false, nullptr);
      view.ChoiceBuildingInfo().CancelChoice(true, true);
      CancelPick();
      return false;
    }
  }
  if (touchChoiceMapItem->ItemType() != ChoiceMapItemType::HomeBuilding) return true;
  if (!(touchTime > 0)) return false;
  // Used up before the range test, so a first move outside the building's range rules out a drag
  // for the rest of this touch.
  touchTime = 0;
  if (!touchChoiceMapItem->IsInChoiceRange(dragPosX, dragPosY)) return false;
  HomeMapChoiceBuildingInfo& choice = view.ChoiceBuildingInfo();
  if (!choice.DragBuildingStatus()) {
    if (HomeBuildingObj* temp = AliveTemp()) {
      choice.DragStart(temp);
      if (choice.ChoiceBuildingStatus()) {
        if (UIManager* ui = UIManager::Existing(); ui != nullptr && !ui->IsHideAllUI()) ui->HideAllUI();
        UITools::ShowHomeEditUI(placing, [] {
          if (UIManager* ui = UIManager::Existing()) ui->ShowAllUI();
        });
      }
    }
  }
  // Later moves of this touch return true at the check near the top and do not repeat the start.
  // OnTouchEnd and OnScale clear the mark.
  view.BreakFingerTouch(true);
  return true;
}

void HomeMapTouch::OnDrag(float dragPosX, float dragPosY) {
  if (!map.IsMyHome()) return;
  // The guide can refuse a position; with no guide check set, every position passes.
  if (auto guide = map.OnGuideCheckDrag; guide && !guide(dragPosX, dragPosY)) return;
  if (isTouchLongPress) {
    if (touchChoiceMapItem == nullptr || touchChoiceMapItem->ItemType() != ChoiceMapItemType::HomeBuilding) return;
  } else if (!ChoiceStatus() && !IsConstruction()) {
    return;
  }
  view.ChoiceBuildingInfo().Drag(dragPosX, dragPosY);
}

bool HomeMapTouch::ScaleTouch(float /*distance*/) { return !map.GuideBlockScale; }

void HomeMapTouch::OnScale(float distance) {
  map.CheckLayer(distance);
  view.BreakFingerTouch(false);
}

// ---- touch end ----

void HomeMapTouch::OnTouchEnd(int32_t /*col*/, int32_t /*row*/, float /*totalDragDis*/) {
  if (!IsMine() || map.GuideBlockClick || !touchStatus) return;
  const bool placing = IsConstruction();
  switch (buildingLongPressStatus) {
    case 2:
      // In edit mode a touch on empty ground or the end of a drag drops the building. A plain tap
      // on a building starts its drag state instead.
      if (touchChoiceMapItem == nullptr || dragStatus) {
        EndDrag(placing);
        if (HomeBuildingObj* temp = AliveTemp()) temp->CancelDrag();
        tempHomeBuildingObj = {};
      } else if (!view.BreakFingerTouch()) {
        if (HomeBuildingObj* temp = AliveTemp()) view.ChoiceBuildingInfo().DragStart(temp);
      }
      break;
    // The finger was lifted before the long press finished, so everything OnLongPress showed is
    // taken back.
    case 1:
      buildingLongPressStatus = 0;
      view.OnVisibleBuildingLongPressUI(false, nullptr);
      view.HideMapEffectBuildingSelect();
      view.HideSelectedArrows();
      CancelPick();
      view.ChoiceBuildingInfo().CancelChoice(true, true);
      break;
    default:
      UIAnimationTools::StopAni(checkStartLongPress);
      // Without movement or placement this is a tap. The item may be null, and the grid index then
      // tells which cell was hit.
      if (!dragStatus && !placing) {
        view.ClickChoiceMapItem(touchChoiceMapItem, touchGridIndex, nullptr);
      } else if (dragStatus && ChoiceStatus() && !placing && touchChoiceMapItem != nullptr) {
        UITools::CloseHomeEditUI();
        EndDrag(placing);
      }
      if (touchChoiceMapItem == nullptr) {
        if (HomeBuildingObj* temp = AliveTemp())
          view.OnCancelDragBuilding(view.BuildingRecordOf(temp->GetHomeBuildingDE()));
        else if (!map.IsLocal())
          view.CancelConstruction(placing);
        view.ChoiceBuildingInfo().CancelChoice(true, true);
      }
      tempHomeBuildingObj = {};
      break;
  }
  // Shared by all three cases, so the next touch starts without an item, a drag or an armed timer.
  touchTime = 0;
  touchChoiceMapItem = nullptr;
  dragStatus = false;
  view.BreakFingerTouch(false);
  touchStatus = false;
}

void HomeMapTouch::OnTouchOnUI() {
  map.CancelBuilding(false);
  map.CancelSelectBuilding(true);
}

// ---- edit mode ----

void HomeMapTouch::SetBuildingEdit(bool isConstruction, std::function<void()> closeCallback) {
  // Both fields go together: the flag lets OnTouch and OnDrag accept any building, and status 2
  // selects the edit branch in OnTouchEnd. The close callback resets both.
  isTouchLongPress = true;
  buildingLongPressStatus = 2;
  if (UIManager* ui = UIManager::Existing(); ui != nullptr && !ui->IsHideAllUI()) ui->HideAllUI();
  std::weak_ptr<char> alive = life;
  UITools::ShowHomeEditUI(isConstruction, [this, alive, isConstruction, closeCallback = std::move(closeCallback)] {
    // The edit form can outlive this object; in that case closeCallback is not called either.
    if (alive.expired()) return;
    isTouchLongPress = false;
    buildingLongPressStatus = 0;
    if (UIManager* ui = UIManager::Existing()) ui->ShowAllUI();
    view.VisibleBuildingOccupyArea(false, nullptr);
    if (HomeBuildingObj* temp = AliveTemp()) {
      view.OnCancelDragBuilding(view.BuildingRecordOf(temp->GetHomeBuildingDE()));
      // Passes false directly, as the long-press flag has already been cleared above.
      view.ChoiceBuildingInfo().DragEnd(isConstruction, false);
      tempHomeBuildingObj = {};
    }
    if (closeCallback) closeCallback();
  });
}

void HomeMapTouch::BuildingLongPressFinish() {
  // Edit mode is entered first, so a finger lifted afterwards takes the status 2 branch of
  // OnTouchEnd and not the one that cancels the long press.
  SetBuildingEdit(false, nullptr);
  HomeBuildingObj* temp = AliveTemp();
  if (temp != nullptr && temp->GetHomeBuildingDE() != nullptr) {
    temp->StartDrag();
    HomeBuildingDE* building = temp->GetHomeBuildingDE();
    if (BuildingLocationComp* location = building->Location()) location->OnDragStart(false);
    const auto record = view.BuildingRecordOf(building);
    view.SetSelectedArrows(record);
    view.VisibleBuildingOccupyArea(true, record);
  }
  view.HideMapEffectBuildingSelect();
  view.BuildingLongPressFinish(temp);
}

void HomeMapTouch::CancelDrag(bool isConstruction) {
  EndDrag(isConstruction);
  tempHomeBuildingObj = {};
}

void HomeMapTouch::ConfirmDrag(bool isConstruction) {
  EndDrag(isConstruction);
  tempHomeBuildingObj = {};
}
