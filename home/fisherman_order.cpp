/*
 * Drives the fishing cycle as a chain of timed do-action statuses, where the end of one starts the
 * next. ChangeStatus starts the chain, and PlayStep picks the length and looping and hands the
 * unit a trigger. That trigger calls OnStepEnd, which reads the ended animation's name from the
 * status and plays its successor. The place in the cycle therefore lives in the unit's status, and
 * currentStep does not follow it.
 */
#include "home/fisherman_order.h"

#include "home/figure_order_tools.h"
#include "home/home_map_order_groups_comp.h"
#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "map/unit_status_comp.h"
#include "map/unit_status_do_action.h"

void FishermanOrder::StartOrder(const GroupRef& groups) {
  BaseWorkerOrder::StartOrder(groups);
  if (const WorkerRef worker = WorkerUnit()) FigureOrderTools::ToIdle(*worker);
}

void FishermanOrder::ChangeStatus(int32_t step) {
  currentStep = step;
  // keepTrigger is false here because a reused do-action status may still hold a trigger set
  // earlier, which must give way to this order's own.
  if (step == 1 || step == 2) PlayStep("Fishing_1", false);
}

void FishermanOrder::PlayStep(const std::string& animation, bool keepTrigger) {
  const WorkerRef worker = WorkerUnit();
  if (worker == nullptr) return;
  bool isLoop = false;
  int32_t actionMS = 0;
  if (animation == "Fishing_1") {
    actionMS = kFishing1MS;
  } else if (animation == "Fishing_2") {
    isLoop = true;
    actionMS = playerHome->RandomRange(kFishing2MinMS, kFishing2EndMS);
  } else if (animation == "Fishing_3") {
    actionMS = kFishing3MS;
  } else if (animation == "Fishing_4") {
    actionMS = kFishing4MS;
  } else {
    return;
  }
  // The trigger is stored in the unit's status, so it holds the order weakly: it neither keeps the
  // order alive nor calls one that is gone.
  const std::weak_ptr<BaseWorkerOrder> weakSelf = weak_from_this();
  FigureOrderTools::PlayDoAction(
      *worker, animation, isLoop, actionMS,
      [weakSelf](int64_t /*currentMS*/) {
        const auto self = std::static_pointer_cast<FishermanOrder>(weakSelf.lock());
        if (self != nullptr) self->OnStepEnd();
      },
      keepTrigger);
}

void FishermanOrder::OnStepEnd() {
  const WorkerRef worker = WorkerUnit();
  // A late trigger for a fisherman who left, or of an order no longer running, does nothing.
  if (worker == nullptr || worker->Status() == nullptr || !IsRunningFor(*worker)) return;
  auto* action = dynamic_cast<UnitStatusDoAction*>(worker->Status()->GetUnitStatus());
  if (action == nullptr) return;
  action->StopMS = 0;
  // Copied before the next step, since PlayStep writes the new name into this same action.
  const std::string ended = action->ActionName.str();
  if (ended == "Fishing_1")
    PlayStep("Fishing_2", true);
  else if (ended == "Fishing_2")
    PlayStep("Fishing_3", true);
  else if (ended == "Fishing_3")
    PlayStep("Fishing_4", true);
  else if (ended == "Fishing_4")
    PlayStep("Fishing_1", true);
  else
    action->TriggerAction = nullptr;  // the cycle ends; nothing runs after this
}

HomeMapOrderGroupsComp::GroupRef HomeMapOrderGroupsComp::AppendFishermanOrder(
    const WorkerRef& workerUnit) {
  return FileGroup(workerUnit, std::make_shared<FishermanOrder>(playerHome));
}
