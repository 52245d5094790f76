/*
 * Keeps a merchant at his stall from the start of his order until his visit reports its end.
 * Appending builds the order, hooks it to the visit and files it in a group for the worker;
 * starting it puts the worker in place, and a cancelled building drag does so again. The visit's
 * callback leads to OnLifeFinished, which ends the order before the visit is removed from the
 * home.
 */
#include "home/travel_merchant_order.h"

#include "config/config_records.h"
#include "config/config_tools.h"
#include "game_utils/time_helper.h"
#include "home/figure_order_tools.h"
#include "home/home_building_de.h"
#include "home/home_eventment_comp.h"
#include "home/home_map_order_groups_comp.h"
#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "home/travel_merchant_eventment.h"
#include "home/worker_unit_location_comp.h"

// Without a visit the building reference stays empty, and placing the merchant then does nothing.
TravelMerchantOrder::TravelMerchantOrder(PlayerHome* playerHome,
                                         const std::shared_ptr<TravelMerchantEventment>& eventment)
    : BaseWorkerOrder(playerHome), travelMerchantEventment(eventment) {
  type = WorkerOrderType::TravelMerchantOrder;
  if (eventment != nullptr) bindBuildingDE = eventment->BindBuildingDE();
}

std::shared_ptr<TravelMerchantOrder> TravelMerchantOrder::Create(
    PlayerHome* playerHome, const std::shared_ptr<TravelMerchantEventment>& eventment) {
  auto order = std::make_shared<TravelMerchantOrder>(playerHome, eventment);
  if (eventment == nullptr) return order;
  // The order owns the visit and the visit owns this callback, so a strong capture of either would
  // form a cycle that keeps both alive.
  const std::weak_ptr<TravelMerchantOrder> weakOrder = order;
  const std::weak_ptr<TravelMerchantEventment> weakEvent = eventment;
  eventment->SetFinishCallback([weakOrder, weakEvent](int64_t unitUid) {
    const auto self = weakOrder.lock();
    const auto visit = weakEvent.lock();
    if (self == nullptr || visit == nullptr || unitUid != visit->WorkerUnitUid()) return;
    self->OnLifeFinished(self->WorkerUnit());
  });
  return order;
}

void TravelMerchantOrder::PlaceAtStall() {
  const WorkerRef worker = WorkerUnit();
  const auto building = BindBuildingDE();
  if (worker == nullptr || building == nullptr) return;
  // A missing work position leaves the merchant where he stands.
  const auto position = ConfigTools::GetBuildingWorkPosByWorkIndex(building->BuildingBaseCid(), 0);
  if (position != nullptr) FigureOrderTools::PlaceOnWorkPosition(*worker, *building, *position);
}

void TravelMerchantOrder::StartOrder(const GroupRef& groups) {
  BaseWorkerOrder::StartOrder(groups);
  if (const WorkerRef worker = WorkerUnit()) FigureOrderTools::ToIdle(*worker);
  PlaceAtStall();
}

void TravelMerchantOrder::OnCancelWaitBuildingDrag(int64_t /*buildingId*/) {
  PlaceAtStall();
}

void TravelMerchantOrder::OnMoveFinished(int64_t unitId) {
  const WorkerRef worker = WorkerUnit();
  // Moves of other units are ignored, so they can't push back this order's final wait.
  if (worker == nullptr || unitId != worker->ID()) return;
  worker->WorkerLocation()->CallMoveFinished();
  finalWaitMS = TimeHelper::ServerTime() + 1000;
}

void TravelMerchantOrder::OnLifeFinished(const WorkerRef& mapUnit) {
  const WorkerRef worker = WorkerUnit();
  // A late finish for a merchant who left, or of an order no longer running, does nothing.
  if (worker == nullptr || mapUnit != worker || !IsRunningFor(*worker)) return;
  const auto self = shared_from_this();  // finishing may drop the group's hold on us
  // The local worker and self references keep both objects usable below, even if finishing removes
  // the worker from its group and home.
  FinishOrder();
  FigureOrderTools::ToIdle(*worker);
  // The uid comes from the visit, which this order still holds, so the removal doesn't depend on
  // the worker's registration.
  if (playerHome != nullptr && travelMerchantEventment != nullptr)
    playerHome->HomeEventment()->RemoveTravelMerchantEvt(travelMerchantEventment->WorkerUnitUid());
}

HomeMapOrderGroupsComp::GroupRef HomeMapOrderGroupsComp::AppendTravelMerchantOrder(
    const WorkerRef& workerUnit, const std::shared_ptr<TravelMerchantEventment>& eventment) {
  return FileGroup(workerUnit, TravelMerchantOrder::Create(playerHome, eventment));
}
