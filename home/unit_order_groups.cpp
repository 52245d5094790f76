/*
 * Runs a worker's orders in sequence and clears the worker out of the home after the last one.
 * Start hands the front order to StartFirst; FinishedOrder erases an order and either starts the
 * next or calls CloseOrder. These calls can nest, since an order may finish while it is still
 * starting, so the code looks at the queue again after calling into an order.
 */
#include "home/unit_order_groups.h"

#include <algorithm>

#include "home/base_worker_order.h"
#include "home/home_map_order_groups_comp.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "home/worker_unit_comps.h"

// A null worker leaves the home null too, so closing such a group only drops its lists.
UnitOrderGroups::UnitOrderGroups(const WorkerRef& workerUnit) : workerUnit(workerUnit) {
  if (workerUnit == nullptr) return;
  workerUnitId = workerUnit->ID();
  playerHome = workerUnit->GetPlayerHome();
}

UnitOrderGroups::~UnitOrderGroups() = default;

void UnitOrderGroups::AppendOrder(const OrderRef& order) {
  if (order == nullptr) return;
  if (orderList == nullptr) orderList = std::make_shared<OrderList>();
  orderList->push_back(order);
}

void UnitOrderGroups::Start() {
  if (orderList == nullptr || orderList->empty()) return;
  StartFirst();
}

void UnitOrderGroups::StartFirst() {
  const WorkerRef worker = workerUnit.lock();
  if (worker == nullptr) return;  // the worker left the home: nothing can run
  const auto self = shared_from_this();
  // The copy keeps the order alive if its own start erases it from the queue. With A and B queued,
  // A finishing inside StartOrder makes B the front, and the outer call then returns without
  // touching the worker.
  const OrderRef order = orderList->front();
  order->SetWorkerUnit(worker);
  order->StartOrder(self);
  // An order that finished inside its own start already made its successor
  // current; it must not take the worker back.
  if (orderList == nullptr || orderList->empty() || orderList->front() != order) return;
  if (WorkerUnitOrderComp* orderComp = worker->OrderComp()) orderComp->DoWorkerOrder(order);
}

void UnitOrderGroups::FinishedOrder(const BaseWorkerOrder* order) {
  if (orderList == nullptr || orderList->empty()) return;
  const auto self = shared_from_this();
  const auto it = std::find_if(orderList->begin(), orderList->end(),
                               [order](const OrderRef& queued) { return queued.get() == order; });
  if (it != orderList->end()) orderList->erase(it);
  if (orderList->empty()) {
    CloseOrder();
    return;
  }
  StartFirst();
}

void UnitOrderGroups::CloseOrder() {
  // Removing the group from the register may release its last outside owner, while the members are
  // still needed below.
  const auto self = shared_from_this();
  if (playerHome != nullptr) {
    if (HomeMapOrderGroupsComp* groupsComp = playerHome->OrderComp()) groupsComp->RemoveOrderGroup(workerUnitId);
    HomeWorkerComp* workers = playerHome->Worker();
    if (workers != nullptr) {
      // A worker already gone can't be passed as an object, so the remembered uid is used to
      // remove its entry.
      if (const WorkerRef worker = workerUnit.lock())
        workers->RemoveWorkerUnit(worker);
      else
        workers->RemoveWorkerUnit(workerUnitId);
      if (followUnits != nullptr)
        for (const WorkerRef& follower : *followUnits)
          if (follower != nullptr) workers->RemoveWorkerUnit(follower);
    }
  }
  followUnits = nullptr;
  // A null queue tells a StartFirst still on the call stack that the group has closed.
  orderList = nullptr;
}

std::string UnitOrderGroups::ToString() const {
  std::string text = " OrderGroups : ";
  if (orderList == nullptr) return text;
  for (size_t i = 0; i < orderList->size(); ++i) {
    if (i > 0) text += " , ";
    text += std::to_string(i);
    text += '.';
    const OrderRef& order = (*orderList)[i];
    // A null entry still prints its index, so the numbers match the queue positions.
    if (order != nullptr) text += order->OrderTypeName();
  }
  return text;
}
