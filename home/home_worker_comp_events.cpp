// The event dispatches of HomeWorkerComp: the reward-event figure and the
// travelling merchant.

#include <utility>

#include "account/ports/home_reward_eventment.h"
#include "home/base_worker_order.h"
#include "home/home_map_event.h"
#include "home/home_map_order_groups_comp.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "home/reward_evt_order.h"
#include "home/travel_merchant_eventment.h"
#include "home/unit_order_groups.h"
#include "home/worker_unit_comps.h"
#include "map/unit_avatar_comp.h"

namespace {

// The event is stamped with the map's clock and carries a shared reference to the unit. Both
// dispatches below send it last, so a listener finds the unit already in allWorkers and its order
// group already started.
void EventsSendAppend(BaseMap& map, const HomeWorkerComp::UnitRef& unit) {
  auto event = std::make_shared<HomeMapEvent::WorkerUnitAppendEvent>(map.CurrentTimeMS());
  event->WorkerUnit = unit;
  map.SendMapEvent(std::move(event));
}

}  // namespace

// The event's own id doubles as the unit id, so a repeated dispatch for the same id finds the
// earlier figure and queues an order instead of making a second one. The callback gets that id on
// both paths. With a null eventment or no home it is not called at all.
void HomeWorkerComp::DistributeEventmentJob(const std::shared_ptr<HomeRewardEventment>& eventment,
                                            std::function<void(int64_t)> callback) {
  if (eventment == nullptr || playerHome == nullptr) return;
  const int64_t unitId = eventment->eventmentId;
  if (const UnitRef existing = GetWorkerUnitByUid(unitId)) {
    // The figure already attends an event: the new one waits behind it.
    if (const auto group = playerHome->OrderComp()->GetOrderGroupByUnitId(unitId))
      group->AppendOrder(RewardEvtOrder::Create(playerHome, eventment));
    eventment->DispatchWorkerUnit(existing->ID());
    if (callback) callback(existing->ID());
    return;
  }
  auto unit = BaseMapUnit::Create<HomeWorkerUnit>(unitId, *playerHome);
  // Type and look are set before the unit is listed and gets its order, so whoever reaches it
  // through allWorkers sees the finished figure.
  unit->UnitInfoComp()->SetWorkerType(WorkerType::RewardEvent, 0);
  unit->Avatar()->SetUnitCid(eventment->heroConfigId);
  unit->WorkerOperate()->CallChangeAvatar();
  allWorkers.push_back(unit);
  const auto group = playerHome->OrderComp()->AppendRewardEvtOrder(unit, eventment);
  eventment->DispatchWorkerUnit(unitId);
  group->Start();
  EventsSendAppend(GetBaseMap(), unit);
  if (callback) callback(unitId);
}

void HomeWorkerComp::DispatchTravelMerchant(
    const std::shared_ptr<TravelMerchantEventment>& eventment) {
  if (eventment == nullptr || playerHome == nullptr) return;
  const int64_t unitId = GetClientWorkerUnitUid();
  // The id comes from the client's own id source, not from the event, so it is written back into
  // the event before the order is built from that event.
  eventment->SetWorkerUnitUid(unitId);
  auto unit = BaseMapUnit::Create<HomeWorkerUnit>(unitId, *playerHome);
  unit->UnitInfoComp()->SetWorkerType(WorkerType::TravelMerchant, 0);
  unit->Avatar()->SetUnitCid(eventment->AvatarCid());
  unit->WorkerOperate()->CallChangeAvatar();
  allWorkers.push_back(unit);
  const auto group = playerHome->OrderComp()->AppendTravelMerchantOrder(unit, eventment);
  group->Start();
  EventsSendAppend(GetBaseMap(), unit);
}

// Looks at each worker's current order alone. An event whose order still waits behind another one
// in the group gives null until its turn comes.
std::shared_ptr<RewardEvtOrder> HomeWorkerComp::GetRewardEvtOrder(int64_t eventmentUid) const {
  for (const UnitRef& unit : allWorkers) {
    const auto order = unit->CurrentOrder<BaseWorkerOrder>();
    // The type test is what makes the static cast below valid; a unit without an order is skipped
    // here too.
    if (order == nullptr || order->Type() != WorkerOrderType::RewardEvtOrder) continue;
    auto eventOrder = std::static_pointer_cast<RewardEvtOrder>(order);
    if (eventOrder->EventmentUid() == eventmentUid) return eventOrder;
  }
  return nullptr;
}
