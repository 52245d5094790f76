/*
 * Carries the steps shared by worker orders. Start, finish and close tell the worker's order
 * component, and the last two then pass control to the order group. A move request goes through
 * RequestRoute, which asks the home's grid for a route from the worker's logic cell and turns the
 * answer into a move status whose callbacks lead back to the order's move hooks. Those callbacks
 * hold the order weakly, and IsRunningFor decides whether an answer still counts when it arrives.
 */
#include "home/base_worker_order.h"

#include <string>

#include "base/lang/list.h"
#include "game_utils/fun.h"
#include "home/home_map_block_comp.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "home/unit_order_groups.h"
#include "home/worker_move_status.h"
#include "home/worker_unit_comps.h"
#include "home/worker_unit_location_comp.h"
#include "map/unit_status_comp.h"
#include "map/unit_status_idle.h"

namespace {

// A worker without a location component reads as cell 0, so a start of 0 in the log can also mean
// an unknown position.
int32_t BaseOrderLogicCellOf(const HomeWorkerUnit& worker) {
  const WorkerUnitLocationComp* location = worker.WorkerLocation();
  return location != nullptr ? location->LogicLocation() : 0;
}

void BaseOrderLogNoRoute(bool notBlock, int32_t start, int32_t target) {
  std::string line = notBlock ? "UnitMoveToNotBlock" : "UnitMoveTo";
  line += " findRoute = null start : ";
  line += std::to_string(start);
  line += " final = ";
  line += std::to_string(target);
  Fun::LogErr(line);
}

}  // namespace

BaseWorkerOrder::~BaseWorkerOrder() = default;

std::string_view BaseWorkerOrder::OrderTypeName() const {
  const std::string_view name = WorkerOrderConst::OrderTypeName(type);
  return name.empty() ? std::string_view("BaseWorkerOrder") : name;
}

void BaseWorkerOrder::StartOrder(const GroupRef& groups) {
  orderGroups = groups;
  if (const WorkerRef worker = WorkerUnit())
    if (WorkerUnitOrderComp* orderComp = worker->OrderComp()) orderComp->CallStartOrder(shared_from_this());
  // Set after the hook, so IsRunningFor still turns down a route answer that arrives inside the
  // hook.
  isStart = true;
}

void BaseWorkerOrder::FinishOrder() {
  const auto self = shared_from_this();  // the group may drop its last hold on us
  if (const WorkerRef worker = WorkerUnit())
    if (WorkerUnitOrderComp* orderComp = worker->OrderComp()) orderComp->CallFinishedOrder(self);
  // isStart stays true here; a finished order stops counting as running once it is no longer at
  // the front of the group's list.
  if (const GroupRef groups = OrderGroups()) groups->FinishedOrder(this);
}

void BaseWorkerOrder::CloseOrder() {
  const auto self = shared_from_this();
  if (const WorkerRef worker = WorkerUnit())
    if (WorkerUnitOrderComp* orderComp = worker->OrderComp()) orderComp->CallCloseOrder(self);
  if (const GroupRef groups = OrderGroups()) groups->CloseOrder();
  // Forgotten only now, because the hook and the group's own close run while OrderGroups() still
  // answers. The local self keeps this object alive for these last two writes.
  orderGroups.reset();
  isStart = false;
}

void BaseWorkerOrder::FindRouteFailed(const WorkerRef& /*workerUnit*/, int32_t /*finalLogicGrid*/,
                                      int32_t /*moveSpeed*/) {}

void BaseWorkerOrder::UnitMoveTo(const WorkerRef& worker, int32_t finalLogicGrid, int32_t moveSpeed) {
  RequestRoute(worker, finalLogicGrid, moveSpeed, false);
}

void BaseWorkerOrder::UnitMoveToNotBlock(const WorkerRef& worker, int32_t finalLogicGrid, int32_t moveSpeed) {
  RequestRoute(worker, finalLogicGrid, moveSpeed, true);
}

void BaseWorkerOrder::OnEndWait() { finalWaitMS = 0; }

void BaseWorkerOrder::UpdateOrder(int64_t currentMS) { CheckWait(currentMS); }

void BaseWorkerOrder::CheckWait(int64_t currentMS) {
  // 0 means no wait. With finalWaitMS at 5000, a tick at 4990 does nothing and one at 5010 calls
  // OnEndWait. An override that leaves the timer set is called again on the next tick.
  if (finalWaitMS > 0 && currentMS >= finalWaitMS) OnEndWait();
}

void BaseWorkerOrder::IdleIfWorker(int64_t unitId) {
  const WorkerRef worker = WorkerUnit();
  if (worker == nullptr || unitId != worker->ID()) return;
  if (UnitStatusComp* status = worker->Status()) status->ChangeStatus(std::make_shared<UnitStatusIdle>(*status));
}

bool BaseWorkerOrder::IsRunningFor(const HomeWorkerUnit& worker) const {
  if (!isStart) return false;
  const GroupRef groups = OrderGroups();
  if (groups == nullptr || groups->Orders() == nullptr || groups->Orders()->empty()) return false;
  // An order queued behind another one is not running, even if its group is alive.
  if (groups->Orders()->front().get() != this) return false;
  HomeWorkerComp* workers = playerHome != nullptr ? playerHome->Worker() : nullptr;
  // The address is compared as well as the uid, so a new unit object listed under the same uid
  // does not pass for the old one.
  return workers != nullptr && workers->GetWorkerUnitByUid(worker.ID()).get() == &worker;
}

void BaseWorkerOrder::RequestRoute(const WorkerRef& worker, int32_t finalLogicGrid, int32_t moveSpeed,
                                   bool notBlock) {
  if (worker == nullptr) return;
  const int32_t start = BaseOrderLogicCellOf(*worker);
  // Cell 0, the top-left corner, stands for "no target".
  if (finalLogicGrid == 0) {
    // This case is only logged; FindRouteFailed is kept for searches that came back without a
    // route.
    BaseOrderLogNoRoute(notBlock, start, 0);
    return;
  }
  HomeMapBlockComp* grid = playerHome != nullptr ? playerHome->HomeBlockComp() : nullptr;
  if (grid == nullptr) return;
  const std::weak_ptr<BaseWorkerOrder> weakSelf = weak_from_this();
  const std::weak_ptr<HomeWorkerUnit> weakWorker = worker;
  auto onRoute = [weakSelf, weakWorker, start, finalLogicGrid, moveSpeed, notBlock](
                     CommonLang::Ref<CommonLang::List<int32_t>> route, int32_t speed) {
    const auto self = weakSelf.lock();
    const WorkerRef unit = weakWorker.lock();
    // A late answer for a stopped order or a worker that left does nothing.
    if (self == nullptr || unit == nullptr || !self->IsRunningFor(*unit)) return;
    if (route == nullptr) {
      BaseOrderLogNoRoute(notBlock, start, finalLogicGrid);
      self->FindRouteFailed(unit, finalLogicGrid, moveSpeed);
      return;
    }
    UnitStatusComp* status = unit->Status();
    if (status == nullptr) return;
    const auto moveStart = [weakSelf, notBlock](int64_t unitId) {
      if (const auto order = weakSelf.lock())
        notBlock ? order->OnMoveNotBlockStart(unitId) : order->OnMoveStart(unitId);
    };
    const auto moveFinished = [weakSelf, notBlock](int64_t unitId) {
      if (const auto order = weakSelf.lock())
        notBlock ? order->OnMoveNotBlockFinished(unitId) : order->OnMoveFinished(unitId);
    };
    // IsRunningFor has already found playerHome non-null, so it is used here without a check.
    const int64_t now = self->playerHome->CurrentTimeMS();
    // Walks at the speed delivered with the route; the requested moveSpeed is used again only when
    // reporting a failed search.
    status->ChangeStatus(WorkerMoveStatus::CreateMoveStatus(*status, now, *route, speed, moveStart, moveFinished));
  };
  grid->FindMoveRoute(start, finalLogicGrid, std::move(onRoute), moveSpeed, notBlock);
}
