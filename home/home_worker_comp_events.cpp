// The event dispatches of HomeWorkerComp. Provisional until the order kinds
// exist: no unit is made yet, so the event only learns its worker id and
// the caller is still called back.

#include <utility>

#include "account/ports/home_reward_eventment.h"
#include "home/home_worker_comp.h"
#include "home/travel_merchant_eventment.h"

void HomeWorkerComp::DistributeEventmentJob(const std::shared_ptr<HomeRewardEventment>& eventment,
                                            std::function<void(int64_t)> callback) {
  // Provisional until the order kinds exist: the unit takes the event's id.
  if (eventment == nullptr) return;
  eventment->DispatchWorkerUnit(eventment->eventmentId);
  if (callback) callback(eventment->eventmentId);
}

void HomeWorkerComp::DispatchTravelMerchant(const std::shared_ptr<TravelMerchantEventment>& /*eventment*/) {
  // Provisional until the order kinds exist: no merchant unit yet.
}

std::shared_ptr<RewardEvtOrder> HomeWorkerComp::GetRewardEvtOrder(int64_t /*eventmentUid*/) const {
  // Provisional until the order kinds exist: no event order lives.
  return nullptr;
}
