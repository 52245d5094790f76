// The model's map events turned into the controller's hooks. Each stage
// handles the first kind the event is; the kinds of the stages are
// distinct, so one handler at most runs. An unset hook drops its event.

#include <memory>
#include <utility>

#include "home/home_map_event.h"
#include "home/home_worker_unit.h"
#include "home/player_home_map.h"
#include "map/base_map_event.h"

namespace {

template <class Hook, class... Args>
void CtlEvtInvoke(const Hook& hook, Args&&... args) {
  // The copy keeps the callable alive until it returns, and testing the copy is what lets an unset
  // hook pass silently.
  if (Hook copy = hook) copy(std::forward<Args>(args)...);  // a script may replace it mid-call
}

template <class E>
E* CtlEvtAs(const std::shared_ptr<BaseMapEvent>& e) {
  // Yields null for any other kind of event, which is what drives the if chains below. The pointer
  // is borrowed from the shared event and must not be kept after the handler returns.
  return dynamic_cast<E*>(e.get());
}

}  // namespace

void PlayerHomeMap::DoMapEvent(const std::shared_ptr<BaseMapEvent>& baseMapEvent) {
  if (baseMapEvent == nullptr) return;
  // True means the kind was recognised, not that a hook ran: an unset hook or a status with no
  // branch still ends the dispatch here. A new building or worker kind therefore belongs in its
  // own stage, while other kinds go in the chain below.
  if (DoBuildingMapEvent(baseMapEvent)) return;
  if (DoWorkerMapEvent(baseMapEvent)) return;
  using E = HomeMapEvent;
  if (auto* e = CtlEvtAs<E::FocusGridEvent>(baseMapEvent)) {
    // The column is passed before the row, the same order LoadBuildings uses for
    // CreateExistBuilding.
    CtlEvtInvoke(OnFocusGridEvent, e->col, e->row);
  } else if (auto* e = CtlEvtAs<E::RequestCompleteRewardEventmentEvent>(baseMapEvent)) {
    // This request goes straight to the controller's own method instead of a hook, so it works
    // with no script attached.
    CompleteRewardEventment(e->homeRndEventUid, e->isWorker);
  } else if (auto* e = CtlEvtAs<E::RequestCreateBuildingEvent>(baseMapEvent)) {
    // Only the tutorial places buildings through this request; its answer
    // is not needed here.
    if (auto hook = OnGuideConstructionBuilding) (void)hook(e->upgradeCid, e->gridIndex, e->callback);
  } else if (auto* e = CtlEvtAs<E::RequestChangeBuildingPosEvent>(baseMapEvent)) {
    // The event carries no completion callback, hence the null last argument.
    RequestBuildingMovePos(e->homeBuildingDE, e->buildingPos, nullptr);
  } else if (auto* e = CtlEvtAs<E::CreateBuildingRewardElementEvent>(baseMapEvent)) {
    CtlEvtInvoke(OnCreateBuildingRewardElementEvent, e->BuildingUid, e->Type, e->ItemCid, e->ItemNum);
  } else if (auto* e = CtlEvtAs<E::FishingSpotAppendEvent>(baseMapEvent)) {
    CtlEvtInvoke(OnAppendFishingSpotEvent, e->MapLocation, e->Quality);
  } else if (auto* e = CtlEvtAs<E::FishingSpotRemoveEvent>(baseMapEvent)) {
    CtlEvtInvoke(OnRemoveFishingSpotEvent, e->MapLocation);
  }
}

bool PlayerHomeMap::DoBuildingMapEvent(const std::shared_ptr<BaseMapEvent>& baseMapEvent) {
  using E = HomeMapEvent;
  if (auto* e = CtlEvtAs<E::AppendBuildingEvent>(baseMapEvent)) {
    // The finish callback is handed to the hook and not run here. An event without a building
    // calls nothing but still counts as handled.
    if (e->BuildingDE != nullptr) CtlEvtInvoke(OnAppendBuildingEvent, e->BuildingDE, e->FinishCallback);
  } else if (auto* e = CtlEvtAs<E::RemoveBuildingEvent>(baseMapEvent)) {
    CtlEvtInvoke(OnRemoveBuildingEvent, e->BuildingId, e->ShowEffect);
  } else if (CtlEvtAs<E::RemoveAllBuildingsEvent>(baseMapEvent) != nullptr) {
    CtlEvtInvoke(OnRemoveAllBuildingsEvent);
  } else if (auto* e = CtlEvtAs<E::ConstructionBuildingEvent>(baseMapEvent)) {
    // Only Show and Cancel reach a hook; another status is consumed without effect.
    if (e->Status == E::ConstructionStatusEnum::Show)
      CtlEvtInvoke(OnShowConstructionBuilding, e->BuildingDE, e->IsJumpToBuilding);
    else if (e->Status == E::ConstructionStatusEnum::Cancel)
      CtlEvtInvoke(OnCancelConstructionBuilding);
  } else if (auto* e = CtlEvtAs<E::BuildingValidEvent>(baseMapEvent)) {
    CtlEvtInvoke(OnBuildingValidEvent, e->tempInstanceId, e->validInstanceId);
  } else if (auto* e = CtlEvtAs<E::SelectBuildingEvent>(baseMapEvent)) {
    // The drag, push and long-press statuses belong to touch handling.
    if (e->Status == E::SelectStatusEnum::Selected)
      CtlEvtInvoke(OnSelectBuildingEvent, e->BuildingDE, false, Action{});
    else if (e->Status == E::SelectStatusEnum::Cancal)
      CtlEvtInvoke(OnCancelSelectBuildingEvent, e->BuildingDE, true, true);
  } else {
    // Reached only when no building kind matched, which lets DoMapEvent try the worker kinds next.
    return false;
  }
  return true;
}

bool PlayerHomeMap::DoWorkerMapEvent(const std::shared_ptr<BaseMapEvent>& baseMapEvent) {
  using E = HomeMapEvent;
  if (auto* e = CtlEvtAs<E::WorkerUnitAppendEvent>(baseMapEvent)) {
    // The hook gets a plain pointer, so the unit's ownership stays with the event and whoever else
    // holds it.
    CtlEvtInvoke(OnWorkerUnitAppendEvent, e->WorkerUnit.get(), e->IsValid);
  } else if (auto* e = CtlEvtAs<E::WorkerUnitRemoveEvent>(baseMapEvent)) {
    CtlEvtInvoke(OnWorkerUnitRemoveEvent, e->WorkerUnitUid);
  } else if (auto* e = CtlEvtAs<E::WorkerUnitRemoveListEvent>(baseMapEvent)) {
    CtlEvtInvoke(OnRemoveWorkerUnitListEvent, e->WorkerUnitUidList);
  } else if (CtlEvtAs<E::WorkerUnitRemoveAllEvent>(baseMapEvent) != nullptr) {
    CtlEvtInvoke(OnWorkerUnitRemoveAllEvent);
  } else {
    // Sends the event on to the last stage in DoMapEvent.
    return false;
  }
  return true;
}
