// The home map view's worker views: one per home worker, made when the
// worker's skeletal animation has loaded; the bubbles they raise, the
// travelling merchant, and the worker requests passed on to the model.

#include <string>
#include <utility>
#include <vector>

#include "account/data_main.h"
#include "anim/skeleton/actor_res.h"
#include "anim/skeleton/client_skelan_comp.h"
#include "anim/skeleton/unit_animation.h"
#include "game_utils/fun.h"
#include "home/home_building_de.h"
#include "home/home_eventment_comp.h"
#include "home/home_selected_building_comp.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "home/player_home_data.h"
#include "home/production_order.h"
#include "home/reward_evt_order.h"
#include "home/travel_merchant_order.h"
#include "home/view/home_bonfire_object.h"
#include "home/view/home_fishing_spot_obj.h"
#include "home/view/home_map_object.h"
#include "map/frame/map_main.h"
#include "map/unit_avatar_comp.h"
#include "map_data/map_basic_data.h"
#include "map_view/sorting_layer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/manager/ui_tools.h"
#include "zone/data/unit_info.h"

namespace {

// A worker without an info component counts as MapShow, which falls to the default branch when it
// is initialized or disposed: no bubble and no merchant effect.
WorkerType HmwTypeOf(const HomeWorkerUnit& worker) {
  const WorkerUnitInfoComp* info = worker.UnitInfoComp();
  return info != nullptr ? info->GetWorkerType() : WorkerType::MapShow;
}

bool HmwIsFisherman(const HomeWorkUnitObj& view) {
  const HomeWorkerUnit* worker = view.WorkerUnit();
  return worker != nullptr && HmwTypeOf(*worker) == WorkerType::Fisherman;
}

// The building the worker's current order is for; 0 without an order.
int64_t HmwTargetBuilding(const HomeWorkUnitObj& view) {
  const HomeWorkerUnit* worker = view.WorkerUnit();
  const auto order = worker != nullptr ? worker->CurrentOrder<BaseWorkerOrder>() : nullptr;
  return order != nullptr ? order->TargetBuildingID() : 0;
}

}  // namespace

// ---- appending and removing ----

void HomeMapObject::OnAppendUnit(HomeWorkerUnit* worker, bool isValid) {
  if (worker == nullptr) return;
  const int64_t uid = worker->ID();
  // A second append for a worker that already has a view only reapplies the state of its order;
  // nothing is loaded and isValid is not used.
  if (GetWorkUnitObj(uid) != nullptr) {
    InitializeWorkUnitObj(uid);
    return;
  }
  // Without an avatar the lookup runs with id 0. When no unit info comes back, the id is logged
  // and no view is made.
  const int32_t unitCid = worker->Avatar() != nullptr ? worker->Avatar()->UnitCid() : 0;
  const auto info = ActorRes::GetActorUnitInfo(unitCid);
  if (info == nullptr) {
    Fun::OutputLog(3, "UnitInfo == Null    " + std::to_string(unitCid));
    return;
  }
  // These values are copied out because the callback may run after this method has returned, when
  // info is gone.
  const std::string fileName = info->FileName.str();
  const float bodySize = info->BodySize;
  const float bodyHeight = info->BodyHeight;
  // The worker may go while its animation loads: it is asked for again.
  std::weak_ptr<BaseMapUnit> life = worker->weak_from_this();
  // The map view can also be destroyed during the load, so the callback holds a handle to it and
  // checks that before touching any member.
  Platform::Engine::Handle<HomeMapObject> self = Platform::Engine::HandleOf(this);
  GetUnitAnimation(fileName, info->BodyScale,
                   [self, life, uid, isValid, fileName, bodySize, bodyHeight](std::shared_ptr<::UnitAnimation> animation) {
                     HomeMapObject* view = self.Get();
                     if (view == nullptr || animation == nullptr) return;
                     const std::shared_ptr<BaseMapUnit> keep = life.lock();
                     auto* unit = dynamic_cast<HomeWorkerUnit*>(keep.get());
                     // Two appends for one uid can both pass the first check while neither has
                     // loaded. The callback that finishes first stores its view, and the later one
                     // finds it here and destroys its own animation. The same path cleans up when
                     // the worker unit has gone or is not a HomeWorkerUnit.
                     if (view->GetWorkUnitObj(uid) != nullptr || unit == nullptr) {
                       view->DestroyAnimationImm(animation->GameObject());
                       return;
                     }
                     // Paired with RemoveUnitDayNight in OnRemoveUnit, under the same uid.
                     view->AppendUnitDayNight(uid);
                     const bool fisherman = HmwTypeOf(*unit) == WorkerType::Fisherman;
                     if (!isValid || fisherman)
                       if (ClientSkelanComp* skelan = animation->SkelanComp()) skelan->UseSelfMesh = true;
                     animation->ResName = fileName;
                     auto object = animation->GameObject();
                     if (!object) return;
                     WorkerHandle made = object->AddComponent<HomeWorkUnitObj>();
                     HomeWorkUnitObj* workerView = made.Get();
                     if (workerView == nullptr) return;
                     workerView->SetMapUnit(view, animation, unit);
                     // The entry must exist before InitializeWorkUnitObj is called below, since
                     // that method finds the view by uid in allWorkers.
                     view->allWorkers[uid] = made;
                     // The shared pointer handed to the sorting layer shares ownership with the
                     // view but points at its ISortItem base. OnRemoveUnit takes the item out
                     // again.
                     if (::SortingLayer* sorting = view->SortingLayer())
                       if (auto owner = workerView->weak_from_this().lock())
                         sorting->AppendSortItem(std::shared_ptr<ISortItem>(owner, static_cast<ISortItem*>(workerView)));
                     // Only fishermen become tappable. The tap width is the body size in tiles
                     // times the tile width, so 1.5 with a viewTiledW of 2 gives 3; without map
                     // data the factor is 1.
                     if (fisherman) {
                       workerView->WorkerChoiceType = ChoiceMapItemType::HomeWorker;
                       const auto grid = view->BasicData();
                       workerView->ItemW(bodySize * (grid != nullptr ? grid->viewTiledW : 1.0f));
                       workerView->ItemH(bodyHeight * workerView->MScale());
                       view->AppendChoiceItem(workerView);
                     }
                     // The shared alpha goes first because InitializeWorkUnitObj may replace it
                     // with kInvalidWorkerAlpha for a production worker whose order is not valid.
                     // In the other order that dimming would be lost.
                     workerView->ChangeAlpha(view->workerUnitObjAlpha);
                     view->InitializeWorkUnitObj(uid);
                   });
}

void HomeMapObject::GetUnitAnimation(const std::string& avatarFileName, float baseScaleValue,
                                     UnitAnimationCallback callBack) {
  // Wraps the load so that time scale, sorting layer, order index and unit scale are set before
  // the caller sees the animation. A failed load still reaches the callback, with null, so each
  // callback must check for it.
  LoadUnitAnimation(avatarFileName, baseScaleValue,
                    [callBack = std::move(callBack)](std::shared_ptr<::UnitAnimation> animation) {
                      if (animation != nullptr) {
                        animation->SetTimeScale(1);
                        animation->SetOrderLayer(kUnitSortingLayer);
                        animation->SetOrderIndex(kUnitSortingOrder);
                        if (auto object = animation->GameObject()) object->GetTransform().SetLocalScale({1, 1, 1});
                      }
                      if (callBack) callBack(std::move(animation));
                    });
}

void HomeMapObject::InitializeWorkUnitObj(int64_t workerUid) {
  HomeWorkUnitObj* view = GetWorkUnitObj(workerUid);
  HomeWorkerUnit* worker = view != nullptr ? view->WorkerUnit() : nullptr;
  // A worker without an order gets no bubble and no special sorting. OnAppendUnit may call this
  // again for the same worker, so each step has to bear repeating.
  if (worker == nullptr || worker->OrderComp() == nullptr || worker->OrderComp()->WorkerOrder() == nullptr) return;
  switch (HmwTypeOf(*worker)) {
    case WorkerType::RewardEvent:
      // The delegate is copied into a local before the call, so a handler that replaces the member
      // does not destroy the callable that is running.
      if (auto hook = Delegate_VisibleRewardEvtBubbleUI) hook(true, worker->CurrentOrder<RewardEvtOrder>(), view);
      break;
    case WorkerType::TravelMerchant:
      if (auto hook = Delegate_VisibleTravelMerchantBubbleUI)
        hook(true, worker->CurrentOrder<TravelMerchantOrder>(), view);
      ShowTravelMerchantBuildingEffect();
      break;
    case WorkerType::Production: {
      const auto order = worker->CurrentOrder<ProductionOrder>();
      if (order == nullptr) break;
      // Each of the three tests can bring the worker to the front by itself: an order that is not
      // valid, a farmland wait, or a target that is the selected building. Nothing in this method
      // moves a worker back.
      if (!order->IsValid()) {
        view->ChangeAlpha(kInvalidWorkerAlpha);
        view->ChangeSortingOrder(kWorkerFrontOrder);
      }
      if (order->IsFarmlandWait) view->ChangeSortingOrder(kWorkerFrontOrder);
      const int64_t selected = SelectedBuildingUid();
      // Zero means that no building is selected. Without that test, an order whose target id is 0
      // would match and be raised as well.
      if (selected != 0 && order->TargetBuildingID() == selected) view->ChangeSortingOrder(kWorkerFrontOrder);
      break;
    }
    default:
      break;
  }
}

void HomeMapObject::DisposeWorkUnitObj(int64_t workerUid) {
  // Looks the worker up through allWorkers, so it has to run while the entry is still there. It
  // takes back what InitializeWorkUnitObj raised; production workers have nothing to take back
  // here.
  HomeWorkUnitObj* view = GetWorkUnitObj(workerUid);
  HomeWorkerUnit* worker = view != nullptr ? view->WorkerUnit() : nullptr;
  if (worker == nullptr) return;
  switch (HmwTypeOf(*worker)) {
    case WorkerType::TravelMerchant:
      if (auto hook = Delegate_VisibleTravelMerchantBubbleUI)
        hook(false, worker->CurrentOrder<TravelMerchantOrder>(), nullptr);
      HideTravelMerchantBuildingEffect();
      break;
    case WorkerType::RewardEvent:
      // The reward bubble is hidden through its order, so without one there is nothing to name to
      // the hook. The merchant case calls its hook whatever the order is.
      if (const auto order = worker->CurrentOrder<RewardEvtOrder>(); order != nullptr)
        if (auto hook = Delegate_VisibleRewardEvtBubbleUI) hook(false, order, nullptr);
      break;
    default:
      break;
  }
}

void HomeMapObject::OnRemoveUnit(int64_t workerUid) {
  HomeWorkUnitObj* view = GetWorkUnitObj(workerUid);
  if (view == nullptr) return;
  MapObject::RemoveUnitDayNight(workerUid);
  // Must come before the erase below: once the entry is gone, DisposeWorkUnitObj finds no view and
  // the worker's bubble or merchant effect would stay on screen.
  DisposeWorkUnitObj(workerUid);
  if (::SortingLayer* sorting = SortingLayer()) sorting->RemoveSortItem(view);
  allWorkers.erase(workerUid);
  // The fisherman test fails when the view no longer has its worker unit, so the choice type set
  // at creation is checked too. Either one is enough to take the view out of the tappable items.
  if (HmwIsFisherman(*view) || view->WorkerChoiceType == ChoiceMapItemType::HomeWorker) RemoveChoiceItem(view);
  view->Disable();
}

void HomeMapObject::OnRemoveWorkerUnitList(const std::vector<int64_t>& workerUids) {
  for (int64_t uid : workerUids) OnRemoveUnit(uid);
}

void HomeMapObject::OnRemoveAllWorkers() {
  // OnRemoveUnit erases from allWorkers, which would invalidate an iterator over it, so the ids
  // are collected first.
  std::vector<int64_t> uids;
  uids.reserve(allWorkers.size());
  for (const auto& [uid, view] : allWorkers) uids.push_back(uid);
  OnRemoveWorkerUnitList(uids);
  // OnRemoveUnit returns early for a view that is already destroyed and leaves its entry behind.
  // This clear drops those entries.
  allWorkers.clear();
}

// The engine takes the views with this object.
void HomeMapObject::ForgetUnitViews() {
  // Unlike OnRemoveUnit, this neither disables the views nor hides bubbles. It only takes live
  // workers and bonfires out of the tappable items and then empties the maps, so that no stale
  // handle or item pointer stays behind.
  for (const auto& [uid, view] : allWorkers)
    if (HomeWorkUnitObj* worker = view.Get()) RemoveChoiceItem(worker);
  allWorkers.clear();
  for (const auto& [id, bonfire] : allGuideHomeBonfireObj)
    if (HomeBonfireObject* fire = bonfire.Get()) RemoveChoiceItem(fire);
  allGuideHomeBonfireObj.clear();
  allGuideHomeUnitObj.clear();
  removeGuideHomeUnitId.clear();
}

HomeWorkUnitObj* HomeMapObject::GetWorkUnitObj(int64_t workerUid) {
  auto found = allWorkers.find(workerUid);
  if (found == allWorkers.end()) return nullptr;
  HomeWorkUnitObj* view = found->second.Get();
  // An entry whose view is marked for destruction reads as absent. OnAppendUnit can therefore
  // build a new view for the same uid and overwrite the old handle.
  return view != nullptr && !view->IsDestroy() ? view : nullptr;
}

std::vector<HomeWorkUnitObj*> HomeMapObject::GetWorkerUnitObjListByBuildingUid(int64_t buildingUid) const {
  std::vector<HomeWorkUnitObj*> views;
  for (const auto& [uid, handle] : allWorkers) {
    HomeWorkUnitObj* view = handle.Get();
    // Workers without an order have target 0, so asking for building 0 returns all of those, not
    // an empty list.
    if (view != nullptr && HmwTargetBuilding(*view) == buildingUid) views.push_back(view);
  }
  return views;
}

// ---- looks ----

void HomeMapObject::ChangeAllWorkerAlpha(float alpha) {
  // Sets the views that exist now and leaves workerUnitObjAlpha alone, so a worker loaded later
  // still starts with the stored value.
  for (const auto& [uid, handle] : allWorkers)
    if (HomeWorkUnitObj* view = handle.Get()) view->ChangeAlpha(alpha);
}

void HomeMapObject::ChangeWorkerUnitObjAlpha(const std::vector<int64_t>& workerUids, float alphaValue) {
  // Stored even when the list is empty, because OnAppendUnit gives this alpha to every worker view
  // it makes afterwards. Listed uids without a live view are skipped.
  workerUnitObjAlpha = alphaValue;
  for (int64_t uid : workerUids)
    if (HomeWorkUnitObj* view = GetWorkUnitObj(uid)) view->ChangeAlpha(alphaValue);
}

void HomeMapObject::ShowBuildingWorker(int64_t buildingId) { SetBuildingWorkersVisible(buildingId, true); }

void HomeMapObject::HideBuildingWorker(int64_t buildingId) { SetBuildingWorkersVisible(buildingId, false); }

void HomeMapObject::SetBuildingWorkersVisible(int64_t buildingId, bool visible) {
  // The local shared pointer keeps the home data alive through the loop, even if a visibility call
  // leads to DataMain::playerHomeData being replaced.
  const std::shared_ptr<PlayerHomeData> data = DataMain::playerHomeData;
  if (data == nullptr) return;
  for (int64_t uid : data->GetBuildingWorkerUidList(buildingId)) {
    HomeWorkUnitObj* view = GetWorkUnitObj(uid);
    HomeWorkerUnit* worker = view != nullptr ? view->WorkerUnit() : nullptr;
    if (worker != nullptr && worker->WorkerOperate() != nullptr) worker->WorkerOperate()->CallVisible(visible);
  }
}

void HomeMapObject::OnSycnWorkerPosByBuildingUid(const std::shared_ptr<HomeBuildingDE>& building) {
  if (building == nullptr) return;
  const int64_t buildingUid = building->InstanceId();
  // Tells each worker whose current order targets this building that the building is being
  // dragged. The list is a separate vector, so the calls may change allWorkers without breaking
  // the loop.
  for (HomeWorkUnitObj* view : GetWorkerUnitObjListByBuildingUid(buildingUid)) {
    HomeWorkerUnit* worker = view->WorkerUnit();
    if (worker != nullptr && worker->WorkerOperate() != nullptr) worker->WorkerOperate()->CallBuildingDrag(buildingUid);
  }
}

// Returns null when there is no home or no worker component, so the caller has to check the result
// before using the fisherman.
std::shared_ptr<HomeWorkerUnit> HomeMapObject::DispatchFisherman(int32_t workerUnitCid, int32_t mapGridIndex) {
  HomeWorkerComp* workers = playerHome != nullptr ? playerHome->Worker() : nullptr;
  return workers != nullptr ? workers->DispatchFisherman(workerUnitCid, mapGridIndex) : nullptr;
}

void HomeMapObject::OnWorkerUnitPlayAct(int64_t workerUid, const std::string& actName, bool isLoop,
                                        Action finishFunc) {
  // Without a live view finishFunc is dropped and never called, so callers must not depend on it
  // to continue.
  if (HomeWorkUnitObj* view = GetWorkUnitObj(workerUid)) view->OnPlayAct(actName, isLoop, std::move(finishFunc));
}

void HomeMapObject::UpdateWorkerUnits(float deltaTime) {
  // A step may remove a worker: walk a copy.
  std::vector<WorkerHandle> views;
  views.reserve(allWorkers.size());
  for (const auto& [uid, view] : allWorkers) views.push_back(view);
  // The copied handles can go stale during the walk, when one worker's step destroys another's
  // view, so each is checked again just before its update.
  for (const WorkerHandle& handle : views)
    if (HomeWorkUnitObj* view = handle.Get(); view != nullptr && !view->IsDestroy()) view->UpdateUnit(deltaTime);
}

void HomeMapObject::UpdateAnimator(float deltaTime) {
  UpdateSkelanAnimation(deltaTime);
  // Skeletal animation advances even while the map is hidden; the worker steps wait until it is
  // visible.
  if (IsVisible()) UpdateWorkerUnits(deltaTime);
}

void HomeMapObject::ClickHomeWorkerObj(HomeWorkUnitObj* view) {
  if (view == nullptr || view->IsDestroy() || !HmwIsFisherman(*view)) return;
  const HomeWorkerUnit* worker = view->WorkerUnit();
  const WorkerUnitBindBuildingComp* bind = worker != nullptr ? worker->BindBuilding() : nullptr;
  if (bind == nullptr) return;
  // A tap on a fisherman is passed on to the fishing spot at its working location. If that
  // location has no spot, the lookup gives null and the click is ignored.
  ClickHomeFishingSpotObj(GetHomeFishingSpotObj(bind->WorkingMapLocation));
}

// ---- bubbles ----

void HomeMapObject::OnVisibleRewardEvtBubbleUI(bool isVisible, const std::shared_ptr<RewardEvtOrder>& order,
                                               HomeWorkUnitObj* view) {
  if (auto hook = Delegate_VisibleRewardEvtBubbleUI) hook(isVisible, order, view);
}

void HomeMapObject::OnHideRewardEvtBubble(const std::shared_ptr<RewardEvtOrder>& order) {
  OnVisibleRewardEvtBubbleUI(false, order, nullptr);
}

void HomeMapObject::OnVisibleWorkerMoodBubble(int64_t workerId, bool visible, HomeWorkUnitObj* view,
                                              const std::string& resName) {
  // A null view leaves the handle empty, and the base method is still called with it.
  Platform::Engine::Handle<LifecycleComp> viewHandle;
  if (view != nullptr) viewHandle = Platform::Engine::HandleOf(static_cast<LifecycleComp*>(view));
  MapObject::OnVisibleWorkerMoodBubble(workerId, visible, viewHandle, resName, Platform::Engine::HandleOf(UITrans()));
}

Platform::Engine::Transform* HomeMapObject::MoodParent() const {
  return MapMain::Root ? &MapMain::Root->GetTransform() : nullptr;
}

void HomeMapObject::ChangeAnimation(const std::string& skinName,
                                    std::function<void(IHomeWorkerHost::SkeletonData)> loaded) {
  MapObject::ChangeAnimation(skinName, loaded, true);
}

void HomeMapObject::OnVisibleTravelMerchantBubbleUI(bool isVisible, const std::shared_ptr<TravelMerchantOrder>& order,
                                                    HomeWorkUnitObj* view) {
  if (auto hook = Delegate_VisibleTravelMerchantBubbleUI) hook(isVisible, order, view);
  // The building effect follows isVisible whether or not a bubble hook is set.
  if (isVisible)
    ShowTravelMerchantBuildingEffect();
  else
    HideTravelMerchantBuildingEffect();
}

// ---- the travelling merchant ----

HomeWorkUnitObj* HomeMapObject::GetTravelMerchantWorkerUnitObj() const {
  // Returns the first match in the map's order. The worker unit of a returned view is never null,
  // and TravelMerchantVisible and TravelMerchantLeave use it without checking.
  for (const auto& [uid, handle] : allWorkers) {
    HomeWorkUnitObj* view = handle.Get();
    const HomeWorkerUnit* worker = view != nullptr ? view->WorkerUnit() : nullptr;
    if (worker != nullptr && HmwTypeOf(*worker) == WorkerType::TravelMerchant) return view;
  }
  return nullptr;
}

void HomeMapObject::TravelMerchantVisible(bool isVisible) {
  HomeWorkUnitObj* view = GetTravelMerchantWorkerUnitObj();
  // CheckTravelMerchantCome is itself a callable that may be unset: this line tests that it is
  // there, and the next test calls it.
  if (view == nullptr || !UITools::CheckTravelMerchantCome) return;
  HomeWorkerUnit* worker = view->WorkerUnit();
  // When the check says the merchant has not come, isVisible is ignored and his event is removed
  // by worker id, rather than just hiding him.
  if (!UITools::CheckTravelMerchantCome()) {
    if (HomeEventmentComp* events = playerHome != nullptr ? playerHome->HomeEventment() : nullptr)
      events->RemoveTravelMerchantEvt(worker->ID());
    return;
  }
  if (worker->WorkerOperate() != nullptr) worker->WorkerOperate()->CallVisible(isVisible);
  const auto order = worker->CurrentOrder<TravelMerchantOrder>();
  // The view is passed only when showing; hiding sends null, as DisposeWorkUnitObj does.
  OnVisibleTravelMerchantBubbleUI(isVisible, order, isVisible ? view : nullptr);
}

void HomeMapObject::TravelMerchantLeave() {
  HomeWorkUnitObj* view = GetTravelMerchantWorkerUnitObj();
  if (view == nullptr) return;
  if (HomeEventmentComp* events = playerHome != nullptr ? playerHome->HomeEventment() : nullptr)
    events->RemoveTravelMerchantEvt(view->WorkerUnit()->ID());
}

void HomeMapObject::CameraMoveToTravelMerchant() {
  if (UITools::ShowFormByFunc) UITools::ShowFormByFunc(kTravelMerchantFunction, nullptr, nullptr);
}
