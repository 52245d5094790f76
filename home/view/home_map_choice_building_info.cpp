/*
 * Tracks which building the player has chosen on the home map and carries it through a drag.
 * Choice stores the view and record and lets Choiced decide what the map object does with them.
 * DragStart notes the starting cell, Drag moves area and view from cell to cell, and DragEnd
 * either keeps the new cell and asks for the move or restores the old one. The record, the view
 * handle and the drag flag are shared by all of these, and Clear returns them to idle.
 */
#include "home/view/home_map_choice_building_info.h"

#include <string>
#include <utility>

#include "config/config_params.h"
#include "game_utils/fun.h"
#include "home/building_location_comp.h"
#include "home/home_building_comps.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_worker_comp.h"
#include "home/player_home.h"
#include "home/player_home_map.h"
#include "home/view/home_building_obj.h"
#include "home/view/home_map_object.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/transform.h"
#include "ui/audio/audio_manager.h"

namespace {

void HcbLog(int32_t level, const std::string& text) { Fun::OutputLog(level, text); }

constexpr const char* kHcbBuildSound = "SFX_Btn_Build_Fall";

}  // namespace

HomeMapChoiceBuildingInfo::HomeMapChoiceBuildingInfo(HomeMapObject& homeMapObject) : homeMapObject(homeMapObject) {}

PlayerHomeMap* HomeMapChoiceBuildingInfo::GetPlayerHomeMap() const { return homeMapObject.HomeMap(); }

// Null while the view has no home map, which callers have to test for.
PlayerHome* HomeMapChoiceBuildingInfo::GetPlayerHome() const {
  PlayerHomeMap* map = GetPlayerHomeMap();
  return map != nullptr ? map->GetPlayerHome() : nullptr;
}

// The start cell and the last dragged cell are left as they are, since DragStart writes them anew
// before Drag and DragEnd read them.
void HomeMapChoiceBuildingInfo::Clear() {
  choiceBuildingStatus = false;
  isConstruction = false;
  dragBuildingStatus = false;
  choiceBuildingDE = nullptr;
  choiceBuildingObj = {};
  choiceBuildingUid = 0;
}

void HomeMapChoiceBuildingInfo::Choice(HomeBuildingObj* view, const BuildingRef& building, Action viewCallback) {
  HcbLog(2, " >>> HomeMap Choice Building 1");
  if (view == nullptr) return;
  choiceBuildingStatus = true;
  isConstruction = building != nullptr;
  HcbLog(2, " >>> HomeMap Choice Building 2");
  const HomeBuildingDE* record = view->GetHomeBuildingDE();
  // A view without a record yields uid 0.
  const int64_t uid = record != nullptr ? record->InstanceId() : 0;
  if (choiceBuildingDE != nullptr && choiceBuildingObj) {
    // Choosing the same building again passes false, so Choiced does not select it a second time
    // but still runs its collect and open type 2 branches.
    if (choiceBuildingUid == uid) {
      Choiced(false, std::move(viewCallback));
      HcbLog(2, " >>> HomeMap Choice Building 3");
      return;
    }
    // The earlier building has to be cancelled before the view, uid and record are overwritten,
    // because the cancel works on the stored record.
    CancelChoice(true, true);
  }
  HcbLog(2, " >>> HomeMap Choice Building 4");
  choiceBuildingObj = Platform::Engine::HandleOf(view);
  choiceBuildingUid = uid;
  if (building != nullptr) {
    choiceBuildingDE = building;
  } else {
    // With no record given, the home's construction component is asked for the one with this uid.
    // If it has none, the record stays null and Choiced is not called.
    PlayerHome* home = GetPlayerHome();
    HomeConstructionComp* construction = home != nullptr ? home->Constrcution() : nullptr;
    choiceBuildingDE = construction != nullptr ? construction->Get(uid) : nullptr;
  }
  HcbLog(2, " >>> HomeMap Choice Building 5");
  if (choiceBuildingDE != nullptr) Choiced(true, std::move(viewCallback));
  HcbLog(2, " >>> HomeMap Choice Building 6");
}

void HomeMapChoiceBuildingInfo::Choiced(bool select, Action viewCallback) {
  if (choiceBuildingDE == nullptr) return;
  // A reference of its own keeps the record alive when a call below clears or replaces the choice.
  const BuildingRef record = choiceBuildingDE;
  BuildingCollectComp* collect = record->CollectComp();
  // A kitchen with a reward waiting is collected from instead of selected. The uid is used for the
  // request before it is zeroed, and with the record dropped the next Choice treats the building
  // as newly chosen.
  if (record->BuildingSub() == HomeMapObject::kSubKitchen && collect != nullptr && collect->HasReward()) {
    if (PlayerHomeMap* map = GetPlayerHomeMap()) map->RequestBuildingCollect(choiceBuildingUid, nullptr);
    choiceBuildingUid = 0;
    choiceBuildingDE = nullptr;
    return;
  }
  const int32_t openType = HomeMapObject::OpenTypeOf(*record);
  HcbLog(2, " >>> HomeMap Choice Building 7 >> : " + std::to_string(openType));
  // This branch ignores the select argument, so it runs for a repeated choice too. Other open
  // types reach OnSelectBuilding only when select is true.
  if (openType == 2) {
    HcbLog(2, " >>> HomeMap Choice Building 8");
    if (HomeMapObject::HasWorkersToShow(*record))
      homeMapObject.OnOperateWorkerByBuildingUid(record->InstanceId(), HomeMapObject::kUnitOperateSelect);
    HcbLog(2, " >>> HomeMap Choice Building 9");
    if (HomeBuildingObj* view = choiceBuildingObj.Get()) view->ShowBack();
    HcbLog(2, " >>> HomeMap Choice Building 10");
    homeMapObject.ShowMapEffectBuildingSelect(record.get());
    homeMapObject.OnChangeSelectBubbleShow(record->InstanceId(), true, std::move(viewCallback));
    HcbLog(2, " >>> HomeMap Choice Building 11");
    return;
  }
  if (select) homeMapObject.OnSelectBuilding(record, false, std::move(viewCallback));
}

void HomeMapChoiceBuildingInfo::CancelChoice(bool cancelSelect, bool showCancelEffect) {
  // The map object hears of a cancel only for a settled choice: not during a drag and not for a
  // building being placed. The state is cleared in every case, so with the drag flag still up this
  // call does no more than Clear.
  if (!dragBuildingStatus && !isConstruction && choiceBuildingDE != nullptr)
    homeMapObject.OnCancelSelectBuilding(choiceBuildingDE, cancelSelect, showCancelEffect);
  Clear();
}

bool HomeMapChoiceBuildingInfo::IsInChoiceBuildingRange(int32_t col, int32_t row) const {
  return choiceBuildingDE != nullptr && choiceBuildingDE->Location() != nullptr &&
         choiceBuildingDE->Location()->IsInArea(col, row);
}

// ---- drag ----

void HomeMapChoiceBuildingInfo::DragStart(HomeBuildingObj* view) {
  // A missing or destroyed view leaves the present choice untouched.
  if (view == nullptr || view->IsDestroy()) {
    HcbLog(3, "HomeMapChoiceBuildingInfo.DragStart  \n  homeBuildingObj == null || homeBuildingObj.IsDestroy");
    return;
  }
  choiceBuildingObj = Platform::Engine::HandleOf(view);
  HomeBuildingDE* record = view->GetHomeBuildingDE();
  // The view hands out a plain pointer; the map object turns it into the shared reference that is
  // held during the drag.
  choiceBuildingDE = homeMapObject.BuildingRecordOf(record);
  if (choiceBuildingDE == nullptr || choiceBuildingDE->Location() == nullptr) {
    // With the record null, Drag and DragEnd both return early.
    choiceBuildingDE = nullptr;
    HcbLog(3, "HomeMapChoiceBuildingInfo.DragStart  \n  choiceBuildingDE == null");
    return;
  }
  view->StartDrag();
  BuildingLocationComp& location = *choiceBuildingDE->Location();
  location.OnDragStart(false);
  homeMapObject.OnStartDragSelectBuilding(choiceBuildingDE);
  // DragEnd compares the pivot with this cell and restores it on a refusal. The right-bottom cell
  // below serves another purpose: Drag tests the finger's cell against it.
  startGridIndex = location.PivotGridIndex();
  tempRBCol = location.GetElementArea().RBCol();
  tempRBRow = location.GetElementArea().RBRow();
  // Raised last, when record, view and start cell are in place, because Drag does nothing without
  // it.
  dragBuildingStatus = true;
}

void HomeMapChoiceBuildingInfo::Drag(float posX, float posY) {
  HomeBuildingObj* view = choiceBuildingObj.Get();
  if (!dragBuildingStatus || view == nullptr || choiceBuildingDE == nullptr) return;
  PlayerHome* home = GetPlayerHome();
  const MapBasicData* data = home != nullptr ? home->GetMapBasicData().get() : nullptr;
  BuildingLocationComp* location = choiceBuildingDE->Location();
  if (data == nullptr || location == nullptr) return;
  const Platform::Engine::Vector2Int cell = data->Grid(posX, posY);
  tempDragGrid = cell;
  // Work is done only when the finger enters another cell. After (10, 8), more movement inside
  // (10, 8) returns here, while (11, 8) goes on and becomes the cell to compare with.
  if (cell.x == tempRBCol && cell.y == tempRBRow) return;
  tempRBCol = cell.x;
  tempRBRow = cell.y;
  // The view stands lower than the cell's own position by viewTiledHH: a cell at y 4.0 with a
  // value of 0.25 puts it at 3.75.
  tempDragPos = {data->PosX(cell.x, cell.y), data->PosY(cell.x, cell.y) - data->viewTiledHH, 0};
  // The area follows unmarked; the view stands where the finger's cell is.
  location->OnDrag(cell.x, cell.y);
  view->GetTransform().SetPosition(tempDragPos);
  homeMapObject.OnDragSelectBuilding(choiceBuildingDE);
}

// Static and working on the record alone, since a refusal can arrive after the choice has been
// cleared or has passed to another building.
void HomeMapChoiceBuildingInfo::PutBack(HomeBuildingDE& building, int32_t gridIndex) {
  BuildingLocationComp* location = building.Location();
  const MapBasicData* data = building.GetPlayerHome().GetMapBasicData().get();
  if (location == nullptr || data == nullptr) return;
  location->SetLocation(data->Col(gridIndex), data->Row(gridIndex));
}

void HomeMapChoiceBuildingInfo::DragEnd(bool isConstructionDrag, bool isEdit) {
  if (choiceBuildingDE == nullptr || choiceBuildingDE->Location() == nullptr) {
    HcbLog(3, "HomeMapChoiceBuildingInfo.ConfirmDrag  \n  choiceBuildingDE == null");
    return;
  }
  // Ending without a running drag just drops the choice.
  if (!dragBuildingStatus) {
    CancelChoice(true, true);
    HcbLog(3, "HomeMapChoiceBuildingInfo.ConfirmDrag  \n  !dragBuildingStatus");
    return;
  }
  const BuildingRef record = choiceBuildingDE;
  BuildingLocationComp& location = *record->Location();
  // Dropped where it began, so no request is sent. The location is still set, because the drag
  // moved the area without marking it.
  if (location.PivotGridIndex() == startGridIndex) {
    location.SetLocation(startGridIndex);
    homeMapObject.OnCancelDragBuilding(record);
    CancelChoice(true, true);
    HcbLog(3, "HomeMapChoiceBuildingInfo.ConfirmDrag  \n  PivotGridIndex == startGridIndex");
    return;
  }
  PlayerHome* home = GetPlayerHome();
  HomeConstructionComp* construction = home != nullptr ? home->Constrcution() : nullptr;
  // The target area is tested before anything is committed; a refusal returns the building to its
  // start cell and sends nothing. Without a construction component there is no such test.
  if (construction != nullptr && construction->RefuseConstruction(record->AreaType(), location.GetElementArea())) {
    location.SetLocation(startGridIndex);
    homeMapObject.OnCancelDragBuilding(record);
    CancelChoice(true, true);
    dragBuildingStatus = false;
    HcbLog(3, "HomeMapChoiceBuildingInfo.ConfirmDrag  \n  RefuseConstruction");
    return;
  }
  // The old cell is saved before the field takes the new one. Dragged from 120 to 125,
  // fromGridIndex is 120 and startGridIndex 125; the request carries 125 and a refusal restores
  // 120.
  const int32_t fromGridIndex = startGridIndex;
  startGridIndex = location.PivotGridIndex();
  location.SetLocation(startGridIndex);
  homeMapObject.OnCancelDragBuilding(record);
  if (AudioManager* audio = AudioManager::Instance()) audio->Play(kHcbBuildSound);
  // The building already stands on its new cell when the request goes out. A building still being
  // placed skips the request and only has its choice cleared below.
  if (!isConstructionDrag) {
    HcbLog(3, "HomeMapChoiceBuildingInfo.ConfirmDrag  \n  RequestBuildingMovePos");
    if (PlayerHomeMap* map = GetPlayerHomeMap()) {
      // A refusal puts the building back where it came from.
      const std::weak_ptr<HomeBuildingDE> weak = record;
      // The callback holds the record weakly, so a waiting request does not keep a removed
      // building alive; if it is gone, nothing is put back.
      map->RequestBuildingMovePos(record, startGridIndex, nullptr, [weak, fromGridIndex] {
        if (const BuildingRef refused = weak.lock()) PutBack(*refused, fromGridIndex);
      });
    }
    // Outside edit mode the building stays chosen after the move: it is selected again and only
    // the drag flag is lowered.
    if (!isEdit && dragBuildingStatus) {
      homeMapObject.OnSelectBuilding(record, false, nullptr);
      dragBuildingStatus = false;
      return;
    }
  }
  CancelChoice(true, true);
}
