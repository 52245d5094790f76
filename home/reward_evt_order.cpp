/*
 * Takes a figure through its reward event in two phases, waiting and strolling, told apart by the
 * toPatrol flag. StartOrder places the figure and sets a count-down to the stop time; that
 * count-down or the event's completion hook leads to OnComplementEventment, which sets toPatrol
 * and may set a second count-down for the show time. From then on OnEndWait starts a walk, the end
 * of the walk sets finalWaitMS, and this repeats until OnLifeFinished ends the order and removes
 * the event. Count-down callbacks hold the order weakly and check the figure before they act.
 */
#include "home/reward_evt_order.h"

#include "account/ports/home_reward_eventment.h"
#include "config/config_enums.h"
#include "config/config_tools.h"
#include "game_utils/time_helper.h"
#include "home/figure_order_tools.h"
#include "home/home_construction_comp.h"
#include "home/home_eventment_comp.h"
#include "home/home_map_block_comp.h"
#include "home/home_map_order_groups_comp.h"
#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "home/worker_move_status.h"
#include "home/worker_unit_location_comp.h"
#include "map/unit_count_down_comp.h"
#include "map/unit_status_comp.h"

namespace {

constexpr int32_t kRewardEvtLand = static_cast<int32_t>(BuildingAreaTypeEnum::Land);
constexpr int32_t kRewardEvtAroundMapCells = 3;

}  // namespace

RewardEvtOrder::RewardEvtOrder(PlayerHome* playerHome,
                               const std::shared_ptr<HomeRewardEventment>& eventment)
    : BaseWorkerOrder(playerHome), eventment(eventment) {
  type = WorkerOrderType::RewardEvtOrder;
}

std::shared_ptr<RewardEvtOrder> RewardEvtOrder::Create(
    PlayerHome* playerHome, const std::shared_ptr<HomeRewardEventment>& eventment) {
  auto order = std::make_shared<RewardEvtOrder>(playerHome, eventment);
  if (eventment != nullptr) {
    // The order owns the event and the event owns this hook, so a shared pointer captured here
    // would form a cycle that frees neither. The assignment replaces a hook the event already had.
    const std::weak_ptr<RewardEvtOrder> weakOrder = order;
    eventment->OnCompleteEvent = [weakOrder](int64_t eventId) {
      if (const auto self = weakOrder.lock()) self->OnComplementEventment(eventId);
    };
  }
  return order;
}

int64_t RewardEvtOrder::EventmentUid() const noexcept {
  return eventment != nullptr ? eventment->eventmentId : -1;
}

// Compares addresses, so another unit fails even if it carries the same id. The null test must
// come first because IsRunningFor takes a reference.
bool RewardEvtOrder::IsOwnRunningWorker(const BaseMapUnit& mapUnit) const {
  const WorkerRef worker = WorkerUnit();
  return worker != nullptr && worker.get() == &mapUnit && IsRunningFor(*worker);
}

void RewardEvtOrder::StartOrder(const GroupRef& groups) {
  BaseWorkerOrder::StartOrder(groups);
  const WorkerRef worker = WorkerUnit();
  if (worker == nullptr) return;
  FigureOrderTools::ToIdle(*worker);
  if (HomeConstructionComp* construction = playerHome->Constrcution()) {
    // The search here spans twice the range MoveToNextPoint uses. A negative result, or no
    // construction component, leaves the figure where it stands, and the count-down below still
    // starts.
    const int32_t logic = construction->GetRandomBuildingAroundCanMoveAndNoUserRandomLogicGrid(
        kRewardEvtLand, 2 * HomeMapBlockComp::AroundMapGridSize);
    if (logic >= 0) worker->WorkerLocation()->SetLocation(logic);
  }
  SetUnitLife(true);
}

void RewardEvtOrder::SetUnitLife(bool isStart) {
  const WorkerRef worker = WorkerUnit();
  if (worker == nullptr || eventment == nullptr) return;
  // Both phases use this one key per figure: uid 42 gives 10000000042.
  const int64_t key = worker->ID() + kLifeCDKey;
  // shared_from_this needs a shared owner, which is why the order has to be made through Create.
  const std::weak_ptr<RewardEvtOrder> weakSelf =
      std::static_pointer_cast<RewardEvtOrder>(shared_from_this());
  if (isStart) {
    worker->AddComponent<UnitCountDownComp>()->AppendCD(key, eventment->stopMS,
                                                        [weakSelf](BaseMapUnit& unit) {
                                                          if (const auto self = weakSelf.lock())
                                                            self->OnExpired(unit);
                                                        });
    return;
  }
  const int32_t showSeconds =
      ConfigTools::Delegate_GetHomeRndEventsShowLifeTime(eventment->eventmentConfigId);
  // With -1 no finishing count-down is set, so the figure goes on strolling without a time limit
  // from here.
  if (showSeconds == -1) return;
  // The cast comes before the multiplication so that the product is 64-bit: 30 seconds give the
  // server time plus 30000 ms.
  worker->AddComponent<UnitCountDownComp>()->AppendCD(
      key, TimeHelper::ServerTime() + static_cast<int64_t>(showSeconds) * 1000,
      [weakSelf](BaseMapUnit& unit) {
        if (const auto self = weakSelf.lock()) self->OnLifeFinished(unit);
      });
}

void RewardEvtOrder::OnExpired(BaseMapUnit& mapUnit) {
  // A late count-down for a figure who left, or of an order no longer running, does nothing.
  if (!IsOwnRunningWorker(mapUnit)) return;
  // The handler is outside code and may release the order; this pointer keeps the members valid
  // for the line after it.
  const auto self = std::static_pointer_cast<RewardEvtOrder>(shared_from_this());
  if (playerHome->completeHomeEventment) playerHome->completeHomeEventment(self);
  if (eventment != nullptr) OnComplementEventment(eventment->eventmentId);
}

void RewardEvtOrder::OnComplementEventment(int64_t eventId) {
  if (eventment == nullptr || eventId != eventment->eventmentId) return;
  // Once started, an order that no longer runs (its figure left, its group closed) stays still.
  if (isStart) {
    const WorkerRef worker = WorkerUnit();
    if (worker == nullptr || !IsRunningFor(*worker)) return;
  }
  finalWaitMS = TimeHelper::ServerTime() + 1000;
  toPatrol = true;
  SetUnitLife(false);
}

void RewardEvtOrder::ToPatrolStep() {
  toPatrol = true;
  SetUnitLife(false);
}

void RewardEvtOrder::OnEndWait() {
  BaseWorkerOrder::OnEndWait();
  // While the event is still open the end of a wait moves nobody; strolling depends on toPatrol
  // alone.
  if (toPatrol) MoveToNextPoint();
}

void RewardEvtOrder::MoveToNextPoint() {
  const WorkerRef worker = WorkerUnit();
  if (worker == nullptr) return;
  HomeConstructionComp* construction = playerHome->Constrcution();
  const int32_t logic = construction != nullptr
                            ? construction->GetRandomBuildingAroundCanMoveAndNoUserRandomLogicGrid(
                                  kRewardEvtLand, HomeMapBlockComp::AroundMapGridSize)
                            : -1;
  if (logic >= 0)
    UnitMoveTo(worker, logic, HomeWorkerSpeeds::LeisureMoveSpeed(*playerHome));
  else
    finalWaitMS = TimeHelper::ServerTime() + 1000;
}

void RewardEvtOrder::PauseAfterWalk() {
  finalWaitMS = playerHome->CurrentTimeMS() + playerHome->RandomRange(1000, 10000);
}

void RewardEvtOrder::OnMoveFinished(int64_t unitId) {
  const WorkerRef worker = WorkerUnit();
  if (worker == nullptr || unitId != worker->ID()) return;
  worker->WorkerLocation()->CallMoveFinished();
  // Before completion a finished walk gets neither a pause nor the idle call here, unlike in
  // OnMoveNotBlockFinished, which idles the figure in both phases.
  if (!toPatrol) return;
  PauseAfterWalk();
  FigureOrderTools::ToIdle(*worker);
}

void RewardEvtOrder::OnMoveNotBlockFinished(int64_t unitId) {
  const WorkerRef worker = WorkerUnit();
  if (worker == nullptr || unitId != worker->ID()) return;
  worker->WorkerLocation()->CallMoveFinished();
  if (toPatrol) PauseAfterWalk();
  FigureOrderTools::ToIdle(*worker);
}

// Frees a figure that a moved building has shut in. A walking figure stops only if its route is
// now blocked; a standing one walks off only if its own map cell is blocked.
void RewardEvtOrder::OnCancelWaitBuildingDrag(int64_t /*buildingId*/) {
  const WorkerRef worker = WorkerUnit();
  if (worker == nullptr) return;
  UnitStatusComp* status = worker->Status();
  HomeMapBlockComp* grid = playerHome->HomeBlockComp();
  if (status == nullptr || grid == nullptr) return;
  if (const auto* move = dynamic_cast<const WorkerMoveStatus*>(status->GetUnitStatus())) {
    if (!move->CheckRouteIsBlock()) return;
    FigureOrderTools::ToIdle(*worker);
    if (toPatrol) PauseAfterWalk();
    return;
  }
  const int32_t mapCell = worker->WorkerLocation()->MapLocation();
  if (!grid->IsMapBlockByMapGrid(mapCell)) return;
  const int32_t free =
      grid->FindAroundMapGridCanMoveNotUserLogicGrid(mapCell, kRewardEvtAroundMapCells);
  // This uses the NotBlock move because the figure starts on a blocked cell. With no free cell
  // within three map cells it stays put.
  if (free >= 0) UnitMoveToNotBlock(worker, free, HomeWorkerSpeeds::LeisureMoveSpeed(*playerHome));
}

void RewardEvtOrder::OnLifeFinished(BaseMapUnit& mapUnit) {
  // A late count-down for a figure who left, or of an order no longer running, does nothing.
  if (!IsOwnRunningWorker(mapUnit)) return;
  const auto self = shared_from_this();  // finishing may drop the group's hold on us
  // Fetched before FinishOrder, since the figure is still needed for the idle call once the order
  // has ended.
  const WorkerRef worker = WorkerUnit();
  FinishOrder();
  FigureOrderTools::ToIdle(*worker);
  if (eventment != nullptr)
    playerHome->HomeEventment()->RemoveRewardEventment(eventment->eventmentId);
}

HomeMapOrderGroupsComp::GroupRef HomeMapOrderGroupsComp::AppendRewardEvtOrder(
    const WorkerRef& workerUnit, const std::shared_ptr<HomeRewardEventment>& eventment) {
  // A null event is accepted: the order then has no completion hook, sets no count-down and
  // reports uid -1.
  return FileGroup(workerUnit, RewardEvtOrder::Create(playerHome, eventment));
}
