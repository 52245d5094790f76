// The home map view's side of the building choice: the hit test, the tap
// dispatch, and what choosing, releasing and dragging a building show.
// Without the home UI or the arrows' layer those steps are skipped.

#include <limits>
#include <utility>

#include "config/config_params.h"
#include "home/building_location_comp.h"
#include "home/home_building_de.h"
#include "home/home_worker_comp.h"
#include "home/player_home.h"
#include "home/view/home_map_choice_building_info.h"
#include "home/view/home_fishing_spot_obj.h"
#include "home/view/home_map_object.h"
#include "home/view/home_work_unit_obj.h"
#include "home/view/selected_layer.h"
#include "map_view/choice_map_item_type.h"
#include "map_view/i_choice_map_item.h"

// ---- building traits ----

int32_t HomeMapObject::OpenTypeOf(const HomeBuildingDE& building) {
  // A building without a base config counts as type 0, which OnSelectBuilding treats like any type
  // other than 2: it gets the menu and the arrows.
  const auto& base = building.BaseConfig();
  return base != nullptr ? base->OpenType : 0;
}

bool HomeMapObject::HasFunction(const HomeBuildingDE& building) {
  // This gates choosing, pushing and most of the release: a building with no function list, or an
  // empty one, can't be chosen through OnSelectBuilding.
  const auto& funcPos = building.FunPosConfig();
  return funcPos != nullptr && funcPos->Function != nullptr && funcPos->Function->Count() >= 1;
}

bool HomeMapObject::HasWorkersToShow(const HomeBuildingDE& building) {
  return building.IsProduction() && building.BuildingSub() != kSubKitchen;
}

bool HomeMapObject::ReleasesWorkers(const HomeBuildingDE& building) {
  // The release side asks for a collect component where HasWorkersToShow asks for production; both
  // leave the kitchen out.
  return building.HasCollectComp() && building.BuildingSub() != kSubKitchen;
}

HomeMapChoiceBuildingInfo& HomeMapObject::ChoiceBuildingInfo() {
  // Made on first use. Code that merely asks whether a choice exists tests the pointer instead, so
  // that asking does not create one.
  if (choiceBuildingInfo == nullptr) choiceBuildingInfo = std::make_unique<HomeMapChoiceBuildingInfo>(*this);
  return *choiceBuildingInfo;
}

std::shared_ptr<HomeBuildingDE> HomeMapObject::BuildingRecordOf(const HomeBuildingDE* building) const {
  // Finds the shared owner of a raw building pointer. Matches go by address, not by id, so another
  // record with the same id is not returned. A pointer that nobody here owns gives null; wrapping
  // it in a new shared_ptr would create a second owner.
  if (building == nullptr) return nullptr;
  if (constructionBuilding.get() == building) return constructionBuilding;
  auto found = buildingRecords.find(building->InstanceId());
  if (found != buildingRecords.end() && found->second.get() == building) return found->second;
  // The slower scan catches a record filed under a key other than its present instance id.
  for (const auto& [uid, record] : buildingRecords)
    if (record.get() == building) return record;
  return nullptr;
}

// ---- hit test and taps ----

IChoiceMapItem* HomeMapObject::GetChoiceMapItem(int32_t /*col*/, int32_t /*row*/, float mapPosX, float mapPosY) {
  // While a building is being placed it alone can be hit; a tap beside it gives null, even when
  // another item lies there.
  if (choiceBuildingInfo != nullptr && choiceBuildingInfo->IsConstruction()) {
    HomeBuildingObj* placing = constructionBuildingObj.Get();
    if (placing != nullptr && !placing->IsDestroyed() && placing->IsInChoiceRange(mapPosX, mapPosY)) return placing;
    return nullptr;
  }
  IChoiceMapItem* best = nullptr;
  float bestZ = std::numeric_limits<float>::infinity();
  for (IChoiceMapItem* item : allMapChoiceItems) {
    if (item == nullptr || !item->IsInChoiceRange(mapPosX, mapPosY)) continue;
    // The smallest z wins, and on a tie the earlier item stays because the comparison is strict.
    // With z values 3, 1 and 1 the second item is returned. The null test lets the first hit in
    // whatever its z is.
    if (best == nullptr || item->MapZ() < bestZ) {
      best = item;
      bestZ = item->MapZ();
    }
  }
  return best;
}

void HomeMapObject::ClickChoiceMapItem(IChoiceMapItem* item, int32_t gridIndex, Action viewCallback) {
  // Taps are swallowed while this flag is set, before the tutorial hooks get to see them.
  if (isMoveToFisherman) return;
  PlayerHomeMap* map = playerHomeMap;
  // The tutorial hooks come before normal dispatch, the chest hook first. It takes the tap
  // whatever was hit, so no item is needed.
  if (auto chest = map != nullptr ? map->OnGuideClickTreasureChest : nullptr) {
    chest(gridIndex);
    return;
  }
  if (auto guide = map != nullptr ? map->OnGuideCheckClick : nullptr) {
    // The guide is asked even when nothing was hit. A refusal ends the tap; consent lets through
    // buildings only, so boxes, workers and fishing spots do not react while this hook is set.
    if (!guide(item, gridIndex) || item == nullptr) return;
    if (item->ItemType() != ChoiceMapItemType::HomeBuilding) return;
    // The caller's viewCallback is not handed on along this path.
    ChoiceBuildingInfo().Choice(dynamic_cast<HomeBuildingObj*>(item), nullptr, nullptr);
    return;
  }
  if (item == nullptr || item->IsDestroy()) return;
  switch (item->ItemType()) {
    case ChoiceMapItemType::HomeBuilding:
      // Only this branch passes viewCallback on; the other kinds of item drop it.
      ChoiceBuildingInfo().Choice(dynamic_cast<HomeBuildingObj*>(item), nullptr, std::move(viewCallback));
      break;
    case ChoiceMapItemType::HomeRewardBox:
      if (map != nullptr) map->OpenHomeRewardBox(item->ChoiceMapItemId());
      break;
    case ChoiceMapItemType::HomeWorker:
      ClickHomeWorkerObj(dynamic_cast<HomeWorkUnitObj*>(item));
      break;
    case ChoiceMapItemType::HomeFishingSpot:
      ClickHomeFishingSpotObj(dynamic_cast<HomeFishingSpotObj*>(item));
      break;
    default:
      break;
  }
}

IChoiceMapItem* HomeMapObject::GetChoiceItem(int64_t id) const {
  // A linear search in list order: if two items share an id, the first is returned.
  for (IChoiceMapItem* item : allMapChoiceItems)
    if (item != nullptr && item->ChoiceMapItemId() == id) return item;
  return nullptr;
}

// ---- choosing and releasing ----

void HomeMapObject::OnSelectBuilding(const std::shared_ptr<HomeBuildingDE>& building, bool /*closeMenu*/,
                                     Action viewCallback) {
  if (building == nullptr || !HasFunction(*building)) return;
  HomeBuildingObj* view = GetHomeBuildingObj(building->InstanceId());
  if (view == nullptr) return;
  // A drag left over from before ends first, so the building is chosen at rest.
  view->CancelDrag();
  view->ShowBack();
  ChoiceBuildingInfo().Choice(view, nullptr, nullptr);
  if (auto hook = delegateCancelBuild) hook(false);
  // Open type 2 gets no menu, arrows or selection animation, but still the map effect and its
  // workers. viewCallback belongs to the menu, so for type 2 it is not called here.
  if (OpenTypeOf(*building) != 2) {
    ShowBuildingInfoMenus(building->InstanceId(), true, false, std::move(viewCallback));
    view->PlaySelectAniEffect();
    SetSelectedArrows(building);
    VisibleBuildingOccupyArea(false, nullptr);
  }
  ShowMapEffectBuildingSelect(building.get());
  // Workers added here are taken off again by the release paths through kUnitOperateCancelSelect.
  if (HasWorkersToShow(*building)) OnOperateWorkerByBuildingUid(building->InstanceId(), kUnitOperateSelect);
}

void HomeMapObject::OnCancelSelectBuilding(const std::shared_ptr<HomeBuildingDE>& building, bool cancelSelect,
                                           bool showCancelEffect) {
  // Nothing happens unless a choice is active, so repeated cancels after the choice has ended have
  // no effect.
  if (building == nullptr || choiceBuildingInfo == nullptr || !choiceBuildingInfo->ChoiceBuildingStatus()) return;
  HomeBuildingObj* view = GetHomeBuildingObj(building->InstanceId());
  if (view == nullptr) return;
  // The drag ends before the function test, so a building without functions also stops being
  // dragged.
  view->CancelDrag();
  if (!HasFunction(*building)) return;
  HideBuildingInfoMenus(building->InstanceId(), false, false);
  HideSelectedArrows();
  VisibleBuildingOccupyArea(false, nullptr);
  HideMapEffectBuildingSelect();
  // Production buildings and the fishpond show no release effect, even when the caller asks for
  // one.
  if (showCancelEffect && !building->IsProduction() && building->BuildingSub() != kSubFishpond)
    ShowMapEffectBuildingUnselect(building->InstanceId());
  // With cancelSelect false the visuals go but the building's workers stay registered.
  if (cancelSelect && ReleasesWorkers(*building))
    OnOperateWorkerByBuildingUid(building->InstanceId(), kUnitOperateCancelSelect);
}

void HomeMapObject::CancelSelectBuilding(bool showCancelEffect) {
  // The cancel goes through the choice object, not straight to the visuals, so that its own state
  // ends as well.
  if (choiceBuildingInfo != nullptr && choiceBuildingInfo->ChoiceBuildingStatus())
    choiceBuildingInfo->CancelChoice(true, showCancelEffect);
}

void HomeMapObject::CancelChoice(int64_t buildingUid) {
  HomeBuildingObj* view = GetHomeBuildingObj(buildingUid);
  if (view == nullptr || view->GetHomeBuildingDE() == nullptr) return;
  // This touches the workers only; menus, arrows and effects stay as they are.
  if (ReleasesWorkers(*view->GetHomeBuildingDE()))
    OnOperateWorkerByBuildingUid(buildingUid, kUnitOperateCancelSelect);
}

void HomeMapObject::OnOperateWorkerByBuildingUid(int64_t buildingUid, int32_t operateType) {
  HomeWorkerComp* workers = playerHome != nullptr ? playerHome->Worker() : nullptr;
  if (workers == nullptr) return;
  // Operate types other than these two are ignored.
  if (operateType == kUnitOperateSelect) workers->AppendBuildingWorker(buildingUid);
  if (operateType == kUnitOperateCancelSelect) workers->RemoveBuildingWorker(buildingUid);
}

// ---- dragging ----

void HomeMapObject::OnStartDragSelectBuilding(const std::shared_ptr<HomeBuildingDE>& building) {
  if (building == nullptr) return;
  // Arrows and occupied area stay visible during the drag, while the menu and the select effect
  // are taken away.
  SetSelectedArrows(building);
  VisibleBuildingOccupyArea(true, building);
  HideBuildingInfoMenus(building->InstanceId(), false, false);
  HideMapEffectBuildingSelect();
  // The worker component is told only when the building has workers; OnCancelDragBuilding calls
  // its stop without that test.
  if (building->WorkerNum() > 0)
    if (HomeWorkerComp* workers = playerHome != nullptr ? playerHome->Worker() : nullptr)
      workers->StartDragBuilding(*building);
}

void HomeMapObject::OnDragSelectBuilding(const std::shared_ptr<HomeBuildingDE>& building) {
  if (building == nullptr) return;
  // Workers, arrows and occupied area are all brought to the building's current location on each
  // call, so the location must be updated before this runs.
  OnSycnWorkerPosByBuildingUid(building);
  if (selectedLayer != nullptr && building->Location() != nullptr)
    selectedLayer->SyncPos(building->Location()->GetElementArea());
  VisibleBuildingOccupyArea(true, building);
}

void HomeMapObject::OnCancelDragBuilding(const std::shared_ptr<HomeBuildingDE>& building) {
  if (building == nullptr) return;
  // A building that does not exist yet is still being placed: its view is the construction view,
  // not one found by instance id. An existing building needs a view and a function, otherwise the
  // cleanup below is skipped too.
  if (building->BuildingStatus() == BuildingStatusEnum::NotExist) {
    if (HomeBuildingObj* placing = constructionBuildingObj.Get()) placing->CancelDrag();
  } else {
    HomeBuildingObj* view = GetHomeBuildingObj(building->InstanceId());
    if (view == nullptr || !HasFunction(*building)) return;
    view->CancelDrag();
    if (auto hook = Delegate_PushSelectBuilding) hook(view);
    ShowMapEffectBuildingUnselect(building->InstanceId());
  }
  HideSelectedArrows();
  VisibleBuildingOccupyArea(false, nullptr);
  HideBuildingInfoUI();
  if (homeUI != nullptr) {
    // Puts the home UI back to full opacity and clears the drag and select marks on this
    // building's bubble.
    homeUI->ChangeCanvasGroupAlpha(1);
    homeUI->OnChangeBubbleDragStatus(building->InstanceId(), false);
    homeUI->OnChangeBubbleSelectStatus(building->InstanceId(), false, nullptr);
  }
  // Workers are placed by the building's location before the drag is reported as over.
  OnSycnWorkerPosByBuildingUid(building);
  if (HomeWorkerComp* workers = playerHome != nullptr ? playerHome->Worker() : nullptr)
    workers->StopDragBuilding(*building);
  // For an existing building the drag's end also releases its workers, as a cancelled choice does.
  if (ReleasesWorkers(*building)) OnOperateWorkerByBuildingUid(building->InstanceId(), kUnitOperateCancelSelect);
}

void HomeMapObject::OnPushSelectBuilding(const std::shared_ptr<HomeBuildingDE>& building) {
  if (building == nullptr || !HasFunction(*building)) return;
  HomeBuildingObj* view = GetHomeBuildingObj(building->InstanceId());
  if (view == nullptr) return;
  // Undoes the ShowBack of OnSelectBuilding. Unlike OnCancelSelectBuilding, this path does not ask
  // whether a choice is active.
  view->HideBack();
  view->CancelComposeEffect();
  HideMapEffectBuildingSelect();
  HideBuildingInfoMenus(building->InstanceId(), false, false);
  HideSelectedArrows();
  VisibleBuildingOccupyArea(false, nullptr);
  // The hook runs after the visuals are gone, but before the workers are released.
  if (auto hook = Delegate_PushSelectBuilding) hook(view);
  if (ReleasesWorkers(*building)) OnOperateWorkerByBuildingUid(building->InstanceId(), kUnitOperateCancelSelect);
}
